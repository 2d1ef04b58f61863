// The modem setup dialog (219): the modem part of the port settings, and the modem test (the
// modem port opened and only the initialisation sent). OK writes the port settings file.
#pragma once

#include <memory>

#include "comm/CommTypes.h"
#include "console/connect/ClsModemTest.h"
#include "console/connect/ConnectRecords.h"
#include "platform/ui/Dialog.h"

class CDlgSetupModemInfo : public CDialog {
 public:
  static constexpr UINT kTemplateId = 219;
  explicit CDlgSetupModemInfo(CWnd* parent = nullptr);
  void SetPortSettings(SCommPortSettings* settings) { m_settings = settings; }
  bool IsTestRunning() const { return m_test.IsRunning(); }

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  BOOL OnHelpInfo(HELPINFO* info) override;
  BOOL PreTranslateMessage(MSG* msg) override;

  // The test's request as it goes out (the controls taken, "Default" as the default string,
  // no password).
  static SConnectInfo BuildTestRequest(const SModemInfo& modem);

 protected:
  void OnHelpButton();
  void OnDefault();
  void OnCustom();
  void OnPhoneChange();
  void OnTest();
  LRESULT OnConnectAnswer(WPARAM wParam, LPARAM lParam);
  LRESULT OnActivate(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  SCommPortSettings* m_settings = nullptr;
  CClsModemTest m_test;
  std::unique_ptr<CFont> m_font;
};
