// The table files of a screen's Export and Import buttons.
#include "console/shell/CsvTable.h"

#include <cstdlib>
#include <filesystem>

#include "console/core/AppTexts.h"
#include "console/core/ClsAppServices.h"
#include "console/core/ClsFileAccess.h"
#include "console/core/ClsRegistry.h"
#include "console/core/CsvString.h"
#include "console/core/TextFormat.h"
#include "console/core/ui/DlgMessageDialog.h"
#include "console/shell/AppModel.h"
#include "console/shell/DlgImportReport.h"
#include "console/shell/GridCtrlEx.h"
#include "console/shell/GridInputFilter.h"
#include "console/shell/ViewFormBase.h"
#include "platform/ui/CommonDialogs.h"

namespace {

constexpr UINT kTextOpenFailed = 10262;
constexpr UINT kTextReadWriteFailed = 10263;
constexpr UINT kTextNoSpace = 10264;
constexpr UINT kTextLineTooLong = 11246;

// The number of conversions of a text ("%%" is none).
int Conversions(std::string_view text) {
  int n = 0;
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '%') continue;
    if (text[i + 1] == '%') {
      ++i;
      continue;
    }
    ++n;
  }
  return n;
}

// A field's problem text with the line number, and the column where the text has a place for it.
std::string FieldText(UINT text, int line, int column) {
  const std::string format = AppText(text);
  return Conversions(format) >= 2 ? FormatText(format, line, column) : FormatText(format, line);
}

std::string DocumentsFolder() {
  const char* home = std::getenv("HOME");
  const std::string dir = home ? home : "";
  std::error_code ec;
  if (!dir.empty() && std::filesystem::is_directory(dir + "/Documents", ec)) return dir + "/Documents";
  return dir;
}

}  // namespace

// --- the import's problems and cells -------------------------------------------------------------
void CCsvImport::Refuse(const SCsvLine& line, UINT text) { Report(line, 0, FormatText(AppText(text), line.number)); }

void CCsvImport::Report(const SCsvLine& line, int column, std::string text) {
  m_problems.push_back({line.number, column, std::move(text)});
}

unsigned FitToCell(const CGridCtrlEx& grid, int row, int col, std::string& text) {
  const CGridCell* cell = grid.GetCell(row, col);
  if (!cell) return 0;
  unsigned what = 0;
  const std::size_t max = cell->GetMaxLength() > 0 ? static_cast<std::size_t>(cell->GetMaxLength()) : kCsvFieldMax;
  if (text.size() > max) what |= CCsvImport::kCut;
  const std::string filtered = FilterCellText(text, cell->GetInputFilter(), AppModel(), GetUserDecimalSeparator());
  if (filtered.size() < text.size()) what |= CCsvImport::kRemoved;
  text = filtered.substr(0, std::min(filtered.size(), max));
  return what;
}

unsigned CCsvImport::PutCell(CGridCtrlEx& grid, int row, int col, std::string_view field, const SCsvLine& line,
                             int column, const SCsvFieldTexts& texts) {
  std::string text(field);
  const unsigned what = FitToCell(grid, row, col, text);
  if ((what & kCut) && texts.cut) Report(line, column, FieldText(texts.cut, line.number, column));
  if ((what & kRemoved) && texts.removed) Report(line, column, FieldText(texts.removed, line.number, column));
  grid.SetItemText(row, col, text);
  return what;
}

std::vector<std::string> CCsvImport::Texts() const {
  std::vector<std::string> texts;
  for (const SCsvProblem& p : m_problems) texts.push_back(p.text);
  return texts;
}

// --- the screen's file -----------------------------------------------------------------------------
int CCsvTable::DialogKey() const { return m_spec.dialogKey != 0 ? m_spec.dialogKey : m_view.GetScreenId(); }

int CCsvTable::HelpId() const { return m_spec.helpId != 0 ? m_spec.helpId : m_view.GetScreenId(); }

// The folders are remembered per access level: the installer's and the user's files lie apart.
std::string CCsvTable::FolderKey() {
  const CClsAppServices* app = CClsAppServices::Get();
  return std::string(kProgramKey) + (app && app->GetLevel() == 2 ? "\\USER" : "\\INSTALLER");
}

std::string CCsvTable::RememberedFolder() const {
  std::string folder;
  CClsRegistry key;
  if (m_spec.folderValue && key.Open(HKEY_CURRENT_USER, FolderKey().c_str(), 0) == 0) key.GetString(m_spec.folderValue, folder);
  return folder.empty() ? DocumentsFolder() : folder;
}

void CCsvTable::RememberFolder(const std::string& path) const {
  const std::size_t cut = path.find_last_of("\\/");
  if (!m_spec.folderValue || cut == std::string::npos) return;
  CClsRegistry key;
  if (key.Open(HKEY_CURRENT_USER, FolderKey().c_str(), 1) == 0) key.SetString(m_spec.folderValue, path.substr(0, cut + 1));
}

bool CCsvTable::ChooseFile(ECsvDirection direction, std::string& path) {
  const bool import = direction == ECsvDirection::Import;
  const DWORD flags = import ? OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST
                             : OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_OVERWRITEPROMPT;
  const std::string filter = AppText(m_spec.filterText);
  CFileDialog dialog(import ? TRUE : FALSE, "csv", nullptr, flags, filter.empty() ? nullptr : filter.c_str(), &m_view);
  const std::string folder = RememberedFolder();
  dialog.SetInitialDir(folder.c_str());
  if (m_view.RunModalDialog(dialog, HelpId(), DialogKey()) != IDOK) return false;
  path = dialog.GetPathName();
  return !path.empty();
}

std::string CCsvTable::FailureCode(DWORD code, int result) const {
  const DWORD shown = m_spec.codeWithResult ? (static_cast<DWORD>(result) << 16) | code : code;
  return FormatText("%08X", shown);
}

void CCsvTable::ReportFailure(UINT text, DWORD code, int result) {
  m_view.ShowMessage(CDlgMessageDialog::kIconStop, 0, 0, AppText(text), FailureCode(code, result));
}

bool CCsvTable::Export(const std::string& path, const std::vector<std::vector<std::string>>& lines) {
  m_view.ClearCopyMarks();
  const std::string sep = GetUserListSeparator();
  std::vector<std::string> texts;
  texts.reserve(lines.size());
  for (const auto& fields : lines) texts.push_back(JoinCsvFields(fields, sep));
  const SCsvFileResult r = WriteCsvFile(path, texts);
  switch (r.stage) {
    case ECsvStage::Done: RememberFolder(path); return true;
    case ECsvStage::Space: ReportFailure(kTextNoSpace, m_spec.noSpace, 0); return false;
    case ECsvStage::Open: ReportFailure(kTextOpenFailed, m_spec.exportOpen, r.result); return false;
    default: RememberFolder(path); ReportFailure(kTextReadWriteFailed, m_spec.exportWrite, r.result); return false;
  }
}

bool CCsvTable::Import(const std::string& path, const TLineReader& reader) {
  m_view.ClearCopyMarks();
  m_problems.clear();
  std::string text;
  const SCsvFileResult r = ReadCsvFile(path, m_spec.limits, text);
  if (r.stage == ECsvStage::Open) {
    ReportFailure(kTextOpenFailed, m_spec.importOpen, r.result);
    return false;
  }
  RememberFolder(path);
  if (r.stage != ECsvStage::Done) {
    ReportFailure(kTextReadWriteFailed, m_spec.importRead, r.result);
    return false;
  }
  if (m_spec.intoItemBuffer) m_view.CollectControls();
  CCsvImport in;
  for (const SCsvLine& line : ParseCsvText(text, GetUserListSeparator(), m_spec.limits, m_spec.trimLines)) {
    if (line.comment) continue;
    if (line.tooLong) {
      in.Report(line, 0, FormatText(AppText(kTextLineTooLong), line.number, static_cast<int>(m_spec.limits.maxLineBytes)));
      continue;
    }
    if (reader) reader(line, in);
  }
  if (m_spec.intoItemBuffer) m_view.FillControls();
  for (const auto& grid : m_view.Grids()) grid->Invalidate();
  m_problems = in.Problems();
  if (!m_problems.empty()) {
    CDlgImportReport report(&m_view);
    report.SetProblems(in.Texts());
    m_view.RunModalDialog(report, HelpId(), DialogKey());
  }
  return true;
}
