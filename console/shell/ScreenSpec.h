// What a settings screen declares: its constants (id, module code, template, design size, error
// sites), its items, its fields (item, byte offset, encoding, control or grid column), its grids
// (rows, columns, cell kinds, filters, copy settings), its choice lists, captions, tab order,
// focus targets, model variants, input rules and the record it shows of several. CViewFormBase
// runs every screen from this declaration; a record dialog (DlgRecordBase.h) runs the same fields
// over one row's record.
//
// A screen of the screen table (ScreenTable.cpp) is a class of the table's name, created by name:
//
//   class CViewSysCarrier : public CViewFormBase {
//    public:
//     CViewSysCarrier() : CViewFormBase(141) {}
//     const SScreenSpec* GetScreenSpec() const override { return &kCarrierSpec; }
//     DECLARE_DYNCREATE(CViewSysCarrier)
//   };
//   IMPLEMENT_DYNCREATE(CViewSysCarrier, CViewFormBase)   // registers the name
//
// (a program links a screens' static library whole, "$<LINK_LIBRARY:WHOLE_ARCHIVE,lib>", so
// that every registration runs even though nothing names the classes),
// with kCarrierSpec a constexpr SScreenSpec of designated initialisers over constexpr arrays
// (fields, grids, columns ...), the fields made with the builders below (ChoiceField,
// FlagField, ... and InGrid for a grid column). CViewFormBase::CheckBindings lists every field
// or rule that names something the screen lacks; the every-screen test expects it empty.
#pragma once

#include <array>
#include <climits>
#include <cstddef>
#include <span>

#include "platform/base/Types.h"

class CJackTable;

// How a field's bytes are shown.
enum class EFieldCodec : BYTE {
  Num32,   // 32-bit little-endian number, shown in decimal (an empty text collects as 0)
  Text,    // fixed text of `width` bytes, zero padded, cut to width
  Digits,  // `width` 32-bit words of one digit each, shown as one digit string
  Flag,    // 32-bit number 0 or 1, shown by a check box or a check cell
  Choice,  // 32-bit number shown by the name of its choice (combo box or combo cell)
  Radio,   // 32-bit number n: radio button `control` + n of a group of `width` buttons is set
  // A choice kept as two 32-bit numbers (kind, number): choice 0 is (0, 0), 1 is (1, 0), n >= 2
  // is (2, n - 1); read back, kind 2 gives number + 1 and kinds 0 and 1 give the kind.
  PairChoice,
  // A code of `width` bytes stored padded with `fill` up to its width ("12" as "12xxxxxxxxx"),
  // an empty one as zero bytes; shown as stored, padding included. After a save the fields show
  // the stored form.
  Padded,
  // A 32-bit amount of `places` decimal places, shown with the decimal separator in force
  // (NumberSettings.h): 1050 with 2 places is "10.50", or "10,50" under a "," setting.
  Decimal,
  // A 32-bit number whose "not set" is -1: -1 shows as an empty text and an empty text stores -1.
  NumOrNone,
  // A dial string of `width` bytes, cleaned when collected (allowed characters, upper case,
  // brackets paired: "1s2s3" is stored as "1[2]3"); a string that cannot be cleaned fails the
  // screen's dial rule (ERule::DialString).
  DialString,
};

// The choice number of a PairChoice field's (kind, number) and back.
constexpr int PairChoiceNumber(int kind, int number) { return kind == 2 ? number + 1 : kind; }
constexpr void PairChoiceParts(int choice, int& kind, int& number) {
  kind = choice >= 2 ? 2 : choice;
  number = choice >= 2 ? choice - 1 : 0;
}
constexpr bool IsChoiceCodec(EFieldCodec codec) { return codec == EFieldCodec::Choice || codec == EFieldCodec::PairChoice; }
constexpr bool IsTextCodec(EFieldCodec codec) {
  return codec == EFieldCodec::Text || codec == EFieldCodec::Padded || codec == EFieldCodec::DialString;
}

// Field options.
enum : BYTE {
  kFieldNone = 0,
  kFieldMasked = 1,      // a password: shown masked while not edited, copied without a value
  kFieldReadOnly = 2,    // shown, never collected
  kFieldOnlyOne = 4,     // a flag shown on only when its word is 1 (any other value shows off)
  // A flag or choice keeps its stored word until the user changes what it shows: an unchanged
  // box or list writes nothing, so a stored 2 stays 2 and does not count as a change.
  kFieldKeepStored = 8,
  // A choice whose stored value no entry offers shows `fallback` and writes it at the next
  // collect (the screen counts as changed at once); without it the stored value is kept.
  kFieldWriteShown = 16,
  kFieldClamp = 32,      // a number edit corrected into low..high while it is typed
  kFieldInverted = 64,   // a flag stored inverted: 0 shows on, and on is written as 0 (off as 1)
  // A dial string holding characters outside "0123456789*#FfPp[]Ss-" is refused (kept as typed
  // for its rule's third message) instead of cleaned of them.
  kFieldDialStrict = 128,
};

// A text shown as it stands, not formatted with a number.
constexpr int kNoArgument = INT_MIN;

// One choice of a combo: the stored number and the text number of its name (formatted with
// `argument` when one is given: "Class %d" with 3 names "Class 3").
struct SChoice {
  int number;
  UINT text;
  int argument = kNoArgument;
};

// A list whose entry i stands for the number i and shows text first + i.
template <int N>
constexpr std::array<SChoice, N> ChoiceRange(UINT first) {
  std::array<SChoice, N> out{};
  for (int i = 0; i < N; ++i) out[static_cast<std::size_t>(i)] = {i, first + static_cast<UINT>(i)};
  return out;
}

// A list whose entry i stands for the number firstNumber + i and shows `text` formatted with
// firstArgument + i.
template <int N>
constexpr std::array<SChoice, N> ChoiceFormatted(UINT text, int firstNumber, int firstArgument) {
  std::array<SChoice, N> out{};
  for (int i = 0; i < N; ++i) out[static_cast<std::size_t>(i)] = {firstNumber + i, text, firstArgument + i};
  return out;
}

// A choice value no entry offers shows the name of this number (kNoFallback: an empty list
// selection or cell).
constexpr int kNoFallback = INT_MIN;

struct SScreenField {
  DWORD item = 0;           // the item id (one of the screen's items)
  int offset = 0;           // byte offset in the item's block (of the first row's entry in a grid)
  int width = 4;            // bytes of a text; digit count of Digits; buttons of a Radio group
  EFieldCodec codec = EFieldCodec::Num32;
  int control = 0;          // a control of the template, or one of the screen's grids (100, 101 ...)
  int column = -1;          // grid column; -1 for a control
  int firstRow = 0;         // grid row of the first entry
  int rows = 0;             // grid rows (entries); 0 for a control
  int stride = 0;           // bytes from one row's entry to the next
  BYTE options = kFieldNone;
  std::span<const SChoice> choices = {};  // Choice fields
  UINT editMask = 0;        // an edit control's mask (CEditCtrlEx bits; 0: none)
  int editLimit = 0;        // an edit control's character limit (0: a text's width, else none)
  // Bytes from one record's entry to the next when the field follows the screen's record
  // selector (SRecordSelector): record r is at offset + r x recordStride. 0: not per record.
  int recordStride = 0;
  int fallback = kNoFallback;  // Choice: the choice shown for a stored value no entry offers
  char fill = 'x';          // Padded: the padding character
  int places = 0;           // Decimal: decimal places
  int low = 0;              // kFieldClamp: the range an edit is corrected into
  int high = 0;
};

// --- field builders: every screen makes its fields with these ------------------------------------
constexpr SScreenField NumberField(DWORD item, int control, int offset = 0) {
  return {.item = item, .offset = offset, .codec = EFieldCodec::Num32, .control = control};
}
constexpr SScreenField TextField(DWORD item, int control, int offset, int width) {
  return {.item = item, .offset = offset, .width = width, .codec = EFieldCodec::Text, .control = control};
}
constexpr SScreenField FlagField(DWORD item, int control, int offset = 0, BYTE options = kFieldNone) {
  return {.item = item, .offset = offset, .codec = EFieldCodec::Flag, .control = control, .options = options};
}
constexpr SScreenField ChoiceField(DWORD item, int control, std::span<const SChoice> choices, int offset = 0) {
  return {.item = item, .offset = offset, .codec = EFieldCodec::Choice, .control = control, .choices = choices};
}
constexpr SScreenField RadioField(DWORD item, int firstButton, int buttons, int offset = 0) {
  return {.item = item, .offset = offset, .width = buttons, .codec = EFieldCodec::Radio, .control = firstButton};
}
// A number edit kept within low..high while it is typed (and collected as a number).
constexpr SScreenField ClampedField(DWORD item, int control, int low, int high, int offset = 0) {
  return {.item = item, .offset = offset, .codec = EFieldCodec::Num32, .control = control, .options = kFieldClamp,
          .low = low, .high = high};
}
// The field as a grid column: `rows` entries from grid row `firstRow`, `stride` bytes apart.
constexpr SScreenField InGrid(SScreenField f, int grid, int column, int firstRow, int rows, int stride) {
  f.control = grid;
  f.column = column;
  f.firstRow = firstRow;
  f.rows = rows;
  f.stride = stride;
  return f;
}
constexpr SScreenField WithOptions(SScreenField f, BYTE options) {
  f.options = static_cast<BYTE>(f.options | options);
  return f;
}
// The field follows the record selector, one record every `stride` bytes.
constexpr SScreenField PerRecord(SScreenField f, int stride) {
  f.recordStride = stride;
  return f;
}

// Cell kinds of a grid column.
enum class EGridCell : BYTE { Text, Check, Combo, Time, Fixed };

struct SGridColumn {
  UINT header = 0;          // text number of the header (0: none)
  int width = 40;           // layout units
  EGridCell kind = EGridCell::Text;
  UINT filter = 0;          // input filter bits of text cells
  int maxLength = 0;        // maximum length of text cells (0: none)
  int code = 0;             // kind code for row copy (0: the column index)
  BOOL noValue = FALSE;     // copied without a value and skipped on paste (passwords)
  int noteKey = 0;          // the note key of the column's cells (0: the grid's; kNoNote: none)
  int headerArgument = kNoArgument;  // the header text formatted with this number
};
constexpr int kNoNote = -1;

struct SCellMerge {
  int row1, col1, row2, col2;
};

// A header cell below row 0 (or one that no column's header names): its text.
struct SHeaderCell {
  int row, col;
  UINT text;
};

struct SGridSpec {
  int control = 100;        // control id, also the grid's index in ScreenInfo.ini
  RECT rect{};              // layout units, scaled at creation
  int rows = 1;             // including the fixed rows
  int fixedRows = 1;
  int fixedColumns = 1;
  int rowHeight = 18;       // layout units
  std::span<const SGridColumn> columns = {};  // one per column, fixed ones included
  int rowLabelBase = 1;     // the first data row's label in the fixed column (0: no labels)
  int rowLabelDigits = 0;   // labels zero-padded to this many digits ("01" with 2)
  UINT rowLabelFormat = 0;  // drawing format of the label cells (DT_ flags; 0: the grid's)
  std::span<const SCellMerge> merges = {};
  // Copy mode and its settings.
  BOOL copyMode = FALSE;
  int tableId = 0;
  std::span<const int> columnPairs = {};
  std::span<const int> columnTriples = {};
  BOOL uniformCodes = FALSE;
  BOOL enterAsDoubleClick = FALSE;
  BOOL keepColumnWidths = TRUE;  // widths stored in ScreenInfo.ini
  BOOL restoreColumnWidths = TRUE;  // FALSE: stored on close, but every opening starts with the declared ones
  int noteKey = 0;               // 0: the control id; kNoNote: the note line empties
  int widthsIndex = 0;           // grid index of the stored widths in ScreenInfo.ini (0: the control id)
  int headerHeight = 0;          // layout units of the fixed rows (0: rowHeight)
  std::span<const SHeaderCell> headerCells = {};
  // The grid shows all its rows at any display: its header rows grow to their wrapped texts in
  // the language font, and its window when the rows (whose text grows faster than layout
  // lengths, and in rounded steps) no longer fit its rectangle.
  BOOL showAllRows = FALSE;
  UINT headerFormat = 0;         // drawing format of the header cells, every fixed row (DT_ flags; 0: the grid's)
};

// A cell that follows a check cell of its row: editable while the check is on, a read-only
// cell in grey keeping its text while it is off (re-shaped on every fill, end of edit and paste).
struct SCellSwitch {
  int grid;
  int check;                // the column of the check cell
  int column;               // the column that follows it
};

// The note key of a control whose key is not its own id (controls sharing one program's note
// line); key 0 empties the note line.
struct SNoteKey {
  int control;
  int key;
};

// A caption of a template control from the text table (statics, check boxes, group boxes),
// formatted with `argument` when one is given.
struct SCaption {
  int control;
  UINT text;
  int argument = kNoArgument;
};

// A focus target: an id (the program list's control ids) naming a control or a grid cell.
struct SFocusTarget {
  int id;
  int control;
  int row = -1;             // grid cell; -1: the first editable cell
  int column = -1;
};

// A layout rule chosen by model/country index (bit n of models: index n) and PBX kind
// (0: any), decided once when the screen is built.
enum class ELayoutRule : BYTE {
  Hide,     // hidden and disabled
  Move,     // moved by (dx, dy) layout units
  CloseUp,  // hidden, and every control below it moves up by its height plus dy
  MoveInto, // moved into the place `place` had when the screen was built (its own size kept);
            // every place is taken before any control moves, so rows can follow one another
};
struct SLayoutRule {
  int control;
  ELayoutRule rule;
  DWORD models;             // 0: every model
  int pbxType = 0;
  int dx = 0;
  int dy = 0;
  int place = 0;            // MoveInto: the control whose place it takes
};
constexpr DWORD kAllModels = (1u << 27) - 1;
constexpr DWORD Models(std::initializer_list<int> indexes) {
  DWORD m = 0;
  for (int i : indexes) m |= 1u << i;
  return m;
}

// Rows of controls (each row its controls, the first one giving its place) that close up when
// the layout rules hide some: the rows left, in their order, take the places of the first ones
// (or, `byPitch`, each moves up by the pitches of the hidden rows above it, the template's
// spacing kept). With `shrink` the window's own height and the `followers` below the group (a
// dialog's buttons) go up by the rows taken out.
struct SRowGroup {
  std::span<const std::span<const int>> rows;
  BOOL shrink = FALSE;
  std::span<const int> followers = {};
  BOOL byPitch = FALSE;
};

// A grid that stands in a group box of the template at any display: the grid takes the box's
// place inside its frame (`side` dialog units from its left edge, `top` below its top edge), the
// box is sized around the grid (`bottom` below it, `side` on the right unless the box is wider
// already), and the controls named `below` move with the box's bottom edge. Grid places are
// layout lengths, the template's are dialog units that follow the template's font in steps of
// their own: without it the two drift apart.
struct SGridFrame {
  int box;
  int grid;
  std::span<const int> below = {};
  int side = 7;
  int top = 12;
  int bottom = 7;
};

// A byte range left out of the changed check (filler behind codes, values the screen keeps only).
struct SCompareGap {
  DWORD item;
  int offset;
  int width;
  int stride = 0;           // repeated count times, stride bytes apart
  int count = 1;
};

// --- input rules: checked on OK, Apply and Cancel-Yes alike (and quietly by the changed query)
enum class ERule : BYTE {
  Range,        // the field's number of every row lies within low..high
  AnySet,       // at least one row of the field is not 0 (also counting every record)
  NoneEmpty,    // no row of the field is an empty text
  ZeroOrLength, // a text is empty or exactly `low` characters long
  DialString,   // every row of a dial string field cleans: a bad first character fails with
                // `text`, a bracket left open with `text2` and the message numbers plus one
};
// The flow a rule is reported on.
enum class EFlow : BYTE { None, Ok, Apply, Cancel };
struct SFieldRule {
  ERule rule;
  int field;                // index of the checked field in the screen's fields (its cell or
                            // control takes the focus)
  int low = 0;
  int high = 0;
  BOOL whenChanged = FALSE; // checked only when the screen has something to save
  UINT text = 0;            // the message
  UINT text2 = 0;           // DialString: the message of a bracket left open
  // DialString on a kFieldDialStrict field: the message of characters outside the dial set,
  // coded with the flow's number whose last hexadecimal digit is made F (0x21 gives 0x2F).
  UINT text3 = 0;
  // NN of the message code 01 2C MM NN on OK, Apply and Cancel-Yes (0: the box has no code).
  BYTE onOk = 0;
  BYTE onApply = 0;
  BYTE onCancel = 0;
};

// The bytes of one record in an item: record r is `size` bytes at offset + r x stride.
struct SRecordBlock {
  DWORD item;
  int offset;
  int size;
  int stride;
};

struct SCopyToShape;

// One record of several shown at a time (CO line 1 of 3, jack 1 of 8): a combo box (or a tab
// strip) chooses the record; fields with a recordStride address the record chosen; switching
// collects the record left and fills the one chosen, so that the edits of every record stay
// and the changed check and the save cover all records.
//
// With a copy button, the record shown is copied to records the user chooses in the copy-to
// dialog (DlgCopyTo.h): its caption is copyCaption formatted with the record's number, its targets
// every other record as copyEntry formatted with the number; the record's blocks (all of its
// bytes, also those no field shows) are copied in the screen's buffer, and copyDone tells that it
// is done. Nothing is written before OK or Apply.
struct SRecordSelector {
  int control = 0;          // the combo box or tab strip
  int count = 0;            // records (0: the jacks offered, 4 or 8 by PBX kind)
  UINT entryText = 0;       // an entry: this text formatted with the record's number from 1
  // Entries labelled with the jack's name and extension number (text formatted with jack, name,
  // number; without a name the second with jack, number) instead of entryText.
  UINT jackNamed = 0;
  UINT jackUnnamed = 0;
  int copyButton = 0;
  const SCopyToShape* copyDialog = nullptr;
  UINT copyCaption = 0;
  UINT copyPrompt = 0;
  UINT copyEntry = 0;
  UINT copyDone = 0;
  std::span<const SRecordBlock> copyBlocks = {};
};

struct SScreenSpec {
  int screenId = 0;
  BYTE moduleCode = 0;          // high byte of the error sites, third byte of the message codes
  UINT templateId = 141;
  SIZE designSize{};            // layout units (scroll sizes)
  int picture = 0;              // the picture static behind the controls (0: none); its text names the bitmap
  std::span<const DWORD> items = {};      // read in this order into ItemBuffer
  std::span<const DWORD> saveItems = {};  // empty: the same list
  std::span<const DWORD> labelItems = {}; // items of other screens shown as labels (subset of items)
  std::span<const DWORD> sharedItems = {};// written items that other screens show: broadcast after a save
  std::span<const SScreenField> fields = {};
  std::span<const SGridSpec> grids = {};
  std::span<const SCaption> captions = {};
  std::span<const int> tabOrder = {};     // control ids; empty: the buttons, then the grids
  std::span<const SFocusTarget> focusTargets = {};
  std::span<const SNoteKey> noteKeys = {};  // edits, lists and pickers not named: their own id
  std::span<const SLayoutRule> layout = {};
  std::span<const SCompareGap> compareGaps = {};
  // Items other screens may have saved while this one is open: read again before each save into
  // both buffers, so that their values are neither lost nor counted as this screen's change.
  std::span<const DWORD> refreshItems = {};
  BYTE siteLoad = 2;            // low bytes of the error sites
  BYTE siteSave = 3;
  BYTE siteReload = 4;
  BYTE siteRefresh = 0;         // the read of refreshItems before a save
  BYTE invalidInputMessage = 1; // NN of the invalid-input message code 01 2C MM NN (0: no code)
  // WM_SCREEN_ACTIVATE ignores the control it names: the first grid's first editable cell takes
  // the focus and the note line shows that grid's key.
  BOOL activateFocusesFirst = FALSE;
  // The screen does not follow other screens' saves while it is open (WM_SCREEN_ITEMCHANGED is
  // left alone): their values reach it through refreshItems before a save, or when it is opened
  // again, and the user's edits are never replaced by a reload.
  BOOL ignoreItemChanges = FALSE;
  // A tab strip (the template's control; 0: none) over the first grids, one grid per caption,
  // each shown alone while its tab is selected, with the further controls of its page
  // (tabPages). A caption holding %d is formatted with the tab's number, from tabFirstNumber.
  int tabControl = 0;
  std::span<const UINT> tabTexts = {};
  int tabFirstNumber = 1;
  // --- grown for the screens that follow the System and Extension screens
  BYTE messageCategory = 0x20;  // the second byte of the message codes (a few screens use 0x21)
  std::span<const SFieldRule> rules = {};
  // The screen's checks (rules and ValidateScreenData) run only when it has something to save:
  // OK and Apply on an unchanged screen do nothing.
  BOOL checkOnlyChanged = FALSE;
  SRecordSelector records = {};
  std::span<const SCellSwitch> cellSwitches = {};
  std::span<const SRowGroup> rowGroups = {};
  // The save's error site by the flow that saves (0: siteSave).
  BYTE siteSaveOk = 0;
  BYTE siteSaveApply = 0;
  BYTE siteSaveCancel = 0;
  // Per-jack grids labelled by extension number and name (JackTable.h); nullptr for none.
  const CJackTable* jackTable = nullptr;
  // Per tab of the tab strip, the further controls (template controls and grids) shown only while
  // it is selected, as one page with its grid; a control the layout rules hide stays hidden.
  // Focusing a control of a page not shown selects its tab first.
  std::span<const std::span<const int>> tabPages = {};
  // Grids framed by group boxes of the template, placed when the screen is built.
  std::span<const SGridFrame> gridFrames = {};
};
