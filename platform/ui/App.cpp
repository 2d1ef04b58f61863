// The application object, documents, the document template, frames (SDI, MDI main and child),
// views (plain, scrolling, form), toolbar, status bar and the recent-file list.
#include "platform/ui/App.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include <algorithm>
#include <cstdio>

#include "platform/base/MessageQueue.h"
#include "platform/ui/ResourceScript.h"
#include "platform/ui/UiPrivate.h"

using namespace ui_detail;

namespace {
// Builds the document, frame and view layer on Qt widgets while keeping window handles, messages
// and command routing. A template creates a document and a frame; creating the frame makes the
// view from the CCreateContext, and the view adds itself to the document. Commands and their
// update queries go through OnCmdMsg, from the active view and its document to the frame and then
// the application. Frames and views delete themselves in PostNcDestroy, so code that sends a
// message keeps the handle and looks it up again before touching the object. This pointer, set by
// the CWinApp constructor, ties the parts together.
CWinApp* g_app = nullptr;

// Calls a function whenever a widget is resized.
class ResizeWatcher : public QObject {
 public:
  ResizeWatcher(QObject* parent, std::function<void()> fn) : QObject(parent), m_fn(std::move(fn)) {}
  bool eventFilter(QObject*, QEvent* ev) override {
    // Show counts as well, so the layout also runs when the widget appears without a change of
    // size. The parent given to the constructor owns the watcher.
    if (ev->type() == QEvent::Resize || ev->type() == QEvent::Show) m_fn();
    return false;
  }
  std::function<void()> m_fn;
};
}  // namespace

CWinApp* AfxGetApp() { return g_app; }

// Gives null also while the main window object exists without a window, so callers need not test
// the handle themselves.
CWnd* AfxGetMainWnd() {
  if (!g_app || !g_app->m_pMainWnd || !g_app->m_pMainWnd->m_hWnd) return nullptr;
  return g_app->m_pMainWnd;
}

// --- CCmdUI ---------------------------------------------------------------------------------------
void CCmdUI::Enable(BOOL on) {
  m_handled = true;
  if (m_pMenu) m_pMenu->EnableMenuItem(m_nIndex, MF_BYPOSITION | (on ? MF_ENABLED : MF_GRAYED));
  if (m_pOther) {
    if (auto* tb = dynamic_cast<CToolBar*>(m_pOther)) {
      if (auto* bar = qobject_cast<QToolBar*>(tb->GetWidget())) {
        auto actions = bar->actions();
        // Rebuild adds one action for each id, separators included, so an index into the toolbar's
        // ids is also the index into its actions.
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
        // An action that is not checkable does not show a check state, so this has to come first.
        actions[static_cast<int>(m_nIndex)]->setCheckable(true);
        actions[static_cast<int>(m_nIndex)]->setChecked(check != 0);
      }
    }
  }
}

void CCmdUI::SetText(const char* text) {
  m_handled = true;
  if (m_pMenu) {
    // The old grey and check flags are passed along with the new text, so that a text change does
    // not undo an earlier Enable or SetCheck.
    UINT state = m_pMenu->GetMenuState(m_nIndex, MF_BYPOSITION);
    m_pMenu->ModifyMenu(m_nIndex, MF_BYPOSITION | MF_STRING | (state & (MF_GRAYED | MF_CHECKED)), m_nID, text);
  }
}

// The object travels as the extra parameter, so the handler that would take the command gets a
// pointer to it and calls Enable, SetCheck or SetText on it. FALSE means that nobody answered.
BOOL CCmdUI::DoUpdate(CCmdTarget* target) {
  if (!target) return FALSE;
  LRESULT r = 0;
  return target->OnCmdMsg(m_nID, CN_UPDATE_COMMAND_UI, reinterpret_cast<LPARAM>(this), &r);
}

// --- CDocument -----------------------------------------------------------------------------------
IMPLEMENT_DYNCREATE(CDocument, CCmdTarget)

BEGIN_MESSAGE_MAP(CDocument, CCmdTarget)
END_MESSAGE_MAP()

CDocument::CDocument() = default;

CDocument::~CDocument() {
  // Views that outlive the document must lose their pointer to it, because the CView destructor
  // calls RemoveView through that pointer. The template is likewise told to drop the document from
  // its list.
  for (CView* v : m_views) v->m_pDocument = nullptr;
  if (m_pDocTemplate) m_pDocTemplate->RemoveDocument(this);
}

BOOL CDocument::OnNewDocument() {
  DeleteContents();
  m_strPathName.clear();
  SetModifiedFlag(FALSE);
  return TRUE;
}

// The base version reads nothing and accepts any path that is not null. It leaves the path name
// alone: OpenDocumentFile sets it after this call has succeeded.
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
// Keeps RemoveView from starting a second close while one is running. It lives outside the
// document because RemoveView resets it after OnCloseDocument, which may have deleted the object.
bool g_closingDocument = false;
}

void CDocument::OnCloseDocument() {
  // Every frame that shows the document goes; the views leave the list as they are destroyed.
  BOOL autoDelete = m_bAutoDelete;
  // With auto-delete on, the last view to leave would call OnCloseDocument again from RemoveView,
  // in the middle of the loop below.
  m_bAutoDelete = FALSE;
  // The frames are collected before the first is destroyed, since destroying one takes views out
  // of m_views. Several views may share a frame, which must be listed once.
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
  // The object may be gone after this, so neither this method nor its caller may touch a member of
  // the document afterwards.
  if (m_bAutoDelete) delete this;
}

BOOL CDocument::SaveModified() { return TRUE; }

// OnClose of the frame asks this first and stays open on FALSE. The base SaveModified agrees
// without asking anyone, so a document that wants a question overrides it.
BOOL CDocument::CanCloseFrame(CFrameWnd*) { return SaveModified(); }

void CDocument::SetTitle(const char* title) {
  m_strTitle = title ? title : "";
  for (CView* v : m_views) {
    if (CFrameWnd* f = v->GetParentFrame()) f->OnUpdateFrameTitle(TRUE);
  }
}

// The title is the part after the last slash of either kind: "/data/in\a.txt" gives "a.txt", and a
// path without slashes is used whole. The recent-file list gets the full path; an empty path is
// not added.
void CDocument::SetPathName(const char* pathName, BOOL addToRecent) {
  m_strPathName = pathName ? pathName : "";
  std::string title = m_strPathName;
  size_t slash = title.find_last_of("/\\");
  if (slash != std::string::npos) title = title.substr(slash + 1);
  SetTitle(title.c_str());
  if (addToRecent && g_app && !m_strPathName.empty()) g_app->AddToRecentFileList(m_strPathName.c_str());
}

// Adding a view a second time does not list it twice.
void CDocument::AddView(CView* view) {
  if (std::find(m_views.begin(), m_views.end(), view) == m_views.end()) m_views.push_back(view);
  view->m_pDocument = this;
}

void CDocument::RemoveView(CView* view) {
  m_views.erase(std::remove(m_views.begin(), m_views.end(), view), m_views.end());
  view->m_pDocument = nullptr;
  // The last view gone closes the document, unless its auto-delete is held off.
  if (m_views.empty() && m_bAutoDelete && !g_closingDocument) {
    // From here the document may delete itself, so only the global flag is touched after the call.
    g_closingDocument = true;
    OnCloseDocument();
    g_closingDocument = false;
  }
}

void CDocument::UpdateAllViews(CView* sender, LPARAM hint, void* hintObject) {
  // Works on a copy, because an OnUpdate handler may add or remove views, which would upset a loop
  // over m_views. A null sender means that no view is left out.
  std::vector<CView*> views = m_views;
  for (CView* v : views) {
    if (v != sender) v->OnUpdate(sender, hint, hintObject);
  }
}

// The document's own handlers come first, then its template's. CView::OnCmdMsg calls this when the
// view did not take the command.
BOOL CDocument::OnCmdMsg(UINT id, UINT code, LPARAM extra, LRESULT* result) {
  if (CCmdTarget::OnCmdMsg(id, code, extra, result)) return TRUE;
  return m_pDocTemplate ? m_pDocTemplate->OnCmdMsg(id, code, extra, result) : FALSE;
}

// --- CDocTemplate -------------------------------------------------------------------------------------
CDocTemplate::CDocTemplate(UINT resourceId, const CRuntimeClass* docClass, const CRuntimeClass* frameClass,
                           const CRuntimeClass* viewClass)
    : m_nIDResource(resourceId), m_pDocClass(docClass), m_pFrameClass(frameClass), m_pViewClass(viewClass) {}

// The documents are not deleted here. They only lose their pointer, so that their destructors do
// not call RemoveDocument on a template that is gone.
CDocTemplate::~CDocTemplate() {
  std::vector<CDocument*> docs = m_docs;
  for (CDocument* d : docs) d->m_pDocTemplate = nullptr;
}

void CDocTemplate::AddDocument(CDocument* doc) {
  m_docs.push_back(doc);
  doc->m_pDocTemplate = this;
}

void CDocTemplate::RemoveDocument(CDocument* doc) {
  m_docs.erase(std::remove(m_docs.begin(), m_docs.end(), doc), m_docs.end());
}

CDocument* CDocTemplate::CreateNewDocument() {
  auto* doc = dynamic_cast<CDocument*>(m_pDocClass ? m_pDocClass->CreateObject() : nullptr);
  if (!doc) return nullptr;
  AddDocument(doc);
  return doc;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* doc, CFrameWnd*) {
  auto* frame = dynamic_cast<CFrameWnd*>(m_pFrameClass ? m_pFrameClass->CreateObject() : nullptr);
  if (!frame) return nullptr;
  // The context reaches OnCreate as lpCreateParams; OnCreateClient and CreateView then make the
  // view from it, and CView::Create attaches the view to the document.
  CCreateContext context;
  context.m_pNewViewClass = m_pViewClass;
  context.m_pCurrentDoc = doc;
  context.m_pNewDocTemplate = this;
  if (!frame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, AfxGetMainWnd(), &context)) {
    if (!frame->m_hWnd) delete frame;
    return nullptr;
  }
  return frame;
}

// The order is document, frame with view, content, first update. Contents are loaded before
// InitialUpdateFrame so that the views' OnInitialUpdate already finds them.
CDocument* CDocTemplate::OpenDocumentFile(const char* pathName, BOOL makeVisible) {
  CDocument* doc = CreateNewDocument();
  if (!doc) return nullptr;
  BOOL autoDelete = doc->m_bAutoDelete;
  doc->m_bAutoDelete = FALSE;  // a failed frame must not delete the document under us
  CFrameWnd* frame = CreateNewFrame(doc, nullptr);
  doc->m_bAutoDelete = autoDelete;
  if (!frame) {
    // Auto-delete was held off while the frame was made, so a view that failed has not closed the
    // document, and it must be deleted by hand.
    delete doc;
    return nullptr;
  }
  if (pathName == nullptr) {
    char title[32];
    // The counter belongs to the template and starts the names at one above its initial value. It
    // moves on even if OnNewDocument then refuses, so a number may be skipped.
    std::snprintf(title, sizeof(title), "Untitled%d", ++m_untitledCount);
    doc->SetTitle(title);
    if (!doc->OnNewDocument()) {
      // No delete of the document here: auto-delete is back on, and when the frame takes the last
      // view with it, RemoveView closes and deletes the document.
      frame->DestroyWindow();
      return nullptr;
    }
  } else {
    if (!doc->OnOpenDocument(pathName)) {
      frame->DestroyWindow();
      return nullptr;
    }
    doc->SetPathName(pathName);
  }
  InitialUpdateFrame(frame, doc, makeVisible);
  return doc;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* frame, CDocument* doc, BOOL makeVisible) {
  frame->InitialUpdateFrame(doc, makeVisible);
}

void CDocTemplate::CloseAllDocuments(BOOL) {
  std::vector<CDocument*> docs = m_docs;
  for (CDocument* d : docs) {
    // Closing one document may have closed others of the copied list, so a pointer is used only
    // while the template still lists it.
    if (std::find(m_docs.begin(), m_docs.end(), d) != m_docs.end()) d->OnCloseDocument();
  }
}

// --- CFrameWnd ---------------------------------------------------------------------------------------
IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_CLOSE()
END_MESSAGE_MAP()

int CFrameWnd::OnCreate(CREATESTRUCT* cs) {
  if (CWnd::OnCreate(cs) == -1) return -1;
  // A result of -1 from OnCreate makes the creation of the window fail, so a frame whose view
  // could not be made does not come up.
  return OnCreateClient(cs, static_cast<CCreateContext*>(cs ? cs->lpCreateParams : nullptr)) ? 0 : -1;
}

CFrameWnd::CFrameWnd() = default;

CFrameWnd::~CFrameWnd() { delete m_frameMenu; }

// Children of the frame sit on the central widget, beside toolbars and status bar. The watcher
// lays out the view pane again whenever that area changes size, whatever the cause.
QWidget* CFrameWnd::CreateWidget(const CREATESTRUCT& cs, QWidget* parentWidget) {
  auto* mw = new QMainWindow(parentWidget);
  auto* central = new QWidget(mw);
  mw->setCentralWidget(central);
  central->installEventFilter(new ResizeWatcher(central, [this] { RecalcLayout(FALSE); }));
  // Makes a frame without WS_CHILD a window of its own even when it has a parent widget.
  if (!(cs.style & WS_CHILD)) mw->setWindowFlags(Qt::Window);
  return mw;
}

QMainWindow* CFrameWnd::GetMainWindow() const { return qobject_cast<QMainWindow*>(GetWidget()); }

QWidget* CFrameWnd::GetClientWidget() const {
  QMainWindow* mw = GetMainWindow();
  return mw ? mw->centralWidget() : CWnd::GetClientWidget();
}

BOOL CFrameWnd::Create(const char* className, const char* title, DWORD style, const RECT& rect, CWnd* parent,
                       const char*, DWORD exStyle, CCreateContext* context) {
  m_strTitle = title ? title : "";
  RECT r = rect;
  // An empty or inverted rectangle becomes 640 by 480 at the same top left corner. LoadFrame
  // relies on this, as it passes all zeros.
  if (r.right <= r.left || r.bottom <= r.top) r = RECT{r.left, r.top, r.left + 640, r.top + 480};
  if (!CreateEx(exStyle, className, title, style, r, parent, 0, context)) return FALSE;
  return TRUE;
}

BOOL CFrameWnd::LoadFrame(UINT resourceId, DWORD style, CWnd* parent, CCreateContext* context) {
  m_resourceId = resourceId;
  std::string title;
  // The title is the resource string up to its first line break, so "Editor\nText" gives "Editor";
  // without a break the whole string is taken.
  if (const std::string* s = AppResources().FindString(resourceId)) title = s->substr(0, s->find('\n'));
  if (!Create(nullptr, title.c_str(), style & ~WS_CHILD, RECT{0, 0, 0, 0}, parent, nullptr, 0, context)) return FALSE;
  if (AppResources().FindMenu(resourceId)) {
    m_frameMenu = new CMenu;
    m_frameMenu->LoadMenu(resourceId);
    SetMenu(m_frameMenu);
  }
  LoadAccelTable(resourceId);
  if (HICON icon = LoadIconResource(resourceId)) SetIcon(icon, TRUE);
  OnUpdateFrameTitle(TRUE);
  return TRUE;
}

// A frame without a view class in its context is valid and simply starts empty.
BOOL CFrameWnd::OnCreateClient(CREATESTRUCT*, CCreateContext* context) {
  if (context && context->m_pNewViewClass) return CreateView(context, AFX_IDW_PANE_FIRST) != nullptr;
  return TRUE;
}

CWnd* CFrameWnd::CreateView(CCreateContext* context, UINT id) {
  if (!context || !context->m_pNewViewClass) return nullptr;
  auto* view = dynamic_cast<CWnd*>(context->m_pNewViewClass->CreateObject());
  if (!view) return nullptr;
  RECT client;
  GetClientRect(&client);
  if (!view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER, RECT{0, 0, client.right, client.bottom}, this, id, context)) {
    if (!view->m_hWnd) delete view;
    return nullptr;
  }
  return view;
}

void CFrameWnd::SetActiveView(CView* view, BOOL notify) {
  CView* old = m_pActiveView;
  if (old == view) return;
  // The new view is stored before either is told, so a handler that asks for the active view gets
  // the new one. The old view hears first. Setting the view that is already active tells nobody.
  m_pActiveView = view;
  if (notify && old && old->m_hWnd) old->OnActivateView(FALSE, view, old);
  if (notify && view && view->m_hWnd) view->OnActivateView(TRUE, view, old);
}

CDocument* CFrameWnd::GetActiveDocument() {
  CView* v = GetActiveView();
  return v ? v->GetDocument() : nullptr;
}

void CFrameWnd::RecalcLayout(BOOL) {
  QWidget* client = GetClientWidget();
  if (!client) return;
  if (CWnd* pane = GetDlgItem(AFX_IDW_PANE_FIRST)) {
    // Only a pane lying directly on the client widget is sized here. In an MDI main frame the pane
    // is the central widget itself, and the QMainWindow lays it out.
    if (pane->GetWidget() && pane->GetWidget()->parentWidget() == client) pane->MoveWindow(0, 0, client->width(), client->height(), TRUE);
  }
}

void CFrameWnd::ActivateFrame(int cmdShow) {
  // -1 lets the frame choose: a minimised one is restored, any other is shown as it is.
  if (cmdShow == -1) cmdShow = IsIconic() ? SW_RESTORE : SW_SHOW;
  ShowWindow(cmdShow);
  BringWindowToTop();
}

void CFrameWnd::InitialUpdateFrame(CDocument* doc, BOOL makeVisible) {
  CView* view = m_pActiveView;
  // When no view has been made active, the first child that is a view is taken.
  if (!view) {
    for (CWnd* c : GetChildren()) {
      if (auto* v = dynamic_cast<CView*>(c)) {
        view = v;
        break;
      }
    }
  }
  HWND self = m_hWnd;
  // Without notice, because the activation is announced below, after the views have had their
  // first update.
  if (view) SetActiveView(view, FALSE);
  SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE);
  // A handler of WM_INITIALUPDATE may have destroyed the frame. The saved handle tells this
  // without reading a member of an object that may be deleted.
  if (!FromHandle(self)) return;
  if (makeVisible) {
    ActivateFrame(-1);
    if (m_pActiveView && m_pActiveView->m_hWnd) m_pActiveView->OnActivateView(TRUE, m_pActiveView, m_pActiveView);
  }
  (void)doc;
  OnUpdateFrameTitle(TRUE);
}

void CFrameWnd::OnUpdateFrameTitle(BOOL addToTitle) {
  std::string title = m_strTitle;
  CDocument* doc = GetActiveDocument();
  // With the style flag set, a document "a.txt" in a frame titled "Editor" gives "a.txt - Editor".
  // Without a document, or with an untitled one, the frame's own title stands alone.
  if (addToTitle && (m_style & FWS_ADDTOTITLE) && doc && !doc->GetTitle().empty()) title = doc->GetTitle() + " - " + m_strTitle;
  if (QWidget* w = OuterWidget()) {
    if (w->isWindow()) w->setWindowTitle(ToQString(title));
  }
}

void CFrameWnd::SetMessageText(const char* text) {
  if (m_statusBar) m_statusBar->SetPaneText(0, text);
}

BOOL CFrameWnd::LoadAccelTable(UINT resourceId) {
  const AcceleratorTable* t = AppResources().FindAccelerators(resourceId);
  if (!t) return FALSE;
  m_accelerators = t->entries;
  return TRUE;
}

// The query takes the same route as the command itself, so the object that would carry out the
// command also decides whether it is enabled or checked.
BOOL CFrameWnd::UpdateCommandUi(CCmdUI* cmdUi) {
  LRESULT r = 0;
  return OnCmdMsg(cmdUi->m_nID, CN_UPDATE_COMMAND_UI, reinterpret_cast<LPARAM>(cmdUi), &r);
}

void CFrameWnd::ShowControlBar(CWnd* bar, BOOL show, BOOL) {
  if (bar) bar->ShowWindow(show ? SW_SHOWNA : SW_HIDE);
  RecalcLayout(TRUE);
}

BOOL CFrameWnd::PreTranslateMessage(MSG* msg) {
  if ((msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN) && !m_accelerators.empty()) {
    bool ctrl = GetKeyState(VK_CONTROL) < 0;
    bool shift = GetKeyState(VK_SHIFT) < 0;
    // Alt combinations arrive as WM_SYSKEYDOWN, so that message counts as Alt even if the key
    // state does not show it.
    bool alt = GetKeyState(VK_MENU) < 0 || msg->message == WM_SYSKEYDOWN;
    for (const auto& a : m_accelerators) {
      if (!(a.flags & FVIRTKEY)) continue;
      if (a.key != msg->wParam) continue;
      // The three modifiers must match exactly: Ctrl+Shift+S does not fire an entry for Ctrl+S.
      // The first entry that fits wins.
      if (((a.flags & FCONTROL) != 0) != ctrl || ((a.flags & FSHIFT) != 0) != shift || ((a.flags & FALT) != 0) != alt) continue;
      // A 1 in the high word marks the command as coming from an accelerator. The handler may
      // destroy the frame, so the loop is left at once without touching the table again.
      SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(a.id), 1), 0);
      return TRUE;
    }
  }
  return CWnd::PreTranslateMessage(msg);
}

BOOL CFrameWnd::OnCmdMsg(UINT id, UINT code, LPARAM extra, LRESULT* result) {
  CView* view = GetActiveView();
  // The active view passes the command on to its document and template, so these all come before
  // the frame's own handlers.
  if (view && view->m_hWnd && view->OnCmdMsg(id, code, extra, result)) return TRUE;
  if (CWnd::OnCmdMsg(id, code, extra, result)) return TRUE;
  // A child frame's commands go on to the main frame's handlers through its parent chain.
  if (g_app && !(GetStyle() & WS_CHILD) && g_app->OnCmdMsg(id, code, extra, result)) return TRUE;
  return FALSE;
}

void CFrameWnd::OnClose() {
  CDocument* doc = GetActiveDocument();
  if (doc && !doc->CanCloseFrame(this)) return;
  // Closing the main window closes the documents of each template first, which takes their frames
  // along, and then the window itself.
  if (g_app && g_app->m_pMainWnd == this) {
    for (CDocTemplate* t : g_app->GetDocTemplates()) t->CloseAllDocuments(FALSE);
    DestroyWindow();
    return;
  }
  if (doc) {
    // The last frame of its document: closing the document destroys the frame.
    std::vector<CFrameWnd*> frames;
    for (CView* v : doc->GetViews()) {
      CFrameWnd* f = v->GetParentFrame();
      if (f && std::find(frames.begin(), frames.end(), f) == frames.end()) frames.push_back(f);
    }
    // If a second frame still shows the document, only this frame is destroyed and the document
    // stays open. With one frame or none, the document is closed.
    if (frames.size() <= 1) {
      doc->OnCloseDocument();
      return;
    }
  }
  DestroyWindow();
}

LRESULT CFrameWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_MDISETMENU: {
      // The menu bar follows the frame's menu.
      QMainWindow* mw = GetMainWindow();
      if (!mw || (GetStyle() & WS_CHILD)) return 0;
      CMenu* menu = GetMenu();
      QMenuBar* bar = mw->menuBar();
      // The bar is rebuilt from the CMenu model each time, so changes to the top level of the
      // model show only after another WM_MDISETMENU.
      bar->clear();
      if (menu) {
        for (size_t i = 0; i < menu->m_items.size(); ++i) {
          const CMenu::Item& item = menu->m_items[i];
          if (item.popup) {
            QMenu* sub = bar->addMenu(ToQString(item.text));
            CMenu* model = item.popup;
            sub->setEnabled(!(item.flags & (MF_GRAYED | MF_DISABLED)));
            // On each opening the model is updated first and the Qt menu is then filled from it
            // again, so greying, check marks and items changed by the handlers are what the user
            // sees.
            QObject::connect(sub, &QMenu::aboutToShow, sub, [this, sub, model, i] {
              SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(model), MAKELPARAM(static_cast<WORD>(i), 0));
              sub->clear();
              BuildQtMenu(sub, model, this, nullptr);
            });
            BuildQtMenu(sub, model, this, nullptr);
          } else if (!(item.flags & MF_SEPARATOR)) {
            QAction* a = bar->addAction(ToQString(item.text));
            UINT id = item.id;
            // Posted and not sent, so the command runs after Qt has finished handling the click.
            QObject::connect(a, &QAction::triggered, a, [this, id] { PostMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), 0), 0); });
          }
        }
      }
      return 0;
    }
    case WM_INITMENUPOPUP: {
      auto* menu = reinterpret_cast<CMenu*>(wParam);
      if (!menu) return 0;
      // The count is asked for in each pass, because an update handler may insert or remove items,
      // as CRecentFileList::UpdateMenu does.
      for (int i = 0; i < menu->GetMenuItemCount(); ++i) {
        UINT id = menu->GetMenuItemID(i);
        // Separators (0) and submenus (0xFFFFFFFF) carry no command. A submenu gets its own
        // WM_INITMENUPOPUP when it opens.
        if (id == 0 || id == 0xFFFFFFFFu) continue;
        CCmdUI ui;
        ui.m_nID = id;
        ui.m_nIndex = static_cast<UINT>(i);
        ui.m_pMenu = menu;
        UpdateCommandUi(&ui);
      }
      return 0;
    }
    default:
      return CWnd::DefWindowProc(message, wParam, lParam);
  }
}

BOOL CFrameWnd::DestroyWindow() {
  if (g_app && g_app->m_pMainWnd == this) {
    BOOL r = CWnd::DestroyWindow();
    return r;
  }
  return CWnd::DestroyWindow();
}

void CFrameWnd::PostNcDestroy() {
  if (g_app && g_app->m_pMainWnd == this) {
    // Cleared before the object goes, so AfxGetMainWnd does not hand out a dead window. The
    // message loop is then told to quit.
    g_app->m_pMainWnd = nullptr;
    PostQuitMessage(0);
  }
  // The frame must have been made with new, and nothing may use it after this call.
  delete this;
}

// --- MDI ------------------------------------------------------------------------------------------
namespace {
// The child the MDI area last activated. Qt forgets its active sub-window while the program is
// not the active one; the MDI client still has an active child then, as on the original.
class ActiveChild : public QObject {
 public:
  explicit ActiveChild(QObject* parent) : QObject(parent) { setObjectName(QStringLiteral("vrlmActiveChild")); }
  // The QPointer turns null by itself when the sub-window is deleted, so a remembered child cannot
  // dangle.
  QPointer<QMdiSubWindow> sub;
};
// Found by name: the class has no meta-object of its own for findChild to tell it by.
ActiveChild* ActiveOf(QMdiArea* area) {
  QObject* o = area ? area->findChild<QObject*>(QStringLiteral("vrlmActiveChild"), Qt::FindDirectChildrenOnly) : nullptr;
  return static_cast<ActiveChild*>(o);
}

// Asks Qt first, then the remembered child if the area still holds it, and last the area's current
// sub-window, which may be null.
QMdiSubWindow* ActiveSub(QMdiArea* area) {
  if (QMdiSubWindow* s = area->activeSubWindow()) return s;
  ActiveChild* a = ActiveOf(area);
  if (a && a->sub && area->subWindowList().contains(a->sub.data())) return a->sub;
  return area->currentSubWindow();
}

// The sub-windows that take part in tiling and cycling: shown, in stacking order (top last).
QList<QMdiSubWindow*> ShownSubs(QMdiArea* area) {
  QList<QMdiSubWindow*> out;
  for (QMdiSubWindow* s : area->subWindowList(QMdiArea::StackingOrder)) {
    if (!s->isHidden()) out.push_back(s);
  }
  return out;
}

// MDITILE_HORIZONTAL: the children one above the other, each as wide as the client area;
// MDITILE_VERTICAL: side by side, each as high as it. Minimised children stay as they are.
void TileSubs(QMdiArea* area, bool horizontal) {
  QList<QMdiSubWindow*> subs;
  QList<QMdiSubWindow*> shown = ShownSubs(area);
  for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
    // The shown list has the top window last; walking it backwards gives the top child the first
    // place.
    if (!(*it)->isMinimized()) subs.push_back(*it);  // the top one first
  }
  if (subs.isEmpty()) return;
  QRect r = area->viewport()->rect();
  int n = static_cast<int>(subs.size());
  for (int i = 0; i < n; ++i) {
    QMdiSubWindow* s = subs[i];
    // A maximised child has to be normal before it can take its share of the area.
    if (s->isMaximized()) s->showNormal();
    if (horizontal) {
      // Both edges come from the same formula, so rounding leaves no gap: a height of 100 for
      // three children gives edges 0, 33, 66 and 100, thus heights of 33, 33 and 34.
      int top = r.top() + r.height() * i / n;
      int bottom = r.top() + r.height() * (i + 1) / n;
      s->setGeometry(r.left(), top, r.width(), bottom - top);
    } else {
      int left = r.left() + r.width() * i / n;
      int right = r.left() + r.width() * (i + 1) / n;
      s->setGeometry(left, r.top(), right - left, r.height());
    }
  }
}
}  // namespace

QWidget* CMDIClientWnd::CreateWidget(const CREATESTRUCT&, QWidget* parentWidget) {
  auto* area = new QMdiArea(parentWidget);
  area->setViewMode(QMdiArea::SubWindowView);
  area->setActivationOrder(QMdiArea::ActivationHistoryOrder);
  area->setBackground(QBrush(QColor(171, 171, 171)));
  auto* active = new ActiveChild(area);
  QObject::connect(area, &QMdiArea::subWindowActivated, area, [this, area, active](QMdiSubWindow* now) {
    // Qt reports no active sub-window while the program is inactive: the child stays active.
    if (!now && active->sub && area->subWindowList().contains(active->sub.data())) return;
    QPointer<QMdiSubWindow>& previous = active->sub;
    // The previous child must be looked up before it is overwritten, since active->sub is the sole
    // record of it.
    CWnd* before = previous && previous->widget() ? NearestWnd(previous->widget()) : nullptr;
    CWnd* after = now && now->widget() ? NearestWnd(now->widget()) : nullptr;
    previous = now;
    if (before == after) return;
    // Handles are taken before any message goes out, because the child being deactivated may
    // destroy the other one in its handler. The second child is then looked up again by handle.
    HWND a = after ? after->m_hWnd : 0;
    HWND b = before ? before->m_hWnd : 0;
    if (before) before->SendMessage(WM_MDIACTIVATE, b, a);
    if (CWnd* w = CWnd::FromHandle(a)) w->SendMessage(WM_MDIACTIVATE, b, a);
    // The client is told as well, with the new child in wParam, so that a subclass of it can
    // follow the activation.
    if (a && m_hWnd) SendMessage(WM_MDIACTIVATE, a, 0);
  });
  return area;
}

QMdiArea* CMDIClientWnd::Area() const { return qobject_cast<QMdiArea*>(GetWidget()); }

LRESULT CMDIClientWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  QMdiArea* area = Area();
  if (!area) return CWnd::DefWindowProc(message, wParam, lParam);
  // A handle that is no longer a window, or not an MDI child, gives null, and the messages below
  // then ignore it.
  auto subOf = [](WPARAM h) -> QMdiSubWindow* {
    auto* child = dynamic_cast<CMDIChildWnd*>(CWnd::FromHandle(static_cast<HWND>(h)));
    return child ? child->SubWindow() : nullptr;
  };
  switch (message) {
    case WM_MDIACTIVATE:
      if (QMdiSubWindow* s = subOf(wParam)) {
        // Activating a minimised child also brings it back to normal size.
        if (s->isMinimized()) s->showNormal();
        area->setActiveSubWindow(s);
      }
      return 0;
    case WM_MDIMAXIMIZE:
      if (QMdiSubWindow* s = subOf(wParam)) s->showMaximized();
      return 0;
    case WM_MDIRESTORE:
      if (QMdiSubWindow* s = subOf(wParam)) s->showNormal();
      return 0;
    case WM_MDINEXT: {
      // As on the original: next sends the active child to the bottom and activates the one
      // below it; previous activates the bottom one. Repeated, either visits every child.
      QList<QMdiSubWindow*> subs = ShownSubs(area);
      if (subs.size() < 2) return 0;
      QMdiSubWindow* from = subOf(wParam);
      if (!from) from = ActiveSub(area);
      if (!from || !subs.contains(from)) from = subs.last();
      // With the stack A, B, C (C on top and active), next activates B and lowers C, giving C, A,
      // B; the next step goes to A. Previous activates A, the bottom one, giving B, C, A.
      if (lParam) {
        area->setActiveSubWindow(subs.first() == from ? subs[1] : subs.first());
      } else {
        subs.removeAll(from);
        QMdiSubWindow* next = subs.last();
        area->setActiveSubWindow(next);
        from->lower();
      }
      return 0;
    }
    case WM_MDIGETACTIVE: {
      QMdiSubWindow* s = ActiveSub(area);
      // The maximised flag is optional and is written as FALSE when there is no active child.
      if (lParam) *reinterpret_cast<BOOL*>(lParam) = s && s->isMaximized();
      CWnd* w = s && s->widget() ? NearestWnd(s->widget()) : nullptr;
      return w ? static_cast<LRESULT>(w->m_hWnd) : 0;
    }
    case WM_MDICASCADE:
      area->cascadeSubWindows();
      return 0;
    case WM_MDITILE:
      TileSubs(area, (wParam & MDITILE_HORIZONTAL) != 0);
      return 0;
    case WM_MDIICONARRANGE:
      return 0;
    case WM_MDIDESTROY:
      // The child set m_inMdiDestroy before sending this message, so its DestroyWindow now goes
      // straight to the real work and does not send it again.
      if (CWnd* w = CWnd::FromHandle(static_cast<HWND>(wParam))) w->DestroyWindow();
      return 0;
    case WM_MDICREATE:
      return static_cast<LRESULT>(wParam);  // the child exists already: its handle is the answer
    default:
      return CWnd::DefWindowProc(message, wParam, lParam);
  }
}

IMPLEMENT_DYNCREATE(CMDIFrameWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CMDIFrameWnd, CFrameWnd)
END_MESSAGE_MAP()

CMDIFrameWnd::CMDIFrameWnd() = default;
CMDIFrameWnd::~CMDIFrameWnd() { delete m_mdiClient; }

BOOL CMDIFrameWnd::OnCreateClient(CREATESTRUCT*, CCreateContext*) {
  // A second call keeps the client that exists.
  if (m_mdiClient) return TRUE;
  m_mdiClient = new CMDIClientWnd(this);
  RECT client;
  GetClientRect(&client);
  if (!m_mdiClient->CreateEx(WS_EX_CLIENTEDGE, "MDIClient", "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, client, this,
                             AFX_IDW_PANE_FIRST)) {
    delete m_mdiClient;
    m_mdiClient = nullptr;
    return FALSE;
  }
  m_hWndMDIClient = m_mdiClient->m_hWnd;
  // The MDI area is the frame's central part.
  if (QMainWindow* mw = GetMainWindow()) {
    QWidget* old = mw->centralWidget();
    mw->setCentralWidget(m_mdiClient->GetWidget());
    // The plain widget made in CFrameWnd::CreateWidget is no longer needed once the MDI area takes
    // its place; its resize watcher goes with it.
    if (old && old != m_mdiClient->GetWidget()) old->deleteLater();
  }
  return TRUE;
}

QWidget* CMDIFrameWnd::GetClientWidget() const {
  QMainWindow* mw = GetMainWindow();
  return mw ? mw->centralWidget() : nullptr;
}

// Asks by message, so a subclass of the client can answer. Without a client *maximized is left as
// it was, so the caller should set it first.
CMDIChildWnd* CMDIFrameWnd::MDIGetActive(BOOL* maximized) const {
  if (!m_mdiClient) return nullptr;
  HWND h = static_cast<HWND>(m_mdiClient->SendMessage(WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(maximized)));
  return dynamic_cast<CMDIChildWnd*>(CWnd::FromHandle(h));
}

void CMDIFrameWnd::MDIActivate(CWnd* child) {
  if (m_mdiClient && child) m_mdiClient->SendMessage(WM_MDIACTIVATE, child->m_hWnd);
}
void CMDIFrameWnd::MDICascade() {
  if (m_mdiClient) m_mdiClient->SendMessage(WM_MDICASCADE);
}
void CMDIFrameWnd::MDITile(UINT how) {
  if (m_mdiClient) m_mdiClient->SendMessage(WM_MDITILE, how);
}
void CMDIFrameWnd::MDINext() {
  if (m_mdiClient) m_mdiClient->SendMessage(WM_MDINEXT);
}
void CMDIFrameWnd::MDIPrev() {
  // An lParam other than 0 asks for the previous child; MDINext leaves it at 0.
  if (m_mdiClient) m_mdiClient->SendMessage(WM_MDINEXT, 0, 1);
}
void CMDIFrameWnd::MDIMaximize(CWnd* child) {
  if (m_mdiClient && child) m_mdiClient->SendMessage(WM_MDIMAXIMIZE, child->m_hWnd);
}
void CMDIFrameWnd::MDIRestore(CWnd* child) {
  if (m_mdiClient && child) m_mdiClient->SendMessage(WM_MDIRESTORE, child->m_hWnd);
}

std::vector<CMDIChildWnd*> CMDIFrameWnd::GetMDIChildren() const {
  std::vector<CMDIChildWnd*> out;
  if (!m_mdiClient || !m_mdiClient->Area()) return out;
  for (QMdiSubWindow* s : m_mdiClient->Area()->subWindowList(QMdiArea::CreationOrder)) {
    // A sub-window whose widget does not belong to a CMDIChildWnd is left out. The order is that
    // of creation, not of stacking.
    if (auto* c = dynamic_cast<CMDIChildWnd*>(s->widget() ? NearestWnd(s->widget()) : nullptr)) out.push_back(c);
  }
  return out;
}

CFrameWnd* CMDIFrameWnd::GetActiveFrame() {
  CMDIChildWnd* c = MDIGetActive();
  return c ? static_cast<CFrameWnd*>(c) : this;
}

CView* CMDIFrameWnd::GetActiveView() const {
  CMDIChildWnd* c = MDIGetActive();
  return c ? c->GetActiveView() : nullptr;
}

BOOL CMDIFrameWnd::OnCmdMsg(UINT id, UINT code, LPARAM extra, LRESULT* result) {
  CMDIChildWnd* child = MDIGetActive();
  if (child && child->m_hWnd && child->OnCmdMsg(id, code, extra, result)) return TRUE;
  // Calls CWnd's version and not CFrameWnd's, which would ask the active view and the application
  // a second time.
  if (CWnd::OnCmdMsg(id, code, extra, result)) return TRUE;
  // These window commands are built in after the frame's own handlers, so a message map entry can
  // replace them. Update queries for them go on to the application.
  if (code == CN_COMMAND) {
    switch (id) {
      case ID_WINDOW_CASCADE: MDICascade(); return TRUE;
      case ID_WINDOW_TILE_HORZ: MDITile(MDITILE_HORIZONTAL); return TRUE;
      case ID_WINDOW_TILE_VERT: MDITile(MDITILE_VERTICAL); return TRUE;
      case ID_NEXT_PANE: MDINext(); return TRUE;
      case ID_PREV_PANE: MDIPrev(); return TRUE;
      default: break;
    }
  }
  return g_app ? g_app->OnCmdMsg(id, code, extra, result) : FALSE;
}

IMPLEMENT_DYNCREATE(CMDIChildWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CMDIChildWnd, CFrameWnd)
END_MESSAGE_MAP()

CMDIChildWnd::CMDIChildWnd() = default;
CMDIChildWnd::~CMDIChildWnd() = default;

namespace {
// The close box of an MDI sub-window asks its frame (WM_CLOSE) instead of closing.
class SubWindowFilter : public QObject {
 public:
  SubWindowFilter(QObject* parent, CMDIChildWnd* frame) : QObject(parent), m_frame(frame), m_hwnd(frame->m_hWnd) {}
  bool eventFilter(QObject* watched, QEvent* ev) override {
    if (ev->type() == QEvent::Move || ev->type() == QEvent::Resize) {
      // The normal place, for the placement of a maximised or minimised child.
      auto* sub = static_cast<QWidget*>(watched);
      // While the child is maximised or minimised the last normal geometry is kept, since its
      // current one says nothing about where it returns to.
      if (!sub->isMaximized() && !sub->isMinimized()) sub->setProperty("vrlmNormalGeometry", sub->geometry());
    }
    if (ev->type() == QEvent::Close) {
      // The event is refused and swallowed, so Qt does not hide the sub-window. The frame gets
      // WM_CLOSE instead, and its OnClose may ask the document and stay open.
      ev->ignore();
      if (CWnd::FromHandle(m_hwnd) == m_frame || CWnd::FromHandle(m_hwnd)) CWnd::FromHandle(m_hwnd)->PostMessage(WM_CLOSE);
      return true;
    }
    return false;
  }
  CMDIChildWnd* m_frame;
  HWND m_hwnd;
};
}  // namespace

QWidget* CMDIChildWnd::CreateWidget(const CREATESTRUCT& cs, QWidget* parentWidget) {
  auto* mw = new QMainWindow;
  auto* central = new QWidget(mw);
  mw->setCentralWidget(central);
  central->installEventFilter(new ResizeWatcher(central, [this] { RecalcLayout(FALSE); }));
  auto* area = qobject_cast<QMdiArea*>(parentWidget);
  // The parent widget need not be the area itself; the area is then found through the main frame,
  // which LoadFrame stores before the window is created.
  if (!area && m_mdiFrame && m_mdiFrame->m_mdiClient) area = m_mdiFrame->m_mdiClient->Area();
  if (area) {
    m_sub = area->addSubWindow(mw, Qt::SubWindow);
    // The sub-window's life follows the frame's, so Qt must not delete it on close.
    m_sub->setAttribute(Qt::WA_DeleteOnClose, false);
    // Stays hidden until ActivateFrame shows it, by which time the views have been updated.
    m_sub->hide();
  } else {
    // Without an MDI area the frame is an ordinary child widget; m_sub stays null, and the methods
    // that use it test for that.
    m_sub = nullptr;
    mw->setParent(parentWidget);
  }
  (void)cs;
  return mw;
}

BOOL CMDIChildWnd::LoadFrame(UINT resourceId, DWORD style, CWnd* parent, CCreateContext* context) {
  m_resourceId = resourceId;
  m_mdiFrame = dynamic_cast<CMDIFrameWnd*>(parent ? parent : AfxGetMainWnd());
  // The parent, or else the main window, must be an MDI main frame that already has its client;
  // otherwise no child is made.
  if (!m_mdiFrame || !m_mdiFrame->m_mdiClient) return FALSE;
  std::string title;
  if (const std::string* s = AppResources().FindString(resourceId)) title = s->substr(0, s->find('\n'));
  m_strTitle = title;
  CREATESTRUCT probe;
  probe.style = style | WS_CHILD;
  RECT r{0, 0, 400, 300};
  if (!CreateEx(WS_EX_MDICHILD, nullptr, title.c_str(), style | WS_CHILD | WS_CLIPSIBLINGS, r, m_mdiFrame->m_mdiClient, 0, context)) return FALSE;
  // Installed only now, because the filter copies the frame's handle when it is built and the
  // handle exists only after CreateEx.
  if (m_sub) m_sub->installEventFilter(new SubWindowFilter(m_sub, this));
  if (HICON icon = LoadIconResource(resourceId)) SetIcon(icon, TRUE);
  // The child exists already; the message lets a subclass of the client hear of it, as
  // WM_MDIDESTROY does when it goes.
  if (m_mdiFrame->m_mdiClient && m_hWnd) m_mdiFrame->m_mdiClient->SendMessage(WM_MDICREATE, m_hWnd, 0);
  return m_hWnd != 0;
}

void CMDIChildWnd::MDIActivate() {
  if (m_mdiFrame) m_mdiFrame->MDIActivate(this);
}
void CMDIChildWnd::MDIDestroy() { DestroyWindow(); }
void CMDIChildWnd::MDIMaximize() {
  if (m_mdiFrame) m_mdiFrame->MDIMaximize(this);
}
void CMDIChildWnd::MDIRestore() {
  if (m_mdiFrame) m_mdiFrame->MDIRestore(this);
}

void CMDIChildWnd::ActivateFrame(int cmdShow) {
  if (!m_sub) {
    CFrameWnd::ActivateFrame(cmdShow);
    return;
  }
  if (cmdShow == -1) {
    // A new child opens maximised when the active one is maximised.
    BOOL maximized = FALSE;
    // Asked before this child is shown, since it may become the active one afterwards.
    CMDIChildWnd* active = m_mdiFrame ? m_mdiFrame->MDIGetActive(&maximized) : nullptr;
    cmdShow = (active && active != this && maximized) ? SW_SHOWMAXIMIZED : SW_SHOW;
  }
  ShowWindow(cmdShow);
  MDIActivate();
}

void CMDIChildWnd::OnUpdateFrameTitle(BOOL addToTitle) {
  std::string title = m_text.empty() ? m_strTitle : m_text;
  CDocument* doc = GetActiveDocument();
  // A child shows the document's title alone, where a main frame adds its own title after it.
  // Without a document title, text set by WM_SETTEXT goes before the resource title.
  if (addToTitle && (m_style & FWS_ADDTOTITLE) && doc && !doc->GetTitle().empty()) title = doc->GetTitle();
  if (m_sub) m_sub->setWindowTitle(ToQString(title));
}

// Showing, moving and titling concern the sub-window around the frame, not the QMainWindow inside
// it.
QWidget* CMDIChildWnd::OuterWidget() const { return m_sub ? static_cast<QWidget*>(m_sub) : GetWidget(); }

BOOL CMDIChildWnd::DestroyWindow() {
  if (!m_hWnd) return FALSE;
  CMDIClientWnd* client = m_mdiFrame ? m_mdiFrame->m_mdiClient : nullptr;
  if (!m_inMdiDestroy && client && client->m_hWnd) {
    // Through the client, so that a subclass of it hears the child go.
    m_inMdiDestroy = true;
    HWND self = m_hWnd;
    client->SendMessage(WM_MDIDESTROY, self, 0);
    // Only the pointer's value is compared, as the object may be deleted by now. If the child is
    // still there, a subclass of the client did not pass the message on, and the child is
    // destroyed directly.
    if (CWnd::FromHandle(self) == this) return CFrameWnd::DestroyWindow();
    return TRUE;
  }
  return CFrameWnd::DestroyWindow();
}

LRESULT CMDIChildWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SETTEXT: {
      // The base goes first, because it is expected to have stored the new text in m_text before
      // the title is set from it.
      LRESULT r = CFrameWnd::DefWindowProc(message, wParam, lParam);
      if (m_sub) m_sub->setWindowTitle(ToQString(m_text));
      return r;
    }
    case WM_MDIACTIVATE: {
      // Both children get the same message, with the one deactivated in wParam and the one
      // activated in lParam; comparing lParam with its own handle tells a child which it is.
      bool activating = static_cast<HWND>(lParam) == m_hWnd;
      CView* view = GetActiveView();
      if (view && view->m_hWnd) view->OnActivateView(activating ? TRUE : FALSE, view, view);
      return 0;
    }
    case WM_MDISETMENU:
      return 0;
    default:
      return CFrameWnd::DefWindowProc(message, wParam, lParam);
  }
}

// --- views ------------------------------------------------------------------------------------------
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
  // Attached before the window exists, so handlers that run during creation can already use the
  // document. On failure this is undone, which could close a document with no other view;
  // OpenDocumentFile holds auto-delete off for that reason.
  if (ctx && ctx->m_pCurrentDoc) ctx->m_pCurrentDoc->AddView(this);
  if (!CWnd::Create(className, windowName, style | WS_CHILD, rect, parent, id, context)) {
    if (m_pDocument) m_pDocument->RemoveView(this);
    return FALSE;
  }
  if (auto* frame = dynamic_cast<CFrameWnd*>(parent)) {
    // The first view created in a frame becomes its active one; later views do not take over.
    if (!frame->GetActiveView()) frame->SetActiveView(this, FALSE);
    frame->RecalcLayout(FALSE);
  }
  return TRUE;
}

// The first update uses the same path as later ones, with no sender and no hint.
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
      if (CFrameWnd* f = GetParentFrame()) {
        // The frame must forget the view before it is deleted, or commands would be routed to a
        // dead object.
        if (f->GetActiveView() == this) f->SetActiveView(nullptr, FALSE);
      }
      return CWnd::DefWindowProc(message, wParam, lParam);
    default:
      return CWnd::DefWindowProc(message, wParam, lParam);
  }
}

void CView::PostNcDestroy() { delete this; }

IMPLEMENT_DYNAMIC(CScrollView, CView)

CScrollView::CScrollView() = default;

QWidget* CScrollView::CreateWidget(const CREATESTRUCT& cs, QWidget* parentWidget) {
  auto* area = new QScrollArea(parentWidget);
  // The canvas is sized by this class, so the scroll area must not stretch it by itself.
  area->setWidgetResizable(false);
  area->setFrameStyle((cs.style & WS_BORDER) ? (QFrame::Box | QFrame::Plain) : QFrame::NoFrame);
  m_canvas = new QWidget;
  QPalette pal = m_canvas->palette();
  pal.setColor(QPalette::Window, ToQColor(GetSysColor(COLOR_BTNFACE)));
  m_canvas->setPalette(pal);
  m_canvas->setAutoFillBackground(true);
  area->setWidget(m_canvas);
  area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  area->viewport()->installEventFilter(new ResizeWatcher(area, [this, area] {
    if (!m_canvas) return;
    QSize vp = area->viewport()->size();
    // The canvas is never smaller than the viewport: a total of 300 by 200 in a viewport of 400 by
    // 150 gives 400 by 200, so only the vertical bar is needed.
    m_canvas->resize(std::max<int>(vp.width(), m_total.cx), std::max<int>(vp.height(), m_total.cy));
  }));
  return area;
}

QScrollArea* CScrollView::ScrollArea() const { return qobject_cast<QScrollArea*>(GetWidget()); }

QWidget* CScrollView::GetClientWidget() const { return m_canvas ? m_canvas : CView::GetClientWidget(); }

QWidget* CScrollView::ViewportWidget() const {
  QScrollArea* area = ScrollArea();
  return area ? area->viewport() : CView::ViewportWidget();
}

void CScrollView::SetScrollSizes(int, SIZE total, SIZE page, SIZE line) {
  m_total = total;
  // Missing sizes are derived: a total of 1000 by 500 gives a page of 100 by 50 and a line of 10
  // by 5. A line is at least 1, so a step on a small view still moves.
  m_page = (page.cx > 0 && page.cy > 0) ? CSize(page) : CSize(total.cx / 10, total.cy / 10);
  m_line = (line.cx > 0 && line.cy > 0) ? CSize(line) : CSize(std::max<LONG>(1, m_page.cx / 10), std::max<LONG>(1, m_page.cy / 10));
  QScrollArea* area = ScrollArea();
  // Without a widget the sizes are still kept, and the resize watcher uses the total later.
  if (!area || !m_canvas) return;
  area->horizontalScrollBar()->setSingleStep(m_line.cx);
  area->verticalScrollBar()->setSingleStep(m_line.cy);
  QSize vp = area->viewport()->size();
  m_canvas->resize(std::max<int>(vp.width(), total.cx), std::max<int>(vp.height(), total.cy));
}

void CScrollView::GetDeviceScrollSizes(int& mapMode, SIZE& total, SIZE& page, SIZE& line) const {
  mapMode = MM_TEXT;
  total = m_total;
  page = m_page;
  line = m_line;
}

CPoint CScrollView::GetScrollPosition() const {
  QScrollArea* area = ScrollArea();
  return area ? CPoint(area->horizontalScrollBar()->value(), area->verticalScrollBar()->value()) : CPoint();
}

void CScrollView::ScrollToPosition(POINT point) {
  QScrollArea* area = ScrollArea();
  if (!area) return;
  // QScrollBar limits the value to its range, so a point outside the content ends at the nearest
  // edge.
  area->horizontalScrollBar()->setValue(point.x);
  area->verticalScrollBar()->setValue(point.y);
}

LRESULT CScrollView::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  QScrollArea* area = ScrollArea();
  // An lParam of 0 means the view's own scroll bars; messages from a scroll bar control go on to
  // the base class.
  if (area && (message == WM_HSCROLL || message == WM_VSCROLL) && lParam == 0) {
    QScrollBar* sb = message == WM_HSCROLL ? area->horizontalScrollBar() : area->verticalScrollBar();
    // The steps are the sizes SetScrollSizes gave (GetDeviceScrollSizes reports them), so that
    // a caller can count how far its steps go.
    int page = message == WM_HSCROLL ? m_page.cx : m_page.cy;
    int line = message == WM_HSCROLL ? m_line.cx : m_line.cy;
    switch (LOWORD(static_cast<DWORD>(wParam))) {
      case SB_LINEDOWN: sb->setValue(sb->value() + line); break;
      case SB_LINEUP: sb->setValue(sb->value() - line); break;
      case SB_PAGEDOWN: sb->setValue(sb->value() + page); break;
      case SB_PAGEUP: sb->setValue(sb->value() - page); break;
      case SB_TOP: sb->setValue(sb->minimum()); break;
      case SB_BOTTOM: sb->setValue(sb->maximum()); break;
      case SB_THUMBPOSITION:
      case SB_THUMBTRACK: sb->setValue(HIWORD(static_cast<DWORD>(wParam))); break;
      default: break;
    }
    return 0;
  }
  return CView::DefWindowProc(message, wParam, lParam);
}

IMPLEMENT_DYNAMIC(CFormView, CScrollView)

CFormView::CFormView(UINT templateId) : m_templateId(templateId) {}

BOOL CFormView::Create(const char* className, const char* windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                       void* context) {
  const DialogTemplate* tpl = AppResources().FindDialog(m_templateId);
  // Checked before anything is created, so a missing template leaves no window behind.
  if (!tpl) return FALSE;
  delete m_dialogFont;
  m_dialogFont = nullptr;
  // Yields both the units that turn template coordinates into pixels and the font for the
  // controls. The view keeps the font and deletes the one from an earlier call above.
  m_baseUnits = TemplateBaseUnits(*tpl, &m_dialogFont);
  if (!CScrollView::Create(className, windowName, style, rect, parent, id, context)) return FALSE;
  SetFont(m_dialogFont, FALSE);
  DialogBuild build;
  build.baseUnits = m_baseUnits;
  build.font = m_dialogFont;
  BuildTemplateControls(this, *tpl, build);
  // The scrollable size is the size of the template, so a frame smaller than the form gets scroll
  // bars.
  RECT px = DialogUnitsToPixels(RECT{0, 0, tpl->cx, tpl->cy}, m_baseUnits);
  SetScrollSizes(MM_TEXT, SIZE{px.right, px.bottom});
  return TRUE;
}

void CFormView::OnInitialUpdate() {
  // The controls are filled from the members before OnUpdate runs, so an override of OnUpdate
  // finds them with their values.
  UpdateData(FALSE);
  CScrollView::OnInitialUpdate();
}

// FALSE copies members to controls, TRUE reads the controls back. DoDataExchange reports a bad
// entry through m_failed, which becomes the FALSE result here.
BOOL CFormView::UpdateData(BOOL saveAndValidate) {
  CDataExchange dx(this, saveAndValidate);
  DoDataExchange(&dx);
  return dx.m_failed ? FALSE : TRUE;
}

BOOL CFormView::PreTranslateMessage(MSG* msg) {
  if (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN) return FALSE;
  // The frames' accelerators go before the dialog keyboard, which would take their keys.
  HWND self = m_hWnd;
  for (CFrameWnd* frame = GetParentFrame(); frame; frame = frame->GetParentFrame()) {
    if (frame->PreTranslateMessage(msg)) return TRUE;
    // An accelerator's handler may have destroyed this view even if the frame did not claim the
    // key. The key then counts as handled, and no member is touched.
    if (!FromHandle(self)) return TRUE;
  }
  if (msg->message != WM_KEYDOWN) return FALSE;
  CWnd* target = FromHandle(msg->hwnd);
  // The dialog keys apply only to keys aimed at the form or a window inside it.
  if (!target || (target != this && !IsChild(target))) return FALSE;
  UINT defId = IDOK;
  const DialogTemplate* tpl = AppResources().FindDialog(m_templateId);
  if (tpl) {
    for (const auto& c : tpl->controls) {
      // Enter goes to the first default push button of the template; if there is none, IDOK stands
      // in.
      if ((c.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON && (c.className == "Button" || c.className == "BUTTON")) {
        defId = static_cast<UINT>(c.id);
        break;
      }
    }
  }
  return HandleDialogKeys(this, msg, defId);
}

LRESULT CFormView::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) { return CScrollView::DefWindowProc(message, wParam, lParam); }

// --- CToolBar ----------------------------------------------------------------------------------------------
CToolBar::CToolBar() = default;
CToolBar::~CToolBar() = default;

QWidget* CToolBar::CreateWidget(const CREATESTRUCT&, QWidget*) {
  auto* bar = new QToolBar;
  bar->setMovable(false);
  bar->setFloatable(false);
  bar->setIconSize(QSize(16, 16));
  // Button states are polled four times a second, as no message announces that a command's state
  // has changed. The timer is a child of the bar and ends with it.
  auto* timer = new QTimer(bar);
  QObject::connect(timer, &QTimer::timeout, bar, [this] { UpdateButtons(); });
  timer->start(250);
  return bar;
}

BOOL CToolBar::CreateEx(CFrameWnd* parent, DWORD, DWORD style, UINT id) {
  m_frame = parent;
  if (!parent || !parent->GetMainWindow()) return FALSE;
  // Created without WS_VISIBLE and shown only after the main window has taken it in, so it does
  // not appear as a loose window first.
  if (!CWnd::CreateEx(0, "ToolbarWindow32", "", (style | WS_CHILD) & ~WS_VISIBLE, RECT{0, 0, 0, 0}, parent, id)) return FALSE;
  auto* bar = qobject_cast<QToolBar*>(GetWidget());
  parent->GetMainWindow()->addToolBar(Qt::TopToolBarArea, bar);
  if (style & WS_VISIBLE) bar->show();
  parent->m_bars.push_back(this);
  return TRUE;
}

BOOL CToolBar::LoadToolBar(UINT resourceId) {
  SIZE size{16, 15};
  const std::vector<UINT>* ids = AppResources().FindToolbar(resourceId, &size);
  if (!ids) return FALSE;
  m_ids = *ids;
  // Images set earlier with SetImageList are kept; the resource's own are loaded only when there
  // are none.
  if (!m_images) {
    static std::vector<std::unique_ptr<CImageList>> lists;  // the toolbar's own images live with the program
    auto list = std::make_unique<CImageList>();
    if (list->Create(resourceId, size.cx, 0, RGB(192, 192, 192))) {
      m_images = list.get();
      lists.push_back(std::move(list));
    }
  }
  Rebuild();
  return TRUE;
}

BOOL CToolBar::SetButtons(const UINT* ids, int count) {
  m_ids.assign(ids, ids + std::max(0, count));
  Rebuild();
  return TRUE;
}

void CToolBar::SetImageList(CImageList* images) {
  m_images = images;
  Rebuild();
}

void CToolBar::Rebuild() {
  auto* bar = qobject_cast<QToolBar*>(GetWidget());
  if (!bar) return;
  bar->clear();
  int image = 0;
  for (UINT id : m_ids) {
    if (id == ID_SEPARATOR) {
      bar->addSeparator();
      continue;
    }
    QAction* a = bar->addAction(QString());
    const QImage* img = m_images ? m_images->Image(image) : nullptr;
    if (img) {
      a->setIcon(QIcon(QPixmap::fromImage(*img)));
      bar->setIconSize(QSize(m_images->Width(), m_images->Height()));
    }
    // Separators use no image, so ids A, separator, B take images 0 and 1.
    ++image;
    QObject::connect(a, &QAction::triggered, a, [this, id] {
      // The frame is tested at the time of the click, and the command is posted so that it runs
      // after Qt is done with the click.
      if (m_frame && m_frame->m_hWnd) m_frame->PostMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED), 0);
    });
  }
}

int CToolBar::GetCount() const { return static_cast<int>(m_ids.size()); }

UINT CToolBar::GetItemID(int index) const {
  return index >= 0 && index < GetCount() ? m_ids[static_cast<size_t>(index)] : 0;
}

int CToolBar::CommandToIndex(UINT id) const {
  for (size_t i = 0; i < m_ids.size(); ++i) {
    if (m_ids[i] == id) return static_cast<int>(i);
  }
  return -1;
}

void CToolBar::GetItemRect(int index, RECT* rect) const {
  auto* bar = qobject_cast<QToolBar*>(GetWidget());
  *rect = RECT{};
  if (!bar || index < 0 || index >= bar->actions().size()) return;
  QWidget* w = bar->widgetForAction(bar->actions()[index]);
  if (w) *rect = FromQRect(w->geometry());
}

void CToolBar::EnableToolTips(BOOL enable) {
  m_tips = enable != FALSE;
  Rebuild();
}

void CToolBar::UpdateButtons() {
  if (!m_frame || !m_frame->m_hWnd) return;
  for (size_t i = 0; i < m_ids.size(); ++i) {
    if (m_ids[i] == ID_SEPARATOR) continue;
    CCmdUI ui;
    ui.m_nID = m_ids[i];
    ui.m_nIndex = static_cast<UINT>(i);
    // Naming the toolbar here is what makes CCmdUI act on the button at m_nIndex instead of on a
    // menu item.
    ui.m_pOther = this;
    m_frame->UpdateCommandUi(&ui);
    // An update handler may have closed the frame, so the loop stops once it has no window.
    if (!m_frame || !m_frame->m_hWnd) return;
  }
}

// --- CStatusBar -------------------------------------------------------------------------------------------
QWidget* CStatusBar::CreateWidget(const CREATESTRUCT&, QWidget*) {
  auto* bar = new QStatusBar;
  bar->setSizeGripEnabled(true);
  return bar;
}

BOOL CStatusBar::Create(CFrameWnd* parent, DWORD style, UINT id) {
  if (!parent || !parent->GetMainWindow()) return FALSE;
  if (!CWnd::CreateEx(0, "msctls_statusbar32", "", (style | WS_CHILD) & ~WS_VISIBLE, RECT{0, 0, 0, 0}, parent, id)) return FALSE;
  parent->GetMainWindow()->setStatusBar(qobject_cast<QStatusBar*>(GetWidget()));
  parent->m_statusBar = this;
  parent->m_bars.push_back(this);
  return TRUE;
}

BOOL CStatusBar::SetIndicators(const UINT* ids, int count) {
  auto* bar = qobject_cast<QStatusBar*>(GetWidget());
  if (!bar) return FALSE;
  for (auto& p : m_panes) delete p.label;
  m_panes.clear();
  for (int i = 0; i < count; ++i) {
    auto* label = new QLabel(bar);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setFont(GetWidget()->font());
    // The first pane stretches over the free space; the others start 100 pixels wide until
    // SetPaneInfo changes them.
    m_panes.push_back(Pane{ids[i], i == 0 ? SBPS_STRETCH : SBPS_NORMAL, i == 0 ? 0 : 100, std::string(), label});
  }
  Relayout();
  return TRUE;
}

void CStatusBar::Relayout() {
  auto* bar = qobject_cast<QStatusBar*>(GetWidget());
  if (!bar) return;
  // QStatusBar places widgets in the order they are added, so a change to one pane takes all
  // labels out and adds them again. removeWidget also hides a label, hence the show() below.
  for (auto& p : m_panes) bar->removeWidget(p.label);
  for (size_t i = 0; i < m_panes.size(); ++i) {
    Pane& p = m_panes[i];
    if (p.width > 0) {
      p.label->setFixedWidth(p.width);
    } else {
      p.label->setMinimumWidth(0);
      // Lifts an earlier setFixedWidth, which would otherwise still hold the pane at its old
      // width.
      p.label->setMaximumWidth(QWIDGETSIZE_MAX);
    }
    if (i == 0) {
      bar->addWidget(p.label, (p.style & SBPS_STRETCH) || p.width <= 0 ? 1 : 0);
    } else {
      // Panes after the first are permanent widgets, which stand at the right and are not covered
      // by temporary messages.
      bar->addPermanentWidget(p.label, (p.style & SBPS_STRETCH) ? 1 : 0);
    }
    p.label->show();
  }
}

void CStatusBar::SetPaneInfo(int index, UINT id, UINT style, int width) {
  if (index < 0 || index >= GetCount()) return;
  Pane& p = m_panes[static_cast<size_t>(index)];
  p.id = id;
  p.style = style;
  p.width = width;
  Relayout();
}

void CStatusBar::GetPaneInfo(int index, UINT& id, UINT& style, int& width) const {
  if (index < 0 || index >= GetCount()) return;
  const Pane& p = m_panes[static_cast<size_t>(index)];
  id = p.id;
  style = p.style;
  // Gives the width on screen, which for a stretching pane differs from the stored 0. A bad index
  // leaves the three outputs untouched.
  width = p.label ? p.label->width() : p.width;
}

BOOL CStatusBar::SetPaneText(int index, const char* text, BOOL) {
  if (index < 0 || index >= GetCount()) return FALSE;
  Pane& p = m_panes[static_cast<size_t>(index)];
  p.text = text ? text : "";
  p.label->setText(ToQString(p.text));
  return TRUE;
}

std::string CStatusBar::GetPaneText(int index) const {
  return index >= 0 && index < GetCount() ? m_panes[static_cast<size_t>(index)].text : std::string();
}

void CStatusBar::GetItemRect(int index, RECT* rect) const {
  *rect = RECT{};
  if (index < 0 || index >= GetCount()) return;
  *rect = FromQRect(m_panes[static_cast<size_t>(index)].label->geometry());
}

// --- CRecentFileList -----------------------------------------------------------------------------------------
void CRecentFileList::Add(const std::string& pathName) {
  // A path that is already listed moves to the front instead of appearing twice: adding b to a, b,
  // c gives b, a, c. The comparison is of the exact text.
  m_files.erase(std::remove(m_files.begin(), m_files.end(), pathName), m_files.end());
  m_files.insert(m_files.begin(), pathName);
  if (static_cast<int>(m_files.size()) > m_size) m_files.resize(static_cast<size_t>(m_size));
}

void CRecentFileList::Remove(int index) {
  if (index >= 0 && index < GetCount()) m_files.erase(m_files.begin() + index);
}

void CRecentFileList::UpdateMenu(CMenu* menu) const {
  if (!menu) return;
  // The entries (or the placeholder) stand where the first of them stands.
  int first = -1;
  for (int i = 0; i < menu->GetMenuItemCount(); ++i) {
    UINT id = menu->GetMenuItemID(i);
    // The placeholder uses the first id, so the range covers at least one id even with a size of
    // 0.
    if (id >= m_startId && id < m_startId + static_cast<UINT>(std::max(1, m_size))) {
      if (first < 0) first = i;
    }
  }
  // A menu with none of these ids is not the one that holds the list and stays as it is.
  if (first < 0) return;
  // Goes backwards, because removing an item shifts the positions of those after it.
  for (int i = menu->GetMenuItemCount() - 1; i >= first; --i) {
    UINT id = menu->GetMenuItemID(i);
    if (id >= m_startId && id < m_startId + static_cast<UINT>(std::max(1, m_size))) menu->RemoveMenu(static_cast<UINT>(i), MF_BYPOSITION);
  }
  if (m_files.empty()) {
    menu->InsertMenu(static_cast<UINT>(first), MF_BYPOSITION | MF_STRING | MF_GRAYED, m_startId, "Recent File");
    return;
  }
  for (size_t i = 0; i < m_files.size(); ++i) {
    std::string name = m_files[i];
    size_t slash = name.find_last_of("/\\");
    if (slash != std::string::npos) name = name.substr(slash + 1);
    // The first entry for "/data/a.txt" reads "&1 a.txt", so its number is the keyboard shortcut.
    // Its id is m_startId plus its index, which lets a handler find the path again.
    std::string text = "&" + std::to_string(i + 1) + " " + name;
    menu->InsertMenu(static_cast<UINT>(first + static_cast<int>(i)), MF_BYPOSITION | MF_STRING, m_startId + static_cast<UINT>(i), text.c_str());
  }
}

// --- CWinApp -----------------------------------------------------------------------------------------------
BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
END_MESSAGE_MAP()

CWinApp::CWinApp(const char* appName) {
  if (appName) m_pszAppName = appName;
  g_app = this;
}

CWinApp::~CWinApp() {
  // The application owns the templates added to it, so they must be made with new and not deleted
  // elsewhere.
  for (CDocTemplate* t : m_templates) delete t;
  delete m_pRecentFileList;
  if (g_app == this) g_app = nullptr;
}

int CWinApp::ExitInstance() { return 0; }

int CWinApp::Run() {
  if (!qApp) return -1;
  // The loop ends on WM_QUIT, which the main frame posts when it is gone, and not when Qt sees its
  // last window close.
  QApplication::setQuitOnLastWindowClosed(false);
  int exitCode = 0;
  SetThreadMessageHook([&exitCode](const MSG& m) {
    if (m.message == WM_QUIT) {
      exitCode = static_cast<int>(m.wParam);
      QCoreApplication::exit(exitCode);
    }
  });
  int r = QApplication::exec();
  // The hook refers to a local variable, so it must be removed before this function returns.
  SetThreadMessageHook({});
  return r != 0 ? r : exitCode;
}

// Offers the message to the target window and those above it before it is delivered; this is how
// accelerators and dialog keys get their turn.
BOOL CWinApp::PreTranslateMessage(MSG* msg) { return WalkPreTranslateTree(CWnd::FromHandle(msg->hwnd), msg); }

BOOL CWinApp::OnIdle(LONG) { return FALSE; }

CDocument* CWinApp::OpenDocumentFile(const char* pathName) {
  return m_templates.empty() ? nullptr : m_templates.front()->OpenDocumentFile(pathName);
}

void CWinApp::AddToRecentFileList(const char* pathName) {
  if (m_pRecentFileList && pathName) m_pRecentFileList->Add(pathName);
}

void CWinApp::AddDocTemplate(CDocTemplate* docTemplate) {
  if (docTemplate) m_templates.push_back(docTemplate);
}

void CWinApp::OnFileNew() {
  if (!m_templates.empty()) m_templates.front()->OpenDocumentFile(nullptr);
}

void CWinApp::LoadStdProfileSettings(UINT maxFiles) {
  delete m_pRecentFileList;
  // A maximum of 0 means no list, and AddToRecentFileList then does nothing. A repeated call
  // starts with an empty list.
  m_pRecentFileList = maxFiles > 0 ? new CRecentFileList(ID_FILE_MRU_FILE1, static_cast<int>(maxFiles)) : nullptr;
}

HCURSOR CWinApp::LoadStandardCursor(int id) const { return ::LoadStandardCursor(id); }

void CWinApp::DoWaitCursor(int code) {
  if (code > 0) {
    ++m_waitCount;
    BeginWaitCursor();
  } else if (code < 0 && m_waitCount > 0) {
    --m_waitCount;
    EndWaitCursor();
  } else if (code == 0) {
    RestoreWaitCursor();
  }
}

BOOL CWinApp::OnCmdMsg(UINT id, UINT code, LPARAM extra, LRESULT* result) {
  if (CCmdTarget::OnCmdMsg(id, code, extra, result)) return TRUE;
  if (code == CN_COMMAND && id == ID_APP_EXIT && m_pMainWnd && m_pMainWnd->m_hWnd) {
    // Exit is a close request to the main window, so its OnClose can still refuse when the
    // document objects.
    m_pMainWnd->PostMessage(WM_CLOSE);
    return TRUE;
  }
  return FALSE;
}

int RunApplication(CWinApp& app, int argc, char** argv) {
  if (!UiStartup(argc, argv)) return 1;
  if (argv && argc > 0 && argv[0]) app.m_pszExeName = argv[0];
  app.m_arguments.clear();
  for (int i = 1; i < argc; ++i) app.m_arguments.emplace_back(argv[i]);
  app.m_lpCmdLine.clear();
  // The parts are joined with single blanks: arguments "a b" and "c" give "a b c". The borders
  // between them survive only in m_arguments.
  for (size_t i = 0; i < app.m_arguments.size(); ++i) {
    if (i) app.m_lpCmdLine += ' ';
    app.m_lpCmdLine += app.m_arguments[i];
  }
  int code = 0;
  // If InitInstance refuses, the message loop is skipped but ExitInstance still runs, so it must
  // cope with a start that was only half done.
  if (app.InitInstance()) code = app.Run();
  int exitCode = app.ExitInstance();
  // A code other than 0 from the loop goes before the one from ExitInstance.
  return code != 0 ? code : exitCode;
}
