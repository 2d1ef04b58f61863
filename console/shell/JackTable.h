// The per-jack (and per-line) table builder: grids whose rows are jacks 1 to 8, labelled in the
// first two columns by the jack's number and its extension's name and number, one grid per tab,
// and whose settings columns the model and PBX kind choose. A setting that exists for fewer jacks
// than the grid shows (its jack limit) has read-only cells showing the limit text beyond the
// limit, copied without a value, and its stored entries of those jacks are written back as read.
//
// A screen declares its columns as data and builds the table in its constructor:
//
//   constexpr SJackColumnSpec kColumns[] = {
//       {.grid = 1, .column = 2, .width = 90, .fieldId = 101, .header = 10605,
//        .field = ChoiceField(0x1000025D, 0, kAccount)},
//       {.grid = 1, .column = 3, .width = 75, .fieldId = 102, .header = 10606, .limit = EJackLimit::Kind2,
//        .field = FlagField(0x1000025E, 0, 0, kFieldOnlyOne)},
//       ...};
//   constexpr SJackTableShape kShape = {.screenId = 201, .grids = 3, .fixedRows = 3, ...,
//                                       .columns = kColumns};
//   CViewExtMain() : CViewFormBase(149) { m_table.Build(kShape, m_spec); }   // fills the spec's
//   // grids, fields and focus targets, and sets spec.jackTable
//
// The framework then labels the rows (and relabels them when the numbers or names change), shows
// the limits, sets the note line of a cell by its column's field id, focuses a field id's column
// on its tab, and moves one jack's row to and from the record a jack dialog edits (SJackRecord).
#pragma once

#include <climits>
#include <span>
#include <string>
#include <vector>

#include "console/shell/GridColumnMap.h"
#include "console/shell/JackLabels.h"
#include "console/shell/ScreenSpec.h"

class CViewFormBase;
class CGridCtrlEx;

// One settings column.
struct SJackColumnSpec {
  int key = -1;             // the column's key in the grid's column map (-1: none)
  int grid = 1;             // 1, 2, ...: the grid, on tab grid - 1
  int column = 2;           // its column (0 and 1 hold the labels)
  int width = 75;           // layout units
  int fieldId = 0;          // the program list's key of its notes and the id that shows it
  UINT header = 0;          // text of its header cell (0: a header cell of its own shows it)
  EJackLimit limit = EJackLimit::All;
  DWORD models = 0;         // the models that have the column (0: every model)
  // The binding of jack 1 (item, offset, codec, choices, options) and `stride` bytes to the next
  // jack's entry; the table sets the grid, column and rows (the jack limit). A column with no
  // item is the screen's own (its cells are filled by the screen's hooks).
  SScreenField field = {};
  int stride = 4;
  UINT filter = 0;          // text cells: input filter and maximum length
  int maxLength = 0;
  BOOL noValue = FALSE;     // copied without a value (passwords)
  EGridCell kind = EGridCell::Text;  // cells of a column without an item (others: from the codec)
  int noteKey = 0;          // the note of its cells (0: the field id)
  int code = 0;             // kind code for row copy (0: the column index)
};

// A header cell of its own (a group header over several columns, or a second header row).
struct SJackHeader {
  int grid;
  int row1, col1, row2, col2;
  UINT text;
};

// Field ids not in any column: the tab they select (ids first..last), and ids that show another
// one's column.
struct SFieldTab {
  int first, last, tab;
};
struct SFieldAlias {
  int first, last, id;
};

struct SJackTableShape {
  int screenId = 0;
  int grids = 1;
  int firstGrid = 101;
  int gridStep = 1;         // from one grid's control id to the next one's
  int fixedRows = 3;        // header rows; jack j in row fixedRows + j - 1
  int left = 10;            // grid rectangle in layout units; the right edge from the widths
  int top = 95;
  int bottom = 304;
  int rowHeight = 19;
  int headerHeight = 17;
  UINT jackHeader = 0;      // headers of the two label columns
  UINT extHeader = 0;
  int jackWidth = 35;
  int extWidth = 165;
  UINT jackText = 10240;    // the jack's label: this text formatted with the jack
  UINT namedText = 10622;   // the extension's label: name and number, or the number alone
  UINT unnamedText = 10243;
  UINT limitText = 10256;   // the cells of jacks above a setting's limit
  BOOL tableIdPerGrid = FALSE;  // copy table id screenId + 1000 x (grid - 1), else screenId
  BOOL widthsByGrid = TRUE;     // stored widths under grid index 1, 2 ... (else the control id)
  std::span<const int> columnPairs = {};  // copy pairs of every grid (a check and the cell it switches)
  BOOL keepColumnWidths = TRUE; // FALSE: every opening starts with the declared widths
  UINT headerFormat = 0x11; // drawing format of the settings headers (DT_CENTER | DT_WORDBREAK)
  std::span<const SJackColumnSpec> columns = {};
  std::span<const SJackHeader> headers = {};
  int firstFieldId = 101;   // the field id a request of 0 shows
  std::span<const SFieldAlias> aliases = {};
  std::span<const SFieldTab> tabs = {};
};

// One jack's row as the record a jack dialog edits: a 20-byte head (jack, extension number as a
// decimal, 10 bytes of the name and two zero bytes), then values copied to and from the jack's
// entries of the settings.
enum class ERecordValue : BYTE {
  Word,        // the 32-bit entry as it is
  OnlyOne,     // 1 when the entry is 1, else 0 (a flag)
  PairChoice,  // the choice number of a (kind, number) entry
  Text,        // `width` bytes of text (the record's field zero padded to `size`)
};
struct SRecordValue {
  int recordOffset;
  DWORD item;
  int offset;               // of jack 1's entry
  int stride;               // to the next jack's entry
  ERecordValue value = ERecordValue::Word;
  int width = 4;            // Text: characters
  int size = 4;             // Text: bytes of the record's field
  EJackLimit limit = EJackLimit::All;  // a jack above the limit puts nothing back
  DWORD models = 0;         // put back only on these models (0: every model)
  BOOL readOnly = FALSE;    // read into the record, never put back
};
constexpr int kJackRecordHead = 20;

class CJackTable {
 public:
  // The grids, fields and focus targets of the model and PBX kind into the spec (after any the
  // spec has: `extraGrids` and `extraFields` come first), and the spec's jackTable. The shape is
  // copied; the arrays it names must live as long as the screen.
  void Build(const SJackTableShape& shape, SScreenSpec& spec, std::span<const SGridSpec> extraGrids = {},
             std::span<const SScreenField> extraFields = {});
  const SJackTableShape& Shape() const { return m_shape; }
  // The column map of grid 1, 2, ... (the columns the model has, by key).
  const CGridColumnMap& ColumnMap(int grid) const { return m_maps[static_cast<std::size_t>(grid - 1)]; }
  int Model() const { return m_model; }
  int PbxType() const { return m_pbx; }

  // The column of a field id on this model (nullptr when the model lacks it), and its grid id.
  const SJackColumnSpec* ColumnOfField(int fieldId) const;
  int GridOf(const SJackColumnSpec& c) const { return GridId(c.grid); }
  int GridId(int grid) const { return m_shape.firstGrid + (grid - 1) * m_shape.gridStep; }
  int RowOfJack(int jack) const { return m_shape.fixedRows + jack - 1; }
  int JackOfRow(int row) const { return row - m_shape.fixedRows + 1; }
  int Limit(const SJackColumnSpec& c) const { return JackLimit(c.limit, m_model, m_pbx); }
  bool Has(const SJackColumnSpec& c) const;

  // --- run by the framework
  void ApplyTexts(CViewFormBase& view) const;
  // Labels, limit cells, header formats and heights.
  void Fill(CViewFormBase& view) const;
  void Relabel(CViewFormBase& view) const;
  // The note line of a cell of the grid on the current tab, by its column; true when handled.
  bool OnSelChanged(CViewFormBase& view, CGridCtrlEx& grid, int row, int col) const;
  // Shows a field id: its tab, and the cell of jack 1 in its column.
  void FocusField(CViewFormBase& view, int fieldId) const;
  void CheckBindings(const CViewFormBase& view, std::vector<std::string>& problems) const;

  // A jack's row collected into a record (the screen's cells first collected), and a record put
  // back (the other rows' edits kept): the head, then the values.
  void RowToRecord(CViewFormBase& view, int jack, std::span<const SRecordValue> values, std::span<BYTE> record) const;
  void RecordToRow(CViewFormBase& view, std::span<const SRecordValue> values, std::span<const BYTE> record) const;

 private:
  SJackTableShape m_shape;  // (its spans stay the screen's)
  bool m_built = false;
  int m_model = 0;
  int m_pbx = 0;
  std::vector<CGridColumnMap> m_maps;
  std::vector<std::vector<SGridColumn>> m_columns;
  std::vector<std::vector<SCellMerge>> m_merges;
  std::vector<SGridSpec> m_grids;
  std::vector<SScreenField> m_fields;
  std::vector<SFocusTarget> m_targets;
};
