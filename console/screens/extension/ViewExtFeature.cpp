/*
 * Shows the feature settings of the extension jacks in three grids, a row per jack, and also edits
 * a single jack through a dialog. Most columns are declared in a table; the forwarding
 * destination, the reminder time and the lock code need their own code because their cells change
 * with a mode or flag in the same row. OnFilled shapes those cells from the item buffer and
 * OnCollected turns them back into stored values. Row edits and outside changes collect the
 * controls into the buffer before changing it, then refill, so that unsaved edits survive.
 */
#include "console/screens/extension/ViewExtFeature.h"

#include "console/core/AppTexts.h"
#include "console/screens/extension/DlgExtFeature.h"
#include "console/shell/AppModel.h"
#include "console/shell/Time12.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <set>

#include "console/core/ClsAppServices.h"
#include "console/core/ClsTextTable.h"
#include "console/core/ui/DlgMessageDialog.h"
#include "console/shell/ClsScreenHost.h"
#include "console/shell/ClsScreenManager.h"
#include "console/shell/GridInputFilter.h"
#include "console/shell/ItemPatch.h"
#include "console/shell/ScreenProtocol.h"
#include "platform/base/Clock.h"
#include "platform/ui/Controls.h"

IMPLEMENT_DYNCREATE(CViewExtFeature, CViewFormBase)

namespace {

constexpr UINT kTextNotApplicable = 10256;
// Counts the leading entries of kItems that are saved, up to kItemFeVoiceMail. The five after them
// (extension password, groups, numbers, names and the line access setting) are just read, so
// moving an item across this border changes whether the screen writes it.
constexpr int kSavedItems = 15;
constexpr COLORREF kGrey = RGB(192, 192, 192);
// Serves both as the stored destination number and as the key in the destination maps, where it
// lies well apart from the jack numbers used as keys for the other entries.
constexpr int kVoiceMessage = 725;

constexpr DWORD kItems[] = {kItemFeForward,      kItemFePickupDeny,  kItemFeWaitIntercom,   kItemFeWaitOutside,
                            kItemFeDataSecurity, kItemRemoteLock,    kItemFeBusyOverride,   kItemFeScreenPassword,
                            kItemFeLogin,        kItemFeMessageLock, kItemFePagingDeny,     kItemFeHotLine,
                            kItemFeRoomMonitor,  kItemFeReminder,    kItemFeVoiceMail,      kItemExtPassword,
                            kItemExtGroups,      kItemExtNumbers,    kItemExtNames,         kItemAccessNine};
constexpr DWORD kLabelItems[] = {kItemExtNumbers, kItemExtNames};
constexpr DWORD kSharedItems[] = {kItemFeDataSecurity, kItemRemoteLock};
constexpr UINT kTabTexts[] = {10695, 10695, 10695};  // "Feature %d"

constexpr SChoice kModeChoices[] = {{0, 10723}, {1, 10724}, {2, 10725}, {3, 10726}, {4, 10727}};
constexpr SChoice kLoginChoices[] = {{0, 10730}, {1, 10731}};
constexpr SChoice kReminderChoices[] = {{0, 10732}, {1, 10733}, {2, 10734}};
constexpr SChoice kVoiceMailChoices[] = {{0, 10737}, {1, 10738}, {2, 10739}};

// Grid columns of the values the screen keeps outside the declared fields.
constexpr int kColMode = 2, kColDestination = 3;                     // grid 1
constexpr int kColRemoteLock = 3, kColLogin = 5, kColLockFlag = 6, kColLockCode = 7, kColPassword = 10;  // grid 2
constexpr int kColHotFlag = 2, kColReminder = 4, kColAmPm = 5, kColTime = 6;  // grid 3

// A check shows on only for 1 and keeps any other stored value until it is toggled.
constexpr SScreenField Check(DWORD item, int offset = 0) {
  return FlagField(item, 0, offset, static_cast<BYTE>(kFieldOnlyOne | kFieldKeepStored));
}
// A choice shows `fallback` for a stored value it does not offer, and keeps that value.
constexpr SScreenField Choice(DWORD item, std::span<const SChoice> choices, int fallback = kNoFallback) {
  SScreenField f = ChoiceField(item, 0, choices);
  f.fallback = fallback;
  return f;
}
constexpr SScreenField Code(DWORD item, int offset, int width) {
  return {.item = item, .offset = offset, .width = width, .codec = EFieldCodec::Text, .options = kFieldMasked};
}
// Takes the bit of model 14 out of the mask of models, which keeps the password column off that
// model.
constexpr DWORD kNotModel14 = kAllModels & ~Models({14});

// Where a stride is given, it is the size of one jack's record: 36 is a number and 32 characters,
// 8 a flag and a code, 12 a mode and 8 characters of time. The hand-written code below multiplies
// by the same sizes, so both have to change together. The destination, AM/PM and time columns
// declare no item field; ShowDestination, ShowReminder and OnCollected carry their values.
const SJackColumnSpec kColumns[] = {
    {.grid = 1, .column = kColMode, .width = 95, .fieldId = 101, .field = Choice(kItemFeForward, kModeChoices, 0), .stride = 36},
    {.grid = 1, .column = kColDestination, .width = 250, .fieldId = 102, .noteKey = 101},  // the screen's own
    {.grid = 1, .column = 4, .width = 65, .fieldId = 103, .header = 10701, .field = Check(kItemFePickupDeny)},
    {.grid = 1, .column = 5, .width = 65, .fieldId = 104, .field = Check(kItemFeWaitIntercom)},
    {.grid = 1, .column = 6, .width = 65, .fieldId = 105, .field = Check(kItemFeWaitOutside)},
    {.grid = 2, .column = 2, .width = 65, .fieldId = 106, .header = 10705, .field = Check(kItemFeDataSecurity)},
    {.grid = 2, .column = kColRemoteLock, .width = 65, .fieldId = 107, .header = 10706, .field = Check(kItemRemoteLock)},
    // Executive busy override is stored inverted: 0 allowed, shown on.
    {.grid = 2, .column = 4, .width = 65, .fieldId = 108, .header = 10707,
     .field = FlagField(kItemFeBusyOverride, 0, 0, static_cast<BYTE>(kFieldInverted | kFieldKeepStored))},
    {.grid = 2, .column = kColLogin, .width = 65, .fieldId = 110, .header = 10709, .field = Choice(kItemFeLogin, kLoginChoices)},
    {.grid = 2, .column = kColLockFlag, .width = 45, .fieldId = 111, .field = Check(kItemFeMessageLock), .stride = 8},
    {.grid = 2, .column = kColLockCode, .width = 60, .fieldId = 112, .field = Code(kItemFeMessageLock, 4, 4), .stride = 8,
     .filter = 0x001, .maxLength = 4, .noValue = TRUE, .noteKey = 111},
    {.grid = 2, .column = 8, .width = 65, .fieldId = 113, .header = 10713, .limit = EJackLimit::Kind2, .field = Check(kItemFePagingDeny)},
    {.grid = 2, .column = 9, .width = 65, .fieldId = 114, .header = 10717, .limit = EJackLimit::Kind2, .field = Check(kItemFeRoomMonitor)},
    {.grid = 2, .column = kColPassword, .width = 65, .fieldId = 109, .header = 10708, .limit = EJackLimit::Kind2,
     .models = kNotModel14, .field = Code(kItemFeScreenPassword, 4, 3), .stride = 8, .filter = 0x001, .maxLength = 3,
     .noValue = TRUE},
    {.grid = 3, .column = kColHotFlag, .width = 35, .fieldId = 115, .limit = EJackLimit::Model22, .field = Check(kItemFeHotLine),
     .stride = 36},
    {.grid = 3, .column = 3, .width = 250, .fieldId = 116, .limit = EJackLimit::Model22,
     .field = TextField(kItemFeHotLine, 0, 4, 32), .stride = 36, .filter = 0x025, .maxLength = 32, .noteKey = 115},
    {.grid = 3, .column = kColReminder, .width = 75, .fieldId = 117, .field = Choice(kItemFeReminder, kReminderChoices), .stride = 12},
    {.grid = 3, .column = kColAmPm, .width = 45, .fieldId = 118, .kind = EGridCell::Combo, .noteKey = 117},
    {.grid = 3, .column = kColTime, .width = 60, .fieldId = 119, .kind = EGridCell::Time, .noteKey = 117},
    {.grid = 3, .column = 7, .width = 110, .fieldId = 120, .header = 10721, .field = Choice(kItemFeVoiceMail, kVoiceMailChoices, 2)},
};

// Group headers over the grouped columns, and the headers below them.
constexpr SJackHeader kHeaders[] = {
    {1, 0, 2, 1, 3, 10698}, {1, 2, 2, 2, 2, 10699}, {1, 2, 3, 2, 3, 10700}, {1, 0, 5, 0, 6, 10702},
    {1, 1, 5, 2, 5, 10703}, {1, 1, 6, 2, 6, 10704}, {2, 0, 6, 1, 7, 10710}, {2, 2, 6, 2, 6, 10711},
    {2, 2, 7, 2, 7, 10712}, {3, 0, 2, 1, 3, 10714}, {3, 2, 2, 2, 2, 10715}, {3, 2, 3, 2, 3, 10716},
    {3, 0, 4, 1, 6, 10718}, {3, 2, 4, 2, 4, 10719}, {3, 2, 5, 2, 6, 10720},
};
// A field the screen does not show (the password on model 14, an id past the last): its tab.
constexpr SFieldTab kFieldTabs[] = {{INT_MIN, 105, 0}, {106, 114, 1}, {115, INT_MAX, 2}};
// The hot line's number follows its flag.
constexpr SCellSwitch kSwitches[] = {{103, kColHotFlag, 3}};

// The fixed rows end where kFirstJackRow begins, so jack j is in grid row kFirstJackRow + j - 1,
// the sum that the row code below repeats.
constexpr SJackTableShape kShape = {.screenId = CViewExtFeature::kScreenId,
                                    .grids = 3,
                                    .fixedRows = CViewExtFeature::kFirstJackRow,
                                    .left = 10,
                                    .top = 72,
                                    .bottom = 72 + 3 * 17 + 8 * 19 + 24,
                                    .rowHeight = 19,
                                    .headerHeight = 19,
                                    .jackHeader = 10696,
                                    .extHeader = 10697,
                                    .namedText = 10722,
                                    .tableIdPerGrid = TRUE,
                                    .widthsByGrid = FALSE,
                                    .headerFormat = DT_CENTER | DT_VCENTER | DT_WORDBREAK,
                                    .columns = kColumns,
                                    .headers = kHeaders,
                                    .tabs = kFieldTabs};

// Stops at the first zero byte or at the width, so a field filled to its last character needs no
// terminator.
std::string FixedText(const std::int32_t* fields, std::size_t width) {
  const char* bytes = reinterpret_cast<const char*>(fields);
  return std::string(bytes, strnlen(bytes, width));
}
// Clears the whole field before copying, so a shorter text leaves no tail of the longer one before
// it. Text beyond `width` is dropped, and `width` must not exceed `fieldBytes`.
void SetFixedText(std::int32_t* fields, std::size_t fieldBytes, std::size_t width, const std::string& text) {
  std::memset(fields, 0, fieldBytes);
  std::memcpy(fields, text.data(), std::min(text.size(), width));
}

}  // namespace

// --- the record -------------------------------------------------------------------------------------
std::string SExtFeatureRecord::Name() const { return FixedText(name, 10); }
void SExtFeatureRecord::SetName(const std::string& text) { SetFixedText(name, sizeof name, 10, text); }
// Modes 1 to 3 have a slot each in the record, so switching the mode of a record does not
// overwrite the destination entered for another mode. Other modes have no destination and give an
// empty text.
std::string SExtFeatureRecord::Destination(int forwardMode) const {
  return forwardMode >= 1 && forwardMode <= 3 ? FixedText(destination[forwardMode - 1], 32) : std::string();
}
// A mode without a slot is ignored, which lets RecordOf pass on whatever mode is stored.
void SExtFeatureRecord::SetDestination(int forwardMode, const std::string& text) {
  if (forwardMode >= 1 && forwardMode <= 3) SetFixedText(destination[forwardMode - 1], sizeof destination[0], 32, text);
}
// The three characters sit in the bytes of a single 32-bit field; SetPassword leaves its fourth
// byte zero.
std::string SExtFeatureRecord::Password() const { return FixedText(&password, 3); }
void SExtFeatureRecord::SetPassword(const std::string& text) { SetFixedText(&password, sizeof password, 3, text); }
std::string SExtFeatureRecord::LockCode() const { return FixedText(lockCode, 4); }
void SExtFeatureRecord::SetLockCode(const std::string& text) { SetFixedText(lockCode, sizeof lockCode, 4, text); }
std::string SExtFeatureRecord::HotNumber() const { return FixedText(hotNumber, 32); }
void SExtFeatureRecord::SetHotNumber(const std::string& text) { SetFixedText(hotNumber, sizeof hotNumber, 32, text); }
// Reminder modes 1 and 2 have a time of up to five characters each; another mode gives an empty
// text, which PutRow then stores.
std::string SExtFeatureRecord::ReminderTime(int reminder) const {
  return reminder == 1 || reminder == 2 ? FixedText(reminderTime[reminder - 1], 5) : std::string();
}
void SExtFeatureRecord::SetReminderTime(int reminder, const std::string& text) {
  if (reminder == 1 || reminder == 2) SetFixedText(reminderTime[reminder - 1], sizeof reminderTime[0], 5, text);
}
// The raw block has four characters per jack after the first four bytes, so jack 3 starts at byte
// 12. Reading stops at the first character that is not a digit: "101" followed by a zero byte
// gives 101, and "0101" gives 101 as well. A jack outside 1 to 24 gives 0.
int SExtFeatureRecord::ExtNumberOf(int j) const {
  if (j < 1 || j > 24) return 0;
  const char* bytes = reinterpret_cast<const char*>(extNumbers) + 4 + 4 * (j - 1);
  int number = 0;
  for (int i = 0; i < 4 && bytes[i] >= '0' && bytes[i] <= '9'; ++i) number = number * 10 + (bytes[i] - '0');
  return number;
}

// Tests the start of the number: rfind with position 0 matches nowhere else. The access digit is 9
// if so set, otherwise 1 on model 13 and 0 on other models; 81, 82 and 83 are accepted in each
// case. With accessNine off on model 1, "0123" passes and "9123" fails. An empty number fails too.
bool IsLineAccessNumber(const std::string& number, int model, bool accessNine) {
  const std::string access = accessNine ? "9" : model == 13 ? "1" : "0";
  return number.rfind(access, 0) == 0 || number.rfind("81", 0) == 0 || number.rfind("82", 0) == 0 ||
         number.rfind("83", 0) == 0;
}

// Checks one record and reports the first problem found. `text` is written just when a problem is
// returned, so a caller has to look at the result before using it.
EFeatureCheck CheckFeatureForwarding(const SExtFeatureRecord& r, int model, UINT& text) {
  // A destination that forwards its own calls, or the jack itself.
  auto forwards = [&](const std::string& destination) {
    for (int j = 1; j <= 8; ++j) {
      // Numbers are compared as decimal text. If jack 3 forwards to "104" and jack 4 has the
      // number 104, the destination is refused once forwarding[3] is 1.
      if (destination.empty() || std::to_string(r.ExtNumberOf(j)) != destination) continue;
      // It is enough that the destination forwards at all; the chain does not have to lead back to
      // this jack. RecordOf sets the entry for any nonzero mode, not just for modes 1 to 3.
      if (j == r.jack || r.forwarding[j - 1] == 1) return true;
    }
    return false;
  };
  if ((r.mode == 1 || r.mode == 2) && forwards(r.Destination(r.mode))) {
    text = 10741;
    return EFeatureCheck::kForwardLoop;
  }
  // Mode 3 leads to an outside number, which has to begin with a line access code. Since an empty
  // number has none, choosing this mode without a number is refused as well.
  if (r.mode == 3 && !IsLineAccessNumber(r.Destination(3), model, r.accessNine != 0)) {
    text = 10740;
    return EFeatureCheck::kLineAccess;
  }
  return EFeatureCheck::kNone;
}

// The password is checked before the lock code, and the result tells the caller which of the two
// cells to mark. `passwordApplies` is false for jacks and models without a password column, whose
// password must not block a save.
EFeatureCheck CheckFeatureCodes(const SExtFeatureRecord& r, bool passwordApplies, UINT& text) {
  const std::size_t password = r.Password().size();
  // Zero or three characters are accepted; one or two are an incomplete entry.
  if (passwordApplies && r.passwordSet == 1 && password != 0 && password != 3) {
    text = 10246;
    return EFeatureCheck::kPassword;
  }
  // The code matters only while its flag is 1; a code left in the buffer behind another flag value
  // is not looked at.
  if (r.lockFlag == 1) {
    const std::string code = r.LockCode();
    if (code.size() != 4 || !std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      text = 10246;
      return EFeatureCheck::kLockLength;
    }
    // Four digits are certain at this point, so the value lies between 0 and 9999: "3999" is
    // refused and "4000" accepted.
    const int value = std::atoi(code.c_str());
    if (value < 4000 || value > 9999) {
      text = 10245;
      return EFeatureCheck::kLockValue;
    }
  }
  return EFeatureCheck::kNone;
}

CViewExtFeature::CViewExtFeature() : CViewFormBase(kTemplate), m_model(AppModel()), m_pbx(AppPbxType()) {
  // Paging deny, room monitor and the password: 4 jacks on PBX kind 2 (not model 22); the hot
  // line: 4 jacks on model 22.
  m_kindLimit = JackLimit(EJackLimit::Kind2, m_model, m_pbx);
  m_hotLimit = JackLimit(EJackLimit::Model22, m_model, m_pbx);
  m_spec = {.screenId = kScreenId,
            .moduleCode = 0xA4,
            .templateId = kTemplate,
            .designSize = {797, 318},
            .items = kItems,
            .saveItems = std::span<const DWORD>(kItems, kSavedItems),
            .labelItems = kLabelItems,
            .sharedItems = kSharedItems,
            .siteLoad = 0x07,
            .siteSave = 0x08,
            .siteReload = 0x09,
            .invalidInputMessage = 0x06,
            .tabControl = kTabControl,
            .tabTexts = kTabTexts,
            .checkOnlyChanged = TRUE,
            .cellSwitches = kSwitches};
  // Follows the assignment above because that replaces m_spec as a whole, while the table is built
  // with the finished one.
  m_table.Build(kShape, m_spec);
}

// --- life -----------------------------------------------------------------------------------------
int CViewExtFeature::JackOfNumber(const std::string& text) const {
  // Returns the first jack whose number reads the same. An empty or unknown text gives 0, which
  // WindowProc takes as a destination that belongs to no jack and leaves alone.
  for (int j = 1; j <= kJacks; ++j) {
    if (!text.empty() && std::to_string(JackExtNumber(ItemBuffer(), j)) == text) return j;
  }
  return 0;
}

void CViewExtFeature::OnScreenBuilt() {
  // The destination, AM/PM and time cells take their kind from the row's mode: a pasted row
  // shapes them again from what the copied row showed.
  if (CGridCtrlEx* g1 = GetGrid(101)) g1->SetDependentColumn(kColDestination, TRUE);
  if (CGridCtrlEx* g3 = GetGrid(103)) {
    g3->SetDependentColumn(kColAmPm, TRUE);
    g3->SetDependentColumn(kColTime, TRUE);
  }
  WidenModeColumn();
}

void CViewExtFeature::WidenModeColumn() {
  // The mode's choices are long texts in a font that grows with the display faster than the
  // layout lengths do: the mode column takes what its longest choice needs from the destination
  // column beside it, whose choices are short.
  CGridCtrlEx* g1 = GetGrid(101);
  CClsTextTable* texts = AppTexts();
  if (!g1 || !texts || !g1->m_hWnd) return;
  CFont font;
  const LOGFONT lf = texts->GetMainFont();
  font.CreateFontIndirect(&lf);
  CClientDC dc(g1);
  CFont* old = dc.SelectObject(&font);
  int widest = 0;
  // The column has to fit the longest of the five texts, not just those in use, since the user can
  // pick another at any time.
  for (const SChoice& c : kModeChoices) widest = std::max(widest, static_cast<int>(dc.GetTextExtent(texts->GetText(c.text)).cx));
  // The previous font goes back into the device context before `font` is destroyed, since GDI does
  // not delete a font that is still selected.
  dc.SelectObject(old);
  // Room for the cell's margins and the drop-down button.
  const int need = widest + DialogToPixels(RECT{0, 0, 18, 0}).right;
  const int mode = g1->GetColumnWidth(kColMode);
  // The column is only ever widened, so a layout that already has room stays as it is.
  if (need <= mode) return;
  const int destination = g1->GetColumnWidth(kColDestination);
  const int keep = DialogToPixels(RECT{0, 0, 90, 0}).right;
  // The destination column gives up width down to `keep` and no further. If the mode column grows
  // from 95 to 140 pixels, a destination of 250 with a keep of 90 gives all 45 and becomes 205;
  // one of 100 gives just 10, and the grid's columns grow by 35 in total.
  const int taken = std::min(need - mode, std::max(0, destination - keep));
  g1->SetColumnWidth(kColMode, need);
  g1->SetColumnWidth(kColDestination, destination - taken);
}

// Fills two maps with the same keys, the jack or kVoiceMessage: one holds the names shown in the
// list, the other the number texts as stored. Together they translate a stored number into its
// list entry. They are rebuilt with each fill because both depend on the current extension
// numbers.
void CViewExtFeature::BuildDestinationMaps() {
  m_destNames.RemoveAll();
  m_destNumbers.RemoveAll();
  CClsTextTable* texts = AppTexts();
  for (int j = 1; j <= kJacks; ++j) {
    m_destNames.Add(texts ? texts->FormatText(10729, JackExtNumber(ItemBuffer(), j)) : std::to_string(JackExtNumber(ItemBuffer(), j)), j);
    m_destNumbers.Add(std::to_string(JackExtNumber(ItemBuffer(), j)), j);
  }
  // On PBX kind 2 the voice message entry is left out of both maps, so a stored 725 is then no
  // known destination there unless a jack has that number.
  if (m_pbx != 2) {
    m_destNames.Add(AppText(10728), kVoiceMessage);
    m_destNumbers.Add(std::to_string(kVoiceMessage), kVoiceMessage);
  }
}

std::vector<std::string> CViewExtFeature::DestinationNames() const {
  std::vector<std::string> names;
  m_destNames.GetNamesByNumber(names);
  return names;
}

// Reads the mode from the cell and not from the buffer, which lags behind the grid until the
// controls are collected. The choice texts therefore have to differ from each other. A missing
// grid or a text that is no choice counts as mode 0.
int CViewExtFeature::ModeOfRow(int jack) const {
  CGridCtrlEx* g1 = GetGrid(101);
  const std::string text = g1 ? g1->GetItemText(kFirstJackRow + jack - 1, kColMode) : std::string();
  for (const SChoice& c : kModeChoices) {
    if (AppText(c.text) == text) return c.number;
  }
  return 0;
}

// Works like ModeOfRow, on the reminder column of the third grid; an unknown text counts as no
// reminder.
int CViewExtFeature::ReminderModeOfRow(int jack) const {
  CGridCtrlEx* g3 = GetGrid(103);
  const std::string text = g3 ? g3->GetItemText(kFirstJackRow + jack - 1, kColReminder) : std::string();
  for (const SChoice& c : kReminderChoices) {
    if (AppText(c.text) == text) return c.number;
  }
  return 0;
}

// Gives the destination in the form in which it is stored: the typed number for mode 3, the number
// behind the chosen name for modes 1 and 2, and an empty text for the rest.
std::string CViewExtFeature::DestinationOfCell(int jack) const {
  CGridCtrlEx* g1 = GetGrid(101);
  if (!g1) return {};
  const int row = kFirstJackRow + jack - 1;
  const int mode = ModeOfRow(jack);
  if (mode == 3) {
    const std::string text = g1->GetItemText(row, kColDestination);
    // The placeholder of an unused cell is display text and must not be stored as a number.
    return text == AppText(kTextNotApplicable) ? std::string() : text;
  }
  if (mode != 1 && mode != 2) return {};
  // The number text of the chosen name; a cell showing no destination name means jack 1.
  int target = 1;
  if (!m_destNames.LookupByName(g1->GetItemText(row, kColDestination), target)) target = 1;
  // With the entry of jack 3 chosen and 103 as its number, the result is "103"; the voice message
  // entry gives "725", which is not the number of a jack.
  return std::to_string(target == kVoiceMessage ? kVoiceMessage : JackExtNumber(ItemBuffer(), target));
}

std::string CViewExtFeature::ReminderOfCells(int jack) const {
  CGridCtrlEx* g3 = GetGrid(103);
  if (!g3 || ReminderModeOfRow(jack) == 0) return {};
  const int row = kFirstJackRow + jack - 1;
  const auto* time = dynamic_cast<const CGridCellDateTime*>(g3->GetCell(row, kColTime));
  // Without a date-time cell the row has no time to read, even if its mode asks for one; the
  // result is then empty.
  if (!time) return {};
  STime12 t = Time12Of(time->GetTime().wHour, time->GetTime().wMinute);
  // The cell holds the hour on the 12-hour clock, so the half day worked out from it means nothing
  // and is replaced by the choice in the neighbouring cell.
  t.halfDay = g3->GetItemText(row, kColAmPm) == AppText(10736) ? 1 : 0;
  return FormatTime12(t);
}

// Shapes the destination cell for the mode its row shows: a list for modes 1 and 2, a number field
// for 3, a read-only placeholder otherwise. `given` is a value in stored form that overrides what
// the cell and the buffer hold.
void CViewExtFeature::ShowDestination(int jack, const std::optional<std::string>& given) {
  CGridCtrlEx* g1 = GetGrid(101);
  if (!g1) return;
  const int row = kFirstJackRow + jack - 1;
  const int mode = ModeOfRow(jack);
  // The old cell tells which mode it was made for: a list means 1 or 2, a writable plain cell 3, a
  // read-only plain cell none. This must be read before SetCellType below replaces it.
  const bool choiceShown = dynamic_cast<CGridCellCombo*>(g1->GetCell(row, kColDestination)) != nullptr;
  const bool numberShown = !choiceShown && (g1->GetItemState(row, kColDestination) & GVIS_READONLY) == 0;
  std::string value;
  // The first match wins: the given value, then the cell's own content if it suits the new mode,
  // then the stored text if its mode is the one now chosen. Changing from mode 1 to 2 thus keeps
  // the chosen extension, while changing from 1 to 3 does not turn it into an outside number.
  if (given) {
    value = *given;
  } else if (((mode == 1 || mode == 2) && choiceShown) || (mode == 3 && numberShown)) {
    value = DestinationOfCell(jack);  // the cell keeps what the user chose
  } else if (static_cast<int>(ItemBuffer().GetNum(kItemFeForward, 36 * (jack - 1))) == mode) {
    value = ItemBuffer().GetText(kItemFeForward, 36 * (jack - 1) + 4, 32);
  }
  if (mode == 1 || mode == 2) {
    g1->SetCellType<CGridCellCombo>(row, kColDestination);
    if (auto* combo = dynamic_cast<CGridCellCombo*>(g1->GetCell(row, kColDestination))) {
      combo->SetStyle(CBS_DROPDOWNLIST);
      combo->SetOptions(DestinationNames());
      // Filter and length limit are set to 0 because the digit and star filter of a mode 3 cell
      // would not suit the names in the list.
      combo->SetInputFilter(0);
      combo->SetMaxLength(0);
    }
    // A destination that is none of the choices becomes jack 1's number.
    int target = 0;
    std::string name;
    // Goes from the number text to the key and from the key to the name. If either step fails, as
    // with an empty value, the name of jack 1 is taken.
    if (!m_destNumbers.LookupByName(value, target) || !m_destNames.LookupByNumber(target, name))
      m_destNames.LookupByNumber(1, name);
    g1->SetItemText(row, kColDestination, name);
    g1->SetItemState(row, kColDestination, 0);
    g1->SetItemFormat(row, kColDestination, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  } else {
    g1->SetCellType<CGridCell>(row, kColDestination);
    CGridCell* cell = g1->GetCell(row, kColDestination);
    if (mode == 3) {
      if (cell) {
        cell->SetInputFilter(kFilterDigits | kFilterStar);
        cell->SetMaxLength(32);
      }
      // A CO number holds what its cell's filter takes, whatever reached the cell.
      g1->SetItemText(row, kColDestination, FilterCellText(value, kFilterDigits | kFilterStar, m_model, UserDecimalSeparator()).substr(0, 32));
      g1->SetItemState(row, kColDestination, 0);
      g1->SetItemFormat(row, kColDestination, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    } else {
      g1->SetItemText(row, kColDestination, AppText(kTextNotApplicable));
      // The read-only state does more than block typing: the next call recognises by it that the
      // cell holds a placeholder and not a number.
      g1->SetItemState(row, kColDestination, GVIS_READONLY);
      g1->SetItemFormat(row, kColDestination, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
  }
}

// Shapes the AM/PM and time cells together, since both belong to one stored time. `given` has the
// same role as in ShowDestination.
void CViewExtFeature::ShowReminder(int jack, const std::optional<std::string>& given) {
  CGridCtrlEx* g3 = GetGrid(103);
  CClsTextTable* texts = AppTexts();
  if (!g3 || !texts) return;
  const int row = kFirstJackRow + jack - 1;
  const int mode = ReminderModeOfRow(jack);
  // Without a reminder both cells become plain and read-only. As the time cell is then no
  // date-time cell, switching a reminder on later takes the stored time from the buffer.
  if (mode != 1 && mode != 2) {
    for (int col : {kColAmPm, kColTime}) {
      g3->SetCellType<CGridCell>(row, col);
      g3->SetItemText(row, col, texts->GetText(kTextNotApplicable));
      g3->SetItemState(row, col, GVIS_READONLY);
      g3->SetItemFormat(row, col, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    return;
  }
  std::string text;
  // A given time comes first, then the time in the cells, so that changing between modes 1 and 2
  // keeps it, and last the stored one.
  if (given)
    text = *given;
  else if (dynamic_cast<CGridCellDateTime*>(g3->GetCell(row, kColTime)))
    text = ReminderOfCells(jack);  // the cells keep what the user set
  else
    text = ItemBuffer().GetText(kItemFeReminder, 12 * (jack - 1) + 4, 8);
  // The cell keeps the hour on the 12-hour clock; its AM/PM is the choice beside it.
  STime12 time;
  // A text that is no valid time, an empty one included, leaves a default time instead of a
  // half-parsed one.
  if (!ParseTime12(text, time)) time = {};
  g3->SetCellType<CGridCellCombo>(row, kColAmPm);
  if (auto* c = dynamic_cast<CGridCellCombo*>(g3->GetCell(row, kColAmPm))) {
    c->SetStyle(CBS_DROPDOWNLIST);
    c->SetOptions({texts->GetText(10735), texts->GetText(10736)});
  }
  g3->SetItemText(row, kColAmPm, texts->GetText(time.halfDay == 1 ? 10736 : 10735));
  g3->SetItemState(row, kColAmPm, 0);
  g3->SetItemFormat(row, kColAmPm, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  g3->SetCellType<CGridCellDateTime>(row, kColTime);
  if (auto* t = dynamic_cast<CGridCellDateTime*>(g3->GetCell(row, kColTime))) {
    t->SetStyle(DTS_TIMEFORMAT);
    SYSTEMTIME st{};
    // The cell takes a complete SYSTEMTIME, and a zeroed one has no valid date, so today's date
    // fills that part. ReminderOfCells reads back just the hour and minute.
    GetLocalTime(&st);
    st.wHour = static_cast<WORD>(time.hour);
    st.wMinute = static_cast<WORD>(time.minute);
    st.wSecond = 0;
    st.wMilliseconds = 0;
    t->SetTime(st);
  }
  g3->SetItemState(row, kColTime, 0);
  g3->SetItemFormat(row, kColTime, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
}

void CViewExtFeature::OnFilled() {
  const CItemBuffer& items = ItemBuffer();
  CGridCtrlEx* g2 = GetGrid(102);
  // Has to come before the loop, because ShowDestination looks the names up in these maps.
  BuildDestinationMaps();
  for (int j = 1; j <= kJacks; ++j) {
    const int i = j - 1;
    // A screening password shows only while it is set.
    if (g2 && HasPassword() && j <= m_kindLimit && items.GetNum(kItemFeScreenPassword, 8 * i) != 1)
      g2->SetCellValue(m_table.RowOfJack(j), kColPassword, "");
    // The cells that follow their switch, from the stored values.
    const DWORD mode = items.GetNum(kItemFeForward, 36 * i);
    // For modes 1 to 3 the stored text is passed explicitly; otherwise the content left in the
    // cell from before the fill would win over the buffer.
    ShowDestination(j, mode >= 1 && mode <= 3 ? std::optional<std::string>(items.GetText(kItemFeForward, 36 * i + 4, 32))
                                              : std::optional<std::string>());
    // The stored time is passed for the same reason. If the mode has no reminder, ShowReminder
    // returns before it uses the text.
    ShowReminder(j, items.GetText(kItemFeReminder, 12 * i + 4, 8));
    ShowDependent(j);
  }
  // Each grid is refreshed once after the loop instead of after each cell.
  for (const auto& g : Grids()) g->Refresh();
}

// Opens or closes the lock code cell according to the flag beside it. It reads the flag from the
// grid, so it works right after a click as well as after a fill.
void CViewExtFeature::ShowDependent(int jack) {
  const int row = kFirstJackRow + jack - 1;
  const std::string na = AppText(kTextNotApplicable);
  if (CGridCtrlEx* g2 = GetGrid(102)) {
    auto* c = dynamic_cast<CGridCellCheck*>(g2->GetCell(row, kColLockFlag));
    // A cell that is no check cell counts as off, which closes the code cell.
    const bool on = c && c->IsChecked();
    // Without its flag the masked cell holds no code and shows that it has none.
    if (!on) {
      g2->SetCellValue(row, kColLockCode, "");
      g2->SetItemText(row, kColLockCode, na);
    } else if (g2->GetItemText(row, kColLockCode) == na) {
      // Removes the placeholder when the flag goes on, so that it is not taken for a code. A code
      // already in the cell stays, since this also runs after a paste.
      g2->SetCellValue(row, kColLockCode, "");
    }
    g2->SetItemState(row, kColLockCode, on ? 0 : GVIS_READONLY);
    g2->SetItemFormat(row, kColLockCode, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
}

// Adds what the declared columns do not store. It reads the mode, the lock flag and the password
// back from the buffer, so those have to be collected before it runs. Where a cell is switched
// off, the loaded characters are put back so that the hidden value does not appear as a change.
void CViewExtFeature::OnCollected() {
  CItemBuffer& items = ItemBuffer();
  const CItemBuffer& loaded = LoadedItemBuffer();
  for (int j = 1; j <= kJacks; ++j) {
    const int i = j - 1;
    // The destination of the mode; none for cancel and do not disturb (a stored mode the list
    // does not offer keeps its destination as it is).
    if (items.GetNum(kItemFeForward, 36 * i) <= 4) items.SetText(kItemFeForward, 36 * i + 4, 32, DestinationOfCell(j));
    // A lock code only with its flag; without it the stored code stays as loaded.
    if (items.GetNum(kItemFeMessageLock, 8 * i) != 1)
      items.SetText(kItemFeMessageLock, 8 * i + 4, 4, loaded.GetText(kItemFeMessageLock, 8 * i + 4, 4));
    // The screening password's set flag follows its text; an empty one keeps the loaded characters.
    if (HasPassword() && j <= m_kindLimit) {
      // A text of any length sets the flag: "12" is stored with flag 1 and is then refused by
      // CheckFeatureCodes. An emptied cell gives flag 0 while the old characters stay behind it.
      // Jacks beyond m_kindLimit have no such cell and are left alone.
      const std::string pw = items.GetText(kItemFeScreenPassword, 8 * i + 4, 3);
      items.SetNum(kItemFeScreenPassword, 8 * i, pw.empty() ? 0 : 1);
      if (pw.empty()) items.SetText(kItemFeScreenPassword, 8 * i + 4, 3, loaded.GetText(kItemFeScreenPassword, 8 * i + 4, 3));
    }
    // The reminder time of its mode: hhmmP from the AM/PM choice and the time cell.
    items.SetText(kItemFeReminder, 12 * i + 4, 8, ReminderOfCells(j));
  }
}

// --- one jack's row ---------------------------------------------------------------------------------
SExtFeatureRecord CViewExtFeature::CollectRow(int jack) {
  if (jack < 1 || jack > kJacks) return {};
  // RecordOf reads just the buffer, so edits still in the grids have to be collected first or the
  // dialog would open with older values.
  CollectControls();
  return RecordOf(jack);
}

// Takes a snapshot of one jack from the buffer, with what the checks need of the other jacks. It
// does not collect the controls itself, which lets ValidateScreenData call it for jack after jack.
// Values that do not apply to the jack or model keep the record's defaults.
SExtFeatureRecord CViewExtFeature::RecordOf(int jack) const {
  SExtFeatureRecord r;
  if (jack < 1 || jack > kJacks) return r;
  const CItemBuffer& items = ItemBuffer();
  const int i = jack - 1;
  auto num = [&](DWORD item, int offset) { return static_cast<std::int32_t>(items.GetNum(item, offset)); };
  r.jack = jack;
  r.extNumber = JackExtNumber(items, jack);
  r.SetName(JackName(items, jack));
  // The mode has to be known before the next line, because it decides which of the three slots
  // takes the destination.
  r.mode = num(kItemFeForward, 36 * i);
  r.SetDestination(r.mode, items.GetText(kItemFeForward, 36 * i + 4, 32));
  // Reduces the modes of the jacks to 0 or 1, since CheckFeatureForwarding asks just whether a
  // destination is itself redirected. Jack 4 with mode 2 sets forwarding[3] to 1.
  for (int k = 0; k < kJacks; ++k) r.forwarding[k] = num(kItemFeForward, 36 * k) != 0 ? 1 : 0;
  r.pickupDeny = num(kItemFePickupDeny, 4 * i);
  r.waitIntercom = num(kItemFeWaitIntercom, 4 * i);
  r.waitOutside = num(kItemFeWaitOutside, 4 * i);
  r.dataSecurity = num(kItemFeDataSecurity, 4 * i);
  r.remoteLock = num(kItemRemoteLock, 4 * i);
  r.busyOverride = num(kItemFeBusyOverride, 4 * i);
  if (HasPassword() && jack <= m_kindLimit) {
    // Becomes 1 for a stored 1 and 0 for anything else, and the characters are copied only with
    // it, so old characters behind a cleared flag do not reach the dialog or the checks.
    r.passwordSet = num(kItemFeScreenPassword, 8 * i) == 1 ? 1 : 0;
    if (r.passwordSet) r.SetPassword(items.GetText(kItemFeScreenPassword, 8 * i + 4, 3));
  }
  r.login = num(kItemFeLogin, 4 * i);
  r.lockFlag = num(kItemFeMessageLock, 8 * i) == 1 ? 1 : 0;
  if (r.lockFlag) r.SetLockCode(items.GetText(kItemFeMessageLock, 8 * i + 4, 4));
  if (jack <= m_kindLimit) {
    r.pagingDeny = num(kItemFePagingDeny, 4 * i);
    r.roomMonitor = num(kItemFeRoomMonitor, 4 * i);
  }
  if (jack <= m_hotLimit) {
    r.hotFlag = num(kItemFeHotLine, 36 * i);
    r.SetHotNumber(items.GetText(kItemFeHotLine, 36 * i + 4, 32));
  }
  r.reminderMode = num(kItemFeReminder, 12 * i);
  r.SetReminderTime(r.reminderMode, items.GetText(kItemFeReminder, 12 * i + 4, 8));
  r.voiceMail = num(kItemFeVoiceMail, 4 * i);
  // Copies the numbers as raw bytes for ExtNumberOf: four leading bytes and 24 jacks of four
  // characters make 100. The smaller of the two sizes keeps the copy within the record's array.
  std::memcpy(r.extNumbers, items.Data() + items.OffsetOf(kItemExtNumbers), std::min<std::size_t>(sizeof r.extNumbers, 100));
  r.accessNine = num(kItemAccessNine, 0);
  return r;
}

// Writes a record back to the buffer and refills the screen, the reverse of RecordOf. The same
// limits decide which fields are written, so defaults that RecordOf left in fields that do not
// apply do not reach the items.
void CViewExtFeature::PutRow(const SExtFeatureRecord& r) {
  if (r.jack < 1 || r.jack > kJacks) return;
  CollectControls();  // the other rows' edits stay
  CItemBuffer& items = ItemBuffer();
  const int i = r.jack - 1;
  auto put = [&](DWORD item, int offset, std::int32_t value) { items.SetNum(item, offset, static_cast<DWORD>(value)); };
  put(kItemFeForward, 36 * i, r.mode);
  // Just the slot of the chosen mode is stored. Texts entered in the dialog for other modes are
  // dropped, and a mode without a slot stores an empty destination.
  items.SetText(kItemFeForward, 36 * i + 4, 32, r.Destination(r.mode));
  put(kItemFePickupDeny, 4 * i, r.pickupDeny);
  put(kItemFeWaitIntercom, 4 * i, r.waitIntercom);
  put(kItemFeWaitOutside, 4 * i, r.waitOutside);
  put(kItemFeDataSecurity, 4 * i, r.dataSecurity);
  put(kItemRemoteLock, 4 * i, r.remoteLock);
  put(kItemFeBusyOverride, 4 * i, r.busyOverride);
  if (HasPassword() && r.jack <= m_kindLimit) {
    put(kItemFeScreenPassword, 8 * i, r.passwordSet ? 1 : 0);
    // With the flag off the stored characters stay untouched; the lock code below is treated the
    // same way.
    if (r.passwordSet) items.SetText(kItemFeScreenPassword, 8 * i + 4, 3, r.Password());
  }
  put(kItemFeLogin, 4 * i, r.login);
  put(kItemFeMessageLock, 8 * i, r.lockFlag);
  if (r.lockFlag == 1) items.SetText(kItemFeMessageLock, 8 * i + 4, 4, r.LockCode());
  if (r.jack <= m_kindLimit) {
    put(kItemFePagingDeny, 4 * i, r.pagingDeny);
    put(kItemFeRoomMonitor, 4 * i, r.roomMonitor);
  }
  if (r.jack <= m_hotLimit) {
    put(kItemFeHotLine, 36 * i, r.hotFlag);
    items.SetText(kItemFeHotLine, 36 * i + 4, 32, r.HotNumber());
  }
  put(kItemFeReminder, 12 * i, r.reminderMode);
  items.SetText(kItemFeReminder, 12 * i + 4, 8, r.ReminderTime(r.reminderMode));
  put(kItemFeVoiceMail, 4 * i, r.voiceMail);
  FillControls();
}

// The result tells whether the jack number was valid, not whether something changed: it is true
// after a cancel as well, which leaves the buffer without the dialog's values.
bool CViewExtFeature::EditJack(int jack) {
  if (jack < 1 || jack > kJacks) return false;
  CDlgExtFeature dialog(this);
  dialog.SetRecord(CollectRow(jack));
  if (RunModalDialog(dialog, CDlgExtFeature::kHelpId) == IDOK) PutRow(dialog.GetRecord());
  return true;
}

// --- checks -------------------------------------------------------------------------------------------
int CViewExtFeature::ValidateScreenData(int& failedControl) {
  const CItemBuffer& items = ItemBuffer();
  const CItemBuffer& loaded = LoadedItemBuffer();
  // Cleared at the start so that ReportInvalidData cannot show the failure of an earlier run.
  m_failure = {};
  // Keeps what ReportInvalidData needs, marks the cell and returns the check's code as the rule
  // number. The tab index gives the grid's control id: tab 1 is grid 102.
  auto fail = [&](int tab, int jack, int column, UINT text, BYTE code, bool open = false) {
    m_failure = {text, code, open};
    failedControl = 101 + tab;
    SetFailedCell(m_table.RowOfJack(jack), column);
    return static_cast<int>(code);
  };
  // The checks stop at the first failure, so a lower jack is reported before a higher one, and
  // within a jack forwarding comes before the remote lock and the codes.
  for (int j = 1; j <= kJacks; ++j) {
    const int i = j - 1;
    const SExtFeatureRecord r = RecordOf(j);
    UINT text = 0;
    if (const EFeatureCheck c = CheckFeatureForwarding(r, m_model, text); c != EFeatureCheck::kNone)
      return fail(0, j, kColDestination, text, static_cast<BYTE>(c));
    // Complains only if the lock was switched on since loading and the jack has no extension
    // password. A lock that was already on when loaded does not block saving other changes. The
    // last argument makes the report lead to the screen where the password is set.
    if (items.GetNum(kItemRemoteLock, 4 * i) == 1 && loaded.GetNum(kItemRemoteLock, 4 * i) != 1 &&
        items.GetText(kItemExtPassword, 4 * i, 4).empty())
      return fail(1, j, kColRemoteLock, 10742, 0x12, true);
    if (const EFeatureCheck c = CheckFeatureCodes(r, HasPassword() && j <= m_kindLimit, text); c != EFeatureCheck::kNone)
      return fail(1, j, c == EFeatureCheck::kPassword ? kColPassword : kColLockCode, text, static_cast<BYTE>(c));
  }
  // A group that has jacks needs at least one with login value 0. If jacks 2 and 5 form group 3
  // and both have the value 1, the login cell of jack 2 is marked, the first of the group. A group
  // without jacks passes.
  for (int group = 1; group <= 8; ++group) {
    int first = 0;
    bool loggedIn = false;
    for (int j = 1; j <= kJacks; ++j) {
      if (static_cast<int>(items.GetNum(kItemExtGroups, 4 * (j - 1))) != group) continue;
      if (first == 0) first = j;
      loggedIn = loggedIn || items.GetNum(kItemFeLogin, 4 * (j - 1)) == 0;
    }
    if (first != 0 && !loggedIn) return fail(1, first, kColLogin, 10743, 0x16);
  }
  failedControl = 0;
  return 0;
}

void CViewExtFeature::ReportInvalidData(int rule) {
  (void)rule;
  // Works on a copy, so text, code and follow-up stay those of this failure while the modal
  // message box lets other messages through. The rule number is not needed, since m_failure holds
  // more detail.
  const SFailure f = m_failure;
  if (f.text == 0) return;
  ShowMessage(CDlgMessageDialog::kIconExclamation, 0, 0, AppText(f.text), MessageCode(f.code));
  // The extension password is set on the PT personal screen, offered as the menus offer it.
  if (f.openPersonal) {
    // Comes after the message has been closed, so the user has read the reason before the other
    // screen opens.
    if (CClsScreenHost* host = CClsScreenHost::Get()) host->GetScreenManager().OpenScreen(203, 111);
  }
}

// --- broadcasts -------------------------------------------------------------------------------------
void CViewExtFeature::OnItemChange(const SItemChange& change) {
  // Just these two items bring changes that matter here; others are left before the controls are
  // collected and refilled for nothing.
  if (change.itemId != 0x10000082 && change.itemId != 0x100001F7) return;
  const std::vector<SItemPatchEntry> patches = DecodeItemPatchRecord(change.bytes);
  if (patches.empty()) return;
  CollectControls();  // the user's edits stay
  for (const SItemPatchEntry& p : patches) {
    if (p.itemId != kItemFeDataSecurity && p.itemId != kItemExtGroups) continue;
    for (int i = 0; i < kJacks; ++i) {
      // A negative entry stands for a jack without a new value, whose current one stays.
      const std::int32_t v = p.first[static_cast<std::size_t>(i)];
      // Goes in through SetLoadedNum and not as a plain write to the edit buffer, because the
      // value comes from outside and is no edit made on this screen.
      if (v >= 0) SetLoadedNum(p.itemId, 4 * i, static_cast<DWORD>(v));
    }
  }
  FillControls();
}

void CViewExtFeature::OnGridNotify(CGridCtrlEx& grid, UINT code, int row, int col) {
  const int g = grid.GetDlgCtrlID();
  if (code == GVN_ROWPASTED) {
    // The pasted cells' dependent cells, with the values the copied row had.
    std::vector<int> rows, cols;
    grid.GetMarkedCells(rows, cols);
    // Sets, because several pasted cells may lie in the same row and its dependent cells are to be
    // shaped once per jack.
    std::set<int> destinations, reminders, others;
    for (std::size_t k = 0; k < rows.size(); ++k) {
      const int jack = rows[k] - kFirstJackRow + 1;
      // Header rows give a jack below 1 and are passed over.
      if (jack < 1 || jack > kJacks) continue;
      if (g == 101 && (cols[k] == kColMode || cols[k] == kColDestination)) destinations.insert(jack);
      if (g == 103 && cols[k] >= kColReminder && cols[k] <= kColTime) reminders.insert(jack);
      others.insert(jack);
    }
    // The remembered values are used only if the copied row belongs to this same grid. Otherwise
    // the cells are shaped from what they and the buffer hold.
    const bool same = m_copied.grid == g;
    // The pasted mode cell already shows the new mode at this point, and the remembered
    // destination is fitted to it: after copying a row in mode 1 with "104", the target's list
    // shows the entry of that number.
    for (int jack : destinations) ShowDestination(jack, same ? std::optional<std::string>(m_copied.destination) : std::nullopt);
    for (int jack : reminders) ShowReminder(jack, same ? std::optional<std::string>(m_copied.reminderTime) : std::nullopt);
    for (int jack : others) ShowDependent(jack);
  } else if (code == GVN_ENDLABELEDIT && row >= kFirstJackRow) {
    const int jack = row - kFirstJackRow + 1;
    // No value is passed here, so ShowDestination itself decides what of the old cell or the
    // stored text suits the new mode.
    if (g == 101 && col == kColMode) ShowDestination(jack);
    if (g == 103 && col == kColReminder) ShowReminder(jack);
    if (g == 102 && col == kColLockFlag) ShowDependent(jack);
  }
  grid.RedrawWindow();
}

LRESULT CViewExtFeature::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  const DWORD item = static_cast<DWORD>(wParam);
  if (message == WM_SCREEN_ITEMCHANGED && (item == kItemExtNumbers || item == kItemExtNames)) {
    // A forwarding destination stays on its jack and is shown under the jack's new number (either
    // label item re-reads both).
    CollectControls();
    // Row 0 is for the edited buffer and row 1 for the loaded one; 0 means that no jack was found.
    // The jacks have to be looked up before the base class handles the message, because once the
    // numbers are re-read the old text no longer leads to its jack.
    std::array<std::array<int, kJacks>, 2> targets{};
    for (int b = 0; b < 2; ++b) {
      const CItemBuffer& items = b == 0 ? ItemBuffer() : LoadedItemBuffer();
      for (int i = 0; i < kJacks; ++i) {
        // Modes 1 and 2 hold an extension number that can follow its jack; the outside number of
        // mode 3 has to stay as typed.
        const DWORD mode = items.GetNum(kItemFeForward, 36 * i);
        if (mode == 1 || mode == 2) targets[b][i] = JackOfNumber(items.GetText(kItemFeForward, 36 * i + 4, 32));
      }
    }
    const LRESULT result = CViewFormBase::WindowProc(message, wParam, lParam);
    for (int i = 0; i < kJacks; ++i) {
      // If jack 2 forwards to "103" and jack 3 changes from 103 to 203, targets[0][1] is 3 and the
      // text becomes "203". The voice message number belongs to no jack as a rule and then stays.
      if (targets[0][i] > 0) ItemBuffer().SetText(kItemFeForward, 36 * i + 4, 32, std::to_string(JackExtNumber(ItemBuffer(), targets[0][i])));
    }
    for (int i = 0; i < kJacks; ++i) {
      if (targets[1][i] <= 0) continue;
      // The loaded side is renumbered too, so that the new number alone does not look like an
      // edit. The edited text is set aside and put back around the call, which keeps the result of
      // the loop above whatever SetLoadedText does to this field.
      const std::string edited = ItemBuffer().GetText(kItemFeForward, 36 * i + 4, 32);
      SetLoadedText(kItemFeForward, 36 * i + 4, 32, std::to_string(JackExtNumber(ItemBuffer(), targets[1][i])));
      ItemBuffer().SetText(kItemFeForward, 36 * i + 4, 32, edited);
    }
    // Shows the renumbered destinations, and also rebuilds the rows from the buffer that was
    // collected at the start.
    FillControls();
    return result;
  }
  return CViewFormBase::WindowProc(message, wParam, lParam);
}

BOOL CViewExtFeature::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
  CGridCtrlEx* grid = hdr ? GetGrid(static_cast<int>(hdr->idFrom)) : nullptr;
  if (grid && hdr->code == GVN_ROWCOPIED) {
    // What a paste of the row gives its dependent cells.
    const auto* gv = reinterpret_cast<const NM_GRIDVIEW*>(lParam);
    const int jack = gv->iRow - kFirstJackRow + 1;
    // Cleared first, so that copying a header row does not leave the values of an earlier copy for
    // the next paste.
    m_copied = {};
    if (jack >= 1 && jack <= kJacks) {
      m_copied.grid = grid->GetDlgCtrlID();
      // Both values are taken in stored form from their own grids, whichever grid the row was
      // copied in; the recorded grid id decides in OnGridNotify whether they are used.
      m_copied.destination = DestinationOfCell(jack);
      m_copied.reminderTime = ReminderOfCells(jack);
    }
  }
  // The notification goes on to the base class as well, since remembering the values does not
  // replace its handling.
  return CViewFormBase::OnNotify(wParam, lParam, result);
}
