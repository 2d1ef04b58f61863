// Standard command and window ids, bar styles and the creation context shared by the frames,
// documents, views and bars of the window layer.
#pragma once

#include "platform/ui/Controls.h"
#include "platform/ui/Wnd.h"

class CDocument;
class CDocTemplate;
class CFrameWnd;
class CMDIFrameWnd;
class CMDIChildWnd;
class CView;
class CToolBar;
class CStatusBar;
class QMainWindow;
class QMdiArea;
class QMdiSubWindow;
class QScrollArea;

// Standard command and window ids of the class library (menus and resource scripts use them).
constexpr UINT ID_SEPARATOR = 0;
constexpr UINT ID_FILE_NEW = 0xE100;
constexpr UINT ID_FILE_OPEN = 0xE101;
constexpr UINT ID_FILE_CLOSE = 0xE102;
constexpr UINT ID_FILE_SAVE = 0xE103;
constexpr UINT ID_FILE_SAVE_AS = 0xE104;
constexpr UINT ID_FILE_PRINT_SETUP = 0xE106;
constexpr UINT ID_FILE_PRINT = 0xE107;
constexpr UINT ID_FILE_MRU_FILE1 = 0xE110;  // 57616
constexpr UINT ID_FILE_MRU_FILE16 = 0xE11F;
constexpr UINT ID_WINDOW_NEW = 0xE130;
constexpr UINT ID_WINDOW_ARRANGE = 0xE131;
constexpr UINT ID_WINDOW_CASCADE = 0xE132;
constexpr UINT ID_WINDOW_TILE_HORZ = 0xE133;
constexpr UINT ID_WINDOW_TILE_VERT = 0xE134;
constexpr UINT ID_APP_ABOUT = 0xE140;
constexpr UINT ID_APP_EXIT = 0xE141;
constexpr UINT ID_HELP_INDEX = 0xE142;
constexpr UINT ID_HELP = 0xE146;
constexpr UINT ID_NEXT_PANE = 0xE150;  // 57680
constexpr UINT ID_PREV_PANE = 0xE151;  // 57681
constexpr UINT ID_VIEW_TOOLBAR = 0xE800;
constexpr UINT ID_VIEW_STATUS_BAR = 0xE801;
constexpr UINT AFX_IDW_TOOLBAR = 0xE800;
constexpr UINT AFX_IDW_STATUS_BAR = 0xE801;
constexpr UINT AFX_IDW_PANE_FIRST = 0xE900;
constexpr DWORD FWS_ADDTOTITLE = 0x00008000;
// Bar styles of CToolBar::CreateEx and CStatusBar::Create (the docking sides CBRS_ALIGN_* are in
// platform/dock/DockDefs.h). The layer places toolbars at the top and status bars at the bottom
// whatever the style says; tool tips follow EnableToolTips.
constexpr DWORD CBRS_TOOLTIPS = 0x0010;
constexpr DWORD CBRS_FLYBY = 0x0020;
constexpr DWORD CBRS_SIZE_DYNAMIC = 0x0100;
constexpr DWORD CBRS_TOP = 0x2800;
constexpr DWORD CBRS_BOTTOM = 0x8200;
constexpr DWORD CBRS_GRIPPER = 0x00400000;
constexpr DWORD TBSTYLE_FLAT = 0x0800;
constexpr UINT MDITILE_VERTICAL = 0x0;
constexpr UINT MDITILE_HORIZONTAL = 0x1;

struct CCreateContext {
  const CRuntimeClass* m_pNewViewClass = nullptr;
  CDocument* m_pCurrentDoc = nullptr;
  CDocTemplate* m_pNewDocTemplate = nullptr;
  CView* m_pLastView = nullptr;
  CFrameWnd* m_pCurrentFrame = nullptr;
};
