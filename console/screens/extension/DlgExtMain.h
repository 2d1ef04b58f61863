// The one-extension dialog of the extension main screen: the seventeen settings of one jack.
// It gets the jack's row as a record and hands back the edited record on OK; settings the
// jack does not have are shown empty and disabled, and come back as they were.
#pragma once

#include <memory>
#include <set>
#include <vector>

#include "console/screens/extension/ViewExtMain.h"
#include "platform/ui/Dialog.h"

class CDlgExtMain : public CDialog {
 public:
  static constexpr UINT kTemplate = 159;
  static constexpr int kHelpId = 2002;
  // The control of each setting, in the order of the record's settings.
  static const int kSettingControls[kExtMainSettings];

  explicit CDlgExtMain(CWnd* parent = nullptr);
  ~CDlgExtMain() override;

  void SetRecord(const SExtMainRecord& record) { m_record = record; }
  const SExtMainRecord& GetRecord() const { return m_record; }

  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnHelpInfo(HELPINFO* info) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  // Whether the jack has the setting (its control enabled), and whether the model shows it.
  bool IsSettingEnabled(int setting) const;
  static bool IsSettingShown(int setting, int model);
  bool IsControlHidden(int control) const { return m_hidden.count(control) != 0; }

 private:
  const std::vector<SChoice>& ChoicesOf(int setting) const;
  void CloseUpHiddenRows();

  SExtMainRecord m_record;
  int m_model = 0;
  int m_pbx = 0;
  std::vector<SChoice> m_lcd;
  std::unique_ptr<CFont> m_font;
  std::set<int> m_hidden;  // controls the model does not show
};
