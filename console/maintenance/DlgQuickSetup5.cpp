// Quick Setup, step 5: date, time and system password.
#include "console/maintenance/DlgQuickSetup5.h"

#include <algorithm>
#include <array>

#include "console/core/AppTexts.h"
#include "console/core/EditMask.h"
#include "console/core/ui/EditCtrlEx.h"
#include "console/maintenance/ClsQuickSetup.h"
#include "console/shell/DateTimeCodec.h"
#include "console/shell/Time12.h"
#include "platform/base/Clock.h"
#include "platform/ui/Controls.h"

namespace {

using Page = CDlgQuickSetup5;
using Setup = CClsQuickSetup;

constexpr CDlgQuickSetupPage::SPageText kTexts[] = {
    {1038, TextNo(13078)}, {1041, TextNo(13079)}, {1043, TextNo(13080)}, {1045, TextNo(13081)},
    {CDlgQuickSetupPage::kBackButton, TextNo(13086)}, {Page::kFinishButton, TextNo(13087)},
    {CDlgQuickSetupPage::kCancelButton, TextNo(13085)}, {CDlgQuickSetupPage::kHelpButton, TextNo(13088)},
};
constexpr UINT kHalfDays[] = {TextNo(13083), TextNo(13084)};
constexpr UINT kBadPassword = TextNo(10246);

SYSTEMTIME MakeTime(int year, int month, int day, int hour, int minute, int second) {
  SYSTEMTIME t{};
  t.wYear = static_cast<WORD>(year);
  t.wMonth = static_cast<WORD>(month);
  t.wDay = static_cast<WORD>(day);
  t.wHour = static_cast<WORD>(hour);
  t.wMinute = static_cast<WORD>(minute);
  t.wSecond = static_cast<WORD>(second);
  return t;
}

}  // namespace

CDlgQuickSetup5::CDlgQuickSetup5(CClsQuickSetup& setup) : CDlgQuickSetupPage(kTemplateId, setup, 5, kHelpId) {}

CDlgQuickSetup5::~CDlgQuickSetup5() = default;

std::span<const CDlgQuickSetupPage::SPageText> CDlgQuickSetup5::Texts() const { return kTexts; }

BOOL CDlgQuickSetup5::OnInitDialog() {
  CDlgQuickSetupPage::OnInitDialog();
  auto* date = dynamic_cast<CDateTimeCtrl*>(GetDlgItem(kDate));
  auto* time = dynamic_cast<CDateTimeCtrl*>(GetDlgItem(kTime));
  auto* halfDay = dynamic_cast<CComboBox*>(GetDlgItem(kHalfDay));
  if (date == nullptr || time == nullptr || halfDay == nullptr) return TRUE;
  const SYSTEMTIME first = MakeTime(2000, 1, 1, 0, 0, 0);
  const SYSTEMTIME last = MakeTime(2099, 12, 31, 23, 59, 59);
  date->SetRange(&first, &last);
  time->SetFormat("hh:mm");
  if (CClsTextTable* texts = AppTexts(); texts != nullptr && texts->HasMessageFont()) {
    m_dateFont = std::make_unique<CFont>();
    m_dateFont->CreateFontIndirect(&texts->GetMessageFont());
    date->SetFont(m_dateFont.get());
  }
  halfDay->ResetContent();
  for (UINT text : kHalfDays) halfDay->AddString(AppText(text).c_str());
  if (!m_shown) {
    // The first showing: the PC's clock, the hour on the 12-hour clock (0 as 12) beside its half.
    SYSTEMTIME now{};
    GetLocalTime(&now);
    m_date = now;
    m_halfDay = now.wHour >= 12 ? 1 : 0;
    m_time = now;
    m_time.wHour = static_cast<WORD>(now.wHour % 12 == 0 ? 12 : now.wHour % 12);
    m_shown = true;
  }
  date->SetTime(&m_date);
  time->SetTime(&m_time);
  halfDay->SetCurSel(m_halfDay);
  m_passwordEdit = std::make_unique<CEditCtrlEx>();
  m_repeatEdit = std::make_unique<CEditCtrlEx>();
  for (auto [edit, id, text] : {std::tuple{m_passwordEdit.get(), kPassword, &m_password},
                                std::tuple{m_repeatEdit.get(), kRepeat, &m_repeat}}) {
    edit->SubclassDlgItem(static_cast<UINT>(id), this);
    edit->SetMask(CEditMask::kDigits);
    edit->LimitText(kPasswordLength);
    edit->SetPasswordChar('*');
    edit->SetWindowText(text->c_str());
  }
  return TRUE;
}

BOOL CDlgQuickSetup5::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == kFinishButton && HIWORD(wParam) == BN_CLICKED) {
    OnFinishButton();
    return TRUE;
  }
  return CDlgQuickSetupPage::OnCommand(wParam, lParam);
}

// The time picker keeps hours of at most 12; the half of the day is the list's.
BOOL CDlgQuickSetup5::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
  if (hdr != nullptr && hdr->idFrom == static_cast<UINT_PTR>(kTime) && hdr->code == DTN_DATETIMECHANGE) {
    if (auto* time = dynamic_cast<CDateTimeCtrl*>(GetDlgItem(kTime))) {
      SYSTEMTIME t{};
      time->GetTime(&t);
      if (t.wHour > 12) {
        t.wHour = static_cast<WORD>(t.wHour - 12);
        time->SetTime(&t);
      }
    }
    if (result != nullptr) *result = 0;
    return TRUE;
  }
  return CDlgQuickSetupPage::OnNotify(wParam, lParam, result);
}

void CDlgQuickSetup5::Take() {
  if (auto* date = dynamic_cast<CDateTimeCtrl*>(GetDlgItem(kDate))) date->GetTime(&m_date);
  if (auto* halfDay = dynamic_cast<CComboBox*>(GetDlgItem(kHalfDay))) m_halfDay = std::max(0, halfDay->GetCurSel());
  if (auto* time = dynamic_cast<CDateTimeCtrl*>(GetDlgItem(kTime))) {
    time->GetTime(&m_time);
    m_time12 = ReadTime12(*time, m_halfDay);
  }
  GetDlgItemText(kPassword, m_password);
  GetDlgItemText(kRepeat, m_repeat);
}

void CDlgQuickSetup5::OnBack() {
  Take();
  EndDialog(kBack);
}

void CDlgQuickSetup5::OnFinishButton() {
  Take();
  if (m_password != m_repeat || m_password.size() < static_cast<std::size_t>(kPasswordLeast)) {
    Message(48, 0, AppText(kBadPassword), "01204201");
    m_password.clear();
    m_repeat.clear();
    SetDlgItemText(kPassword, "");
    SetDlgItemText(kRepeat, "");
    GotoDlgCtrl(GetDlgItem(kPassword));
    return;
  }
  CItemBuffer& work = m_setup.Work();
  // The password's seven bytes, zero padded; the eighth byte stays zero.
  work.SetText(Setup::kItemPassword, 0, kPasswordLength, m_password);
  // Exactly the twelve digits of the clock: a terminator written behind them would fall on the
  // password's first byte in the write's buffer.
  const std::array<BYTE, 12> clock =
      EncodeClock(m_date.wYear, m_date.wMonth, m_date.wDay, Hour24(m_time12), m_time12.minute, m_time12.halfDay, '0');
  std::vector<BYTE> block = work.Block(Setup::kItemClock);
  if (block.size() >= clock.size()) {
    std::copy(clock.begin(), clock.end(), block.begin());
    work.SetBlock(Setup::kItemClock, block);
  }
  EndDialog(kFinish);
}
