/*
 * Edits the main system settings and keeps the voice-mail mode, its two ports and the APT port
 * count consistent with each other. OnFilled derives the mode from the stored items and SetMode
 * shows it; OnCollecting turns the controls back into items and notes in m_passwordShort whether
 * the password must be refused. On a save PrepareSave compares the loaded APT value with the new
 * one and patches the extension items, leaving the kind of change in m_transition. OnSaved
 * broadcasts that change and clears it.
 */
#include "console/screens/system/ViewSysMain.h"

#include <cstring>

#include "console/core/ClsAppServices.h"
#include "console/core/ClsTextTable.h"
#include "console/core/ui/DlgMessageDialog.h"
#include "console/shell/AppModel.h"
#include "console/shell/ClsScreenHost.h"
#include "console/shell/ScreenProtocol.h"
#include "platform/ui/Controls.h"

IMPLEMENT_DYNCREATE(CViewSysMain, CViewFormBase)

BEGIN_MESSAGE_MAP(CViewSysMain, CViewFormBase)
  ON_MESSAGE(WM_SCREEN_RELOADTEXTS, &CViewSysMain::OnReloadTexts)
END_MESSAGE_MAP()

namespace {

constexpr int kPassword = 1028;
constexpr int kOperator = 1040;
constexpr int kHoldMusic = 1026;
// The three mode buttons must keep consecutive numbers in this order: OnCommand gets the mode as
// id - kDisable, so 1029, 1030 and 1031 give 0, 1 and 2.
constexpr int kDisable = 1029;
constexpr int kDtmfMode = 1030;
constexpr int kAptMode = 1031;
constexpr int kPort1 = 1032;
constexpr int kPort2 = 1033;
constexpr int kAptPorts = 1036;
constexpr int kModelNoLowMusic = 1;    // hold music without its first entry
constexpr int kModelNoHighMusic = 5;   // hold music without its last entry
constexpr int kModelNoVoiceMail = 14;

constexpr DWORD kItems[] = {CViewSysMain::kItemPassword,   CViewSysMain::kItemOperator,  0x1000000A,
                            CViewSysMain::kItemHoldMusic,  CViewSysMain::kItemDtmf,      CViewSysMain::kItemPorts,
                            CViewSysMain::kItemApt,        CViewSysMain::kItemProgram600, CViewSysMain::kItemProgram100,
                            CViewSysMain::kItemProgram101, 0x10030005,                   0x10000098};
// PrepareSave changes single values inside the first three of these, and the rest of each item is
// saved along with them; refreshing first avoids writing back stale neighbours.
constexpr DWORD kRefreshed[] = {CViewSysMain::kItemProgram600, CViewSysMain::kItemProgram100,
                                CViewSysMain::kItemProgram101, 0x10030005};

constexpr SChoice kLcd[] = {{0, 10292}, {1, 10293}};
// Just two controls map straight to an item. The others depend on the model or on one another and
// are moved in OnFilled and OnCollecting.
constexpr SScreenField kFields[] = {
    {.item = 0x1000000A, .codec = EFieldCodec::Choice, .control = 1025, .choices = kLcd},
    {.item = 0x10000098, .codec = EFieldCodec::Flag, .control = 1048},
};

constexpr SCaption kCaptions[] = {
    {1038, 10273}, {1039, 10274}, {1049, 10281}, {1041, 10275}, {1048, 10289}, {1042, 10276}, {1043, 10280},
    {1029, 10282}, {1030, 10283}, {1044, 10277}, {1032, 10285}, {1033, 10286}, {1031, 10284}, {1045, 10278},
};

constexpr int kTabOrder[] = {1028, 1040, 1025, 1048, 1026, 1029, 1030, 1032, 1033, 1031, 1036,
                             1007, 1008, 1006, 1012};

// The program list's keys: the two first radio buttons share the voice-mail key, the two ports
// theirs.
constexpr SNoteKey kNoteKeys[] = {{kDtmfMode, kDisable}, {kPort2, kPort1}};

constexpr DWORD kVoiceMailModels = 1u << kModelNoVoiceMail;
constexpr SLayoutRule kLayout[] = {
    {.control = 1043, .rule = ELayoutRule::Hide, .models = kVoiceMailModels},
    {.control = 1029, .rule = ELayoutRule::Hide, .models = kVoiceMailModels},
    {.control = 1030, .rule = ELayoutRule::Hide, .models = kVoiceMailModels},
    {.control = 1044, .rule = ELayoutRule::Hide, .models = kVoiceMailModels},
    {.control = 1032, .rule = ELayoutRule::Hide, .models = kVoiceMailModels},
    {.control = 1033, .rule = ELayoutRule::Hide, .models = kVoiceMailModels},
    {.control = 1031, .rule = ELayoutRule::Hide, .models = kVoiceMailModels},
    {.control = 1045, .rule = ELayoutRule::Hide, .models = kVoiceMailModels},
    {.control = 1036, .rule = ELayoutRule::Hide, .models = kVoiceMailModels},
};

constexpr SScreenSpec kSpec = {
    .screenId = 102,
    .moduleCode = 0x98,
    .templateId = 184,
    .designSize = {461, 454},
    .items = kItems,
    .fields = kFields,
    .captions = kCaptions,
    .tabOrder = kTabOrder,
    .noteKeys = kNoteKeys,
    .layout = kLayout,
    .refreshItems = kRefreshed,
    .siteLoad = 0x04,
    .siteSave = 0x05,
    .siteReload = 0x04,
    .siteRefresh = 0x06,
    .ignoreItemChanges = TRUE,
};

CClsTextTable* TextTable() {
  CClsAppServices* app = CClsAppServices::Get();
  return app ? &app->GetTextTable() : nullptr;
}

std::string TextOf(UINT number) {
  CClsTextTable* t = TextTable();
  return t ? t->GetText(number) : std::string();
}

// Replaces the entries and keeps the selected index, not the selected text, so the order of the
// entries must be the same in each language. An index past the new end becomes no selection.
void Refill(CComboBox* combo, const std::vector<std::string>& entries) {
  if (!combo) return;
  const int selected = combo->GetCurSel();
  combo->ResetContent();
  for (const std::string& e : entries) combo->AddString(e.c_str());
  combo->SetCurSel(selected < static_cast<int>(entries.size()) ? selected : -1);
}

}  // namespace

// Writes a packed layout: a 4-byte count, then 68 bytes per entry (item number, 32 bytes of first,
// 32 of second), in the machine's byte order. With four entries that is 4 + 4 * 68 = 276. Entry
// 2's second[7] starts at 4 + 136 + 36 + 28 = 204.
std::vector<BYTE> SItemPatchRecord::Bytes() const {
  std::vector<BYTE> out(4 + entries.size() * 68);
  std::memcpy(out.data(), &entryCount, 4);
  BYTE* p = out.data() + 4;
  for (const SItemPatch& e : entries) {
    std::memcpy(p, &e.itemId, 4);
    std::memcpy(p + 4, e.first.data(), 32);
    std::memcpy(p + 36, e.second.data(), 32);
    p += 68;
  }
  return out;
}

std::string CViewSysMain::WithNumber(const std::string& text, int number) {
  const std::size_t at = text.find("%d");
  // A text without the placeholder still gets its number, after a space, so the eight operator
  // entries stay distinct.
  if (at == std::string::npos) return text + " " + std::to_string(number);
  return text.substr(0, at) + std::to_string(number) + text.substr(at + 2);
}

CViewSysMain::CViewSysMain() : CViewFormBase(184), m_spec(kSpec) {
  m_model = AppModel();
}

void CViewSysMain::FillLists() {
  // The index in this list is the stored value: 0 for the first text, 1 to 8 for the numbered
  // ones.
  std::vector<std::string> operators{TextOf(10291)};
  for (int n = 1; n <= 8; ++n) operators.push_back(WithNumber(TextOf(10290), n));
  Refill(dynamic_cast<CComboBox*>(GetDlgItem(kOperator)), operators);
  std::vector<std::string> music;
  // Leaving out the first entry shifts the indexes, so on that model OnFilled subtracts 1 and
  // OnCollecting adds it again. Leaving out the last entry shifts nothing.
  if (m_model != kModelNoLowMusic) music.push_back(TextOf(10294));
  music.push_back(TextOf(10295));
  if (m_model != kModelNoHighMusic) music.push_back(TextOf(10296));
  Refill(dynamic_cast<CComboBox*>(GetDlgItem(kHoldMusic)), music);
  Refill(dynamic_cast<CComboBox*>(GetDlgItem(kAptPorts)), {TextOf(10299), TextOf(10297), TextOf(10298)});
}

void CViewSysMain::OnInitialUpdate() {
  if (auto* edit = dynamic_cast<CEdit*>(GetDlgItem(kPassword))) {
    // The same 7 characters that OnCollecting takes for the 8-byte field.
    edit->LimitText(7);
    edit->SetPasswordChar('*');
  }
  // The lists need their entries before OnFilled runs, because it selects nothing when the index
  // is not below the entry count.
  FillLists();
  CViewFormBase::OnInitialUpdate();
}

LRESULT CViewSysMain::OnReloadTexts(WPARAM wParam, LPARAM lParam) {
  const LRESULT result = OnScreenReloadTexts(wParam, lParam);
  FillLists();
  return result;
}

// Takes 0 for disabled, 1 for DTMF and 2 for APT. The port check boxes can be used in mode 1 alone
// and the APT list in mode 2 alone. It changes controls and m_mode but no item; OnCollecting does
// that.
void CViewSysMain::SetMode(int mode) {
  m_mode = mode;
  const int radios[] = {kDisable, kDtmfMode, kAptMode};
  for (int i = 0; i < 3; ++i) {
    if (auto* b = dynamic_cast<CButton*>(GetDlgItem(radios[i]))) b->SetCheck(i == mode ? 1 : 0);
  }
  if (m_model == kModelNoVoiceMail) return;  // the group is hidden
  for (int id : {kPort1, kPort2}) {
    if (CWnd* c = GetDlgItem(id)) c->EnableWindow(mode == 1);
  }
  if (CWnd* c = GetDlgItem(kAptPorts)) c->EnableWindow(mode == 2);
}

void CViewSysMain::OnFilled() {
  const CItemBuffer& b = ItemBuffer();
  if (auto* edit = GetDlgItem(kPassword)) edit->SetWindowText(b.GetText(kItemPassword, 0, 8));
  // A value the list has no entry for selects nothing, and OnCollecting then leaves the item as it
  // is. An operator value of 9 is such a case, with indexes 0 to 8.
  auto select = [this](int id, int index) {
    if (auto* c = dynamic_cast<CComboBox*>(GetDlgItem(id))) c->SetCurSel(index >= 0 && index < c->GetCount() ? index : -1);
  };
  select(kOperator, static_cast<int>(b.GetNum(kItemOperator, 0)));
  int music = static_cast<int>(b.GetNum(kItemHoldMusic, 0));
  // Without the first entry a stored 2 shows at index 1; a stored 0 stays at index 0, the first
  // entry on offer.
  if (m_model == kModelNoLowMusic && music > 0) music -= 1;
  // The last entry does not exist on this model, so a stored 2 shows as the one before it.
  if (m_model == kModelNoHighMusic && music == 2) music = 1;
  select(kHoldMusic, music);
  const DWORD apt = b.GetNum(kItemApt, 0);
  select(kAptPorts, static_cast<int>(apt));
  if (auto* c = dynamic_cast<CButton*>(GetDlgItem(kPort1))) c->SetCheck(b.GetNum(kItemPorts, 4) ? 1 : 0);
  if (auto* c = dynamic_cast<CButton*>(GetDlgItem(kPort2))) c->SetCheck(b.GetNum(kItemPorts, 12) ? 1 : 0);
  // DTMF wins when both items are set; otherwise any APT value other than 0 means mode 2.
  SetMode(b.GetNum(kItemDtmf, 0) == 1 ? 1 : apt != 0 ? 2 : 0);
}

void CViewSysMain::OnCollecting() {
  CItemBuffer& b = ItemBuffer();
  auto selected = [this](int id) {
    auto* c = dynamic_cast<CComboBox*>(GetDlgItem(id));
    return c ? c->GetCurSel() : -1;
  };
  auto check = [this](int id) {
    auto* c = dynamic_cast<CButton*>(GetDlgItem(id));
    return c && c->GetCheck() ? 1 : 0;
  };
  auto setCheck = [this](int id, int on) {
    if (auto* c = dynamic_cast<CButton*>(GetDlgItem(id))) c->SetCheck(on);
  };
  // A list without a selection keeps the stored value.
  if (selected(kOperator) >= 0) b.SetNum(kItemOperator, 0, static_cast<DWORD>(selected(kOperator)));
  // Undoes the shift of OnFilled: index 0 on the model without the first entry is stored as 1.
  if (selected(kHoldMusic) >= 0)
    b.SetNum(kItemHoldMusic, 0, static_cast<DWORD>(selected(kHoldMusic) + (m_model == kModelNoLowMusic ? 1 : 0)));

  // If none of the three buttons is checked, the last mode set stays in force.
  int mode = check(kDtmfMode) ? 1 : check(kAptMode) ? 2 : check(kDisable) ? 0 : m_mode;
  int apt = selected(kAptPorts);
  if (mode == 0) {
    b.SetNum(kItemDtmf, 0, 0);
    apt = 0;
    setCheck(kPort1, 0);
    setCheck(kPort2, 0);
  } else if (mode == 1) {
    b.SetNum(kItemDtmf, 0, 1);
    // DTMF excludes APT, so the count goes to 0 while the two ports stay as the user checked them.
    apt = 0;
  } else {
    b.SetNum(kItemDtmf, 0, 0);
    // APT with no ports is the same as disabled. One port checks the first box, two check both.
    // With no selection (-1) the boxes and the stored APT value stay as they are.
    if (apt == 0) {
      mode = 0;
      setCheck(kPort1, 0);
      setCheck(kPort2, 0);
    } else if (apt == 1) {
      setCheck(kPort1, 1);
      setCheck(kPort2, 0);
    } else if (apt == 2) {
      setCheck(kPort1, 1);
      setCheck(kPort2, 1);
    }
  }
  // Read from the boxes only after the branches above have set them. APT with two ports thus
  // stores 1 at both offsets, 0 for DTMF and 2 for APT.
  b.SetNum(kItemPorts, 4, static_cast<DWORD>(check(kPort1)));
  b.SetNum(kItemPorts, 12, static_cast<DWORD>(check(kPort2)));
  if (apt >= 0) b.SetNum(kItemApt, 0, static_cast<DWORD>(apt));
  if (auto* c = dynamic_cast<CComboBox*>(GetDlgItem(kAptPorts))) {
    if (apt >= 0) c->SetCurSel(apt);
  }
  // Shows the mode that was really stored, for example disabled after APT was chosen with no
  // ports.
  SetMode(mode);

  // The password: fewer than 4 digits is refused and keeps the stored one; a shorter new one
  // leaves no digits of the old one behind its end.
  const std::string password = GetDlgItem(kPassword) ? GetDlgItem(kPassword)->GetWindowTextString() : "";
  // Kept in a member because ValidateScreenData, InputRefused and ReportInvalidData's caller act
  // on it later. The length alone is tested, and a missing edit field counts as too short.
  m_passwordShort = password.size() < 4;
  if (!m_passwordShort) b.SetText(kItemPassword, 0, 8, password.substr(0, 7));
}

// Relies on the result of the last OnCollecting. 0 means no objection, and failedControl is set
// only on a refusal.
int CViewSysMain::ValidateScreenData(int& failedControl) {
  if (!m_passwordShort) return 0;
  failedControl = kPassword;
  return 1;
}

void CViewSysMain::ReportInvalidData(int) {
  // Apply 01, Cancel's Yes 02, OK 03.
  const BYTE message = CurrentFlow() == EFlow::Ok ? 0x03 : CurrentFlow() == EFlow::Cancel ? 0x02 : 0x01;
  ShowMessage(CDlgMessageDialog::kIconExclamation, 0, 0, TextOf(10246), MessageCode(message));
  SetNoteLine(kPassword);
}

void CViewSysMain::PrepareSave() {
  CItemBuffer& b = ItemBuffer();
  const DWORD before = LoadedItemBuffer().GetNum(kItemApt, 0);
  const DWORD now = b.GetNum(kItemApt, 0);
  // Cleared first, so that a change left from an earlier save cannot be broadcast again.
  m_transition = 0;
  // Odd numbers take both ports (from 0 or from 1), even ones release them (to 0 or to 1). Going
  // between 0 and 1 is no transition and patches nothing.
  if (now == 2 && before == 0) m_transition = 1;
  if (now == 2 && before == 1) m_transition = 3;
  if (before == 2 && now == 0) m_transition = 2;
  if (before == 2 && now == 1) m_transition = 4;
  if (m_transition == 0) return;
  const bool taken = m_transition == 1 || m_transition == 3;
  // Byte offsets 8 and 12 here, and 28 below, are the 32-bit fields 2, 3 and 7 that OnSaved puts
  // into the record.
  b.SetNum(kItemProgram600, 8, taken ? 8 : 1);
  b.SetNum(kItemProgram600, 12, taken ? 8 : 1);
  b.SetNum(kItemProgram100, 28, taken ? 1 : 0);
  b.SetNum(kItemProgram101, 28, taken ? 1 : 0);
}

void CViewSysMain::OnSaved(const CItemBuffer& previous) {
  CClsScreenHost* host = CClsScreenHost::Get();
  if (!host) return;
  const CItemBuffer& b = ItemBuffer();
  // Rebuilt after each save that finds a host, even without a transition. The fields filled with
  // -1 mean no change; the transition then sets just the ones it touched.
  m_record = SItemPatchRecord{};
  m_record.entries[0].first.fill(-1);
  m_record.entries[1].itemId = kItemProgram600;
  m_record.entries[1].first.fill(-1);
  m_record.entries[2].itemId = kItemProgram100;
  m_record.entries[2].second.fill(-1);
  m_record.entries[3].itemId = kItemProgram101;
  m_record.entries[3].second.fill(-1);
  if (m_transition != 0) {
    // Index 2 is offset 8 / 4; the values are read from the buffer, so the broadcast carries what
    // was saved.
    m_record.entries[1].first[2] = static_cast<int32_t>(b.GetNum(kItemProgram600, 8));
    m_record.entries[1].first[3] = static_cast<int32_t>(b.GetNum(kItemProgram600, 12));
    m_record.entries[2].second[7] = static_cast<int32_t>(b.GetNum(kItemProgram100, 28));
    m_record.entries[3].second[7] = static_cast<int32_t>(b.GetNum(kItemProgram101, 28));
    SItemChange change;
    change.itemId = kItemApt;
    // The same number as screenId in kSpec; the two must change together.
    change.senderScreenId = 102;
    change.bytes = m_record.Bytes();
    host->GetScreenManager().BroadcastItemChanged(change);
  }
  // Independent of the APT change: both broadcasts can follow one save, and an unchanged operator
  // sends none.
  if (b.GetNum(kItemOperator, 0) != previous.GetNum(kItemOperator, 0)) {
    host->GetScreenManager().BroadcastItemChanged(kItemOperator, 0);
  }
  m_transition = 0;
}

std::string CViewSysMain::NoteText(int noteKey) {
  // While a radio button takes the focus its own mode counts, otherwise the mode in force. This is
  // needed because the disabled and DTMF buttons share one note key and the key alone cannot tell
  // them apart.
  const int mode = m_noteMode >= 0 ? m_noteMode : m_mode;
  switch (noteKey) {
    case kDisable:
      // Disabled: the voice-mail program and the APT ports program; DTMF: the voice-mail one.
      if (mode == 0) return CViewFormBase::NoteText(kDisable) + " / " + CViewFormBase::NoteText(kAptPorts);
      return mode == 1 ? CViewFormBase::NoteText(kDisable) : std::string();
    case kAptMode:
      return CViewFormBase::NoteText(kAptPorts);
    default:
      return CViewFormBase::NoteText(noteKey);
  }
}

// Sets the focus for a requested control and returns the key for the note line, which can differ
// from the control focused. In DTMF mode a request for the APT port list focuses the DTMF button
// and returns kDisable.
int CViewSysMain::FocusRequestedControl(int id, bool) {
  auto focus = [this](int control, int key) {
    CWnd* c = GetDlgItem(control);
    // The voice-mail group is hidden on some models: the password takes the focus then.
    if (!c || !c->IsWindowVisible()) {
      control = key = kPassword;
      c = GetDlgItem(kPassword);
    }
    if (c) c->SetFocus();
    return key;
  };
  // 0 and -1 name no control (an open from the menu or the side bar): the password takes the focus.
  if (id <= 0 || id == kPassword) return focus(kPassword, kPassword);
  if (id == kOperator || id == 1025 || id == kHoldMusic || id == 1048) return focus(id, id);
  // The ports and the APT list are disabled outside their own mode and could not take the focus,
  // so a request for them goes to the button of the mode in force.
  switch (m_mode) {
    case 0:
      return focus(kDisable, kDisable);
    case 1:
      if (id == kDisable || id == kAptPorts) return focus(kDtmfMode, kDisable);
      if (id == kPort1) return focus(kPort1, kPort1);
      break;
    default:
      // In APT mode the first port is set through the list, so a request for it lands on the APT
      // button.
      if (id == kDisable || id == kPort1) return focus(kAptMode, kAptMode);
      if (id == kAptPorts) return focus(kAptPorts, kAptPorts);
      break;
  }
  return id;  // the note line only
}

BOOL CViewSysMain::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  if (HIWORD(wParam) == BN_CLICKED && (id == kDisable || id == kDtmfMode || id == kAptMode)) {
    // Shows the new mode at once; the items follow in OnCollecting.
    SetMode(id - kDisable);
    return TRUE;
  }
  if (HIWORD(wParam) == BN_SETFOCUS && (id == kDisable || id == kDtmfMode)) {
    // A radio button's note is that of the mode it stands for.
    m_noteMode = id - kDisable;
    // m_noteMode holds just for this call, in which NoteText can read it; back at -1, NoteText
    // follows m_mode again. The APT button needs none of this, as its note does not depend on the
    // mode.
    const BOOL handled = CViewFormBase::OnCommand(wParam, lParam);
    m_noteMode = -1;
    return handled;
  }
  return CViewFormBase::OnCommand(wParam, lParam);
}
