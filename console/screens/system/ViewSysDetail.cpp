/*
 * Shows and stores a table of single-value settings, plus an optional busy-out check box whose
 * daily time is moved by hand. The constructor asks the screen host whether the busy-out item
 * exists and builds the item and field lists that m_spec hands to CViewFormBase. OnFilled turns
 * the five stored time bytes into the picker and the half-day list and remembers what they then
 * show; OnCollecting compares the controls with that and writes the bytes back on a difference.
 * m_busyOut, set in the constructor, switches the whole busy-out part on or off.
 */
#include "console/screens/system/ViewSysDetail.h"

#include <algorithm>
#include <cstdio>

#include "console/core/ClsAppServices.h"
#include "console/core/ClsTextTable.h"
#include "console/shell/AppModel.h"
#include "console/shell/Time12.h"
#include "console/shell/ClsScreenHost.h"
#include "console/shell/ScreenProtocol.h"
#include "platform/ui/Controls.h"

IMPLEMENT_DYNCREATE(CViewSysDetail, CViewFormBase)

BEGIN_MESSAGE_MAP(CViewSysDetail, CViewFormBase)
  ON_MESSAGE(WM_SCREEN_RELOADTEXTS, &CViewSysDetail::OnReloadTexts)
END_MESSAGE_MAP()

namespace {

constexpr int kBusyOutCheck = 1092;
constexpr int kHalfDay = 1317;
constexpr int kTimePicker = 1322;
constexpr int kBusyOutGroup = 1316;

constexpr DWORD kItems[] = {0x10000073, 0x10000080, 0x1000006A, 0x10000075, 0x1000006C, 0x1000006E,
                            0x1000006D, 0x100003C8, 0x10000068, 0x10000078, 0x10000074, 0x10000069,
                            0x10000005, 0x10000070, 0x1000007E, 0x1000007B, 0x10000076, 0x10000077,
                            0x1000007A, 0x1000006B, 0x10000099};

// The text numbers of these lists lie back to back: each start is the previous start plus its
// count, as 10576 + 3 = 10579. A list that grows would run into the texts of the next one.
constexpr auto kRinging = ChoiceRange<3>(10576);
constexpr auto kRingback = ChoiceRange<2>(10579);
constexpr auto kFlashKey = ChoiceRange<2>(10581);
constexpr auto kHoldMode = ChoiceRange<2>(10583);
constexpr auto kBell = ChoiceRange<3>(10585);
constexpr auto kConference = ChoiceRange<2>(10588);
constexpr auto kOneTouch = ChoiceRange<2>(10590);
constexpr auto kBreakRatio = ChoiceRange<2>(10592);
constexpr auto kHalfDays = ChoiceRange<2>(10594);

constexpr SScreenField Choice(DWORD item, int control, std::span<const SChoice> choices) {
  return ChoiceField(item, control, choices);
}
constexpr SScreenField Flag(DWORD item, int control, int offset = 0) { return FlagField(item, control, offset); }

// Item 0x1000006B appears twice because it holds two flags, at offsets 0 and 4, each with its own
// check box.
constexpr SScreenField kFields[] = {
    Choice(0x10000073, 1041, kRinging),    Choice(0x10000080, 1042, kRingback),
    Flag(0x1000006A, 1079),                Flag(0x10000075, 1080),
    Flag(0x1000006C, 1081),                Choice(0x1000006E, 1043, kFlashKey),
    Flag(0x1000006D, 1084),                Flag(0x100003C8, 1085),
    Choice(0x10000068, 1044, kHoldMode),   Choice(0x10000078, 1045, kBell),
    Choice(0x10000074, 1046, kConference), Flag(0x10000069, 1091),
    Choice(0x10000005, 1047, kOneTouch),   Flag(0x10000070, 1094),
    Flag(0x1000007E, 1095),                Choice(0x1000007B, 1048, kBreakRatio),
    Flag(0x10000076, 1098),                Flag(0x10000077, 1099),
    Flag(0x1000007A, 1100),                Flag(0x1000006B, 1103, 0),
    Flag(0x1000006B, 1104, 4),             Flag(0x10000099, 1101),
};
// Kept out of kFields because the constructor adds it only where the data version has the item.
constexpr SScreenField kBusyOutField = Flag(CViewSysDetail::kItemBusyOut, kBusyOutCheck);

constexpr SCaption kCaptions[] = {
    {1076, 10541}, {1077, 10542}, {1078, 10543}, {1082, 10544}, {1083, 10545}, {1086, 10546}, {1087, 10547},
    {1088, 10548}, {1089, 10549}, {1090, 10550}, {1142, 10551}, {1093, 10552}, {1096, 10553}, {1097, 10554},
    {1102, 10555}, {1316, 10556}, {1079, 10557}, {1080, 10558}, {1081, 10559}, {1084, 10560}, {1085, 10561},
    {1091, 10562}, {1094, 10563}, {1095, 10564}, {1098, 10565}, {1099, 10566}, {1100, 10567}, {1101, 10568},
    {1103, 10569}, {1104, 10570}, {1092, 10575},
};

constexpr int kTabOrder[] = {1041, 1042, 1079, 1080, 1081, 1043, 1084, 1085, 1044, 1045, 1046, 1091, 1047, 1094,
                             1095, 1048, 1100, 1101, 1098, 1099, 1103, 1104, 1092, 1317, 1322,
                             1007, 1008, 1006, 1012};

// The rows of the groups that model variants thin out, each row by its controls.
constexpr int kRowSlt1[] = {1087, 1044};
constexpr int kRowSlt2[] = {1088, 1045};
constexpr int kRowDss1[] = {1093, 1047};
constexpr int kRowDss2[] = {1094};
constexpr int kRowDss3[] = {1095};
constexpr int kRowCo1[] = {1097, 1048};
constexpr int kRowCo2[] = {1100};
constexpr int kRowCo3[] = {1101};
constexpr int kRowCo4[] = {1098};
constexpr int kRowCo5[] = {1099};
constexpr int kRowPt1[] = {1081};
constexpr int kRowPt2[] = {1083, 1043};
constexpr int kRowPt3[] = {1084};
constexpr int kRowPt4[] = {1085};
constexpr std::span<const int> kSltRows[] = {kRowSlt1, kRowSlt2};
constexpr std::span<const int> kDssRows[] = {kRowDss1, kRowDss2, kRowDss3};
constexpr std::span<const int> kCoRows[] = {kRowCo1, kRowCo2, kRowCo3, kRowCo4, kRowCo5};
constexpr std::span<const int> kPtRows[] = {kRowPt1, kRowPt2, kRowPt3, kRowPt4};
// Model 1 has fewer settings, model 14 no lamp settings: the rows of a group close up.
constexpr int kModelCompact = 1;
constexpr int kModelNoLamp = 14;
// One bit per model number: model 1 gives 0x0002 and model 14 gives 0x4000, so a rule for both
// carries 0x4002.
constexpr DWORD kCompact = 1u << kModelCompact;
constexpr DWORD kNoLamp = 1u << kModelNoLamp;
// A row closes up as a whole, so a caption and its control are hidden by the same models: 1088
// with 1045, 1097 with 1048. On model 1 the CO group keeps just 1098 and 1099.
constexpr SLayoutRule kLayout[] = {
    {.control = 1088, .rule = ELayoutRule::Hide, .models = kCompact}, {.control = 1045, .rule = ELayoutRule::Hide, .models = kCompact},
    {.control = 1095, .rule = ELayoutRule::Hide, .models = kCompact}, {.control = 1097, .rule = ELayoutRule::Hide, .models = kCompact | kNoLamp},
    {.control = 1048, .rule = ELayoutRule::Hide, .models = kCompact | kNoLamp}, {.control = 1100, .rule = ELayoutRule::Hide, .models = kCompact},
    {.control = 1101, .rule = ELayoutRule::Hide, .models = kCompact}, {.control = 1085, .rule = ELayoutRule::Hide, .models = kNoLamp},
    {.control = 1094, .rule = ELayoutRule::Hide, .models = kNoLamp},
};
constexpr SRowGroup kGroups[] = {{.rows = kSltRows}, {.rows = kDssRows}, {.rows = kCoRows}, {.rows = kPtRows}};
constexpr int kBusyOutControls[] = {kBusyOutCheck, kHalfDay, kTimePicker, kBusyOutGroup};

// The two DTMF receivers are one program, and so are the busy-out half of the day and time.
constexpr SNoteKey kNoteKeys[] = {{1104, 1103}, {kTimePicker, kHalfDay}};

constexpr SScreenSpec kSpec = {
    .screenId = 111,
    .moduleCode = 0x97,
    .templateId = 177,
    .designSize = {791, 518},
    .captions = kCaptions,
    .tabOrder = kTabOrder,
    .noteKeys = kNoteKeys,
    .layout = kLayout,
    .siteLoad = 0x01,
    .siteSave = 0x02,
    .siteReload = 0x01,
    .ignoreItemChanges = TRUE,
    .rowGroups = kGroups,
};

// Reads exactly two bytes, so the caller checks the size first. A byte that is no digit counts as
// 0: '1' followed by 0xFF gives 10.
int TwoDigits(const BYTE* p) {
  int value = 0;
  for (int i = 0; i < 2; ++i) value = value * 10 + ((p[i] >= '0' && p[i] <= '9') ? p[i] - '0' : 0);
  return value;
}

// The picker's time as the half-day list beside it completes it.
STime12 Shown(CWnd& view) {
  // Without a picker the result is a default STime12; without a list the half counts as 0.
  auto* picker = dynamic_cast<CDateTimeCtrl*>(view.GetDlgItem(kTimePicker));
  auto* combo = dynamic_cast<CComboBox*>(view.GetDlgItem(kHalfDay));
  return picker ? ReadTime12(*picker, combo ? combo->GetCurSel() : 0) : STime12{};
}

}  // namespace

CViewSysDetail::CViewSysDetail() : CViewFormBase(177), m_spec(kSpec) {
  // Busy-out is offered when the data version in force knows its item.
  if (CClsScreenHost* host = CClsScreenHost::Get()) {
    m_busyOut = host->GetItemSize(kItemBusyOut) > 0;
    if (host->GetDataMajorVersion() > 1) m_spec.designSize.cy = 582;
  }
  // The lists are copied into vectors because their length depends on the busy-out items.
  m_itemIds.assign(std::begin(kItems), std::end(kItems));
  m_fields.assign(std::begin(kFields), std::end(kFields));
  if (m_busyOut) {
    m_itemIds.push_back(kItemBusyOut);
    m_itemIds.push_back(kItemBusyOutTime);
    m_fields.push_back(kBusyOutField);
  }
  // Set after the last push_back: m_spec refers to the vectors' contents, and a vector that grows
  // may move them.
  m_spec.items = m_itemIds;
  m_spec.fields = m_fields;
}

// The half is taken from halfDay as given and is not derived from hour24. For example 14, 5, 1
// becomes the characters "02051". The array has no terminating zero.
std::array<BYTE, 5> CViewSysDetail::EncodeBusyOutTime(int hour24, int minute, int halfDay) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d%02d%d", Time12Of(hour24, 0).hour, minute % 100, std::clamp(halfDay, 0, 9));
  return {static_cast<BYTE>(text[0]), static_cast<BYTE>(text[1]), static_cast<BYTE>(text[2]),
          static_cast<BYTE>(text[3]), static_cast<BYTE>(text[4])};
}

void CViewSysDetail::OnInitialUpdate() {
  // Picker and list start at 12:00 and the first half, disabled; EnableBusyOutTime opens them once
  // the check box is known to be set.
  if (m_busyOut) {
    if (auto* picker = dynamic_cast<CDateTimeCtrl*>(GetDlgItem(kTimePicker))) {
      ShowTime12(*picker, 12, 0);
      picker->EnableWindow(FALSE);
    }
    // The entries must be there before SetCurSel(0) can select one.
    FillHalfDayList();
    if (auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(kHalfDay))) {
      combo->SetCurSel(0);
      combo->EnableWindow(FALSE);
    }
  } else {
    // Disabled as well as hidden, so that the controls, which stay in the tab order table, cannot
    // take the focus.
    for (int id : kBusyOutControls) {
      if (CWnd* c = GetDlgItem(id)) {
        c->ShowWindow(SW_HIDE);
        c->EnableWindow(FALSE);
      }
    }
  }
  CViewFormBase::OnInitialUpdate();
}

// The half-day list is not a field of its own (it is part of the busy-out time): its texts are
// refilled here, keeping the selection.
void CViewSysDetail::FillHalfDayList() {
  auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(kHalfDay));
  CClsAppServices* app = CClsAppServices::Get();
  if (!combo || !app) return;
  // ResetContent drops the selection. The index can be restored unchanged because the list has two
  // entries in any language; -1 stays no selection.
  const int selected = combo->GetCurSel();
  combo->ResetContent();
  for (const SChoice& c : kHalfDays) combo->AddString(app->GetTextTable().GetText(c.text).c_str());
  combo->SetCurSel(selected);
}

LRESULT CViewSysDetail::OnReloadTexts(WPARAM wParam, LPARAM lParam) {
  const LRESULT result = OnScreenReloadTexts(wParam, lParam);
  // The general reload works from the tables in kSpec, which do not cover this list.
  if (m_busyOut) FillHalfDayList();
  return result;
}

void CViewSysDetail::EnableBusyOutTime() {
  auto* check = dynamic_cast<CButton*>(GetDlgItem(kBusyOutCheck));
  // Reads the check box itself and not the item buffer, so a click takes effect before anything is
  // collected.
  const BOOL on = m_busyOut && check && check->GetCheck() ? TRUE : FALSE;
  for (int id : {kHalfDay, kTimePicker}) {
    if (CWnd* c = GetDlgItem(id)) c->EnableWindow(on);
  }
}

void CViewSysDetail::OnFilled() {
  if (m_busyOut) {
    const CItemBuffer& b = ItemBuffer();
    const int at = b.OffsetOf(kItemBusyOutTime);
    // The five bytes are read directly from the buffer, so both the item's presence and its length
    // are checked first.
    if (at >= 0 && b.SizeOf(kItemBusyOutTime) >= 5) {
      const BYTE* p = b.Data() + at;
      // A byte that is no digit becomes -1, which ends up as an empty selection below.
      const int half = (p[4] >= '0' && p[4] <= '9') ? p[4] - '0' : -1;
      // Stored values outside the clock are pulled into range for display: hour 00 shows as 1 and
      // minute 75 as 59.
      if (auto* picker = dynamic_cast<CDateTimeCtrl*>(GetDlgItem(kTimePicker)))
        ShowTime12(*picker, std::clamp(TwoDigits(p), 1, 12), std::min(TwoDigits(p + 2), 59));
      if (auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(kHalfDay)))
        combo->SetCurSel(half >= 0 && half < combo->GetCount() ? half : -1);
      // The reference is read back from the controls, after the list is set, because Shown uses
      // both. A stored time that was clamped for display therefore does not look like a change by
      // the user.
      m_shown = Shown(*this);
      // Follows what the list selects: a stored 5 selects nothing, so both this and GetCurSel give
      // -1 and compare equal in OnCollecting.
      m_shownHalf = half >= 0 && half < 2 ? half : -1;
    }
    EnableBusyOutTime();
  }
}

void CViewSysDetail::OnCollecting() {
  if (!m_busyOut) return;
  auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(kHalfDay));
  CItemBuffer& b = ItemBuffer();
  const int at = b.OffsetOf(kItemBusyOutTime);
  if (!combo || at < 0 || b.SizeOf(kItemBusyOutTime) < 5) return;
  const STime12 t = Shown(*this);
  const int half = combo->GetCurSel();
  // The time is written only when the user changed the picker or the half of the day.
  if (t.hour == m_shown.hour && t.minute == m_shown.minute && half == m_shownHalf) return;
  BYTE* p = b.Data() + at;
  const std::string text = FormatTime12(t);
  // Hour and minute only, four characters; the fifth byte comes from the list selection.
  std::copy(text.begin(), text.begin() + 4, p);
  // Without a selection the stored half stays, even when hour and minute are replaced.
  if (half >= 0) p[4] = static_cast<BYTE>('0' + half);
}

BOOL CViewSysDetail::OnCommand(WPARAM wParam, LPARAM lParam) {
  // Follows the check box at once, without waiting for the next fill.
  if (LOWORD(wParam) == kBusyOutCheck && HIWORD(wParam) == BN_CLICKED) {
    EnableBusyOutTime();
    return TRUE;
  }
  return CViewFormBase::OnCommand(wParam, lParam);
}
