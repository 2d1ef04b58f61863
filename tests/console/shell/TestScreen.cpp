// The framework's test screen and its fake host.
#include "tests/console/shell/TestScreen.h"

#include <cstring>

#include "console/core/ClsTextTable.h"
#include "console/shell/DlgCopyTo.h"
#include "console/shell/GridInputFilter.h"
#include "console/core/AppTexts.h"
#include "console/core/CsvString.h"

namespace fwtest {

// Describes test screens as constant tables and serves them from memory. The field, grid, caption
// and rule tables come together in an SScreenSpec, which a view hands to CViewFormBase through
// GetScreenSpec; the views add little more than validation, record copying and a CSV table.
// FakeScreenHost keeps item blocks in a map, and its ReadItems and WriteItems copy whole blocks to
// and from one buffer in the order of the id list. The offsets in the field tables must therefore
// agree with the bytes that the host's constructor and AddShowcaseItems lay down. The showcase
// items have to be put into the store before that screen is read, or ReadItems answers 0.
IMPLEMENT_DYNCREATE(CTestScreenDoc, CDocument)
IMPLEMENT_DYNCREATE(CViewTestScreen, CViewFormBase)
IMPLEMENT_DYNCREATE(CViewBrokenScreen, CViewTestScreen)
IMPLEMENT_DYNCREATE(CViewShowcaseScreen, CViewFormBase)

namespace {

constexpr DWORD kItems[] = {kItemA, kItemB, kItemC, kItemLabels};
// The label item stands in kItems too, so it is loaded with the rest. Naming it here as well lets
// a change notice for it refresh the label while the user's edits in other fields stay.
constexpr DWORD kLabels[] = {kItemLabels};
// A save broadcasts item A to the other screens, with a copy of its bytes in the notice.
constexpr DWORD kShared[] = {kItemA};

// Pairs a stored number with the text shown for it: the fake host stores 1 at offset 0 of item A,
// so the combo box opens on text 10045.
constexpr SChoice kChoices[] = {{0, TextNo(10038)}, {1, TextNo(10045)}, {2, TextNo(10051)}};

// Bindings count columns from the fixed one at 0, so the code is column 1, the check box 2 and the
// PIN 3. Stored column widths are taken over when their count matches, which is four here and
// three for kColumnsC.
constexpr SGridColumn kColumnsB[] = {
    {.width = 30, .kind = EGridCell::Fixed},
    {.header = TextNo(10266), .width = 90, .filter = kFilterDigits, .maxLength = 8, .code = 3},
    {.header = TextNo(10237), .width = 50, .kind = EGridCell::Check, .code = 7},
    {.header = TextNo(10238), .width = 60, .filter = kFilterDigits, .maxLength = 4, .code = 5},
};
constexpr SGridColumn kColumnsC[] = {
    {.width = 30, .kind = EGridCell::Fixed},
    {.header = TextNo(10266), .width = 90, .filter = kFilterDigits, .maxLength = 8, .code = 3},
    {.header = TextNo(10237), .width = 50, .kind = EGridCell::Check, .code = 7},
};
constexpr int kPairs[] = {1};

// The nine rows are the header plus eight data rows, which is why the grid bindings in kFields
// start at row 1 and span 8.
constexpr SGridSpec kGrids[] = {
    {.control = 100, .rect = {10, 140, 260, 320}, .rows = 9, .columns = kColumnsB, .copyMode = TRUE,
     .tableId = kTestScreenId, .columnPairs = kPairs},
    {.control = 101, .rect = {270, 140, 460, 320}, .rows = 9, .columns = kColumnsC, .copyMode = TRUE,
     .tableId = kTestScreenId, .columnPairs = kPairs},
};

// A grid binding finds its bytes at offset + (row - firstRow) * stride: the code in row 3 of grid
// 100 lies at 0 + 2 * 16 = 32 in item B. The radio binding has a width of 2 for the two buttons
// 1105 and 1106, where a stored 1 checks 1106. The masked PIN shows as stars, yet its stored
// digits must survive a collect.
constexpr SScreenField kFields[] = {
    {.item = kItemA, .offset = 0, .codec = EFieldCodec::Choice, .control = 1101, .choices = kChoices},
    {.item = kItemA, .offset = 8, .width = 16, .codec = EFieldCodec::Text, .control = 1103},
    {.item = kItemA, .offset = 4, .width = 2, .codec = EFieldCodec::Radio, .control = 1105},
    {.item = kItemA, .offset = 24, .codec = EFieldCodec::Num32, .control = 1107, .editMask = 1, .editLimit = 2},
    {.item = kItemB, .offset = 0, .width = 8, .codec = EFieldCodec::Text, .control = 100, .column = 1, .firstRow = 1,
     .rows = 8, .stride = 16},
    {.item = kItemB, .offset = 8, .codec = EFieldCodec::Flag, .control = 100, .column = 2, .firstRow = 1, .rows = 8,
     .stride = 16},
    {.item = kItemB, .offset = 12, .width = 4, .codec = EFieldCodec::Text, .control = 100, .column = 3, .firstRow = 1,
     .rows = 8, .stride = 16, .options = kFieldMasked},
    {.item = kItemC, .offset = 0, .width = 8, .codec = EFieldCodec::Text, .control = 101, .column = 1, .firstRow = 1,
     .rows = 8, .stride = 16},
    {.item = kItemC, .offset = 8, .codec = EFieldCodec::Flag, .control = 101, .column = 2, .firstRow = 1, .rows = 8,
     .stride = 16},
    {.item = kItemLabels, .offset = 0, .width = 16, .codec = EFieldCodec::Text, .control = 1104,
     .options = kFieldReadOnly},
};

constexpr SCaption kCaptions[] = {{1100, TextNo(10376)}, {1102, TextNo(10540)}};
constexpr int kTabOrder[] = {1101, 1103, 100, 101, 1007, 1008, 1006, 1012};
// Opening the screen with 5001 as the second argument puts the focus on row 3, column 1 of grid
// 101.
constexpr SFocusTarget kTargets[] = {{.id = 5001, .control = 101, .row = 3, .column = 1}};
constexpr SNoteKey kNoteKeys[] = {{1107, 100}};  // the second edit shares the grid's program
// Filler behind the codes of C: bytes 12 to 15 of each row are not the user's.
// Model 5 hides the "Detail" caption and moves the text field left; model 6 closes up the row
// of the combo box, so that the grids move up.
constexpr SLayoutRule kLayout[] = {
    {.control = 1102, .rule = ELayoutRule::Hide, .models = 1u << 5},
    {.control = 1103, .rule = ELayoutRule::Move, .models = 1u << 5, .dx = -100},
    {.control = 1101, .rule = ELayoutRule::CloseUp, .models = 1u << 6, .dy = 4},
};
// The ranges run from 12 to 15, 28 to 31 and so on up to 124 to 127, where the 128-byte block of
// item C ends. No field is bound to them.
constexpr SCompareGap kGaps[] = {{.item = kItemC, .offset = 12, .width = 4, .stride = 16, .count = 8}};

// A communication error is reported with the module code in the high byte and the site in the low
// one: 0x95 and siteSave 0x03 give 0x9503, a failed load gives 0x9502 and a failed reload 0x9504.
constexpr SScreenSpec kSpec = {
    .screenId = kTestScreenId,
    .moduleCode = kModule,
    .templateId = 9801,
    .designSize = {467, 297},
    .items = kItems,
    .labelItems = kLabels,
    .sharedItems = kShared,
    .fields = kFields,
    .grids = kGrids,
    .captions = kCaptions,
    .tabOrder = kTabOrder,
    .focusTargets = kTargets,
    .noteKeys = kNoteKeys,
    .layout = kLayout,
    .compareGaps = kGaps,
    .siteLoad = 0x02,
    .siteSave = 0x03,
    .siteReload = 0x04,
    .invalidInputMessage = 0x01,
};

// One fault per entry, in the order the check reports them: control 1999 is not in the template,
// column 5 lies beyond columns 0 to 2 of grid 101, and a 4-byte number at offset 126 would end at
// byte 129 of a 128-byte item.
constexpr SScreenField kBrokenFields[] = {
    {.item = kItemA, .offset = 8, .width = 16, .codec = EFieldCodec::Text, .control = 1999},
    {.item = kItemC, .offset = 0, .width = 8, .codec = EFieldCodec::Text, .control = 101, .column = 5, .firstRow = 1,
     .rows = 8, .stride = 16},
    {.item = kItemC, .offset = 126, .codec = EFieldCodec::Num32, .control = 1103},
};

// Replaces nothing but the fields, so items, grids and template stay valid and each problem found
// comes from a binding.
const SScreenSpec kBrokenSpec = [] {
  SScreenSpec s = kSpec;
  s.fields = kBrokenFields;
  return s;
}();

}  // namespace

// The base class is built before the member spec, so the template id has to come from kSpec.
CViewTestScreen::CViewTestScreen() : CViewFormBase(kSpec.templateId), spec(kSpec) {
  if (CClsScreenHost* host = CClsScreenHost::Get()) {
    // A pending id replaces 108 in this view's own copy, so one class can serve several screens at
    // once. Without a host, or with a pending id of 0, the view keeps 108.
    if (const int pending = host->GetScreenManager().GetPendingScreenId()) spec.screenId = pending;
  }
}

const SScreenSpec* CViewTestScreen::GetScreenSpec() const { return &spec; }

// Looks at the item buffer and not at the edit control, so the controls must have been collected
// first. The result is the rule number that ReportInvalidData later receives; 0 means valid and
// leaves failedControl untouched.
int CViewTestScreen::ValidateScreenData(int& failedControl) {
  if (ItemBuffer().GetText(kItemA, 8, 16) == "bad") {
    failedControl = 1103;
    return 1;
  }
  return 0;
}

// Returns the shared constant table instead of the inherited member, so a pending id has no effect
// on this view's specification.
const SScreenSpec* CViewBrokenScreen::GetScreenSpec() const { return &kBrokenSpec; }

// --- the showcase screen ------------------------------------------------------------------------------
namespace {

constexpr DWORD kShowcaseItems[] = {kItemRecords, kItemAmounts, kItemTable};
// The step from one record to the next, shared by the bindings, CopyRecords and AddShowcaseItems.
// Four fields of 4 bytes fill it completely; three records take 48 bytes.
constexpr int kRecordBytes = 16;

constexpr SGridColumn kTableColumns[] = {
    {.width = 30, .kind = EGridCell::Fixed},
    {.header = TextNo(10540), .width = 90, .maxLength = 8},
    {.header = TextNo(10266), .width = 60, .filter = kFilterDigits, .maxLength = 4},
};
constexpr SGridSpec kShowcaseGrids[] = {
    {.control = 100, .rect = {10, 90, 260, 230}, .rows = kTableRows + 1, .columns = kTableColumns},
};

// The range rule names its field by position, so the number has to stay first in this table. A
// record field lies at record * 16 + offset: the first flag of the third record is at 2 * 16 + 4 =
// 36.
constexpr SScreenField kShowcaseFields[] = {
    PerRecord(NumberField(kItemRecords, 1202, 0), kRecordBytes),
    PerRecord(FlagField(kItemRecords, 1203, 4, kFieldOnlyOne | kFieldKeepStored), kRecordBytes),
    PerRecord(FlagField(kItemRecords, 1204, 8, kFieldKeepStored), kRecordBytes),
    PerRecord({.item = kItemRecords, .offset = 12, .width = 4, .codec = EFieldCodec::Padded, .control = 1205, .fill = 'x'},
              kRecordBytes),
    {.item = kItemAmounts, .offset = 0, .codec = EFieldCodec::Decimal, .control = 1206, .places = 2},
    {.item = kItemAmounts, .offset = 4, .codec = EFieldCodec::NumOrNone, .control = 1207},
    InGrid(TextField(kItemTable, 100, 0, 8), 100, 1, 1, kTableRows, 16),
    InGrid(TextField(kItemTable, 100, 8, 4), 100, 2, 1, kTableRows, 16),
};

// The number of every record lies within 1 to 20: codes 11, 12 and 13 on OK, Apply and Cancel-Yes.
constexpr SFieldRule kShowcaseRules[] = {
    {.rule = ERule::Range, .field = 0, .low = 1, .high = 20, .text = 10262, .onOk = 0x11, .onApply = 0x12, .onCancel = 0x13},
};

constexpr SScreenSpec kShowcaseSpec = {
    .screenId = kShowcaseScreenId,
    .moduleCode = kModule,
    .templateId = 9810,
    .designSize = {480, 300},
    .items = kShowcaseItems,
    .fields = kShowcaseFields,
    .grids = kShowcaseGrids,
    .rules = kShowcaseRules,
    .records = {.control = 1201, .count = kRecordCount, .entryText = 10290},
};

// The copy: the record copied (one), then the records it goes to.
constexpr SCopyToShape kShowcaseCopy = {.templateId = kShowcaseCopyTemplate, .prompt = 1301, .targetList = 1302,
                                      .firstList = 1302, .back = 1303, .next = 1304, .firstPrompt = 10929,
                                      .targetPrompt = 10930, .okText = 11048, .cancelText = 11049,
                                      .backText = 10963, .nextText = 10964};

constexpr SCsvFileSpec kShowcaseFile = {.folderValue = "ShowcasePathName", .filterText = 11288, .importOpen = 0x01209531,
                                      .importRead = 0x01209532, .exportOpen = 0x01209541, .exportWrite = 0x01209542,
                                      .noSpace = 0x01209533};

}  // namespace

CViewShowcaseScreen::CViewShowcaseScreen() : CViewFormBase(kShowcaseSpec.templateId), m_file(*this, kShowcaseFile) {}

const SScreenSpec* CViewShowcaseScreen::GetScreenSpec() const { return &kShowcaseSpec; }

bool CViewShowcaseScreen::ConfirmSave() {
  if (refuseCommit) RefuseCommit();
  return true;
}

// The copy works on the item buffer, so typed values are collected first and the result is shown
// by FillControls at the end. Without the collect, the copy would use old bytes and the refill
// would overwrite the user's edits.
void CViewShowcaseScreen::CopyRecords() {
  CollectControls();
  CDlgCopyTo dialog(kShowcaseCopy, this);
  std::vector<std::string> entries;
  for (int r = 1; r <= kRecordCount; ++r) entries.push_back(AppFormat(10290, r));
  dialog.SetFirstEntries(entries);
  // Leaves the source out of the targets: with index 1 chosen, the list offers records 1 and 3
  // with indexes 0 and 2. As long as nothing is chosen it offers all three.
  dialog.SetTargetsOf([](const std::vector<int>& chosen) {
    std::vector<SCopyTarget> targets;
    for (int r = 0; r < kRecordCount; ++r)
      if (chosen.empty() || r != chosen.front()) targets.push_back({AppFormat(10290, r + 1), r});
    return targets;
  });
  // The test for an empty choice must come before front(), which is undefined on an empty vector.
  if (RunModalDialog(dialog, kShowcaseScreenId) != IDOK || dialog.ChosenEntries().empty()) return;
  const int from = dialog.ChosenEntries().front();
  // Indexes count from 0, unlike the names shown: from 0 to 2 copies bytes 0 to 15 onto 32 to 47,
  // stored flag words and padding included.
  for (int to : dialog.ChosenTargets()) ItemBuffer().CopyRecord(kItemRecords, from * kRecordBytes, to * kRecordBytes, kRecordBytes);
  FillControls();
}

bool CViewShowcaseScreen::ExportTable(const std::string& path) {
  CGridCtrlEx* grid = GetGrid(100);
  if (!grid) return false;
  // The row number leads each data line because ImportTable finds the row by that field and not by
  // the line's place in the file.
  std::vector<std::vector<std::string>> lines = {{"' " + AppText(10540)}, {"' " + AppText(10290), AppText(10540), AppText(10266)}};
  for (int r = 1; r <= kTableRows; ++r) lines.push_back({std::to_string(r), grid->GetItemText(r, 1), grid->GetItemText(r, 2)});
  return m_file.Export(path, lines);
}

bool CViewShowcaseScreen::ImportTable(const std::string& path) {
  CGridCtrlEx* grid = GetGrid(100);
  if (!grid) return false;
  // One entry more than there are rows, so that row numbers 1 to 5 index it directly.
  std::vector<bool> taken(kTableRows + 1, false);
  return m_file.Import(path, [&](const SCsvLine& line, CCsvImport& in) {
    int row = 0;
    // The range is tested before the lookup, so a 0 or 6 is refused without indexing the vector
    // out of bounds. Lines may come in any order, but a second line for the same row is refused.
    if (!ParseDigits(line.Field(0), row) || row < 1 || row > kTableRows || taken[static_cast<std::size_t>(row)])
      return in.Refuse(line);
    taken[static_cast<std::size_t>(row)] = true;
    in.PutCell(*grid, row, 1, line.Field(1), line, 2, {});
    in.PutCell(*grid, row, 2, line.Field(2), line, 3, {});
  });
}

void AddShowcaseItems(std::map<DWORD, std::vector<BYTE>>& store) {
  std::vector<BYTE>& records = store[kItemRecords];
  // Sets size and content anew, so bytes that the test stored before are gone and unwritten bytes
  // are 0.
  records.assign(kRecordCount * kRecordBytes, 0);
  for (int r = 0; r < kRecordCount; ++r) {
    records[static_cast<std::size_t>(r * kRecordBytes)] = static_cast<BYTE>(r + 1);
    records[static_cast<std::size_t>(r * kRecordBytes + 4)] = 1;
    // A word that is neither 0 nor 1 shows whether the flag keeps its stored value instead of
    // being rewritten as 1.
    records[static_cast<std::size_t>(r * kRecordBytes + 8)] = 2;
    records[static_cast<std::size_t>(r * kRecordBytes + 12)] = '7';
    // Completes the code to "7xxx", matching the fill character of its binding.
    std::memset(records.data() + r * kRecordBytes + 13, 'x', 3);
  }
  std::vector<BYTE>& amounts = store[kItemAmounts];
  amounts.assign(8, 0);
  // 1050 is 0x041A, stored low byte first as 0x1A, 0x04; with two decimal places it reads 10.50.
  amounts[0] = 1050 & 0xFF;
  amounts[1] = 1050 >> 8;
  std::memset(amounts.data() + 4, 0xFF, 4);
  std::vector<BYTE>& table = store[kItemTable];
  table.assign(kTableRows * 16, 0);
  for (int r = 0; r < kTableRows; ++r) {
    const std::string name = "Row " + std::to_string(r + 1);
    const std::string code = std::to_string(100 + r + 1);
    // Copied without a terminator: the zeros from assign end "Row 1" within its 8 bytes.
    std::memcpy(table.data() + 16 * r, name.data(), name.size());
    std::memcpy(table.data() + 16 * r + 8, code.data(), code.size());
  }
}

// --- the host -----------------------------------------------------------------------------------
FakeScreenHost::FakeScreenHost(unsigned int dpi) : windows(dpi) {
  // The block sizes also set the buffer layout. Read in the order of kItems, A starts at 0, B at
  // 32, C at 160 and the labels at 288, 304 bytes in total.
  store[kItemA] = std::vector<BYTE>(32, 0);
  store[kItemB] = std::vector<BYTE>(128, 0);
  store[kItemC] = std::vector<BYTE>(128, 0);
  store[kItemLabels] = std::vector<BYTE>(16, 0);
  store[kItemA][0] = 1;
  store[kItemA][4] = 1;  // "Automatic"
  store[kItemA][24] = 42;
  std::memcpy(store[kItemLabels].data(), "Ext 101", 7);
  std::memcpy(store[kItemA].data() + 8, "Main", 4);
  // For r = 1, item B gets "101" at 16, the flag 1 at 24 and the PIN at 28 to 31, which fills its
  // field without a terminator. Grid row r + 1 shows it.
  for (int r = 0; r < 8; ++r) {
    const std::string code = std::to_string(100 + r);
    std::memcpy(store[kItemB].data() + 16 * r, code.data(), code.size());
    store[kItemB][16 * r + 8] = static_cast<BYTE>(r % 2);
    std::memcpy(store[kItemB].data() + 16 * r + 12, "1234", 4);
    store[kItemC][16 * r + 12] = 0xEE;  // filler the PBX leaves behind codes
  }
}

FakeScreenHost::~FakeScreenHost() = default;

int FakeScreenHost::GetItemSize(DWORD itemId) const {
  auto it = store.find(itemId);
  return it == store.end() ? 0 : static_cast<int>(it->second.size());
}

// Counts the call even when it fails, so a test can tell a refused read from one that was not
// made.
int FakeScreenHost::ReadItems(const CClsItemIdList& ids, void* buffer, BOOL) {
  ++reads;
  if (readResult != 1) return readResult;
  // Checks the whole list before the first copy, so an unknown id leaves the caller's buffer as it
  // was.
  for (DWORD id : ids) {
    if (!store.count(id)) return 0;  // as the data manager refuses an id its size table lacks
  }
  BYTE* out = static_cast<BYTE*>(buffer);
  for (DWORD id : ids) {
    const std::vector<BYTE>& block = store.at(id);
    std::memcpy(out, block.data(), block.size());
    out += block.size();
  }
  return 1;
}

// The lengths come from the stored blocks, so the caller's buffer must hold their sum in list
// order. A set failure or an unknown id leaves the store unchanged.
int FakeScreenHost::WriteItems(const CClsItemIdList& ids, const void* buffer, BOOL) {
  ++writes;
  if (writeResult != 1) return writeResult;
  for (DWORD id : ids) {
    if (!store.count(id)) return 0;
  }
  const BYTE* in = static_cast<const BYTE*>(buffer);
  for (DWORD id : ids) {
    std::vector<BYTE>& block = store.at(id);
    std::memcpy(block.data(), in, block.size());
    in += block.size();
  }
  return 1;
}

BOOL FakeScreenHost::TakeLastError(int& resultCode, int& place) {
  resultCode = 0xAF;
  place = 0x1A2F;
  return TRUE;
}

int FakeScreenHost::GetItemTexts(int screenId, int key, std::string& number, std::string& title) {
  number.clear();
  title.clear();
  // Recorded before the lookup, so keys without a text appear in the log too.
  noteKeysAsked.push_back(key);
  // Answered ahead of noteTitles, so an entry there for key 100 has no effect. Screen 108 gets
  // "[108-100]" and "Codes".
  if (key == 100) {
    number = "[" + std::to_string(screenId) + "-100]";
    title = "Codes";
    return 1;
  }
  if (const auto at = noteTitles.find({screenId, key}); at != noteTitles.end()) {
    number = "[" + std::to_string(screenId) + "-" + std::to_string(key) + "]";
    title = at->second;
    return 1;
  }
  return 0;
}

}  // namespace fwtest
