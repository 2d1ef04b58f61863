// The in-place editor of date/time cells: a picker (CDateTimeCtrl, format "hh:mm" for time
// cells, the 12-hour clock keeping the value's half day) over the cell made one quarter taller.
// It ends on Enter, Tab, Esc (time restored) or focus loss; the moving keys end it with Ctrl.
#pragma once

#include <memory>

#include "platform/grid/GridDefs.h"
#include "platform/ui/Controls.h"

class CGridCtrl;

class CGridInPlaceDateTime : public CDateTimeCtrl {
 public:
  CGridInPlaceDateTime(CGridCtrl* pGrid, int nRow, int nCol, DWORD dwStyle, const SYSTEMTIME& time);
  ~CGridInPlaceDateTime() override;
  BOOL Start(const RECT& rect, UINT nFirstChar);
  void EndEdit();
  UINT GetLastKey() const { return m_nLastKey; }
  const SYSTEMTIME& GetInitialTime() const { return m_initTime; }

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  UINT OnGetDlgCode() override;

 private:
  CGridCtrl* m_pGrid;
  int m_nRow;
  int m_nCol;
  DWORD m_dwStyle;
  SYSTEMTIME m_initTime;
  UINT m_nLastKey = 0;
  bool m_bEnding = false;
  std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
