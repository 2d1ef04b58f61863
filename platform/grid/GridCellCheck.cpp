// Check-box cell: a raw stored value until the user toggles it.
#include "platform/grid/GridCellCheck.h"

void CGridCellCheck::CopyAttributes(const CGridCell& other) {
  CGridCell::CopyAttributes(other);
  if (const auto* check = dynamic_cast<const CGridCellCheck*>(&other)) {
    m_nValue = check->m_nValue;
    m_bActive = check->m_bActive;
  }
}

BOOL CGridCellCheck::SetCheck(int nValue) {
  const BOOL was = IsChecked();
  m_nValue = nValue;
  return was;
}

int CGridCellCheck::Toggle() {
  m_nValue = IsChecked() ? 0 : 1;
  return m_nValue;
}
