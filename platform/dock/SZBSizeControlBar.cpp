// A resizable control bar on a QDockWidget of its frame.
#include "platform/dock/SZBSizeControlBar.h"

#include <QDockWidget>
#include <QEvent>
#include <QMainWindow>
#include <QWidget>
#include <vector>

#include "platform/ui/App.h"
#include "platform/ui/UiPlatform.h"

namespace {

// Runs a control bar as a window whose widget is a QDockWidget, with a content widget inside for
// the client area. Create notes side and sizes, and CreateWidget builds the dock from them and
// connects its signals. Moves by the user and by code meet in PlaceChanged, which stores the
// dock's size for its present state and sends WM_SIZE with the content's size. The dock can go
// before the bar or after it, so Impl's pointers are cleared when it is destroyed, and the
// destructor cuts the callbacks first.
Qt::DockWidgetArea AreaOf(DWORD side) {
  if (side & CBRS_ALIGN_LEFT) return Qt::LeftDockWidgetArea;
  if (side & CBRS_ALIGN_RIGHT) return Qt::RightDockWidgetArea;
  if (side & CBRS_ALIGN_TOP) return Qt::TopDockWidgetArea;
  if (side & CBRS_ALIGN_BOTTOM) return Qt::BottomDockWidgetArea;
  return Qt::NoDockWidgetArea;
}

// Gives 0 for no area, which callers read as "no side".
DWORD SideOf(Qt::DockWidgetArea area) {
  switch (area) {
    case Qt::LeftDockWidgetArea: return CBRS_ALIGN_LEFT;
    case Qt::RightDockWidgetArea: return CBRS_ALIGN_RIGHT;
    case Qt::TopDockWidgetArea: return CBRS_ALIGN_TOP;
    case Qt::BottomDockWidgetArea: return CBRS_ALIGN_BOTTOM;
    default: return 0;
  }
}

Qt::DockWidgetAreas AreasOf(DWORD sides) {
  Qt::DockWidgetAreas areas;
  if (sides & CBRS_ALIGN_LEFT) areas |= Qt::LeftDockWidgetArea;
  if (sides & CBRS_ALIGN_RIGHT) areas |= Qt::RightDockWidgetArea;
  if (sides & CBRS_ALIGN_TOP) areas |= Qt::TopDockWidgetArea;
  if (sides & CBRS_ALIGN_BOTTOM) areas |= Qt::BottomDockWidgetArea;
  return areas;
}

// Tells the bar when its content changes size (after the dock's layout placed it).
class ContentWatcher : public QObject {
 public:
  explicit ContentWatcher(CSZBSizeControlBar* bar, QObject* parent) : QObject(parent), m_bar(bar) {}
  void Detach() { m_bar = nullptr; }
  bool eventFilter(QObject*, QEvent* event) override {
    // The content already has its new size when this event arrives, so PlaceChanged can read it.
    // Returning false lets the content handle the event as well.
    if (m_bar && event->type() == QEvent::Resize) m_bar->PlaceChanged();
    return false;
  }

 private:
  CSZBSizeControlBar* m_bar;
};

}  // namespace

struct CSZBSizeControlBar::Impl {
  QDockWidget* dock = nullptr;
  QWidget* content = nullptr;
  QMainWindow* main = nullptr;
  DWORD enabled = CBRS_ALIGN_ANY;
  DWORD side = CBRS_ALIGN_LEFT;  // docked side, or the last one while floating
  // True only while PlaceChanged sends its WM_SIZE; WindowProc lets the message through by it.
  bool contentResize = false;
  ContentWatcher* watcher = nullptr;
  std::vector<QMetaObject::Connection> connections;
};

CSZBSizeControlBar::CSZBSizeControlBar() : m_impl(std::make_unique<Impl>()) {}

CSZBSizeControlBar::~CSZBSizeControlBar() {
  // The window layer deletes the dock later; nothing of it may call back into this object.
  for (const auto& c : m_impl->connections) QObject::disconnect(c);
  // Null if the dock was destroyed earlier. Must precede DestroyWindow, as a late resize of the
  // content would otherwise reach a dead bar.
  if (m_impl->watcher) m_impl->watcher->Detach();
  m_impl->connections.clear();
  DestroyWindow();
  m_impl->dock = nullptr;
  m_impl->content = nullptr;
}

BOOL CSZBSizeControlBar::Create(const char* szTitle, CWnd* pParentWnd, CSize sizeDefault, BOOL, UINT nID,
                                DWORD dwStyle) {
  auto* frame = dynamic_cast<CFrameWnd*>(pParentWnd);
  if (!frame || !frame->GetMainWindow()) return FALSE;
  // The frame, sizes and side are set before CWnd::Create because CreateWidget reads them.
  m_pDockFrame = frame;
  m_szHorz = sizeDefault;
  m_szVert = sizeDefault;
  m_szFloat = sizeDefault;
  const DWORD side = dwStyle & CBRS_ALIGN_ANY;
  // Reduces the style to one side, tried in the order left, right, top, bottom: 0x6000 (top and
  // right) becomes right, and no side bits become left.
  m_impl->side = side & CBRS_ALIGN_LEFT ? CBRS_ALIGN_LEFT
                 : side & CBRS_ALIGN_RIGHT ? CBRS_ALIGN_RIGHT
                 : side & CBRS_ALIGN_TOP ? CBRS_ALIGN_TOP
                 : side & CBRS_ALIGN_BOTTOM ? CBRS_ALIGN_BOTTOM
                                            : CBRS_ALIGN_LEFT;
  const DWORD style = (dwStyle & ~CBRS_ALIGN_ANY & ~WS_CAPTION) | WS_CHILD;
  return CWnd::Create("SZBSizeControlBar", szTitle, style, RECT{0, 0, sizeDefault.cx, sizeDefault.cy}, pParentWnd, nID);
}

QWidget* CSZBSizeControlBar::CreateWidget(const CREATESTRUCT& cs, QWidget*) {
  Impl& d = *m_impl;
  d.main = m_pDockFrame ? m_pDockFrame->GetMainWindow() : nullptr;
  if (!d.main) return nullptr;
  d.dock = new QDockWidget(ToQString(cs.lpszName ? cs.lpszName : ""), d.main);
  d.dock->setObjectName(QString("SZBBar%1").arg(static_cast<UINT>(reinterpret_cast<UINT_PTR>(cs.hMenu))));
  d.content = new QWidget(d.dock);
  // A child of the content, so it is deleted with it; the bar must not delete it.
  d.watcher = new ContentWatcher(this, d.content);
  d.content->installEventFilter(d.watcher);
  d.dock->setWidget(d.content);
  d.dock->setAllowedAreas(AreasOf(d.enabled));
  d.main->addDockWidget(AreaOf(d.side), d.dock);
  const bool vertical = d.side & (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT);
  // Only the dimension across the docked edge is set: with a default size of 200 by 150, a bar on
  // the left gets width 200, one at the top height 150.
  d.main->resizeDocks({d.dock}, {vertical ? m_szVert.cx : m_szHorz.cy}, vertical ? Qt::Horizontal : Qt::Vertical);
  d.connections.push_back(
      QObject::connect(d.dock, &QDockWidget::dockLocationChanged, d.dock, [this](Qt::DockWidgetArea area) {
        // An area that is no side gives 0 and keeps the last docked side.
        if (const DWORD s = SideOf(area)) m_impl->side = s;
        PlaceChanged();
      }));
  d.connections.push_back(
      QObject::connect(d.dock, &QDockWidget::topLevelChanged, d.dock, [this](bool) { PlaceChanged(); }));
  // Captures Impl, not the bar. Once the pointers are null, DockOn, Float and the placement calls
  // return FALSE instead of using a deleted dock.
  d.connections.push_back(QObject::connect(d.dock, &QObject::destroyed, [impl = m_impl.get()] {
    impl->dock = nullptr;
    impl->content = nullptr;
    impl->watcher = nullptr;
  }));
  return d.dock;
}

QWidget* CSZBSizeControlBar::GetClientWidget() const {
  return m_impl->content ? m_impl->content : CWnd::GetClientWidget();
}

QWidget* CSZBSizeControlBar::ViewportWidget() const {
  return m_impl->content ? m_impl->content : CWnd::ViewportWidget();
}

QDockWidget* CSZBSizeControlBar::GetDock() const { return m_impl->dock; }

void CSZBSizeControlBar::EnableDocking(DWORD dwDockStyle) {
  m_impl->enabled = dwDockStyle & CBRS_ALIGN_ANY;
  if (m_impl->dock) {
    m_impl->dock->setAllowedAreas(AreasOf(m_impl->enabled));
    // DockWidgetClosable is left out, so the dock's title bar has no close button.
    QDockWidget::DockWidgetFeatures features = QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable;
    m_impl->dock->setFeatures(features);
  }
}

DWORD CSZBSizeControlBar::GetEnabledDocking() const { return m_impl->enabled; }

BOOL CSZBSizeControlBar::IsFloating() const { return m_impl->dock && m_impl->dock->isFloating(); }

// Gives 0 while floating, although m_impl->side still holds the last docked side.
DWORD CSZBSizeControlBar::GetDockSide() const {
  if (!m_impl->dock || m_impl->dock->isFloating()) return 0;
  return m_impl->side;
}

// isHidden looks at the dock's own state, so a bar in a frame that is itself not shown can still
// count as visible.
BOOL CSZBSizeControlBar::IsVisible() const { return m_impl->dock && !m_impl->dock->isHidden(); }

BOOL CSZBSizeControlBar::DockOn(DWORD dwSide, int nSize) {
  Impl& d = *m_impl;
  const Qt::DockWidgetArea area = AreaOf(dwSide);
  // SideOf(area) is a single bit even if dwSide has several. A refusal comes before anything is
  // changed.
  if (!d.dock || !d.main || area == Qt::NoDockWidgetArea || !(d.enabled & SideOf(area))) return FALSE;
  // Set before setFloating, whose topLevelChanged signal runs PlaceChanged, which files the size
  // by this side.
  d.side = SideOf(area);
  d.dock->setFloating(false);
  d.main->addDockWidget(area, d.dock);
  const bool vertical = d.side & (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT);
  // Stored only now because the calls above can run PlaceChanged and overwrite the size with the
  // dock's current one.
  if (nSize > 0) {
    if (vertical)
      m_szVert.cx = nSize;
    else
      m_szHorz.cy = nSize;
  }
  d.main->resizeDocks({d.dock}, {vertical ? m_szVert.cx : m_szHorz.cy}, vertical ? Qt::Horizontal : Qt::Vertical);
  PlaceChanged();
  return TRUE;
}

BOOL CSZBSizeControlBar::Float(POINT ptScreen) {
  Impl& d = *m_impl;
  if (!d.dock) return FALSE;
  d.dock->setFloating(true);
  // Each dimension is at least 40: an m_szFloat of 20 by 300 gives 40 by 300.
  d.dock->setGeometry(ptScreen.x, ptScreen.y, std::max<LONG>(m_szFloat.cx, 40), std::max<LONG>(m_szFloat.cy, 40));
  PlaceChanged();
  return TRUE;
}

void CSZBSizeControlBar::PlaceChanged() {
  Impl& d = *m_impl;
  if (!d.dock || !d.content) return;
  const QSize size = d.content->size();
  if (d.dock->isFloating()) {
    // The stored sizes are the whole dock's, title bar included, while WM_SIZE below carries the
    // content's.
    m_szFloat = CSize(d.dock->width(), d.dock->height());
  } else if (d.side & (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT)) {
    m_szVert = CSize(d.dock->width(), d.dock->height());
  } else {
    m_szHorz = CSize(d.dock->width(), d.dock->height());
  }
  // Before the window exists the size is noted, but no message is sent.
  if (!IsWindow()) return;
  d.contentResize = true;
  SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(static_cast<WORD>(size.width()), static_cast<WORD>(size.height())));
  d.contentResize = false;
}

LRESULT CSZBSizeControlBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // WM_SIZE comes from the content once the dock's layout has placed it; the dock's own resize
  // (which is seen first, with the content's old size) is not passed on.
  if (message == WM_SIZE && !m_impl->contentResize && m_impl->content) return 0;
  return CWnd::WindowProc(message, wParam, lParam);
}

BOOL CSZBSizeControlBar::GetPlacement(SZBBarPlacement* pPlacement) const {
  if (!pPlacement || !m_impl->dock) return FALSE;
  pPlacement->dwDockSide = m_impl->side;
  pPlacement->bFloating = IsFloating();
  pPlacement->bVisible = IsVisible();
  pPlacement->nDockedWidth = m_szVert.cx;
  pPlacement->nDockedHeight = m_szHorz.cy;
  const QRect g = m_impl->dock->isFloating() ? m_impl->dock->geometry() : QRect();
  // QRect::right() is left + width - 1, while a RECT's right edge lies one past the last pixel:
  // left 100 and width 300 give 400. A docked bar gets all zeros.
  pPlacement->rcFloat = RECT{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
  return TRUE;
}

BOOL CSZBSizeControlBar::SetPlacement(const SZBBarPlacement& placement) {
  if (!m_impl->dock) return FALSE;
  // Zero or negative sizes keep the bar's present ones.
  if (placement.nDockedWidth > 0) m_szVert.cx = placement.nDockedWidth;
  if (placement.nDockedHeight > 0) m_szHorz.cy = placement.nDockedHeight;
  BOOL ok = TRUE;
  if (placement.bFloating) {
    const RECT& r = placement.rcFloat;
    // An empty rectangle, as GetPlacement gives for a docked bar, does not replace the floating
    // size.
    if (r.right > r.left && r.bottom > r.top) m_szFloat = CSize(r.right - r.left, r.bottom - r.top);
    ok = Float(POINT{r.left, r.top});
  } else {
    const bool vertical = placement.dwDockSide & (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT);
    ok = DockOn(placement.dwDockSide, vertical ? placement.nDockedWidth : placement.nDockedHeight);
  }
  // Applied even when docking was refused; the result tells only whether the bar could be placed.
  m_impl->dock->setVisible(placement.bVisible != FALSE);
  return ok;
}
