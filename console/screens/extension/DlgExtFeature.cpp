#include "console/screens/extension/DlgExtFeature.h"

#include <algorithm>
#include <cstdio>

#include "console/core/AppTexts.h"
#include "console/core/ClsAppServices.h"
#include "console/core/ClsTextTable.h"
#include "console/core/EditMask.h"
#include "console/core/ui/DlgMessageDialog.h"
#include "console/shell/ClsScreenHost.h"
#include "console/shell/ClsWindowManager.h"
#include "platform/base/Clock.h"
#include "platform/ui/Controls.h"

namespace {

constexpr int kVoiceMessage = 725;

// Captions of labels, groups, radio buttons, check boxes and buttons; the two destination
// labels follow the PBX kind.
constexpr SCaption kCaptions[] = {
    {1117, 10758}, {1126, 10759}, {1127, 10760}, {1122, 10750}, {1123, 10751}, {1124, 10752},
    {1128, 10753}, {1129, 10754}, {1131, 10755}, {1133, 10756}, {1134, 10757}, {1084, 10769},
    {1093, 10770}, {1097, 10771}, {1098, 10772}, {1099, 10773}, {1104, 10774}, {1105, 10775},
    {1106, 10776}, {1107, 10777}, {1108, 10778}, {1085, 10762}, {1086, 10763}, {1087, 10764},
    {1088, 10765}, {1089, 10761}, {1090, 10767}, {1091, 10768}, {1092, 10766}, {IDOK, 10690},
    {IDCANCEL, 10691}, {CDlgExtFeature::kHelpButton, 10692},
};

constexpr SChoice kAmPmChoices[] = {{0, 10781}, {1, 10782}};
constexpr SChoice kLoginChoices[] = {{0, 10783}, {1, 10784}};
constexpr SChoice kVoiceMailChoices[] = {{0, 10785}, {1, 10786}, {2, 10787}};

// The radio button of each forwarding mode 0 to 4 and of each reminder mode 0 to 2.
constexpr int kModeButtons[] = {CDlgExtFeature::kForwardCancel, CDlgExtFeature::kForwardAll, CDlgExtFeature::kForwardBusy,
                                CDlgExtFeature::kForwardCo, CDlgExtFeature::kDoNotDisturb};
constexpr int kReminderButtons[] = {CDlgExtFeature::kReminderCancel, CDlgExtFeature::kOneTime, CDlgExtFeature::kDaily};

// The simple check boxes and the record field each one edits.
struct SCheck {
  int control;
  std::int32_t SExtFeatureRecord::*field;
};
constexpr SCheck kChecks[] = {
    {CDlgExtFeature::kWaitOutside, &SExtFeatureRecord::waitOutside},
    {CDlgExtFeature::kWaitIntercom, &SExtFeatureRecord::waitIntercom},
    {CDlgExtFeature::kPickupDeny, &SExtFeatureRecord::pickupDeny},
    {CDlgExtFeature::kDataSecurity, &SExtFeatureRecord::dataSecurity},
    {CDlgExtFeature::kRemoteLock, &SExtFeatureRecord::remoteLock},
};

}  // namespace

CDlgExtFeature::CDlgExtFeature(CWnd* parent) : CDialog(kTemplate, parent) {
  if (CClsAppServices* app = CClsAppServices::Get()) {
    m_model = app->GetModel();
    m_pbx = app->GetPbxType();
  }
}

CDlgExtFeature::~CDlgExtFeature() = default;

bool CDlgExtFeature::PasswordApplies() const {
  return m_model != 14 && (m_pbx != 2 || m_model == 22 || m_record.jack < 5);
}
bool CDlgExtFeature::HotLineApplies() const { return m_model != 22 || m_record.jack < 5; }
bool CDlgExtFeature::PagingApplies() const { return m_pbx != 2 || m_model == 22 || m_record.jack < 5; }

BOOL CDlgExtFeature::OnInitDialog() {
  CDialog::OnInitDialog();
  CClsTextTable* texts = AppTexts();
  if (texts) {
    const std::string name = m_record.Name();
    SetWindowText(name.empty() ? texts->FormatText(10745, m_record.jack, m_record.extNumber)
                               : texts->FormatText(10744, m_record.jack, name, m_record.extNumber));
    m_font = std::make_unique<CFont>();
    const LOGFONT lf = texts->GetMainFont();
    m_font->CreateFontIndirect(&lf);
    for (CWnd* child : GetChildren()) child->SetFont(m_font.get(), TRUE);
    for (const SCaption& c : kCaptions) SetDlgItemText(c.control, texts->GetText(c.text).c_str());
    const bool voiceMessage = m_pbx != 2 || m_model == 22;
    SetDlgItemText(1118, texts->GetText(voiceMessage ? 10746 : 10748).c_str());
    SetDlgItemText(1120, texts->GetText(voiceMessage ? 10747 : 10749).c_str());
  }
  if (auto* time = dynamic_cast<CDateTimeCtrl*>(GetDlgItem(kTime))) time->SetFormat("hh:mm");
  if (m_model == 14) {
    for (int id : {1128, kPassword}) {
      if (CWnd* c = GetDlgItem(id)) c->ShowWindow(SW_HIDE);
    }
  }

  // The destinations: jacks 1 to 8 by their numbers, and the voice message but on PBX kind 2.
  for (int j = 1; j <= 8; ++j) {
    const int number = m_record.ExtNumberOf(j);
    m_destNames.Add(texts ? texts->FormatText(10780, number) : std::to_string(number), j);
    m_destNumbers.Add(std::to_string(number), j);
  }
  if (m_pbx != 2) {
    m_destNames.Add(AppText(10779), kVoiceMessage);
    m_destNumbers.Add(std::to_string(kVoiceMessage), kVoiceMessage);
  }

  // Edits: the mask goes on before the limit.
  struct SEdit {
    CEditCtrlEx& edit;
    int control;
    UINT mask;
    int limit;
  } edits[] = {{m_coNumber, kCoNumber, CEditMask::kDigits | CEditMask::kStar, 32},
               {m_password, kPassword, CEditMask::kDigits, 3},
               {m_lockCode, kLockCode, CEditMask::kDigits, 4},
               {m_hotNumber, kHotNumber, CEditMask::kDigits | CEditMask::kStar | CEditMask::kP, 32}};
  for (SEdit& e : edits) {
    if (!e.edit.SubclassDlgItem(static_cast<UINT>(e.control), this)) continue;
    e.edit.SetMask(e.mask);
    e.edit.LimitText(e.limit);
  }
  m_password.SetPasswordChar('*');
  m_lockCode.SetPasswordChar('*');

  // Forwarding.
  const int mode = m_record.mode >= 0 && m_record.mode <= 4 ? m_record.mode : 0;
  CheckRadioButton(kForwardAll, kForwardCancel, kModeButtons[mode]);
  ShowMode(mode);

  // Timed reminder.
  if (auto* list = dynamic_cast<CComboBox*>(GetDlgItem(kAmPm))) {
    for (const SChoice& c : kAmPmChoices) list->AddString(AppText(c.text).c_str());
  }
  const int reminder = m_record.reminderMode >= 0 && m_record.reminderMode <= 2 ? m_record.reminderMode : 0;
  CheckRadioButton(kOneTime, kReminderCancel, kReminderButtons[reminder]);
  ShowReminder(reminder);

  // The other settings.
  for (const SCheck& c : kChecks) {
    if (auto* b = dynamic_cast<CButton*>(GetDlgItem(c.control))) b->SetCheck(m_record.*c.field == 1 ? 1 : 0);
  }
  if (auto* b = dynamic_cast<CButton*>(GetDlgItem(kBusyOverride))) b->SetCheck(m_record.busyOverride == 0 ? 1 : 0);
  m_password.SetWindowText(PasswordApplies() && m_record.passwordSet == 1 ? m_record.Password() : std::string());
  m_password.EnableWindow(PasswordApplies() ? TRUE : FALSE);
  for (auto [control, choices] : {std::pair{kLogin, std::span<const SChoice>(kLoginChoices)},
                                  std::pair{kVoiceMail, std::span<const SChoice>(kVoiceMailChoices)}}) {
    if (auto* list = dynamic_cast<CComboBox*>(GetDlgItem(control))) {
      for (const SChoice& c : choices) list->AddString(AppText(c.text).c_str());
    }
  }
  SelectNumber(kLogin, m_record.login);
  SelectNumber(kVoiceMail, m_record.voiceMail);
  if (auto* b = dynamic_cast<CButton*>(GetDlgItem(kLock))) b->SetCheck(m_record.lockFlag == 1 ? 1 : 0);
  m_lockCode.SetWindowText(m_record.lockFlag == 1 ? m_record.LockCode() : std::string());
  ShowLock();
  if (auto* b = dynamic_cast<CButton*>(GetDlgItem(kHotLine))) {
    b->SetCheck(HotLineApplies() && m_record.hotFlag == 1 ? 1 : 0);
    b->EnableWindow(HotLineApplies() ? TRUE : FALSE);
  }
  m_hotNumber.SetWindowText(HotLineApplies() ? m_record.HotNumber() : std::string());
  ShowHotLine();
  for (auto [control, field] : {std::pair{kPagingDeny, &SExtFeatureRecord::pagingDeny},
                                std::pair{kRoomMonitor, &SExtFeatureRecord::roomMonitor}}) {
    if (auto* b = dynamic_cast<CButton*>(GetDlgItem(control))) {
      b->SetCheck(PagingApplies() && m_record.*field == 1 ? 1 : 0);
      b->EnableWindow(PagingApplies() ? TRUE : FALSE);
    }
  }
  if (CClsScreenHost* host = CClsScreenHost::Get()) host->GetWindowManager().SetHelpId(kHelpId);
  return TRUE;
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
  if (mode == 1) FillDestinations(kDestinationAll, m_record.Destination(1));
  if (mode == 2) FillDestinations(kDestinationBusy, m_record.Destination(2));
  if (m_coNumber.m_hWnd) {
    m_coNumber.SetWindowText(mode == 3 ? m_record.Destination(3) : std::string());
    m_coNumber.EnableWindow(mode == 3 ? TRUE : FALSE);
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
  return std::to_string(target == kVoiceMessage ? kVoiceMessage : m_record.ExtNumberOf(target));
}

// --- timed reminder -------------------------------------------------------------------------------
std::string CDlgExtFeature::ShownReminderTime() const {
  SYSTEMTIME st{};
  if (auto* time = dynamic_cast<CDateTimeCtrl*>(GetDlgItem(kTime))) time->GetTime(&st);
  return MakeReminderTime(st.wHour, st.wMinute, ComboNumber(kAmPm) == 1);
}

void CDlgExtFeature::ShowReminder(int reminder) {
  // Leaving a mode whose time was shown: that time becomes the time of both modes.
  if (m_shownReminder != 0) {
    const std::string shown = ShownReminderTime();
    m_record.SetReminderTime(1, shown);
    m_record.SetReminderTime(2, shown);
  }
  int hour = 0, minute = 0;
  const bool timed = reminder == 1 || reminder == 2;
  if (!timed || !ParseReminderTime(m_record.ReminderTime(reminder), hour, minute)) hour = minute = 0;
  if (auto* time = dynamic_cast<CDateTimeCtrl*>(GetDlgItem(kTime))) {
    SYSTEMTIME st{};
    GetLocalTime(&st);
    st.wHour = static_cast<WORD>(hour);
    st.wMinute = static_cast<WORD>(minute);
    st.wSecond = 0;
    st.wMilliseconds = 0;
    time->SetTime(&st);
    time->EnableWindow(timed ? TRUE : FALSE);
  }
  SelectNumber(kAmPm, hour > 11 ? 1 : 0);
  if (CWnd* list = GetDlgItem(kAmPm)) list->EnableWindow(timed ? TRUE : FALSE);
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
  if (!on) m_lockCode.SetWindowText("");
  m_lockCode.EnableWindow(on ? TRUE : FALSE);
}

void CDlgExtFeature::ShowHotLine() {
  if (!HotLineApplies()) m_hotNumber.SetWindowText("");
  m_hotNumber.EnableWindow(HotLineApplies() && IsDlgButtonChecked(kHotLine) ? TRUE : FALSE);
}

// --- lists ----------------------------------------------------------------------------------------
int CDlgExtFeature::ComboNumber(int control) const {
  auto* list = dynamic_cast<CComboBox*>(GetDlgItem(control));
  const int sel = list ? list->GetCurSel() : -1;
  return sel < 0 ? 0 : static_cast<int>(list->GetItemData(sel));
}

void CDlgExtFeature::SelectNumber(int control, int number) {
  auto* list = dynamic_cast<CComboBox*>(GetDlgItem(control));
  if (!list) return;
  std::span<const SChoice> choices = control == kAmPm ? std::span<const SChoice>(kAmPmChoices)
                                     : control == kLogin ? std::span<const SChoice>(kLoginChoices)
                                                         : std::span<const SChoice>(kVoiceMailChoices);
  int selected = -1;
  for (int i = 0; i < list->GetCount() && i < static_cast<int>(choices.size()); ++i) {
    list->SetItemData(i, static_cast<DWORD_PTR>(choices[static_cast<std::size_t>(i)].number));
    if (choices[static_cast<std::size_t>(i)].number == number) selected = i;
  }
  list->SetCurSel(selected);
}

// --- OK -------------------------------------------------------------------------------------------
SExtFeatureRecord CDlgExtFeature::Collect() const {
  SExtFeatureRecord r = m_record;
  r.mode = CheckedMode();
  if (r.mode == 1) r.SetDestination(1, ChosenDestination(kDestinationAll));
  if (r.mode == 2) r.SetDestination(2, ChosenDestination(kDestinationBusy));
  if (r.mode == 3) r.SetDestination(3, m_coNumber.GetWindowTextString());
  r.reminderMode = CheckedReminder();
  if (r.reminderMode != 0) r.SetReminderTime(r.reminderMode, ShownReminderTime());
  for (const SCheck& c : kChecks) r.*c.field = IsDlgButtonChecked(c.control) ? 1 : 0;
  r.busyOverride = IsDlgButtonChecked(kBusyOverride) ? 0 : 1;
  if (PasswordApplies()) {
    const std::string password = m_password.GetWindowTextString();
    r.passwordSet = password.empty() ? 0 : 1;
    if (!password.empty()) r.SetPassword(password);
  }
  r.login = ComboNumber(kLogin);
  r.voiceMail = ComboNumber(kVoiceMail);
  r.lockFlag = IsDlgButtonChecked(kLock) ? 1 : 0;
  if (r.lockFlag) r.SetLockCode(m_lockCode.GetWindowTextString());
  if (HotLineApplies()) {
    r.hotFlag = IsDlgButtonChecked(kHotLine) ? 1 : 0;
    r.SetHotNumber(m_hotNumber.GetWindowTextString());
  }
  if (PagingApplies()) {
    r.pagingDeny = IsDlgButtonChecked(kPagingDeny) ? 1 : 0;
    r.roomMonitor = IsDlgButtonChecked(kRoomMonitor) ? 1 : 0;
  }
  return r;
}

int CDlgExtFeature::CheckRecord(const SExtFeatureRecord& r, UINT& text, int& focus) const {
  // A destination forwarding its own calls, or the jack itself.
  auto forwards = [&](const std::string& destination) {
    for (int j = 1; j <= 8; ++j) {
      if (destination.empty() || std::to_string(r.ExtNumberOf(j)) != destination) continue;
      if (j == r.jack || r.forwarding[j - 1] == 1) return true;
    }
    return false;
  };
  if (r.mode == 1 && forwards(r.Destination(1))) {
    text = 10741;
    focus = kDestinationAll;
    return 1;
  }
  if (r.mode == 2 && forwards(r.Destination(2))) {
    text = 10741;
    focus = kDestinationBusy;
    return 1;
  }
  if (r.mode == 3 && !IsLineAccessNumber(r.Destination(3), m_model, r.accessNine != 0)) {
    text = 10740;
    focus = kCoNumber;
    return 2;
  }
  if (PasswordApplies() && r.passwordSet == 1 && r.Password().size() != 3) {
    text = 10246;
    focus = kPassword;
    return 3;
  }
  if (r.lockFlag == 1) {
    const std::string code = r.LockCode();
    focus = kLockCode;
    if (code.size() != 4 || !std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      text = 10246;
      return 4;
    }
    const int value = std::stoi(code);
    if (value < 4000 || value > 9999) {
      text = 10245;
      return 5;
    }
  }
  return 0;
}

void CDlgExtFeature::OnOK() {
  const SExtFeatureRecord r = Collect();
  UINT text = 0;
  int focus = 0;
  if (const int check = CheckRecord(r, text, focus)) {
    char code[9];
    std::snprintf(code, sizeof code, "0120%02X%02X", kModuleCode, check);
    CDlgMessageDialog box(this);
    box.SetStyle(CDlgMessageDialog::kIconExclamation, 0, 0);
    box.SetText(AppText(text));
    box.SetCodedText(code);
    box.DoModal();
    if (CWnd* c = GetDlgItem(focus)) c->SetFocus();
    return;
  }
  m_record = r;
  EndDialog(IDOK);
}

BOOL CDlgExtFeature::OnHelpInfo(HELPINFO*) {
  if (CClsScreenHost* host = CClsScreenHost::Get()) host->ShowHelp(kHelpId);
  return TRUE;
}

BOOL CDlgExtFeature::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  if (HIWORD(wParam) == BN_CLICKED) {
    if (id == kHelpButton) {
      OnHelpInfo(nullptr);
      return TRUE;
    }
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
  return CDialog::OnCommand(wParam, lParam);
}
