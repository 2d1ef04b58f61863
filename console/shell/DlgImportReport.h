// The import report: what an import of a table file refused or corrected, one text per problem
// (already formatted with its line, and its column where a field is meant), in a list that the
// user shows and hides with the dialog's second button. It opens with the list hidden; Enter on
// that button shows or hides the list instead of closing the dialog. A screen does not run it
// itself: CCsvTable::Import shows it when the import found problems.
//
//   CDlgImportReport report(this);
//   report.SetProblems({"Line 3: ...", "Line 7: ..."});
//   RunModalDialog(report, helpId);
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Dialog.h"

class CFont;

class CDlgImportReport : public CDialog {
 public:
  static constexpr UINT kTemplate = 105;
  static constexpr int kIcon = 1010;
  static constexpr int kMessage = 1258;
  static constexpr int kOk = 1007;
  static constexpr int kDetails = 1257;
  static constexpr int kList = 1156;

  explicit CDlgImportReport(CWnd* parent = nullptr);
  ~CDlgImportReport() override;

  void SetProblems(std::vector<std::string> texts) { m_problems = std::move(texts); }
  const std::vector<std::string>& Problems() const { return m_problems; }
  bool Expanded() const { return m_expanded; }
  // Shows the list when it is hidden, hides it when it is shown.
  void ToggleDetails();

  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL PreTranslateMessage(MSG* msg) override;

 private:
  std::vector<std::string> m_problems;
  bool m_expanded = true;
  RECT m_full{};  // the window with the list shown
  std::unique_ptr<CFont> m_font;
};
