// Update of a command's look (menu item, toolbar button) by ON_UPDATE_COMMAND_UI handlers.
#pragma once

#include "platform/ui/AppDefs.h"
#include "platform/ui/Controls.h"

class CCmdUI {
 public:
  virtual ~CCmdUI() = default;
  UINT m_nID = 0;
  UINT m_nIndex = 0;
  CMenu* m_pMenu = nullptr;     // when updating a menu item
  CWnd* m_pOther = nullptr;     // when updating a bar
  bool m_handled = false;
  virtual void Enable(BOOL on = TRUE);
  virtual void SetCheck(int check = 1);
  virtual void SetRadio(BOOL on = TRUE) { SetCheck(on ? 1 : 0); }
  virtual void SetText(const char* text);
  // Runs the handlers of a target for this command; TRUE when one ran.
  BOOL DoUpdate(CCmdTarget* target);
};
