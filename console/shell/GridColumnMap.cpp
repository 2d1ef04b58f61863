// The column table of a per-jack grid.
#include "console/shell/GridColumnMap.h"

void CGridColumnMap::Add(int key, const SJackColumn& column) { m_columns[key] = column; }

const SJackColumn* CGridColumnMap::Find(int key) const {
  const auto it = m_columns.find(key);
  return it == m_columns.end() ? nullptr : &it->second;
}

int CGridColumnMap::KeyOfColumn(int column) const {
  for (const auto& [key, c] : m_columns) {
    if (c.column == column) return key;
  }
  return -1;
}

int CGridColumnMap::KeyOfField(int fieldId) const {
  if (fieldId == 0) return -1;
  for (const auto& [key, c] : m_columns) {
    if (c.fieldId == fieldId) return key;
  }
  return -1;
}

int CGridColumnMap::TotalWidth() const {
  int total = kGridFrameWidth;
  for (const auto& [key, c] : m_columns) total += c.width;
  return total;
}

