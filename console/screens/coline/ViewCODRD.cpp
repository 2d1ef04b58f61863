/*
 * Describes the DRD screen almost wholly as constant tables: the fields, the two grids' columns
 * and headings, the items to load, save and copy, and the pages of the tabs. The constructor
 * copies the screen's constant spec into the object and has the jack table build the grids from
 * the shape, with the controls outside the grids passed alongside. After that the only code of its
 * own is the choice of where the focus goes when an id is asked for. The column field ids, the
 * control ids and the tab order must therefore agree between the tables and that method.
 */
#include "console/screens/coline/ViewCODRD.h"

#include <array>

IMPLEMENT_DYNCREATE(CViewCODRD, CViewFormBase)

namespace {

using namespace coline;
using V = CViewCODRD;

constexpr auto kRinging = ChoiceRange<3>(11236);
constexpr int kWordBytes = 4;

// These three hold one word per line, so the line shown picks the word: the third line is at byte
// 2 x 4 = 8.
constexpr SScreenField kControls[] = {
    PerRecord(FlagField(kItemDrd, V::kDrdCheck), kWordBytes),
    PerRecord(ChoiceField(kItemDrd2Ring, V::kRinging2, kRinging), kWordBytes),
    PerRecord(ChoiceField(kItemDrd3Ring, V::kRinging3, kRinging), kWordBytes),
};

// One line's slots take 4 x 24 = 96 bytes, so the second line's flags start at byte 96. The
// control id is 0 because the column places the field, not a control of the dialog.
constexpr SScreenField Flag(DWORD item) { return PerRecord(FlagField(item, 0), kSlotLineBytes); }
// The three flags of a pattern share one kind code: a copied cell may be pasted in any of them.
constexpr SJackColumnSpec kColumns[] = {
    {.grid = 1, .column = 2, .width = 45, .fieldId = 201, .field = Flag(kItemDrd2A), .code = 1},
    {.grid = 1, .column = 3, .width = 45, .fieldId = 202, .field = Flag(kItemDrd2B), .code = 1},
    {.grid = 1, .column = 4, .width = 45, .fieldId = 203, .field = Flag(kItemDrd2C), .code = 1},
    {.grid = 2, .column = 2, .width = 45, .fieldId = 301, .field = Flag(kItemDrd3A), .code = 1},
    {.grid = 2, .column = 3, .width = 45, .fieldId = 302, .field = Flag(kItemDrd3B), .code = 1},
    {.grid = 2, .column = 4, .width = 45, .fieldId = 303, .field = Flag(kItemDrd3C), .code = 1},
};
// Each entry is the grid, the first row and column, the last row and column, and the text. {1, 0,
// 2, 0, 4, 11242} thus puts one heading over the three flag columns of the first grid, and the
// next three entries head them singly in row 1.
constexpr SJackHeader kHeaders[] = {
    {1, 0, 2, 0, 4, 11242}, {1, 1, 2, 1, 2, 11243}, {1, 1, 3, 1, 3, 11244}, {1, 1, 4, 1, 4, 11245},
    {2, 0, 2, 0, 4, 11242}, {2, 1, 2, 1, 2, 11243}, {2, 1, 3, 1, 3, 11244}, {2, 1, 4, 1, 4, 11245},
};
// The step between the grid ids is 102 - 100 = 2, which gives 100 for grid 1 and 102 for grid 2,
// the numbers that kColumns and kHeaders use.
constexpr SJackTableShape kShape = {.screenId = V::kScreenId,
                                    .grids = 2,
                                    .firstGrid = V::kGrid2,
                                    .gridStep = V::kGrid3 - V::kGrid2,
                                    .fixedRows = V::kFirstRow,
                                    .left = 35,
                                    .top = 200,
                                    .bottom = 392,
                                    .rowHeight = 19,
                                    .headerHeight = 17,
                                    .jackHeader = 11240,
                                    .extHeader = 11241,
                                    .jackWidth = 35,
                                    .extWidth = 165,
                                    .namedText = 11058,
                                    .widthsByGrid = FALSE,
                                    .columns = kColumns,
                                    .headers = kHeaders};

constexpr DWORD kItems[] = {kItemDrd,  kItemDrd2A,    kItemDrd2B,    kItemDrd2C,      kItemDrd3A,   kItemDrd3B,
                            kItemDrd3C, kItemDrd2Ring, kItemDrd3Ring, kItemExtNumbers, kItemExtNames};
// The extension numbers and names are loaded to label the rows but are not written back by this
// screen.
constexpr DWORD kSaveItems[] = {kItemDrd,   kItemDrd2A,    kItemDrd2B,   kItemDrd2C, kItemDrd3A,
                                kItemDrd3B, kItemDrd3C, kItemDrd2Ring, kItemDrd3Ring};
constexpr DWORD kLabelItems[] = {kItemExtNumbers, kItemExtNames};
// The whole line: its flag and ringing selections, and all 24 slots of each pattern flag.
constexpr SRecordBlock kCopyBlocks[] = {
    {kItemDrd, 0, kWordBytes, kWordBytes},           {kItemDrd2A, 0, kSlotLineBytes, kSlotLineBytes},
    {kItemDrd2B, 0, kSlotLineBytes, kSlotLineBytes}, {kItemDrd2C, 0, kSlotLineBytes, kSlotLineBytes},
    {kItemDrd3A, 0, kSlotLineBytes, kSlotLineBytes}, {kItemDrd3B, 0, kSlotLineBytes, kSlotLineBytes},
    {kItemDrd3C, 0, kSlotLineBytes, kSlotLineBytes}, {kItemDrd2Ring, 0, kWordBytes, kWordBytes},
    {kItemDrd3Ring, 0, kWordBytes, kWordBytes},
};

// The patterns are rings 2 and 3 (ring 1 is the line's ordinary ring).
constexpr UINT kTabTexts[] = {11234, 11234};
// Each pattern's ringing selection is shown with its tab.
constexpr int kPage2[] = {V::kRinging2};
constexpr int kPage3[] = {V::kRinging3};
// One page per tab, in the order of kTabTexts: a page added here needs its text there too.
constexpr std::span<const int> kTabPages[] = {kPage2, kPage3};
constexpr SCaption kCaptions[] = {{1096, 11232}, {V::kCopy, 11239}, {V::kDrdCheck, 11235}, {1168, 11233}};
constexpr int kTabOrder[] = {V::kLineList, V::kCopy, V::kDrdCheck, V::kRinging2, V::kRinging3,
                             V::kTabs,     V::kGrid2, V::kGrid3,    1007,        1008, 1006, 1012};
// The line list and the copy button show no note of their own.
constexpr SNoteKey kNoteKeys[] = {{V::kLineList, 0}, {V::kCopy, 0}};

// No grids or fields are named here, as they depend on the table the constructor builds. The tabs
// count from 2, which matches the pattern numbers in kTabPages.
constexpr SScreenSpec kSpec = {
    .screenId = V::kScreenId,
    .moduleCode = 0x82,
    .templateId = V::kTemplateId,
    .designSize = {467, 434},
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
    .tabControl = V::kTabs,
    .tabTexts = kTabTexts,
    .tabFirstNumber = 2,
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
    .tabPages = kTabPages,
};

}  // namespace

// The initializer fills m_spec from kSpec before the body runs, so Build works on a complete copy,
// the one GetScreenSpec returns.
CViewCODRD::CViewCODRD() : CViewFormBase(kTemplateId), m_spec(kSpec) { m_table.Build(kShape, m_spec, {}, kControls); }

int CViewCODRD::FocusRequestedControl(int id, bool) {
  // A column's id takes its first row on its tab, the controls' ids their control (a ringing
  // selection its tab first); any other id takes the line list.
  if (m_table.ColumnOfField(id)) {
    // For example, id 302 is column 3 of grid 2, on the tab of pattern 3.
    m_table.FocusField(*this, id);
    return id;
  }
  if (id == kDrdCheck || id == kRinging2 || id == kRinging3 || id == kCopy) {
    FocusControl(id);
    // The copy button gets the focus but is reported as 0, in line with its entry in kNoteKeys.
    return id == kCopy ? 0 : id;
  }
  FocusControl(kLineList);
  return kLineList;
}
