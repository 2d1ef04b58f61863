// Rows of a dialog that its variant leaves out: a left-out row is hidden, the rows below it move
// up by its height (the distance to the next row's top) and the dialog shrinks by as much, so
// that no empty band is left where it stood.
#pragma once

#include <initializer_list>
#include <vector>

class CWnd;

class CClsDialogRows {
 public:
  // The controls of each row, top to bottom; the last row (the buttons) is always kept.
  explicit CClsDialogRows(std::initializer_list<std::initializer_list<int>> rows);
  // Applies the rows that are shown (one flag per row; missing flags count as shown). Call once,
  // on the template's layout.
  void Apply(CWnd* dialog, const std::vector<bool>& shown) const;

 private:
  std::vector<std::vector<int>> m_rows;
};
