// The profile editor (213): a new profile (mode 0) or a change of one (mode 1), with the
// RS-232C and modem pages on a tab control; "Save" stores it through the list's manager.
#pragma once

#include <memory>
#include <string>

#include "console/connect/ClsProfileManager.h"
#include "console/connect/TabPageEditProfileModem.h"
#include "console/connect/TabPageEditProfileRs232c.h"
#include "console/core/ui/EditCtrlEx.h"
#include "platform/ui/Dialog.h"

class CDlgEditProfile : public CDialog {
 public:
  static constexpr UINT kTemplateId = 213;
  static constexpr int kTab = 1191, kName = 1082, kPassword = 1100, kRs232c = 1217, kUsb = 1218,
                       kModem = 1219, kSave = 1084, kHelp = 1018;

  explicit CDlgEditProfile(CWnd* parent = nullptr) : CDialog(kTemplateId, parent) {}
  // Mode 1 reads the named profile to change it; mode 0 puts the new name into *newName.
  void SetMode(int mode, const std::string& name, CClsProfileManager* manager, std::string* newName = nullptr);

  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnHelpInfo(HELPINFO* info) override;
  BOOL PreTranslateMessage(MSG* msg) override;
  CTabPageEditProfileRs232c& Rs232cPage() { return m_rs232cPage; }
  CTabPageEditProfileModem& ModemPage() { return m_modemPage; }
  CEditCtrlEx& PasswordEdit() { return m_passwordEdit; }

 protected:
  void OnSave();
  void OnNameChange();
  LRESULT OnActivate(WPARAM wParam, LPARAM lParam);
  void OnTabChange(NMHDR* header, LRESULT* result);
  void OnHelpButton();
  DECLARE_MESSAGE_MAP()

 private:
  int m_mode = 0;
  CClsProfileManager* m_manager = nullptr;
  SProfileInfo m_profile;
  std::string m_openedName;
  std::string* m_newName = nullptr;
  CTabPageEditProfileRs232c m_rs232cPage;
  CTabPageEditProfileModem m_modemPage;
  CEditCtrlEx m_passwordEdit;  // digits only
  std::unique_ptr<CFont> m_font;
};
