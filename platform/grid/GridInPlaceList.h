// The in-place editor of combo cells: a drop-down list (CComboBox) with the cell's own choices
// over the cell. It ends on Enter, Tab, Esc (choice restored), a choice made in the open list or
// focus loss, and reports to the grid like the text editor.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/grid/GridDefs.h"
#include "platform/ui/Controls.h"

class CGridCtrl;

class CGridInPlaceList : public CComboBox {
 public:
  CGridInPlaceList(CGridCtrl* pGrid, int nRow, int nCol, DWORD dwStyle,
                   const std::vector<std::string>& options, const std::string& text);
  ~CGridInPlaceList() override;
  BOOL Start(const RECT& rect, UINT nFirstChar);
  void EndEdit();
  std::string GetText() const;
  UINT GetLastKey() const { return m_nLastKey; }

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  UINT OnGetDlgCode() override;
  void OnCloseUp();  // the list closed (the grid passes CBN_CLOSEUP on): a new choice ends the edit

 private:
  CGridCtrl* m_pGrid;
  int m_nRow;
  int m_nCol;
  DWORD m_dwStyle;
  std::vector<std::string> m_options;
  std::string m_strInitText;
  UINT m_nLastKey = 0;
  bool m_bEnding = false;
  std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
