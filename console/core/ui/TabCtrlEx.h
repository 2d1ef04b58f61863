// A tab control that tells its parent, through the queue, when it receives the keyboard focus
// (WM_TAB_SETFOCUS).
#pragma once

#include "platform/ui/Controls.h"

constexpr UINT WM_TAB_SETFOCUS = WM_USER + 497;

class CTabCtrlEx : public CTabCtrl {
 protected:
  LRESULT OnSetFocus(WPARAM wParam, LPARAM lParam);

  DECLARE_MESSAGE_MAP()
  DECLARE_DYNAMIC(CTabCtrlEx)
};
