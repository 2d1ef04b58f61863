// The view and its place in the frame and the document.
#include "platform/ui/View.h"

#include "platform/ui/Document.h"
#include "platform/ui/FrameWnd.h"

#include "platform/ui/UiPrivate.h"

using namespace ui_detail;

// Ties a view's lifetime to its document and its frame. Create joins the document named in the
// creation context and then, with the window made, becomes the frame's active view if there is
// none. WM_DESTROY gives up that place, and PostNcDestroy deletes the object, whose destructor
// leaves the document.
IMPLEMENT_DYNAMIC(CView, CWnd)

BEGIN_MESSAGE_MAP(CView, CWnd)
END_MESSAGE_MAP()

CView::CView() = default;

CView::~CView() {
  if (m_pDocument) m_pDocument->RemoveView(this);
}

BOOL CView::Create(const char* className, const char* windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                   void* context) {
  auto* ctx = static_cast<CCreateContext*>(context);
  // The document gets the view before WM_CREATE is sent; a failed creation takes it back below.
  if (ctx && ctx->m_pCurrentDoc) ctx->m_pCurrentDoc->AddView(this);
  if (!CWnd::Create(className, windowName, style | WS_CHILD, rect, parent, id, context)) {
    if (m_pDocument) m_pDocument->RemoveView(this);
    return FALSE;
  }
  if (auto* frame = dynamic_cast<CFrameWnd*>(parent)) {
    if (!frame->GetActiveView()) frame->SetActiveView(this, FALSE);
    frame->RecalcLayout(FALSE);
  }
  return TRUE;
}

void CView::OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }

void CView::OnUpdate(CView*, LPARAM, void*) { Invalidate(); }

void CView::OnActivateView(BOOL, CView*, CView*) {}

BOOL CView::OnCmdMsg(UINT id, UINT code, LPARAM extra, LRESULT* result) {
  if (CWnd::OnCmdMsg(id, code, extra, result)) return TRUE;
  return m_pDocument ? m_pDocument->OnCmdMsg(id, code, extra, result) : FALSE;
}

LRESULT CView::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITIALUPDATE:
      OnInitialUpdate();
      return 0;
    case WM_DESTROY:
      // Cleared while the object still stands: the frame would otherwise keep a pointer to a view
      // that PostNcDestroy deletes.
      if (CFrameWnd* f = GetParentFrame()) {
        if (f->GetActiveView() == this) f->SetActiveView(nullptr, FALSE);
      }
      return CWnd::DefWindowProc(message, wParam, lParam);
    default:
      return CWnd::DefWindowProc(message, wParam, lParam);
  }
}

void CView::PostNcDestroy() { delete this; }
