/*
 * Describes the screen almost wholly as constant tables, gathered in kSpec and handed to the base
 * class through GetScreenSpec. Fields, copy blocks and the record list share one layout: a block
 * of fixed size per CO line within each item, so the same field tables serve whichever line is
 * selected. The check grid has no label column, so OnFilled writes the slot labels into the check
 * cells themselves, in the same slot order as the two grid fields.
 */
#include "console/screens/coline/ViewCOLocalCarrier.h"

IMPLEMENT_DYNCREATE(CViewCOLocalCarrier, CViewFormBase)

namespace {

using namespace coline;
using V = CViewCOLocalCarrier;

constexpr int kWordBytes = 4;
constexpr UINT kDialMask = 0x3AD;  // digits, * # p - f [ ] (brackets and '-' not first)

constexpr auto kSignals = ChoiceRange<3>(11259);
// The 24 slot flags of a line are 4-byte words in one run, shown as two columns of 12. The second
// grid field therefore starts at byte 4 * 12 = 48, the word of slot 13. The last argument of
// PerRecord is the distance from one CO line's data to the next.
constexpr SScreenField kFields[] = {
    PerRecord(ChoiceField(kItemVmSignal, V::kSignal, kSignals), kWordBytes),
    PerRecord(InGrid(FlagField(kItemVmExtensions, 0), V::kGrid, 0, 1, V::kSlotsPerColumn, kWordBytes), kSlotLineBytes),
    PerRecord(InGrid(FlagField(kItemVmExtensions, 0, kWordBytes * V::kSlotsPerColumn), V::kGrid, 1, 1, V::kSlotsPerColumn,
                     kWordBytes),
              kSlotLineBytes),
    PerRecord({.item = kItemVmAccess, .width = kAccessDialBytes, .codec = EFieldCodec::DialString,
               .control = V::kAccessDial, .editMask = kDialMask, .editLimit = kAccessDialBytes},
              kAccessDialBytes),
};
// Index of the access dial entry in kFields, which the dial string rule refers to by position.
// Adding or moving a field before it means changing this number too.
constexpr int kAccessDialField = 3;

constexpr SFieldRule kRules[] = {{.rule = ERule::DialString, .field = kAccessDialField, .text = 10250, .text2 = 10249,
                                  .onOk = 0x11, .onApply = 0x01, .onCancel = 0x21}};

constexpr SGridColumn kColumns[] = {{.header = 11263, .width = 225, .kind = EGridCell::Check},
                                    {.width = 225, .kind = EGridCell::Check}};
// The single header text spans both check columns, which is why the second column has none.
constexpr SCellMerge kMerges[] = {{0, 0, 0, 1}};
constexpr SGridSpec kGrids[] = {{.control = V::kGrid,
                                 .rect = {30, 220, 487, 471},
                                 .rows = 1 + V::kSlotsPerColumn,
                                 .fixedRows = 1,
                                 .fixedColumns = 0,
                                 .rowHeight = 19,
                                 .columns = kColumns,
                                 .rowLabelBase = 0,
                                 .merges = kMerges,
                                 .copyMode = TRUE,
                                 .keepColumnWidths = FALSE,
                                 .headerHeight = 17,
                                 .showAllRows = TRUE,
                                 .headerFormat = 0x25}};

// The label items are only read: the screen writes its own three items.
constexpr DWORD kItems[] = {kItemExtNumbers, kItemExtNames, kItemVmSignal, kItemVmAccess, kItemVmExtensions};
constexpr DWORD kSaveItems[] = {kItemVmSignal, kItemVmAccess, kItemVmExtensions};
constexpr DWORD kLabelItems[] = {kItemExtNumbers, kItemExtNames};
// The block sizes must agree with the PerRecord distances in kFields, or a copy would take parts
// of a neighbouring line.
constexpr SRecordBlock kCopyBlocks[] = {{kItemVmSignal, 0, kWordBytes, kWordBytes},
                                        {kItemVmAccess, 0, kAccessDialBytes, kAccessDialBytes},
                                        {kItemVmExtensions, 0, kSlotLineBytes, kSlotLineBytes}};

constexpr SCaption kCaptions[] = {{1152, 11256}, {V::kCopy, 11262}, {1154, 11257}, {1137, 11258}};
constexpr int kTabOrder[] = {V::kLineList, V::kCopy, V::kSignal, V::kAccessDial, V::kGrid, 1007, 1008, 1006, 1012};
constexpr SNoteKey kNoteKeys[] = {{V::kCopy, 0}};

constexpr SScreenSpec kSpec = {
    .screenId = V::kScreenId,
    .moduleCode = 0x84,
    .templateId = V::kTemplateId,
    .designSize = {510, 493},
    .items = kItems,
    .saveItems = kSaveItems,
    .labelItems = kLabelItems,
    .fields = kFields,
    .grids = kGrids,
    .captions = kCaptions,
    .tabOrder = kTabOrder,
    .noteKeys = kNoteKeys,
    .siteLoad = 0x03,
    .siteSave = 0x04,
    .siteReload = 0x05,
    .invalidInputMessage = 0,
    .rules = kRules,
    .records = {.control = V::kLineList,
                .count = kLines,
                .entryText = kLineEntry,
                .copyButton = V::kCopy,
                .copyDialog = &kCopyShape,
                .copyCaption = 11266,
                .copyPrompt = 11267,
                .copyEntry = kCopyLineEntry,
                .copyDone = 11272,
                .copyBlocks = kCopyBlocks},
};

}  // namespace

CViewCOLocalCarrier::CViewCOLocalCarrier() : CViewFormBase(kTemplateId) {}

const SScreenSpec* CViewCOLocalCarrier::GetScreenSpec() const { return &kSpec; }

int CViewCOLocalCarrier::FocusRequestedControl(int id, bool) {
  // Ids other than the grid, the signal list and the dial field fall back to the line list. The id
  // returned is that of the control really focused, not the one asked for.
  const int target = id == kGrid || id == kSignal || id == kAccessDial ? id : kLineList;
  FocusControl(target);
  return target;
}

void CViewCOLocalCarrier::OnFilled() {
  CGridCtrlEx* grid = GetGrid(kGrid);
  if (!grid) return;
  // Slots run down the first column, then the second: slot 12 goes to row 12, column 0 and slot 13
  // to row 1, column 1. This must match the byte offsets of the grid fields, or a check mark would
  // stand beside the wrong extension.
  for (int slot = 1; slot <= kSlots; ++slot) {
    grid->SetItemText(1 + (slot - 1) % kSlotsPerColumn, (slot - 1) / kSlotsPerColumn,
                      JackEntryLabel(11264, 11265, ItemBuffer(), slot));
  }
}
