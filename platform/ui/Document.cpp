// The document and its views.
#include "platform/ui/Document.h"

#include <algorithm>

#include "platform/ui/DocTemplate.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/View.h"
#include "platform/ui/WinApp.h"

#include "platform/ui/UiPrivate.h"

using namespace ui_detail;

// Keeps a document's title, path and modified flag, and ties its life to the views that show it.
// Views join through AddView and leave through RemoveView; when the last one leaves, the document
// closes itself and, with m_bAutoDelete set, frees itself. Commands the document has no handler
// for go on to its template.
IMPLEMENT_DYNCREATE(CDocument, CCmdTarget)

BEGIN_MESSAGE_MAP(CDocument, CCmdTarget)
END_MESSAGE_MAP()

CDocument::CDocument() = default;

CDocument::~CDocument() {
  // Views may outlive the document, so their back pointers are cleared before it goes.
  for (CView* v : m_views) v->m_pDocument = nullptr;
  if (m_pDocTemplate) m_pDocTemplate->RemoveDocument(this);
}

BOOL CDocument::OnNewDocument() {
  DeleteContents();
  m_strPathName.clear();
  SetModifiedFlag(FALSE);
  return TRUE;
}

// Reads nothing from the file and leaves the path alone; a null path is the one failure.
BOOL CDocument::OnOpenDocument(const char* pathName) {
  DeleteContents();
  SetModifiedFlag(FALSE);
  return pathName != nullptr;
}

BOOL CDocument::OnSaveDocument(const char*) {
  SetModifiedFlag(FALSE);
  return TRUE;
}

namespace {
bool g_closingDocument = false;
}

void CDocument::OnCloseDocument() {
  // Every frame that shows the document goes; the views leave the list as they are destroyed.
  BOOL autoDelete = m_bAutoDelete;
  // Held off because the last view to leave calls RemoveView, which would otherwise close and
  // delete the document in the middle of this loop.
  m_bAutoDelete = FALSE;
  // Collected first, since m_views shrinks while frames are destroyed; a frame with two views is
  // listed once.
  std::vector<CFrameWnd*> frames;
  for (CView* v : m_views) {
    CFrameWnd* f = v->GetParentFrame();
    if (f && std::find(frames.begin(), frames.end(), f) == frames.end()) frames.push_back(f);
  }
  for (CFrameWnd* f : frames) {
    if (f->m_hWnd) f->DestroyWindow();
  }
  m_bAutoDelete = autoDelete;
  DeleteContents();
  // Comes last: no member may be touched afterwards.
  if (m_bAutoDelete) delete this;
}

BOOL CDocument::SaveModified() { return TRUE; }

BOOL CDocument::CanCloseFrame(CFrameWnd*) { return SaveModified(); }

void CDocument::SetTitle(const char* title) {
  m_strTitle = title ? title : "";
  for (CView* v : m_views) {
    if (CFrameWnd* f = v->GetParentFrame()) f->OnUpdateFrameTitle(TRUE);
  }
}

void CDocument::SetPathName(const char* pathName, BOOL addToRecent) {
  m_strPathName = pathName ? pathName : "";
  std::string title = m_strPathName;
  // "data/plan.txt" gives the title "plan.txt"; a path without a slash is the title as it stands.
  size_t slash = title.find_last_of("/\\");
  if (slash != std::string::npos) title = title.substr(slash + 1);
  SetTitle(title.c_str());
  CWinApp* app = AfxGetApp();
  if (addToRecent && app && !m_strPathName.empty()) app->AddToRecentFileList(m_strPathName.c_str());
}

void CDocument::AddView(CView* view) {
  if (std::find(m_views.begin(), m_views.end(), view) == m_views.end()) m_views.push_back(view);
  view->m_pDocument = this;
}

void CDocument::RemoveView(CView* view) {
  m_views.erase(std::remove(m_views.begin(), m_views.end(), view), m_views.end());
  view->m_pDocument = nullptr;
  // The last view gone closes the document, unless its auto-delete is held off.
  if (m_views.empty() && m_bAutoDelete && !g_closingDocument) {
    // A file-level flag, not a member, so it can still be cleared after OnCloseDocument has
    // deleted the document.
    g_closingDocument = true;
    OnCloseDocument();
    g_closingDocument = false;
  }
}

void CDocument::UpdateAllViews(CView* sender, LPARAM hint, void* hintObject) {
  // A copy, so that an OnUpdate which adds or removes views does not invalidate the iteration.
  std::vector<CView*> views = m_views;
  for (CView* v : views) {
    if (v != sender) v->OnUpdate(sender, hint, hintObject);
  }
}

BOOL CDocument::OnCmdMsg(UINT id, UINT code, LPARAM extra, LRESULT* result) {
  if (CCmdTarget::OnCmdMsg(id, code, extra, result)) return TRUE;
  return m_pDocTemplate ? m_pDocTemplate->OnCmdMsg(id, code, extra, result) : FALSE;
}
