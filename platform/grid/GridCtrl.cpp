// The grid control: cell store, layout, painting on its Qt widget, selection, keys, mouse,
// in-place editing and the notifications to the parent.
#include "platform/grid/GridCtrl.h"

#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHelpEvent>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTimer>
#include <QToolTip>
#include <QWheelEvent>
#include <QWidget>
#include <algorithm>

#include "platform/grid/GridCellCheck.h"
#include "platform/grid/GridCellCombo.h"
#include "platform/grid/GridCellDateTime.h"
#include "platform/grid/GridPrivate.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/UiPlatform.h"

using grid_detail::FromQ;
using grid_detail::ToColor;
using grid_detail::ToQ;

namespace {

// The side of a cell's check box: 13 pixels of a 96-dpi display at the display's scale, read
// where it is used (the scale is the window layer's, UiScale). The margin stays as it is.
struct CheckBoxSide {
  operator int() const { return UiScale(13); }
};
constexpr CheckBoxSide kCheckBoxSize{};
constexpr int kTextMargin = 3;
constexpr int kSizerSlack = 3;  // pixels either side of a header line that start a resize

// A mouse position arrives as two 16-bit halves of one value. The SHORT casts restore the sign, so
// a drag to the left of the widget with a low word of 0xFFFB gives x = -5 and not 65531.
POINT PointFromLParam(LPARAM lParam) {
  POINT p;
  p.x = static_cast<SHORT>(LOWORD(static_cast<DWORD>(lParam)));
  p.y = static_cast<SHORT>(HIWORD(static_cast<DWORD>(lParam)));
  return p;
}

// GetKeyState reports a held key in the high bit; the low bit is the toggle state and is masked
// out.
bool KeyDown(int vk) { return (GetKeyState(vk) & 0x8000) != 0; }

}  // namespace

// ---------------------------------------------------------------------------------------------
// The widget: draws the grid, holds the scroll bars, takes drops and shows cell tips.
class GridWidget : public QWidget {
 public:
  GridWidget(QWidget* parent, CGridCtrl* grid);
  // The grid object is going; the widget (deleted later by the window layer) stops using it.
  void Detach() { m_grid = nullptr; }
  // Child widgets whose values are the scroll offsets of the grid: Impl reads them through ScrollX
  // and ScrollY and keeps no copy.
  QScrollBar* hbar;
  QScrollBar* vbar;
  void UpdateScrollBars();
  QRect DataArea() const;  // client area less the scroll bars

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  bool event(QEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  // Null after Detach, so the handlers that use the grid test it first.
  CGridCtrl* m_grid;
};

// Holds the state of the grid and the arithmetic over it: cell store, layout along the two axes,
// merges and selection. It can ask the widget to repaint but sends nothing to the parent;
// notifications are left to the methods of CGridCtrl.
struct CGridCtrl::Impl {
  CGridCtrl* self = nullptr;
  // Equal to the length of cells and of rowHeights, as cols is to the length of each row and of
  // colWidths. Code that adds or removes rows or columns must change the count and the vectors
  // together, because layout and painting index by the counts without a check.
  int rows = 0;
  int cols = 0;
  // The first fixedRows rows and fixedCols columns are headers: they do not scroll and cannot be
  // edited. Neither count may exceed the number of rows or columns.
  int fixedRows = 0;
  int fixedCols = 0;
  // No slot is empty: Resize and InsertRow fill new ones and SetCellType swaps a cell in place.
  // SetModified relies on this when it walks the cells without a null test.
  std::vector<std::vector<std::unique_ptr<CGridCell>>> cells;  // [row][col]
  std::vector<int> rowHeights;
  std::vector<int> colWidths;
  // Pixels of a 96-dpi display at the display's scale, as the caller's own heights are meant.
  int defRowHeight = UiScale(20);
  int defColWidth = UiScale(64);
  // Ranges here do not overlap, since MergeCells refuses one that meets another. A cell therefore
  // has at most one merge, and Origin has one answer.
  std::vector<CCellRange> merges;
  GridCellFactory defaultFactory = &CGridCell::CreateObject;

  // Names the top left cell when the focus is on a merge, not one of the covered cells; -1, -1
  // when there is no focus cell.
  CCellID focus;
  // The end of a Shift selection that stays put; a move without extension sets it to the new focus
  // cell.
  CCellID anchor;
  CCellRange selection;

  bool editable = true;
  bool selectable = true;
  bool listMode = false;
  bool singleRow = false;
  bool dragDrop = false;
  bool enterAsDblClick = false;
  bool exitOnArrows = false;
  bool titleTips = true;
  bool rowResize = true;
  bool colResize = true;
  bool modified = false;
  int gridLines = GVL_BOTH;
  COLORREF textClr = CLR_DEFAULT;
  COLORREF textBkClr = CLR_DEFAULT;
  COLORREF bkClr = CLR_DEFAULT;
  COLORREF fixedTextClr = CLR_DEFAULT;
  COLORREF fixedBkClr = CLR_DEFAULT;
  COLORREF lineClr = CLR_DEFAULT;
  COLORREF selBkClr = CLR_DEFAULT;
  // Not owned: the grid does not delete the list, so the caller must keep it alive for as long as
  // it is set here.
  CImageList* images = nullptr;

  GridWidget* widget = nullptr;
  // The connection that nulls widget when the window layer deletes it first. Its lambda holds a
  // plain Impl pointer, so the grid's destructor must cut it before Impl goes.
  QMetaObject::Connection widgetGone;
  int border = 0;  // 1 with WS_BORDER: the frame line the grid draws round itself
  // Lambdas queued on the event loop hold this weakly: the grid may be gone when they run.
  std::shared_ptr<bool> alive = std::make_shared<bool>(true);

  // The open in-place editor (one at a time) and editors that ended and wait to be deleted
  // (an editor ends inside its own event handling, so it cannot be deleted there).
  std::unique_ptr<CWnd> editor;
  // The cell under edit, -1, -1 when there is none. SetCellType compares against it to end the
  // edit before it replaces that cell.
  CCellID editCell;
  std::vector<std::unique_ptr<CWnd>> endedEditors;

  // Mouse.
  enum class Mouse { None, Select, SizeCol, SizeRow, PrepareEdit, PrepareDrag };
  // What the left button is doing between press and release. PrepareEdit and PrepareDrag are
  // undecided states: a release on the same cell opens the editor, enough movement in PrepareDrag
  // starts a drag.
  Mouse mouse = Mouse::None;
  int sizeIndex = -1;
  // Size minus pointer position at the press, so that the new size is this value plus the current
  // position. A column 64 wide pressed at x = 100 gives -36; moving to x = 130 makes it 94 wide.
  int sizeStart = 0;
  POINT downPoint{};
  CCellID downCell;
  bool focusBeforeDown = false;

  // --- cells
  std::unique_ptr<CGridCell> NewCell(GridCellFactory factory = nullptr) const {
    // Takes ownership of the raw pointer the factory returns. A factory that returns null is
    // covered by a plain text cell, so the store gets no empty slot.
    std::unique_ptr<CGridCell> cell(factory ? factory() : defaultFactory());
    if (!cell) cell.reset(new CGridCell);
    cell->SetGrid(self);
    return cell;
  }
  bool Valid(int r, int c) const { return r >= 0 && r < rows && c >= 0 && c < cols; }
  // Null for a position outside the grid; the item getters and setters use that as their range
  // check.
  CGridCell* Cell(int r, int c) const { return Valid(r, c) ? cells[r][c].get() : nullptr; }
  bool Fixed(int r, int c) const { return r < fixedRows || c < fixedCols; }

  // Brings the cell store, heights and widths to the new size and drops what no longer fits. A
  // merge that reaches outside is removed whole, not trimmed; a focus or anchor outside becomes
  // invalid; a selection that reaches outside is cleared. Cells, heights and widths that remain
  // keep their values.
  void Resize(int newRows, int newCols) {
    cells.resize(static_cast<size_t>(newRows));
    for (auto& row : cells) {
      const size_t old = row.size();
      row.resize(static_cast<size_t>(newCols));
      for (size_t c = old; c < row.size(); ++c) row[c] = NewCell();
    }
    for (auto& row : cells)
      for (auto& cell : row)
        if (!cell) cell = NewCell();
    rowHeights.resize(static_cast<size_t>(newRows), defRowHeight);
    colWidths.resize(static_cast<size_t>(newCols), defColWidth);
    rows = newRows;
    cols = newCols;
    // With 2 fixed rows, shrinking to 1 row leaves 1 fixed row, and the grid then has no data
    // rows.
    fixedRows = std::min(fixedRows, rows);
    fixedCols = std::min(fixedCols, cols);
    merges.erase(std::remove_if(merges.begin(), merges.end(),
                                [&](const CCellRange& m) { return m.GetMaxRow() >= rows || m.GetMaxCol() >= cols; }),
                 merges.end());
    if (!Valid(focus.row, focus.col)) focus = CCellID();
    if (!Valid(anchor.row, anchor.col)) anchor = CCellID();
    if (selection.IsValid() && (selection.GetMaxRow() >= rows || selection.GetMaxCol() >= cols))
      selection.Set();
  }

  // --- what a cell draws
  const QImage* CellImage(const CGridCell& cell) const {
    // Null means nothing to draw: no list, a negative image number, or an empty image. Callers
    // then leave out the image's width as well.
    if (!images || cell.GetImage() < 0) return nullptr;
    const QImage* img = images->Image(cell.GetImage());
    return img && !img->isNull() ? img : nullptr;
  }
  // The box of a check cell drawn in a rectangle (client coordinates): after the cell's image,
  // centred when the cell has no text and centres its contents. Painting and the mouse both
  // take the box from here.
  CRect CheckBoxRect(const CGridCell& cell, const CRect& rc) const {
    int left = rc.left + kTextMargin;
    const int right = rc.right - kTextMargin - 1;
    if (const QImage* img = CellImage(cell)) left += img->width() + kTextMargin;
    const bool centre = cell.GetText().empty() && (cell.GetFormat() & DT_CENTER);
    // Rectangle from 0 to 60 and a box of 13: left is 3, right is 56, and x = 3 + (56 - 3 - 13) /
    // 2 = 23.
    const int x = centre ? left + (right - left - kCheckBoxSize) / 2 : left;
    const int y = rc.top + (rc.Height() - kCheckBoxSize) / 2;
    return CRect(x, y, x + kCheckBoxSize, y + kCheckBoxSize);
  }

  // --- merges
  const CCellRange* MergeOf(int r, int c) const {
    // The pointer leads into the merges vector and is dead after a change to it, so use it at once
    // and do not store it.
    for (const auto& m : merges)
      if (m.InRange(r, c)) return &m;
    return nullptr;
  }
  // A cell without a merge comes back as a 1 by 1 range, so callers handle merged and plain cells
  // in the same way.
  CCellRange Span(int r, int c) const {
    if (const CCellRange* m = MergeOf(r, c)) return *m;
    return CCellRange(r, c, r, c);
  }
  // Covered cells stand for the top left cell of their merge: with rows 1-2 and columns 1-3
  // merged, Origin(2, 3) is (1, 1). Focus, hit testing and editing work on this cell.
  CCellID Origin(int r, int c) const {
    if (const CCellRange* m = MergeOf(r, c)) return m->GetTopLeft();
    return CCellID(r, c);
  }
  // Grows a range so that no merge is cut by it.
  CCellRange WidenToMerges(CCellRange range) const {
    // Repeated until a pass changes nothing, because taking in one merge can make the range touch
    // another that was already passed. Say the range is row 0, columns 0-1, and the merges are
    // rows 1-2 of column 0, then rows 0-1 of column 1. The first pass skips the first merge and
    // grows to row 1 by the second; the next pass then takes in the first and reaches row 2. It
    // ends because the range can grow no further than the merges.
    bool grown = true;
    while (grown && range.IsValid()) {
      grown = false;
      for (const auto& m : merges) {
        if (!m.Intersects(range)) continue;
        CCellRange u(std::min(range.GetMinRow(), m.GetMinRow()), std::min(range.GetMinCol(), m.GetMinCol()),
                     std::max(range.GetMaxRow(), m.GetMaxRow()), std::max(range.GetMaxCol(), m.GetMaxCol()));
        if (!(u == range)) {
          range = u;
          grown = true;
        }
      }
    }
    return range;
  }

  // --- layout (pixels; client coordinates take the scroll offset of the non-fixed part)
  // Columns across and rows down are laid out alike: each is an axis of sizes, a count, a
  // fixed part that never scrolls and the scroll offset of the rest.
  struct SAxis {
    // Refers to the vector in Impl while scroll is a snapshot, so build an axis for one
    // calculation and do not keep it across a scroll or resize.
    const std::vector<int>& sizes;
    int count;
    int fixed;
    int scroll;
  };
  SAxis ColAxis() const { return {colWidths, cols, fixedCols, ScrollX()}; }
  SAxis RowAxis() const { return {rowHeights, rows, fixedRows, ScrollY()}; }
  // Adds up the first n sizes on each call; nothing is cached. The caller must keep n within the
  // vector.
  static long Extent(const std::vector<int>& sizes, int n) {
    long total = 0;
    for (int i = 0; i < n; ++i) total += sizes[i];
    return total;
  }
  int FixedWidth() const { return static_cast<int>(Extent(colWidths, fixedCols)); }
  int FixedHeight() const { return static_cast<int>(Extent(rowHeights, fixedRows)); }
  long VirtualWidth() const { return Extent(colWidths, cols); }
  long VirtualHeight() const { return Extent(rowHeights, rows); }
  // 0 while there is no widget, so that the layout can be asked for before the window is created.
  int ScrollX() const { return widget ? widget->hbar->value() : 0; }
  int ScrollY() const { return widget ? widget->vbar->value() : 0; }
  // Leading edge of a column or row in client coordinates.
  int EdgeOf(const SAxis& a, int i) const {
    // Sizes 50, 64, 64 with one fixed item, a scroll of 20 and no border: item 0 starts at 0, item
    // 1 at 30 and item 2 at 94. An edge may thus lie under the fixed part; painting clips it and
    // hit testing looks at the fixed items first.
    int v = border + static_cast<int>(Extent(a.sizes, std::min(i, a.count)));
    if (i >= a.fixed) v -= a.scroll;
    return v;
  }
  int ColX(int c) const { return EdgeOf(ColAxis(), c); }
  int RowY(int r) const { return EdgeOf(RowAxis(), r); }
  // The rectangle of a range (a merged cell), client coordinates.
  CRect RangeRect(const CCellRange& range) const {
    // Expects a valid range inside the grid, since the sums below index without a check. The first
    // row and column decide whether the scroll offset applies to the whole rectangle, which holds
    // because a merge lies on one side of the fixed border.
    const int x = ColX(range.GetMinCol());
    const int y = RowY(range.GetMinRow());
    int w = 0;
    for (int c = range.GetMinCol(); c <= range.GetMaxCol(); ++c) w += colWidths[c];
    int h = 0;
    for (int r = range.GetMinRow(); r <= range.GetMaxRow(); ++r) h += rowHeights[r];
    return CRect(x, y, x + w, y + h);
  }
  CRect ClientArea() const {
    if (!widget) return CRect();
    const QRect a = widget->DataArea();
    // Right and bottom are exclusive here, as CRect wants them; QRect::right() would be one pixel
    // less.
    return CRect(a.left(), a.top(), a.left() + a.width(), a.top() + a.height());
  }
  // Column or row under a client coordinate, -1 when none.
  int IndexAt(const SAxis& a, int v) const {
    v -= border;
    const int fixedExtent = static_cast<int>(Extent(a.sizes, a.fixed));
    if (v < 0) return -1;
    int pos = 0;
    // Scrolled items pass beneath the fixed part, so a point over it can hit a fixed item and
    // nothing else.
    if (v < fixedExtent) {
      for (int i = 0; i < a.fixed; ++i) {
        pos += a.sizes[i];
        if (v < pos) return i;
      }
      return -1;
    }
    // With a fixed part of 50 and a scroll of 20, a first scrolled item 64 wide spans 30 to 94.
    // Points below 50 were answered above, so it is hit from 50 to 93. Items of size 0 contain no
    // point and are passed over.
    pos = fixedExtent - a.scroll;
    for (int i = a.fixed; i < a.count; ++i) {
      if (v >= pos && v < pos + a.sizes[i]) return i;
      pos += a.sizes[i];
    }
    return -1;
  }
  // The scroll offset that shows items first to last of an axis in a view of viewExtent pixels
  // (the fixed part included), moved as little as it takes.
  static int ScrollToShow(const SAxis& a, int first, int last, int viewExtent) {
    int lead = 0;
    for (int i = a.fixed; i < first; ++i) lead += a.sizes[i];
    int size = 0;
    for (int i = first; i <= last; ++i) size += a.sizes[i];
    const int view = viewExtent - static_cast<int>(Extent(a.sizes, a.fixed));
    int v = a.scroll;
    // The trailing edge is brought in first and the leading edge second, so the leading edge wins
    // when the items are larger than the view. With a view of 100, no scroll and an item from 90
    // to 150, v becomes 50; an item from 90 to 290 gives 190 first and then 90. The scroll bar
    // limits the result to its own range.
    if (lead + size > v + view) v = lead + size - view;
    if (lead < v) v = lead;
    return v;
  }
  int ColAt(int x) const { return IndexAt(ColAxis(), x); }
  int RowAt(int y) const { return IndexAt(RowAxis(), y); }
  // A header line under the point: the column whose right edge is there (fixed rows only), or
  // the row whose bottom edge is there (fixed columns only). v is the point along the axis,
  // w across it.
  int SizerAt(const SAxis& along, const SAxis& across, int v, int w) const {
    // Lines are caught beside the headers of the other axis alone. A grid without fixed rows
    // therefore offers no column resizing, and one without fixed columns no row resizing.
    if (w - border >= Extent(across.sizes, across.fixed) || across.fixed == 0) return -1;
    const int fixedEnd = border + static_cast<int>(Extent(along.sizes, along.fixed));
    for (int i = 0; i < along.count; ++i) {
      const int trailing = EdgeOf(along, i) + along.sizes[i];
      // The line of an item that has scrolled under the fixed part is not visible and must not be
      // caught.
      if (i >= along.fixed && trailing < fixedEnd) continue;
      // When two lines are within reach, as with a very narrow column, the leading one is taken.
      if (std::abs(v - trailing) <= kSizerSlack) return i;
    }
    return -1;
  }
  int ColSizerAt(POINT p) const { return SizerAt(ColAxis(), RowAxis(), p.x, p.y); }
  int RowSizerAt(POINT p) const { return SizerAt(RowAxis(), ColAxis(), p.y, p.x); }

  void Repaint() const {
    if (widget) widget->update();
  }
  // Needed after a change to counts or sizes, because the scroll ranges are derived from them;
  // Repaint is enough when just the look changes. If the new range forces another scroll value,
  // the valueChanged handler ends an open edit.
  void LayoutChanged() const {
    if (widget) {
      widget->UpdateScrollBars();
      widget->update();
    }
  }

  // --- selection
  void SelectRange(CCellRange range) {
    // An invalid range clears the selection instead of being refused.
    if (!range.IsValid()) {
      selection.Set();
      return;
    }
    // List mode stretches the range over the columns right of the headers, so whole rows are
    // selected whatever column was meant.
    if (listMode) range = CCellRange(range.GetMinRow(), fixedCols, range.GetMaxRow(), cols - 1);
    selection = WidenToMerges(range);
  }
  bool Selected(int r, int c) const {
    if (selection.InRange(r, c)) return true;
    return false;
  }
};

// ---------------------------------------------------------------------------------------------
GridWidget::GridWidget(QWidget* parent, CGridCtrl* grid) : QWidget(parent), m_grid(grid) {
  setFocusPolicy(Qt::StrongFocus);
  // paintEvent fills the whole widget, so Qt need not erase it first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Moves must arrive without a button held as well, or the sizing cursor would not appear over
  // the header lines.
  setMouseTracking(true);
  hbar = new QScrollBar(Qt::Horizontal, this);
  vbar = new QScrollBar(Qt::Vertical, this);
  hbar->hide();
  vbar->hide();
  // A click on a bar would otherwise take the keyboard focus away from the grid.
  hbar->setFocusPolicy(Qt::NoFocus);
  vbar->setFocusPolicy(Qt::NoFocus);
  // An open editor has a fixed place in the widget. It is ended on a scroll, as it would otherwise
  // stay behind over some other cell.
  auto scrolled = [this](int) {
    if (m_grid) m_grid->EndEditing();
    update();
  };
  QObject::connect(hbar, &QScrollBar::valueChanged, this, scrolled);
  QObject::connect(vbar, &QScrollBar::valueChanged, this, scrolled);
}

QRect GridWidget::DataArea() const {
  const int b = m_grid ? m_grid->GetImpl()->border : 0;
  int w = width() - 2 * b;
  int h = height() - 2 * b;
  // isVisibleTo asks whether the bar would show once this widget does, so the area is already
  // right before the grid first appears on screen.
  if (vbar->isVisibleTo(this)) w -= vbar->sizeHint().width();
  if (hbar->isVisibleTo(this)) h -= hbar->sizeHint().height();
  return QRect(b, b, std::max(0, w), std::max(0, h));
}

void GridWidget::UpdateScrollBars() {
  if (!m_grid) return;
  CGridCtrl::Impl* d = m_grid->GetImpl();
  const int vw = static_cast<int>(d->VirtualWidth());
  const int vh = static_cast<int>(d->VirtualHeight());
  const int sbw = vbar->sizeHint().width();
  const int sbh = hbar->sizeHint().height();
  const int b = d->border;
  const int fullW = width() - 2 * b;
  const int fullH = height() - 2 * b;
  bool needH = vw > fullW;
  bool needV = vh > fullH;
  // One bar takes room from the other axis and can make the second one necessary. With 100 by 100
  // pixels, contents of 120 by 95 and bars 15 thick, the horizontal bar leaves a height of 85, so
  // the vertical bar is needed too.
  if (needH && !needV) needV = vh > fullH - sbh;
  if (needV && !needH) needH = vw > fullW - sbw;
  const int areaW = fullW - (needV ? sbw : 0);
  const int areaH = fullH - (needH ? sbh : 0);
  hbar->setVisible(needH);
  vbar->setVisible(needV);
  hbar->setGeometry(b, b + fullH - sbh, std::max(0, areaW), sbh);
  vbar->setGeometry(b + fullW - sbw, b, sbw, std::max(0, areaH));
  // The headers do not scroll, so page and range leave them out. Contents 500 wide, 50 of them
  // fixed, in an area of 200 give a page of 150 and a range of 0 to 300; at 300 the last pixel
  // meets the edge of the area.
  const int scrollW = std::max(0, areaW - d->FixedWidth());
  const int scrollH = std::max(0, areaH - d->FixedHeight());
  hbar->setRange(0, std::max(0, vw - d->FixedWidth() - scrollW));
  hbar->setPageStep(std::max(1, scrollW));
  hbar->setSingleStep(std::max(1, d->defColWidth / 2));
  vbar->setRange(0, std::max(0, vh - d->FixedHeight() - scrollH));
  vbar->setPageStep(std::max(1, scrollH));
  vbar->setSingleStep(std::max(1, d->defRowHeight));
}

void GridWidget::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  UpdateScrollBars();
}

void GridWidget::wheelEvent(QWheelEvent* event) {
  const int steps = event->angleDelta().y() / 120;
  // A notch of the wheel is 120 units and moves three rows of default height. Turning it up gives
  // a positive delta, which has to lower the scroll value, hence the minus.
  if (steps != 0 && vbar->isVisible()) vbar->setValue(vbar->value() - steps * 3 * vbar->singleStep());
  // Accepted even when nothing moved, so that a parent widget does not scroll in its place.
  event->accept();
}

bool GridWidget::event(QEvent* event) {
  if (!m_grid) return QWidget::event(event);
  if (event->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(event);
    POINT p{help->pos().x(), help->pos().y()};
    const CCellID cell = m_grid->GetCellFromPt(p);
    const std::string tip = cell.IsValid() ? m_grid->GetItemToolTip(cell.row, cell.col) : std::string();
    if (!tip.empty() && m_grid->GetImpl()->titleTips)
      QToolTip::showText(help->globalPos(), ToQ(tip), this);
    else
      QToolTip::hideText();
    // Hiding the text removes the tip of a cell the pointer has left. The event counts as handled
    // in both cases.
    return true;
  }
  return QWidget::event(event);
}

void GridWidget::dragEnterEvent(QDragEnterEvent* event) {
  // On entering, it matters just that text is offered and dropping is enabled; which cell may take
  // it is decided on each move.
  if (m_grid && m_grid->GetDragAndDrop() && event->mimeData()->hasText())
    event->acceptProposedAction();
  else
    event->ignore();
}

void GridWidget::dragMoveEvent(QDragMoveEvent* event) {
  if (!m_grid) return event->ignore();
  POINT p{event->position().toPoint().x(), event->position().toPoint().y()};
  // FALSE leaves out the fixed cells, so a header is no drop target.
  const CCellID cell = m_grid->GetCellFromPt(p, FALSE);
  if (cell.IsValid() && m_grid->OnDragOverCell(cell, FromQ(event->mimeData()->text())))
    event->acceptProposedAction();
  else
    event->ignore();
}

void GridWidget::dropEvent(QDropEvent* event) {
  if (!m_grid) return event->ignore();
  POINT p{event->position().toPoint().x(), event->position().toPoint().y()};
  const CCellID cell = m_grid->GetCellFromPt(p, FALSE);
  const std::string text = FromQ(event->mimeData()->text());
  // The order counts: OnDropCell changes the grid, so it runs last and after OnDragOverCell has
  // agreed to this very cell and text. The drop is reported as taken when something was really
  // stored.
  if (cell.IsValid() && m_grid->OnDragOverCell(cell, text) && m_grid->OnDropCell(cell, text))
    event->acceptProposedAction();
  else
    event->ignore();
}

// Fills the background, draws the scrolled cells and the three frozen areas under separate clips,
// then the corner between the bars and the frame. Cells take their colours, image, check box, text
// and focus frame from drawCell, which gets a whole merge as one rectangle.
void GridWidget::paintEvent(QPaintEvent*) {
  if (!m_grid) return;
  CGridCtrl::Impl* d = m_grid->GetImpl();
  QPainter p(this);
  const COLORREF bk = d->bkClr == CLR_DEFAULT ? GetSysColor(COLOR_WINDOW) : d->bkClr;
  p.fillRect(rect(), ToColor(bk));
  const QRect area = DataArea();
  const int fw = d->FixedWidth();
  const int fh = d->FixedHeight();
  const bool hasFocus = this->hasFocus() || (d->editor != nullptr);

  // One cell (or merged range) into a rectangle; the caller clips.
  auto drawCell = [&](int r, int c, const CRect& rc) {
    CGridCell* cell = d->Cell(r, c);
    if (!cell) return;
    const QRect qr(rc.left, rc.top, rc.Width(), rc.Height());
    const bool fixed = d->Fixed(r, c);
    const bool isFocus = d->focus.IsValid() && d->Origin(d->focus.row, d->focus.col) == CCellID(r, c);
    // While the focus cell is the whole selection it keeps its normal colours and shows its frame
    // alone; in a larger selection it is highlighted like the rest. Comparing with the count of
    // its span lets a merged focus cell pass as a single one.
    const bool selected = !fixed && d->Selected(r, c) && !(isFocus && d->selection.Count() <= d->Span(r, c).Count());
    COLORREF back = cell->GetBackClr();
    COLORREF fore = cell->GetTextClr();
    // Colours fall back from the cell's own to the grid's and from there to the system's, with
    // separate pairs for header and data cells.
    if (back == CLR_DEFAULT)
      back = fixed ? (d->fixedBkClr == CLR_DEFAULT ? GetSysColor(COLOR_BTNFACE) : d->fixedBkClr)
                   : (d->textBkClr == CLR_DEFAULT ? GetSysColor(COLOR_WINDOW) : d->textBkClr);
    if (fore == CLR_DEFAULT)
      fore = fixed ? (d->fixedTextClr == CLR_DEFAULT ? GetSysColor(COLOR_BTNTEXT) : d->fixedTextClr)
                   : (d->textClr == CLR_DEFAULT ? GetSysColor(COLOR_WINDOWTEXT) : d->textClr);
    if (selected) {
      back = d->selBkClr == CLR_DEFAULT ? GetSysColor(COLOR_HIGHLIGHT) : d->selBkClr;
      // An owner's own selection colour may be light: the text then stays dark to be read.
      const int light = (299 * GetRValue(back) + 587 * GetGValue(back) + 114 * GetBValue(back)) / 1000;
      // A selection colour of RGB(255, 255, 0) gives (76245 + 149685) / 1000 = 225, which is above
      // 140, so the text is drawn in the window text colour. With the system's highlight colour
      // its own text colour is used without this test.
      fore = d->selBkClr != CLR_DEFAULT && light > 140 ? GetSysColor(COLOR_WINDOWTEXT) : GetSysColor(COLOR_HIGHLIGHTTEXT);
    }
    p.fillRect(qr, ToColor(back));
    // Lines: right and bottom edge of every cell.
    if (fixed) {
      // Light lines at the top and left with dark ones at the right and bottom make a header look
      // raised.
      p.setPen(ToColor(GetSysColor(COLOR_3DHIGHLIGHT)));
      p.drawLine(qr.left(), qr.top(), qr.right() - 1, qr.top());
      p.drawLine(qr.left(), qr.top(), qr.left(), qr.bottom() - 1);
      p.setPen(ToColor(GetSysColor(COLOR_3DSHADOW)));
      p.drawLine(qr.right(), qr.top(), qr.right(), qr.bottom());
      p.drawLine(qr.left(), qr.bottom(), qr.right(), qr.bottom());
    } else if (d->gridLines != GVL_NONE) {
      p.setPen(ToColor(d->lineClr == CLR_DEFAULT ? RGB(192, 192, 192) : d->lineClr));
      if (d->gridLines & GVL_VERT) p.drawLine(qr.right(), qr.top(), qr.right(), qr.bottom());
      if (d->gridLines & GVL_HORZ) p.drawLine(qr.left(), qr.bottom(), qr.right(), qr.bottom());
    }
    // Keeps image and text clear of the grid lines and gives them the side margin.
    QRect inner = qr.adjusted(kTextMargin, 1, -kTextMargin - 1, -2);
    // Image at the left.
    if (const QImage* img = d->CellImage(*cell)) {
      const int y = inner.top() + (inner.height() - img->height()) / 2;
      p.drawImage(inner.left(), y, *img);
      // Box and text begin after the image. CheckBoxRect makes the same shift for the box, so
      // change the two together.
      inner.setLeft(inner.left() + img->width() + kTextMargin);
    }
    const UINT format = cell->GetFormat();
    if (cell->GetKind() == CGridCell::kCheck) {
      auto* check = static_cast<CGridCellCheck*>(cell);
      const CRect box = d->CheckBoxRect(*cell, rc);
      QStyleOptionButton opt;
      opt.rect = QRect(box.left, box.top, kCheckBoxSize, kCheckBoxSize);
      opt.state = (check->IsChecked() ? QStyle::State_On : QStyle::State_Off);
      // CanToggleByMouse asks for the same two conditions, so a box drawn greyed is one that
      // ignores clicks.
      if (check->IsActive() && m_grid->IsWindowEnabled()) opt.state |= QStyle::State_Enabled;
      style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &opt, &p, this);
      inner.setLeft(box.right + kTextMargin);
    }
    if (!cell->GetText().empty()) {
      QFont font = this->font();
      if (const LOGFONT* lf = cell->GetFont()) font = grid_detail::ToFont(*lf);
      p.setFont(font);
      p.setPen(ToColor(fore));
      QString text = ToQ(cell->GetText());
      const int flags = grid_detail::ToAlignment(format);
      // elidedText shortens a single line; text without DT_SINGLELINE is merely cut off by the
      // clip below.
      if ((format & DT_END_ELLIPSIS) && (format & DT_SINGLELINE))
        text = p.fontMetrics().elidedText(text, Qt::ElideRight, inner.width());
      p.save();
      // The clip is intersected with that of the area, not put in its place: otherwise the text of
      // a half scrolled cell would run over the headers. The last pixel at the right and bottom is
      // spared for the grid lines.
      p.setClipRect(qr.adjusted(0, 0, -1, -1), Qt::IntersectClip);
      p.drawText(inner, flags, text);
      p.restore();
    }
    if (isFocus && hasFocus && !d->editor) {
      QPen pen(Qt::black);
      pen.setWidth(2);
      p.setPen(pen);
      p.setBrush(Qt::NoBrush);
      // The pen is 2 pixels wide, so the frame is drawn one pixel further in to stay within the
      // cell.
      p.drawRect(qr.adjusted(1, 1, -1, -1));
    }
  };

  // Four areas, each clipped so that scrolled cells never paint over the frozen ones.
  struct Area {
    int r0, r1, c0, c1;
    QRect clip;
  };
  const int ox = area.left();
  const int oy = area.top();
  // If the headers are larger than the view, the scrolled part gets size 0 and the frozen part is
  // cut to the view; areas with an empty clip are skipped.
  const int restW = std::max(0, area.width() - fw);
  const int restH = std::max(0, area.height() - fh);
  const int frozenW = std::min(fw, area.width());
  const int frozenH = std::min(fh, area.height());
  const Area areas[] = {
      {d->fixedRows, d->rows, d->fixedCols, d->cols, QRect(ox + fw, oy + fh, restW, restH)},
      {0, d->fixedRows, d->fixedCols, d->cols, QRect(ox + fw, oy, restW, frozenH)},
      {d->fixedRows, d->rows, 0, d->fixedCols, QRect(ox, oy + fh, frozenW, restH)},
      {0, d->fixedRows, 0, d->fixedCols, QRect(ox, oy, frozenW, frozenH)},
  };
  for (const Area& a : areas) {
    if (a.clip.width() <= 0 || a.clip.height() <= 0) continue;
    p.save();
    p.setClipRect(a.clip);
    // A merge is met once for each cell it covers; remembering those already drawn keeps it to one
    // drawing.
    std::vector<const CCellRange*> drawn;
    for (int r = a.r0; r < a.r1; ++r) {
      const int y = d->RowY(r);
      if (y > a.clip.bottom() || y + d->rowHeights[r] < a.clip.top()) {
        // A merge starting above the visible rows still has to be drawn.
        bool keep = false;
        for (const auto& m : d->merges)
          if (m.GetMinRow() <= r && m.GetMaxRow() >= r) keep = true;
        if (!keep) continue;
      }
      for (int c = a.c0; c < a.c1; ++c) {
        // Merges are looked at before the test for visible columns, because one whose first
        // columns have scrolled away can still reach into view.
        if (const CCellRange* m = d->MergeOf(r, c)) {
          if (std::find(drawn.begin(), drawn.end(), m) != drawn.end()) continue;
          drawn.push_back(m);
          drawCell(m->GetMinRow(), m->GetMinCol(), d->RangeRect(*m));
          continue;
        }
        const int x = d->ColX(c);
        if (x > a.clip.right() || x + d->colWidths[c] < a.clip.left()) continue;
        drawCell(r, c, d->RangeRect(CCellRange(r, c, r, c)));
      }
    }
    p.restore();
  }
  // The corner between the scroll bars, and the frame.
  if (hbar->isVisible() && vbar->isVisible())
    p.fillRect(QRect(vbar->x(), hbar->y(), vbar->width(), hbar->height()), palette().window());
  if (d->border > 0) {
    p.setPen(ToColor(GetSysColor(COLOR_3DSHADOW)));
    p.setBrush(Qt::NoBrush);
    // A rectangle drawn with a 1-pixel pen covers one pixel more to the right and below, hence the
    // -1.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
  }
}

// ---------------------------------------------------------------------------------------------
CGridCtrl::CGridCtrl(int nRows, int nCols, int nFixedRows, int nFixedCols) : m_impl(std::make_unique<Impl>()) {
  // Set before Resize, because the cells made there are given this pointer.
  m_impl->self = this;
  m_impl->fixedRows = std::max(0, nFixedRows);
  m_impl->fixedCols = std::max(0, nFixedCols);
  m_impl->Resize(std::max(0, nRows), std::max(0, nCols));
  // Fixed counts are limited to what exists: 3 fixed rows in a grid of 2 rows become 2. Negative
  // counts are taken as 0.
  m_impl->fixedRows = std::min(std::max(0, nFixedRows), m_impl->rows);
  m_impl->fixedCols = std::min(std::max(0, nFixedCols), m_impl->cols);
}

// The editors go first, as they were given a pointer to this grid. The widget is then unhooked in
// both directions, its destroyed signal and its grid pointer, before DestroyWindow; events that
// still reach it afterwards find no grid.
CGridCtrl::~CGridCtrl() {
  m_impl->editor.reset();
  m_impl->endedEditors.clear();
  if (m_impl->widget) {
    QObject::disconnect(m_impl->widgetGone);
    m_impl->widget->Detach();
    m_impl->widget = nullptr;
  }
  DestroyWindow();
}

BOOL CGridCtrl::Create(const RECT& rect, CWnd* pParentWnd, UINT nID, DWORD dwStyle) {
  return CWnd::Create("MFCGridCtrl", "", dwStyle, rect, pParentWnd, nID);
}

QWidget* CGridCtrl::CreateWidget(const CREATESTRUCT& cs, QWidget* parentWidget) {
  // Either style gives the frame of one pixel. The data area and the layout then start at 1
  // instead of 0 on both axes.
  m_impl->border = (cs.style & WS_BORDER) || (cs.dwExStyle & WS_EX_CLIENTEDGE) ? 1 : 0;
  m_impl->widget = new GridWidget(parentWidget, this);
  m_impl->widgetGone =
      QObject::connect(m_impl->widget, &QObject::destroyed, [impl = m_impl.get()] { impl->widget = nullptr; });
  // EnableDragAndDrop may have been called before the widget existed; its setting is applied here.
  m_impl->widget->setAcceptDrops(m_impl->dragDrop);
  return m_impl->widget;
}

// Claims Tab, the arrows, Enter and characters, which a dialog would otherwise use to move between
// its controls and press its default button.
UINT CGridCtrl::OnGetDlgCode() { return DLGC_WANTALLKEYS | DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_WANTTAB; }

// --- rows and columns
int CGridCtrl::GetRowCount() const { return m_impl->rows; }
int CGridCtrl::GetColumnCount() const { return m_impl->cols; }
int CGridCtrl::GetFixedRowCount() const { return m_impl->fixedRows; }
int CGridCtrl::GetFixedColumnCount() const { return m_impl->fixedCols; }

BOOL CGridCtrl::SetRowCount(int nRows) {
  if (nRows < 0) return FALSE;
  // Must come before the resize: the end of an edit writes its text to a cell that the resize may
  // remove.
  EndEditing();
  m_impl->Resize(nRows, m_impl->cols);
  m_impl->LayoutChanged();
  return TRUE;
}

BOOL CGridCtrl::SetColumnCount(int nCols) {
  if (nCols < 0) return FALSE;
  EndEditing();
  m_impl->Resize(m_impl->rows, nCols);
  m_impl->LayoutChanged();
  return TRUE;
}

BOOL CGridCtrl::SetFixedRowCount(int nFixedRows) {
  if (nFixedRows < 0) return FALSE;
  EndEditing();
  // More headers than rows adds rows instead of failing: asking for 3 fixed rows in a grid of 1
  // row gives 3 rows, all of them fixed.
  if (nFixedRows > m_impl->rows) m_impl->Resize(nFixedRows, m_impl->cols);
  m_impl->fixedRows = nFixedRows;
  m_impl->LayoutChanged();
  return TRUE;
}

BOOL CGridCtrl::SetFixedColumnCount(int nFixedCols) {
  if (nFixedCols < 0) return FALSE;
  EndEditing();
  if (nFixedCols > m_impl->cols) m_impl->Resize(m_impl->rows, nFixedCols);
  m_impl->fixedCols = nFixedCols;
  m_impl->LayoutChanged();
  return TRUE;
}

// Puts a row of default cells before nRow and returns the index it got. A negative index or one
// past the end appends.
int CGridCtrl::InsertRow(const char* szHeading, int nRow) {
  Impl& d = *m_impl;
  // A grid without columns gets its first one here, so that the heading has a cell to go into.
  if (d.cols == 0) d.Resize(d.rows, 1);
  if (nRow < 0 || nRow > d.rows) nRow = d.rows;
  EndEditing();
  std::vector<std::unique_ptr<CGridCell>> row;
  for (int c = 0; c < d.cols; ++c) row.push_back(d.NewCell());
  d.cells.insert(d.cells.begin() + nRow, std::move(row));
  d.rowHeights.insert(d.rowHeights.begin() + nRow, d.defRowHeight);
  ++d.rows;
  // A row put among the fixed rows is one of them; one put inside a merged range widens it.
  if (nRow < d.fixedRows) ++d.fixedRows;
  for (auto& m : d.merges) {
    // Merges at or below the new row move down and one that it splits grows. Inserting at row 2
    // turns a merge of rows 2-3 into 3-4 and one of rows 1-2 into 1-3.
    if (m.GetMinRow() >= nRow)
      m.Set(m.GetMinRow() + 1, m.GetMinCol(), m.GetMaxRow() + 1, m.GetMaxCol());
    else if (m.GetMaxRow() >= nRow)
      m.Set(m.GetMinRow(), m.GetMinCol(), m.GetMaxRow() + 1, m.GetMaxCol());
  }
  // Without a focus cell the row is -1, which is below nRow, so it stays invalid. Focus and anchor
  // keep to their cells, whereas the selection is dropped.
  if (d.focus.row >= nRow) ++d.focus.row;
  if (d.anchor.row >= nRow) ++d.anchor.row;
  d.selection.Set();
  if (szHeading) d.cells[nRow][0]->SetText(szHeading);
  d.LayoutChanged();
  return nRow;
}

BOOL CGridCtrl::DeleteRow(int nRow) {
  Impl& d = *m_impl;
  if (nRow < 0 || nRow >= d.rows) return FALSE;
  EndEditing();
  d.cells.erase(d.cells.begin() + nRow);
  d.rowHeights.erase(d.rowHeights.begin() + nRow);
  --d.rows;
  if (nRow < d.fixedRows) --d.fixedRows;
  std::vector<CCellRange> kept;
  for (auto m : d.merges) {
    // A merge that covers the deleted row is dissolved, even if other rows of it remain; merges
    // further down move up by one.
    if (m.GetMinRow() <= nRow && m.GetMaxRow() >= nRow) continue;
    if (m.GetMinRow() > nRow) m.Set(m.GetMinRow() - 1, m.GetMinCol(), m.GetMaxRow() - 1, m.GetMaxCol());
    kept.push_back(m);
  }
  d.merges = kept;
  // The focus and the anchor of a Shift-click follow their rows; on the deleted row they go.
  for (CCellID* id : {&d.focus, &d.anchor}) {
    if (id->row == nRow) *id = CCellID();
    else if (id->row > nRow) --id->row;
  }
  d.selection.Set();
  d.LayoutChanged();
  return TRUE;
}

// Columns, widths and fixed counts go along with the rows, so the caller has to set the counts
// again. An InsertRow straight after this gives a grid of one column and no headers.
BOOL CGridCtrl::DeleteAllItems() {
  EndEditing();
  m_impl->merges.clear();
  m_impl->cells.clear();
  m_impl->rowHeights.clear();
  m_impl->colWidths.clear();
  m_impl->rows = m_impl->cols = m_impl->fixedRows = m_impl->fixedCols = 0;
  m_impl->focus = m_impl->anchor = CCellID();
  m_impl->selection.Set();
  m_impl->LayoutChanged();
  return TRUE;
}

// --- sizes
int CGridCtrl::GetRowHeight(int nRow) const {
  return nRow >= 0 && nRow < m_impl->rows ? m_impl->rowHeights[nRow] : -1;
}
BOOL CGridCtrl::SetRowHeight(int nRow, int nHeight) {
  if (nRow < 0 || nRow >= m_impl->rows || nHeight < 0) return FALSE;
  m_impl->rowHeights[nRow] = nHeight;
  m_impl->LayoutChanged();
  return TRUE;
}
int CGridCtrl::GetColumnWidth(int nCol) const {
  return nCol >= 0 && nCol < m_impl->cols ? m_impl->colWidths[nCol] : -1;
}
BOOL CGridCtrl::SetColumnWidth(int nCol, int nWidth) {
  if (nCol < 0 || nCol >= m_impl->cols) return FALSE;
  // A width that is too small is raised to the minimum and not refused; SetRowHeight in contrast
  // takes 0 and refuses negative heights.
  m_impl->colWidths[nCol] = std::max(nWidth, GRID_MIN_COLUMN_WIDTH);
  m_impl->LayoutChanged();
  return TRUE;
}
int CGridCtrl::GetFixedRowHeight() const { return m_impl->FixedHeight(); }
int CGridCtrl::GetFixedColumnWidth() const { return m_impl->FixedWidth(); }
long CGridCtrl::GetVirtualWidth() const { return m_impl->VirtualWidth(); }
long CGridCtrl::GetVirtualHeight() const { return m_impl->VirtualHeight(); }
// Applies to rows added from now on; existing ones keep their height. Page Up and Page Down and
// the step of the vertical scroll bar are reckoned by this height too.
void CGridCtrl::SetDefCellHeight(int nHeight) { m_impl->defRowHeight = std::max(1, nHeight); }
int CGridCtrl::GetDefCellHeight() const { return m_impl->defRowHeight; }
void CGridCtrl::SetDefCellWidth(int nWidth) { m_impl->defColWidth = std::max(GRID_MIN_COLUMN_WIDTH, nWidth); }
int CGridCtrl::GetDefCellWidth() const { return m_impl->defColWidth; }
void CGridCtrl::SetRowResize(BOOL bResize) { m_impl->rowResize = bResize != FALSE; }
BOOL CGridCtrl::GetRowResize() const { return m_impl->rowResize; }
void CGridCtrl::SetColumnResize(BOOL bResize) { m_impl->colResize = bResize != FALSE; }
BOOL CGridCtrl::GetColumnResize() const { return m_impl->colResize; }

// --- cells
CGridCell* CGridCtrl::GetCell(int nRow, int nCol) const { return m_impl->Cell(nRow, nCol); }

BOOL CGridCtrl::SetCellType(int nRow, int nCol, GridCellFactory factory) {
  Impl& d = *m_impl;
  if (!d.Valid(nRow, nCol) || !factory) return FALSE;
  // The edit has to end while the old cell is still there to take its text.
  if (d.editCell == CCellID(nRow, nCol)) EndEditing();
  std::unique_ptr<CGridCell> cell = d.NewCell(factory);
  // Text, format, state and the other common attributes move to the new kind. What belongs to one
  // kind, such as the choices of a combo, is taken over just between cells of that kind.
  cell->CopyAttributes(*d.cells[nRow][nCol]);
  cell->SetGrid(this);
  // Deletes the old cell, so a pointer got earlier from GetCell for this position is dead
  // afterwards.
  d.cells[nRow][nCol] = std::move(cell);
  RedrawCell(nRow, nCol);
  return TRUE;
}

void CGridCtrl::SetDefaultCellType(GridCellFactory factory) {
  // Null brings back the plain text cell. Cells that exist already keep their kind.
  m_impl->defaultFactory = factory ? factory : &CGridCell::CreateObject;
}

BOOL CGridCtrl::SetItemText(int nRow, int nCol, const char* szText) {
  CGridCell* cell = GetCell(nRow, nCol);
  if (!cell) return FALSE;
  // A date or time cell ignores this, since its text follows its time; TRUE is returned all the
  // same. The modified flag is not set, because this is the program's change and not an edit.
  cell->SetText(szText);
  RedrawCell(nRow, nCol);
  return TRUE;
}
std::string CGridCtrl::GetItemText(int nRow, int nCol) const {
  const CGridCell* cell = GetCell(nRow, nCol);
  return cell ? cell->GetText() : std::string();
}

// Each setter made by this macro returns FALSE outside the grid, else changes one cell and redraws
// it. The position is used as given: on a merge, address the top left cell, as values set on a
// covered cell are not shown.
#define VRLM_GRID_SETTER(Name, Method, Type)               \
  BOOL CGridCtrl::Name(int nRow, int nCol, Type value) {   \
    CGridCell* cell = GetCell(nRow, nCol);                 \
    if (!cell) return FALSE;                               \
    cell->Method(value);                                   \
    RedrawCell(nRow, nCol);                                \
    return TRUE;                                           \
  }
VRLM_GRID_SETTER(SetItemData, SetData, LPARAM)
VRLM_GRID_SETTER(SetItemFormat, SetFormat, UINT)
VRLM_GRID_SETTER(SetItemImage, SetImage, int)
VRLM_GRID_SETTER(SetItemBkColour, SetBackClr, COLORREF)
VRLM_GRID_SETTER(SetItemFgColour, SetTextClr, COLORREF)
VRLM_GRID_SETTER(SetItemFont, SetFont, const LOGFONT*)
VRLM_GRID_SETTER(SetItemToolTip, SetTipText, const char*)
#undef VRLM_GRID_SETTER

LPARAM CGridCtrl::GetItemData(int nRow, int nCol) const {
  // The getters answer a position outside the grid with a neutral value, such as 0, -1 for the
  // image or CLR_DEFAULT, which can look like a real one; IsValid tells the two apart.
  const CGridCell* cell = GetCell(nRow, nCol);
  return cell ? cell->GetData() : 0;
}
UINT CGridCtrl::GetItemFormat(int nRow, int nCol) const {
  const CGridCell* cell = GetCell(nRow, nCol);
  return cell ? cell->GetFormat() : 0;
}
int CGridCtrl::GetItemImage(int nRow, int nCol) const {
  const CGridCell* cell = GetCell(nRow, nCol);
  return cell ? cell->GetImage() : -1;
}
COLORREF CGridCtrl::GetItemBkColour(int nRow, int nCol) const {
  const CGridCell* cell = GetCell(nRow, nCol);
  return cell ? cell->GetBackClr() : CLR_DEFAULT;
}
COLORREF CGridCtrl::GetItemFgColour(int nRow, int nCol) const {
  const CGridCell* cell = GetCell(nRow, nCol);
  return cell ? cell->GetTextClr() : CLR_DEFAULT;
}
std::string CGridCtrl::GetItemToolTip(int nRow, int nCol) const {
  const CGridCell* cell = GetCell(nRow, nCol);
  return cell ? cell->GetTipText() : std::string();
}

BOOL CGridCtrl::SetItemState(int nRow, int nCol, UINT nState) {
  CGridCell* cell = GetCell(nRow, nCol);
  if (!cell) return FALSE;
  Impl& d = *m_impl;
  // Header, focus and selection bits are facts about the grid, not the cell. They are stripped so
  // that no stale copy is stored, and GetItemState works them out afresh.
  const UINT keep = nState & ~(GVIS_FIXED | GVIS_FIXEDROW | GVIS_FIXEDCOL | GVIS_FOCUSED | GVIS_SELECTED);
  cell->SetState(keep);
  // Focus and selection can be switched on through the state but not off: leaving the bits out
  // changes neither.
  if (nState & GVIS_FOCUSED) d.focus = d.Origin(nRow, nCol);
  if (nState & GVIS_SELECTED) {
    const CCellRange span = d.Span(nRow, nCol);
    if (d.selection.IsValid()) {
      // The grid has one selection rectangle, so adding a cell takes the box round both. With (1,
      // 1) selected, adding (3, 2) selects rows 1-3 of columns 1-2.
      d.SelectRange(CCellRange(std::min(d.selection.GetMinRow(), span.GetMinRow()),
                               std::min(d.selection.GetMinCol(), span.GetMinCol()),
                               std::max(d.selection.GetMaxRow(), span.GetMaxRow()),
                               std::max(d.selection.GetMaxCol(), span.GetMaxCol())));
    } else {
      d.SelectRange(span);
    }
  }
  RedrawCell(nRow, nCol);
  return TRUE;
}

UINT CGridCtrl::GetItemState(int nRow, int nCol) const {
  const CGridCell* cell = GetCell(nRow, nCol);
  if (!cell) return 0;
  const Impl& d = *m_impl;
  UINT state = cell->GetState();
  if (nRow < d.fixedRows) state |= GVIS_FIXED | GVIS_FIXEDROW;
  if (nCol < d.fixedCols) state |= GVIS_FIXED | GVIS_FIXEDCOL;
  // Comparing origins makes each cell of a merge report the focus, not just its top left one.
  if (d.focus.IsValid() && d.Origin(nRow, nCol) == d.Origin(d.focus.row, d.focus.col)) state |= GVIS_FOCUSED;
  if (d.Selected(nRow, nCol)) state |= GVIS_SELECTED;
  return state;
}

void CGridCtrl::SetImageList(CImageList* pList) {
  m_impl->images = pList;
  m_impl->Repaint();
}
CImageList* CGridCtrl::GetImageList() const { return m_impl->images; }

BOOL CGridCtrl::IsValid(int nRow, int nCol) const { return m_impl->Valid(nRow, nCol); }
// Testing the far corner is enough, since range.IsValid() already makes the near corner
// non-negative and no greater than the far one.
BOOL CGridCtrl::IsValid(const CCellRange& range) const {
  return range.IsValid() && m_impl->Valid(range.GetMaxRow(), range.GetMaxCol());
}
BOOL CGridCtrl::IsCellFixed(int nRow, int nCol) const { return m_impl->Valid(nRow, nCol) && m_impl->Fixed(nRow, nCol); }

// Headers and a grid switched to non-editable refuse; a covered cell follows the read-only state
// of its merge's top left cell. The kind of the cell is not looked at, so a check cell counts as
// editable and callers that want text must test the kind themselves.
BOOL CGridCtrl::IsCellEditable(int nRow, int nCol) const {
  const Impl& d = *m_impl;
  if (!d.Valid(nRow, nCol) || d.Fixed(nRow, nCol) || !d.editable) return FALSE;
  const CCellID origin = d.Origin(nRow, nCol);
  const CGridCell* cell = d.Cell(origin.row, origin.col);
  return cell && !(cell->GetState() & GVIS_READONLY);
}

BOOL CGridCtrl::IsCellSelected(int nRow, int nCol) const { return m_impl->Selected(nRow, nCol); }

BOOL CGridCtrl::IsCellVisible(int nRow, int nCol) const {
  const Impl& d = *m_impl;
  if (!d.Valid(nRow, nCol)) return FALSE;
  const CRect rc = d.RangeRect(d.Span(nRow, nCol));
  const CRect area = d.ClientArea();
  CRect visible;
  CRect limits = area;
  // A scrolled cell can lie beneath the headers. Cutting the area back by their size keeps such a
  // cell from counting as visible; beyond that, a partly visible cell is enough.
  if (nRow >= d.fixedRows) limits.top = std::max(limits.top, static_cast<LONG>(d.border + d.FixedHeight()));
  if (nCol >= d.fixedCols) limits.left = std::max(limits.left, static_cast<LONG>(d.border + d.FixedWidth()));
  return visible.IntersectRect(rc, limits) ? TRUE : FALSE;
}

BOOL CGridCtrl::GetModified(int nRow, int nCol) const {
  // A negative index asks for the flag of the grid as a whole.
  if (nRow < 0 || nCol < 0) return m_impl->modified;
  return (GetItemState(nRow, nCol) & GVIS_MODIFIED) != 0;
}

// Marking one cell marks the grid too, but clearing one cell leaves the grid's flag, as others may
// still be changed. Without a cell, clearing resets the grid and its cells, while setting touches
// the grid's flag alone.
void CGridCtrl::SetModified(BOOL bModified, int nRow, int nCol) {
  Impl& d = *m_impl;
  if (nRow >= 0 && nCol >= 0) {
    if (CGridCell* cell = GetCell(nRow, nCol))
      cell->SetState(bModified ? (cell->GetState() | GVIS_MODIFIED) : (cell->GetState() & ~GVIS_MODIFIED));
    if (bModified) d.modified = true;
    return;
  }
  d.modified = bModified != FALSE;
  if (!bModified)
    for (auto& row : d.cells)
      for (auto& cell : row) cell->SetState(cell->GetState() & ~GVIS_MODIFIED);
}

// --- merged cells
BOOL CGridCtrl::MergeCells(int nStartRow, int nStartCol, int nEndRow, int nEndCol) {
  return MergeCells(CCellRange(nStartRow, nStartCol, nEndRow, nEndCol));
}

BOOL CGridCtrl::MergeCells(const CCellRange& range) {
  Impl& d = *m_impl;
  // A single cell is refused: it would be a merge without effect that blocks later ones.
  if (!IsValid(range) || range.Count() < 2) return FALSE;
  // A merged cell lies wholly in the frozen part or wholly in the scrolled part.
  const bool rowsFixed = range.GetMinRow() < d.fixedRows;
  const bool colsFixed = range.GetMinCol() < d.fixedCols;
  if (rowsFixed != (range.GetMaxRow() < d.fixedRows) || colsFixed != (range.GetMaxCol() < d.fixedCols))
    return FALSE;
  for (const auto& m : d.merges)
    if (m.Intersects(range)) return FALSE;
  EndEditing();
  d.merges.push_back(range);
  // A focus on a cell that is now covered moves to the top left cell, and the selection grows
  // until it no longer cuts the new merge.
  if (d.focus.IsValid()) d.focus = d.Origin(d.focus.row, d.focus.col);
  if (d.selection.IsValid()) d.selection = d.WidenToMerges(d.selection);
  d.Repaint();
  return TRUE;
}

// The position may be that of a covered cell. Merging does not alter the cells, so the ones that
// were covered show their own contents again.
void CGridCtrl::UnMergeCells(int nRow, int nCol) {
  Impl& d = *m_impl;
  d.merges.erase(std::remove_if(d.merges.begin(), d.merges.end(),
                                [&](const CCellRange& m) { return m.InRange(nRow, nCol); }),
                 d.merges.end());
  d.Repaint();
}

// A cell without a merge gives a range of itself; a position outside the grid gives an invalid
// range.
CCellRange CGridCtrl::GetMergedRange(int nRow, int nCol) const {
  if (!m_impl->Valid(nRow, nCol)) return CCellRange();
  return m_impl->Span(nRow, nCol);
}

BOOL CGridCtrl::IsMergedCell(int nRow, int nCol) const { return m_impl->MergeOf(nRow, nCol) != nullptr; }

// --- behaviour and look
void CGridCtrl::SetEditable(BOOL bEditable) { m_impl->editable = bEditable != FALSE; }
BOOL CGridCtrl::IsEditable() const { return m_impl->editable; }
void CGridCtrl::EnableSelection(BOOL bEnable) {
  m_impl->selectable = bEnable != FALSE;
  if (!bEnable) ResetSelectedRange();
}
BOOL CGridCtrl::IsSelectable() const { return m_impl->selectable; }
// Takes effect with the next selection; the present one is not stretched to whole rows.
void CGridCtrl::SetListMode(BOOL bEnable) { m_impl->listMode = bEnable != FALSE; }
BOOL CGridCtrl::GetListMode() const { return m_impl->listMode; }
void CGridCtrl::SetSingleRowSelection(BOOL bSingle) { m_impl->singleRow = bSingle != FALSE; }
BOOL CGridCtrl::GetSingleRowSelection() const { return m_impl->singleRow; }
void CGridCtrl::EnableDragAndDrop(BOOL bAllow) {
  m_impl->dragDrop = bAllow != FALSE;
  if (m_impl->widget) m_impl->widget->setAcceptDrops(m_impl->dragDrop);
}
BOOL CGridCtrl::GetDragAndDrop() const { return m_impl->dragDrop; }
void CGridCtrl::SetEnterAsDoubleClick(BOOL bEnable) { m_impl->enterAsDblClick = bEnable != FALSE; }
BOOL CGridCtrl::GetEnterAsDoubleClick() const { return m_impl->enterAsDblClick; }
void CGridCtrl::SetExitOnArrows(BOOL bExit) { m_impl->exitOnArrows = bExit != FALSE; }
BOOL CGridCtrl::GetExitOnArrows() const { return m_impl->exitOnArrows; }
void CGridCtrl::EnableTitleTips(BOOL bEnable) { m_impl->titleTips = bEnable != FALSE; }
void CGridCtrl::SetGridLines(int nWhichLines) {
  m_impl->gridLines = nWhichLines;
  m_impl->Repaint();
}
int CGridCtrl::GetGridLines() const { return m_impl->gridLines; }

// The colour is stored as given and CLR_DEFAULT is resolved in paintEvent, so the getter may
// return CLR_DEFAULT and not the colour seen on screen.
#define VRLM_GRID_COLOUR(Set, Get, field) \
  void CGridCtrl::Set(COLORREF clr) {     \
    m_impl->field = clr;                  \
    m_impl->Repaint();                    \
  }                                       \
  COLORREF CGridCtrl::Get() const { return m_impl->field; }
VRLM_GRID_COLOUR(SetTextColor, GetTextColor, textClr)
VRLM_GRID_COLOUR(SetTextBkColor, GetTextBkColor, textBkClr)
VRLM_GRID_COLOUR(SetBkColor, GetBkColor, bkClr)
VRLM_GRID_COLOUR(SetFixedTextColor, GetFixedTextColor, fixedTextClr)
VRLM_GRID_COLOUR(SetFixedBkColor, GetFixedBkColor, fixedBkClr)
VRLM_GRID_COLOUR(SetGridLineColor, GetGridLineColor, lineClr)
VRLM_GRID_COLOUR(SetSelectedBkColor, GetSelectedBkColor, selBkClr)
#undef VRLM_GRID_COLOUR

// --- focus cell and selection
CCellID CGridCtrl::GetFocusCell() const { return m_impl->focus; }

// Moves focus and anchor alone: no scrolling, no change to the selection and no message to the
// parent, unlike MoveFocusTo. A position outside the grid removes the focus; the previous focus
// cell is returned.
CCellID CGridCtrl::SetFocusCell(int nRow, int nCol) {
  Impl& d = *m_impl;
  const CCellID old = d.focus;
  if (d.Valid(nRow, nCol))
    d.focus = d.Origin(nRow, nCol);
  else
    d.focus = CCellID();
  d.anchor = d.focus;
  d.Repaint();
  return old;
}

CCellRange CGridCtrl::GetSelectedRange() const { return m_impl->selection; }

void CGridCtrl::SetSelectedRange(int nMinRow, int nMinCol, int nMaxRow, int nMaxCol, BOOL) {
  SetSelectedRange(CCellRange(nMinRow, nMinCol, nMaxRow, nMaxCol));
}

void CGridCtrl::SetSelectedRange(const CCellRange& range, BOOL) {
  // A bad range clears the selection, and so does a call while selecting is switched off.
  if (!m_impl->selectable || !IsValid(range)) {
    m_impl->selection.Set();
  } else {
    m_impl->SelectRange(range);
  }
  m_impl->Repaint();
}

void CGridCtrl::ResetSelectedRange() {
  m_impl->selection.Set();
  m_impl->Repaint();
}

// Counts positions, so the covered cells of a merge are included: a selected merge of 2 by 3
// counts 6.
int CGridCtrl::GetSelectedCount() const { return m_impl->selection.Count(); }

// For calls from the program: it ends an edit, scrolls the cell into view and takes the keyboard
// focus, but sends no GVN_SELCHANGING or GVN_SELCHANGED.
BOOL CGridCtrl::SelectCellAndFocus(int nRow, int nCol) {
  Impl& d = *m_impl;
  if (!d.Valid(nRow, nCol)) return FALSE;
  EndEditing();
  const CCellID origin = d.Origin(nRow, nCol);
  d.focus = d.anchor = origin;
  if (d.selectable) d.SelectRange(d.Span(origin.row, origin.col));
  EnsureVisible(origin.row, origin.col);
  if (IsWindow()) SetFocus();
  d.Repaint();
  return TRUE;
}

// Searches after the given cell, never at it, so feeding each result back in walks through the
// matches. Starting from -1, -1 without a direction covers the whole grid, headers included.
CCellID CGridCtrl::GetNextItem(const CCellID& cell, UINT nFlags) const {
  const Impl& d = *m_impl;
  // The low byte is compared with the item state, and all the bits asked for must be set. The
  // direction is taken from separate flags.
  const UINT want = nFlags & 0xFF;
  auto matches = [&](int r, int c) { return want == GVNI_ALL || (GetItemState(r, c) & want) == want; };
  if (!(nFlags & (GVNI_ABOVE | GVNI_BELOW | GVNI_TOLEFT | GVNI_TORIGHT))) {
    // Whole grid, row by row, after the cell.
    for (int r = std::max(0, cell.row); r < d.rows; ++r)
      for (int c = (r == cell.row ? cell.col + 1 : 0); c < d.cols; ++c)
        if (c >= 0 && matches(r, c)) return CCellID(r, c);
    return CCellID();
  }
  // With opposite flags, below wins over above and right over left. One flag of each axis makes
  // the search run along a diagonal.
  const int dr = (nFlags & GVNI_BELOW) ? 1 : (nFlags & GVNI_ABOVE) ? -1 : 0;
  const int dc = (nFlags & GVNI_TORIGHT) ? 1 : (nFlags & GVNI_TOLEFT) ? -1 : 0;
  int r = cell.row + dr;
  int c = cell.col + dc;
  while (d.Valid(r, c)) {
    if (matches(r, c)) return CCellID(r, c);
    r += dr;
    c += dc;
  }
  return CCellID();
}

// --- geometry
BOOL CGridCtrl::GetCellRect(int nRow, int nCol, RECT* pRect) const {
  const Impl& d = *m_impl;
  // On FALSE the caller's rectangle is left as it was. On TRUE it is that of the whole merge and
  // may reach beyond the visible part.
  if (!pRect || !d.Valid(nRow, nCol) || !IsCellVisible(nRow, nCol)) return FALSE;
  *pRect = d.RangeRect(d.Span(nRow, nCol));
  return TRUE;
}

CCellID CGridCtrl::GetCellFromPt(POINT point, BOOL bAllowFixedCellCheck) const {
  const Impl& d = *m_impl;
  const CRect area = d.ClientArea();
  // Points on the border or the scroll bars belong to no cell.
  if (!area.PtInRect(point)) return CCellID();
  const int r = d.RowAt(point.y);
  const int c = d.ColAt(point.x);
  if (r < 0 || c < 0) return CCellID();
  if (!bAllowFixedCellCheck && d.Fixed(r, c)) return CCellID();
  return d.Origin(r, c);
}

int CGridCtrl::HitTest(POINT point, CCellID* pCell) const {
  const Impl& d = *m_impl;
  const CCellID cell = GetCellFromPt(point);
  if (pCell) *pCell = cell;
  // The lines are asked before the cells, because they run within the header cells and would
  // otherwise not be found. Whether resizing is enabled plays no part here.
  if (d.ColSizerAt(point) >= 0) return GVHT_COLSIZER;
  if (d.RowSizerAt(point) >= 0) return GVHT_ROWSIZER;
  if (!cell.IsValid()) {
    const CRect area = d.ClientArea();
    if (point.x < area.left) return GVHT_LEFT;
    if (point.x >= area.right) return GVHT_RIGHT;
    if (point.y < area.top) return GVHT_ABOVE;
    // Also the answer for a point inside the client area but beyond the last row or column.
    return GVHT_BELOW;
  }
  if (cell.row < d.fixedRows && cell.col < d.fixedCols) return GVHT_TOPLEFT;
  if (cell.row < d.fixedRows) return GVHT_COLHDR;
  if (cell.col < d.fixedCols) return GVHT_ROWHDR;
  return GVHT_DATA;
}

void CGridCtrl::EnsureVisible(int nRow, int nCol) {
  Impl& d = *m_impl;
  if (!d.Valid(nRow, nCol) || !d.widget) return;
  // setValue is limited to the present range, so the ranges must first match the current sizes.
  d.widget->UpdateScrollBars();
  const CCellRange span = d.Span(nRow, nCol);
  const QRect area = d.widget->DataArea();
  // Headers do not scroll, so the bar moves for scrolled columns alone. A changed value ends an
  // open edit through the valueChanged handler.
  if (span.GetMinCol() >= d.fixedCols)
    d.widget->hbar->setValue(Impl::ScrollToShow(d.ColAxis(), span.GetMinCol(), span.GetMaxCol(), area.width()));
  if (span.GetMinRow() >= d.fixedRows)
    d.widget->vbar->setValue(Impl::ScrollToShow(d.RowAxis(), span.GetMinRow(), span.GetMaxRow(), area.height()));
}

CCellID CGridCtrl::GetTopleftNonFixedCell() const {
  const Impl& d = *m_impl;
  // Looks at the first pixel after the headers. If nothing lies there, the fixed counts are
  // returned, which need not name an existing cell.
  const int r = d.RowAt(d.border + d.FixedHeight());
  const int c = d.ColAt(d.border + d.FixedWidth());
  return CCellID(r < 0 ? d.fixedRows : r, c < 0 ? d.fixedCols : c);
}

// --- drawing
void CGridCtrl::Refresh() { m_impl->LayoutChanged(); }

BOOL CGridCtrl::RedrawCell(int nRow, int nCol) {
  if (!m_impl->Valid(nRow, nCol)) return FALSE;
  if (m_impl->widget) {
    const CRect rc = m_impl->RangeRect(m_impl->Span(nRow, nCol));
    // One pixel more on both sides renews the lines where the cell meets its neighbours.
    m_impl->widget->update(QRect(rc.left, rc.top, rc.Width() + 1, rc.Height() + 1));
  }
  return TRUE;
}
BOOL CGridCtrl::RedrawRow(int nRow) {
  if (nRow < 0 || nRow >= m_impl->rows) return FALSE;
  m_impl->Repaint();
  return TRUE;
}
BOOL CGridCtrl::RedrawColumn(int nCol) {
  if (nCol < 0 || nCol >= m_impl->cols) return FALSE;
  m_impl->Repaint();
  return TRUE;
}

// --- notifications
LRESULT CGridCtrl::SendMessageToParent(int nRow, int nCol, UINT nMessage) const {
  CWnd* parent = GetParent();
  // 0 counts as consent, since the edit code takes just a negative answer as a refusal; a grid
  // without a parent can therefore be edited.
  if (!parent || !IsWindow()) return 0;
  NM_GRIDVIEW nm;
  nm.hdr.hwndFrom = m_hWnd;
  nm.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
  nm.hdr.code = nMessage;
  nm.iRow = nRow;
  nm.iColumn = nCol;
  // The record lives on this stack frame, so the parent may read it during the call but must not
  // keep the pointer.
  return parent->SendMessage(WM_NOTIFY, static_cast<WPARAM>(GetDlgCtrlID()), reinterpret_cast<LPARAM>(&nm));
}

// The way keys and mouse move the focus. GVN_SELCHANGING goes out with the old cell, then focus,
// selection and scroll position change, then GVN_SELCHANGED goes out with the new one. Both
// answers are ignored, so the parent cannot stop a move. Without an old focus cell the first
// message carries -1, -1.
void CGridCtrl::MoveFocusTo(int nRow, int nCol, BOOL bExtend) {
  Impl& d = *m_impl;
  if (!d.Valid(nRow, nCol)) return;
  const CCellID target = d.Origin(nRow, nCol);
  const CCellID old = d.focus;
  SendMessageToParent(old.row, old.col, GVN_SELCHANGING);
  d.focus = target;
  if (d.selectable) {
    if (bExtend && d.anchor.IsValid() && !d.singleRow) {
      // The anchor stays while the focus moves, so the rectangle can turn over: anchor (2, 2) and
      // target (4, 1) select rows 2-4 of columns 1-2.
      d.SelectRange(CCellRange(std::min(d.anchor.row, target.row), std::min(d.anchor.col, target.col),
                               std::max(d.anchor.row, target.row), std::max(d.anchor.col, target.col)));
    } else {
      d.anchor = target;
      d.SelectRange(d.Span(target.row, target.col));
    }
  } else {
    d.anchor = target;
  }
  EnsureVisible(target.row, target.col);
  d.Repaint();
  SendMessageToParent(target.row, target.col, GVN_SELCHANGED);
}

// --- keyboard
void CGridCtrl::OnKeyDown(UINT nChar, UINT, UINT) {
  Impl& d = *m_impl;
  const bool ctrl = KeyDown(VK_CONTROL);
  const bool shift = KeyDown(VK_SHIFT);
  // Clipboard keys come before the test for a focus cell, because copying and cutting go by the
  // selection.
  if (ctrl && (nChar == 'C' || nChar == VK_INSERT)) {
    OnEditCopy();
    return;
  }
  if ((ctrl && nChar == 'V') || (shift && nChar == VK_INSERT)) {
    OnEditPaste();
    return;
  }
  if (ctrl && nChar == 'X') {
    OnEditCut();
    return;
  }
  if (!d.focus.IsValid()) {
    // Start at the first data cell on a moving key.
    if (nChar == VK_DOWN || nChar == VK_RIGHT || nChar == VK_UP || nChar == VK_LEFT || nChar == VK_HOME ||
        nChar == VK_END || nChar == VK_PRIOR || nChar == VK_NEXT)
      MoveFocusTo(d.fixedRows, d.fixedCols);
    else
      Default();
    return;
  }
  // Moves down and right start from the far edge of the merge that holds the focus. From a merge
  // of rows 1-3, a step to row 2 would lead back to its origin in row 1 and the focus could not
  // get out.
  const CCellRange span = d.Span(d.focus.row, d.focus.col);
  int r = d.focus.row;
  int c = d.focus.col;
  const int firstRow = d.fixedRows;
  const int firstCol = d.fixedCols;
  const int lastRow = d.rows - 1;
  const int lastCol = d.cols - 1;
  auto visibleRows = [&]() {
    // A page is reckoned in rows of default height, not the real heights, and is at least one row,
    // so the key moves even in a very low grid.
    const int view = d.widget ? d.widget->DataArea().height() - d.FixedHeight() : 0;
    return std::max(1, view / std::max(1, d.defRowHeight));
  };
  switch (nChar) {
    case VK_DOWN:
      if (span.GetMaxRow() < lastRow) MoveFocusTo(span.GetMaxRow() + 1, c, shift);
      return;
    case VK_UP:
      // r is the top row of a merge, so one less already leaves it; the span is not needed in this
      // direction.
      if (r > firstRow) MoveFocusTo(r - 1, c, shift);
      return;
    case VK_RIGHT:
      if (span.GetMaxCol() < lastCol) MoveFocusTo(r, span.GetMaxCol() + 1, shift);
      return;
    case VK_LEFT:
      if (c > firstCol) MoveFocusTo(r, c - 1, shift);
      return;
    case VK_NEXT:
      MoveFocusTo(std::min(lastRow, r + visibleRows()), c, shift);
      return;
    case VK_PRIOR:
      MoveFocusTo(std::max(firstRow, r - visibleRows()), c, shift);
      return;
    case VK_HOME:
      if (ctrl)
        MoveFocusTo(firstRow, firstCol, shift);
      else
        MoveFocusTo(r, firstCol, shift);
      return;
    case VK_END:
      if (ctrl)
        MoveFocusTo(lastRow, lastCol, shift);
      else
        MoveFocusTo(r, lastCol, shift);
      return;
    case VK_TAB:
      // Tab runs on to the start of the next row and Shift+Tab to the end of the previous one; at
      // the last and first data cell they do nothing. Shift gives the direction here and is not
      // passed on as a wish to extend the selection, likewise for Enter below.
      if (shift) {
        if (c > firstCol)
          MoveFocusTo(r, c - 1);
        else if (r > firstRow)
          MoveFocusTo(r - 1, lastCol);
      } else {
        if (span.GetMaxCol() < lastCol)
          MoveFocusTo(r, span.GetMaxCol() + 1);
        else if (span.GetMaxRow() < lastRow)
          MoveFocusTo(span.GetMaxRow() + 1, firstCol);
      }
      return;
    case VK_RETURN:
      if (d.enterAsDblClick) {
        // Enter then stands for a double click to the parent: the focus stays and no editor opens
        // from here.
        SendMessageToParent(r, c, NM_DBLCLK);
        return;
      }
      if (shift) {
        if (r > firstRow) MoveFocusTo(r - 1, c);
      } else if (span.GetMaxRow() < lastRow) {
        MoveFocusTo(span.GetMaxRow() + 1, c);
      }
      return;
    case VK_F2:
      // The same key code as a mouse click passes, so the editor gets no typed character; -1, -1
      // stands for no mouse position.
      if (IsCellEditable(r, c)) OnEditCell(r, c, POINT{-1, -1}, VK_LBUTTON);
      return;
    case VK_DELETE:
      OnEditClear();
      return;
    case VK_SPACE: {
      CGridCell* cell = d.Cell(r, c);
      // Space is used up by a check cell even if it is read-only, so it does not go on as a
      // character.
      if (cell && cell->GetKind() == CGridCell::kCheck) {
        if (IsCellEditable(r, c)) OnToggleCheck(r, c);
        return;
      }
      Default();  // the blank then comes as WM_CHAR and opens the editor
      return;
    }
    default:
      Default();  // keys with a character go on as WM_CHAR
      return;
  }
}

void CGridCtrl::OnChar(UINT nChar, UINT, UINT) {
  Impl& d = *m_impl;
  // Combinations with Ctrl are commands and were dealt with in OnKeyDown.
  if (!d.focus.IsValid() || KeyDown(VK_CONTROL)) return;
  if (nChar < 32 || nChar == 127) return;  // control characters are keys, handled in OnKeyDown
  const CGridCell* cell = d.Cell(d.focus.row, d.focus.col);
  if (!cell || cell->GetKind() == CGridCell::kCheck) return;
  // The typed character is handed to the editor as its first key, so that typing over a cell does
  // not lose it.
  if (IsCellEditable(d.focus.row, d.focus.col)) OnEditCell(d.focus.row, d.focus.col, POINT{-1, -1}, nChar);
}

// --- mouse
void CGridCtrl::OnLButtonDown(UINT nFlags, POINT point) {
  Impl& d = *m_impl;
  if (IsWindow() && GetFocus() != this) SetFocus();
  d.downPoint = point;
  d.mouse = Impl::Mouse::None;
  // Sizing on the header lines.
  if (d.colResize) {
    const int col = d.ColSizerAt(point);
    if (col >= 0) {
      d.mouse = Impl::Mouse::SizeCol;
      d.sizeIndex = col;
      d.sizeStart = d.colWidths[col] - point.x;
      return;
    }
  }
  if (d.rowResize) {
    const int row = d.RowSizerAt(point);
    if (row >= 0) {
      d.mouse = Impl::Mouse::SizeRow;
      d.sizeIndex = row;
      d.sizeStart = d.rowHeights[row] - point.y;
      return;
    }
  }
  const CCellID cell = GetCellFromPt(point);
  d.downCell = cell;
  // A press beside the cells leaves focus and selection as they are.
  if (!cell.IsValid()) return;
  // A press on a header moves nothing; the release then reports it to the parent as NM_CLICK.
  if (d.Fixed(cell.row, cell.col)) return;
  // A click in the box of a check cell toggles it (whatever the text's read-only state).
  if (CGridCell* c = d.Cell(cell.row, cell.col); c && c->GetKind() == CGridCell::kCheck) {
    RECT rc;
    if (GetCellRect(cell.row, cell.col, &rc)) {
      if (d.CheckBoxRect(*c, CRect(rc)).PtInRect(point) && CanToggleByMouse(cell)) {
        // The focus moves first, so the parent hears of the new cell before the toggle. The mouse
        // mode stays None, so the release ends in a plain NM_CLICK.
        MoveFocusTo(cell.row, cell.col);
        OnToggleCheck(cell.row, cell.col);
        return;
      }
    }
  }
  // Has to be read before MoveFocusTo changes focus and selection. It is true when the cell was
  // already the whole selection, so a first click selects and a second one can edit or drag.
  const bool wasFocus = d.focus == cell && d.selection.Count() <= d.Span(cell.row, cell.col).Count();
  MoveFocusTo(cell.row, cell.col, (nFlags & MK_SHIFT) != 0);
  // Dragging goes before editing, yet nothing is lost: a release without enough movement opens the
  // editor from this state too.
  if (wasFocus && d.dragDrop)
    d.mouse = Impl::Mouse::PrepareDrag;
  else if (wasFocus && IsCellEditable(cell))
    d.mouse = Impl::Mouse::PrepareEdit;
  else
    d.mouse = Impl::Mouse::Select;
  d.focusBeforeDown = wasFocus;
}

BOOL CGridCtrl::CanToggleByMouse(const CCellID& cell) const {
  // Check boxes toggle by the mouse unless the cell is inactive.
  const auto* check = dynamic_cast<const CGridCellCheck*>(GetCell(cell.row, cell.col));
  // The cast gives null for a position outside the grid and for cells of another kind, and both
  // count as not toggling.
  return check && check->IsActive() && IsWindowEnabled();
}

void CGridCtrl::OnLButtonUp(UINT, POINT point) {
  Impl& d = *m_impl;
  const Impl::Mouse mode = d.mouse;
  // Reset before an editor opens or the parent is called, so that neither meets a mouse state that
  // is already over.
  d.mouse = Impl::Mouse::None;
  const CCellID cell = GetCellFromPt(point);
  if (mode == Impl::Mouse::SizeCol || mode == Impl::Mouse::SizeRow) return;
  // The release must be on the cell that was pressed; moving off it first calls the edit off. When
  // the editor is asked for, no NM_CLICK is sent; a read-only cell falls through to it.
  if ((mode == Impl::Mouse::PrepareEdit || mode == Impl::Mouse::PrepareDrag) && cell == d.downCell &&
      IsCellEditable(cell)) {
    OnEditCell(cell.row, cell.col, point, VK_LBUTTON);
    return;
  }
  if (cell.IsValid()) SendMessageToParent(cell.row, cell.col, NM_CLICK);
}

void CGridCtrl::OnLButtonDblClk(UINT, POINT point) {
  Impl& d = *m_impl;
  // A double click on a sizing line belongs to the line, not to the cell beneath it.
  if (d.ColSizerAt(point) >= 0 || d.RowSizerAt(point) >= 0) return;
  const CCellID cell = GetCellFromPt(point);
  if (!cell.IsValid()) return;
  SendMessageToParent(cell.row, cell.col, NM_DBLCLK);
  // Looked up after the message, with editor and widget tested again, because the parent may have
  // changed the grid, opened an editor or closed the window in its answer.
  const CGridCell* c = d.Cell(cell.row, cell.col);
  if (c && c->GetKind() != CGridCell::kCheck && IsCellEditable(cell) && !d.editor && d.widget)
    OnEditCell(cell.row, cell.col, point, VK_LBUTTON);
}

void CGridCtrl::OnRButtonDown(UINT, POINT point) {
  const CCellID cell = GetCellFromPt(point);
  // A right click inside the selection leaves it whole, so that a menu can act on it; outside, the
  // clicked cell is selected first.
  if (cell.IsValid() && !m_impl->Fixed(cell.row, cell.col) && !m_impl->Selected(cell.row, cell.col))
    MoveFocusTo(cell.row, cell.col);
}

void CGridCtrl::OnRButtonUp(UINT, POINT point) {
  const CCellID cell = GetCellFromPt(point);
  // Sent beside the cells as well, then with row and column -1.
  SendMessageToParent(cell.row, cell.col, NM_RCLICK);
}

void CGridCtrl::OnMouseMove(UINT nFlags, POINT point) {
  Impl& d = *m_impl;
  if (d.widget) {
    const bool col = d.colResize && d.ColSizerAt(point) >= 0;
    const bool row = d.rowResize && d.RowSizerAt(point) >= 0;
    // A resize in progress keeps its cursor even when the pointer has run off the line, for
    // example at the minimum width.
    if (d.mouse == Impl::Mouse::SizeCol || col)
      d.widget->setCursor(Qt::SplitHCursor);
    else if (d.mouse == Impl::Mouse::SizeRow || row)
      d.widget->setCursor(Qt::SplitVCursor);
    else
      d.widget->unsetCursor();
  }
  if (!(nFlags & MK_LBUTTON)) return;
  switch (d.mouse) {
    case Impl::Mouse::SizeCol:
      SetColumnWidth(d.sizeIndex, d.sizeStart + point.x);
      return;
    case Impl::Mouse::SizeRow:
      // Dragging stops at a height of 1; SetRowHeight would refuse a negative one.
      SetRowHeight(d.sizeIndex, std::max(1, static_cast<int>(d.sizeStart + point.y)));
      return;
    case Impl::Mouse::Select: {
      const CCellID cell = GetCellFromPt(point, FALSE);
      // Movement within the focus cell is ignored, so the parent is not sent a message for each
      // pixel. Headers were already left out above, so a drag cannot select them.
      if (cell.IsValid() && !(cell == d.focus) && d.selectable && !d.singleRow)
        MoveFocusTo(cell.row, cell.col, TRUE);
      return;
    }
    case Impl::Mouse::PrepareDrag: {
      // The travel on both axes is added up and compared with the system's drag distance, so a
      // slightly shaky click is still a click.
      if (std::abs(point.x - d.downPoint.x) + std::abs(point.y - d.downPoint.y) < QApplication::startDragDistance())
        return;
      // Cleared before the drag starts, so that a release afterwards does not open the editor.
      d.mouse = Impl::Mouse::None;
      // The parent hears of the drag before the text is fetched, so what it changes in the cell is
      // still carried along.
      SendMessageToParent(d.focus.row, d.focus.col, GVN_BEGINDRAG);
      const std::string text = GetDragText();
      if (text.empty() || !d.widget) return;
      auto* drag = new QDrag(d.widget);
      auto* mime = new QMimeData;
      mime->setText(ToQ(text));
      // The drag object takes over the mime data and is itself deleted by Qt when the drag is
      // over.
      drag->setMimeData(mime);
      // Runs until the drop. Copying is the one action offered, so the source cell keeps its
      // value.
      drag->exec(Qt::CopyAction);
      return;
    }
    default:
      return;
  }
}

// --- editing
void CGridCtrl::OnEditCell(int nRow, int nCol, POINT, UINT nChar) {
  Impl& d = *m_impl;
  // An edit opens in a fixed order: check the cell, close an older editor, scroll into view, ask
  // the parent, then create and start the editor for the cell's kind. A refusal before the editor
  // is created leaves the cell unmarked.
  if (!IsCellEditable(nRow, nCol) || !d.widget) return;
  const CCellID origin = d.Origin(nRow, nCol);
  nRow = origin.row;
  nCol = origin.col;
  CGridCell* cell = d.Cell(nRow, nCol);
  if (!cell) return;
  if (cell->GetKind() == CGridCell::kCheck) {
    // A check cell has no editor; the space toggles it and other keys do nothing.
    if (nChar == VK_SPACE) OnToggleCheck(nRow, nCol);
    return;
  }
  if (d.editor) EndEditing();
  // Has to happen before the editor opens, because scrolling later would end the edit at once.
  EnsureVisible(nRow, nCol);
  RECT rc;
  if (!GetCellRect(nRow, nCol, &rc)) return;
  if (SendMessageToParent(nRow, nCol, GVN_BEGINLABELEDIT) < 0) return;
  // The parent may have changed the cell while answering.
  cell = d.Cell(nRow, nCol);
  if (!cell || !IsCellEditable(nRow, nCol)) return;
  CRect rect(rc);
  // Leaves the grid lines at the right and bottom edge uncovered.
  rect.right -= 1;
  rect.bottom -= 1;
  // Cell and flag are marked before the editor starts. A branch whose editor cannot be made or
  // started must therefore undo both, or the grid would name a cell under edit without an editor.
  d.editCell = CCellID(nRow, nCol);
  cell->SetEditing(TRUE);
  switch (cell->GetKind()) {
    case CGridCell::kCombo: {
      auto* combo = static_cast<CGridCellCombo*>(cell);
      auto list = std::make_unique<CGridInPlaceList>(this, nRow, nCol, combo->GetStyle(), combo->GetOptions(),
                                                     combo->GetText());
      CGridInPlaceList* p = list.get();
      // Stored before Start, so that InPlaceEditClosed, which compares with d.editor, knows the
      // editor from its first moment. The plain pointer stays good because the move changes the
      // owner, not the object.
      d.editor = std::move(list);
      if (!p->Start(rect, nChar)) {
        d.editor.reset();
        cell->SetEditing(FALSE);
        d.editCell = CCellID();
      }
      break;
    }
    case CGridCell::kDateTime: {
      auto* dt = static_cast<CGridCellDateTime*>(cell);
      CRect tall = rect;
      // The picker is given a quarter more height than the cell: 20 pixels become 25.
      tall.bottom = tall.top + rect.Height() * 5 / 4;
      auto picker = std::make_unique<CGridInPlaceDateTime>(this, nRow, nCol, dt->GetStyle(), dt->GetTime());
      CGridInPlaceDateTime* p = picker.get();
      d.editor = std::move(picker);
      if (!p->Start(tall, nChar)) {
        d.editor.reset();
        cell->SetEditing(FALSE);
        d.editCell = CCellID();
      }
      break;
    }
    default: {
      const UINT format = cell->GetFormat();
      // Right alignment wins if both flags are set; left is what remains when neither is.
      const DWORD style = (format & DT_RIGHT) ? ES_RIGHT : (format & DT_CENTER) ? ES_CENTER : ES_LEFT;
      CGridInPlaceEdit* edit = CreateInPlaceEdit(nRow, nCol, rect, style, cell->GetText(), nChar);
      // CreateInPlaceEdit can be overridden and may decline with null. Otherwise d.editor becomes
      // the owner of what it returned.
      if (!edit) {
        cell->SetEditing(FALSE);
        d.editCell = CCellID();
        return;
      }
      edit->SetExitOnArrows(d.exitOnArrows);
      d.editor.reset(edit);
      if (!edit->Start(nChar)) {
        d.editor.reset();
        cell->SetEditing(FALSE);
        d.editCell = CCellID();
      }
      break;
    }
  }
}

CGridInPlaceEdit* CGridCtrl::CreateInPlaceEdit(int nRow, int nCol, const RECT& rect, DWORD dwStyle,
                                               const std::string& text, UINT) {
  const CGridCell* cell = GetCell(nRow, nCol);
  // Length limit and filter come from the cell, 0 standing for none. The new editor belongs to the
  // caller.
  return new CGridInPlaceEdit(this, nRow, nCol, rect, dwStyle, text, cell ? cell->GetMaxLength() : 0,
                              cell ? cell->GetInputFilter() : 0);
}

// TRUE says that the cell was editable and an edit was attempted; the parent can still have
// refused it, or a check cell can have no editor. IsEditing tells whether one is open.
BOOL CGridCtrl::EditCell(int nRow, int nCol, UINT nChar) {
  if (!IsCellEditable(nRow, nCol)) return FALSE;
  OnEditCell(nRow, nCol, POINT{-1, -1}, nChar);
  return TRUE;
}

void CGridCtrl::EndEditing() {
  Impl& d = *m_impl;
  // Does nothing without an open editor, so code that moves or removes cells can call it without
  // asking first.
  if (!d.editor) return;
  // The editor is held as a CWnd, so its class is found by casts. Editors derived from these three
  // are covered; an editor kind of another descent needs a branch of its own here.
  if (auto* edit = dynamic_cast<CGridInPlaceEdit*>(d.editor.get()))
    edit->EndEdit();
  else if (auto* list = dynamic_cast<CGridInPlaceList*>(d.editor.get()))
    list->EndEdit();
  else if (auto* picker = dynamic_cast<CGridInPlaceDateTime*>(d.editor.get()))
    picker->EndEdit();
}

BOOL CGridCtrl::IsEditing() const { return m_impl->editor != nullptr; }

CWnd* CGridCtrl::GetInPlaceEditor() const { return m_impl->editor.get(); }

void CGridCtrl::RegisterControlClass() {
  ::RegisterControlClass("MFCGridCtrl", [] { return static_cast<CWnd*>(new CGridCtrl); });
}

// Null not just without an editor but also when the open one is of another class, such as a list;
// GetInPlaceEditor returns whichever is open.
CGridInPlaceEdit* CGridCtrl::GetInPlaceEdit() const { return dynamic_cast<CGridInPlaceEdit*>(m_impl->editor.get()); }

// Called when an editor closes, with its final text and the key that ended it, or 0. The object is
// set aside, the cell unmarked, the focus taken back, the text stored through OnEndEditCell and
// the key acted on through OnEditEnded, in that order.
void CGridCtrl::InPlaceEditClosed(CWnd* pEditor, int nRow, int nCol, const std::string& text, UINT nLastKey) {
  Impl& d = *m_impl;
  // A second report from the same editor, or one from an editor already replaced, is dropped, so a
  // text is stored once.
  if (!d.editor || d.editor.get() != pEditor) return;
  // The editor is inside its own handling: keep the object until the event loop is back.
  d.endedEditors.push_back(std::move(d.editor));
  // With the editor moved away and this cleared, an EndEditing called from the steps below returns
  // at once.
  d.editCell = CCellID();
  if (d.widget)
    QTimer::singleShot(0, d.widget, [impl = m_impl.get(), alive = std::weak_ptr<bool>(m_impl->alive)] {
      if (!alive.expired()) impl->endedEditors.clear();
    });
  if (CGridCell* cell = d.Cell(nRow, nCol)) cell->SetEditing(FALSE);
  QWidget* editWidget = pEditor->GetWidget();
  // Asked before the editor is hidden, since hiding takes the focus away. A focus in a child of
  // the editor counts as well.
  const bool hadFocus = editWidget && (editWidget->hasFocus() || editWidget->isAncestorOf(QApplication::focusWidget()));
  // The grid takes the focus back if the editor had it or a key ended the edit. If the user went
  // to another control, the focus stays there.
  if ((hadFocus || nLastKey != 0) && IsWindow()) SetFocus();
  if (editWidget) editWidget->hide();
  // The value is stored before the key moves the focus, so the parent gets the end of the edit
  // before the change of cell.
  OnEndEditCell(nRow, nCol, text);
  OnEditEnded(nRow, nCol, nLastKey);
  d.Repaint();
}

// Accepts whatever comes; a derived grid overrides it. During an edit the cell already holds the
// new text when this is called, during a paste it still holds the old one.
BOOL CGridCtrl::ValidateEdit(int, int, const char*) { return TRUE; }

void CGridCtrl::OnEndEditCell(int nRow, int nCol, const std::string& text) {
  CGridCell* cell = GetCell(nRow, nCol);
  if (!cell) return;
  // The new value is in the cell while the parent looks at GVN_ENDLABELEDIT; a refusal (by
  // ValidateEdit or a negative answer) puts the old one back.
  if (auto* dt = dynamic_cast<CGridCellDateTime*>(cell)) {
    const SYSTEMTIME old = dt->GetTime();
    SYSTEMTIME st = old;
    unsigned h = 0, m = 0, s = 0;
    // Text that is not a full time within range leaves st equal to the old time, so nothing counts
    // as changed. "13:05:00" sets the three fields and keeps the date; "24:00:00" fails at h < 24.
    if (std::sscanf(text.c_str(), "%u:%u:%u", &h, &m, &s) == 3 && h < 24 && m < 60 && s < 60) {
      st.wHour = static_cast<WORD>(h);
      st.wMinute = static_cast<WORD>(m);
      st.wSecond = static_cast<WORD>(s);
    }
    dt->SetTime(st);
    // The parent is not asked when ValidateEdit has already refused.
    if (!ValidateEdit(nRow, nCol, text.c_str()) || SendMessageToParent(nRow, nCol, GVN_ENDLABELEDIT) < 0) {
      dt->SetTime(old);
    } else if (st.wHour != old.wHour || st.wMinute != old.wMinute || st.wSecond != old.wSecond) {
      SetModified(TRUE, nRow, nCol);
    }
    RedrawCell(nRow, nCol);
    return;
  }
  const std::string old = cell->GetText();
  cell->SetText(text.c_str());
  if (!ValidateEdit(nRow, nCol, text.c_str()) || SendMessageToParent(nRow, nCol, GVN_ENDLABELEDIT) < 0) {
    // The cell is fetched again by its position, because the parent may have replaced or removed
    // it while answering.
    if (CGridCell* again = GetCell(nRow, nCol)) again->SetText(old.c_str());
  } else if (old != text) {
    // Ending an edit with the same text does not mark the cell as modified.
    SetModified(TRUE, nRow, nCol);
  }
  RedrawCell(nRow, nCol);
}

void CGridCtrl::OnEditEnded(int, int, UINT nLastKey) {
  switch (nLastKey) {
    case VK_TAB:
    case VK_RETURN:
    case VK_UP:
    case VK_DOWN:
    case VK_LEFT:
    case VK_RIGHT:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_HOME:
    case VK_END:
      // The key that closed the editor now does its normal work in the grid: Enter moves down a
      // row, Tab to the next cell. Shift and Ctrl are read from the keyboard at this moment. Keys
      // not listed have no further effect.
      OnKeyDown(nLastKey, 1, 0);
      return;
    default:
      return;
  }
}

void CGridCtrl::OnToggleCheck(int nRow, int nCol) {
  auto* check = dynamic_cast<CGridCellCheck*>(GetCell(nRow, nCol));
  // An inactive cell stays as it is. The read-only state is not tested here, as keyboard and mouse
  // treat it differently before they call.
  if (!check || !check->IsActive()) return;
  check->Toggle();
  SetModified(TRUE, nRow, nCol);
  RedrawCell(nRow, nCol);
  // Sent after the change, and the answer is ignored, so the parent cannot take a toggle back by
  // refusing.
  SendMessageToParent(nRow, nCol, GVN_ENDLABELEDIT);
}

// --- clipboard
std::string CGridCtrl::CopyTextFromGrid() const {
  const Impl& d = *m_impl;
  const CCellRange sel = d.selection;
  if (!sel.IsValid()) return std::string();
  std::string text;
  // Cells are parted by tabs and each row ends in CR LF: a selection of A, B over C, D gives
  // "A\tB\r\nC\tD\r\n".
  for (int r = sel.GetMinRow(); r <= sel.GetMaxRow(); ++r) {
    for (int c = sel.GetMinCol(); c <= sel.GetMaxCol(); ++c) {
      if (c > sel.GetMinCol()) text += '\t';
      const CGridCell* cell = d.Cell(r, c);
      // A covered cell leaves its field empty, so the columns after a merge keep their place. The
      // value text makes a check cell appear as ON or OFF and a time with its seconds.
      if (cell && d.Origin(r, c) == CCellID(r, c)) text += cell->GetValueText();
    }
    text += "\r\n";
  }
  return text;
}

// Spreads tab-parted lines to the right and down from the given cell. Rows and columns beyond the
// grid are dropped, and a cell that cannot take its field is skipped without stopping the rest.
// TRUE means that at least one cell was written.
BOOL CGridCtrl::PasteTextToGrid(const CCellID& cell, const std::string& text) {
  Impl& d = *m_impl;
  if (!d.Valid(cell.row, cell.col)) return FALSE;
  int r = cell.row;
  size_t pos = 0;
  BOOL any = FALSE;
  while (pos <= text.size() && r < d.rows) {
    size_t end = text.find('\n', pos);
    std::string line = text.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
    // Lines may end in LF or CR LF.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // After a final line end an empty rest remains, which must not clear one more row: "a\tb\r\n"
    // pasted at (1, 1) fills (1, 1) and (1, 2) and stops here. An empty line in the middle does
    // count and empties its cell.
    if (end == std::string::npos && line.empty()) break;
    int c = cell.col;
    size_t fpos = 0;
    while (c < d.cols) {
      const size_t tab = line.find('\t', fpos);
      const std::string field = line.substr(fpos, tab == std::string::npos ? std::string::npos : tab - fpos);
      CGridCell* target = d.Cell(r, c);
      // Check and time cells are passed over, so the ON or OFF that a copy wrote for them is not
      // read back. The column still advances, which keeps the other fields in place.
      if (target && IsCellEditable(r, c) && target->GetKind() != CGridCell::kCheck &&
          target->GetKind() != CGridCell::kDateTime && ValidateEdit(r, c, field.c_str())) {
        target->SetText(field.c_str());
        // The cell is marked as modified, but the parent gets no GVN_ENDLABELEDIT for a paste.
        SetModified(TRUE, r, c);
        any = TRUE;
      }
      if (tab == std::string::npos) break;
      fpos = tab + 1;
      ++c;
    }
    if (end == std::string::npos) break;
    pos = end + 1;
    ++r;
  }
  d.Repaint();
  return any;
}

void CGridCtrl::OnEditCopy() {
  const std::string text = CopyTextFromGrid();
  // Without a selection the clipboard keeps what it held.
  if (!text.empty()) QGuiApplication::clipboard()->setText(ToQ(text));
}

void CGridCtrl::OnEditPaste() {
  const Impl& d = *m_impl;
  if (!d.focus.IsValid()) return;
  // Starts at the focus cell and takes its extent from the text; the selection does not limit it.
  PasteTextToGrid(d.focus, FromQ(QGuiApplication::clipboard()->text()));
}

void CGridCtrl::OnEditCut() {
  // Copy has to come first. Cells that OnEditClear passes over, such as read-only ones, are copied
  // but keep their value.
  OnEditCopy();
  OnEditClear();
}

void CGridCtrl::OnEditClear() {
  Impl& d = *m_impl;
  const CCellRange sel = d.selection;
  if (!sel.IsValid()) return;
  for (int r = sel.GetMinRow(); r <= sel.GetMaxRow(); ++r)
    for (int c = sel.GetMinCol(); c <= sel.GetMaxCol(); ++c) {
      CGridCell* cell = d.Cell(r, c);
      // Covered cells are passed over: their text is not seen, and it would come back empty once
      // the merge is undone.
      if (!cell || !(d.Origin(r, c) == CCellID(r, c)) || !IsCellEditable(r, c)) continue;
      if (cell->GetKind() == CGridCell::kCheck || cell->GetKind() == CGridCell::kDateTime) continue;
      // Cells that are already empty are not marked as modified.
      if (!cell->GetText().empty()) {
        cell->SetText("");
        SetModified(TRUE, r, c);
      }
    }
  d.Repaint();
}

// --- drag and drop
std::string CGridCtrl::GetDragText() const {
  const Impl& d = *m_impl;
  if (!d.focus.IsValid()) return std::string();
  const CGridCell* cell = d.Cell(d.focus.row, d.focus.col);
  // The value text, not the shown one: a time is dragged with seconds on the 24-hour clock.
  return cell ? cell->GetValueText() : std::string();
}

// Check and time cells pass this test as editable, but OnDropCell then declines, because
// PasteTextToGrid writes nothing into them.
BOOL CGridCtrl::OnDragOverCell(const CCellID& cell, const std::string&) { return IsCellEditable(cell); }

BOOL CGridCtrl::OnDropCell(const CCellID& cell, const std::string& text) {
  // A drop takes the same way as a paste, so text with tabs and line ends fills several cells. The
  // focus moves to the target just when something was stored.
  if (!PasteTextToGrid(cell, text)) return FALSE;
  SelectCellAndFocus(cell.row, cell.col);
  return TRUE;
}

// --- messages
LRESULT CGridCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  Impl& d = *m_impl;
  // For mouse messages wParam carries the MK_ flags for the buttons, Shift and Ctrl.
  const UINT flags = static_cast<UINT>(wParam);
  switch (message) {
    case WM_KEYDOWN:
      // The low word of lParam is the repeat count and the high word holds the key flags.
      OnKeyDown(static_cast<UINT>(wParam), LOWORD(static_cast<DWORD>(lParam)), HIWORD(static_cast<DWORD>(lParam)));
      return 0;
    case WM_CHAR:
      OnChar(static_cast<UINT>(wParam), LOWORD(static_cast<DWORD>(lParam)), HIWORD(static_cast<DWORD>(lParam)));
      return 0;
    case WM_LBUTTONDOWN:
      OnLButtonDown(flags, PointFromLParam(lParam));
      return 0;
    case WM_LBUTTONUP:
      OnLButtonUp(flags, PointFromLParam(lParam));
      return 0;
    case WM_LBUTTONDBLCLK:
      OnLButtonDblClk(flags, PointFromLParam(lParam));
      return 0;
    case WM_RBUTTONDOWN:
      OnRButtonDown(flags, PointFromLParam(lParam));
      return 0;
    case WM_RBUTTONUP:
      OnRButtonUp(flags, PointFromLParam(lParam));
      return 0;
    case WM_MOUSEMOVE:
      OnMouseMove(flags, PointFromLParam(lParam));
      return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      // The focus frame is drawn just while the grid has the focus, so both changes need a
      // repaint; the message then goes on to the base class.
      d.Repaint();
      break;
    case WM_COMMAND:
      // Changes of the in-place editors come to the grid as their parent.
      if (LOWORD(static_cast<DWORD>(wParam)) == IDC_INPLACE_CONTROL && d.editor) {
        // The low word names the control and the high word what happened to it. Codes not taken
        // below go on to the base class.
        const UINT code = HIWORD(static_cast<DWORD>(wParam));
        if (auto* edit = dynamic_cast<CGridInPlaceEdit*>(d.editor.get()); edit && code == EN_UPDATE) {
          edit->OnTextChanged();
          return 0;
        }
        if (auto* list = dynamic_cast<CGridInPlaceList*>(d.editor.get()); list && code == CBN_CLOSEUP) {
          list->OnCloseUp();
          return 0;
        }
      }
      break;
    default:
      break;
  }
  // Reached by messages not handled above and by those that the base class should see as well.
  return CWnd::WindowProc(message, wParam, lParam);
}
