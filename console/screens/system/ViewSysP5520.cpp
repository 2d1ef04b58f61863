// The VR-P5520 settings screen.
#include "console/screens/system/ViewSysP5520.h"

#include "console/core/AppTexts.h"
#include "console/core/ClsAppServices.h"
#include "console/core/ClsTextTable.h"
#include "console/core/CsvString.h"
#include "console/core/ui/DlgMessageDialog.h"

// Edits nine dial strings of one item in a single grid, almost wholly through constant tables. The
// grid, field and rule tables are joined in kSpec, which GetScreenSpec hands to the base form. The
// one step done in code is OnFilled, which writes the two label columns.
IMPLEMENT_DYNCREATE(CViewSysP5520, CViewFormBase)

namespace {

constexpr int kGrid = 100;
constexpr int kDialColumn = 2;
constexpr UINT kTextRowNumber = 10241;
constexpr UINT kTextKeyLabel = 10537;
constexpr UINT kTextLastLabel = 10538;
constexpr UINT kTextBadFirst = 10250;
constexpr UINT kTextBracketOpen = 10249;

constexpr DWORD kItems[] = {CViewSysP5520::kItem};
constexpr SGridColumn kColumns[] = {
    {.header = TextNo(10534), .width = 45, .kind = EGridCell::Fixed},
    {.header = TextNo(10535), .width = 230, .kind = EGridCell::Fixed},
    {.header = TextNo(10536), .width = 250, .filter = 0x3AD, .maxLength = CViewSysP5520::kEntrySize},
};
// Ten rows: the header and nine entries. Both label columns are fixed, so only column 2 can be
// edited.
constexpr SGridSpec kGrids[] = {{
    .control = kGrid,
    .rect = {10, 70, 542, 267},
    .rows = CViewSysP5520::kEntries + 1,
    .fixedRows = 1,
    .fixedColumns = 2,
    .rowHeight = 19,
    .columns = kColumns,
    .rowLabelBase = 0,
    .copyMode = TRUE,
    .tableId = 110,
    .keepColumnWidths = TRUE,
    .restoreColumnWidths = FALSE,
    .noteKey = 100,
}};
// The strings are cleaned when collected; one that starts with "-" or a bracket, or leaves a
// bracket open, refuses the save: Apply 01 and 02, OK 03 and 04, Cancel-Yes 05 and 06.
constexpr SScreenField kFields[] = {
    {.item = CViewSysP5520::kItem, .offset = 0, .width = CViewSysP5520::kEntrySize, .codec = EFieldCodec::DialString,
     .control = kGrid, .column = kDialColumn, .firstRow = 1, .rows = CViewSysP5520::kEntries,
     .stride = CViewSysP5520::kEntrySize},
};
// The field number is an index into kFields, and each code is the first of a pair: on Apply a bad
// first character gives 01 and an open bracket 02.
constexpr SFieldRule kRules[] = {{.rule = ERule::DialString, .field = 0, .text = kTextBadFirst, .text2 = kTextBracketOpen,
                                  .onOk = 0x03, .onApply = 0x01, .onCancel = 0x05}};
constexpr SScreenSpec kSpec = {
    .screenId = 110,
    .moduleCode = 0x9B,
    .templateId = 141,
    .designSize = {559, 286},
    .items = kItems,
    .fields = kFields,
    .grids = kGrids,
    .siteLoad = 0x08,
    .siteSave = 0x09,
    .siteReload = 0x08,
    .invalidInputMessage = 0x07,
    .activateFocusesFirst = TRUE,
    .rules = kRules,
};

}  // namespace

// The same constant description serves every instance, so the pointer stays valid after the screen
// is gone.
const SScreenSpec* CViewSysP5520::GetScreenSpec() const { return &kSpec; }

void CViewSysP5520::OnFilled() {
  CGridCtrlEx* grid = GetGrid(kGrid);
  CClsTextTable* texts = AppTexts();
  if (!grid || !texts) return;
  // Starts at 1 because row 0 holds the headers; row r shows the string at byte 24 * (r - 1), so
  // row 9 is at 192.
  for (int row = 1; row <= kEntries; ++row) {
    grid->SetItemText(row, 0, texts->FormatText(kTextRowNumber, row));
    // Rows 1 to 8 get a label with their number, while the ninth has a text of its own.
    grid->SetItemText(row, 1, row < kEntries ? texts->FormatText(kTextKeyLabel, row) : texts->GetText(kTextLastLabel));
  }
}
