// The table files of a screen's Export and Import buttons: text files of separated values, lines
// ended by CR LF, fields separated by the user's list separator (GetUserListSeparator) and quoted
// where they hold a quote or the separator. A line whose first character is the comment mark
// ("'") is a comment: an export may begin with such heading lines, an import skips them and
// counts them in its line numbers. Files and lines are bounded: a file larger than its limit is
// refused before it is read, a line longer than its limit is reported and skipped.
//
// An import works on the screen's grids (or, for the tables the grids do not show, on the
// screen's item buffer, which the grids are then filled from): nothing reaches the PBX data
// before OK or Apply, where the screen's checks run over what the import brought. The problems
// found (a refused line, a field cut or cleaned) are listed in the import report
// (DlgImportReport.h), one text per problem with its line.
//
// A screen declares its file once and hands over its lines:
//
//   constexpr SCsvFileSpec kSpeedDialFile = {.folderValue = "SpeedDialPathName", .filterText = 11288,
//       .dialogKey = 401, .importOpen = 0x01009231, .importRead = 0x01009232, .exportOpen = 0x01009241,
//       .exportWrite = 0x01009242, .noSpace = 0x01069243, .codeWithResult = true};
//   CCsvTable file(*this, kSpeedDialFile);
//   std::string path;
//   if (file.ChooseFile(ECsvDirection::Export, path))
//     file.Export(path, lines);                    // lines of fields, a comment line's first field "' ..."
//   if (file.ChooseFile(ECsvDirection::Import, path))
//     file.Import(path, [&](const SCsvLine& line, CCsvImport& in) {
//       int entry = 0;
//       if (!ParseDigits(line.Field(0), entry) || entry > 99) return in.Refuse(line, 11290);
//       in.PutCell(grid, row, 1, line.Field(1), line, 1, {.cut = 11291, .removed = 11293});
//     });
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "console/shell/CsvTableFile.h"
#include "platform/base/Types.h"

class CGridCtrlEx;
class CViewFormBase;

// The report's text of a line refused as a whole (a screen may give its own).
inline constexpr UINT kCsvLineRefused = 11295;

// One kind of table file of a screen.
struct SCsvFileSpec {
  const char* folderValue = nullptr;  // value under the program key of the user: the last folder used
  UINT filterText = 0;                // the file dialog's filter
  int dialogKey = 0;                  // key of the file dialog and the report while open (0: the screen's id)
  int helpId = 0;                     // help while they are open (0: the screen's id)
  // Message codes of the failures (shown as eight hexadecimal digits); with codeWithResult the
  // file's result is or-ed in, shifted left by 16.
  DWORD importOpen = 0;
  DWORD importRead = 0;
  DWORD exportOpen = 0;
  DWORD exportWrite = 0;
  DWORD noSpace = 0;
  bool codeWithResult = false;
  bool trimLines = false;             // blanks at both ends of a line are removed before it is read
  bool intoItemBuffer = false;        // the import writes the item buffer: grids collected before, filled after
  SCsvLimits limits{};
};

// Texts of a field's problems (0: not reported); each is formatted with the line number, and the
// field's column (1 for the first field) where the text has a second place for it.
struct SCsvFieldTexts {
  UINT cut = 11247;      // longer than the cell takes: cut
  UINT removed = 11248;  // characters the cell does not take: removed
};

struct SCsvProblem {
  int line = 0;
  int column = 0;  // 0: the whole line
  std::string text;
};

// What an import found, and its way into the grids.
class CCsvImport {
 public:
  // The line is refused: the text formatted with the line number.
  void Refuse(const SCsvLine& line, UINT text = kCsvLineRefused);
  // A problem of the line's field `column` (1 for the first), already formatted.
  void Report(const SCsvLine& line, int column, std::string text);
  // The field as the cell takes typed text (its filter, then its length: "too long" judged on
  // the text as read) into the cell; the texts of the problems found. Bits of what happened.
  static constexpr unsigned kCut = 1;
  static constexpr unsigned kRemoved = 2;
  unsigned PutCell(CGridCtrlEx& grid, int row, int col, std::string_view field, const SCsvLine& line, int column,
                   const SCsvFieldTexts& texts);
  const std::vector<SCsvProblem>& Problems() const { return m_problems; }
  std::vector<std::string> Texts() const;

 private:
  std::vector<SCsvProblem> m_problems;
};

// The text a cell makes of a field: filtered as typed text is, cut to its maximum length; bits
// of CCsvImport of what changed.
unsigned FitToCell(const CGridCtrlEx& grid, int row, int col, std::string& text);

enum class ECsvDirection { Import, Export };

// The file dialog, the export and the import of one screen's table file, with their messages.
class CCsvTable {
 public:
  using TLineReader = std::function<void(const SCsvLine& line, CCsvImport& in)>;

  CCsvTable(CViewFormBase& view, const SCsvFileSpec& spec) : m_view(view), m_spec(spec) {}

  // The platform's file dialog in the remembered folder (the user's documents folder when none
  // is remembered): false unless a file was chosen.
  bool ChooseFile(ECsvDirection direction, std::string& path);
  // Writes the lines of fields; a failure is reported. True when the file was written.
  bool Export(const std::string& path, const std::vector<std::vector<std::string>>& lines);
  // Reads the file and hands every line that is not a comment to the reader, then shows the
  // report when there were problems. False when the file could not be opened or read to its end
  // (what was taken until then stays).
  bool Import(const std::string& path, const TLineReader& reader);
  const std::vector<SCsvProblem>& LastProblems() const { return m_problems; }

  // The last folder of this kind of file at the access level in force (its registry key).
  std::string RememberedFolder() const;
  void RememberFolder(const std::string& path) const;
  static std::string FolderKey();
  // The code of a failure as the message box shows it.
  std::string FailureCode(DWORD code, int result) const;

 private:
  void ReportFailure(UINT text, DWORD code, int result);
  int DialogKey() const;
  int HelpId() const;

  CViewFormBase& m_view;
  SCsvFileSpec m_spec;
  std::vector<SCsvProblem> m_problems;
};
