// The table layout of the page renderer.
#include "console/print/PrintLayoutGrid.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "console/print/ClsPrintPage.h"

namespace {
// Turns a print table into pixel boxes, walking each row's cells with a running x and a slot
// column. Metrics convert paper units to pixels, and LayOut stores boxes in a row-major grid that
// At reads with bounds checks. Coordinates are computed in 64 bits and limited here to 2^30 either
// way, so they fit an int.
int Clamp(long long v) {
  return static_cast<int>(std::clamp<long long>(v, -(1LL << 30), 1LL << 30));
}
}  // namespace

// Multiplying first keeps the fraction: 60 units at 2000 pixels over 760 give 157, while dividing
// first would give 120.
int SPrintPageMetrics::QuarterMm(long long n) const { return horzSize > 0 ? Clamp(n * horzRes / horzSize) : 0; }
int SPrintPageMetrics::Mm() const { return vertSize > 0 ? vertRes / vertSize : 0; }
int SPrintPageMetrics::RowUnits(double k) const {
  if (vertSize <= 0) return 0;
  return Clamp(static_cast<long long>(std::trunc(k * vertRes * 5.0 / vertSize)));
}
int SPrintPageMetrics::TopMargin() const { return vertSize > 0 ? Clamp(10LL * vertRes / vertSize) : 0; }
int SPrintPageMetrics::LeftMargin() const { return horzSize > 0 ? Clamp(60LL * horzRes / horzSize) : 0; }
int SPrintPageMetrics::TableGap() const { return vertSize > 0 ? Clamp(3LL * vertRes / vertSize) : 0; }

SPrintCellLayout* CPrintLayoutGrid::At(int row, int column) {
  if (row < 0 || row >= m_rows || column < 0 || column >= m_columns) return nullptr;
  return &m_slots[static_cast<std::size_t>(row) * static_cast<std::size_t>(m_columns) + static_cast<std::size_t>(column)];
}

const SPrintCellLayout* CPrintLayoutGrid::At(int row, int column) const {
  return const_cast<CPrintLayoutGrid*>(this)->At(row, column);
}

void CPrintLayoutGrid::LayOut(const CClsPrintTable& table, const SPrintPageMetrics& metrics, int& y) {
  m_rows = static_cast<int>(table.m_lstRows.size());
  m_columns = table.GetColumnCount();
  // Every slot starts free again, so one grid can serve table after table; slot pointers from an
  // earlier layout must not be kept.
  m_slots.assign(static_cast<std::size_t>(m_rows) * static_cast<std::size_t>(m_columns), SPrintCellLayout{});
  for (int r = 0; r < m_rows; ++r) {
    const CClsPrintRow& row = table.m_lstRows[static_cast<std::size_t>(r)];
    long long x = metrics.LeftMargin();
    int e = 0;
    double hmin = 100.0;
    for (const CClsPrintCell& cell : row.m_lstCells) {
      hmin = std::min(hmin, cell.m_dHeight);
      // Slots that a cell of an earlier row covers: the cell goes after them, by their width.
      while (e < m_columns && At(r, e)->m_nState != kFree) {
        // A slot under a rowspan holds a copy of the spanning cell's box, so x moves past that
        // cell's width.
        const RECT& box = At(r, e)->m_rcBox;
        x += box.right - box.left;
        ++e;
      }
      const int w = metrics.QuarterMm(cell.m_nWidth);
      if (e < m_columns) {
        // Clipping keeps the loops below inside the grid: a span of 3 starting in row 4 of 5 (from
        // 0) becomes 1.
        const int rowSpan = std::min(cell.m_nRowSpan, m_rows - r);
        const int colSpan = std::min(cell.m_nColSpan, m_columns - e);
        SPrintCellLayout& slot = *At(r, e);
        slot.m_rcBox = RECT{Clamp(x), y, Clamp(x + w), Clamp(y + static_cast<long long>(metrics.RowUnits(rowSpan + cell.m_dHeight)))};
        slot.m_nAlign = cell.m_nAlign;
        slot.m_strText = cell.m_strText;
        slot.m_nState = kOrigin;
        for (int k = 1; k < rowSpan; ++k) {
          SPrintCellLayout& below = *At(r + k, e);
          below.m_nState = kCovered;
          below.m_rcBox = slot.m_rcBox;
        }
        for (int k = 1; k < colSpan; ++k) At(r, e + k)->m_nState = kCovered;
      }
      x += w;
      // The unclipped span may take e past the last column; later cells then get no slot but still
      // count towards hmin.
      e += cell.m_nColSpan;
    }
    // With extras 0 and 0.5 at 10 pixels per millimetre, y advances 50 pixels while the second
    // cell's box is 75 high and reaches into the next row.
    y = Clamp(static_cast<long long>(y) + metrics.RowUnits(hmin + 1.0));
  }
}
