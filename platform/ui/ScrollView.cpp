// The scrolling view: a canvas in a QScrollArea.
#include "platform/ui/ScrollView.h"

#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

#include "platform/ui/UiPrivate.h"

using namespace ui_detail;

// Puts a canvas inside a QScrollArea and drives it with Win32-style scroll sizes and messages.
// CreateWidget builds the pair, and SetScrollSizes stores the total, page and line sizes that
// DefWindowProc later steps by. The canvas is kept at least as large as both the total and the
// viewport. The scroll position lives in the Qt scroll bars alone, so reads and moves go through
// them.
IMPLEMENT_DYNAMIC(CScrollView, CView)

CScrollView::CScrollView() = default;

QWidget* CScrollView::CreateWidget(const CREATESTRUCT& cs, QWidget* parentWidget) {
  auto* area = new QScrollArea(parentWidget);
  // With resizing left to the area, Qt would set the canvas size itself; here only the explicit
  // resize calls do.
  area->setWidgetResizable(false);
  area->setFrameStyle((cs.style & WS_BORDER) ? (QFrame::Box | QFrame::Plain) : QFrame::NoFrame);
  m_canvas = new QWidget;
  // Filled with the button face of the application's palette (UiStartup).
  m_canvas->setAutoFillBackground(true);
  area->setWidget(m_canvas);
  area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // Same size rule as SetScrollSizes, with m_total read at each call. A 400x300 viewport and a
  // total of 1000x200 give a 1000x300 canvas, so only the horizontal direction scrolls.
  area->viewport()->installEventFilter(new ResizeWatcher(area, this, [this, area] {
    if (!m_canvas) return;
    QSize vp = area->viewport()->size();
    m_canvas->resize(std::max<int>(vp.width(), m_total.cx), std::max<int>(vp.height(), m_total.cy));
  }));
  return area;
}

// Null when there is no widget yet or it is not a scroll area, hence the checks in the callers.
QScrollArea* CScrollView::ScrollArea() const { return qobject_cast<QScrollArea*>(GetWidget()); }

QWidget* CScrollView::GetClientWidget() const { return m_canvas ? m_canvas : CView::GetClientWidget(); }

QWidget* CScrollView::ViewportWidget() const {
  QScrollArea* area = ScrollArea();
  return area ? area->viewport() : CView::ViewportWidget();
}

// The map mode is ignored; GetDeviceScrollSizes reports MM_TEXT whatever was passed.
void CScrollView::SetScrollSizes(int, SIZE total, SIZE page, SIZE line) {
  m_total = total;
  // Both page extents must be positive, or both are replaced. A total of 1000x800 without page or
  // line gives a page of 100x80 and a line of 10x8.
  m_page = (page.cx > 0 && page.cy > 0) ? CSize(page) : CSize(total.cx / 10, total.cy / 10);
  m_line = (line.cx > 0 && line.cy > 0) ? CSize(line) : CSize(std::max<LONG>(1, m_page.cx / 10), std::max<LONG>(1, m_page.cy / 10));
  QScrollArea* area = ScrollArea();
  // The sizes are already stored, so a call before the widget exists still counts for later steps
  // and canvas resizes.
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

// QScrollBar clamps the value to its range, so a point beyond the end stops at the end.
void CScrollView::ScrollToPosition(POINT point) {
  QScrollArea* area = ScrollArea();
  if (!area) return;
  area->horizontalScrollBar()->setValue(point.x);
  area->verticalScrollBar()->setValue(point.y);
}

LRESULT CScrollView::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  QScrollArea* area = ScrollArea();
  // A nonzero lParam names a separate scroll bar control in Win32; those messages go on to the
  // base class.
  if (area && (message == WM_HSCROLL || message == WM_VSCROLL) && lParam == 0) {
    QScrollBar* sb = message == WM_HSCROLL ? area->horizontalScrollBar() : area->verticalScrollBar();
    // The steps are the sizes SetScrollSizes gave (GetDeviceScrollSizes reports them), so that
    // a caller can count how far its steps go.
    int page = message == WM_HSCROLL ? m_page.cx : m_page.cy;
    int line = message == WM_HSCROLL ? m_line.cx : m_line.cy;
    // The low word holds the scroll code, the high word the thumb position.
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
