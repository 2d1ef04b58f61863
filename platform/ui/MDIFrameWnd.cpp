// The multiple-document frame on a QMdiArea, its MDI client window and the child frames.
#include "platform/ui/MDIFrameWnd.h"

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>

#include <algorithm>

#include "platform/ui/CmdUI.h"
#include "platform/ui/Document.h"
#include "platform/ui/ResourceScript.h"
#include "platform/ui/View.h"
#include "platform/ui/WinApp.h"

#include "platform/ui/UiPrivate.h"

using namespace ui_detail;

namespace {
// The child the MDI area last activated. Qt forgets its active sub-window while the program is
// not the active one; the MDI client still has an active child then, as on the original.
class ActiveChild : public QObject {
 public:
  // ActiveOf searches for this very name, so both strings must change together. The area is the
  // parent and takes the object with it.
  explicit ActiveChild(QObject* parent) : QObject(parent) { setObjectName(QStringLiteral("vrlmActiveChild")); }
  // Turns null by itself when Qt deletes the sub-window.
  QPointer<QMdiSubWindow> sub;
};
// Found by name: the class has no meta-object of its own for findChild to tell it by.
ActiveChild* ActiveOf(QMdiArea* area) {
  QObject* o = area ? area->findChild<QObject*>(QStringLiteral("vrlmActiveChild"), Qt::FindDirectChildrenOnly) : nullptr;
  // The cast is unchecked: no other direct child of the area may carry this name.
  return static_cast<ActiveChild*>(o);
}

QMdiSubWindow* ActiveSub(QMdiArea* area) {
  if (QMdiSubWindow* s = area->activeSubWindow()) return s;
  ActiveChild* a = ActiveOf(area);
  // The list is checked too, because a sub-window can leave the area without being deleted.
  // currentSubWindow is the last resort, when nothing usable is remembered.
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
    if (!(*it)->isMinimized()) subs.push_back(*it);  // the top one first
  }
  if (subs.isEmpty()) return;
  QRect r = area->viewport()->rect();
  int n = static_cast<int>(subs.size());
  for (int i = 0; i < n; ++i) {
    QMdiSubWindow* s = subs[i];
    // Taken out of the maximised state first, so that the tile's geometry is the one in effect.
    if (s->isMaximized()) s->showNormal();
    if (horizontal) {
      // Both edges come from the full height, so rounding leaves no gap: 100 pixels for three
      // children give edges 0, 33, 66 and 100, and heights 33, 33 and 34.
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
  // Turns Qt's activation signal into the MDI messages. The child losing activation and the one
  // gaining it both get the same pair, old handle and new handle, and afterwards the client window
  // is told the new one.
  QObject::connect(area, &QMdiArea::subWindowActivated, area, [this, area, active](QMdiSubWindow* now) {
    // Qt reports no active sub-window while the program is inactive: the child stays active.
    if (!now && active->sub && area->subWindowList().contains(active->sub.data())) return;
    QPointer<QMdiSubWindow>& previous = active->sub;
    CWnd* before = previous && previous->widget() ? NearestWnd(previous->widget()) : nullptr;
    CWnd* after = now && now->widget() ? NearestWnd(now->widget()) : nullptr;
    // Remembered before messages go out, so that a handler asking for the active child already
    // finds the new one.
    previous = now;
    if (before == after) return;
    // Both handles are taken before the first message, as its handler may destroy either window;
    // the new child is then looked up again by handle.
    HWND a = after ? after->m_hWnd : 0;
    HWND b = before ? before->m_hWnd : 0;
    if (before) before->SendMessage(WM_MDIACTIVATE, b, a);
    if (CWnd* w = CWnd::FromHandle(a)) w->SendMessage(WM_MDIACTIVATE, b, a);
    if (a && m_hWnd) SendMessage(WM_MDIACTIVATE, a, 0);
  });
  return area;
}

QMdiArea* CMDIClientWnd::Area() const { return qobject_cast<QMdiArea*>(GetWidget()); }

// The CMDIFrameWnd calls for activating, tiling and the rest arrive here as messages, which lets a
// subclass of the client window intercept them before Qt acts.
LRESULT CMDIClientWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  QMdiArea* area = Area();
  if (!area) return CWnd::DefWindowProc(message, wParam, lParam);
  // A handle that is not an MDI child gives null, and the messages that use it then do nothing or,
  // for WM_MDINEXT, fall back to the active child.
  auto subOf = [](WPARAM h) -> QMdiSubWindow* {
    auto* child = dynamic_cast<CMDIChildWnd*>(CWnd::FromHandle(static_cast<HWND>(h)));
    return child ? child->SubWindow() : nullptr;
  };
  switch (message) {
    case WM_MDIACTIVATE:
      if (QMdiSubWindow* s = subOf(wParam)) {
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
      // The starting child may be hidden and so missing from the list; the topmost shown one
      // stands in for it.
      if (!from || !subs.contains(from)) from = subs.last();
      if (lParam) {
        // Previous: with A, B, C from bottom to top and C active, A comes up and the order is B,
        // C, A. If the starting child is itself at the bottom, the one above it is taken.
        area->setActiveSubWindow(subs.first() == from ? subs[1] : subs.first());
      } else {
        // Next: with A, B, C from bottom to top and C active, B is activated and C sinks, giving
        // C, A, B; the following step brings A, then C again.
        subs.removeAll(from);
        QMdiSubWindow* next = subs.last();
        area->setActiveSubWindow(next);
        from->lower();
      }
      return 0;
    }
    case WM_MDIGETACTIVE: {
      QMdiSubWindow* s = ActiveSub(area);
      // lParam optionally points to a BOOL for the maximised state; zero means the caller does not
      // want it.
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
  // A second call keeps the existing client window, since children already live in it.
  if (m_mdiClient) return TRUE;
  m_mdiClient = new CMDIClientWnd(this);
  RECT client;
  GetClientRect(&client);
  // Uses the pane id of an ordinary view, so lookups by AFX_IDW_PANE_FIRST find the MDI client in
  // this frame.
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
    // Replaces the plain widget made by CFrameWnd::CreateWidget; from here on GetClientWidget
    // returns the MDI area.
    mw->setCentralWidget(m_mdiClient->GetWidget());
    if (old && old != m_mdiClient->GetWidget()) old->deleteLater();
  }
  return TRUE;
}

QWidget* CMDIFrameWnd::GetClientWidget() const {
  QMainWindow* mw = GetMainWindow();
  return mw ? mw->centralWidget() : nullptr;
}

// Asks the client window by message. Without a client the flag is not written, so callers should
// initialise it.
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
  // The same message as MDINext: a non-zero lParam reverses the direction.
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
  // Creation order, so the result does not change when another child is activated.
  for (QMdiSubWindow* s : m_mdiClient->Area()->subWindowList(QMdiArea::CreationOrder)) {
    if (auto* c = dynamic_cast<CMDIChildWnd*>(s->widget() ? NearestWnd(s->widget()) : nullptr)) out.push_back(c);
  }
  return out;
}

CFrameWnd* CMDIFrameWnd::GetActiveFrame() {
  CMDIChildWnd* c = MDIGetActive();
  return c ? static_cast<CFrameWnd*>(c) : this;
}

// The main frame has no view of its own: the active child's view counts, and through it
// GetActiveDocument gives that child's document.
CView* CMDIFrameWnd::GetActiveView() const {
  CMDIChildWnd* c = MDIGetActive();
  return c ? c->GetActiveView() : nullptr;
}

BOOL CMDIFrameWnd::OnCmdMsg(UINT id, UINT code, LPARAM extra, LRESULT* result) {
  CMDIChildWnd* child = MDIGetActive();
  const bool windowCommand = id == ID_WINDOW_ARRANGE || id == ID_WINDOW_CASCADE || id == ID_WINDOW_TILE_HORZ ||
                             id == ID_WINDOW_TILE_VERT;
  if (code == CN_UPDATE_COMMAND_UI && windowCommand) {
    // The arranging commands are enabled while a child window is active, unless a handler of
    // the frame decided for itself.
    auto* ui = reinterpret_cast<CCmdUI*>(extra);
    // Goes to CWnd directly, here and below: CFrameWnd's version would ask the active child's view
    // a second time and reach the application too early.
    if ((child && child->m_hWnd && child->OnCmdMsg(id, code, extra, result)) || CWnd::OnCmdMsg(id, code, extra, result)) {
      // A handler on the route that left the state undecided does not end the matter; the default
      // rule then applies.
      if (!ui || ui->m_handled) return TRUE;
    }
    if (ui) ui->Enable(child != nullptr ? TRUE : FALSE);
    return ui != nullptr ? TRUE : FALSE;
  }
  if (child && child->m_hWnd && child->OnCmdMsg(id, code, extra, result)) return TRUE;
  if (CWnd::OnCmdMsg(id, code, extra, result)) return TRUE;
  // The built-in window commands come after the child and the frame, so a handler of either can
  // replace them, and before the application.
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
  CWinApp* app = AfxGetApp();
  return app ? app->OnCmdMsg(id, code, extra, result) : FALSE;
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
  // By handle: the frame object may be gone when Qt still closes the sub-window.
  SubWindowFilter(QObject* parent, const CMDIChildWnd* frame) : QObject(parent), m_hwnd(frame->m_hWnd) {}
  bool eventFilter(QObject* watched, QEvent* ev) override {
    if (ev->type() == QEvent::Move || ev->type() == QEvent::Resize) {
      // The normal place, for the placement of a maximised or minimised child.
      auto* sub = static_cast<QWidget*>(watched);
      // Maximised and minimised sizes are skipped, so the property keeps the last normal geometry.
      // The event itself still goes on to Qt.
      if (!sub->isMaximized() && !sub->isMinimized()) sub->setProperty("vrlmNormalGeometry", sub->geometry());
    }
    if (ev->type() == QEvent::Close) {
      ev->ignore();
      // Posted, not sent: the handler may destroy the sub-window, which is still in the middle of
      // delivering this event.
      if (CWnd* frame = CWnd::FromHandle(m_hwnd)) frame->PostMessage(WM_CLOSE);
      return true;
    }
    return false;
  }
  HWND m_hwnd;
};
}  // namespace

// Makes a QMainWindow without a parent and hands it to the MDI area, which wraps it in a
// sub-window. Without an area it becomes a plain child widget and m_sub stays null, a case the
// other methods allow for.
QWidget* CMDIChildWnd::CreateWidget(const CREATESTRUCT& cs, QWidget* parentWidget) {
  auto* mw = new QMainWindow;
  auto* central = new QWidget(mw);
  mw->setCentralWidget(central);
  central->installEventFilter(new ResizeWatcher(central, this, [this] { RecalcLayout(FALSE); }));
  auto* area = qobject_cast<QMdiArea*>(parentWidget);
  // Relies on LoadFrame having set m_mdiFrame before it creates the window.
  if (!area && m_mdiFrame && m_mdiFrame->m_mdiClient) area = m_mdiFrame->m_mdiClient->Area();
  if (area) {
    m_sub = area->addSubWindow(mw, Qt::SubWindow);
    // Closing must not delete the sub-window behind the frame's back, as m_sub still points to it.
    m_sub->setAttribute(Qt::WA_DeleteOnClose, false);
    // Stays hidden until ActivateFrame, and until then takes no part in tiling or cycling.
    m_sub->hide();
  } else {
    m_sub = nullptr;
    mw->setParent(parentWidget);
  }
  return mw;
}

BOOL CMDIChildWnd::LoadFrame(UINT resourceId, DWORD style, CWnd* parent, CCreateContext* context) {
  m_resourceId = resourceId;
  // Without a given parent the program's main window is tried; if it is not an MDI frame with a
  // client window, loading fails before anything is created.
  m_mdiFrame = dynamic_cast<CMDIFrameWnd*>(parent ? parent : AfxGetMainWnd());
  if (!m_mdiFrame || !m_mdiFrame->m_mdiClient) return FALSE;
  std::string title;
  if (const std::string* s = AppResources().FindString(resourceId)) title = s->substr(0, s->find('\n'));
  m_strTitle = title;
  RECT r{0, 0, 400, 300};
  if (!CreateEx(WS_EX_MDICHILD, nullptr, title.c_str(), style | WS_CHILD | WS_CLIPSIBLINGS, r, m_mdiFrame->m_mdiClient, 0, context)) return FALSE;
  // Installed after CreateEx because the filter copies the window handle, which does not exist
  // earlier.
  if (m_sub) m_sub->installEventFilter(new SubWindowFilter(m_sub, this));
  if (HICON icon = LoadIconResource(resourceId)) SetIcon(icon, TRUE);
  // The window is already there; the message lets a subclass of the client window learn of the new
  // child.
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
    // Asked before this child is shown, which could make it the active one and hide the state of
    // the previous child.
    CMDIChildWnd* active = m_mdiFrame ? m_mdiFrame->MDIGetActive(&maximized) : nullptr;
    cmdShow = (active && active != this && maximized) ? SW_SHOWMAXIMIZED : SW_SHOW;
  }
  ShowWindow(cmdShow);
  MDIActivate();
}

void CMDIChildWnd::OnUpdateFrameTitle(BOOL addToTitle) {
  // The window text comes first, then the title from the resource. A document title replaces both;
  // it is not joined to them as in the top-level frame.
  std::string title = m_text.empty() ? m_strTitle : m_text;
  CDocument* doc = GetActiveDocument();
  if (addToTitle && (m_style & FWS_ADDTOTITLE) && doc && !doc->GetTitle().empty()) title = doc->GetTitle();
  if (m_sub) m_sub->setWindowTitle(ToQString(title));
}

// The sub-window is what the user sees move, resize and carry the caption, so it stands for the
// window in place of the inner QMainWindow.
QWidget* CMDIChildWnd::OuterWidget() const { return m_sub ? static_cast<QWidget*>(m_sub) : GetWidget(); }

// Runs twice in the usual case: the first call sets m_inMdiDestroy and sends WM_MDIDESTROY, whose
// handler calls DestroyWindow again, and that second call does the real work.
BOOL CMDIChildWnd::DestroyWindow() {
  if (!m_hWnd) return FALSE;
  CMDIClientWnd* client = m_mdiFrame ? m_mdiFrame->m_mdiClient : nullptr;
  if (!m_inMdiDestroy && client && client->m_hWnd) {
    // Through the client, so that a subclass of it hears the child go.
    m_inMdiDestroy = true;
    HWND self = m_hWnd;
    client->SendMessage(WM_MDIDESTROY, self, 0);
    // After the message this object may be deleted, so its address is compared without being
    // followed. If the handle still leads here, a subclass kept the message from the default
    // handler, and the window is destroyed directly.
    if (CWnd::FromHandle(self) == this) return CFrameWnd::DestroyWindow();
    return TRUE;
  }
  return CFrameWnd::DestroyWindow();
}

LRESULT CMDIChildWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SETTEXT: {
      LRESULT r = CFrameWnd::DefWindowProc(message, wParam, lParam);
      // The caption belongs to the sub-window, so the new text has to be passed on to it.
      if (m_sub) m_sub->setWindowTitle(ToQString(m_text));
      return r;
    }
    case WM_MDIACTIVATE: {
      // Old and new child get the same message; lParam names the new one. With handles 5 and 7 and
      // lParam 7, child 7 activates its view and child 5 deactivates its own.
      bool activating = static_cast<HWND>(lParam) == m_hWnd;
      CView* view = GetActiveView();
      if (view && view->m_hWnd) view->OnActivateView(activating ? TRUE : FALSE, view, view);
      return 0;
    }
    case WM_MDISETMENU:
      // A child frame builds no menu bar of its own.
      return 0;
    default:
      return CFrameWnd::DefWindowProc(message, wParam, lParam);
  }
}
