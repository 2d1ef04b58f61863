#include "console/screens/extension/DlgExtFeature.h"

#include <cstddef>

#include "console/core/AppTexts.h"
#include "console/core/EditMask.h"
#include "console/shell/Time12.h"
#include "platform/ui/Controls.h"

namespace {

using R = SExtFeatureRecord;
using D = CDlgExtFeature;
constexpr int kVoiceMessage = 725;

// Captions of labels, groups, radio buttons, check boxes and buttons; the two destination
// labels follow the PBX kind.
constexpr SCaption kCaptions[] = {
    {1117, 10758}, {1126, 10759}, {1127, 10760}, {1122, 10750}, {1123, 10751}, {1124, 10752},
    {1128, 10753}, {1129, 10754}, {1131, 10755}, {1133, 10756}, {1134, 10757}, {1084, 10769},
    {1093, 10770}, {1097, 10771}, {1098, 10772}, {1099, 10773}, {1104, 10774}, {1105, 10775},
    {1106, 10776}, {1107, 10777}, {1108, 10778}, {1085, 10762}, {1086, 10763}, {1087, 10764},
    {1088, 10765}, {1089, 10761}, {1090, 10767}, {1091, 10768}, {1092, 10766}, {IDOK, 10690},
    {IDCANCEL, 10691}, {D::kHelpButton, 10692},
};

constexpr SChoice kAmPmChoices[] = {{0, 10781}, {1, 10782}};
constexpr SChoice kLoginChoices[] = {{0, 10783}, {1, 10784}};
constexpr SChoice kVoiceMailChoices[] = {{0, 10785}, {1, 10786}, {2, 10787}};

// A check on only for 1 that keeps any other value until it is toggled.
constexpr SScreenField Check(int control, std::size_t offset) {
  return FlagField(kRecordItem, control, static_cast<int>(offset), static_cast<BYTE>(kFieldOnlyOne | kFieldKeepStored));
}
constexpr SScreenField Edit(int control, std::size_t offset, int width, UINT mask, BYTE options = kFieldNone) {
  return {.item = kRecordItem, .offset = static_cast<int>(offset), .width = width, .codec = EFieldCodec::Text,
          .control = control, .options = options, .editMask = mask};
}

const SScreenField kFields[] = {
    Check(D::kWaitOutside, offsetof(R, waitOutside)),
    Check(D::kWaitIntercom, offsetof(R, waitIntercom)),
    Check(D::kPickupDeny, offsetof(R, pickupDeny)),
    Check(D::kDataSecurity, offsetof(R, dataSecurity)),
    Check(D::kRemoteLock, offsetof(R, remoteLock)),
    // Executive busy override is kept inverted: 0 allowed, shown on.
    FlagField(kRecordItem, D::kBusyOverride, offsetof(R, busyOverride), static_cast<BYTE>(kFieldInverted | kFieldKeepStored)),
    Check(D::kPagingDeny, offsetof(R, pagingDeny)),
    Check(D::kRoomMonitor, offsetof(R, roomMonitor)),
    Check(D::kLock, offsetof(R, lockFlag)),
    Check(D::kHotLine, offsetof(R, hotFlag)),
    ChoiceField(kRecordItem, D::kLogin, kLoginChoices, offsetof(R, login)),
    ChoiceField(kRecordItem, D::kVoiceMail, kVoiceMailChoices, offsetof(R, voiceMail)),
    Edit(D::kPassword, offsetof(R, password), 3, CEditMask::kDigits, kFieldMasked),
    Edit(D::kLockCode, offsetof(R, lockCode), 4, CEditMask::kDigits, kFieldMasked),
    Edit(D::kHotNumber, offsetof(R, hotNumber), 32, CEditMask::kDigits | CEditMask::kStar | CEditMask::kP),
    // The CO number of forwarding mode 3 (the mode's controls show and collect it).
    Edit(D::kCoNumber, offsetof(R, destination) + 2 * sizeof(R::destination[0]), 32, CEditMask::kDigits | CEditMask::kStar),
};

// Paging deny and room monitor: jacks 1 to 4 on PBX kind 2 (not model 22); the hot line: jacks
// 1 to 4 on model 22; the screening password as paging deny, and never on model 14.
constexpr DWORD kNotModel14 = kAllModels & ~Models({14});
constexpr SRecordEnable kEnable[] = {
    {D::kPagingDeny, EJackLimit::Kind2}, {D::kRoomMonitor, EJackLimit::Kind2}, {D::kPassword, EJackLimit::Kind2, kNotModel14},
    {D::kHotLine, EJackLimit::Model22}, {D::kHotNumber, EJackLimit::Model22},
};
constexpr SLayoutRule kLayout[] = {{.control = 1128, .rule = ELayoutRule::Hide, .models = Models({14})},
                                   {.control = D::kPassword, .rule = ELayoutRule::Hide, .models = Models({14})}};

// The radio button of each forwarding mode 0 to 4 and of each reminder mode 0 to 2.
constexpr int kModeButtons[] = {D::kForwardCancel, D::kForwardAll, D::kForwardBusy, D::kForwardCo, D::kDoNotDisturb};
constexpr int kReminderButtons[] = {D::kReminderCancel, D::kOneTime, D::kDaily};

int ComboNumber(const CWnd& dialog, int control) {
  auto* list = dynamic_cast<CComboBox*>(dialog.GetDlgItem(control));
  return list && list->GetCurSel() >= 0 ? list->GetCurSel() : 0;
}

}  // namespace

CDlgExtFeature::CDlgExtFeature(CWnd* parent)
    : TRecordDialog({.templateId = kTemplate,
                     .helpId = kHelpId,
                     .moduleCode = kModuleCode,
                     .helpButton = kHelpButton,
                     .captions = kCaptions,
                     .captionNamed = 10744,
                     .captionUnnamed = 10745,
                     .fields = kFields,
                     .enable = kEnable,
                     .layout = kLayout},
                    parent) {}

bool CDlgExtFeature::PasswordApplies() const { return Model() != 14 && IsEnabledForJack(kPassword); }

void CDlgExtFeature::OnFilled() {
  const bool voiceMessage = PbxType() != 2 || Model() == 22;
  SetDlgItemText(1118, AppText(voiceMessage ? 10746 : 10748).c_str());
  SetDlgItemText(1120, AppText(voiceMessage ? 10747 : 10749).c_str());
  // The destinations: jacks 1 to 8 by their numbers, and the voice message but on PBX kind 2.
  for (int j = 1; j <= 8; ++j) {
    const int number = R().ExtNumberOf(j);
    m_destNames.Add(AppFormat(10780, number), j);
    m_destNumbers.Add(std::to_string(number), j);
  }
  if (PbxType() != 2) {
    m_destNames.Add(AppText(10779), kVoiceMessage);
    m_destNumbers.Add(std::to_string(kVoiceMessage), kVoiceMessage);
  }
  const int mode = R().mode >= 0 && R().mode <= 4 ? R().mode : 0;
  CheckRadioButton(kForwardAll, kForwardCancel, kModeButtons[mode]);
  ShowMode(mode);
  if (auto* list = dynamic_cast<CComboBox*>(GetDlgItem(kAmPm))) {
    for (const SChoice& c : kAmPmChoices) list->AddString(AppText(c.text).c_str());
  }
  const int reminder = R().reminderMode >= 0 && R().reminderMode <= 2 ? R().reminderMode : 0;
  CheckRadioButton(kOneTime, kReminderCancel, kReminderButtons[reminder]);
  ShowReminder(reminder);
  // A screening password shows while it is set, a lock code while its flag is.
  if (CWnd* password = GetDlgItem(kPassword); password && R().passwordSet != 1) password->SetWindowText("");
  if (CWnd* code = GetDlgItem(kLockCode); code && R().lockFlag != 1) code->SetWindowText("");
  ShowLock();
  ShowHotLine();
}

// --- forwarding ---------------------------------------------------------------------------------
void CDlgExtFeature::FillDestinations(int list, const std::string& destination) {
  auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(list));
  if (!combo) return;
  combo->ResetContent();
  std::vector<std::string> names;
  m_destNames.GetNamesByNumber(names);
  for (const std::string& n : names) combo->AddString(n.c_str());
  // A destination that is none of the list's selects jack 1's number.
  int target = 0;
  std::string name;
  if (!m_destNumbers.LookupByName(destination, target) || !m_destNames.LookupByNumber(target, name))
    m_destNames.LookupByNumber(1, name);
  combo->SetCurSel(combo->FindStringExact(-1, name.c_str()));
  combo->EnableWindow(TRUE);
}

void CDlgExtFeature::ShowMode(int mode) {
  m_shownMode = mode;
  for (int list : {kDestinationAll, kDestinationBusy}) {
    if (auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(list))) {
      combo->ResetContent();
      combo->EnableWindow(FALSE);
    }
  }
  if (mode == 1) FillDestinations(kDestinationAll, R().Destination(1));
  if (mode == 2) FillDestinations(kDestinationBusy, R().Destination(2));
  if (CWnd* number = GetDlgItem(kCoNumber)) {
    number->SetWindowText(mode == 3 ? R().Destination(3) : std::string());
    number->EnableWindow(mode == 3 ? TRUE : FALSE);
  }
}

int CDlgExtFeature::CheckedMode() const {
  for (int m = 0; m < 5; ++m) {
    if (IsDlgButtonChecked(kModeButtons[m])) return m;
  }
  return 0;
}

std::string CDlgExtFeature::ChosenDestination(int list) const {
  auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(list));
  if (!combo || combo->GetCurSel() < 0) return {};
  std::string name;
  combo->GetLBText(combo->GetCurSel(), name);
  int target = 0;
  if (!m_destNames.LookupByName(name, target)) return {};
  const auto* r = reinterpret_cast<const SExtFeatureRecord*>(Record().Data());
  return std::to_string(target == kVoiceMessage ? kVoiceMessage : r->ExtNumberOf(target));
}

// --- timed reminder -------------------------------------------------------------------------------
std::string CDlgExtFeature::ShownReminderTime() const {
  auto* time = dynamic_cast<CDateTimeCtrl*>(GetDlgItem(kTime));
  return time ? FormatTime12(ReadTime12(*time, ComboNumber(*this, kAmPm))) : std::string();
}

void CDlgExtFeature::ShowReminder(int reminder) {
  // Leaving a mode whose time was shown: that time becomes the time of both modes.
  if (m_shownReminder != 0) {
    const std::string shown = ShownReminderTime();
    R().SetReminderTime(1, shown);
    R().SetReminderTime(2, shown);
  }
  STime12 t;
  const bool timed = reminder == 1 || reminder == 2;
  if (!timed || !ParseTime12(R().ReminderTime(reminder), t)) t = {};
  if (auto* time = dynamic_cast<CDateTimeCtrl*>(GetDlgItem(kTime))) {
    ShowTime12(*time, t.hour, t.minute);
    time->EnableWindow(timed ? TRUE : FALSE);
  }
  if (auto* list = dynamic_cast<CComboBox*>(GetDlgItem(kAmPm))) {
    list->SetCurSel(t.halfDay);
    list->EnableWindow(timed ? TRUE : FALSE);
  }
  m_shownReminder = timed ? reminder : 0;
}

int CDlgExtFeature::CheckedReminder() const {
  for (int m = 0; m < 3; ++m) {
    if (IsDlgButtonChecked(kReminderButtons[m])) return m;
  }
  return 0;
}

// --- lock code and hot line -----------------------------------------------------------------------
void CDlgExtFeature::ShowLock() {
  const bool on = IsDlgButtonChecked(kLock) != 0;
  CWnd* code = GetDlgItem(kLockCode);
  if (!code) return;
  if (!on) code->SetWindowText("");
  code->EnableWindow(on ? TRUE : FALSE);
}

void CDlgExtFeature::ShowHotLine() {
  CWnd* number = GetDlgItem(kHotNumber);
  if (!number) return;
  if (!HotLineApplies()) number->SetWindowText("");
  number->EnableWindow(HotLineApplies() && IsDlgButtonChecked(kHotLine) ? TRUE : FALSE);
}

// --- OK -------------------------------------------------------------------------------------------
void CDlgExtFeature::OnCollected() {
  SExtFeatureRecord& r = R();
  r.mode = CheckedMode();
  if (r.mode == 1) r.SetDestination(1, ChosenDestination(kDestinationAll));
  if (r.mode == 2) r.SetDestination(2, ChosenDestination(kDestinationBusy));
  if (r.mode == 3) r.SetDestination(3, GetDlgItem(kCoNumber)->GetWindowTextString());
  r.reminderMode = CheckedReminder();
  if (r.reminderMode != 0) r.SetReminderTime(r.reminderMode, ShownReminderTime());
  // The password's set flag follows its text; a lock code only with its flag.
  if (PasswordApplies()) r.passwordSet = r.Password().empty() ? 0 : 1;
}

int CDlgExtFeature::ValidateRecord(UINT& text, BYTE& message, int& focus) {
  const SExtFeatureRecord& r = R();
  EFeatureCheck check = CheckFeatureForwarding(r, Model(), text);
  if (check == EFeatureCheck::kNone) check = CheckFeatureCodes(r, PasswordApplies(), text);
  switch (check) {
    case EFeatureCheck::kNone: return 0;
    case EFeatureCheck::kForwardLoop: focus = r.mode == 1 ? kDestinationAll : kDestinationBusy; break;
    case EFeatureCheck::kLineAccess: focus = kCoNumber; break;
    case EFeatureCheck::kPassword: focus = kPassword; break;
    default: focus = kLockCode; break;
  }
  message = static_cast<BYTE>(check);
  return message;
}

BOOL CDlgExtFeature::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  if (HIWORD(wParam) == BN_CLICKED) {
    for (int m = 0; m < 5; ++m) {
      if (id == kModeButtons[m]) {
        if (m != m_shownMode) ShowMode(m);  // the chosen mode's controls keep what they show
        return TRUE;
      }
    }
    for (int m = 0; m < 3; ++m) {
      if (id == kReminderButtons[m]) {
        ShowReminder(m);
        return TRUE;
      }
    }
    if (id == kLock) {
      ShowLock();
      return TRUE;
    }
    if (id == kHotLine) {
      ShowHotLine();
      return TRUE;
    }
  }
  return TRecordDialog::OnCommand(wParam, lParam);
}
