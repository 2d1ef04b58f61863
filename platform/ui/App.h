// The application object and its message loop, frames (single, multiple-document main frame,
// MDI child frames), documents and the document template, views (plain, scrolling, form views
// on a dialog template) created by runtime class, toolbar, status bar and the recent-file list.
//
// Porting notes:
// - RunApplication makes the QApplication (Qt's own high-DPI scaling off, fonts mapped, the base
//   layer's queue bound to Qt's loop), runs InitInstance, Qt's loop and ExitInstance.
// - Frames are QMainWindow widgets; an MDI child's QMainWindow sits in a QMdiSubWindow of the
//   main frame's QMdiArea (the MDI client window, a CWnd that answers WM_MDIACTIVATE,
//   WM_MDIMAXIMIZE, WM_MDIRESTORE, WM_MDINEXT, WM_MDIGETACTIVE, WM_MDICASCADE, WM_MDITILE and
//   WM_MDIDESTROY). Menus are shown as the frame's QMenuBar, rebuilt by DrawMenuBar.
// - Commands route: the active view, its document, the frame (for an MDI child: then the main
//   frame), the application. ON_UPDATE_COMMAND_UI runs before a popup opens and, for the
//   toolbar, on a 250 ms idle timer.
// - Accelerators (LoadAccelTable) are translated in the frame's PreTranslateMessage.
// - Views created by runtime class (CCreateContext::m_pNewViewClass) become the frame's pane
//   (AFX_IDW_PANE_FIRST). CFormView builds the template's controls on a scrolled canvas;
//   SetScrollSizes sets the canvas size; WM_HSCROLL/WM_VSCROLL scroll it by its page and line
//   sizes (by default page = total / 10, line = page / 10).
#pragma once

#include "platform/ui/AppDefs.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/Document.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/MDIFrameWnd.h"
#include "platform/ui/View.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/FormView.h"
#include "platform/ui/ToolBar.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/RecentFileList.h"
#include "platform/ui/WinApp.h"
