// A rectangle of grid cells, first and last row and column inclusive; -1 for none.
#pragma once

#include "platform/grid/CellID.h"

// Holds a rectangle of cells as four inclusive bounds and answers containment, overlap and size
// questions, so that merges, spans and the selection of the grid share one arithmetic. A default
// or cleared range has -1 in its four bounds and is invalid. The plain getters and the span
// methods make no check, while Intersects and Count ask IsValid first.
class CCellRange {
 public:
  constexpr CCellRange() = default;
  constexpr CCellRange(int nMinRow, int nMinCol, int nMaxRow, int nMaxCol)
      : m_nMinRow(nMinRow), m_nMinCol(nMinCol), m_nMaxRow(nMaxRow), m_nMaxCol(nMaxCol) {}

  constexpr void Set(int nMinRow = -1, int nMinCol = -1, int nMaxRow = -1, int nMaxCol = -1) {
    m_nMinRow = nMinRow;
    m_nMinCol = nMinCol;
    m_nMaxRow = nMaxRow;
    m_nMaxCol = nMaxCol;
  }
  constexpr bool IsValid() const {
    return m_nMinRow >= 0 && m_nMinCol >= 0 && m_nMaxRow >= m_nMinRow && m_nMaxCol >= m_nMinCol;
  }
  constexpr bool InRange(int row, int col) const {
    return row >= m_nMinRow && row <= m_nMaxRow && col >= m_nMinCol && col <= m_nMaxCol;
  }
  constexpr bool InRange(const CCellID& cell) const { return InRange(cell.row, cell.col); }
  constexpr bool Intersects(const CCellRange& o) const {
    // Two inclusive intervals overlap when each starts no later than the other ends, here on both
    // axes: rows 1-3 and rows 3-5 meet at row 3.
    return IsValid() && o.IsValid() && m_nMinRow <= o.m_nMaxRow && o.m_nMinRow <= m_nMaxRow &&
           m_nMinCol <= o.m_nMaxCol && o.m_nMinCol <= m_nMaxCol;
  }
  constexpr CCellID GetTopLeft() const { return CCellID(m_nMinRow, m_nMinCol); }
  constexpr int GetMinRow() const { return m_nMinRow; }
  constexpr int GetMinCol() const { return m_nMinCol; }
  constexpr int GetMaxRow() const { return m_nMaxRow; }
  constexpr int GetMaxCol() const { return m_nMaxCol; }
  constexpr int GetRowSpan() const { return m_nMaxRow - m_nMinRow + 1; }
  constexpr int GetColSpan() const { return m_nMaxCol - m_nMinCol + 1; }
  // Rows 2-4 by columns 1-2 give 3 * 2 = 6. Without the test an empty range would count as 1,
  // since -1 - -1 + 1 is 1.
  constexpr int Count() const { return IsValid() ? GetRowSpan() * GetColSpan() : 0; }
  constexpr bool operator==(const CCellRange& other) const = default;

 private:
  int m_nMinRow = -1;
  int m_nMinCol = -1;
  int m_nMaxRow = -1;
  int m_nMaxCol = -1;
};
