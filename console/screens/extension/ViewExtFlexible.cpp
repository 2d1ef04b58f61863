/*
 * Shows and edits the button assignments of one extension jack, held as 28-byte records in the
 * screen's item buffer. A fill builds the lookup maps, then passes each record of the current jack
 * through ReadRecord to ShowButton, which normalises it, keeps it in m_co, m_pf or m_message and
 * paints it. The button dialogs change only these kept values, and CollectJack writes them back to
 * the buffer. Copying collects first and then duplicates raw records inside the buffer. So the
 * kept values lead for the shown jack, while the buffer leads for the other jacks.
 */
#include "console/screens/extension/ViewExtFlexible.h"

#include <algorithm>
#include <cstring>

#include "console/core/AppTexts.h"
#include "console/core/ClsAppServices.h"
#include "console/core/ClsTextTable.h"
#include "console/core/ui/DlgMessageDialog.h"
#include "console/screens/extension/DlgExtFlexibleCO.h"
#include "console/screens/extension/DlgExtFlexibleCopy.h"
#include "console/screens/extension/DlgExtFlexiblePF.h"
#include "console/screens/extension/ExtItems.h"
#include "console/shell/AppModel.h"
#include "console/shell/ClsScreenHost.h"
#include "console/shell/JackLabels.h"
#include "console/shell/ScreenProtocol.h"
#include "platform/ui/Controls.h"

IMPLEMENT_DYNCREATE(CViewExtFlexible, CViewFormBase)

namespace {

using V = CViewExtFlexible;

constexpr UINT kHeadingText = 10851;
// The extension numbers and names are loaded with the buttons because the jack choices and detail
// labels are built from them. They are absent from kSaveItems, so this screen does not write them.
constexpr DWORD kItems[] = {V::kItemCo, V::kItemPf, V::kItemMessage, kItemExtNumbers, kItemExtNames};
constexpr DWORD kSaveItems[] = {V::kItemCo, V::kItemPf, V::kItemMessage};
constexpr SCaption kCaptions[] = {{1000, 10853}, {1060, 10863}, {1059, 10864}, {V::kCopy, 10869}};
// The jack list takes the focus when nothing else is asked for.
constexpr int kTabOrder[] = {V::kJackCombo, V::kCopy, V::kMessageButton, 1007, 1008, 1006, 1012};
// The program list's keys: CO buttons, PF buttons (two keys), the message button.
constexpr int kNoteCo = 101;
constexpr int kNotePf = 102;
constexpr int kNoteMessage = 103;
constexpr int kNotePf2 = 104;
// The control ids are written out here: 1027 is CoButton(1) and 1039 is PfButton(1), so they must
// follow if those formulas change.
constexpr SFocusTarget kFocusTargets[] = {{.id = kNoteCo, .control = 1027},
                                          {.id = kNotePf, .control = 1039},
                                          {.id = kNoteMessage, .control = V::kMessageButton},
                                          {.id = kNotePf2, .control = 1039}};
// The buttons' notes: a CO button 101, a PF button 102, the message button 103; Copy and the jack
// list empty the note line.
constexpr auto kNoteKeys = [] {
  // Twelve CO and twelve PF buttons plus the message button, Copy and the jack list make 27
  // entries.
  std::array<SNoteKey, 2 * V::kButtons + 3> keys{};
  for (int b = 1; b <= V::kButtons; ++b) {
    // CO entries fill indexes 0 to 11 and PF entries 12 to 23; for b = 3 these are indexes 2 and
    // 14. The three single controls follow from index 24.
    keys[static_cast<std::size_t>(b - 1)] = {V::CoButton(b), kNoteCo};
    keys[static_cast<std::size_t>(V::kButtons + b - 1)] = {V::PfButton(b), kNotePf};
  }
  keys[2 * V::kButtons] = {V::kMessageButton, kNoteMessage};
  keys[2 * V::kButtons + 1] = {V::kCopy, 0};
  keys[2 * V::kButtons + 2] = {V::kJackCombo, 0};
  return keys;
}();
constexpr DWORD kLabelItems[] = {kItemExtNumbers, kItemExtNames};
// Indexed by b - 1. The ids have gaps (1005 is followed by 1009, 1011 by 1042), so they need a
// table where the PF labels manage with a formula.
constexpr int kCoDetailLabels[V::kButtons] = {1045, 1044, 1043, 1042, 1011, 1010, 1009, 1005, 1004, 1003, 1002, 1001};


// What the payload of a kind holds on a button of this sort (a PF button knows kind 3 only).
FlexPayload PayloadOf(V::EButton button, int kind) {
  if (button == V::EButton::Pf) return kind == 3 ? FlexPayload::kDial : FlexPayload::kNone;
  // The flag asks for the kind as the message button knows it, so the same kind number may be
  // looked up differently there. A kind that is not found has no payload.
  const SFlexKind* k = FindFlexKind(kind, button == V::EButton::Message);
  return k ? k->payload : FlexPayload::kNone;
}

// These kinds take their extension text from m_secondExtensions; the other jack kinds use
// m_firstExtensions.
bool UsesSecondExtensions(int kind) { return kind == 11 || kind == 12 || kind == 15; }

}  // namespace

int CViewExtFlexible::CoDetailLabel(int b) { return b >= 1 && b <= kButtons ? kCoDetailLabels[b - 1] : 0; }

CViewExtFlexible::CViewExtFlexible() : CViewFormBase(143) {
  m_spec = {.screenId = kScreenId,
            .moduleCode = 0x8B,
            .templateId = 143,
            .designSize = {810, 532},
            .picture = 1041,
            .items = kItems,
            .saveItems = kSaveItems,
            .labelItems = kLabelItems,
            .captions = kCaptions,
            .tabOrder = kTabOrder,
            .focusTargets = kFocusTargets,
            .noteKeys = kNoteKeys,
            .siteLoad = 0x01,
            .siteSave = 0x02,
            .siteReload = 0x03,
            .records = {.control = kJackCombo, .jackNamed = 10867, .jackUnnamed = 10868}};
}

CViewExtFlexible::~CViewExtFlexible() = default;

CIconButton* CViewExtFlexible::ButtonOf(EButton kind, int b) {
  // The message button exists once, so b is not looked at for it.
  if (kind == EButton::Message) return &m_messageButton;
  if (b < 1 || b > kButtons) return nullptr;
  return kind == EButton::Co ? &m_coButtons[b - 1] : &m_pfButtons[b - 1];
}

int CViewExtFlexible::LabelOf(EButton kind, int b) const {
  if (kind == EButton::Message) return kMessageLabel;
  return kind == EButton::Co ? CoDetailLabel(b) : PfDetailLabel(b);
}

CViewExtFlexible::SShown& CViewExtFlexible::ShownRef(EButton kind, int b) {
  // The function returns a reference and has no empty result to give, so a b outside 1 to 12
  // yields the message button's value. Callers that mean a CO or PF button check b first.
  if (kind == EButton::Message || b < 1 || b > kButtons) return m_message;
  return kind == EButton::Co ? m_co[b - 1] : m_pf[b - 1];
}

const CViewExtFlexible::SShown& CViewExtFlexible::Shown(EButton kind, int b) const {
  // The cast only lets both accessors share one lookup; the result is handed out as const again.
  return const_cast<CViewExtFlexible*>(this)->ShownRef(kind, b);
}

bool CViewExtFlexible::KindOffered(EButton button, int kind) const {
  switch (button) {
    case EButton::Pf:
      // A PF button is either free (-1) or holds a dial string (3); any other stored kind is shown
      // as free.
      return kind == -1 || kind == 3;
    case EButton::Message:
      return std::find(std::begin(kFlexMessageKinds), std::end(kFlexMessageKinds), kind) != std::end(kFlexMessageKinds);
    case EButton::Co: {
      const SFlexKind* k = FindFlexKind(kind);
      // Kinds marked notOnModel14 are refused on that model, so ShowButton turns such a stored
      // kind into -1 and the next collect stores the button as free.
      return k && !(k->notOnModel14 && AppModel() == kModelWithoutVoiceMail);
    }
  }
  return false;
}

// --- the records -------------------------------------------------------------------------------
CViewExtFlexible::SShown CViewExtFlexible::ReadRecord(DWORD item, int offset) const {
  const CItemBuffer& items = ItemBuffer();
  SShown v;
  v.kind = static_cast<int>(items.GetNum(item, offset));
  // Number and dial text are both read from offset 4, because the kind decides which of them is
  // meaningful. ShowButton drops the other one.
  v.number = static_cast<int>(items.GetNum(item, offset + 4));
  v.dial = items.GetText(item, offset + 4, kFlexDialMax);
  return v;
}

// Bytes 4-27 of the record: a number or jack in the first four, or the dial string in all 24.
// Payload bytes a kind does not use keep what was stored; kind 3 and a free button clear all 24.
void CViewExtFlexible::WriteRecord(DWORD item, int offset, EButton button, const SShown& value) {
  CItemBuffer& items = ItemBuffer();
  // The whole 28 bytes must lie inside the item, since the code below writes through a raw pointer
  // into the buffer. A record outside it is skipped.
  if (!items.Contains(item, offset, kRecord)) return;
  BYTE* payload = items.Data() + items.OffsetOf(item) + offset + 4;
  // A free button is treated as a dial string here so that its payload is cleared as well.
  const FlexPayload kind = value.kind == -1 ? FlexPayload::kDial : PayloadOf(button, value.kind);
  // There is no stored value for "free": it is written as kind 3 with 24 zero bytes, which the
  // store check in ShowButton turns back into -1. A PF record is written as kind 3 in either case.
  items.SetNum(item, offset, static_cast<DWORD>(value.kind == -1 || button == EButton::Pf ? 3 : value.kind));
  switch (kind) {
    case FlexPayload::kNumber:
    case FlexPayload::kJack:
      items.SetNum(item, offset + 4, static_cast<DWORD>(value.number));
      break;
    case FlexPayload::kDial:
      std::memset(payload, 0, kFlexDialMax);
      // The string is cut at the field size, and one that fills the field leaves no zero byte
      // behind it. Readers must therefore pass the maximum length, as ReadRecord does.
      if (value.kind != -1) std::memcpy(payload, value.dial.data(), std::min<std::size_t>(value.dial.size(), kFlexDialMax));
      break;
    case FlexPayload::kNone:
      break;
  }
}

void CViewExtFlexible::ShowJackFromBuffer() {
  // CurrentRecord counts from 0 while the offset helpers take jacks from 1. Jack 2, button 3 lies
  // at ((2 - 1) * 12 + 2) * 28 = 392.
  const int jack = CurrentRecord() + 1;
  for (int b = 1; b <= kButtons; ++b) {
    // The store check is on because these values come from the buffer, where an empty kind 3 means
    // a free button.
    ShowButton(EButton::Co, b, ReadRecord(kItemCo, RecordOffset(jack, b)), true);
    ShowButton(EButton::Pf, b, ReadRecord(kItemPf, RecordOffset(jack, b)), true);
  }
  ShowButton(EButton::Message, 0, ReadRecord(kItemMessage, MessageOffset(jack)), true);
}

void CViewExtFlexible::CollectJack() {
  // Without loaded items there is nothing to write into.
  if (ItemBuffer().Size() == 0) return;
  const int jack = CurrentRecord() + 1;
  for (int b = 1; b <= kButtons; ++b) {
    // Every button of the jack is written, changed or not, so a value that ShowButton normalised
    // replaces the stored one even when the user touched nothing.
    WriteRecord(kItemCo, RecordOffset(jack, b), EButton::Co, m_co[b - 1]);
    WriteRecord(kItemPf, RecordOffset(jack, b), EButton::Pf, m_pf[b - 1]);
  }
  WriteRecord(kItemMessage, MessageOffset(jack), EButton::Message, m_message);
}

// --- showing -----------------------------------------------------------------------------------
std::string CViewExtFlexible::ExtensionText(const CClsNameNumberMap& map, int jack) const {
  std::string name;
  // The extension maps are keyed by extension number, not by jack, so the jack is translated
  // first, just as BuildMaps did when it added the entries.
  map.LookupByNumber(JackExtNumber(ItemBuffer(), jack), name);
  return name;
}

std::string CViewExtFlexible::DetailOf(EButton button, const SShown& value) const {
  std::string name;
  switch (PayloadOf(button, value.kind)) {
    case FlexPayload::kNumber:
      (value.kind == 0 ? m_secondNumbers : m_firstNumbers).LookupByNumber(value.number, name);
      return name;
    case FlexPayload::kJack:
      // Jack 0 is the normalised form of "no valid jack" and gives an empty label.
      if (value.number < 1 || value.number > kFlexListedJacks) return {};
      return ExtensionText(UsesSecondExtensions(value.kind) ? m_secondExtensions : m_firstExtensions, value.number);
    case FlexPayload::kDial:
      return value.dial;
    case FlexPayload::kNone:
      break;
  }
  return {};
}

// The shown value is what a collect stores: a kind the button cannot show is not stored, a
// number outside its list is 0 (a group number below 1 is group 1), a jack outside 1 to 8 is 0.
void CViewExtFlexible::ShowButton(EButton button, int b, const SShown& value, bool storeCheck) {
  // The kind is settled first because the rules for number and dial string below depend on it.
  // After that only the part the kind uses survives, so no leftover of another kind reaches the
  // label or the buffer.
  SShown v = value;
  if (!KindOffered(button, v.kind)) v.kind = -1;
  // Only values read from the buffer get this check. A kind 3 without digits coming from a dialog
  // keeps its caption until it has been collected and read again.
  if (storeCheck && v.kind == 3 && v.dial.empty()) v.kind = -1;
  const FlexPayload payload = v.kind == -1 ? FlexPayload::kNone : PayloadOf(button, v.kind);
  if (payload != FlexPayload::kDial) v.dial.clear();
  if (payload == FlexPayload::kNumber) {
    // For kind 0 a stored 0 becomes 1, while a 5 fails the next test and becomes 0. For the other
    // number kinds a stored 0 stays 0.
    if (v.kind == 0 && v.number < 1) v.number = 1;
    if (v.number < 1 || v.number > 3) v.number = 0;
  } else if (payload == FlexPayload::kJack) {
    if (v.number < 1 || v.number > kFlexListedJacks) v.number = 0;
  } else {
    v.number = 0;
  }
  if (payload == FlexPayload::kDial && v.dial.size() > kFlexDialMax) v.dial.resize(kFlexDialMax);
  // Stored before any window is touched, so a collect gets the value even if the button has no
  // window.
  ShownRef(button, b) = v;

  // The message button's captions come from its own lookup; a free button normally finds no kind
  // and gets an empty caption.
  const SFlexKind* kind = button == EButton::Pf ? FindFlexKind(v.kind) : FindFlexKind(v.kind, button == EButton::Message);
  if (CIconButton* control = ButtonOf(button, b); control && control->m_hWnd) {
    const COLORREF colour = v.kind == -1 ? kFreeRed : kAssignedBlue;
    control->SetColor(1, colour, 0);
    control->SetColor(3, colour, 0);
    control->SetWindowText(kind ? AppText(static_cast<UINT>(kind->caption)) : std::string());
    control->Invalidate();
  }
  SetDlgItemText(LabelOf(button, b), DetailOf(button, v).c_str());
}

// --- texts, lists ------------------------------------------------------------------------------
void CViewExtFlexible::ApplyOwnTexts() {
  CClsTextTable* texts = AppTexts();
  if (!texts) return;
  if (CDocument* doc = GetDocument()) doc->SetTitle(texts->FormatScreenHeading(kScreenId, kHeadingText).c_str());
  SetDlgItemText(1061, texts->JoinTexts(10865, 10866, " ").c_str());
  for (int n = 1; n <= kButtons; ++n) {
    SetDlgItemText(CoNumberLabel(n), texts->FormatText(10241, n).c_str());
    // The first ten labels take a second number one lower than the button: button 1 passes 1 and
    // 0, button 10 passes 10 and 9. Buttons 11 and 12 use a text with their own number only.
    SetDlgItemText(PfNumberLabel(n), (n <= 10 ? texts->FormatText(10854, n, n - 1) : texts->FormatText(10855, n)).c_str());
  }
}

void CViewExtFlexible::BuildMaps() {
  // The maps are emptied first so that a refill does not keep entries for earlier extension
  // numbers.
  m_firstNumbers.RemoveAll();
  m_secondNumbers.RemoveAll();
  m_firstExtensions.RemoveAll();
  m_secondExtensions.RemoveAll();
  for (int n = 1; n <= 3; ++n) {
    // Both number maps cover 1 to 3, the same range ShowButton accepts; widening one means
    // widening the other.
    m_firstNumbers.Add(AppFormat(10856, n), n);
    m_secondNumbers.Add(AppFormat(10857, n), n);
  }
  for (int jack = 1; jack <= kFlexListedJacks; ++jack) {
    const int number = JackExtNumber(ItemBuffer(), jack);
    // Both maps hold the same jacks under different text pairs, and DetailOf picks the map by
    // kind.
    m_firstExtensions.Add(JackLabel(10858, 10859, ItemBuffer(), jack), number);
    m_secondExtensions.Add(JackLabel(10860, 10861, ItemBuffer(), jack), number);
  }
}

// --- the life's hooks --------------------------------------------------------------------------
void CViewExtFlexible::OnScreenBuilt() {
  for (int b = 1; b <= kButtons; ++b) {
    CIconButton& co = m_coButtons[b - 1];
    // A control is subclassed only while its object has no window, since attaching an already
    // attached object is an error in MFC. GetDlgItem skips a control that the template does not
    // have.
    if (!co.m_hWnd && GetDlgItem(CoButton(b))) co.SubclassDlgItem(static_cast<UINT>(CoButton(b)), this);
    co.SetMarkColor(TRUE, kMarkGreen);
    if (co.m_hWnd) co.SetBtnCursor(kButtonCursor);
    CIconButton& pf = m_pfButtons[b - 1];
    if (!pf.m_hWnd && GetDlgItem(PfButton(b))) pf.SubclassDlgItem(static_cast<UINT>(PfButton(b)), this);
    if (pf.m_hWnd) pf.SetBtnCursor(kButtonCursor);
  }
  if (!m_messageButton.m_hWnd && GetDlgItem(kMessageButton)) m_messageButton.SubclassDlgItem(kMessageButton, this);
  if (m_messageButton.m_hWnd) m_messageButton.SetBtnCursor(kButtonCursor);
  if (!m_copyButton.m_hWnd && GetDlgItem(kCopy)) m_copyButton.SubclassDlgItem(kCopy, this);
}

void CViewExtFlexible::OnFilled() {
  ApplyOwnTexts();
  // The maps must be ready before the jack is shown, because the detail labels are looked up in
  // them.
  BuildMaps();
  ShowJackFromBuffer();
}

// Brings the shown jack's kept values into the buffer before it is used further; dialog results
// exist only in the kept values until then.
void CViewExtFlexible::OnCollecting() { CollectJack(); }

int CViewExtFlexible::FocusRequestedControl(int id, bool) {
  FocusControl(id);
  return kKeepNoteLine;
}

// --- the buttons -------------------------------------------------------------------------------
void CViewExtFlexible::FillRequest(FlexAssignRequest& request, int b) {
  // Button 0 stands for the message button; other values are forced into 1 to 12 so that the array
  // access stays in range.
  const SShown& v = b == 0 ? m_message : m_co[std::clamp(b, 1, kButtons) - 1];
  request.button = b;
  request.kind = v.kind;
  request.number = v.number;
  std::memset(request.dial, 0, sizeof request.dial);
  std::memcpy(request.dial, v.dial.data(), std::min<std::size_t>(v.dial.size(), kFlexDialMax));
  const std::vector<BYTE> numbers = ItemBuffer().Block(kItemExtNumbers);
  const std::vector<BYTE> names = ItemBuffer().Block(kItemExtNames);
  // The copy length is the smaller of block and field, so a short or empty item does not read past
  // its end and a long one does not overrun the request.
  std::copy_n(numbers.begin(), std::min(numbers.size(), sizeof request.extNumbers), request.extNumbers);
  std::copy_n(names.begin(), std::min(names.size(), sizeof request.extNames), request.extNames);
}

void CViewExtFlexible::OpenCoButton(int b) {
  if (b < 1 || b > kButtons) return;
  FlexAssignRequest request;
  FillRequest(request, b);
  // Only OK changes the button. The result goes to the kept value and the screen, not to the
  // buffer, and the store check is off because it is not a stored record.
  if (RunCoDialog(request) == IDOK)
    ShowButton(EButton::Co, b, {request.kind, request.number, FlexDialText(request.dial, kFlexDialMax)}, false);
  // The focus returns to the button after OK and Cancel alike.
  if (CIconButton* button = ButtonOf(EButton::Co, b); button && button->m_hWnd) button->SetFocus();
}

void CViewExtFlexible::OpenMessageButton() {
  FlexAssignRequest request;
  FillRequest(request, 0);
  if (RunCoDialog(request) == IDOK)
    ShowButton(EButton::Message, 0, {request.kind, request.number, FlexDialText(request.dial, kFlexDialMax)}, false);
  if (m_messageButton.m_hWnd) m_messageButton.SetFocus();
}

void CViewExtFlexible::OpenPfButton(int b) {
  if (b < 1 || b > kButtons) return;
  FlexPFAssignRequest request;
  const SShown& v = m_pf[b - 1];
  request.button = b;
  request.kind = v.kind;
  std::memcpy(request.dial, v.dial.data(), std::min<std::size_t>(v.dial.size(), kFlexDialMax));
  // PF buttons have no number or jack, so the number is passed as 0.
  if (RunPfDialog(request) == IDOK) ShowButton(EButton::Pf, b, {request.kind, 0, FlexDialText(request.dial, kFlexDialMax)}, false);
  if (CIconButton* button = ButtonOf(EButton::Pf, b); button && button->m_hWnd) button->SetFocus();
}

// Every selected record of the shown jack goes whole (28 bytes) to the same button of each
// target jack, in the item buffer only; OK or Apply writes it.
void CViewExtFlexible::CopyButtons() {
  // The copy below takes raw bytes from the buffer, so changes made in the dialogs must be written
  // there first, or the old assignments would be copied.
  CollectJack();
  const int jack = CurrentRecord() + 1;
  FlexCopyRequest request;
  auto entryOf = [&](DWORD item, int offset, EButton button) {
    const SShown r = ReadRecord(item, offset);
    FlexCopyEntry e;
    // The same rule as the store check in ShowButton, so the copy dialog gets a button without a
    // dial string as free.
    e.kind = r.kind == 3 && r.dial.empty() ? -1 : r.kind;
    const FlexPayload payload = e.kind == -1 ? FlexPayload::kNone : PayloadOf(button, e.kind);
    if (payload == FlexPayload::kNumber || payload == FlexPayload::kJack) e.number = r.number;
    if (payload == FlexPayload::kDial) std::memcpy(e.dial, r.dial.data(), std::min<std::size_t>(r.dial.size(), kFlexDialMax));
    return e;
  };
  for (int b = 1; b <= kButtons; ++b) {
    request.co[b - 1] = entryOf(kItemCo, RecordOffset(jack, b), EButton::Co);
    request.pf[b - 1] = entryOf(kItemPf, RecordOffset(jack, b), EButton::Pf);
  }
  request.message = entryOf(kItemMessage, MessageOffset(jack), EButton::Message);
  request.sourceJack = jack;
  const std::vector<BYTE> numbers = ItemBuffer().Block(kItemExtNumbers);
  const std::vector<BYTE> names = ItemBuffer().Block(kItemExtNames);
  std::copy_n(numbers.begin(), std::min(numbers.size(), sizeof request.extNumbers), request.extNumbers);
  std::copy_n(names.begin(), std::min(names.size(), sizeof request.extNames), request.extNames);
  request.sourceExtNumber = JackExtNumber(request.extNumbers, jack);
  // Names are 10 bytes each without a separator, so jack 3 starts at byte 20.
  std::memcpy(request.sourceName, request.extNames + 10 * (jack - 1), 10);

  std::vector<int> targets;
  if (RunCopyDialog(request, targets) == IDOK) {
    CItemBuffer& items = ItemBuffer();
    auto copyRecord = [&](DWORD item, int from, int to) { items.CopyRecord(item, from, to, kRecord); };
    for (int target : targets) {
      // Targets count from 0, unlike jack, hence target + 1 in the offsets below. The source jack
      // is skipped, so the shown buttons stay valid and need no repaint.
      if (target < 0 || target >= Jacks() || target == CurrentRecord()) continue;
      for (int b = 1; b <= kButtons; ++b) {
        // The selection marks come back in the request that RunCopyDialog replaced on OK. Copying
        // CO button 2 from jack 1 to target 3 moves the bytes at 28 to (3 * 12 + 1) * 28 = 1036.
        if (request.co[b - 1].selected == 1) copyRecord(kItemCo, RecordOffset(jack, b), RecordOffset(target + 1, b));
        if (request.pf[b - 1].selected == 1) copyRecord(kItemPf, RecordOffset(jack, b), RecordOffset(target + 1, b));
      }
      if (request.message.selected == 1) copyRecord(kItemMessage, MessageOffset(jack), MessageOffset(target + 1));
    }
    ShowMessage(CDlgMessageDialog::kIconInformation, 0, 0, AppText(10968), "");
  }
  if (m_copyButton.m_hWnd) m_copyButton.SetFocus();
}

INT_PTR CViewExtFlexible::RunCoDialog(FlexAssignRequest& request) {
  CDlgExtFlexibleCO dialog(this);
  dialog.SetRequest(request);
  const int help = request.button == 0 ? CDlgExtFlexibleCO::kHelpIdMessage : CDlgExtFlexibleCO::kHelpIdCO;
  const INT_PTR result = RunModalDialog(dialog, help);
  // On any other result the caller's request is left as it was.
  if (result == IDOK) request = dialog.GetRequest();
  return result;
}

INT_PTR CViewExtFlexible::RunPfDialog(FlexPFAssignRequest& request) {
  CDlgExtFlexiblePF dialog(this);
  dialog.SetRequest(request);
  const INT_PTR result = RunModalDialog(dialog, CDlgExtFlexiblePF::kHelpId);
  if (result == IDOK) request = dialog.GetRequest();
  return result;
}

INT_PTR CViewExtFlexible::RunCopyDialog(FlexCopyRequest& request, std::vector<int>& targets) {
  CDlgExtFlexibleCopy dialog(this);
  dialog.SetRequest(request);
  // The copy dialog has no help page of its own: the screen's stays current.
  const INT_PTR result = RunModalDialog(dialog, kScreenId);
  // Request and targets are handed over together, since the marks in one only have meaning with
  // the jacks in the other.
  if (result == IDOK) {
    request = dialog.GetRequest();
    targets = dialog.GetTargets();
  }
  return result;
}

// --- messages ----------------------------------------------------------------------------------
LRESULT CViewExtFlexible::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Only the extension numbers concern this screen (they bring the names with them); a name
  // change alone waits for them.
  if (message == WM_SCREEN_ITEMCHANGED && static_cast<DWORD>(wParam) != kItemExtNumbers) return 0;
  return CViewFormBase::WindowProc(message, wParam, lParam);
}

BOOL CViewExtFlexible::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  if (code == BN_CLICKED) {
    // The ids fall as the button number rises, so button 12 gives the lower bound: CO buttons span
    // 1016 to 1027, and id 1020 is button 1028 - 1020 = 8.
    if (id >= CoButton(kButtons) && id <= CoButton(1)) {
      OpenCoButton(1028 - id);
      return TRUE;
    }
    // PF buttons follow directly at 1028 to 1039, with the message button at 1040 and Copy at 1015
    // just outside the two ranges. Moving one id can make the ranges overlap.
    if (id >= PfButton(kButtons) && id <= PfButton(1)) {
      OpenPfButton(1040 - id);
      return TRUE;
    }
    if (id == kMessageButton) {
      OpenMessageButton();
      return TRUE;
    }
    if (id == kCopy) {
      CopyButtons();
      return TRUE;
    }
  }
  return CViewFormBase::OnCommand(wParam, lParam);
}
