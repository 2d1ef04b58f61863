#include "console/screens/trsars/ViewTRSDeniedCode.h"

IMPLEMENT_DYNCREATE(CViewTRSDeniedCode, CViewFormBase)

namespace {

constexpr UINT kCentred = DT_CENTER | DT_VCENTER | DT_SINGLELINE;

using V = CViewTRSDeniedCode;
constexpr UINT kCodeFilter = 0x1D;  // digits, "*", "#" and "x" (typed "X" too)

constexpr SScreenField Codes(int column) {
  SScreenField f = InGrid({.item = V::kItemCodes[column - 1], .width = V::kCodeLength, .codec = EFieldCodec::Padded},
                          100, column, 1, V::kCodes, V::kEntrySize);
  return f;
}
constexpr SScreenField kFields[] = {Codes(1), Codes(2), Codes(3), Codes(4)};

// Column c holds the codes of class c + 1; all four share one kind code, so that a copied row
// may go to any of them. Each column shows the note of its own program.
constexpr SGridColumn CodeColumn(int column) {
  return {.header = 11312, .width = 100, .filter = kCodeFilter, .maxLength = V::kCodeLength, .code = 1,
          .noteKey = 100 + column, .headerArgument = column + 1};
}
constexpr SGridColumn kColumns[] = {{.header = 11311, .width = 35, .kind = EGridCell::Fixed},
                                    CodeColumn(1), CodeColumn(2), CodeColumn(3), CodeColumn(4)};
constexpr SGridSpec kGrids[] = {{.control = 100,
                                 .rect = {10, 65, 451, 468},
                                 .rows = 1 + V::kCodes,
                                 .rowHeight = 19,
                                 .columns = kColumns,
                                 .rowLabelFormat = kCentred,
                                 .copyMode = TRUE,
                                 .tableId = V::kScreenId,
                                 .headerHeight = 17,
                                 .showAllRows = TRUE,
                                 .headerFormat = kCentred}};
constexpr SFocusTarget kTargets[] = {{.id = 101, .control = 100, .row = 1, .column = 1},
                                     {.id = 102, .control = 100, .row = 1, .column = 2},
                                     {.id = 103, .control = 100, .row = 1, .column = 3},
                                     {.id = 104, .control = 100, .row = 1, .column = 4}};

constexpr SScreenSpec kSpec = {.screenId = V::kScreenId,
                               .moduleCode = 0x9F,
                               .designSize = {466, 482},
                               .items = V::kItemCodes,
                               .fields = kFields,
                               .grids = kGrids,
                               .focusTargets = kTargets,
                               .siteLoad = 0x02,
                               .siteSave = 0x03,
                               .siteReload = 0x02,
                               .ignoreItemChanges = TRUE,
                               .messageCategory = 0x21};

}  // namespace

const SScreenSpec* CViewTRSDeniedCode::GetScreenSpec() const { return &kSpec; }
