// Quick Setup, step 1: the country type.
#include "console/maintenance/DlgQuickSetup1_CountryCodeSet.h"

#include <algorithm>

#include "comm/ClsCommunication.h"
#include "console/connect/DlgLoginPBX.h"
#include "console/core/AppTexts.h"
#include "console/core/ClsItemIdList.h"
#include "console/core/ClsPbxIdentity.h"
#include "console/core/ClsSystemData.h"
#include "console/maintenance/ClsMaintenanceHost.h"
#include "console/maintenance/ClsQuickSetup.h"
#include "console/maintenance/DlgSetModel.h"

BEGIN_MESSAGE_MAP(CDlgQuickSetup1_CountryCodeSet, CDlgQuickSetupPage)
  ON_WM_TIMER()
END_MESSAGE_MAP()

namespace {

using Page = CDlgQuickSetup1_CountryCodeSet;

constexpr CDlgQuickSetupPage::SPageText kTexts[] = {
    {CDlgQuickSetupPage::kWelcome, TextNo(13020)}, {1307, TextNo(13021)}, {1000, TextNo(13022)},
    {1001, TextNo(13024)}, {1003, TextNo(13025)}, {1005, TextNo(13026)}, {1006, TextNo(13027)},
    {1258, TextNo(13029)}, {Page::kOk, TextNo(13031)}, {CDlgQuickSetupPage::kCancelButton, TextNo(13032)},
    {CDlgQuickSetupPage::kHelpButton, TextNo(13033)},
};

struct SType {
  int model;
  UINT text;
};
constexpr SType kTypes[] = {{8, TextNo(13037)}, {9, TextNo(13042)}, {11, TextNo(13039)}, {16, TextNo(13040)}};

constexpr UINT kCannotGoOn = TextNo(13090);

}  // namespace

CDlgQuickSetup1_CountryCodeSet::CDlgQuickSetup1_CountryCodeSet(CClsQuickSetup& setup)
    : CDlgQuickSetupPage(kTemplateId, setup, 1, kHelpId) {}

std::span<const CDlgQuickSetupPage::SPageText> CDlgQuickSetup1_CountryCodeSet::Texts() const { return kTexts; }

std::string CDlgQuickSetup1_CountryCodeSet::TypeName(int model) {
  for (const SType& t : kTypes)
    if (t.model == model) return AppText(t.text);
  return std::string();
}

BOOL CDlgQuickSetup1_CountryCodeSet::OnInitDialog() {
  CDlgQuickSetupPage::OnInitDialog();
  CClsMaintenanceHost* host = Host();
  const int pbx = host != nullptr ? host->GetPbxIdentity().GetModel() : CClsPbxIdentity::kNone;
  SetDlgItemText(kCurrentType, TypeName(pbx).c_str());
  SetDlgItemText(kNewType, TypeName(Model()).c_str());
  return TRUE;
}

BOOL CDlgQuickSetup1_CountryCodeSet::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == kOk && HIWORD(wParam) == BN_CLICKED) {
    SetCountry();
    return TRUE;
  }
  return CDlgQuickSetupPage::OnCommand(wParam, lParam);
}

void CDlgQuickSetup1_CountryCodeSet::SetCountry() {
  CClsMaintenanceHost* host = Host();
  if (m_busy || host == nullptr) return;
  for (int id : {kOk, kCancelButton, kHelpButton}) EnableControl(id, false);
  m_busy = true;
  CItemBuffer& work = m_setup.Work();
  work.SetNum(CClsQuickSetup::kItemCountry, 0, static_cast<DWORD>(CDlgSetModel::CountryCode(Model())));
  const CClsItemIdList list{CClsQuickSetup::kItemCountry};
  CClsSystemData& data = host->GetDataManager();
  const BYTE interactive = data.GetInteractive();
  data.SetInteractive(0);
  const int written = data.WriteItems(list, work.Data() + work.OffsetOf(CClsQuickSetup::kItemCountry), TRUE);
  data.SetInteractive(interactive);
  if (written == kDataDone) {
    // The PBX restarts with its new country: the console waits offline, then connects again.
    Disconnect();
    m_attempts = 0;
    SetTimer(kReconnectTimer, kReconnectDelayMs);
    return;
  }
  int result = 0;
  int place = 0;
  const bool reported = data.TakeLastError(result, place) != FALSE;
  Message(16, 0, AppText(kCannotGoOn), reported ? CodeOf("00%02X3E01", result) : std::string("012F3E01"));
  if (written == kDataCommFailed) Disconnect();
  m_busy = false;
  EndDialog(kRestarted);
}

void CDlgQuickSetup1_CountryCodeSet::Disconnect() {
  CClsMaintenanceHost* host = Host();
  host->GetCommunication().DemandDisConnect(0, 1);
  host->SetMode(2);
}

bool CDlgQuickSetup1_CountryCodeSet::SilentReconnect(int& result) {
  CDlgLoginPBX connect;
  connect.SetMode(0);
  const INT_PTR ended = connect.DoModal();
  result = connect.GetConnectResult();
  return ended == IDOK;
}

void CDlgQuickSetup1_CountryCodeSet::OnTimer(UINT_PTR id) {
  if (id != kReconnectTimer) {
    CDlgQuickSetupPage::OnTimer(id);
    return;
  }
  KillTimer(kReconnectTimer);
  if (!m_busy) return;
  int result = -1;
  const bool connected = m_reconnect ? m_reconnect(result) : SilentReconnect(result);
  if (!m_busy) return;  // a communication failure ended the page meanwhile
  if (connected) {
    m_busy = false;
    EndDialog(kNext);
    return;
  }
  // A reconnect that ends without a result code counts as a failed attempt as well, so that the
  // page never waits for ever.
  if (++m_attempts <= kMoreAttempts) {
    SetTimer(kReconnectTimer, kReconnectDelayMs);
    return;
  }
  Message(16, 0, AppText(kCannotGoOn), CodeOf("00%02d3E02", std::max(result, 0)));
  Disconnect();
  m_busy = false;
  EndDialog(kRestarted);
}

LRESULT CDlgQuickSetup1_CountryCodeSet::OnCommError(WPARAM wParam, LPARAM lParam) {
  KillTimer(kReconnectTimer);
  return CDlgQuickSetupPage::OnCommError(wParam, lParam);
}
