// The Quick Setup controller.
#include "console/maintenance/ClsQuickSetup.h"

#include "console/connect/ClsConnectSequence.h"
#include "console/core/AppTexts.h"
#include "console/core/ClsItemIdList.h"
#include "console/core/ClsPbxIdentity.h"
#include "console/core/ClsSystemData.h"
#include "console/maintenance/ClsMaintenanceHost.h"
#include "console/maintenance/DlgQuickSetup1.h"
#include "console/maintenance/DlgQuickSetup1_CountryCodeSet.h"
#include "console/maintenance/DlgQuickSetup2.h"
#include "console/maintenance/DlgQuickSetup3.h"
#include "console/maintenance/DlgQuickSetup4.h"
#include "console/maintenance/DlgQuickSetup5.h"

namespace {

using Setup = CClsQuickSetup;

CClsQuickSetup* g_running = nullptr;

// Every item with the size of block that the pages lay it out in; a size table in force that
// gives another size leaves the wizard without its defaults.
struct SItem {
  DWORD id;
  int size;
};
constexpr SItem kItems[] = {
    {Setup::kItemCountry, 4},         {Setup::kItemAutoConfig, 28},     {Setup::kItemOperator, 4},
    {Setup::kItemLocalAccess, 4},     {Setup::kItemNumbers, 100},       {Setup::kItemNames, 240},
    {Setup::kItemRingA, 768},         {Setup::kItemRingA + 1, 768},     {Setup::kItemRingA + 2, 768},
    {Setup::kItemRingA + 3, 768},     {Setup::kItemRingA + 4, 768},     {Setup::kItemRingA + 5, 768},
    {Setup::kItemTargetA, 64},        {Setup::kItemTargetA + 1, 64},    {Setup::kItemTargetA + 2, 64},
    {Setup::kItemClock, 12},          {Setup::kItemPassword, 8},
};

constexpr std::array<DWORD, 17> IdsOf() {
  std::array<DWORD, 17> ids{};
  for (std::size_t i = 0; i < ids.size(); ++i) ids[i] = kItems[i].id;
  return ids;
}
constexpr std::array<DWORD, 17> kItemIds = IdsOf();
constexpr std::array<DWORD, 8> kDefaultFileItems = {Setup::kItemLocalAccess, Setup::kItemNumbers,
                                                    Setup::kItemRingA + 3,   Setup::kItemRingA + 4,
                                                    Setup::kItemRingA + 5,   Setup::kItemTargetA,
                                                    Setup::kItemTargetA + 1, Setup::kItemTargetA + 2};

// The clock's starting value: 1 January 2004 (a Thursday), 12:00 am.
constexpr char kStartDate[] = "0401014";
constexpr char kStartTime[] = "12000";

// The settings a write carries, named for the report of a failed write.
constexpr UINT kCountryType = TextNo(13022);
constexpr UINT kAutoConfigSetting = TextNo(13030);
constexpr UINT kNumberingSetting = TextNo(13047);
constexpr UINT kExtensionSetting = TextNo(13061);
constexpr UINT kRingingSetting = TextNo(13069);
constexpr UINT kClockSetting = TextNo(13092);
constexpr UINT kPasswordSetting = TextNo(13094);

constexpr UINT kCannotGoOn = TextNo(13090);
constexpr UINT kDone = TextNo(13089);
constexpr UINT kNotWrittenHead = TextNo(13391);
constexpr UINT kAlreadySet = TextNo(13392);
constexpr UINT kNotWritten = TextNo(13393);
constexpr UINT kMayHoldPart = TextNo(13018);
constexpr UINT kStaysOnPage = TextNo(13394);

// A text of the language file as a sentence shows it ("&&" of a control text is one "&").
std::string Plain(UINT text) {
  std::string s = AppText(text);
  for (std::size_t at = s.find("&&"); at != std::string::npos; at = s.find("&&", at + 1)) s.erase(at, 1);
  return s;
}

bool InPair(int model, int a, int b) { return model == a || model == b; }

}  // namespace

const std::array<DWORD, 17>& CClsQuickSetup::Items() { return kItemIds; }
const std::array<DWORD, 8>& CClsQuickSetup::DefaultFileItems() { return kDefaultFileItems; }

CClsQuickSetup* CClsQuickSetup::Running() { return g_running; }

CClsMaintenanceHost* CClsQuickSetup::Host() const { return CClsMaintenanceHost::Get(); }

CClsQuickSetup::CClsQuickSetup() {
  g_running = this;
  LoadDefaults();
  m_page1 = std::make_unique<CDlgQuickSetup1>(*this);
  m_country = std::make_unique<CDlgQuickSetup1_CountryCodeSet>(*this);
  m_page2 = std::make_unique<CDlgQuickSetup2>(*this);
  m_page3 = std::make_unique<CDlgQuickSetup3>(*this);
  m_page4 = std::make_unique<CDlgQuickSetup4>(*this);
  m_page5 = std::make_unique<CDlgQuickSetup5>(*this);
  SetEntryMode(0);
}

CClsQuickSetup::~CClsQuickSetup() {
  if (g_running == this) g_running = nullptr;
}

void CClsQuickSetup::LoadDefaults() {
  CClsMaintenanceHost* host = Host();
  CClsSystemData* data = host != nullptr ? &host->GetDataManager() : nullptr;
  const auto sizeOf = [data](DWORD id) { return data != nullptr ? data->GetCurrentStore().GetItemSize(id) : 0; };
  bool fits = data != nullptr;
  for (const SItem& item : kItems) fits = fits && sizeOf(item.id) == item.size;
  if (!fits || !m_work.Layout(kItemIds, sizeOf) || !m_defaults.Layout(kItemIds, sizeOf)) {
    m_defaultsMissing = true;
    return;
  }
  CClsItemIdList list;
  std::size_t bytes = 0;
  for (DWORD id : kDefaultFileItems) {
    list.AddTail(id);
    bytes += static_cast<std::size_t>(m_defaults.SizeOf(id));
  }
  std::vector<BYTE> read(bytes);
  if (data->ReadDefaultItems(list, read.data()) == 1) {
    std::size_t at = 0;
    for (DWORD id : kDefaultFileItems) {
      const std::size_t size = static_cast<std::size_t>(m_defaults.SizeOf(id));
      m_defaults.SetBlock(id, std::span<const BYTE>(read.data() + at, size));
      at += size;
    }
  } else {
    m_defaultsMissing = true;
  }
  // The built-in defaults: operator on jack 1, no names, CO lines 1 to 3 ringing jacks 1 to 8.
  m_defaults.SetNum(kItemOperator, 0, 1);
  for (int table = 0; table < 3; ++table)
    for (int co = 0; co < 3; ++co)
      for (int jack = 0; jack < 8; ++jack) m_defaults.SetNum(kItemRingA + static_cast<DWORD>(table), 4 * (kJacks * co + jack), 1);
  m_work = m_defaults;
  m_work.SetNum(kItemAutoConfig, 0, 1);
  std::vector<BYTE> clock(12);
  std::copy(kStartDate, kStartDate + 7, clock.begin());
  std::copy(kStartTime, kStartTime + 5, clock.begin() + 7);
  m_work.SetBlock(kItemClock, clock);
  // Only a stand-in until Finish: the password typed on the last page always replaces it.
  m_work.SetText(kItemPassword, 0, 7, GetFactoryPassword());
}

void CClsQuickSetup::SetEntryMode(int mode) {
  m_entryMode = mode;
  const int fromMenu = mode == 1 ? 1 : 0;
  for (CDlgQuickSetupPage* page : std::initializer_list<CDlgQuickSetupPage*>{
           m_page1.get(), m_country.get(), m_page2.get(), m_page3.get(), m_page4.get(), m_page5.get()})
    page->SetStartedFromMenu(fromMenu);
}

int CClsQuickSetup::CountryPathOf(int pbxModel, int consoleModel) {
  if (pbxModel == consoleModel) return 0;
  if (InPair(consoleModel, 8, 9) && InPair(pbxModel, 8, 9)) return 1;
  if (InPair(consoleModel, 11, 16) && InPair(pbxModel, 11, 16)) return 1;
  return -1;
}

INT_PTR CClsQuickSetup::ShowPage(CDlgQuickSetupPage& page) {
  const INT_PTR result = page.DoModal();
  // A page that cannot be shown ends the wizard as a cancel would: nothing is written.
  return result < 0 ? CDlgQuickSetupPage::kCancelled : result;
}

int CClsQuickSetup::Run() {
  CClsMaintenanceHost* host = Host();
  if (host == nullptr) return kStopped;
  if (m_defaultsMissing) {
    host->ShowMessage(16, 0, 0, AppText(kCannotGoOn), "01021401");
    return kStopped;
  }
  m_commResult = 0;
  m_commSite = 0;
  const int path = CountryPathOf(host->GetPbxIdentity().GetModel(), host->GetModel());
  if (path < 0) return kCountryMismatch;
  const bool country = path == 1;
  CDlgQuickSetupPage* const steps[] = {nullptr, m_page2.get(), m_page3.get(), m_page4.get(), m_page5.get()};
  int step = 0;
  for (;;) {
    if (step == 0) {
      const INT_PTR result = ShowPage(country ? static_cast<CDlgQuickSetupPage&>(*m_country) : *m_page1);
      m_page2->SetBackEnabled(country ? 0 : 1);
      if (result == CDlgQuickSetupPage::kCancelled) return kCancelled;
      if (result == CDlgQuickSetupPage::kRestarted) return kStopped;
      step = 1;
      continue;
    }
    const INT_PTR result = ShowPage(*steps[step]);
    if (result == CDlgQuickSetupPage::kCancelled) return kCancelled;
    if (result == CDlgQuickSetupPage::kBack) {
      // After the country page there is no way back to it: the PBX has its new country.
      if (step > 1 || !country) --step;
      continue;
    }
    if (step < 4) {
      ++step;
      continue;
    }
    if (result != CDlgQuickSetupPage::kFinish) continue;
    const int written = Write(country);
    if (written >= 0) return written;
  }
}

CClsQuickSetup::SWrite CClsQuickSetup::Collect(bool countryPath) const {
  SWrite w;
  auto add = [&](DWORD id) {
    const std::vector<BYTE> block = m_work.Block(id);
    w.ids.push_back(id);
    w.bytes.insert(w.bytes.end(), block.begin(), block.end());
  };
  if (!countryPath && m_page1->IsAutoConfigOn() != 0) {
    add(kItemAutoConfig);
    w.settings.push_back(kAutoConfigSetting);
  }
  const bool numbering = m_page2->IsNumberingOn() != 0;
  if (numbering) {
    for (DWORD id : {kItemOperator, kItemLocalAccess, kItemNumbers}) add(id);
    w.settings.push_back(kNumberingSetting);
  }
  if (m_page3->IsExtensionsOn() != 0) {
    if (!numbering) add(kItemNumbers);
    add(kItemNames);
    w.settings.push_back(kExtensionSetting);
  }
  if (m_page4->HasRingingChoice() != 0) {
    for (int t = 0; t < kRingTables; ++t) add(kItemRingA + static_cast<DWORD>(t));
    for (int t = 0; t < kRingTargets; ++t) add(kItemTargetA + static_cast<DWORD>(t));
    w.settings.push_back(kRingingSetting);
  }
  add(kItemClock);
  add(kItemPassword);
  w.settings.push_back(kClockSetting);
  w.settings.push_back(kPasswordSetting);
  return w;
}

int CClsQuickSetup::Write(bool countryPath) {
  CClsMaintenanceHost* host = Host();
  CClsSystemData& data = host->GetDataManager();
  const SWrite w = Collect(countryPath);
  // The configuration returns the PBX's data to its defaults: what the console holds is gone.
  if (!countryPath && m_page1->IsAutoConfigOn() != 0 && data.Reset() != 1) {
    host->ShowMessage(16, 0, 0, AppText(kCannotGoOn), "01021402");
    return kStopped;
  }
  CClsItemIdList list;
  for (DWORD id : w.ids) list.AddTail(id);
  // The failure is reported here, once, with what was and was not written.
  const BYTE interactive = data.GetInteractive();
  data.SetInteractive(0);
  const int written = data.WriteItems(list, w.bytes.data(), TRUE);
  data.SetInteractive(interactive);
  int result = 0;
  int place = 0;
  const bool reported = data.TakeLastError(result, place) != FALSE;
  if (written == kDataDone) {
    host->ShowMessage(64, 0, 0, AppText(kDone), std::string());
    host->SetMode(5);
    return kWritten;
  }
  if (written == kDataCommFailed) {
    m_commResult = result;
    m_commSite = countryPath ? kSiteCountryWrite : kSiteWrite;
    ReportFailedWrite(w, countryPath, false, std::string());
    return kCommFailed;
  }
  const std::string code = reported ? CodeOf(countryPath ? "00%02X1402" : "00%02X1404", result)
                                    : std::string(countryPath ? "012F1402" : "012F1404");
  ReportFailedWrite(w, countryPath, true, code);
  return -1;
}

// The country type of the country path was written by the first page (the PBX restarted with
// it); of the one write, the PBX may have taken a part before it failed, and nothing says which.
void CClsQuickSetup::ReportFailedWrite(const SWrite& write, bool countryPath, bool stays, const std::string& code) {
  std::string names;
  for (UINT setting : write.settings) names += (names.empty() ? "" : ", ") + Plain(setting);
  std::string text = AppText(kNotWrittenHead);
  if (countryPath) text += "\n" + AppFormat(kAlreadySet, Plain(kCountryType).c_str());
  text += "\n" + AppFormat(kNotWritten, names.c_str()) + "\n" + AppText(kMayHoldPart);
  if (stays) text += "\n" + AppText(kStaysOnPage);
  Host()->ShowMessage(16, 0, 0, text, code);
}
