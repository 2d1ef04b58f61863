// Drop-down cell: a list of choices of its own; in drop-down-list style (CBS_DROPDOWNLIST) the
// in-place editor offers only the choices, in drop-down style (CBS_DROPDOWN) free text too.
#pragma once

#include "platform/grid/GridCell.h"

class CGridCellCombo : public CGridCell {
 public:
  CGridCellCombo();
  static CGridCell* CreateObject() { return new CGridCellCombo; }
  // RUNTIME_CLASS(CGridCellCombo) of the window layer gives this factory.
  static GridCellFactory GetThisClass() { return &CreateObject; }
  Kind GetKind() const override { return kCombo; }
  void CopyAttributes(const CGridCell& other) override;

  void SetOptions(const std::vector<std::string>& options);
  const std::vector<std::string>& GetOptions() const { return m_options; }
  // CBS_DROPDOWN, CBS_DROPDOWNLIST, with CBS_SORT for a sorted list.
  void SetStyle(DWORD dwStyle) { m_dwStyle = dwStyle; }
  DWORD GetStyle() const { return m_dwStyle; }
  // Index of the cell's text in the list, -1 when it is not one of the choices.
  int GetCurSel() const;

 private:
  std::vector<std::string> m_options;
  DWORD m_dwStyle;
};
