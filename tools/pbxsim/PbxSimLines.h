// The PBX data of the simulator: program lines keyed by their header, in the order first seen.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class CPbxSimLines {
 public:
  // The text before the first "/" (empty when the line has none).
  static std::string HeaderOf(const std::string& line);
  // The area of the system data that a header belongs to, as the data clear names them: 'X'
  // system speed dial (001), 'D' DSS consoles (D..), 'E' extensions ("E" entries, flexible
  // buttons P.., SN and PP groups), 'C' CO lines ("C" entries), 'P' the "P" entries, 'S' the rest.
  static char AreaOf(const std::string& header);
  // Whether a request names a header: a "*" of the request stands for one or more digits
  // ("001S*" names 001S00 to 001S99, "P*BC*" names P01BC05) or for a "*" that the header itself
  // holds ("SN77*E*" names SN77*E01); any other character must be equal.
  static bool RequestNames(const std::string& request, const std::string& header);

  // Fixture file: one line a program line; empty lines and lines starting with "#" are skipped,
  // a trailing CR is dropped. False when the file cannot be read or a line has no header.
  bool LoadFile(const std::string& path, std::string& error);
  void Set(const std::vector<std::string>& lines);  // lines without a header are left out
  bool Put(const std::string& line);                // replaces by header, else appends
  bool Get(const std::string& header, std::string& line) const;
  // The lines of one area (AreaOf) become those of `defaults`: each kept where it stands with its
  // default value, dropped when the defaults lack it; default lines it lacked come at the end.
  void RestoreArea(char area, const std::vector<std::string>& defaults);
  const std::vector<std::string>& All() const { return m_lines; }
  std::size_t Size() const { return m_lines.size(); }

  // The lines that a show text names: the text holds requests separated by CR (or LF); an
  // empty text names every line. Lines come per request, in store order, each line once.
  std::vector<std::string> Answer(const std::string& showText) const;
  // The same as indexes into All(); `indexes` keeps its room from call to call.
  void AnswerIndexes(std::string_view showText, std::vector<std::size_t>& indexes) const;

 private:
  std::vector<std::string> m_lines;
  std::unordered_map<std::string, std::size_t> m_index;
};
