#include "console/screens/extension/ViewExtFeature.h"

#include "console/core/AppTexts.h"
#include "console/screens/extension/DlgExtFeature.h"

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
constexpr int kSavedItems = 15;
constexpr int kGridFrameWidth = 6;
constexpr COLORREF kGrey = RGB(192, 192, 192);
constexpr int kVoiceMessage = 725;

constexpr DWORD kItems[] = {kItemFeForward,      kItemFePickupDeny,  kItemFeWaitIntercom,   kItemFeWaitOutside,
                            kItemFeDataSecurity, kItemFeRemoteLock,  kItemFeBusyOverride,   kItemFeScreenPassword,
                            kItemFeLogin,        kItemFeMessageLock, kItemFePagingDeny,     kItemFeHotLine,
                            kItemFeRoomMonitor,  kItemFeReminder,    kItemFeVoiceMail,      kItemFeExtPassword,
                            kItemFeGroups,       kItemFeExtNumbers,  kItemFeExtNames,       kItemFeAccessNine};
constexpr DWORD kLabelItems[] = {kItemFeExtNumbers, kItemFeExtNames};
constexpr DWORD kSharedItems[] = {kItemFeDataSecurity, kItemFeRemoteLock};
constexpr UINT kTabTexts[] = {10695, 10695, 10695};  // "Feature %d"

constexpr SChoice kModeChoices[] = {{0, 10723}, {1, 10724}, {2, 10725}, {3, 10726}, {4, 10727}};
constexpr SChoice kLoginChoices[] = {{0, 10730}, {1, 10731}};
constexpr SChoice kReminderChoices[] = {{0, 10732}, {1, 10733}, {2, 10734}};
constexpr SChoice kVoiceMailChoices[] = {{0, 10737}, {1, 10738}, {2, 10739}};

// Grid columns of the values the screen keeps outside the declared fields.
constexpr int kColMode = 2, kColDestination = 3;                     // grid 1
constexpr int kColRemoteLock = 3, kColBusy = 4, kColLogin = 5, kColLockFlag = 6, kColLockCode = 7,
              kColPassword = 10;                                     // grid 2
constexpr int kColHotFlag = 2, kColHotNumber = 3, kColReminder = 4, kColAmPm = 5, kColTime = 6;  // grid 3

int AppModel() {
  CClsAppServices* app = CClsAppServices::Get();
  return app ? app->GetModel() : 0;
}
int AppPbxType() {
  CClsAppServices* app = CClsAppServices::Get();
  return app ? app->GetPbxType() : 0;
}
std::string FixedText(const std::int32_t* fields, std::size_t width) {
  const char* bytes = reinterpret_cast<const char*>(fields);
  return std::string(bytes, strnlen(bytes, width));
}
void SetFixedText(std::int32_t* fields, std::size_t fieldBytes, std::size_t width, const std::string& text) {
  std::memset(fields, 0, fieldBytes);
  std::memcpy(fields, text.data(), std::min(text.size(), width));
}

}  // namespace

// --- the record -------------------------------------------------------------------------------------
std::string SExtFeatureRecord::Name() const { return FixedText(name, 10); }
void SExtFeatureRecord::SetName(const std::string& text) { SetFixedText(name, sizeof name, 10, text); }
std::string SExtFeatureRecord::Destination(int forwardMode) const {
  return forwardMode >= 1 && forwardMode <= 3 ? FixedText(destination[forwardMode - 1], 32) : std::string();
}
void SExtFeatureRecord::SetDestination(int forwardMode, const std::string& text) {
  if (forwardMode >= 1 && forwardMode <= 3) SetFixedText(destination[forwardMode - 1], sizeof destination[0], 32, text);
}
std::string SExtFeatureRecord::Password() const { return FixedText(&password, 3); }
void SExtFeatureRecord::SetPassword(const std::string& text) { SetFixedText(&password, sizeof password, 3, text); }
std::string SExtFeatureRecord::LockCode() const { return FixedText(lockCode, 4); }
void SExtFeatureRecord::SetLockCode(const std::string& text) { SetFixedText(lockCode, sizeof lockCode, 4, text); }
std::string SExtFeatureRecord::HotNumber() const { return FixedText(hotNumber, 32); }
void SExtFeatureRecord::SetHotNumber(const std::string& text) { SetFixedText(hotNumber, sizeof hotNumber, 32, text); }
std::string SExtFeatureRecord::ReminderTime(int reminder) const {
  return reminder == 1 || reminder == 2 ? FixedText(reminderTime[reminder - 1], 5) : std::string();
}
void SExtFeatureRecord::SetReminderTime(int reminder, const std::string& text) {
  if (reminder == 1 || reminder == 2) SetFixedText(reminderTime[reminder - 1], sizeof reminderTime[0], 5, text);
}
int SExtFeatureRecord::ExtNumberOf(int j) const {
  if (j < 1 || j > 24) return 0;
  const char* bytes = reinterpret_cast<const char*>(extNumbers) + 4 + 4 * (j - 1);
  int number = 0;
  for (int i = 0; i < 4 && bytes[i] >= '0' && bytes[i] <= '9'; ++i) number = number * 10 + (bytes[i] - '0');
  return number;
}

bool IsLineAccessNumber(const std::string& number, int model, bool accessNine) {
  const std::string access = accessNine ? "9" : model == 13 ? "1" : "0";
  return number.rfind(access, 0) == 0 || number.rfind("81", 0) == 0 || number.rfind("82", 0) == 0 ||
         number.rfind("83", 0) == 0;
}

bool ParseReminderTime(const std::string& text, int& hour24, int& minute) {
  if (text.size() != 5 || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) return false;
  const int hour = (text[0] - '0') * 10 + (text[1] - '0');
  minute = (text[2] - '0') * 10 + (text[3] - '0');
  if (hour < 1 || hour > 12 || minute > 59 || text[4] > '1') return false;
  hour24 = text[4] == '1' ? (hour < 12 ? hour + 12 : hour) : (hour == 12 ? 0 : hour);
  return true;
}

std::string MakeReminderTime(int hour24, int minute, bool pm) {
  int hour = ((hour24 % 12) + 12) % 12;
  if (hour == 0) hour = 12;
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02d%02d%c", hour, std::clamp(minute, 0, 59), pm ? '1' : '0');
  return buf;
}

CViewExtFeature::CViewExtFeature() : CViewFormBase(kTemplate), m_model(AppModel()), m_pbx(AppPbxType()) {
  BuildTables();
}

void CViewExtFeature::BuildTables() {
  // Paging deny, room monitor and the password: 4 jacks on PBX kind 2 (not model 22); the hot
  // line: 4 jacks on model 22.
  m_kindLimit = m_pbx == 2 && m_model != 22 ? 4 : kJacks;
  m_hotLimit = m_model == 22 ? 4 : kJacks;
  const SGridColumn jack{.header = 10696, .width = 35, .kind = EGridCell::Fixed};
  const SGridColumn ext{.header = 10697, .width = 165, .kind = EGridCell::Fixed};
  const auto check = [](UINT header, int width) { return SGridColumn{.header = header, .width = width, .kind = EGridCell::Check}; };
  const auto combo = [](UINT header, int width) { return SGridColumn{.header = header, .width = width, .kind = EGridCell::Combo}; };
  // The destination cell changes its kind with the mode (a choice, a CO number or nothing).
  m_columns[0] = {jack, ext, combo(10699, 95), {.header = 10700, .width = 250},
                  check(10701, 65), check(10703, 65), check(10704, 65)};
  m_columns[1] = {jack, ext, check(10705, 65), check(10706, 65), check(10707, 65), combo(10709, 65), check(10711, 45),
                  {.header = 10712, .width = 60, .filter = kFilterDigits, .maxLength = 4, .noValue = TRUE},
                  check(10713, 65), check(10717, 65)};
  if (HasPassword())
    m_columns[1].push_back({.header = 10708, .width = 65, .filter = kFilterDigits, .maxLength = 3, .noValue = TRUE});
  m_columns[2] = {jack, ext, check(10715, 35),
                  {.header = 10716, .width = 250, .filter = kFilterDigits | kFilterStar | kFilterP, .maxLength = 32},
                  combo(10719, 75), combo(10720, 45), {.header = 0, .width = 60, .kind = EGridCell::Time},
                  combo(10721, 110)};
  // Header rows: group headers over the grouped columns, the others merged over all three rows.
  m_merges[0] = {{0, 0, 2, 0}, {0, 1, 2, 1}, {0, 2, 1, 3}, {0, 4, 2, 4}, {0, 5, 0, 6}, {1, 5, 2, 5}, {1, 6, 2, 6}};
  for (int c = 0; c < static_cast<int>(m_columns[1].size()); ++c) {
    if (c != 6 && c != 7) m_merges[1].push_back({0, c, 2, c});
  }
  m_merges[1].push_back({0, 6, 1, 7});
  m_merges[2] = {{0, 0, 2, 0}, {0, 1, 2, 1}, {0, 2, 1, 3}, {0, 4, 1, 6}, {2, 5, 2, 6}, {0, 7, 2, 7}};

  for (int g = 0; g < 3; ++g) {
    int width = kGridFrameWidth;
    for (const SGridColumn& c : m_columns[static_cast<std::size_t>(g)]) width += c.width;
    m_gridSpecs.push_back({.control = 101 + g,
                           .rect = {10, 72, width + 10, 72 + 3 * 17 + kJacks * 19 + 24},
                           .rows = kFirstJackRow + kJacks,
                           .fixedRows = kFirstJackRow,
                           .fixedColumns = 2,
                           .rowHeight = 19,
                           .columns = m_columns[static_cast<std::size_t>(g)],
                           .rowLabelBase = 0,
                           .merges = m_merges[static_cast<std::size_t>(g)],
                           .copyMode = TRUE,
                           .tableId = kScreenId + g * 1000});
  }
  auto field = [&](DWORD item, int offset, int stride, EFieldCodec codec, int grid, int column, int rows,
                   std::span<const SChoice> choices = {}, int width = 4, BYTE options = kFieldNone) {
    m_fields.push_back({.item = item, .offset = offset, .width = width, .codec = codec, .control = grid,
                        .column = column, .firstRow = kFirstJackRow, .rows = rows, .stride = stride,
                        .options = options, .choices = choices});
  };
  field(kItemFeForward, 0, 36, EFieldCodec::Choice, 101, kColMode, kJacks, kModeChoices);
  field(kItemFePickupDeny, 0, 4, EFieldCodec::Flag, 101, 4, kJacks);
  field(kItemFeWaitIntercom, 0, 4, EFieldCodec::Flag, 101, 5, kJacks);
  field(kItemFeWaitOutside, 0, 4, EFieldCodec::Flag, 101, 6, kJacks);
  field(kItemFeDataSecurity, 0, 4, EFieldCodec::Flag, 102, 2, kJacks);
  field(kItemFeRemoteLock, 0, 4, EFieldCodec::Flag, 102, kColRemoteLock, kJacks);
  field(kItemFeLogin, 0, 4, EFieldCodec::Choice, 102, kColLogin, kJacks, kLoginChoices);
  field(kItemFeMessageLock, 0, 8, EFieldCodec::Flag, 102, kColLockFlag, kJacks);
  field(kItemFeMessageLock, 4, 8, EFieldCodec::Text, 102, kColLockCode, kJacks, {}, 4, kFieldMasked);
  field(kItemFePagingDeny, 0, 4, EFieldCodec::Flag, 102, 8, m_kindLimit);
  field(kItemFeRoomMonitor, 0, 4, EFieldCodec::Flag, 102, 9, m_kindLimit);
  if (HasPassword())
    field(kItemFeScreenPassword, 4, 8, EFieldCodec::Text, 102, kColPassword, m_kindLimit, {}, 3, kFieldMasked);
  field(kItemFeHotLine, 0, 36, EFieldCodec::Flag, 103, kColHotFlag, m_hotLimit);
  field(kItemFeHotLine, 4, 36, EFieldCodec::Text, 103, kColHotNumber, m_hotLimit, {}, 32);
  field(kItemFeReminder, 0, 12, EFieldCodec::Choice, 103, kColReminder, kJacks, kReminderChoices);
  field(kItemFeVoiceMail, 0, 4, EFieldCodec::Choice, 103, 7, kJacks, kVoiceMailChoices);

  // Field ids: 101 to 105 on tab 1, 106 to 114 on tab 2, 115 to 120 on tab 3.
  const int fieldColumns[][3] = {{101, 101, 2}, {102, 101, 3}, {103, 101, 4}, {104, 101, 5}, {105, 101, 6},
                                 {106, 102, 2}, {107, 102, 3}, {108, 102, 4}, {110, 102, 5}, {111, 102, 6},
                                 {112, 102, 7}, {113, 102, 8}, {114, 102, 9}, {109, 102, 10}, {115, 103, 2},
                                 {116, 103, 3}, {117, 103, 4}, {118, 103, 5}, {119, 103, 6}, {120, 103, 7}};
  for (const auto& t : fieldColumns) {
    if (t[0] == 109 && !HasPassword()) continue;
    m_targets.push_back({.id = t[0], .control = t[1], .row = kFirstJackRow, .column = t[2]});
  }
  m_spec = {.screenId = kScreenId,
            .moduleCode = 0xA4,
            .templateId = kTemplate,
            .designSize = {797, 318},
            .items = kItems,
            .saveItems = std::span<const DWORD>(kItems, kSavedItems),
            .labelItems = kLabelItems,
            .sharedItems = kSharedItems,
            .fields = m_fields,
            .grids = m_gridSpecs,
            .focusTargets = m_targets,
            .siteLoad = 0x07,
            .siteSave = 0x08,
            .siteReload = 0x09,
            .invalidInputMessage = 0x06,
            .tabControl = kTabControl,
            .tabTexts = kTabTexts};
}

// --- life -----------------------------------------------------------------------------------------
int CViewExtFeature::ExtNumber(int jack) const {
  const CItemBuffer& items = ItemBuffer();
  const std::string text = items.GetText(kItemFeExtNumbers, 4 + 4 * (jack - 1), 4);
  int number = 0;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    number = number * 10 + (c - '0');
  }
  return number;
}

int CViewExtFeature::JackOfNumber(const std::string& text) const {
  for (int j = 1; j <= kJacks; ++j) {
    if (!text.empty() && std::to_string(ExtNumber(j)) == text) return j;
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
  for (const SChoice& c : kModeChoices) widest = std::max(widest, static_cast<int>(dc.GetTextExtent(texts->GetText(c.text)).cx));
  dc.SelectObject(old);
  // Room for the cell's margins and the drop-down button.
  const int need = widest + DialogToPixels(RECT{0, 0, 18, 0}).right;
  const int mode = g1->GetColumnWidth(kColMode);
  if (need <= mode) return;
  const int destination = g1->GetColumnWidth(kColDestination);
  const int keep = DialogToPixels(RECT{0, 0, 90, 0}).right;
  const int taken = std::min(need - mode, std::max(0, destination - keep));
  g1->SetColumnWidth(kColMode, need);
  g1->SetColumnWidth(kColDestination, destination - taken);
}

void CViewExtFeature::BuildDestinationMaps() {
  m_destNames.RemoveAll();
  m_destNumbers.RemoveAll();
  CClsTextTable* texts = AppTexts();
  for (int j = 1; j <= kJacks; ++j) {
    m_destNames.Add(texts ? texts->FormatText(10729, ExtNumber(j)) : std::to_string(ExtNumber(j)), j);
    m_destNumbers.Add(std::to_string(ExtNumber(j)), j);
  }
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

int CViewExtFeature::ModeOfRow(int jack) const {
  CGridCtrlEx* g1 = GetGrid(101);
  const std::string text = g1 ? g1->GetItemText(kFirstJackRow + jack - 1, kColMode) : std::string();
  for (const SChoice& c : kModeChoices) {
    if (AppText(c.text) == text) return c.number;
  }
  return 0;
}

int CViewExtFeature::ReminderModeOfRow(int jack) const {
  CGridCtrlEx* g3 = GetGrid(103);
  const std::string text = g3 ? g3->GetItemText(kFirstJackRow + jack - 1, kColReminder) : std::string();
  for (const SChoice& c : kReminderChoices) {
    if (AppText(c.text) == text) return c.number;
  }
  return 0;
}

std::string CViewExtFeature::DestinationOfCell(int jack) const {
  CGridCtrlEx* g1 = GetGrid(101);
  if (!g1) return {};
  const int row = kFirstJackRow + jack - 1;
  const int mode = ModeOfRow(jack);
  if (mode == 3) {
    const std::string text = g1->GetItemText(row, kColDestination);
    return text == AppText(kTextNotApplicable) ? std::string() : text;
  }
  if (mode != 1 && mode != 2) return {};
  // The number text of the chosen name; a cell showing no destination name means jack 1.
  int target = 1;
  if (!m_destNames.LookupByName(g1->GetItemText(row, kColDestination), target)) target = 1;
  return std::to_string(target == kVoiceMessage ? kVoiceMessage : ExtNumber(target));
}

std::string CViewExtFeature::ReminderOfCells(int jack) const {
  CGridCtrlEx* g3 = GetGrid(103);
  if (!g3 || ReminderModeOfRow(jack) == 0) return {};
  const int row = kFirstJackRow + jack - 1;
  const auto* time = dynamic_cast<const CGridCellDateTime*>(g3->GetCell(row, kColTime));
  if (!time) return {};
  return MakeReminderTime(time->GetTime().wHour, time->GetTime().wMinute, g3->GetItemText(row, kColAmPm) == AppText(10736));
}

void CViewExtFeature::ShowDestination(int jack, const std::optional<std::string>& given) {
  CGridCtrlEx* g1 = GetGrid(101);
  if (!g1) return;
  const int row = kFirstJackRow + jack - 1;
  const int mode = ModeOfRow(jack);
  const bool choiceShown = dynamic_cast<CGridCellCombo*>(g1->GetCell(row, kColDestination)) != nullptr;
  const bool numberShown = !choiceShown && (g1->GetItemState(row, kColDestination) & GVIS_READONLY) == 0;
  std::string value;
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
      combo->SetInputFilter(0);
      combo->SetMaxLength(0);
    }
    // A destination that is none of the choices becomes jack 1's number.
    int target = 0;
    std::string name;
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
      g1->SetItemState(row, kColDestination, GVIS_READONLY);
      g1->SetItemFormat(row, kColDestination, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
  }
}

void CViewExtFeature::ShowReminder(int jack, const std::optional<std::string>& given) {
  CGridCtrlEx* g3 = GetGrid(103);
  CClsTextTable* texts = AppTexts();
  if (!g3 || !texts) return;
  const int row = kFirstJackRow + jack - 1;
  const int mode = ReminderModeOfRow(jack);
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
  if (given)
    text = *given;
  else if (dynamic_cast<CGridCellDateTime*>(g3->GetCell(row, kColTime)))
    text = ReminderOfCells(jack);  // the cells keep what the user set
  else
    text = ItemBuffer().GetText(kItemFeReminder, 12 * (jack - 1) + 4, 8);
  int hour = 0, minute = 0;
  if (!ParseReminderTime(text, hour, minute)) hour = minute = 0;
  g3->SetCellType<CGridCellCombo>(row, kColAmPm);
  if (auto* c = dynamic_cast<CGridCellCombo*>(g3->GetCell(row, kColAmPm))) {
    c->SetStyle(CBS_DROPDOWNLIST);
    c->SetOptions({texts->GetText(10735), texts->GetText(10736)});
  }
  g3->SetItemText(row, kColAmPm, texts->GetText(hour > 11 ? 10736 : 10735));
  g3->SetItemState(row, kColAmPm, 0);
  g3->SetItemFormat(row, kColAmPm, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  g3->SetCellType<CGridCellDateTime>(row, kColTime);
  if (auto* t = dynamic_cast<CGridCellDateTime*>(g3->GetCell(row, kColTime))) {
    t->SetStyle(DTS_TIMEFORMAT);
    SYSTEMTIME st{};
    GetLocalTime(&st);
    st.wHour = static_cast<WORD>(hour);
    st.wMinute = static_cast<WORD>(minute);
    st.wSecond = 0;
    st.wMilliseconds = 0;
    t->SetTime(st);
  }
  g3->SetItemState(row, kColTime, 0);
  g3->SetItemFormat(row, kColTime, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
}

void CViewExtFeature::OnFilled() {
  CClsTextTable* texts = AppTexts();
  if (!texts) return;
  const CItemBuffer& items = ItemBuffer();
  CGridCtrlEx* g2 = GetGrid(102);
  BuildDestinationMaps();
  for (int j = 1; j <= kJacks; ++j) {
    const int row = kFirstJackRow + j - 1;
    const int i = j - 1;
    // Executive busy override is stored inverted: 0 allowed, shown on.
    if (g2) {
      if (auto* c = dynamic_cast<CGridCellCheck*>(g2->GetCell(row, kColBusy)))
        c->SetCheck(items.GetNum(kItemFeBusyOverride, 4 * i) == 0 ? 1 : 0);
      // A screening password shows only while it is set.
      if (HasPassword() && j <= m_kindLimit && items.GetNum(kItemFeScreenPassword, 8 * i) != 1)
        g2->SetCellValue(row, kColPassword, "");
    }
    // The cells that follow their switch, from the stored values.
    const DWORD mode = items.GetNum(kItemFeForward, 36 * i);
    ShowDestination(j, mode >= 1 && mode <= 3 ? std::optional<std::string>(items.GetText(kItemFeForward, 36 * i + 4, 32))
                                              : std::optional<std::string>());
    ShowReminder(j, items.GetText(kItemFeReminder, 12 * i + 4, 8));
    ShowDependent(j);
  }
  // Settings a jack does not have.
  for (const SScreenField& f : m_fields) {
    if (f.rows >= kJacks) continue;
    CGridCtrlEx* grid = GetGrid(f.control);
    if (!grid) continue;
    for (int row = kFirstJackRow + f.rows; row < kFirstJackRow + kJacks; ++row) {
      grid->SetCellType<CGridCell>(row, f.column);
      grid->SetItemText(row, f.column, texts->GetText(kTextNotApplicable));
      grid->SetItemFormat(row, f.column, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
      grid->SetItemState(row, f.column, GVIS_READONLY);
      grid->SetItemFgColour(row, f.column, CLR_DEFAULT);
    }
    grid->SetNoValueCells(kFirstJackRow + f.rows, f.column, kFirstJackRow + kJacks - 1, f.column, TRUE);
  }
  // Group headers in the top rows.
  if (CGridCtrlEx* g1 = GetGrid(101)) {
    g1->SetItemText(0, 2, texts->GetText(10698));
    g1->SetItemText(2, 2, texts->GetText(10699));
    g1->SetItemText(2, 3, texts->GetText(10700));
    g1->SetItemText(0, 5, texts->GetText(10702));
    g1->SetItemText(1, 5, texts->GetText(10703));
    g1->SetItemText(1, 6, texts->GetText(10704));
  }
  if (g2) {
    g2->SetItemText(0, 6, texts->GetText(10710));
    g2->SetItemText(2, 6, texts->GetText(10711));
    g2->SetItemText(2, 7, texts->GetText(10712));
  }
  if (CGridCtrlEx* g3 = GetGrid(103)) {
    g3->SetItemText(0, 2, texts->GetText(10714));
    g3->SetItemText(2, 2, texts->GetText(10715));
    g3->SetItemText(2, 3, texts->GetText(10716));
    g3->SetItemText(0, 4, texts->GetText(10718));
    g3->SetItemText(2, 4, texts->GetText(10719));
    g3->SetItemText(2, 5, texts->GetText(10720));
  }
  for (int g = 101; g <= 103; ++g) {
    if (CGridCtrlEx* grid = GetGrid(g)) {
      for (int r = 0; r < kFirstJackRow; ++r)
        for (int c = 2; c < grid->GetColumnCount(); ++c) grid->SetItemFormat(r, c, DT_CENTER | DT_VCENTER | DT_WORDBREAK);
    }
  }
  for (int g = 101; g <= 103; ++g) FitHeaderRows(g);
  LabelRows();
  for (const auto& g : Grids()) g->Refresh();
}

void CViewExtFeature::ShowDependent(int jack) {
  const int row = kFirstJackRow + jack - 1;
  const std::string na = AppText(kTextNotApplicable);
  if (CGridCtrlEx* g2 = GetGrid(102)) {
    auto* c = dynamic_cast<CGridCellCheck*>(g2->GetCell(row, kColLockFlag));
    const bool on = c && c->IsChecked();
    // Without its flag the masked cell holds no code and shows that it has none.
    if (!on) {
      g2->SetCellValue(row, kColLockCode, "");
      g2->SetItemText(row, kColLockCode, na);
    } else if (g2->GetItemText(row, kColLockCode) == na) {
      g2->SetCellValue(row, kColLockCode, "");
    }
    g2->SetItemState(row, kColLockCode, on ? 0 : GVIS_READONLY);
    g2->SetItemFormat(row, kColLockCode, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
  if (CGridCtrlEx* g3 = GetGrid(103)) {
    if (jack <= m_hotLimit) {
      auto* c = dynamic_cast<CGridCellCheck*>(g3->GetCell(row, kColHotFlag));
      const bool on = c && c->IsChecked();
      g3->SetItemState(row, kColHotNumber, on ? 0 : GVIS_READONLY);
      g3->SetItemFgColour(row, kColHotNumber, on ? CLR_DEFAULT : kGrey);
    }
  }
}

void CViewExtFeature::LabelRows() {
  CClsTextTable* texts = AppTexts();
  if (!texts) return;
  for (int j = 1; j <= kJacks; ++j) {
    const int number = ExtNumber(j);
    const std::string name = ItemBuffer().GetText(kItemFeExtNames, 10 * (j - 1), 10);
    const std::string jack = texts->FormatText(10240, j);
    const std::string ext = name.empty() ? texts->FormatText(10243, number) : texts->FormatText(10722, name, number);
    for (int g = 101; g <= 103; ++g) {
      if (CGridCtrlEx* grid = GetGrid(g)) {
        const int row = kFirstJackRow + j - 1;
        grid->SetItemText(row, 0, jack);
        grid->SetItemText(row, 1, ext);
        grid->SetItemFormat(row, 0, DT_CENTER | DT_SINGLELINE | DT_VCENTER);
        grid->SetItemFormat(row, 1, DT_CENTER | DT_SINGLELINE | DT_VCENTER);
      }
    }
  }
}

void CViewExtFeature::OnCollected() {
  CItemBuffer& items = ItemBuffer();
  const CItemBuffer& loaded = LoadedItemBuffer();
  CGridCtrlEx* g2 = GetGrid(102);
  for (int j = 1; j <= kJacks; ++j) {
    const int i = j - 1;
    const int row = kFirstJackRow + i;
    // The destination of the mode; none for cancel and do not disturb.
    items.SetText(kItemFeForward, 36 * i + 4, 32, DestinationOfCell(j));
    if (g2) {
      auto* c = dynamic_cast<CGridCellCheck*>(g2->GetCell(row, kColBusy));
      items.SetNum(kItemFeBusyOverride, 4 * i, c && c->IsChecked() ? 0 : 1);
    }
    // A lock code only with its flag; without it the stored code stays as loaded.
    if (items.GetNum(kItemFeMessageLock, 8 * i) != 1)
      items.SetText(kItemFeMessageLock, 8 * i + 4, 4, loaded.GetText(kItemFeMessageLock, 8 * i + 4, 4));
    // The screening password's set flag follows its text; an empty one keeps the loaded characters.
    if (HasPassword() && j <= m_kindLimit) {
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
  SExtFeatureRecord r;
  if (jack < 1 || jack > kJacks) return r;
  CollectControls();
  const CItemBuffer& items = ItemBuffer();
  const int i = jack - 1;
  auto num = [&](DWORD item, int offset) { return static_cast<std::int32_t>(items.GetNum(item, offset)); };
  r.jack = jack;
  r.extNumber = ExtNumber(jack);
  r.SetName(items.GetText(kItemFeExtNames, 10 * i, 10));
  r.mode = num(kItemFeForward, 36 * i);
  r.SetDestination(r.mode, items.GetText(kItemFeForward, 36 * i + 4, 32));
  for (int k = 0; k < kJacks; ++k) r.forwarding[k] = num(kItemFeForward, 36 * k) != 0 ? 1 : 0;
  r.pickupDeny = num(kItemFePickupDeny, 4 * i);
  r.waitIntercom = num(kItemFeWaitIntercom, 4 * i);
  r.waitOutside = num(kItemFeWaitOutside, 4 * i);
  r.dataSecurity = num(kItemFeDataSecurity, 4 * i);
  r.remoteLock = num(kItemFeRemoteLock, 4 * i);
  r.busyOverride = num(kItemFeBusyOverride, 4 * i);
  if (HasPassword() && jack <= m_kindLimit) {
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
  std::memcpy(r.extNumbers, items.Data() + items.OffsetOf(kItemFeExtNumbers), std::min<std::size_t>(sizeof r.extNumbers, 100));
  r.accessNine = num(kItemFeAccessNine, 0);
  return r;
}

void CViewExtFeature::PutRow(const SExtFeatureRecord& r) {
  if (r.jack < 1 || r.jack > kJacks) return;
  CollectControls();  // the other rows' edits stay
  CItemBuffer& items = ItemBuffer();
  const int i = r.jack - 1;
  auto put = [&](DWORD item, int offset, std::int32_t value) { items.SetNum(item, offset, static_cast<DWORD>(value)); };
  put(kItemFeForward, 36 * i, r.mode);
  items.SetText(kItemFeForward, 36 * i + 4, 32, r.Destination(r.mode));
  put(kItemFePickupDeny, 4 * i, r.pickupDeny);
  put(kItemFeWaitIntercom, 4 * i, r.waitIntercom);
  put(kItemFeWaitOutside, 4 * i, r.waitOutside);
  put(kItemFeDataSecurity, 4 * i, r.dataSecurity);
  put(kItemFeRemoteLock, 4 * i, r.remoteLock);
  put(kItemFeBusyOverride, 4 * i, r.busyOverride);
  if (HasPassword() && r.jack <= m_kindLimit) {
    put(kItemFeScreenPassword, 8 * i, r.passwordSet ? 1 : 0);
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

bool CViewExtFeature::EditJack(int jack) {
  if (jack < 1 || jack > kJacks) return false;
  CDlgExtFeature dialog(this);
  dialog.SetRecord(CollectRow(jack));
  if (RunModalDialog(dialog, CDlgExtFeature::kHelpId) == IDOK) PutRow(dialog.GetRecord());
  return true;
}

bool CViewExtFeature::EditRowOfLabel(CGridCtrlEx& grid, int row) {
  (void)grid;
  return EditJack(row - kFirstJackRow + 1);
}

// --- checks -------------------------------------------------------------------------------------------
int CViewExtFeature::ValidateScreenData(int& failedControl) {
  const CItemBuffer& items = ItemBuffer();
  const CItemBuffer& loaded = LoadedItemBuffer();
  m_failure = {};
  auto fail = [&](int tab, int jack, int column, UINT text, BYTE code, bool open = false) {
    m_failure = {text, code, open};
    failedControl = 101 + tab;
    SetFailedCell(kFirstJackRow + jack - 1, column);
    return static_cast<int>(code);
  };
  const bool accessNine = items.GetNum(kItemFeAccessNine, 0) != 0;
  for (int j = 1; j <= kJacks; ++j) {
    const int i = j - 1;
    const DWORD mode = items.GetNum(kItemFeForward, 36 * i);
    const std::string dest = items.GetText(kItemFeForward, 36 * i + 4, 32);
    if (mode == 1 || mode == 2) {
      const int k = JackOfNumber(dest);
      if (k >= 1 && items.GetNum(kItemFeForward, 36 * (k - 1)) != 0) return fail(0, j, kColDestination, 10741, 0x01);
    }
    if (mode == 3 && !IsLineAccessNumber(dest, m_model, accessNine)) return fail(0, j, kColDestination, 10740, 0x02);
    if (items.GetNum(kItemFeRemoteLock, 4 * i) == 1 && loaded.GetNum(kItemFeRemoteLock, 4 * i) != 1 &&
        items.GetText(kItemFeExtPassword, 4 * i, 4).empty())
      return fail(1, j, kColRemoteLock, 10742, 0x12, true);
    if (HasPassword() && j <= m_kindLimit && items.GetNum(kItemFeScreenPassword, 8 * i) == 1) {
      const std::size_t n = items.GetText(kItemFeScreenPassword, 8 * i + 4, 3).size();
      if (n != 0 && n != 3) return fail(1, j, kColPassword, 10246, 0x03);
    }
    if (items.GetNum(kItemFeMessageLock, 8 * i) == 1) {
      const std::string code = items.GetText(kItemFeMessageLock, 8 * i + 4, 4);
      if (code.size() != 4 || !std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return fail(1, j, kColLockCode, 10246, 0x04);
      const int value = std::atoi(code.c_str());
      if (value < 4000 || value > 9999) return fail(1, j, kColLockCode, 10245, 0x05);
    }
  }
  for (int group = 1; group <= 8; ++group) {
    int first = 0;
    bool loggedIn = false;
    for (int j = 1; j <= kJacks; ++j) {
      if (static_cast<int>(items.GetNum(kItemFeGroups, 4 * (j - 1))) != group) continue;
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
  const SFailure f = m_failure;
  if (f.text == 0) return;
  ShowMessage(CDlgMessageDialog::kIconExclamation, 0, 0, AppText(f.text), MessageCode(f.code));
  // The extension password is set on the PT personal screen, offered as the menus offer it.
  if (f.openPersonal) {
    if (CClsScreenHost* host = CClsScreenHost::Get()) host->GetScreenManager().OpenScreen(203, 111);
  }
}

// --- broadcasts -------------------------------------------------------------------------------------
void CViewExtFeature::OnItemChange(const SItemChange& change) {
  if (change.itemId != 0x10000082 && change.itemId != 0x100001F7) return;
  const std::vector<SItemPatchEntry> patches = DecodeItemPatchRecord(change.bytes);
  if (patches.empty()) return;
  CollectControls();  // the user's edits stay
  for (const SItemPatchEntry& p : patches) {
    if (p.itemId != kItemFeDataSecurity && p.itemId != kItemFeGroups) continue;
    for (int i = 0; i < kJacks; ++i) {
      const std::int32_t v = p.first[static_cast<std::size_t>(i)];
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
    std::set<int> destinations, reminders, others;
    for (std::size_t k = 0; k < rows.size(); ++k) {
      const int jack = rows[k] - kFirstJackRow + 1;
      if (jack < 1 || jack > kJacks) continue;
      if (g == 101 && (cols[k] == kColMode || cols[k] == kColDestination)) destinations.insert(jack);
      if (g == 103 && cols[k] >= kColReminder && cols[k] <= kColTime) reminders.insert(jack);
      others.insert(jack);
    }
    const bool same = m_copied.grid == g;
    for (int jack : destinations) ShowDestination(jack, same ? std::optional<std::string>(m_copied.destination) : std::nullopt);
    for (int jack : reminders) ShowReminder(jack, same ? std::optional<std::string>(m_copied.reminderTime) : std::nullopt);
    for (int jack : others) ShowDependent(jack);
  } else if (code == GVN_ENDLABELEDIT && row >= kFirstJackRow) {
    const int jack = row - kFirstJackRow + 1;
    if (g == 101 && col == kColMode) ShowDestination(jack);
    if (g == 103 && col == kColReminder) ShowReminder(jack);
    if ((g == 102 && col == kColLockFlag) || (g == 103 && col == kColHotFlag)) ShowDependent(jack);
  }
  grid.RedrawWindow();
}

// --- fields -----------------------------------------------------------------------------------------
int CViewExtFeature::FocusRequestedControl(int asked, bool atLoad) {
  const int fieldId = asked == 0 ? 101 : asked;
  const bool known = std::any_of(m_targets.begin(), m_targets.end(), [&](const SFocusTarget& t) { return t.id == fieldId; });
  if (known) {
    FocusControl(fieldId);
    if (CGridCtrlEx* grid = GetGrid(101 + CurrentTab())) grid->SetFocus();
  } else {
    // A field the screen does not show (the password on model 14, an id past the last): its tab.
    const int tab = fieldId <= 105 ? 0 : fieldId <= 114 ? 1 : 2;
    if (tab != CurrentTab()) SelectTab(tab);
  }
  return RequestedNote(asked, atLoad);
}

LRESULT CViewExtFeature::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  const DWORD item = static_cast<DWORD>(wParam);
  if (message == WM_SCREEN_ITEMCHANGED && (item == kItemFeExtNumbers || item == kItemFeExtNames)) {
    // A forwarding destination stays on its jack and is shown under the jack's new number (either
    // label item re-reads both).
    CollectControls();
    std::array<std::array<int, kJacks>, 2> targets{};
    for (int b = 0; b < 2; ++b) {
      const CItemBuffer& items = b == 0 ? ItemBuffer() : LoadedItemBuffer();
      for (int i = 0; i < kJacks; ++i) {
        const DWORD mode = items.GetNum(kItemFeForward, 36 * i);
        if (mode == 1 || mode == 2) targets[b][i] = JackOfNumber(items.GetText(kItemFeForward, 36 * i + 4, 32));
      }
    }
    const LRESULT result = CViewFormBase::WindowProc(message, wParam, lParam);
    for (int i = 0; i < kJacks; ++i) {
      if (targets[0][i] > 0) ItemBuffer().SetText(kItemFeForward, 36 * i + 4, 32, std::to_string(ExtNumber(targets[0][i])));
    }
    for (int i = 0; i < kJacks; ++i) {
      if (targets[1][i] <= 0) continue;
      const std::string edited = ItemBuffer().GetText(kItemFeForward, 36 * i + 4, 32);
      SetLoadedText(kItemFeForward, 36 * i + 4, 32, std::to_string(ExtNumber(targets[1][i])));
      ItemBuffer().SetText(kItemFeForward, 36 * i + 4, 32, edited);
    }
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
    m_copied = {};
    if (jack >= 1 && jack <= kJacks) {
      m_copied.grid = grid->GetDlgCtrlID();
      m_copied.destination = DestinationOfCell(jack);
      m_copied.reminderTime = ReminderOfCells(jack);
    }
  }
  if (grid && hdr->code == GVN_SELCHANGED) {
    const auto* gv = reinterpret_cast<const NM_GRIDVIEW*>(lParam);
    if (gv->iRow < 0 || gv->iColumn < 0) return TRUE;
    int note = 0;
    for (const SFocusTarget& t : m_targets) {
      if (t.control == grid->GetDlgCtrlID() && t.column == gv->iColumn) note = t.id;
    }
    if (note == 102 || note == 112 || note == 116 || note == 118) --note;
    if (note == 119) note = 117;
    SetNoteLine(note);
    ScrollCellIntoView(*grid, gv->iRow, gv->iColumn);
    return TRUE;
  }
  return CViewFormBase::OnNotify(wParam, lParam, result);
}
