#include "console/screens/trsars/ViewARSRoutePlan.h"

#include <array>

IMPLEMENT_DYNCREATE(CViewARSRoutePlan, CViewFormBase)

namespace {

using V = CViewARSRoutePlan;
constexpr int kPlans = V::kPlans;
constexpr int kCodes = 80;
constexpr int kCodeEntry = 8;
constexpr int kCodeLength = 7;
constexpr int kAuthCodes = 3;
constexpr int kAuthEntry = 20;
constexpr int kAuthLength = 19;
constexpr int kAddedLength = 20;
constexpr UINT kCodeFilter = 0x1D;  // digits, "*", "#" and "x" (typed "X" too)
constexpr UINT kDialFilter = 0x2D;  // digits, "*", "#" and "P"
constexpr UINT kCentred = DT_CENTER | DT_VCENTER | DT_SINGLELINE;

constexpr DWORD kItems[] = {
    V::ItemCodes(0, 0), V::ItemCodes(1, 0), V::ItemCodes(2, 0), V::ItemCodes(3, 0),
    V::ItemCodes(0, 1), V::ItemCodes(1, 1), V::ItemCodes(2, 1), V::ItemCodes(3, 1),
    V::kItemLineGroup,  V::kItemRemovedDigits, V::kItemAddedNumber,
    V::ItemAuthCodes(0), V::ItemAuthCodes(1), V::ItemAuthCodes(2), V::ItemAuthCodes(3),
    V::ItemAuthChecks(0), V::ItemAuthChecks(1), V::ItemAuthChecks(2), V::ItemAuthChecks(3),
    V::kItemSequence};

// The line group is "none" or group 1 to 3; the digits removed 0 to 9.
constexpr std::array<SChoice, 4> kLineGroups = {SChoice{0, 11361}, {1, 10241, 1}, {2, 10241, 2}, {3, 10241, 3}};
constexpr auto kRemovedDigits = ChoiceFormatted<10>(10241, 0, 0);
constexpr auto kSequences = ChoiceRange<2>(11362);

// The statics of plan p: line group label, "Modification", "Removed Digit", added number label,
// the authorisation group, the sequence group, and the legends C, A, I and H.
constexpr int kStatics[kPlans][10] = {{1276, 1278, 1279, 1280, 1281, 1282, 1283, 1284, 1285, 1286},
                                      {1277, 1287, 1288, 1289, 1295, 1290, 1291, 1293, 1294, 1292},
                                      {1296, 1297, 1298, 1299, 1305, 1300, 1301, 1303, 1304, 1302},
                                      {1306, 1307, 1308, 1309, 1315, 1310, 1311, 1313, 1314, 1312}};
constexpr UINT kStaticTexts[10] = {11350, 11357, 11351, 11352, 11358, 11359, 11353, 11354, 11355, 11356};
constexpr int kAuthGroup = 4;
constexpr int kSequenceGroup = 5;
constexpr int kFirstLegend = 6;

// The cells of grid g in column c show the note of the program list's id 100 + 2 x (g - 100) + c.
constexpr int NoteOf(int grid, int column) { return 100 + 2 * (grid - 100) + column; }

constexpr std::array<std::array<SGridColumn, 3>, 2 * kPlans> kColumns = [] {
  std::array<std::array<SGridColumn, 3>, 2 * kPlans> out{};
  for (int p = 0; p < kPlans; ++p) {
    const int code = V::CodeGrid(p);
    const int auth = V::AuthGrid(p);
    out[static_cast<std::size_t>(2 * p)] = {
        SGridColumn{.header = 11364, .width = 38, .kind = EGridCell::Fixed},
        SGridColumn{.header = 11365, .width = 126, .filter = kCodeFilter, .maxLength = kCodeLength, .noteKey = NoteOf(code, 1)},
        SGridColumn{.header = 11366, .width = 128, .filter = kCodeFilter, .maxLength = kCodeLength, .noteKey = NoteOf(code, 2)}};
    out[static_cast<std::size_t>(2 * p + 1)] = {
        SGridColumn{.header = 11367, .width = 30, .kind = EGridCell::Fixed},
        SGridColumn{.header = 11368, .width = 149, .filter = kDialFilter, .maxLength = kAuthLength, .noteKey = NoteOf(auth, 1)},
        SGridColumn{.header = 11369, .width = 137, .kind = EGridCell::Check, .noteKey = NoteOf(auth, 2)}};
  }
  return out;
}();

// The code grids first: the tab strip shows grid t of the list on tab t, and the rest of plan t
// as its page.
constexpr std::array<SGridSpec, 2 * kPlans> kGrids = [] {
  std::array<SGridSpec, 2 * kPlans> out{};
  for (int p = 0; p < kPlans; ++p) {
    out[static_cast<std::size_t>(p)] = {.control = V::CodeGrid(p),
                                        .rect = {22, 100, 336, 465},
                                        .rows = 1 + kCodes,
                                        .rowHeight = 19,
                                        .columns = kColumns[static_cast<std::size_t>(2 * p)],
                                        .rowLabelFormat = kCentred,
                                        .copyMode = TRUE,
                                        .tableId = V::kScreenId,
                                        .headerHeight = 17,
                                        .headerFormat = kCentred};
    // Its place is its group box's (SGridFrame).
    out[static_cast<std::size_t>(kPlans + p)] = {.control = V::AuthGrid(p),
                                                 .rect = {364, 235, 686, 315},
                                                 .rows = 1 + kAuthCodes,
                                                 .rowHeight = 19,
                                                 .columns = kColumns[static_cast<std::size_t>(2 * p + 1)],
                                                 .rowLabelFormat = kCentred,
                                                 .copyMode = TRUE,
                                                 .tableId = V::kScreenId,
                                                 .headerHeight = 17,
                                                 .headerFormat = kCentred};
  }
  return out;
}();

constexpr int kFieldsPerPlan = 8;
constexpr std::array<SScreenField, kFieldsPerPlan * kPlans> kFields = [] {
  std::array<SScreenField, kFieldsPerPlan * kPlans> out{};
  for (int p = 0; p < kPlans; ++p) {
    SScreenField added = TextField(V::kItemAddedNumber, V::AddedNumber(p), kAddedLength * p, kAddedLength);
    added.editMask = kDialFilter;
    added.editLimit = kAddedLength;
    const SScreenField fields[kFieldsPerPlan] = {
        InGrid({.item = V::ItemCodes(p, 0), .width = kCodeLength, .codec = EFieldCodec::Padded}, V::CodeGrid(p), 1, 1,
               kCodes, kCodeEntry),
        InGrid({.item = V::ItemCodes(p, 1), .width = kCodeLength, .codec = EFieldCodec::Padded}, V::CodeGrid(p), 2, 1,
               kCodes, kCodeEntry),
        ChoiceField(V::kItemLineGroup, V::LineGroup(p), kLineGroups, 4 * p),
        ChoiceField(V::kItemRemovedDigits, V::RemovedDigits(p), kRemovedDigits, 4 * p),
        added,
        // Shown masked while not edited, copied without a value.
        InGrid(WithOptions(TextField(V::ItemAuthCodes(p), 0, 0, kAuthLength), kFieldMasked), V::AuthGrid(p), 1, 1,
               kAuthCodes, kAuthEntry),
        // A box is on only for a stored 1; another value stays until the box is clicked.
        InGrid(FlagField(V::ItemAuthChecks(p), 0, 0, kFieldOnlyOne | kFieldKeepStored), V::AuthGrid(p), 2, 1, kAuthCodes, 4),
        ChoiceField(V::kItemSequence, V::Sequence(p), kSequences, 4 * p),
    };
    for (int i = 0; i < kFieldsPerPlan; ++i) out[static_cast<std::size_t>(kFieldsPerPlan * p + i)] = fields[i];
  }
  return out;
}();

constexpr std::array<SCaption, 10 * kPlans> kCaptions = [] {
  std::array<SCaption, 10 * kPlans> out{};
  for (int p = 0; p < kPlans; ++p) {
    for (int i = 0; i < 10; ++i) out[static_cast<std::size_t>(10 * p + i)] = {kStatics[p][i], kStaticTexts[i]};
  }
  return out;
}();

constexpr UINT kTabTexts[] = {11360, 11360, 11360, 11360};  // "Plan %d"

// The page of plan p: its authorisation grid, lists, edit and statics.
constexpr int kPageSize = 5 + 10;
constexpr std::array<std::array<int, kPageSize>, kPlans> kPageControls = [] {
  std::array<std::array<int, kPageSize>, kPlans> out{};
  for (int p = 0; p < kPlans; ++p) {
    auto& page = out[static_cast<std::size_t>(p)];
    const int own[5] = {V::AuthGrid(p), V::LineGroup(p), V::RemovedDigits(p), V::AddedNumber(p), V::Sequence(p)};
    for (int i = 0; i < 5; ++i) page[static_cast<std::size_t>(i)] = own[i];
    for (int i = 0; i < 10; ++i) page[static_cast<std::size_t>(5 + i)] = kStatics[p][i];
  }
  return out;
}();
constexpr std::array<std::span<const int>, kPlans> kPages = {kPageControls[0], kPageControls[1], kPageControls[2],
                                                             kPageControls[3]};

// Along the Tab key: the buttons, the strip, then each plan's controls (those not shown are
// passed over).
constexpr std::array<int, 5 + 6 * kPlans> kTabOrder = [] {
  std::array<int, 5 + 6 * kPlans> out{1007, 1008, 1006, 1012, V::kTabs};
  for (int p = 0; p < kPlans; ++p) {
    const int controls[6] = {V::CodeGrid(p), V::LineGroup(p), V::RemovedDigits(p), V::AddedNumber(p), V::AuthGrid(p),
                             V::Sequence(p)};
    for (int i = 0; i < 6; ++i) out[static_cast<std::size_t>(5 + 6 * p + i)] = controls[i];
  }
  return out;
}();

// The program list's ids of the grid columns, each focusing the column's first cell.
constexpr std::array<SFocusTarget, 4 * kPlans> kTargets = [] {
  std::array<SFocusTarget, 4 * kPlans> out{};
  for (int g = 0; g < 2 * kPlans; ++g) {
    for (int c = 1; c <= 2; ++c)
      out[static_cast<std::size_t>(2 * g + c - 1)] = {.id = NoteOf(100 + g, c), .control = 100 + g, .row = 1, .column = c};
  }
  return out;
}();

// Model 14 has no authorisation codes and sends no codes: their group, grid, list and legends
// stay hidden (the stored values are kept as read).
constexpr std::array<SLayoutRule, 8 * kPlans> kLayout = [] {
  std::array<SLayoutRule, 8 * kPlans> out{};
  const DWORD model = 1u << V::kModelNoAuthorisation;
  for (int p = 0; p < kPlans; ++p) {
    const int hidden[8] = {kStatics[p][kAuthGroup], V::AuthGrid(p), kStatics[p][kSequenceGroup], V::Sequence(p),
                           kStatics[p][kFirstLegend], kStatics[p][kFirstLegend + 1], kStatics[p][kFirstLegend + 2],
                           kStatics[p][kFirstLegend + 3]};
    for (int i = 0; i < 8; ++i)
      out[static_cast<std::size_t>(8 * p + i)] = {.control = hidden[i], .rule = ELayoutRule::Hide, .models = model};
  }
  return out;
}();

// The authorisation group frames its grid at any display; the sequence group and the legends
// follow below it.
constexpr std::array<std::array<int, 6>, kPlans> kBelowAuth = [] {
  std::array<std::array<int, 6>, kPlans> out{};
  for (int p = 0; p < kPlans; ++p) {
    out[static_cast<std::size_t>(p)] = {kStatics[p][kSequenceGroup], V::Sequence(p), kStatics[p][kFirstLegend],
                                        kStatics[p][kFirstLegend + 1], kStatics[p][kFirstLegend + 2],
                                        kStatics[p][kFirstLegend + 3]};
  }
  return out;
}();
constexpr std::array<SGridFrame, kPlans> kFrames = [] {
  std::array<SGridFrame, kPlans> out{};
  for (int p = 0; p < kPlans; ++p)
    out[static_cast<std::size_t>(p)] = {.box = kStatics[p][kAuthGroup], .grid = V::AuthGrid(p), .below = kBelowAuth[static_cast<std::size_t>(p)]};
  return out;
}();

constexpr SScreenSpec kSpec = {.screenId = V::kScreenId,
                               .moduleCode = 0x7A,
                               .templateId = V::kTemplateId,
                               .designSize = {727, 490},
                               .items = kItems,
                               .fields = kFields,
                               .grids = kGrids,
                               .captions = kCaptions,
                               .tabOrder = kTabOrder,
                               .focusTargets = kTargets,
                               .layout = kLayout,
                               .siteLoad = 0x01,
                               .siteSave = 0x02,
                               .siteReload = 0x01,
                               // A pasted value a cell refuses is told without a code.
                               .invalidInputMessage = 0,
                               .ignoreItemChanges = TRUE,
                               .tabControl = V::kTabs,
                               .tabTexts = kTabTexts,
                               .tabPages = kPages,
                               .gridFrames = kFrames};

}  // namespace

const SScreenSpec* CViewARSRoutePlan::GetScreenSpec() const { return &kSpec; }

bool CViewARSRoutePlan::GridsShareRows(const CGridCtrlEx& from, const CGridCtrlEx& to) const {
  return (from.GetDlgCtrlID() - 100) % 2 == (to.GetDlgCtrlID() - 100) % 2;
}

int CViewARSRoutePlan::FocusRequestedControl(int id, bool atLoad) {
  if (id >= LineGroup(0) && id <= Sequence(0)) id += 4 * CurrentTab();
  return CViewFormBase::FocusRequestedControl(id, atLoad);
}
