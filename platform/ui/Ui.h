// The window layer in one include: what the console's screens, dialogs and frames are written
// against, on Qt 6 Widgets.
//
//   UiPlatform.h      start-up (no second high-DPI scaling, fonts, the queue on Qt's loop),
//                     the display's dpi, 8-bit text <-> Qt in the process code page
//   Styles.h          style bits, show/position flags, key codes, notification codes
//   WindowMessages.h  window and control messages beyond platform/base/MessageIds.h
//   Wnd.h             CCmdTarget, CRuntimeClass, CWnd: handles, message maps, PreTranslateMessage,
//                     focus, geometry, Z order, timers, capture, cursor, properties, input
//                     waiting for a window (PeekInputMessage)
//   Controls.h        CButton CStatic CEdit CScrollBar CComboBox CListBox CSpinButtonCtrl
//                     CDateTimeCtrl CProgressCtrl CTabCtrl CTreeCtrl CToolTipCtrl CAnimateCtrl,
//                     CImageList, CMenu
//   Dialog.h          CDialog (modal, modeless, hidden, child pages), data exchange (DDX_/DDV_),
//                     dialog units, control classes of the scripts, message boxes
//   Dc.h              CDC (window, memory, printer), CPen CBrush CFont CBitmap, icons, colours
//   Rect.h            CRect CPoint CSize
//   ResourceScript.h  the resource scripts of console/res and the program's resource set
//   App.h             CWinApp, CDocument, CDocTemplate, CFrameWnd, CMDIFrameWnd, CMDIChildWnd,
//                     CView, CScrollView, CFormView, CToolBar, CStatusBar, CRecentFileList, CCmdUI
//   CommonDialogs.h   CFileDialog CColorDialog CPrintDialog, printers and the PDF printer,
//                     clipboard, drag and drop, browser and programs without a shell,
//                     CSingleInstance
// Tracing: none of its own; the base layer's VRLM_TRACE covers the message machinery.
#pragma once

#include "platform/ui/App.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dc.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Rect.h"
#include "platform/ui/ResourceScript.h"
#include "platform/ui/Styles.h"
#include "platform/ui/UiPlatform.h"
#include "platform/ui/WindowMessages.h"
#include "platform/ui/Wnd.h"
