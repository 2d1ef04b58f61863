// The layout of one table of a print page in device pixels: a grid of rows x columns slots, each
// free, covered by a span of another cell, or the origin of a cell with its box, alignment and
// text. The renderer draws from it and hands it to the placeholder resolvers, which may change a
// slot's alignment.
//
// Units (every division truncates): widths and the left margin in quarter millimetres across,
// n of them n x horzRes / horzSize pixels; heights in row units of 5 mm down; one millimetre down
// vertRes / vertSize pixels. A row advances by 1 + the least extra height of its cells; a cell's
// box is its width across and (rowspan + its extra height) row units down. A colspan only reserves
// the slots after a cell, a rowspan the slots below it. Spans that leave the table are clipped to
// it, and a cell beyond the table's last column is not laid out.
#pragma once

#include <string>
#include <vector>

#include "platform/base/Types.h"

class CClsPrintTable;

// The page as the printer gives it, once the page check has passed.
struct SPrintPageMetrics {
  int horzSize = 0;  // the printable width in quarter millimetres
  int vertSize = 0;  // the printable height in millimetres
  int horzRes = 0;   // pixels
  int vertRes = 0;

  bool IsValid() const { return horzSize > 0 && vertSize > 0 && horzRes > 0 && vertRes > 0; }
  int QuarterMm(long long n) const;
  int Mm() const;
  int RowUnits(double k) const;
  int TopMargin() const;   // 10 mm
  int LeftMargin() const;  // 60 quarter millimetres
  int TableGap() const;    // 3 mm
};

struct SPrintCellLayout {
  int m_nState = 0;  // 0 free, 1 covered by a span, 2 origin of a drawn cell
  RECT m_rcBox{};
  int m_nAlign = 0;
  std::string m_strText;
};

class CPrintLayoutGrid {
 public:
  static constexpr int kFree = 0;
  static constexpr int kCovered = 1;
  static constexpr int kOrigin = 2;

  // Lays the table out with its first row at y; y then stands where the next table's gap begins.
  void LayOut(const CClsPrintTable& table, const SPrintPageMetrics& metrics, int& y);

  int GetRowCount() const { return m_rows; }
  int GetColumnCount() const { return m_columns; }
  // The slot of a row and column; nullptr outside the grid.
  SPrintCellLayout* At(int row, int column);
  const SPrintCellLayout* At(int row, int column) const;

 private:
  int m_rows = 0;
  int m_columns = 0;
  std::vector<SPrintCellLayout> m_slots;
};
