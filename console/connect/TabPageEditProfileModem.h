// The profile editor's modem page (template 216, a child page), with the modem test.
#pragma once

#include <memory>

#include "console/connect/ConnectRecords.h"
#include "platform/ui/Dialog.h"

class CTabPageEditProfileModem : public CDialog {
 public:
  static constexpr UINT kTemplateId = 216;
  CTabPageEditProfileModem() : CDialog(kTemplateId, nullptr) {}
  void SetProfile(const SProfileInfo& profile) { m_profile = profile; }
  void TakeControls(SProfileInfo& profile);
  bool IsTestRunning() const { return m_testRunning; }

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
  void EndTest();
  SProfileInfo m_profile;
  bool m_testRunning = false;
  std::unique_ptr<CFont> m_font;
};
