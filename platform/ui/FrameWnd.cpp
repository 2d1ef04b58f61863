// The frame window on a QMainWindow: menu, accelerators, bars, the view pane, command routing.
#include "platform/ui/FrameWnd.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include <algorithm>
#include <vector>

#include "platform/ui/DocTemplate.h"
#include "platform/ui/Document.h"
#include "platform/ui/ResourceScript.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/ToolBar.h"
#include "platform/ui/View.h"
#include "platform/ui/WinApp.h"

#include "platform/ui/UiPrivate.h"

using namespace ui_detail;

// Runs a top-level or child frame around one view pane. LoadFrame creates the window, and while
// that happens OnCreate builds the view from the creation context; menu, accelerators and icon
// follow. Keys and menu picks both become WM_COMMAND, and OnCmdMsg offers commands to the active
// view, then the frame, then the application. Closing starts at the document, and PostNcDestroy
// deletes the frame object, so frames have to be allocated with new.
IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_CLOSE()
END_MESSAGE_MAP()

int CFrameWnd::OnCreate(CREATESTRUCT* cs) {
  if (CWnd::OnCreate(cs) == -1) return -1;
  // The context travels as the creation parameter of CreateEx. Returning -1 makes the creation
  // fail, so a view that cannot be made takes the frame down with it.
  return OnCreateClient(cs, static_cast<CCreateContext*>(cs ? cs->lpCreateParams : nullptr)) ? 0 : -1;
}

CFrameWnd::CFrameWnd() = default;

CFrameWnd::~CFrameWnd() { delete m_frameMenu; }

QWidget* CFrameWnd::CreateWidget(const CREATESTRUCT& cs, QWidget* parentWidget) {
  auto* mw = new QMainWindow(parentWidget);
  auto* central = new QWidget(mw);
  mw->setCentralWidget(central);
  // The central widget is the client area; when it changes size the view pane has to be fitted
  // again.
  central->installEventFilter(new ResizeWatcher(central, this, [this] { RecalcLayout(FALSE); }));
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
  // An empty or reversed rectangle gets a default size at its own corner: LoadFrame's 0,0,0,0
  // becomes 0,0,640,480.
  if (r.right <= r.left || r.bottom <= r.top) r = RECT{r.left, r.top, r.left + 640, r.top + 480};
  if (!CreateEx(exStyle, className, title, style, r, parent, 0, context)) return FALSE;
  return TRUE;
}

BOOL CFrameWnd::LoadFrame(UINT resourceId, DWORD style, CWnd* parent, CCreateContext* context) {
  m_resourceId = resourceId;
  std::string title;
  // The caption is the part of the resource string before the first line break: "Editor\nDoc"
  // gives "Editor". Without a break the whole string is used.
  if (const std::string* s = AppResources().FindString(resourceId)) title = s->substr(0, s->find('\n'));
  // The window must exist before the menu and icon can be attached to it. WS_CHILD is stripped, so
  // this path makes top-level frames.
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

BOOL CFrameWnd::OnCreateClient(CREATESTRUCT*, CCreateContext* context) {
  // A missing view class is no error: the frame is then created with an empty client area.
  if (context && context->m_pNewViewClass) return CreateView(context, AFX_IDW_PANE_FIRST) != nullptr;
  return TRUE;
}

CWnd* CFrameWnd::CreateView(CCreateContext* context, UINT id) {
  if (!context || !context->m_pNewViewClass) return nullptr;
  auto* view = dynamic_cast<CWnd*>(context->m_pNewViewClass->CreateObject());
  if (!view) return nullptr;
  RECT client;
  GetClientRect(&client);
  // The id matters as well as the size: RecalcLayout looks the pane up by AFX_IDW_PANE_FIRST.
  if (!view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER, RECT{0, 0, client.right, client.bottom}, this, id, context)) {
    if (!view->m_hWnd) delete view;
    return nullptr;
  }
  return view;
}

void CFrameWnd::SetActiveView(CView* view, BOOL notify) {
  CView* old = m_pActiveView;
  if (old == view) return;
  // Stored before the notices, so handlers that ask for the active view get the new one. The old
  // view hears first, then the new one.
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
    // Moves the pane when it lies directly inside the client widget. In the multiple-document
    // frame the pane is the central widget itself, so this test fails and QMainWindow sizes it.
    if (pane->GetWidget() && pane->GetWidget()->parentWidget() == client) pane->MoveWindow(0, 0, client->width(), client->height(), TRUE);
  }
}

void CFrameWnd::ActivateFrame(int cmdShow) {
  // -1 means "make it visible": a minimised frame is restored, another one is shown.
  if (cmdShow == -1) cmdShow = IsIconic() ? SW_RESTORE : SW_SHOW;
  ShowWindow(cmdShow);
  BringWindowToTop();
}

void CFrameWnd::InitialUpdateFrame(CDocument* doc, BOOL makeVisible) {
  CView* view = m_pActiveView;
  if (!view) {
    for (CWnd* c : GetChildren()) {
      if (auto* v = dynamic_cast<CView*>(c)) {
        view = v;
        break;
      }
    }
  }
  // Kept in a local because the initial updates may close the frame and delete this object; the
  // lookup by handle after them tells whether it still exists.
  HWND self = m_hWnd;
  // Without notice here: the view hears of its activation further down, after its initial update
  // and once the frame is shown.
  if (view) SetActiveView(view, FALSE);
  SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE);
  if (!FromHandle(self)) return;
  if (makeVisible) {
    ActivateFrame(-1);
    // Called directly, since SetActiveView would return at once for a view that is already active.
    if (m_pActiveView && m_pActiveView->m_hWnd) m_pActiveView->OnActivateView(TRUE, m_pActiveView, m_pActiveView);
  }
  OnUpdateFrameTitle(TRUE);
}

void CFrameWnd::OnUpdateFrameTitle(BOOL addToTitle) {
  std::string title = m_strTitle;
  CDocument* doc = GetActiveDocument();
  // Document "Plan" in a frame titled "Editor" shows "Plan - Editor". Without FWS_ADDTOTITLE, a
  // document or a document title, the frame's own title stands alone.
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
  // Replaces the whole table; when the resource is missing, the earlier entries stay in force.
  m_accelerators = t->entries;
  return TRUE;
}

BOOL CFrameWnd::UpdateCommandUi(CCmdUI* cmdUi) {
  LRESULT r = 0;
  // The CCmdUI travels as the extra argument along the same route as the command itself, so the
  // object that would handle the command also decides on its state.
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
    // With Alt down, keys arrive as WM_SYSKEYDOWN, so that message counts as Alt too.
    bool alt = GetKeyState(VK_MENU) < 0 || msg->message == WM_SYSKEYDOWN;
    for (const auto& a : m_accelerators) {
      if (!(a.flags & FVIRTKEY)) continue;
      if (a.key != msg->wParam) continue;
      // The modifiers must match exactly: an entry for Ctrl+S does not fire on Ctrl+Shift+S.
      if (((a.flags & FCONTROL) != 0) != ctrl || ((a.flags & FSHIFT) != 0) != shift || ((a.flags & FALT) != 0) != alt) continue;
      // The high word 1 marks an accelerator, where menu picks pass 0. The command is sent, not
      // posted, and may destroy the frame, so the method returns without touching a member again.
      SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(a.id), 1), 0);
      return TRUE;
    }
  }
  return CWnd::PreTranslateMessage(msg);
}

BOOL CFrameWnd::OnCmdMsg(UINT id, UINT code, LPARAM extra, LRESULT* result) {
  CView* view = GetActiveView();
  if (view && view->m_hWnd && view->OnCmdMsg(id, code, extra, result)) return TRUE;
  if (CWnd::OnCmdMsg(id, code, extra, result)) return TRUE;
  // A child frame's commands go on to the main frame's handlers through its parent chain.
  CWinApp* app = AfxGetApp();
  // A child frame must not ask the application here: that would put the application's handlers
  // ahead of the main frame's.
  if (app && !(GetStyle() & WS_CHILD) && app->OnCmdMsg(id, code, extra, result)) return TRUE;
  return FALSE;
}

void CFrameWnd::OnClose() {
  CDocument* doc = GetActiveDocument();
  // The document can refuse, and then nothing has been destroyed yet.
  if (doc && !doc->CanCloseFrame(this)) return;
  CWinApp* app = AfxGetApp();
  if (app && app->m_pMainWnd == this) {
    // The main frame takes the documents with it; its own PostNcDestroy then ends the message
    // loop.
    for (CDocTemplate* t : app->GetDocTemplates()) t->CloseAllDocuments(FALSE);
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
    if (frames.size() <= 1) {
      doc->OnCloseDocument();
      // The frame may already be deleted here, so it must not go on to DestroyWindow. With two or
      // more frames on the document just this one is destroyed and the document stays open.
      return;
    }
  }
  DestroyWindow();
}

LRESULT CFrameWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_MDISETMENU: {
      // The menu bar follows the frame's menu. Each entry stands for a top item of the menu by
      // its place; a popup's items are made when it opens, from the menu in force then. The
      // menu is set again (or changed) several times at every screen opened or closed, mostly
      // with the same top items: then the entries stay and only take the new state.
      QMainWindow* mw = GetMainWindow();
      if (!mw || (GetStyle() & WS_CHILD)) return 0;
      CMenu* menu = GetMenu();
      QMenuBar* bar = mw->menuBar();
      // Places in the menu, leaving separators out: popup, separator, popup gives 0 and 2.
      std::vector<size_t> tops;
      if (menu) {
        for (size_t i = 0; i < menu->m_items.size(); ++i) {
          if (menu->m_items[i].popup || !(menu->m_items[i].flags & MF_SEPARATOR)) tops.push_back(i);
        }
      }
      const QList<QAction*> shown = bar->actions();
      bool same = static_cast<size_t>(shown.size()) == tops.size();
      for (size_t k = 0; same && k < tops.size(); ++k) {
        const CMenu::Item& item = menu->m_items[tops[k]];
        QAction* a = shown[static_cast<qsizetype>(k)];
        // The place is compared as well as kind and text, because the popup handler finds its
        // submenu by place: an entry that moved from 2 to 3 would open the wrong one.
        same = (a->menu() != nullptr) == (item.popup != nullptr) && a->text() == ToQString(item.text) &&
               a->property("vrlmPlace").toULongLong() == tops[k];
      }
      if (!same) {
        ClearQtMenu(bar);
        for (size_t place : tops) {
          const CMenu::Item& item = menu->m_items[place];
          QAction* a = nullptr;
          if (item.popup) {
            QMenu* sub = bar->addMenu(ToQString(item.text));
            a = sub->menuAction();
            const HWND self = m_hWnd;
            // Frame and menu are looked up when the popup opens, not kept from now: the frame may
            // be gone or have another menu by then, and the popup stays empty if nothing fits.
            QObject::connect(sub, &QMenu::aboutToShow, sub, [self, sub, place] {
              auto* frame = dynamic_cast<CFrameWnd*>(CWnd::FromHandle(self));
              CMenu* current = frame ? frame->GetMenu() : nullptr;
              ClearQtMenu(sub);
              if (!current || place >= current->m_items.size() || !current->m_items[place].popup) return;
              CMenu* model = current->m_items[place].popup;
              // Sent before the items are built, so that they show the state the update handlers
              // have just set.
              frame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(model),
                                 MAKELPARAM(static_cast<WORD>(place), 0));
              BuildQtMenu(sub, model, frame, nullptr);
            });
          } else {
            a = bar->addAction(ToQString(item.text));
            QObject::connect(a, &QAction::triggered, a, [this, a] {
              // The id is read at the click, as the entry can be given a new one while it stays in
              // the bar.
              const UINT id = a->data().toUInt();
              PostMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), 0), 0);
            });
          }
          a->setProperty("vrlmPlace", static_cast<qulonglong>(place));
        }
      }
      const QList<QAction*> entries = bar->actions();
      for (size_t k = 0; k < tops.size() && k < static_cast<size_t>(entries.size()); ++k) {
        const CMenu::Item& item = menu->m_items[tops[k]];
        QAction* a = entries[static_cast<qsizetype>(k)];
        const bool enabled = !(item.flags & (MF_GRAYED | MF_DISABLED));
        if (QMenu* sub = a->menu()) {
          sub->setEnabled(enabled);
        } else {
          // The comparison above ignores ids, so entries that were kept need theirs refreshed too.
          a->setData(static_cast<uint>(item.id));
        }
      }
      return 0;
    }
    case WM_INITMENUPOPUP: {
      auto* menu = reinterpret_cast<CMenu*>(wParam);
      if (!menu) return 0;
      for (int i = 0; i < menu->GetMenuItemCount(); ++i) {
        UINT id = menu->GetMenuItemID(i);
        // Skips items without a command of their own; in the Windows API the second value is what
        // GetMenuItemID returns for an item that opens a submenu.
        if (id == 0 || id == 0xFFFFFFFFu) continue;
        CCmdUI ui;
        ui.m_nID = id;
        ui.m_nIndex = static_cast<UINT>(i);
        ui.m_pMenu = menu;
        // The handlers change the menu model through the CCmdUI, addressed by index.
        UpdateCommandUi(&ui);
      }
      return 0;
    }
    default:
      return CWnd::DefWindowProc(message, wParam, lParam);
  }
}

void CFrameWnd::PostNcDestroy() {
  CWinApp* app = AfxGetApp();
  if (app && app->m_pMainWnd == this) {
    // Cleared before the object goes, so the application does not keep a pointer to a deleted
    // frame.
    app->m_pMainWnd = nullptr;
    PostQuitMessage(0);
  }
  // The last step of a frame's life: callers that hold the frame across a destroying call must
  // check its handle, not its members.
  delete this;
}
