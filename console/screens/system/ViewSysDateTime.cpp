/*
 * Edits the clock item through a date picker, a half-day list and a time picker on the 12-hour
 * clock. The controls start disabled; OnFilled decodes the 12-byte item into them and enables
 * them, and OnCollecting encodes them back into the same bytes. Both leave things as they are when
 * the item is absent or too short. The half of the day lives in the list alone, so the time picker
 * has to be read together with it.
 */
#include "console/screens/system/ViewSysDateTime.h"

#include <algorithm>

#include "console/core/ClsAppServices.h"
#include "console/core/ClsTextTable.h"
#include "console/shell/DateTimeCodec.h"
#include "console/shell/ScreenProtocol.h"
#include "console/shell/Time12.h"
#include "platform/ui/Controls.h"

IMPLEMENT_DYNCREATE(CViewSysDateTime, CViewFormBase)

BEGIN_MESSAGE_MAP(CViewSysDateTime, CViewFormBase)
  ON_MESSAGE(WM_SCREEN_RELOADTEXTS, &CViewSysDateTime::OnReloadTexts)
END_MESSAGE_MAP()

namespace {

constexpr int kDatePicker = 1025;
constexpr int kTimePicker = 1026;
constexpr int kHalfDay = 1082;
constexpr DWORD kItems[] = {CViewSysDateTime::kItemClock};
constexpr SCaption kCaptions[] = {{1172, TextNo(10267)}, {1173, TextNo(10268)}};
// The half-day list comes before the time picker in the tab order.
constexpr int kTabOrder[] = {kDatePicker, kHalfDay, kTimePicker, 1007, 1008, 1006, 1012};
// The three fields are one program: they share the date picker's note key.
constexpr SNoteKey kNoteKeys[] = {{kHalfDay, kDatePicker}, {kTimePicker, kDatePicker}};
constexpr BYTE kSiteOk = 0x02;
constexpr BYTE kSiteCancel = 0x03;
constexpr BYTE kSiteApply = 0x04;

constexpr SScreenSpec kSpec = {
    .screenId = 101,
    .moduleCode = 0x96,
    .templateId = 185,
    .designSize = {264, 79},
    .items = kItems,
    .captions = kCaptions,
    .tabOrder = kTabOrder,
    .noteKeys = kNoteKeys,
    .siteLoad = 0x01,
    .siteSave = kSiteOk,
    .siteReload = 0x01,
    .ignoreItemChanges = TRUE,
    .siteSaveOk = kSiteOk,
    .siteSaveApply = kSiteApply,
    .siteSaveCancel = kSiteCancel,
};

SYSTEMTIME MakeTime(int year, int month, int day, int hour, int minute, int second) {
  SYSTEMTIME t;
  t.wYear = static_cast<WORD>(year);
  t.wMonth = static_cast<WORD>(month);
  t.wDay = static_cast<WORD>(day);
  // The weekday is worked out from the date, so the structure agrees with itself.
  t.wDayOfWeek = static_cast<WORD>(DayOfWeek(year, month, day));
  t.wHour = static_cast<WORD>(hour);
  t.wMinute = static_cast<WORD>(minute);
  t.wSecond = static_cast<WORD>(second);
  return t;
}

}  // namespace

CViewSysDateTime::CViewSysDateTime() : CViewFormBase(185), m_spec(kSpec) {}

void CViewSysDateTime::FillHalfDayList() {
  auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(kHalfDay));
  CClsAppServices* app = CClsAppServices::Get();
  if (!combo || !app) return;
  // Emptying the list drops the selection, so its index is saved and restored; this lets the list
  // be refilled in another language without losing the choice. An index of -1 stays no choice.
  const int selected = combo->GetCurSel();
  combo->ResetContent();
  combo->AddString(app->GetTextTable().GetText(10269).c_str());
  combo->AddString(app->GetTextTable().GetText(10270).c_str());
  combo->SetCurSel(selected);
}

void CViewSysDateTime::OnInitialUpdate() {
  if (auto* date = dynamic_cast<CDateTimeCtrl*>(GetDlgItem(kDatePicker))) {
    const SYSTEMTIME first = MakeTime(2000, 1, 1, 0, 0, 0);
    const SYSTEMTIME last = MakeTime(2099, 12, 31, 23, 59, 59);
    // The range is set before the first value and limits the picker to 2000 to 2099.
    date->SetRange(&first, &last);
    date->SetTime(&first);
    // Disabled until OnFilled has real data, so that the starting values cannot be edited as if
    // they were the stored clock.
    date->EnableWindow(FALSE);
  }
  if (auto* time = dynamic_cast<CDateTimeCtrl*>(GetDlgItem(kTimePicker))) {
    ShowTime12(*time, 12, 0);
    time->EnableWindow(FALSE);
  }
  if (CWnd* combo = GetDlgItem(kHalfDay)) combo->EnableWindow(FALSE);
  // The entries are in place before the base class starts the screen, as OnFilled checks the
  // stored half against the number of entries.
  FillHalfDayList();
  CViewFormBase::OnInitialUpdate();
}

void CViewSysDateTime::OnFilled() {
  const CItemBuffer& items = ItemBuffer();
  const int at = items.OffsetOf(kItemClock);
  if (at < 0 || items.SizeOf(kItemClock) < 12) return;
  const SClockValue v = DecodeClock(items.Data() + at);
  const SYSTEMTIME t = MakeTime(v.year, v.month, v.day, v.hour, v.minute, 0);
  if (auto* date = dynamic_cast<CDateTimeCtrl*>(GetDlgItem(kDatePicker))) {
    date->SetTime(&t);
    date->EnableWindow(TRUE);
  }
  // The stored hour is on the 12-hour clock; the half of the day is the list's.
  if (auto* time = dynamic_cast<CDateTimeCtrl*>(GetDlgItem(kTimePicker))) {
    // Clamped so that a stored hour outside the 12-hour clock still gives the picker a valid time:
    // 0 shows as 1 and 15 as 12.
    ShowTime12(*time, std::clamp(v.hour, 1, 12), v.minute);
    time->EnableWindow(TRUE);
  }
  if (auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(kHalfDay))) {
    // A stored half that matches no entry leaves the list without a choice; OnCollecting then
    // passes the old byte on.
    combo->SetCurSel(v.halfDay >= 0 && v.halfDay < combo->GetCount() ? v.halfDay : -1);
    combo->EnableWindow(TRUE);
  }
}

void CViewSysDateTime::OnCollecting() {
  CItemBuffer& items = ItemBuffer();
  const int at = items.OffsetOf(kItemClock);
  auto* date = dynamic_cast<CDateTimeCtrl*>(GetDlgItem(kDatePicker));
  auto* time = dynamic_cast<CDateTimeCtrl*>(GetDlgItem(kTimePicker));
  auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(kHalfDay));
  // All three controls are needed, since the item is written as a whole; if one is missing the
  // buffer keeps its bytes.
  if (at < 0 || items.SizeOf(kItemClock) < 12 || !date || !time || !combo) return;
  SYSTEMTIME d;
  date->GetTime(&d);
  const STime12 t = ReadTime12(*time, combo->GetCurSel());
  // No half-day entry chosen keeps the stored digit.
  const std::array<BYTE, 12> bytes =
      EncodeClock(d.wYear, d.wMonth, d.wDay, Hour24(t), t.minute, combo->GetCurSel(), items.Data()[at + 11]);
  std::copy(bytes.begin(), bytes.end(), items.Data() + at);
}

int CViewSysDateTime::FocusRequestedControl(int, bool) {
  // Whatever control is asked for, the date picker takes the focus.
  if (CWnd* date = GetDlgItem(kDatePicker)) date->SetFocus();
  // The id returned is that of the date picker, even if the control was not found.
  return kDatePicker;
}

LRESULT CViewSysDateTime::OnReloadTexts(WPARAM wParam, LPARAM lParam) {
  // The base class handles its own texts first; the list entries are not among the captions of the
  // spec and are refilled here.
  const LRESULT result = OnScreenReloadTexts(wParam, lParam);
  FillHalfDayList();
  return result;
}
