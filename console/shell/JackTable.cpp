// The per-jack table builder.
#include "console/shell/JackTable.h"

#include <algorithm>
#include <cstring>

#include "console/core/AppTexts.h"
#include "console/core/ClsAppServices.h"
#include "console/shell/AppModel.h"
#include "console/shell/ClsScreenHost.h"
#include "console/shell/ClsWindowManager.h"
#include "console/shell/ViewFormBase.h"
#include "platform/ui/Controls.h"

namespace {

constexpr int kGridFrameWidth = 6;
constexpr UINT kCentred = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;
constexpr UINT kLabelFormat = DT_CENTER | DT_SINGLELINE | DT_VCENTER;

EGridCell CellOf(const SJackColumnSpec& c) {
  if (c.field.item == 0) return c.kind;
  if (c.field.codec == EFieldCodec::Flag) return EGridCell::Check;
  if (IsChoiceCodec(c.field.codec)) return EGridCell::Combo;
  return EGridCell::Text;
}

bool Covered(std::span<const SJackHeader> headers, int grid, int row, int col) {
  return std::any_of(headers.begin(), headers.end(), [&](const SJackHeader& h) {
    return h.grid == grid && row >= h.row1 && row <= h.row2 && col >= h.col1 && col <= h.col2;
  });
}

}  // namespace

bool CJackTable::Has(const SJackColumnSpec& c) const {
  return c.models == 0 || (m_model >= 0 && m_model < 32 && ((c.models >> m_model) & 1u));
}

void CJackTable::Build(const SJackTableShape& shape, SScreenSpec& spec, std::span<const SGridSpec> extraGrids,
                       std::span<const SScreenField> extraFields) {
  m_shape = shape;
  m_built = true;
  m_model = AppModel();
  m_pbx = AppPbxType();
  m_columns.assign(static_cast<std::size_t>(shape.grids), {});
  m_maps.assign(static_cast<std::size_t>(shape.grids), {});
  m_merges.assign(static_cast<std::size_t>(shape.grids), {});
  m_grids.assign(extraGrids.begin(), extraGrids.end());
  m_fields.assign(extraFields.begin(), extraFields.end());
  m_targets.assign(spec.focusTargets.begin(), spec.focusTargets.end());
  for (int g = 1; g <= shape.grids; ++g) {
    std::vector<SGridColumn>& cols = m_columns[static_cast<std::size_t>(g - 1)];
    cols = {{.header = shape.jackHeader, .width = shape.jackWidth, .kind = EGridCell::Fixed},
            {.header = shape.extHeader, .width = shape.extWidth, .kind = EGridCell::Fixed}};
    for (const SJackColumnSpec& c : shape.columns) {
      if (c.grid != g || !Has(c) || c.column < 2) continue;
      if (static_cast<int>(cols.size()) <= c.column) cols.resize(static_cast<std::size_t>(c.column) + 1);
      cols[static_cast<std::size_t>(c.column)] = {.header = c.header, .width = c.width, .kind = CellOf(c),
                                                  .filter = c.filter, .maxLength = c.maxLength, .code = c.code,
                                                  .noValue = c.noValue};
    }
    CGridColumnMap& map = m_maps[static_cast<std::size_t>(g - 1)];
    map.Add(0, {0, shape.jackWidth, 0, shape.jackHeader, kJacks});
    map.Add(1, {1, shape.extWidth, 0, shape.extHeader, kJacks});
    for (const SJackColumnSpec& c : shape.columns) {
      if (c.grid == g && Has(c) && c.key >= 0) map.Add(c.key, {c.column, c.width, c.fieldId, c.header, Limit(c)});
    }
    int width = kGridFrameWidth;
    for (const SGridColumn& col : cols) width += col.width;
    std::vector<SCellMerge>& merges = m_merges[static_cast<std::size_t>(g - 1)];
    for (const SJackHeader& h : shape.headers) {
      if (h.grid == g && (h.row1 != h.row2 || h.col1 != h.col2)) merges.push_back({h.row1, h.col1, h.row2, h.col2});
    }
    // Every column without a header cell of its own has one header over all fixed rows.
    for (int c = 0; c < static_cast<int>(cols.size()); ++c) {
      if (!Covered(shape.headers, g, 0, c) && shape.fixedRows > 1) merges.push_back({0, c, shape.fixedRows - 1, c});
    }
    m_grids.push_back({.control = GridId(g),
                       .rect = {shape.left, shape.top, shape.left + width, shape.bottom},
                       .rows = shape.fixedRows + kJacks,
                       .fixedRows = shape.fixedRows,
                       .fixedColumns = 2,
                       .rowHeight = shape.rowHeight,
                       .columns = cols,
                       .rowLabelBase = 0,
                       .merges = merges,
                       .copyMode = TRUE,
                       .tableId = shape.tableIdPerGrid ? shape.screenId + (g - 1) * 1000 : shape.screenId,
                       .columnPairs = shape.columnPairs,
                       .keepColumnWidths = shape.keepColumnWidths,
                       .widthsIndex = shape.widthsByGrid ? g : 0,
                       .headerHeight = shape.headerHeight});
  }
  for (const SJackColumnSpec& c : shape.columns) {
    if (!Has(c) || c.grid < 1 || c.grid > shape.grids) continue;
    if (c.field.item != 0) m_fields.push_back(InGrid(c.field, GridOf(c), c.column, shape.fixedRows, Limit(c), c.stride));
    if (c.fieldId != 0) m_targets.push_back({.id = c.fieldId, .control = GridOf(c), .row = shape.fixedRows, .column = c.column});
  }
  spec.grids = m_grids;
  spec.fields = m_fields;
  spec.focusTargets = m_targets;
  spec.jackTable = this;
}

const SJackColumnSpec* CJackTable::ColumnOfField(int fieldId) const {
  if (!m_built || fieldId == 0) return nullptr;
  for (const SJackColumnSpec& c : m_shape.columns) {
    if (c.fieldId == fieldId && Has(c)) return &c;
  }
  return nullptr;
}

void CJackTable::ApplyTexts(CViewFormBase& view) const {
  if (!m_built) return;
  for (const SJackHeader& h : m_shape.headers) {
    if (CGridCtrlEx* grid = view.GetGrid(GridId(h.grid))) grid->SetItemText(h.row1, h.col1, AppText(h.text));
  }
}

void CJackTable::Relabel(CViewFormBase& view) const {
  const CItemBuffer& items = view.ItemBuffer();
  for (int j = 1; j <= kJacks; ++j) {
    const std::string jack = AppFormat(m_shape.jackText, j);
    const std::string ext = JackLabel(m_shape.namedText, m_shape.unnamedText, items, j);
    for (int g = 0; g < m_shape.grids; ++g) {
      CGridCtrlEx* grid = view.GetGrid(GridId(g + 1));
      if (!grid) continue;
      grid->SetItemText(RowOfJack(j), 0, jack);
      grid->SetItemText(RowOfJack(j), 1, ext);
      grid->SetItemFormat(RowOfJack(j), 0, kLabelFormat);
      grid->SetItemFormat(RowOfJack(j), 1, kLabelFormat);
    }
  }
}

void CJackTable::Fill(CViewFormBase& view) const {
  if (!m_built) return;
  const std::string limitText = AppText(m_shape.limitText);
  for (const SJackColumnSpec& c : m_shape.columns) {
    CGridCtrlEx* grid = Has(c) && c.field.item != 0 ? view.GetGrid(GridOf(c)) : nullptr;
    if (!grid) continue;
    const int limit = Limit(c);
    for (int j = 1; j <= kJacks; ++j) {
      const int row = RowOfJack(j);
      if (j <= limit) {
        if (CellOf(c) == EGridCell::Combo) grid->SetItemFormat(row, c.column, kCentred);
        continue;
      }
      // A setting the jack does not have.
      if (grid->GetItemState(row, c.column) & GVIS_READONLY) {
        grid->SetItemText(row, c.column, limitText);
        continue;
      }
      grid->SetCellType<CGridCell>(row, c.column);
      grid->SetItemText(row, c.column, limitText);
      grid->SetItemFormat(row, c.column, kCentred);
      grid->SetItemState(row, c.column, GVIS_READONLY);
      grid->SetItemFgColour(row, c.column, CLR_DEFAULT);
    }
    if (limit < kJacks) grid->SetNoValueCells(RowOfJack(limit + 1), c.column, RowOfJack(kJacks), c.column, TRUE);
  }
  // Header rows: at least one line of the screen's font (which grows faster than layout lengths)
  // and tall enough for their wrapped texts.
  const int line = view.DialogToPixels(RECT{0, 0, 0, 9}).bottom;
  for (int g = 0; g < m_shape.grids; ++g) {
    const int id = GridId(g + 1);
    CGridCtrlEx* grid = view.GetGrid(id);
    if (!grid) continue;
    for (int r = 0; r < m_shape.fixedRows; ++r) {
      for (int c = 0; c < grid->GetColumnCount(); ++c) grid->SetItemFormat(r, c, c < 2 ? kLabelFormat : m_shape.headerFormat);
      if (grid->GetRowHeight(r) < line) grid->SetRowHeight(r, line);
    }
    view.FitHeaderRows(id);
  }
  Relabel(view);
}

bool CJackTable::OnSelChanged(CViewFormBase& view, CGridCtrlEx& grid, int row, int col) const {
  if (!m_built) return false;
  const int step = std::max(1, m_shape.gridStep);
  const int offset = grid.GetDlgCtrlID() - m_shape.firstGrid;
  if (offset < 0 || offset % step != 0) return false;
  const int g = offset / step + 1;
  if (g < 1 || g > m_shape.grids) return false;
  // A grid on a tab not shown does not move the note line.
  if (m_shape.grids > 1 && g - 1 != view.CurrentTab()) return true;
  if (row < 0 || col < 0) return true;
  int key = 0;
  for (const SJackColumnSpec& c : m_shape.columns) {
    if (c.grid == g && c.column == col && Has(c)) key = c.noteKey != 0 ? c.noteKey : c.fieldId;
  }
  view.SetNoteLine(key);
  view.ScrollCellIntoView(grid, row, col);
  return true;
}

void CJackTable::FocusField(CViewFormBase& view, int asked) const {
  if (!m_built) return;
  int id = asked == 0 ? m_shape.firstFieldId : asked;
  for (const SFieldAlias& a : m_shape.aliases) {
    if (id >= a.first && id <= a.last) id = a.id;
  }
  if (const SJackColumnSpec* c = ColumnOfField(id)) {
    const int tab = c->grid - 1;
    if (m_shape.grids > 1 && tab != view.CurrentTab()) view.SelectTab(tab);
    if (CGridCtrlEx* grid = view.GetGrid(GridOf(*c))) {
      grid->SelectCellAndFocus(RowOfJack(1), c->column);
      grid->SetFocus();
    }
    return;
  }
  for (const SFieldTab& t : m_shape.tabs) {
    if (id >= t.first && id <= t.last) {
      if (t.tab != view.CurrentTab()) view.SelectTab(t.tab);
      return;
    }
  }
}

void CJackTable::CheckBindings(const CViewFormBase& view, std::vector<std::string>& problems) const {
  if (!m_built) return;
  auto say = [&](const std::string& what) {
    problems.push_back("screen " + std::to_string(m_shape.screenId) + ": jack table: " + what);
  };
  for (std::size_t i = 0; i < m_shape.columns.size(); ++i) {
    const SJackColumnSpec& c = m_shape.columns[i];
    if (!Has(c)) continue;
    if (c.grid < 1 || c.grid > m_shape.grids || c.column < 2) say("column " + std::to_string(i) + " lies outside the grids");
    for (std::size_t k = 0; k < i; ++k) {
      const SJackColumnSpec& o = m_shape.columns[k];
      if (Has(o) && o.grid == c.grid && o.column == c.column) say("columns " + std::to_string(k) + " and " + std::to_string(i) + " share a place");
    }
  }
  for (const SJackHeader& h : m_shape.headers) {
    const CGridCtrlEx* grid = view.GetGrid(GridId(h.grid));
    if (!grid || h.row2 >= m_shape.fixedRows || h.col2 >= grid->GetColumnCount())
      say("a header cell lies outside the header of grid " + std::to_string(h.grid));
  }
}

void CJackTable::RowToRecord(CViewFormBase& view, int jack, std::span<const SRecordValue> values,
                             std::span<BYTE> record) const {
  std::fill(record.begin(), record.end(), BYTE{0});
  if (jack < 1 || jack > kJacks || record.size() < static_cast<std::size_t>(kJackRecordHead)) return;
  view.CollectControls();
  const CItemBuffer& items = view.ItemBuffer();
  auto put32 = [&](int at, std::int32_t v) {
    if (at >= 0 && static_cast<std::size_t>(at) + 4 <= record.size()) std::memcpy(record.data() + at, &v, 4);
  };
  put32(0, jack);
  put32(4, JackExtNumber(items, jack));
  const std::string name = JackName(items, jack);
  std::memcpy(record.data() + 8, name.data(), std::min<std::size_t>(name.size(), kExtNameWidth));
  for (const SRecordValue& v : values) {
    const int at = v.offset + (jack - 1) * v.stride;
    switch (v.value) {
      case ERecordValue::Word:
        put32(v.recordOffset, static_cast<std::int32_t>(items.GetNum(v.item, at)));
        break;
      case ERecordValue::OnlyOne:
        put32(v.recordOffset, items.GetNum(v.item, at) == 1 ? 1 : 0);
        break;
      case ERecordValue::PairChoice:
        put32(v.recordOffset, PairChoiceNumber(static_cast<int>(items.GetNum(v.item, at)), static_cast<int>(items.GetNum(v.item, at + 4))));
        break;
      case ERecordValue::Text: {
        const std::string text = items.GetText(v.item, at, v.width);
        if (v.recordOffset >= 0 && static_cast<std::size_t>(v.recordOffset + v.size) <= record.size())
          std::memcpy(record.data() + v.recordOffset, text.data(), std::min<std::size_t>(text.size(), static_cast<std::size_t>(v.size)));
        break;
      }
    }
  }
}

void CJackTable::RecordToRow(CViewFormBase& view, std::span<const SRecordValue> values, std::span<const BYTE> record) const {
  if (record.size() < static_cast<std::size_t>(kJackRecordHead)) return;
  std::int32_t jack = 0;
  std::memcpy(&jack, record.data(), 4);
  if (jack < 1 || jack > kJacks) return;
  view.CollectControls();  // the other rows' edits stay
  CItemBuffer& items = view.ItemBuffer();
  auto get32 = [&](int at) {
    std::int32_t v = 0;
    if (at >= 0 && static_cast<std::size_t>(at) + 4 <= record.size()) std::memcpy(&v, record.data() + at, 4);
    return v;
  };
  for (const SRecordValue& v : values) {
    if (v.readOnly || jack > JackLimit(v.limit, m_model, m_pbx)) continue;
    if (v.models != 0 && !(m_model >= 0 && m_model < 32 && ((v.models >> m_model) & 1u))) continue;
    const int at = v.offset + (jack - 1) * v.stride;
    switch (v.value) {
      case ERecordValue::Word:
        items.SetNum(v.item, at, static_cast<DWORD>(get32(v.recordOffset)));
        break;
      case ERecordValue::OnlyOne:
        items.SetNum(v.item, at, get32(v.recordOffset) == 1 ? 1 : 0);
        break;
      case ERecordValue::PairChoice: {
        int kind = 0, number = 0;
        PairChoiceParts(get32(v.recordOffset), kind, number);
        items.SetNum(v.item, at, static_cast<DWORD>(kind));
        items.SetNum(v.item, at + 4, static_cast<DWORD>(number));
        break;
      }
      case ERecordValue::Text: {
        if (v.recordOffset < 0 || static_cast<std::size_t>(v.recordOffset + v.size) > record.size()) break;
        const char* text = reinterpret_cast<const char*>(record.data() + v.recordOffset);
        items.SetText(v.item, at, v.width, std::string(text, strnlen(text, static_cast<std::size_t>(std::min(v.size, v.width)))));
        break;
      }
    }
  }
  view.FillControls();
}
