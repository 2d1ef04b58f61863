// The profile list dialog (212, "Profile Setup"): the profiles by name, with New, Edit and
// Delete through its own profile manager and the profile editor.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "console/connect/ClsProfileManager.h"
#include "platform/ui/Dialog.h"

class CDlgProfileList : public CDialog {
 public:
  static constexpr UINT kTemplateId = 212;
  static constexpr int kList = 1156, kNew = 1083, kEdit = 1084, kDelete = 1188, kHelp = 9, kClose = 1190;

  explicit CDlgProfileList(CWnd* parent = nullptr);
  ~CDlgProfileList() override;

  BOOL OnInitDialog() override;
  void OnOK() override {}
  BOOL OnHelpInfo(HELPINFO* info) override;
  BOOL PreTranslateMessage(MSG* msg) override;
  CClsProfileManager* GetManager() { return m_manager.get(); }
  // Test seam: what the editor and the delete question do (default: run them).
  std::function<int(int mode, const std::string& name, std::string& newName)> runEditor;

  void OnNew();
  void OnEdit();
  void OnDelete();

 protected:
  void FillList();
  void UpdateButtons();
  void OnSelChange();
  void OnClose();
  void OnHelpButton();
  LRESULT OnCommError(WPARAM wParam, LPARAM lParam);
  void OnTimer(UINT_PTR id) override;
  DECLARE_MESSAGE_MAP()

 private:
  int RunEditor(int mode, const std::string& name, std::string& newName);
  std::unique_ptr<CClsProfileManager> m_manager;
  std::vector<std::string> m_names;
  std::unique_ptr<CFont> m_font;
};
