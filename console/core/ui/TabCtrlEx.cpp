// Tab control with a posted focus notification to its parent.
#include "console/core/ui/TabCtrlEx.h"

IMPLEMENT_DYNAMIC(CTabCtrlEx, CTabCtrl)

BEGIN_MESSAGE_MAP(CTabCtrlEx, CTabCtrl)
  ON_MESSAGE(WM_SETFOCUS, &CTabCtrlEx::OnSetFocus)
END_MESSAGE_MAP()

LRESULT CTabCtrlEx::OnSetFocus(WPARAM, LPARAM) {
  LRESULT r = Default();
  if (CWnd* parent = GetParent()) parent->PostMessage(WM_TAB_SETFOCUS, static_cast<WPARAM>(m_hWnd), 0);
  return r;
}
