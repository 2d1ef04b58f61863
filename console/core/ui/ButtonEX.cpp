// Push button with a focus notification to its parent.
#include "console/core/ui/ButtonEX.h"

IMPLEMENT_DYNAMIC(CButtonEX, CButton)

BEGIN_MESSAGE_MAP(CButtonEX, CButton)
  ON_MESSAGE(WM_SETFOCUS, &CButtonEX::OnSetFocus)
END_MESSAGE_MAP()

LRESULT CButtonEX::OnSetFocus(WPARAM, LPARAM) {
  LRESULT r = Default();
  // Sent, not posted: the parent has handled it before the focus change ends.
  if (CWnd* parent = GetParent()) parent->SendMessage(WM_BUTTON_SETFOCUS, static_cast<WPARAM>(m_hWnd), 0);
  return r;
}
