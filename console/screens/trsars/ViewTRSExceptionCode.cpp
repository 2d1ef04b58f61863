#include "console/screens/trsars/ViewTRSExceptionCode.h"

#include <array>

IMPLEMENT_DYNCREATE(CViewTRSExceptionCode, CViewFormBase)

namespace {

constexpr UINT kCentred = DT_CENTER | DT_VCENTER | DT_SINGLELINE;

using V = CViewTRSExceptionCode;
constexpr UINT kCodeFilter = 0x1D;  // digits, "*", "#" and "x" (typed "X" too)
constexpr int kNote = 105;          // one program for the four tables
constexpr int kLeft = 10;
constexpr int kWidth = 141;

constexpr std::array<std::array<SGridColumn, 2>, V::kTables> kColumns = [] {
  std::array<std::array<SGridColumn, 2>, V::kTables> out{};
  for (int t = 0; t < V::kTables; ++t) {
    out[static_cast<std::size_t>(t)] = {SGridColumn{.header = 11315, .width = 35, .kind = EGridCell::Fixed},
                                        SGridColumn{.header = static_cast<UINT>(11316 + t), .width = 100,
                                                    .filter = kCodeFilter, .maxLength = V::kCodeLength}};
  }
  return out;
}();

// Table t in grid 100 + t, its rows numbered on through the item (21 to 40 in the second).
constexpr std::array<SGridSpec, V::kTables> kGrids = [] {
  std::array<SGridSpec, V::kTables> out{};
  for (int t = 0; t < V::kTables; ++t) {
    out[static_cast<std::size_t>(t)] = {.control = 100 + t,
                                        .rect = {kLeft + t * kWidth, 65, kLeft + (t + 1) * kWidth, 468},
                                        .rows = 1 + V::kCodes,
                                        .rowHeight = 19,
                                        .columns = kColumns[static_cast<std::size_t>(t)],
                                        .rowLabelBase = 1 + t * V::kCodes,
                                        .rowLabelFormat = kCentred,
                                        .copyMode = TRUE,
                                        .tableId = V::kScreenId,
                                        .keepColumnWidths = FALSE,
                                        .noteKey = kNote,
                                        .headerHeight = 17,
                                        .showAllRows = TRUE,
                                        .headerFormat = kCentred};
  }
  return out;
}();

constexpr std::array<SScreenField, V::kTables> kFields = [] {
  std::array<SScreenField, V::kTables> out{};
  for (int t = 0; t < V::kTables; ++t) {
    out[static_cast<std::size_t>(t)] =
        InGrid({.item = V::kItem, .offset = t * V::kCodes * V::kEntrySize, .width = V::kCodeLength, .codec = EFieldCodec::Padded},
               100 + t, 1, 1, V::kCodes, V::kEntrySize);
  }
  return out;
}();

constexpr DWORD kItems[] = {V::kItem};
constexpr SFocusTarget kTargets[] = {{.id = kNote, .control = 100, .row = 1, .column = 1}};

constexpr SScreenSpec kSpec = {.screenId = V::kScreenId,
                               .moduleCode = 0xA1,
                               .designSize = {591, 484},
                               .items = kItems,
                               .fields = kFields,
                               .grids = kGrids,
                               .focusTargets = kTargets,
                               .siteLoad = 0x01,
                               .siteSave = 0x02,
                               .siteReload = 0x01,
                               // A pasted value a cell refuses is told without a code.
                               .invalidInputMessage = 0,
                               .ignoreItemChanges = TRUE};

}  // namespace

const SScreenSpec* CViewTRSExceptionCode::GetScreenSpec() const { return &kSpec; }
