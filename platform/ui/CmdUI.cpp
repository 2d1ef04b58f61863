// Update of a command's look in menus and toolbars.
#include "platform/ui/CmdUI.h"

#include <QAction>
#include <QToolBar>

#include "platform/ui/ToolBar.h"

#include "platform/ui/UiPrivate.h"

using namespace ui_detail;

// Applies an update handler's verdict to a command, shown either as a menu item found by position
// or as a toolbar button found by its index in the bar's action list. DoUpdate passes this object
// to the target, whose handler calls back into the setters here. Each setter marks the command
// handled, and a toolbar index past the last action is ignored.
void CCmdUI::Enable(BOOL on) {
  m_handled = true;
  if (m_pMenu) m_pMenu->EnableMenuItem(m_nIndex, MF_BYPOSITION | (on ? MF_ENABLED : MF_GRAYED));
  if (m_pOther) {
    if (auto* tb = dynamic_cast<CToolBar*>(m_pOther)) {
      if (auto* bar = qobject_cast<QToolBar*>(tb->GetWidget())) {
        auto actions = bar->actions();
        if (static_cast<int>(m_nIndex) < actions.size()) actions[static_cast<int>(m_nIndex)]->setEnabled(on != FALSE);
      }
    } else {
      m_pOther->EnableWindow(on);
    }
  }
}

void CCmdUI::SetCheck(int check) {
  m_handled = true;
  if (m_pMenu) m_pMenu->CheckMenuItem(m_nIndex, MF_BYPOSITION | (check ? MF_CHECKED : MF_UNCHECKED));
  if (auto* tb = dynamic_cast<CToolBar*>(m_pOther)) {
    if (auto* bar = qobject_cast<QToolBar*>(tb->GetWidget())) {
      auto actions = bar->actions();
      if (static_cast<int>(m_nIndex) < actions.size()) {
        actions[static_cast<int>(m_nIndex)]->setCheckable(true);
        actions[static_cast<int>(m_nIndex)]->setChecked(check != 0);
      }
    }
  }
}

void CCmdUI::SetText(const char* text) {
  m_handled = true;
  if (m_pMenu) {
    // ModifyMenu sets text and state flags together, so the grayed and checked state is read first
    // and passed back with the new text.
    UINT state = m_pMenu->GetMenuState(m_nIndex, MF_BYPOSITION);
    m_pMenu->ModifyMenu(m_nIndex, MF_BYPOSITION | MF_STRING | (state & (MF_GRAYED | MF_CHECKED)), m_nID, text);
  }
}

BOOL CCmdUI::DoUpdate(CCmdTarget* target) {
  if (!target) return FALSE;
  LRESULT r = 0;
  return target->OnCmdMsg(m_nID, CN_UPDATE_COMMAND_UI, reinterpret_cast<LPARAM>(this), &r);
}
