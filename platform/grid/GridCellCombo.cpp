// Drop-down cell with a choice list of its own.
#include "platform/grid/GridCellCombo.h"

#include <algorithm>

// Keeps a cell's list of choices and its drop-down style, carries both over when the source cell
// is a combo too, and derives the selected index from the cell's text instead of storing one.
CGridCellCombo::CGridCellCombo() : m_dwStyle(CBS_DROPDOWNLIST) {}

void CGridCellCombo::CopyAttributes(const CGridCell& other) {
  CGridCell::CopyAttributes(other);
  if (const auto* combo = dynamic_cast<const CGridCellCombo*>(&other)) {
    m_options = combo->m_options;
    m_dwStyle = combo->m_dwStyle;
  }
}

void CGridCellCombo::SetOptions(const std::vector<std::string>& options) { m_options = options; }

int CGridCellCombo::GetCurSel() const {
  // The match is exact, case included; among equal choices the first index is returned.
  const auto it = std::find(m_options.begin(), m_options.end(), GetText());
  return it == m_options.end() ? -1 : static_cast<int>(it - m_options.begin());
}
