// The profile editor's modem page (template 216, a child page), with the modem test.
#pragma once

#include <memory>

#include "console/connect/ClsModemTest.h"
#include "console/connect/ConnectRecords.h"
#include "platform/ui/Dialog.h"

class CTabPageEditProfileModem : public CDialog {
 public:
  static constexpr UINT kTemplateId = 216;
  CTabPageEditProfileModem();
  void SetProfile(const SProfileInfo& profile) { m_profile = profile; }
  void TakeControls(SProfileInfo& profile);
  bool IsTestRunning() const { return m_test.IsRunning(); }

  BOOL OnInitDialog() override;
  void OnOK() override {}
  void OnCancel() override {}
  BOOL PreTranslateMessage(MSG* msg) override;

 protected:
  void OnDefault();
  void OnCustom();
  void OnPhoneChange();
  void OnTest();
  LRESULT OnConnectAnswer(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  SProfileInfo m_profile;
  CClsModemTest m_test;
  std::unique_ptr<CFont> m_font;
};
