// Quick Setup, step 1 when the PBX is another country type of the console's pair: OK sets the
// PBX's country to the console's (program 995), which restarts the PBX with that country's
// defaults; the page then connects again, 10 s after the restart and up to three more times at
// 10 s intervals, and ends with Next once the PBX is back.
#pragma once

#include <functional>

#include "console/maintenance/DlgQuickSetupPage.h"

class CDlgQuickSetup1_CountryCodeSet : public CDlgQuickSetupPage {
 public:
  static constexpr UINT kTemplateId = 130;
  static constexpr int kOk = 1007;
  static constexpr int kCurrentType = 1308;
  static constexpr int kNewType = 1309;
  static constexpr int kHelpId = 4210;
  static constexpr UINT_PTR kReconnectTimer = 1000;
  static constexpr UINT kReconnectDelayMs = 10000;
  static constexpr int kMoreAttempts = 3;
  // The sites of the page's messages.
  static constexpr int kSiteWrite = 0x3E01;
  static constexpr int kSiteReconnect = 0x3E02;

  explicit CDlgQuickSetup1_CountryCodeSet(CClsQuickSetup& setup);

  // The name of a country type (model/country index 8, 9, 11 or 16); empty for another.
  static std::string TypeName(int model);
  // How the page connects again: true when connected; `result` the connect answer's result code
  // (-1 when none came). The console's silent reconnect unless a test sets another.
  using FReconnect = std::function<bool(int& result)>;
  void SetReconnect(FReconnect reconnect) { m_reconnect = std::move(reconnect); }
  int GetAttempts() const { return m_attempts; }

  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnTimer(UINT_PTR id) override;

 protected:
  std::span<const SPageText> Texts() const override;
  int Heading() const override { return 1000; }
  LRESULT OnCommError(WPARAM wParam, LPARAM lParam) override;
  DECLARE_MESSAGE_MAP()

 private:
  void SetCountry();
  void Disconnect();
  static bool SilentReconnect(int& result);

  FReconnect m_reconnect;
  int m_attempts = 0;  // failed reconnects since the restart
};
