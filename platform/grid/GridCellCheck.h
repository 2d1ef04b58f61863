// Check-box cell. It keeps the raw value it was given (any number, nonzero is "checked")
// until the user toggles it; a toggle stores 1 or 0. An inactive cell is drawn greyed and
// does not toggle.
#pragma once

#include "platform/grid/GridCell.h"

class CGridCellCheck : public CGridCell {
 public:
  static CGridCell* CreateObject() { return new CGridCellCheck; }
  // RUNTIME_CLASS(CGridCellCheck) of the window layer gives this factory.
  static GridCellFactory GetThisClass() { return &CreateObject; }
  Kind GetKind() const override { return kCheck; }
  void CopyAttributes(const CGridCell& other) override;

  // Stores the value as given; GetCheck returns it unchanged.
  BOOL SetCheck(int nValue = 1);
  int GetCheck() const { return m_nValue; }
  BOOL IsChecked() const { return m_nValue != 0; }
  // The user's toggle: 1 when the cell was unchecked, else 0. Returns the new value.
  int Toggle();

  void SetActive(BOOL bActive) { m_bActive = bActive; }
  BOOL IsActive() const { return m_bActive; }

  std::string GetValueText() const override { return IsChecked() ? "ON" : "OFF"; }
  BOOL IsTextEditable() const override { return FALSE; }

 private:
  int m_nValue = 0;
  BOOL m_bActive = TRUE;
};
