// A push button that tells its parent when it receives the keyboard focus (WM_BUTTON_SETFOCUS).
#pragma once

#include "platform/ui/Controls.h"

constexpr UINT WM_BUTTON_SETFOCUS = WM_USER + 498;

class CButtonEX : public CButton {
 protected:
  LRESULT OnSetFocus(WPARAM wParam, LPARAM lParam);

  DECLARE_MESSAGE_MAP()
  DECLARE_DYNAMIC(CButtonEX)
};
