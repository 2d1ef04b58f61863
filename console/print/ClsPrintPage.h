// A print page as the print-format file describes it: tables of rows of cells, each cell with its
// width, extra height, alignment, spans and text as written (placeholders and text references are
// resolved only when the page is drawn). A page owns its tables, a table its rows, a row its cells.
#pragma once

#include <string>
#include <vector>

class CClsPrintCell {
 public:
  int m_nWidth = 4;          // quarter millimetres
  double m_dHeight = 0.0;    // extra height in row units of 5 mm
  int m_nAlign = 0;          // 0 left, 1 center, 2 right
  int m_nRowSpan = 1;
  int m_nColSpan = 1;
  std::string m_strText;
};

class CClsPrintRow {
 public:
  std::vector<CClsPrintCell> m_lstCells;
};

class CClsPrintTable {
 public:
  std::vector<CClsPrintRow> m_lstRows;
  // The columns of the layout: the spans of the first row's cells added up.
  int GetColumnCount() const;
};

class CClsPrintPage {
 public:
  std::string m_strName;
  std::vector<CClsPrintTable> m_lstTables;
};
