// The column table of a per-jack grid as the jack table (JackTable.h) builds it for the model in
// force: per grid, a column key (the setting, the same on every model) mapped to where the model
// places it, its width, its field id (the program list's key of its notes and the id by which a
// screen is told to show it), its header text and its jack limit (the jacks, from jack 1, for
// which the setting exists).
#pragma once

#include <map>

#include "platform/base/Types.h"

struct SJackColumn {
  int column = 0;   // 0 jack label, 1 extension label, 2 and up settings
  int width = 0;    // layout units
  int fieldId = 0;  // 0 for the label columns
  UINT header = 0;
  int jackLimit = 8;
};

class CGridColumnMap {
 public:
  void Add(int key, const SJackColumn& column);
  // nullptr when the grid has no column of that key.
  const SJackColumn* Find(int key) const;
  // The key of the column at a grid column index / of a field id; -1 when there is none.
  int KeyOfColumn(int column) const;
  int KeyOfField(int fieldId) const;
  int ColumnCount() const { return static_cast<int>(m_columns.size()); }
  // The grid's width in layout units: its columns and its frame.
  static constexpr int kGridFrameWidth = 6;
  int TotalWidth() const;
  const std::map<int, SJackColumn>& Columns() const { return m_columns; }

 private:
  std::map<int, SJackColumn> m_columns;
};
