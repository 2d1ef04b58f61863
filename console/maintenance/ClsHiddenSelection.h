// The selections of the hidden programming dialog's rows and their file: one line per row key
// ("ID_SYSDATA_" + program number), the key, ";" and the state as a decimal number; a state
// counts as selected only when it is 1. Readers must not rely on the order of the lines.
#pragma once

#include <map>
#include <string>

class CClsHiddenSelection {
 public:
  static constexpr std::size_t kLinesMax = 4096;  // what lies beyond is not read
  static constexpr std::size_t kKeyMax = 259;

  static std::string KeyOf(int program);

  // Nothing is taken from a file that cannot be opened.
  void Load(const std::string& path);
  // One line of the file.
  void AddLine(const std::string& line);
  // The file replaced whole; false when it could not be written.
  bool Save(const std::string& path) const;

  bool Selected(int program) const;
  void Set(int program, bool selected) { m_states[KeyOf(program)] = selected ? 1 : 0; }
  const std::map<std::string, int>& States() const { return m_states; }

 private:
  std::map<std::string, int> m_states;
};
