// The hidden programming selections and their file.
#include "console/maintenance/ClsHiddenSelection.h"

#include "console/core/ClsFileAccess.h"
#include "console/core/CsvString.h"

std::string CClsHiddenSelection::KeyOf(int program) { return "ID_SYSDATA_" + std::to_string(program); }

void CClsHiddenSelection::Load(const std::string& path) {
  CClsFileAccess file;
  if (file.Open(path, kFileReadText, 0) != kFileOk) return;
  std::string line;
  for (std::size_t lines = 0; lines < kLinesMax && file.ReadLine(line) == kFileOk; ++lines) AddLine(line);
}

void CClsHiddenSelection::AddLine(const std::string& line) {
  char key[kKeyMax + 1];
  CsvGetField(line, 0, key, sizeof key, ';');
  std::string state;
  CsvGetField(line, 1, state, ';');
  if (key[0] != 0 && (m_states.size() < kLinesMax || m_states.count(key) != 0)) m_states[key] = state == "1" ? 1 : 0;
}

bool CClsHiddenSelection::Save(const std::string& path) const {
  CClsFileAccess file;
  bool written = file.Open(path, kFileCreateText, 0) == kFileOk;
  for (const auto& [key, state] : m_states) {
    if (!written) break;
    written = file.WriteString(key + ";" + std::to_string(state) + "\n") == kFileOk;
  }
  if (written) return file.Close() == kFileOk;
  file.Discard();
  return false;
}

bool CClsHiddenSelection::Selected(int program) const {
  const auto found = m_states.find(KeyOf(program));
  return found != m_states.end() && found->second == 1;
}
