// The version selection dialog (289): the user picks the data version in which a file of an
// older data version is opened, out of the versions of the conversion path.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "console/core/ClsNameNumberMap.h"
#include "platform/ui/Dialog.h"

class CDlgVerSelect : public CDialog {
 public:
  static constexpr UINT kTemplateId = 289;
  static constexpr int kTextFirst = 1322;
  static constexpr int kTextSecond = 1323;
  static constexpr int kVersions = 1324;
  static constexpr int kHelp = 1018;
  static constexpr int kHelpId = 4216;
  // The window manager's key while the dialog runs.
  static constexpr int kWindowKey = 1;

  explicit CDlgVerSelect(CWnd* parent = nullptr);
  ~CDlgVerSelect() override;

  // The versions offered (the conversion path, lowest first); set before DoModal.
  void SetVersions(const std::vector<int>& versions) { m_versions = versions; }
  const std::vector<int>& GetVersions() const { return m_versions; }
  // The major chosen with OK; 0 before OK and after Cancel.
  int GetSelectedVersion() const { return m_selected; }

  // What the data store's version selection hook (CClsDataStoreHost::SelectVersion) does: runs
  // the dialog modally over the path, owned by `parent` (nullptr: the main window), and returns
  // the major chosen, or 0 for Cancel, an empty path or a dialog that could not be shown.
  static int Select(const std::vector<int>& path, CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  BOOL OnHelpInfo(HELPINFO* info) override;
  // F1 opens the help before the dialog's own key handling sees it.
  BOOL PreTranslateMessage(MSG* msg) override;

 protected:
  void OnHelpButton();
  void OnDestroy() override;
  DECLARE_MESSAGE_MAP()

 private:
  void Unregister();

  std::vector<int> m_versions;
  CClsNameNumberMap m_names;
  int m_selected = 0;
  bool m_registered = false;
  std::unique_ptr<CFont> m_font;
};
