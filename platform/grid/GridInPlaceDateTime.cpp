// The in-place editor of date/time cells.
#include "platform/grid/GridInPlaceDateTime.h"

#include <cstdio>

#include "platform/grid/GridCtrl.h"
#include "platform/grid/GridPrivate.h"

// Edits one date/time cell in a picker laid over it. Start makes the picker and loads the initial
// time, WindowProc leaves the messages to a shared handler, and EndEdit hands the result to the
// grid as text. m_bEnding lets that report happen at most once; the destructor sets it so that
// closing the window reports nothing.
CGridInPlaceDateTime::CGridInPlaceDateTime(CGridCtrl* pGrid, int nRow, int nCol, DWORD dwStyle,
                                           const SYSTEMTIME& time)
    : m_pGrid(pGrid), m_nRow(nRow), m_nCol(nCol), m_dwStyle(dwStyle), m_initTime(time) {}

CGridInPlaceDateTime::~CGridInPlaceDateTime() {
  m_bEnding = true;
  DestroyWindow();
}

BOOL CGridInPlaceDateTime::Start(const RECT& rect, UINT) {
  if (!m_pGrid || !m_pGrid->IsWindow()) return FALSE;
  // DTS_TIMEFORMAT contains the DTS_UPDOWN bit, so the whole mask is compared; a non-zero test
  // would take DTS_UPDOWN alone for a time cell.
  const bool time = (m_dwStyle & DTS_TIMEFORMAT) == DTS_TIMEFORMAT;
  const DWORD style = WS_CHILD | WS_VISIBLE | WS_BORDER | (time ? DTS_TIMEFORMAT | DTS_UPDOWN : DTS_SHORTDATEFORMAT);
  if (!Create(style, rect, m_pGrid, IDC_INPLACE_CONTROL)) return FALSE;
  if (QWidget* w = GetWidget(); w && m_pGrid->GetWidget()) w->setFont(m_pGrid->GetWidget()->font());
  if (time) SetFormat("hh:mm");
  SetTime(&m_initTime);
  SetFocus();
  return TRUE;
}

void CGridInPlaceDateTime::EndEdit() {
  if (m_bEnding) return;
  m_bEnding = true;
  SYSTEMTIME st = m_initTime;
  if (m_nLastKey != VK_ESCAPE) GetTime(&st);
  char text[16];
  // The remainders keep each field to two digits: 7:05 becomes 07:05:00, 8 characters and the
  // terminator.
  std::snprintf(text, sizeof text, "%02u:%02u:%02u", st.wHour % 100u, st.wMinute % 100u, st.wSecond % 100u);
  if (m_pGrid) m_pGrid->InPlaceEditClosed(this, m_nRow, m_nCol, text, m_nLastKey);
}

UINT CGridInPlaceDateTime::OnGetDlgCode() { return grid_detail::kInPlaceDlgCode; }

// Esc needs no restoring here: EndEdit reports the initial time for it.
LRESULT CGridInPlaceDateTime::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  return grid_detail::PickerWindowProc<CDateTimeCtrl>(this, m_nLastKey, m_alive, message, wParam, lParam, [] {});
}
