/*
 * Builds two grids of CO line settings whose columns depend on the PBX model, and keeps the host
 * access codes tidy as they pass between the item buffer and the cells. The constructor fills
 * columns, merges and fields side by side, under the same model tests, and hands them to the spec
 * at the end. After a fill the codes are shown closed up to the left without touching the buffer.
 * Around a collect, OnCollecting must first save the stored codes, so that OnCollected can tell
 * edited lines from unedited ones and give the latter their old slots back.
 */
#include "console/screens/coline/ViewCODetail.h"

#include <algorithm>
#include <array>

#include "console/shell/AppModel.h"

IMPLEMENT_DYNCREATE(CViewCODetail, CViewFormBase)

namespace {

using namespace coline;
using V = CViewCODetail;

constexpr int kModelNoDisconnect = 14;  // no disconnect time; its own pause steps
constexpr int kModelNoRingTone = 1;
constexpr int kModelPayTone = 3;
constexpr int kModelOwnCallerId5 = 5;
constexpr int kModelOwnCallerId12 = 12;

constexpr SChoice kDialModes[] = {{0, 11129}, {1, 11130}, {2, 11131}};
constexpr SChoice kPulseSpeeds[] = {{0, 11132}, {1, 11133}};
// The pause time is stored as its entry's number from 1.
constexpr SChoice kPauses[] = {{1, 11134}, {2, 11135}, {3, 11136}, {4, 11137}};
// Only the text of value 3 differs from kPauses; the stored values are the same 1 to 4.
constexpr SChoice kPausesModel14[] = {{1, 11134}, {2, 11135}, {3, 11138}, {4, 11137}};
constexpr SChoice kDisconnects[] = {{0, 11139}, {1, 11140}, {2, 11141}, {3, 11142}};
constexpr SChoice kFlashTimes[] = {{0, 11143}, {1, 11144}, {2, 11145}};
// The 76 texts run on from 11146, so the last is 11221.
constexpr auto kCpcTimes = ChoiceRange<76>(11146);
constexpr SChoice kCallerIds[] = {{0, 11223}, {1, 11224}, {2, 11225}};
// Differs from kCallerIds in the text of value 2 only.
constexpr SChoice kCallerIdsModel5[] = {{0, 11223}, {1, 11224}, {2, 11222}};
// Differs from kCallerIds in the text of value 0 only.
constexpr SChoice kCallerIdsModel12[] = {{0, 11226}, {1, 11224}, {2, 11225}};
constexpr SChoice kDtmfTimes[] = {{0, 11227}, {1, 11228}, {2, 11229}};

constexpr UINT kCentred = 0x25;      // DT_CENTER | DT_VCENTER | DT_SINGLELINE
constexpr UINT kHeaderFormat = 0x15;  // DT_CENTER | DT_VCENTER | DT_WORDBREAK
constexpr UINT kCodeFilter = 0x00D;  // digits, '*', '#'

// A word per line; a check keeps a stored word other than 0 and 1 until it is toggled.
constexpr int kWord = 4;
// Line n (from 0) is in row 2 + n and its word at byte 4 x n: the third line is row 4, byte 8. The
// items hold eight lines, but kLines limits the grid to the first three.
SScreenField Check(DWORD item, int grid, int column) {
  return InGrid(FlagField(item, 0, 0, kFieldKeepStored), grid, column, V::kFirstRow, kLines, kWord);
}
SScreenField Choice(DWORD item, std::span<const SChoice> choices, int grid, int column) {
  return InGrid(ChoiceField(item, 0, choices), grid, column, V::kFirstRow, kLines, kWord);
}

// The list is the same for every model, so the disconnect time, ringing tone and pay tone are
// loaded even where the constructor gives them no column.
constexpr DWORD kItems[] = {kItemConnection, kItemDialMode, kItemPulseSpeed, kItemHostCodes, kItemPauseTime,
                            kItemDisconnect, kItemFlashTime, kItemReverse,   kItemCpcTime,   kItemCpcOutgoing,
                            kItemCallerIdType, kItemDtmfTime, kItemRingTone, kItemPayTone};

constexpr int kTabOrder[] = {1007, 1008, 1006, 1012, V::kGrid1, V::kGrid2};

// Program list keys: the first grid's columns 1 to 3, 4 for the codes, 12 and 13; the second
// grid's columns 1 to 4 as 101 to 104, its columns 5 to 8 as themselves.
constexpr SFocusTarget kTargets[] = {
    {.id = 1, .control = V::kGrid1, .row = V::kFirstRow, .column = 1},
    {.id = 2, .control = V::kGrid1, .row = V::kFirstRow, .column = 2},
    {.id = 3, .control = V::kGrid1, .row = V::kFirstRow, .column = 3},
    {.id = 4, .control = V::kGrid1, .row = V::kFirstRow, .column = 4},
    {.id = 12, .control = V::kGrid1, .row = V::kFirstRow, .column = 12},
    {.id = 13, .control = V::kGrid1, .row = V::kFirstRow, .column = 13},
    {.id = 101, .control = V::kGrid2, .row = V::kFirstRow, .column = 1},
    {.id = 102, .control = V::kGrid2, .row = V::kFirstRow, .column = 2},
    {.id = 103, .control = V::kGrid2, .row = V::kFirstRow, .column = 3},
    {.id = 104, .control = V::kGrid2, .row = V::kFirstRow, .column = 4},
    {.id = 5, .control = V::kGrid2, .row = V::kFirstRow, .column = 5},
    {.id = 6, .control = V::kGrid2, .row = V::kFirstRow, .column = 6},
    {.id = 7, .control = V::kGrid2, .row = V::kFirstRow, .column = 7},
    {.id = 8, .control = V::kGrid2, .row = V::kFirstRow, .column = 8},
};
// Used for an id that is not in kTargets. It must itself be listed there, and its column, the
// connection, is present on every model.
constexpr int kFirstKey = 1;

// Grids and fields are left out because they depend on the model; the constructor adds them to its
// own copy.
constexpr SScreenSpec kSpec = {
    .screenId = V::kScreenId,
    .moduleCode = 0x81,
    .templateId = 141,
    .designSize = {740, 300},
    .items = kItems,
    .tabOrder = kTabOrder,
    .focusTargets = kTargets,
    .siteLoad = 0x02,
    .siteSave = 0x03,
    .siteReload = 0x02,
    .invalidInputMessage = 0x01,
};

// With the disconnect column the first grid's widths add up to 696, so this gives 702; on model 14
// it gives 617.
int Width(const std::vector<SGridColumn>& columns) {
  int w = 6;  // the grid's frame
  for (const SGridColumn& c : columns) w += c.width;
  return w;
}

}  // namespace

// Columns are addressed by their position in three places: the merges, the fields and kTargets. A
// column added or moved here has to be followed in all of them.
CViewCODetail::CViewCODetail() : CViewFormBase(141), m_spec(kSpec) {
  // Read once, so the layout stays as it is for the life of the view.
  const int model = AppModel();
  // The first grid: the CO line, connection, dial mode, pulse speed, eight codes, pause time and
  // (but on model 14) disconnect time.
  m_columns1 = {{.header = 11113, .width = 35, .kind = EGridCell::Fixed},
                {.header = 11114, .width = 75, .kind = EGridCell::Check, .code = 101, .noteKey = 1},
                {.header = 11115, .width = 95, .kind = EGridCell::Combo, .code = 102, .noteKey = 2},
                {.header = 11116, .width = 75, .kind = EGridCell::Combo, .code = 103, .noteKey = 3}};
  // Makes columns 4 to 11. Only the first has a heading, as the merge {0, 4, 1, 11} stretches it
  // over all eight. They share code 1, while the other settings in this grid each have a code of
  // their own.
  for (int i = 0; i < kCodes; ++i)
    m_columns1.push_back({.header = i == 0 ? 11117u : 0u, .width = 32, .filter = kCodeFilter, .maxLength = 2, .code = 1, .noteKey = 4});
  m_columns1.push_back({.header = 11118, .width = 75, .kind = EGridCell::Combo, .code = 112, .noteKey = 12});
  // Last in the grid, so leaving it out moves no other column.
  if (model != kModelNoDisconnect) m_columns1.push_back({.header = 11119, .width = 85, .kind = EGridCell::Combo, .code = 113, .noteKey = 13});
  // A merge is first row, first column, last row, last column. Column 13 gets its merge below,
  // under the same test as the column itself.
  m_merges1 = {{0, 0, 1, 0}, {0, 1, 1, 1}, {0, 2, 1, 2}, {0, 3, 1, 3}, {0, 4, 1, 11}, {0, 12, 1, 12}};
  if (model != kModelNoDisconnect) m_merges1.push_back({0, 13, 1, 13});

  // The second grid: flash time, reverse circuit, CPC detection time and outgoing, caller ID,
  // DTMF time, ringing tone (but on model 1) and pay tone (model 3 only).
  m_columns2 = {{.header = 11113, .width = 35, .kind = EGridCell::Fixed},
                {.header = 11120, .width = 80, .kind = EGridCell::Combo, .noteKey = 101},
                {.header = 11121, .width = 80, .kind = EGridCell::Check, .noteKey = 102},
                {.header = 11122, .width = 80, .kind = EGridCell::Combo, .noteKey = 103},
                {.width = 70, .kind = EGridCell::Check, .noteKey = 104},
                {.header = 11125, .width = 105, .kind = EGridCell::Combo, .noteKey = 5},
                {.header = 11126, .width = 80, .kind = EGridCell::Combo, .noteKey = 6}};
  if (model != kModelNoRingTone) m_columns2.push_back({.header = 11127, .width = 80, .kind = EGridCell::Check, .noteKey = 7});
  // The pay tone must be column 8, as its field below expects. That holds because model 3 also has
  // the ringing tone, which takes column 7.
  if (model == kModelPayTone) m_columns2.push_back({.header = 11128, .width = 80, .kind = EGridCell::Check, .noteKey = 8});
  // {0, 3, 0, 4} joins only the top row over the two CPC columns, leaving their second header row
  // free for the separate headings in kSecondRow2.
  m_merges2 = {{0, 0, 1, 0}, {0, 1, 1, 1}, {0, 2, 1, 2}, {0, 3, 0, 4}, {0, 5, 1, 5}, {0, 6, 1, 6}};
  // Covers whichever tone columns exist: none on model 1, column 7 on most, columns 7 and 8 on
  // model 3.
  for (int c = 7; c < static_cast<int>(m_columns2.size()); ++c) m_merges2.push_back({0, c, 1, c});
  // Static, so the cells are still there after the constructor returns.
  static constexpr SHeaderCell kSecondRow2[] = {{1, 3, 11124}, {1, 4, 11123}};

  const int top1 = 65;
  // Two header rows of 17, three line rows of 19 and 6 for the frame: 34 + 57 + 6 = 97.
  const int height = 2 * 17 + kLines * 19 + 6;
  m_grids.push_back({.control = kGrid1,
                     .rect = {10, top1, 10 + Width(m_columns1), top1 + height},
                     .rows = kFirstRow + kLines,
                     .fixedRows = kFirstRow,
                     .fixedColumns = 1,
                     .rowHeight = 19,
                     .columns = m_columns1,
                     .rowLabelFormat = kCentred,
                     .merges = m_merges1,
                     .copyMode = TRUE,
                     .tableId = kScreenId,
                     .headerHeight = 17,
                     .showAllRows = TRUE,
                     .headerFormat = kHeaderFormat});
  // 65 + 97 + 20 = 182, so the second grid ends at 279, within the design height of 300.
  const int top2 = top1 + height + 20;
  m_grids.push_back({.control = kGrid2,
                     .rect = {10, top2, 10 + Width(m_columns2), top2 + height},
                     .rows = kFirstRow + kLines,
                     .fixedRows = kFirstRow,
                     .fixedColumns = 1,
                     .rowHeight = 19,
                     .columns = m_columns2,
                     .rowLabelFormat = kCentred,
                     .merges = m_merges2,
                     .copyMode = TRUE,
                     .tableId = 0,
                     .headerHeight = 17,
                     .headerCells = kSecondRow2,
                     .showAllRows = TRUE,
                     .headerFormat = kHeaderFormat});

  m_fields = {Check(kItemConnection, kGrid1, 1), Choice(kItemDialMode, kDialModes, kGrid1, 2),
              Choice(kItemPulseSpeed, kPulseSpeeds, kGrid1, 3)};
  // Code i of line n is at byte 32 x n + 4 x i: the third code of the second line is at byte 40
  // and shows in row 3, column 6.
  for (int i = 0; i < kCodes; ++i)
    m_fields.push_back(InGrid(TextField(kItemHostCodes, 0, kCodeSlot * i, kCodeSlot), kGrid1, kFirstCodeColumn + i,
                              kFirstRow, kLines, kCodeLineBytes));
  m_fields.push_back(Choice(kItemPauseTime, model == kModelNoDisconnect ? std::span<const SChoice>(kPausesModel14)
                                                                        : std::span<const SChoice>(kPauses),
                            kGrid1, 12));
  // Tested as for the column; without the test the field would name a column the grid lacks.
  if (model != kModelNoDisconnect) m_fields.push_back(Choice(kItemDisconnect, kDisconnects, kGrid1, 13));
  const std::span<const SChoice> callerIds = model == kModelOwnCallerId5    ? std::span<const SChoice>(kCallerIdsModel5)
                                             : model == kModelOwnCallerId12 ? std::span<const SChoice>(kCallerIdsModel12)
                                                                            : std::span<const SChoice>(kCallerIds);
  m_fields.push_back(Choice(kItemFlashTime, kFlashTimes, kGrid2, 1));
  m_fields.push_back(Check(kItemReverse, kGrid2, 2));
  m_fields.push_back(Choice(kItemCpcTime, kCpcTimes, kGrid2, 3));
  m_fields.push_back(Check(kItemCpcOutgoing, kGrid2, 4));
  m_fields.push_back(Choice(kItemCallerIdType, callerIds, kGrid2, 5));
  m_fields.push_back(Choice(kItemDtmfTime, kDtmfTimes, kGrid2, 6));
  if (model != kModelNoRingTone) m_fields.push_back(Check(kItemRingTone, kGrid2, 7));
  if (model == kModelPayTone) m_fields.push_back(Check(kItemPayTone, kGrid2, 8));

  // Set last, when both vectors are complete: a push_back after this could move their elements or
  // be missed by the spec.
  m_spec.grids = m_grids;
  m_spec.fields = m_fields;
}

// Returns the key that really got the focus, which is 1 when the requested id is unknown.
int CViewCODetail::FocusRequestedControl(int id, bool) {
  const bool known = std::any_of(std::begin(kTargets), std::end(kTargets), [id](const SFocusTarget& t) { return t.id == id; });
  const int key = known ? id : kFirstKey;
  FocusControl(key);
  return key;
}

// Slots holding "9", nothing and "81" give the two codes "9" and "81". The buffer is a parameter
// so that OnCollected can read the old and the new codes by the same rule.
std::vector<std::string> CViewCODetail::GatheredCodes(const CItemBuffer& items, int line) const {
  std::vector<std::string> codes;
  for (int i = 0; i < kCodes; ++i) {
    std::string code = items.GetText(kItemHostCodes, line * kCodeLineBytes + i * kCodeSlot, kCodeSlot);
    if (!code.empty()) codes.push_back(std::move(code));
  }
  return codes;
}

// Changes cells only, not the item buffer. Cells past the last code are blanked, or a code that
// moved left would still show in its old place too.
void CViewCODetail::ShowCodes(int line, const std::vector<std::string>& codes) {
  CGridCtrlEx* grid = GetGrid(kGrid1);
  if (!grid) return;
  for (int i = 0; i < kCodes; ++i)
    grid->SetItemText(kFirstRow + line, kFirstCodeColumn + i, i < static_cast<int>(codes.size()) ? codes[static_cast<std::size_t>(i)] : "");
  grid->RedrawWindow();
}

// The codes of a line are shown gathered at the left, whichever slots hold them.
void CViewCODetail::OnFilled() {
  for (int line = 0; line < kLines; ++line) ShowCodes(line, GatheredCodes(ItemBuffer(), line));
}

// Has to happen before the cells are collected, since collecting overwrites the slots.
void CViewCODetail::OnCollecting() { m_codesBefore = ItemBuffer().Block(kItemHostCodes); }

// The cells went into the slots of their columns. A line whose codes read as before keeps its
// slots as stored; else its codes go into the slots from slot 0, in column order, and the cells
// show them so.
void CViewCODetail::OnCollected() {
  CItemBuffer& items = ItemBuffer();
  std::vector<BYTE> block = items.Block(kItemHostCodes);
  // The loop below indexes both blocks with the same offsets, so a saved block of another size
  // cannot be used.
  if (block.size() != m_codesBefore.size()) return;
  // A full copy with the old codes put back, which lets GatheredCodes read the state before the
  // collect.
  CItemBuffer before = items;
  before.SetBlock(kItemHostCodes, m_codesBefore);
  for (int line = 0; line < kLines; ++line) {
    const std::vector<std::string> typed = GatheredCodes(items, line);
    const auto at = block.begin() + line * kCodeLineBytes;
    // Stored slots "9", empty, "81" are shown as "9", "81" and collected into slots 0 and 1. Both
    // read the same when gathered, so the stored gap is restored and an unedited line does not
    // count as changed.
    if (typed == GatheredCodes(before, line)) {
      std::copy(m_codesBefore.begin() + line * kCodeLineBytes, m_codesBefore.begin() + (line + 1) * kCodeLineBytes, at);
    } else {
      // Clears all 32 bytes first, so that a shorter code leaves no end of a longer one behind it.
      std::fill(at, at + kCodeLineBytes, BYTE{0});
      for (std::size_t i = 0; i < typed.size(); ++i)
        std::copy(typed[i].begin(), typed[i].end(), at + static_cast<std::ptrdiff_t>(i) * kCodeSlot);
    }
    ShowCodes(line, typed);
  }
  // The block began as a copy of the whole item, so the five lines not shown go back unchanged.
  items.SetBlock(kItemHostCodes, block);
}
