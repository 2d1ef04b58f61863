/*
 * Shows and edits two DSS consoles, one at a time, directly on the screen's item buffer. m_console
 * selects which half of the port, paired, key and PF key items the offsets address, so it has to
 * be set before the lists and buttons are filled. An edit goes into the buffer first, and the
 * controls are then repainted from it. The copy dialog moves whole 28-byte records from the shown
 * half to the other one, while validation looks at both halves and remembers where it failed so
 * that the report can switch to that console.
 */
#include "console/screens/extension/ViewExtDSS.h"

#include <algorithm>
#include <cstdio>

#include "console/core/AppTexts.h"
#include "console/core/ClsAppServices.h"
#include "console/core/ClsTextTable.h"
#include "console/screens/extension/DlgExtDss.h"
#include "console/screens/extension/DlgExtDssCopy.h"
#include "console/screens/extension/ExtItems.h"
#include "console/shell/AppModel.h"
#include "console/shell/ScreenProtocol.h"
#include "platform/ui/Controls.h"

IMPLEMENT_DYNCREATE(CViewExtDSS, CViewFormBase)

namespace {

using V = CViewExtDSS;

constexpr DWORD kItems[] = {V::kItemPort, V::kItemPaired, V::kItemKeys, V::kItemPfKeys,
                            kItemExtNumbers, kItemExtNames, V::kItemOperator};
constexpr DWORD kSaveItems[] = {V::kItemPort, V::kItemPaired, V::kItemKeys, V::kItemPfKeys};
constexpr DWORD kLabelItems[] = {V::kItemOperator, kItemExtNumbers, kItemExtNames};
constexpr SCaption kCaptions[] = {{1077, 10971}, {1144, 10972}, {1146, 10973}};
constexpr int kTabOrder[] = {1007, 1008, 1006, 1012, V::kConsoleList, V::kPortList, V::kPairedList, V::kTab};
// The key buttons show the keys' note, the PF buttons the PF keys' note.
constexpr auto kButtonNotes = [] {
  // The array is filled in two runs: slots 0 to 31 take the keys and slots 32 to 47 the PF keys,
  // so PF key 1 lands in slot 32. Loops are used because the control ids have gaps, for instance
  // 1108 for key 16 and 1174 for key 17.
  std::array<SNoteKey, V::kKeys + V::kPfKeys> keys{};
  for (int k = 1; k <= V::kKeys; ++k) keys[static_cast<std::size_t>(k - 1)] = {V::KeyButton(k), V::kNoteKeys};
  for (int k = 1; k <= V::kPfKeys; ++k) keys[static_cast<std::size_t>(V::kKeys + k - 1)] = {V::PfButton(k), V::kNotePfKeys};
  return keys;
}();
// The models field is a bit mask, so 1u << 14 selects model index 14 alone. The list and its
// caption 1144 need a rule each, or one would stay on the screen without the other.
constexpr SLayoutRule kRules[] = {{.control = V::kPortList, .rule = ELayoutRule::Hide, .models = 1u << kModelWithoutVoiceMail},
                                  {.control = 1144, .rule = ELayoutRule::Hide, .models = 1u << kModelWithoutVoiceMail}};

// Per key kind: its caption on the key button and whether its label names an extension.
struct SKeyKind {
  int kind;
  UINT caption;
  bool extension;
};
// Kind 3 is left out on purpose: its caption, label and colour depend on whether it has text, so
// the key methods test for it before they look here. A kind that is neither 3 nor in this table
// gets an empty caption and label and the normal button text colour.
constexpr SKeyKind kKinds[] = {{2, 10999, true},   {6, 10992, true},   {7, 10989, false}, {8, 10990, false},
                               {9, 10991, false},  {11, 10996, true},  {12, 10997, true}, {13, 10994, false},
                               {14, 10995, false}, {15, 10998, true},  {16, 10993, true}};

// What the copy dialog offers, in list order: each key of the other console, then each PF key;
// its entry text (formatted with the key number) is followed by the caption and label of the
// same key of the console shown, the assignment it would take.
struct SKeyCopyTarget {
  // The number of keys is per console; the item itself holds twice as many records. The two member
  // pointers let CopyEntries treat keys and PF keys in the same loop.
  DWORD item;
  int keys;
  UINT entry;
  std::string (V::*caption)(int) const;
  std::string (V::*label)(int) const;
};
// The row order fixes the entry indexes: 0 to 31 are the keys, 32 to 47 the PF keys. CopyEntries
// and CopyKeys both count along this table, so a reordering changes them together.
constexpr SKeyCopyTarget kCopyTargets[] = {{V::kItemKeys, V::kKeys, 11029, &V::KeyCaption, &V::KeyLabel},
                                        {V::kItemPfKeys, V::kPfKeys, 11030, &V::PfCaption, &V::PfLabel}};

const SKeyKind* FindKind(int kind) {
  for (const SKeyKind& k : kKinds)
    if (k.kind == kind) return &k;
  return nullptr;
}

}  // namespace

CViewExtDSS::CViewExtDSS() : CViewFormBase(154) {
  m_spec = {.screenId = kScreenId,
            .moduleCode = 0x8A,
            .templateId = 154,
            .designSize = {818, 565},
            .picture = kPicture,
            .items = kItems,
            .saveItems = kSaveItems,
            .labelItems = kLabelItems,
            .captions = kCaptions,
            .tabOrder = kTabOrder,
            .noteKeys = kButtonNotes,
            .layout = kRules,
            .siteLoad = 0x01,
            .siteSave = 0x02,
            .siteReload = 0x03,
            .checkOnlyChanged = TRUE};
}

// The offset covers console and key: key 1 of the second console is at (1 * 32 + 1 - 1) * 28 =
// 896. The cast to int brings a stored 0xFFFFFFFF back as -1.
int CViewExtDSS::KeyKind(int key) const { return static_cast<int>(ItemBuffer().GetNum(kItemKeys, KeyOffset(key))); }

// Reads the first four payload bytes as a number. That is a jack only for kinds marked as
// extension in kKinds; for kind 3 the same bytes are the first characters of the text.
DWORD CViewExtDSS::KeyJack(int key) const { return ItemBuffer().GetNum(kItemKeys, KeyOffset(key) + 4); }

// Writes one record of the shown console and repaints. Of `jack` and `text` at most one is used,
// depending on the kind. The key number is not checked here, so the caller has to keep it within 1
// to 32.
void CViewExtDSS::SetKey(int key, int kind, DWORD jack, const std::string& text) {
  CItemBuffer& items = ItemBuffer();
  items.SetNum(kItemKeys, KeyOffset(key), static_cast<DWORD>(kind));
  // The old payload is replaced before the new one is written, because a kind without a payload,
  // such as 7, writes nothing after this line and would otherwise keep the previous jack or text.
  items.SetText(kItemKeys, KeyOffset(key) + 4, kOneTouch, std::string());
  if (kind == 3)
    items.SetText(kItemKeys, KeyOffset(key) + 4, kOneTouch, text.substr(0, kOneTouch));
  else if (FindKind(kind) && FindKind(kind)->extension)
    items.SetNum(kItemKeys, KeyOffset(key) + 4, jack);
  ShowKeys();
}

// The kind is written as 3 even for an empty text, so a cleared PF key is still a one-touch
// record, just one without text. Text beyond 24 characters is cut off.
void CViewExtDSS::SetPfText(int key, const std::string& text) {
  CItemBuffer& items = ItemBuffer();
  items.SetNum(kItemPfKeys, PfOffset(key), 3);
  items.SetText(kItemPfKeys, PfOffset(key) + 4, kOneTouch, text.substr(0, kOneTouch));
  ShowKeys();
}

// Jack 0 gives the text 10982. A named jack gives its shortened name and the number padded to
// three places, such as "ANNA (101)". Without a name the result is a prefix and the number. For a
// jack above 8 both name and number are empty, which leaves the bare prefix.
std::string CViewExtDSS::ExtensionLabel(DWORD jack, int kind) const {
  const CClsTextTable* texts = AppTexts();
  if (!texts) return {};
  if (jack == 0) return texts->GetText(10982);
  const std::string name = JackNameOf(jack);
  const std::string number = jack <= 8 ? JackExtNumberText(ItemBuffer(), static_cast<int>(jack)) : std::string();
  if (!name.empty()) {
    char label[64];
    std::snprintf(label, sizeof label, "%s (%3d)", name.substr(0, kExtNameWidth).c_str(), std::atoi(number.c_str()));
    return label;
  }
  const bool vm = kind == 11 || kind == 12 || kind == 15;
  return texts->GetText(vm ? 11004 : 11003) + number;
}

std::string CViewExtDSS::KeyCaption(int key) const {
  const int kind = KeyKind(key);
  if (kind == 3) return AppText(ItemBuffer().GetText(kItemKeys, KeyOffset(key) + 4, kOneTouch).empty() ? 10988 : 11000);
  const SKeyKind* k = FindKind(kind);
  return k ? AppText(k->caption) : std::string();
}

std::string CViewExtDSS::KeyLabel(int key) const {
  const int kind = KeyKind(key);
  if (kind == 3) return ItemBuffer().GetText(kItemKeys, KeyOffset(key) + 4, kOneTouch);
  const SKeyKind* k = FindKind(kind);
  return k && k->extension ? ExtensionLabel(KeyJack(key), kind) : std::string();
}

std::string CViewExtDSS::PfLabel(int key) const { return ItemBuffer().GetText(kItemPfKeys, PfOffset(key) + 4, kOneTouch); }

// Goes by the text alone and does not look at the stored kind, as PfColour does too.
std::string CViewExtDSS::PfCaption(int key) const { return AppText(PfLabel(key).empty() ? 10988 : 11000); }

// An extension kind counts as complete only with a jack from 1 to 8: kind 2 with jack 0 or 9 keeps
// the normal button text colour. Kinds without an extension need nothing more and are complete at
// once.
COLORREF CViewExtDSS::KeyColour(int key) const {
  const int kind = KeyKind(key);
  if (kind == 3) return KeyLabel(key).empty() ? kColourNotStored : kColourComplete;
  const SKeyKind* k = FindKind(kind);
  if (!k) return GetSysColor(COLOR_BTNTEXT);
  const DWORD jack = KeyJack(key);
  return !k->extension || (jack >= 1 && jack <= 8) ? kColourComplete : GetSysColor(COLOR_BTNTEXT);
}

COLORREF CViewExtDSS::PfColour(int key) const { return PfLabel(key).empty() ? kColourNotStored : kColourComplete; }

// A button is subclassed only while its member has no window yet, since MFC does not allow
// attaching an object that already holds a handle. Buttons that the dialog lacks are passed over
// and stay without a handle, which ShowKeys tests.
void CViewExtDSS::OnScreenBuilt() {
  for (int k = 1; k <= kKeys; ++k)
    if (GetDlgItem(KeyButton(k)) && !m_keyButtons[k - 1].m_hWnd) m_keyButtons[k - 1].SubclassDlgItem(KeyButton(k), this);
  for (int k = 1; k <= kPfKeys; ++k)
    if (GetDlgItem(PfButton(k)) && !m_pfButtons[k - 1].m_hWnd) m_pfButtons[k - 1].SubclassDlgItem(PfButton(k), this);
}

void CViewExtDSS::OnFilled() {
  const CClsTextTable* texts = AppTexts();
  if (auto* consoles = dynamic_cast<CComboBox*>(GetDlgItem(kConsoleList)); consoles && texts) {
    // Emptied first so that another fill does not double the entries. The console index travels as
    // item data, so OnListChanged does not have to rely on the position in the list.
    consoles->ResetContent();
    for (int c = 0; c < 2; ++c) {
      consoles->SetItemData(consoles->AddString(texts->GetText(10979 + c).c_str()), static_cast<DWORD_PTR>(c));
    }
  }
  if (auto* tab = dynamic_cast<CTabCtrl*>(GetDlgItem(kTab)); tab && tab->GetItemCount() == 0) {
    tab->InsertItem(0, AppText(10970).c_str());
    tab->InsertItem(1, "PF");
  }
  for (int k = 1; k <= kKeys; ++k) {
    char number[8];
    std::snprintf(number, sizeof number, "%d", k);
    if (CWnd* label = GetDlgItem(1206 + k)) label->SetWindowText(number);
  }
  for (int k = 1; k <= kPfKeys; ++k) {
    if (CWnd* label = GetDlgItem(1238 + k); label && texts) label->SetWindowText(texts->FormatText(10855, k).c_str());
  }
  // A refill keeps the console that was shown but returns to the first tab.
  ShowConsole(m_console);
  ShowTab(0);
}

// Rebuilds both lists so that a jack already used elsewhere is not offered. With 8 jacks offered,
// this console on port 3 paired with 2 and the other on port 5 paired with 4, the port list has
// "none", 3, 6, 7 and 8, and the paired list "none", 1, 2, 6, 7 and 8. The list's own current
// value stays in it.
void CViewExtDSS::FillPortLists() {
  const CClsTextTable* texts = AppTexts();
  auto* ports = dynamic_cast<CComboBox*>(GetDlgItem(kPortList));
  auto* paired = dynamic_cast<CComboBox*>(GetDlgItem(kPairedList));
  if (!texts || !ports || !paired) return;
  const CItemBuffer& items = ItemBuffer();
  const int other = 1 - m_console;
  const DWORD port = items.GetNum(kItemPort, 4 * m_console);
  const DWORD pair = items.GetNum(kItemPaired, 4 * m_console);
  const DWORD otherPort = items.GetNum(kItemPort, 4 * other);
  const DWORD otherPair = items.GetNum(kItemPaired, 4 * other);
  const DWORD n = static_cast<DWORD>(OfferedJacks());
  ports->ResetContent();
  ports->SetItemData(ports->AddString(texts->GetText(10982).c_str()), 0);
  // Starts at 2, so jack 1 is not offered as a port; it can still be chosen for pairing below.
  for (DWORD i = 2; i <= n; ++i) {
    if (i == pair || i == otherPair || i == otherPort) continue;
    ports->SetItemData(ports->AddString(texts->FormatText(10981, static_cast<int>(i)).c_str()), i);
  }
  paired->ResetContent();
  for (DWORD i = 0; i <= n; ++i) {
    // The test for i > 0 keeps the "none" entry: an unset port or pair of 0 would otherwise match
    // it and remove it.
    if (i > 0 && (i == port || i == otherPort || i == otherPair)) continue;
    std::string text;
    if (i == 0)
      text = texts->GetText(10982);
    else if (!JackNameOf(i).empty())
      text = texts->FormatText(10983, static_cast<int>(i), JackNameOf(i), JackExtNumberText(ItemBuffer(), static_cast<int>(i)));
    else
      text = texts->FormatText(10984, static_cast<int>(i), JackExtNumberText(ItemBuffer(), static_cast<int>(i)));
    paired->SetItemData(paired->AddString(text.c_str()), i);
  }
  // Searches by item data because omitted jacks shift the positions. A value that is not in the
  // list selects the first entry and leaves the stored item unchanged.
  auto select = [](CComboBox* list, DWORD value) {
    int at = 0;
    for (int i = 0; i < list->GetCount(); ++i)
      if (list->GetItemData(i) == value) at = i;
    list->SetCurSel(at);
  };
  select(ports, port);
  select(paired, pair);
}

void CViewExtDSS::ShowKeys() {
  auto paint = [](CIconButton& button, const std::string& caption, COLORREF colour) {
    if (!button.m_hWnd) return;
    // Hover and normal state get the same colour, so the meaning of the colour is not lost under
    // the mouse pointer.
    button.SetColor(CIconButton::kTextHover, colour, 0);
    button.SetColor(CIconButton::kTextNormal, colour, 0);
    button.SetWindowText(caption.c_str());
    button.Invalidate();
  };
  for (int k = 1; k <= kKeys; ++k) {
    paint(m_keyButtons[k - 1], KeyCaption(k), KeyColour(k));
    // The label's control id is the button's plus one, which is why KeyButton advances in steps of
    // two: key 1 has button 1078 and label 1079.
    if (CWnd* label = GetDlgItem(KeyButton(k) + 1)) label->SetWindowText(KeyLabel(k).c_str());
  }
  for (int k = 1; k <= kPfKeys; ++k) {
    paint(m_pfButtons[k - 1], PfCaption(k), PfColour(k));
    if (CWnd* label = GetDlgItem(PfText(k))) label->SetWindowText(PfLabel(k).c_str());
  }
}

void CViewExtDSS::ShowConsole(int console) {
  // Set before the calls below, which compute their offsets from it. Values outside 0 and 1 are
  // clamped. Selecting the entry in code sends no CBN_SELCHANGE, so this does not call itself
  // again through OnListChanged.
  m_console = std::clamp(console, 0, 1);
  if (auto* consoles = dynamic_cast<CComboBox*>(GetDlgItem(kConsoleList))) consoles->SetCurSel(m_console);
  FillPortLists();
  ShowKeys();
  const CClsTextTable* texts = AppTexts();
  // Names the target of a copy, counted from 1: with console index 0 shown, 2 - 0 gives console 2.
  if (CWnd* copy = GetDlgItem(kCopy); copy && texts) copy->SetWindowText(texts->FormatText(10987, 2 - m_console).c_str());
}

void CViewExtDSS::ShowTab(int tab) {
  if (auto* tabs = dynamic_cast<CTabCtrl*>(GetDlgItem(kTab))) tabs->SetCurSel(tab);
  // Both key groups lie on the same dialog, so changing tabs means hiding one group and showing
  // the other. A tab index other than 0 shows the PF keys.
  const int keys = tab == 0 ? SW_SHOW : SW_HIDE;
  const int pf = tab == 0 ? SW_HIDE : SW_SHOW;
  for (int k = 1; k <= kKeys; ++k)
    for (int id : {1206 + k, KeyButton(k), KeyButton(k) + 1})
      if (CWnd* w = GetDlgItem(id)) w->ShowWindow(keys);
  for (int k = 1; k <= kPfKeys; ++k)
    for (int id : {1238 + k, PfButton(k), PfText(k)})
      if (CWnd* w = GetDlgItem(id)) w->ShowWindow(pf);
}

void CViewExtDSS::OnListChanged(int list) {
  auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(list));
  if (!combo || combo->GetCurSel() < 0) return;
  const DWORD value = static_cast<DWORD>(combo->GetItemData(combo->GetCurSel()));
  // The console choice is a matter of display and is not stored. Port and pair are written at 4 *
  // m_console, and both lists are then rebuilt because the new choice must vanish from the other
  // list and the old one may return.
  if (list == kConsoleList) {
    ShowConsole(static_cast<int>(value));
    return;
  }
  ItemBuffer().SetNum(list == kPortList ? kItemPort : kItemPaired, 4 * m_console, value);
  FillPortLists();
}

BOOL CViewExtDSS::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  if (HIWORD(wParam) == CBN_SELCHANGE && (id == kConsoleList || id == kPortList || id == kPairedList)) {
    OnListChanged(id);
    return TRUE;
  }
  if (HIWORD(wParam) == BN_CLICKED) {
    if (id == kCopy) {
      OpenCopyDialog();
      return TRUE;
    }
    // The ids are compared one by one because they are not contiguous; the label ids lie between
    // the button ids.
    for (int k = 1; k <= kKeys; ++k)
      if (id == KeyButton(k)) {
        OpenKeyDialog(k);
        return TRUE;
      }
    for (int k = 1; k <= kPfKeys; ++k)
      if (id == PfButton(k)) {
        OpenPfDialog(k);
        return TRUE;
      }
  }
  return CViewFormBase::OnCommand(wParam, lParam);
}

BOOL CViewExtDSS::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
  // TCN_SELCHANGE arrives after the selection has moved, so GetCurSel already gives the new tab.
  if (hdr && hdr->idFrom == static_cast<UINT_PTR>(kTab) && hdr->code == TCN_SELCHANGE) {
    if (auto* tabs = dynamic_cast<CTabCtrl*>(GetDlgItem(kTab))) ShowTab(tabs->GetCurSel());
    if (result) *result = 0;
    return TRUE;
  }
  return CViewFormBase::OnNotify(wParam, lParam, result);
}

int CViewExtDSS::ValidateScreenData(int& failedControl) {
  // Keys that act for the operator need the console paired with jack 1 or the operator jack.
  const CItemBuffer& items = ItemBuffer();
  const DWORD op = items.GetNum(kItemOperator, 0);
  for (int c = 0; c < 2; ++c) {
    const DWORD pair = items.GetNum(kItemPaired, 4 * c);
    // An operator value of 0 means no jack. Without the test for it, an unpaired console, whose
    // pair is also 0, would pass as paired with the operator.
    if (pair == 1 || (op != 0 && pair == op)) continue;
    for (int k = 1; k <= kKeys; ++k) {
      // Computes the offset itself instead of calling KeyKind, which sees just the shown console.
      // Key 3 of the second console is read at (32 + 2) * 28 = 952.
      const int kind = static_cast<int>(items.GetNum(kItemKeys, (c * kKeys + k - 1) * kRecord));
      if (kind >= 6 && kind <= 9) {
        m_failedConsole = c;
        m_failedKey = k;
        failedControl = KeyButton(k);
        return 1;
      }
    }
  }
  return 0;
}

void CViewExtDSS::ReportInvalidData(int) {
  // The message comes first; then the console that failed and its key tab are brought up, since
  // the failing key may belong to the console that was not shown.
  ShowMessage(static_cast<int>(MB_ICONEXCLAMATION), static_cast<int>(MB_OK), 0, AppText(11001), "00218A04");
  ShowConsole(m_failedConsole);
  ShowTab(0);
  SetNoteLine(1078);
}

void CViewExtDSS::OpenKeyDialog(int key) {
  CDlgExtDss dialog(*this, key, this);
  if (RunModalDialog(dialog, CDlgExtDss::kHelpId) == IDOK) RedrawWindow();
}

void CViewExtDSS::OpenPfDialog(int key) {
  CDlgExtDssPF dialog(this);
  const CClsTextTable* texts = AppTexts();
  dialog.SetCaption(texts ? texts->FormatText(11022, key) : std::string());
  // The dialog works on its own copy of the text, so leaving it without OK keeps the record as it
  // was.
  dialog.SetOneTouch(ItemBuffer().GetText(kItemPfKeys, PfOffset(key) + 4, kOneTouch));
  if (RunModalDialog(dialog, CDlgExtDssPF::kHelpId) == IDOK) {
    SetPfText(key, dialog.GetOneTouch());
    RedrawWindow();
  }
}

// Builds one line per possible target, such as "KEY 1 [caption] label", where empty parts are left
// out along with their brackets. The position of a line is the index that CopyKeys expects.
// Without a text table the list is empty.
std::vector<std::string> CViewExtDSS::CopyEntries() const {
  std::vector<std::string> entries;
  const CClsTextTable* texts = AppTexts();
  if (!texts) return entries;
  for (const SKeyCopyTarget& t : kCopyTargets) {
    for (int k = 1; k <= t.keys; ++k) {
      std::string entry = texts->FormatText(t.entry, k);
      const std::string caption = (this->*t.caption)(k);
      const std::string label = (this->*t.label)(k);
      if (!caption.empty()) entry += " [" + caption + "]";
      if (!label.empty()) entry += " " + label;
      entries.push_back(entry);
    }
  }
  return entries;
}

void CViewExtDSS::CopyKeys(const std::vector<int>& entries) {
  CItemBuffer& items = ItemBuffer();
  const int other = 1 - m_console;
  int first = 0;  // the entry index of the target's key 1
  for (const SKeyCopyTarget& t : kCopyTargets) {
    std::vector<BYTE> block = items.Block(t.item);
    // A block that does not hold exactly two consoles is left alone, since the record offsets
    // would run past its end. `first` still advances, so the indexes of the next item stay right.
    if (block.size() == static_cast<std::size_t>(2 * t.keys * kRecord)) {
      for (int entry : entries) {
        // Turns the list index into a key of this item. Entry 35 is out of range for the 32 keys,
        // but gives 35 - 32 = 3 for the PF keys, which is PF key 4; from the first console its
        // record goes from byte 84 to byte 532.
        const int key = entry - first;
        if (key < 0 || key >= t.keys) continue;
        const auto from = block.begin() + (m_console * t.keys + key) * kRecord;
        std::copy(from, from + kRecord, block.begin() + (other * t.keys + key) * kRecord);
      }
      items.SetBlock(t.item, block);
    }
    first += t.keys;
  }
  ShowKeys();
}

void CViewExtDSS::OpenCopyDialog() {
  CDlgExtDssCopy dialog(this);
  const CClsTextTable* texts = AppTexts();
  if (texts) dialog.SetCaption(texts->FormatText(11027, m_console + 1, 2 - m_console));
  const std::vector<std::string> entries = CopyEntries();
  // The last two arguments are the first and last index, 0 and 47 for a complete list.
  dialog.SetEntries(entries, 0, static_cast<int>(entries.size()) - 1);
  if (RunModalDialog(dialog, kScreenId) == IDOK) {
    CopyKeys(dialog.GetSelected());
    RedrawWindow();
  }
}
