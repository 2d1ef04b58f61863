// The child frame of the settings screens.
#include "console/shell/ChildFrm.h"

#include <map>

#include "console/core/ClsAppServices.h"
#include "console/core/ClsTextTable.h"
#include "console/shell/ClsScreenHost.h"
#include "console/shell/ClsScreenManager.h"
#include "console/shell/ClsWindowManager.h"
#include "console/shell/ScreenProtocol.h"
#include "console/shell/ScreenTable.h"

IMPLEMENT_DYNCREATE(CChildFrame, CMDIChildWnd)

BEGIN_MESSAGE_MAP(CChildFrame, CMDIChildWnd)
  ON_MESSAGE(WM_SCREEN_CREATEVIEW, &CChildFrame::OnCreateScreenView)
  ON_MESSAGE(WM_SCREEN_SAVEPLACEMENT, &CChildFrame::OnSaveScreenPlacement)
  ON_WM_CLOSE()
END_MESSAGE_MAP()

namespace {

// The cascade, shared by every frame of the process.
struct SCascade {
  int x = 0;
  int y = 0;
  int counter = 0;
  int rows = 0;
};
SCascade g_cascade;

std::map<int, const CRuntimeClass*>& BoundClasses() {
  static std::map<int, const CRuntimeClass*> classes;
  return classes;
}

}  // namespace

CChildFrame::CChildFrame() = default;
CChildFrame::~CChildFrame() = default;

BOOL CChildFrame::PreCreateWindow(CREATESTRUCT& cs) {
  cs.style &= ~(WS_VISIBLE | FWS_ADDTOTITLE);
  // Outside a 1024 x 768 desktop, so that the frame is never seen at its first place.
  cs.x = 1025;
  cs.y = 769;
  return CMDIChildWnd::PreCreateWindow(cs);
}

POINT CChildFrame::NextCascadePosition(int clientHeight) {
  int rows = clientHeight / 70;
  if (rows >= 10) rows = 10;
  g_cascade.rows = rows;
  g_cascade.x = g_cascade.y = g_cascade.counter * 22;
  g_cascade.counter = g_cascade.counter + 1 <= rows ? g_cascade.counter + 1 : 0;
  return POINT{g_cascade.x, g_cascade.y};
}

void CChildFrame::ResetCascade() { g_cascade = SCascade{}; }

int CChildFrame::GetDefaultFrameSize(int screenId, RECT& rect) {
  CClsScreenHost* host = CClsScreenHost::Get();
  CClsAppServices* app = CClsAppServices::Get();
  const SScreenRow* row = FindScreenRow(screenId);
  SIZE size{0, 0};
  if (row) size = ScreenDesignSize(*row, app ? app->GetModel() : 0, host ? host->GetDataMajorVersion() : 1);
  const int caption = app ? app->GetTextTable().GetCaptionHeight() : 0;
  int width = size.cx;
  int height = size.cy;
  if (host) {
    width = host->GetWindowManager().Scale(width);
    height = host->GetWindowManager().Scale(height);
  }
  rect.right = rect.left + width;
  rect.bottom = rect.top + height + caption;
  return caption;
}

const CRuntimeClass* CChildFrame::GetScreenViewClass(int screenId) {
  auto it = BoundClasses().find(screenId);
  if (it != BoundClasses().end()) return it->second;
  const SScreenRow* row = FindScreenRow(screenId);
  if (!row || !row->view) return nullptr;
  return CRuntimeClass::FromName(row->view);
}

void CChildFrame::BindScreenViewClass(int screenId, const CRuntimeClass* viewClass) {
  if (viewClass)
    BoundClasses()[screenId] = viewClass;
  else
    BoundClasses().erase(screenId);
}

LRESULT CChildFrame::OnCreateScreenView(WPARAM, LPARAM) {
  if (m_viewFailed) return -1;
  CClsScreenHost* host = CClsScreenHost::Get();
  if (!host) return 0;
  const int screenId = host->GetScreenManager().GetPendingScreenId();
  if (screenId == 0) return 0;

  RECT mainClient{};
  if (CMDIFrameWnd* main = GetMDIFrame()) main->GetClientRect(&mainClient);
  const POINT at = NextCascadePosition(mainClient.bottom - mainClient.top);
  RECT defaultRect{at.x, at.y, 0, 0};
  GetDefaultFrameSize(screenId, defaultRect);

  const SScreenRow* row = FindScreenRow(screenId);
  const CRuntimeClass* viewClass = GetScreenViewClass(screenId);
  if (!row || !row->view || !viewClass) {
    PostMessage(WM_CLOSE);
    return -1;
  }
  CClsAppServices* app = CClsAppServices::Get();
  const std::string title =
      app ? app->GetTextTable().FormatFrameTitle(screenId, row->groupText, row->screenText) : std::string();

  CClsWindowManager& windows = host->GetWindowManager();
  WINDOWPLACEMENT stored;
  windows.LoadWindowPlacement(stored, screenId);
  std::vector<int> ids;
  std::vector<HWND> views;
  const int open = windows.GetOpenScreens(ids, views);
  WINDOWPLACEMENT own;
  GetWindowPlacement(&own);

  WINDOWPLACEMENT placement = own;
  placement.rcNormalPosition.left = at.x;
  placement.rcNormalPosition.top = at.y;
  LONG width = defaultRect.right - defaultRect.left;
  LONG height = defaultRect.bottom - defaultRect.top;
  if (stored.rcNormalPosition.right > 0 && stored.rcNormalPosition.bottom > 0) {
    // Only the size is restored; the place always comes from the cascade.
    width = stored.rcNormalPosition.right - stored.rcNormalPosition.left;
    height = stored.rcNormalPosition.bottom - stored.rcNormalPosition.top;
  }
  placement.rcNormalPosition.right = at.x + width;
  placement.rcNormalPosition.bottom = at.y + height;
  if (open == 0) {
    placement.showCmd = (stored.showCmd == 0 || stored.showCmd == SW_SHOWMAXIMIZED) ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
    placement.flags = own.flags;
  } else if (own.showCmd == SW_SHOWMAXIMIZED) {
    placement.showCmd = SW_SHOWMAXIMIZED;
    placement.flags = own.flags;
  } else {
    placement.showCmd = SW_SHOWNORMAL;
    placement.flags = 0;
  }

  const HWND self = m_hWnd;
  if (CreateScreenView(viewClass, placement)) {
    SetWindowText(title);
    OnUpdateFrameTitle(TRUE);
    return 0;
  }
  if (CWnd::FromHandle(self) != this) return -1;
  m_viewFailed = 0;
  PostMessage(WM_CLOSE);
  return -1;
}

BOOL CChildFrame::CreateScreenView(const CRuntimeClass* viewClass, const WINDOWPLACEMENT& placement) {
  CView* active = GetActiveView();
  if (!active || !viewClass) return FALSE;
  if (active->GetRuntimeClass() == viewClass) return TRUE;

  CDocument* doc = active->GetDocument();
  // The document survives its placeholder view.
  BOOL autoDelete = doc ? doc->m_bAutoDelete : FALSE;
  if (doc) doc->m_bAutoDelete = FALSE;
  active->DestroyWindow();
  if (doc) doc->m_bAutoDelete = autoDelete;

  auto* view = dynamic_cast<CView*>(viewClass->CreateObject());
  if (!view) return FALSE;
  CCreateContext context;
  context.m_pNewViewClass = viewClass;
  context.m_pCurrentDoc = doc;
  context.m_pCurrentFrame = this;
  if (!view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER, RECT{0, 0, 0, 0}, this, AFX_IDW_PANE_FIRST,
                    &context)) {
    if (!view->m_hWnd) delete view;
    return FALSE;
  }
  const HWND viewHandle = view->m_hWnd;

  ShowWindow(SW_HIDE);
  MoveWindow(placement.rcNormalPosition, TRUE);
  if (placement.showCmd == SW_SHOWMAXIMIZED || placement.showCmd == SW_SHOWMINIMIZED) SetWindowPlacement(&placement);
  ShowWindow(SW_SHOW);

  CClsScreenHost* host = CClsScreenHost::Get();
  if (host) {
    if (IconHandle* icon = host->GetScreenIcon(host->GetScreenManager().GetPendingScreenId())) SetIcon(icon, TRUE);
    if (CMDIFrameWnd* main = GetMDIFrame()) main->DrawMenuBar();
  }

  view->SendMessage(WM_INITIALUPDATE);
  if (m_viewFailed || CWnd::FromHandle(viewHandle) != view) return FALSE;

  // The view was made hidden (its PreCreateWindow); it shows once it holds its items.
  view->ShowWindow(SW_SHOW);
  RecalcLayout(TRUE);
  view->UpdateWindow();
  // The view became the frame's active view without notice when it was made; it is activated
  // with notice now that it holds its items, so that it is the current screen at once.
  SetActiveView(nullptr, FALSE);
  SetActiveView(view, TRUE);
  return TRUE;
}

LRESULT CChildFrame::OnSaveScreenPlacement(WPARAM wParam, LPARAM) {
  CClsScreenHost* host = CClsScreenHost::Get();
  // The document names its view by handle or by object; only a view of this frame counts.
  CWnd* view = nullptr;
  for (CWnd* child : GetChildren()) {
    if (reinterpret_cast<WPARAM>(child) == wParam) view = child;
  }
  for (CWnd* child : GetChildren()) {
    if (!view && wParam <= 0xFFFFFFFFu && child->m_hWnd == static_cast<HWND>(wParam)) view = child;
  }
  if (!host || !view) return 0;
  WINDOWPLACEMENT placement;
  GetWindowPlacement(&placement);
  for (const SScreenRow& row : ScreenRows()) {
    const CRuntimeClass* rc = GetScreenViewClass(row.id);
    if (rc && view->IsKindOf(rc)) {
      host->GetWindowManager().SaveWindowPlacement(placement, row.id);
      break;
    }
  }
  return 0;
}

void CChildFrame::OnClose() {
  if (CView* view = GetActiveView()) {
    if (view->SendMessage(WM_SCREEN_CLOSEREQUEST) != 0) return;
  }
  CMDIChildWnd::OnClose();
}
