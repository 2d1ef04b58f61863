#include "console/screens/extension/ViewExtPTPersonal.h"

#include <climits>
#include <cstddef>

#include "console/core/AppTexts.h"
#include "console/core/ui/DlgMessageDialog.h"
#include "console/shell/GridInputFilter.h"

IMPLEMENT_DYNCREATE(CViewExtPTPersonal, CViewFormBase)

// Preferred line: none, intercom, CO 1 to CO 3 (stored as kind 2 with the line's number).
const std::array<SChoice, 5> kPtLineChoices = {{{0, 10805}, {1, 10806}, {2, 10807}, {3, 10808}, {4, 10809}}};
const std::array<SChoice, 2> kPtIntercomChoices = {{{0, 10810}, {1, 10811}}};
const std::array<SChoice, 3> kPtWaitingToneChoices = {{{0, 10812}, {1, 10813}, {2, 10814}}};
const std::array<SChoice, 3> kPtScreeningChoices = {{{0, 10815}, {1, 10816}, {2, 10817}}};

namespace {

using V = CViewExtPTPersonal;
using R = SExtPTPersonalRecord;
constexpr int kSavedItems = 8;
constexpr DWORD kItems[] = {kItemExtPassword,     kItemPtLineOut,     kItemPtLineIn,     kItemPtRinging,
                            kItemPtIntercomAlert, kItemPtWaitingTone, kItemPtScreening,  kItemRemoteLock,
                            kItemExtNumbers,      kItemExtNames};
// The lock entries come from the extension feature screen; the labels from the main screen.
constexpr DWORD kLabelItems[] = {kItemRemoteLock, kItemExtNumbers, kItemExtNames};
constexpr DWORD kSharedItems[] = {kItemExtPassword, kItemRemoteLock};
constexpr UINT kTabTexts[] = {10797, 10800};
constexpr DWORD kNotModel14 = kAllModels & ~Models({14});
constexpr EJackLimit kKind2 = EJackLimit::Kind2;

constexpr SScreenField PairChoice(DWORD item) {
  return {.item = item, .codec = EFieldCodec::PairChoice, .choices = kPtLineChoices};
}
// Outside line ringing: CO n is value n - 1 of the jack's eight (the others are kept).
constexpr SScreenField Ringing(int co) { return FlagField(kItemPtRinging, 0, 4 * (co - 1)); }

const SJackColumnSpec kColumns[] = {
    {.grid = 1, .column = 2, .width = 80, .fieldId = 101, .header = 10798, .limit = kKind2, .field = PairChoice(kItemPtLineOut), .stride = 8},
    {.grid = 1, .column = 3, .width = 80, .fieldId = 102, .header = 10799, .limit = kKind2, .field = PairChoice(kItemPtLineIn), .stride = 8},
    {.grid = 1, .column = 4, .width = 80, .fieldId = 103, .limit = kKind2, .field = Ringing(1), .stride = 32},
    {.grid = 1, .column = 5, .width = 80, .fieldId = 104, .limit = kKind2, .field = Ringing(2), .stride = 32, .noteKey = 103},
    {.grid = 1, .column = 6, .width = 80, .fieldId = 105, .limit = kKind2, .field = Ringing(3), .stride = 32, .noteKey = 103},
    {.grid = 2, .column = V::kPasswordColumn, .width = 65, .fieldId = 111, .header = 10796,
     .field = {.item = kItemExtPassword, .width = 4, .codec = EFieldCodec::Text, .options = kFieldMasked},
     .filter = kFilterDigits, .maxLength = 4, .noValue = TRUE},
    {.grid = 2, .column = 3, .width = 85, .fieldId = 112, .header = 10802, .limit = kKind2,
     .field = ChoiceField(kItemPtIntercomAlert, 0, kPtIntercomChoices)},
    {.grid = 2, .column = 4, .width = 115, .fieldId = 113, .header = 10803, .limit = kKind2,
     .field = ChoiceField(kItemPtWaitingTone, 0, kPtWaitingToneChoices)},
    {.grid = 2, .column = 5, .width = 100, .fieldId = 114, .header = 10804, .limit = kKind2, .models = kNotModel14,
     .field = ChoiceField(kItemPtScreening, 0, kPtScreeningChoices)},
};
// The three ringing columns under one header, CO 1 to CO 3 below it.
constexpr SJackHeader kHeaders[] = {{1, 0, 4, 0, 6, 10801}, {1, 1, 4, 1, 4, 10807}, {1, 1, 5, 1, 5, 10808},
                                    {1, 1, 6, 1, 6, 10809}};
// The ringing columns' ids show CO 1's; an id without a column of its own selects its tab.
constexpr SFieldAlias kAliases[] = {{104, 110, 103}};
constexpr SFieldTab kFieldTabs[] = {{INT_MIN, 110, 0}, {111, INT_MAX, 1}};
constexpr int kHeaderRowHeight = 24;  // three lines of a header in two rows

constexpr SJackTableShape kShape = {.screenId = V::kScreenId,
                                    .grids = 2,
                                    .fixedRows = V::kFirstJackRow,
                                    .left = 10,
                                    .top = 72,
                                    .bottom = 72 + 2 * kHeaderRowHeight + V::kJacks * 20 + 4,
                                    .rowHeight = 20,
                                    .headerHeight = kHeaderRowHeight,
                                    .jackHeader = 10794,
                                    .extHeader = 10795,
                                    .namedText = 10622,
                                    .tableIdPerGrid = TRUE,
                                    .columns = kColumns,
                                    .headers = kHeaders,
                                    .aliases = kAliases,
                                    .tabs = kFieldTabs};

// Every password (field 5: the sixth column) empty or of four characters, with its code on every
// flow.
constexpr SFieldRule kRules[] = {{.rule = ERule::ZeroOrLength, .field = 5, .low = 4, .text = 10246, .onOk = 0x01,
                                  .onApply = 0x01, .onCancel = 0x01}};

// The record of the one-jack dialog: the jack's settings, and the passwords of jacks 1 to 8.
constexpr auto RecordValues() {
  std::array<SRecordValue, 17> v{};
  v[0] = {.recordOffset = offsetof(R, lineOut), .item = kItemPtLineOut, .offset = 0, .stride = 8,
          .value = ERecordValue::PairChoice, .limit = kKind2};
  v[1] = {.recordOffset = offsetof(R, lineIn), .item = kItemPtLineIn, .offset = 0, .stride = 8,
          .value = ERecordValue::PairChoice, .limit = kKind2};
  for (int co = 0; co < 3; ++co)
    v[static_cast<std::size_t>(2 + co)] = {.recordOffset = static_cast<int>(offsetof(R, ringing)) + 4 * co, .item = kItemPtRinging,
                                           .offset = 4 * co, .stride = 32, .value = ERecordValue::OnlyOne, .limit = kKind2};
  v[5] = {.recordOffset = offsetof(R, password), .item = kItemExtPassword, .offset = 0, .stride = 4,
          .value = ERecordValue::Text, .width = 4, .size = 8};
  v[6] = {.recordOffset = offsetof(R, intercomAlert), .item = kItemPtIntercomAlert, .offset = 0, .stride = 4, .limit = kKind2};
  v[7] = {.recordOffset = offsetof(R, waitingTone), .item = kItemPtWaitingTone, .offset = 0, .stride = 4, .limit = kKind2};
  v[8] = {.recordOffset = offsetof(R, screening), .item = kItemPtScreening, .offset = 0, .stride = 4, .limit = kKind2,
          .models = kNotModel14};
  for (int j = 0; j < 8; ++j)
    v[static_cast<std::size_t>(9 + j)] = {.recordOffset = static_cast<int>(offsetof(R, passwords)) + 4 * j,
                                          .item = kItemExtPassword, .offset = 4 * j, .stride = 0,
                                          .value = ERecordValue::Text, .width = 4, .size = 4, .readOnly = TRUE};
  return v;
}
constexpr auto kRecordValues = RecordValues();

}  // namespace

CViewExtPTPersonal::CViewExtPTPersonal() : CViewFormBase(kTemplate) {
  // The password cells of the jacks, where a refused password puts the focus.
  for (int j = 1; j <= kJacks; ++j)
    m_targets.push_back({.id = kPasswordTarget + j, .control = 102, .row = kFirstJackRow + j - 1, .column = kPasswordColumn});
  m_spec = {.screenId = kScreenId,
            .moduleCode = 0x8E,
            .templateId = kTemplate,
            .designSize = {645, 318},
            .items = kItems,
            .saveItems = std::span<const DWORD>(kItems, kSavedItems),
            .labelItems = kLabelItems,
            .sharedItems = kSharedItems,
            .focusTargets = m_targets,
            .siteLoad = 0x04,
            .siteSave = 0x05,
            .siteReload = 0x04,
            .invalidInputMessage = 0x03,
            .tabControl = kTabControl,
            .tabTexts = kTabTexts,
            .rules = kRules,
            .checkOnlyChanged = TRUE};
  m_table.Build(kShape, m_spec);
}

// --- checks and save --------------------------------------------------------------------------------
int CViewExtPTPersonal::ValidateScreenData(int& failedControl) {
  // No two passwords of jacks 1 to 8 alike (empty ones never count).
  const CItemBuffer& items = ItemBuffer();
  for (int j = 1; j <= kJacks; ++j) {
    const std::string pw = items.GetText(kItemExtPassword, 4 * (j - 1), 4);
    if (pw.empty()) continue;
    for (int k = 1; k < j; ++k) {
      if (items.GetText(kItemExtPassword, 4 * (k - 1), 4) == pw) {
        failedControl = kPasswordTarget + j;
        return 2;
      }
    }
  }
  return 0;
}

void CViewExtPTPersonal::ReportInvalidData(int) {
  ShowMessage(CDlgMessageDialog::kIconExclamation, 0, 0, AppText(10820), MessageCode(0x02));
}

bool CViewExtPTPersonal::ConfirmSave() {
  CItemBuffer& items = ItemBuffer();
  const CItemBuffer& loaded = LoadedItemBuffer();
  int changedJack = 0;
  for (int j = 1; j <= kJacks && changedJack == 0; ++j) {
    if (items.GetText(kItemExtPassword, 4 * (j - 1), 4) != loaded.GetText(kItemExtPassword, 4 * (j - 1), 4))
      changedJack = j;
  }
  bool locked = false;
  for (int j = 1; j <= kJacks; ++j) locked = locked || items.GetNum(kItemRemoteLock, 4 * (j - 1)) == 1;
  if (changedJack == 0 || !locked) return true;
  CClsTextTable* texts = AppTexts();
  const std::string question = texts ? texts->JoinTexts(10821, 10822, "\n") : std::string();
  if (ShowMessage(CDlgMessageDialog::kIconQuestion, 4, 0, question, "") != IDYES) {
    FocusControl(kPasswordTarget + changedJack);
    if (CGridCtrlEx* grid = GetGrid(102)) grid->SetFocus();
    return false;
  }
  for (int j = 1; j <= kJacks; ++j) items.SetNum(kItemRemoteLock, 4 * (j - 1), 0);
  return true;
}

// --- the one-jack dialog --------------------------------------------------------------------------------
SExtPTPersonalRecord CViewExtPTPersonal::RecordOf(int jack) {
  SExtPTPersonalRecord r;
  m_table.RowToRecord(*this, jack, kRecordValues, {reinterpret_cast<BYTE*>(&r), sizeof r});
  return r;
}

void CViewExtPTPersonal::PutRecord(const SExtPTPersonalRecord& r) {
  m_table.RecordToRow(*this, kRecordValues, {reinterpret_cast<const BYTE*>(&r), sizeof r});
}

bool CViewExtPTPersonal::EditJack(int jack) {
  if (jack < 1 || jack > kJacks) return false;
  CDlgExtPTPersonal dialog(this);
  dialog.SetRecord(RecordOf(jack));
  if (RunModalDialog(dialog, 0) == IDOK) PutRecord(dialog.GetRecord());
  return true;
}
