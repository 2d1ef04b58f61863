/*
 * Describes the incoming and outgoing screen: for the line shown, a ringing flag, a delay and an
 * outgoing flag per extension in each of three modes. Everything is laid out in constant tables,
 * and the column list and table shape exist twice, differing only in the delay texts. The
 * constructor picks one shape by the PBX model and has the jack table build the grid into the
 * object's copy of the spec. The order of the columns matters beyond the layout, because the rules
 * refer to fields by their index.
 */
#include "console/screens/coline/ViewCOIncoming.h"

#include <array>

#include "console/shell/AppModel.h"

IMPLEMENT_DYNCREATE(CViewCOIncoming, CViewFormBase)

namespace {

using namespace coline;
using V = CViewCOIncoming;

// The delays of the ringing, values 0 to 3; model 12 has its own steps. A stored value outside
// 0 to 3 shows the first and is kept until the user picks one.
constexpr SChoice kDelays[] = {{0, 11098}, {1, 11099}, {2, 11100}, {3, 11101}};
// The values stored are the same, but their meaning is not: 1 shows text 11100 here, which is the
// text of 2 in kDelays.
constexpr SChoice kDelaysModel12[] = {{0, 11098}, {1, 11100}, {2, 11102}, {3, 11103}};
constexpr int kModelOwnDelays = 12;

// Row copy: a ringing flag and its delay go together; the three kinds of column take only their
// own kind.
constexpr int kCodeRing = 1, kCodeDelay = 2, kCodeOutgoing = 3;

// The 96 bytes are one line's 24 slots, so slot s of line n is word 24 x n + s: slot 5 of the
// third line is word 53.
constexpr SScreenField Flag(DWORD item) { return PerRecord(FlagField(item, 0), kSlotLineBytes); }
constexpr SScreenField Delay(DWORD item, std::span<const SChoice> delays) {
  SScreenField f = PerRecord(ChoiceField(item, 0, delays), kSlotLineBytes);
  // Makes the first delay the one shown for a stored value that is not in the list.
  f.fallback = 0;
  return f;
}

// The fields in this order: the rules below name the outgoing ones by their place.
constexpr std::array<SJackColumnSpec, 9> Columns(std::span<const SChoice> delays) {
  // Ringing and delay alternate at indexes 0 to 5, and the outgoing flags follow at 6 to 8. The
  // field ids run in another order, so they cannot be worked out from the index.
  return {{
      {.column = V::kColRing1, .width = 38, .fieldId = 104, .field = Flag(kItemRing1), .code = kCodeRing},
      {.column = V::kColDelay1, .width = 72, .fieldId = 107, .field = Delay(kItemDelay1, delays), .code = kCodeDelay},
      {.column = V::kColRing2, .width = 38, .fieldId = 105, .field = Flag(kItemRing2), .code = kCodeRing},
      {.column = V::kColDelay2, .width = 72, .fieldId = 108, .field = Delay(kItemDelay2, delays), .code = kCodeDelay},
      {.column = V::kColRing3, .width = 38, .fieldId = 106, .field = Flag(kItemRing3), .code = kCodeRing},
      {.column = V::kColDelay3, .width = 72, .fieldId = 109, .field = Delay(kItemDelay3, delays), .code = kCodeDelay},
      {.column = V::kColOutgoing1, .width = 50, .fieldId = 101, .field = Flag(kItemOutgoing1), .code = kCodeOutgoing},
      {.column = V::kColOutgoing2, .width = 50, .fieldId = 102, .field = Flag(kItemOutgoing2), .code = kCodeOutgoing},
      {.column = V::kColOutgoing3, .width = 50, .fieldId = 103, .field = Flag(kItemOutgoing3), .code = kCodeOutgoing},
  }};
}
// Both lists are constants that last for the whole program, which the shapes need because they
// keep only a span over them.
constexpr auto kColumns = Columns(kDelays);
constexpr auto kColumnsModel12 = Columns(kDelaysModel12);
// Three pairs of ringing and delay come first, 3 x 2 = 6. It must change along with the order in
// Columns.
constexpr int kFirstOutgoingField = 6;

// Grid, first row and column, last row and column, text. {1, 0, 2, 0, 7, 11090} heads columns 2 to
// 7 together, while {1, 1, 8, 2, 8, 11092} is one cell two rows high, as the outgoing columns have
// no third level.
constexpr SJackHeader kHeaders[] = {
    {1, 0, 2, 0, 7, 11090},  {1, 1, 2, 1, 3, 11092},  {1, 1, 4, 1, 5, 11093},  {1, 1, 6, 1, 7, 11094},
    {1, 2, 2, 2, 2, 11095},  {1, 2, 3, 2, 3, 11096},  {1, 2, 4, 2, 4, 11095},  {1, 2, 5, 2, 5, 11096},
    {1, 2, 6, 2, 6, 11095},  {1, 2, 7, 2, 7, 11096},  {1, 0, 8, 0, 10, 11091}, {1, 1, 8, 2, 8, 11092},
    {1, 1, 9, 2, 9, 11093},  {1, 1, 10, 2, 10, 11094},
};
constexpr int kPairs[] = {V::kColRing1, V::kColRing2, V::kColRing3};

// Shared by both models so that their tables cannot drift apart in anything but the columns.
constexpr SJackTableShape Shape(std::span<const SJackColumnSpec> columns) {
  return {.screenId = V::kScreenId,
          .grids = 1,
          .firstGrid = V::kGrid,
          .fixedRows = V::kFirstRow,
          .left = 10,
          .top = 95,
          .bottom = 304,
          .rowHeight = 19,
          .headerHeight = 17,
          .jackHeader = 11088,
          .extHeader = 11089,
          .jackWidth = 40,
          .extWidth = 165,
          .namedText = 11097,
          .widthsByGrid = FALSE,
          .columnPairs = kPairs,
          .columns = columns,
          .headers = kHeaders};
}
constexpr SJackTableShape kShape = Shape(kColumns);
constexpr SJackTableShape kShapeModel12 = Shape(kColumnsModel12);

constexpr DWORD kItems[] = {kItemOutgoing1, kItemOutgoing2, kItemOutgoing3, kItemRing1, kItemRing2, kItemRing3,
                            kItemDelay1,    kItemDelay2,    kItemDelay3,    kItemExtNumbers, kItemExtNames};
// Also the source of kCopyBlocks: an item added here is both saved and copied from line to line.
// The extension labels are left out, being only shown.
constexpr DWORD kSaveItems[] = {kItemOutgoing1, kItemOutgoing2, kItemOutgoing3, kItemRing1, kItemRing2,
                                kItemRing3,     kItemDelay1,    kItemDelay2,    kItemDelay3};
constexpr DWORD kLabelItems[] = {kItemExtNumbers, kItemExtNames};

// The copy takes all 24 slots of the line in each of the nine items, also those not shown.
constexpr auto kCopyBlocks = [] {
  std::array<SRecordBlock, std::size(kSaveItems)> blocks{};
  // Start 0 with 96 bytes per line: copying the second line to the third takes bytes 96 to 191 to
  // bytes 192 to 287.
  for (std::size_t i = 0; i < blocks.size(); ++i) blocks[i] = {kSaveItems[i], 0, kSlotLineBytes, kSlotLineBytes};
  return blocks;
}();

// Each time mode must let some extension make outgoing calls on one of the three lines.
constexpr UINT kTextNoOutgoing = 11106;
// There is one rule per mode, on fields 6, 7 and 8, so an outgoing flag set in the first mode does
// not satisfy the rule of the second.
constexpr SFieldRule kRules[] = {
    {.rule = ERule::AnySet, .field = kFirstOutgoingField, .text = kTextNoOutgoing, .onOk = 0x03, .onApply = 0x02, .onCancel = 0x04},
    {.rule = ERule::AnySet, .field = kFirstOutgoingField + 1, .text = kTextNoOutgoing, .onOk = 0x03, .onApply = 0x02, .onCancel = 0x04},
    {.rule = ERule::AnySet, .field = kFirstOutgoingField + 2, .text = kTextNoOutgoing, .onOk = 0x03, .onApply = 0x02, .onCancel = 0x04},
};

// Each entry ties a ringing column to the delay column of the same mode; a wrong pairing would let
// one mode's flag switch another mode's delay.
constexpr SCellSwitch kSwitches[] = {{V::kGrid, V::kColRing1, V::kColDelay1},
                                     {V::kGrid, V::kColRing2, V::kColDelay2},
                                     {V::kGrid, V::kColRing3, V::kColDelay3}};
constexpr SCaption kCaptions[] = {{1096, 11086}, {V::kCopy, 11087}};
constexpr int kTabOrder[] = {V::kLineList, V::kCopy, V::kGrid, 1007, 1008, 1006, 1012};
constexpr SNoteKey kNoteKeys[] = {{V::kCopy, 0}};

// The rules' field indexes have meaning only once Build has added the columns' fields, as none are
// listed here. Three lines can be chosen, though the items hold eight.
constexpr SScreenSpec kSpec = {
    .screenId = V::kScreenId,
    .moduleCode = 0x83,
    .templateId = V::kTemplateId,
    .designSize = {715, 319},
    .items = kItems,
    .saveItems = kSaveItems,
    .labelItems = kLabelItems,
    .captions = kCaptions,
    .tabOrder = kTabOrder,
    .noteKeys = kNoteKeys,
    .siteLoad = 0x02,
    .siteSave = 0x03,
    .siteReload = 0x04,
    .invalidInputMessage = 0x01,
    .rules = kRules,
    .records = {.control = V::kLineList,
                .count = kLines,
                .entryText = kLineEntry,
                .copyButton = V::kCopy,
                .copyDialog = &kCopyShape,
                .copyCaption = 11104,
                .copyPrompt = 11105,
                .copyEntry = kCopyLineEntry,
                .copyDone = 11110,
                .copyBlocks = kCopyBlocks},
    .cellSwitches = kSwitches,
};

}  // namespace

CViewCOIncoming::CViewCOIncoming() : CViewFormBase(kTemplateId), m_spec(kSpec) {
  // The model is looked at only here, so a view keeps its delay texts until it is destroyed.
  // m_spec already holds kSpec at this point, and Build completes it.
  m_table.Build(AppModel() == kModelOwnDelays ? kShapeModel12 : kShape, m_spec);
}

// The ids known to the table are 101 to 109, the field ids given in Columns. The returned id names
// what got the focus, which need not be the id asked for.
int CViewCOIncoming::FocusRequestedControl(int id, bool) {
  // A column's id takes its first row; any other id takes the line list.
  if (m_table.ColumnOfField(id)) {
    // For example, 108 goes to the delay of the second mode.
    m_table.FocusField(*this, id);
    return id;
  }
  FocusControl(kLineList);
  return kLineList;
}
