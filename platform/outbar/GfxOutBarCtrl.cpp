// The outlook-style side bar: folders, items, drawing, scrolling and the owner's notifications.
#include "platform/outbar/GfxOutBarCtrl.h"

#include <QFontMetrics>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <vector>

#include "platform/ui/Controls.h"
#include "platform/ui/UiPlatform.h"

namespace {

constexpr int kArrowSize = 16;

QColor ToColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

POINT PointFromLParam(LPARAM lParam) {
  POINT p;
  p.x = static_cast<SHORT>(LOWORD(static_cast<DWORD>(lParam)));
  p.y = static_cast<SHORT>(HIWORD(static_cast<DWORD>(lParam)));
  return p;
}

}  // namespace

class OutBarWidget : public QWidget {
 public:
  void Detach() { m_bar = nullptr; }
  OutBarWidget(QWidget* parent, CGfxOutBarCtrl* bar) : QWidget(parent), m_bar(bar) {
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  CGfxOutBarCtrl* m_bar;
};

struct CGfxOutBarCtrl::Impl {
  struct Item {
    std::string text;
    int image = -1;
    DWORD data = 0;
  };
  struct Folder {
    std::string name;
    DWORD data = 0;
    std::vector<Item> items;
  };
  std::vector<Folder> folders;
  int sel = -1;
  bool smallIcons = false;
  CImageList* largeImages = nullptr;
  CImageList* smallImages = nullptr;
  DWORD flags = 0;
  int scroll = 0;  // index of the first item shown
  int rightClickItem = -1;
  int hoverItem = -1;
  int pressedItem = -1;
  int pressedFolder = -1;
  OutBarWidget* widget = nullptr;
  QMetaObject::Connection widgetGone;

  int Width() const { return widget ? widget->width() : 0; }
  int Height() const { return widget ? widget->height() : 0; }
  int ButtonHeight() const {
    const int text = widget ? QFontMetrics(widget->font()).height() : 14;
    return text + 8;
  }
  int ItemHeight() const {
    const int text = widget ? QFontMetrics(widget->font()).height() : 14;
    return smallIcons ? std::max(18, text + 4) : 32 + 6 + 2 * text + 4;
  }
  // Folder buttons up to the selected one stand at the top, the others at the bottom.
  CRect FolderRect(int f) const {
    const int n = static_cast<int>(folders.size());
    const int bh = ButtonHeight();
    if (f <= sel || sel < 0) return CRect(0, f * bh, Width(), (f + 1) * bh);
    const int fromBottom = n - f;
    return CRect(0, Height() - fromBottom * bh, Width(), Height() - (fromBottom - 1) * bh);
  }
  CRect ItemArea() const {
    const int n = static_cast<int>(folders.size());
    const int bh = ButtonHeight();
    if (sel < 0) return CRect(0, 0, Width(), 0);
    return CRect(0, (sel + 1) * bh, Width(), std::max((sel + 1) * bh, Height() - (n - 1 - sel) * bh));
  }
  int ItemCount(int f) const {
    return f >= 0 && f < static_cast<int>(folders.size()) ? static_cast<int>(folders[f].items.size()) : 0;
  }
  int VisibleItems() const { return std::max(1, ItemArea().Height() / std::max(1, ItemHeight())); }
  bool CanScrollUp() const { return scroll > 0; }
  bool CanScrollDown() const { return scroll + VisibleItems() < ItemCount(sel); }
  CRect UpArrow() const {
    const CRect a = ItemArea();
    return CRect(a.right - kArrowSize - 2, a.top + 2, a.right - 2, a.top + 2 + kArrowSize);
  }
  CRect DownArrow() const {
    const CRect a = ItemArea();
    return CRect(a.right - kArrowSize - 2, a.bottom - 2 - kArrowSize, a.right - 2, a.bottom - 2);
  }
  CRect ItemRect(int i) const {
    const CRect a = ItemArea();
    const int top = a.top + (i - scroll) * ItemHeight();
    return CRect(a.left, top, a.right, top + ItemHeight());
  }
  void ClampScroll() {
    const int maxScroll = std::max(0, ItemCount(sel) - VisibleItems());
    scroll = std::clamp(scroll, 0, maxScroll);
  }
  void Repaint() const {
    if (widget) widget->update();
  }
  Item* ItemAt(int f, int i) {
    if (f < 0 || f >= static_cast<int>(folders.size())) return nullptr;
    auto& items = folders[f].items;
    return i >= 0 && i < static_cast<int>(items.size()) ? &items[i] : nullptr;
  }
  const Item* ItemAt(int f, int i) const { return const_cast<Impl*>(this)->ItemAt(f, i); }
};

void OutBarWidget::paintEvent(QPaintEvent*) {
  if (!m_bar) return;
  const CGfxOutBarCtrl::Impl& d = *m_bar->GetImpl();
  QPainter p(this);
  p.fillRect(rect(), ToColor(GetSysColor(COLOR_3DSHADOW)));
  const QFontMetrics fm(font());
  // Folder buttons.
  for (int f = 0; f < static_cast<int>(d.folders.size()); ++f) {
    const CRect r = d.FolderRect(f);
    const QRect q(r.left, r.top, r.Width(), r.Height());
    p.fillRect(q, ToColor(GetSysColor(COLOR_BTNFACE)));
    p.setPen(ToColor(GetSysColor(COLOR_3DHIGHLIGHT)));
    p.drawLine(q.topLeft(), q.topRight());
    p.drawLine(q.topLeft(), q.bottomLeft());
    p.setPen(ToColor(GetSysColor(COLOR_3DDKSHADOW)));
    p.drawLine(q.bottomLeft(), q.bottomRight());
    p.drawLine(q.topRight(), q.bottomRight());
    p.setPen(ToColor(GetSysColor(COLOR_BTNTEXT)));
    p.drawText(q, Qt::AlignCenter | Qt::TextSingleLine,
               fm.elidedText(ToQString(d.folders[f].name), Qt::ElideRight, q.width() - 6));
  }
  if (d.sel < 0) return;
  // Items of the selected folder.
  const CRect area = d.ItemArea();
  p.save();
  p.setClipRect(QRect(area.left, area.top, area.Width(), area.Height()));
  const CImageList* images = d.smallIcons ? d.smallImages : d.largeImages;
  const int iconSize = d.smallIcons ? 16 : 32;
  const auto& items = d.folders[d.sel].items;
  // The scroll arrows stand over the items' right corner: a label beside one ends before it.
  std::vector<QRect> arrows;
  if (d.CanScrollUp()) arrows.push_back(QRect(d.UpArrow().left, d.UpArrow().top, kArrowSize, kArrowSize));
  if (d.CanScrollDown()) arrows.push_back(QRect(d.DownArrow().left, d.DownArrow().top, kArrowSize, kArrowSize));
  auto clearOfArrows = [&](QRect label) {
    for (const QRect& a : arrows) {
      if (label.intersects(a)) label.setRight(a.left() - 3);
    }
    return label;
  };
  for (int i = d.scroll; i < static_cast<int>(items.size()); ++i) {
    const CRect r = d.ItemRect(i);
    if (r.top >= area.bottom) break;
    const QImage* img = images && items[i].image >= 0 ? images->Image(items[i].image) : nullptr;
    QRect icon;
    QRect label;
    if (d.smallIcons) {
      icon = QRect(r.left + 6, r.top + (r.Height() - iconSize) / 2, iconSize, iconSize);
      label = QRect(icon.right() + 5, r.top, r.right - icon.right() - 8, r.Height());
    } else {
      icon = QRect(r.left + (r.Width() - iconSize) / 2, r.top + 4, iconSize, iconSize);
      label = QRect(r.left + 2, icon.bottom() + 3, r.Width() - 4, r.bottom - icon.bottom() - 4);
    }
    if (img && !img->isNull()) p.drawImage(icon, *img);
    if (i == d.hoverItem) {
      p.setPen(ToColor(i == d.pressedItem ? GetSysColor(COLOR_3DDKSHADOW) : GetSysColor(COLOR_3DHIGHLIGHT)));
      p.setBrush(Qt::NoBrush);
      p.drawRect(icon.adjusted(-2, -2, 1, 1));
    }
    p.setPen(Qt::white);
    const int flags = d.smallIcons ? (Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine)
                                   : (Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap);
    p.drawText(clearOfArrows(label), flags, ToQString(items[i].text));
  }
  // Scroll arrows.
  auto arrow = [&](const CRect& r, bool up) {
    const QRect q(r.left, r.top, r.Width(), r.Height());
    p.fillRect(q, ToColor(GetSysColor(COLOR_BTNFACE)));
    p.setPen(ToColor(GetSysColor(COLOR_3DDKSHADOW)));
    p.drawRect(q.adjusted(0, 0, -1, -1));
    p.setBrush(ToColor(GetSysColor(COLOR_BTNTEXT)));
    const int cx = q.center().x();
    const int cy = q.center().y();
    QPoint tri[3];
    if (up) {
      tri[0] = QPoint(cx, cy - 3);
      tri[1] = QPoint(cx - 4, cy + 2);
      tri[2] = QPoint(cx + 4, cy + 2);
    } else {
      tri[0] = QPoint(cx, cy + 3);
      tri[1] = QPoint(cx - 4, cy - 2);
      tri[2] = QPoint(cx + 4, cy - 2);
    }
    p.drawPolygon(tri, 3);
  };
  if (d.CanScrollUp()) arrow(d.UpArrow(), true);
  if (d.CanScrollDown()) arrow(d.DownArrow(), false);
  p.restore();
}

// ---------------------------------------------------------------------------------------------
CGfxOutBarCtrl::CGfxOutBarCtrl() : m_impl(std::make_unique<Impl>()) {}

CGfxOutBarCtrl::~CGfxOutBarCtrl() {
  if (m_impl->widget) {
    QObject::disconnect(m_impl->widgetGone);
    m_impl->widget->Detach();
    m_impl->widget = nullptr;
  }
  DestroyWindow();
}

BOOL CGfxOutBarCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID, DWORD dwFlags) {
  m_impl->flags = dwFlags;
  return CWnd::Create("GfxOutBarCtrl", "", dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

QWidget* CGfxOutBarCtrl::CreateWidget(const CREATESTRUCT&, QWidget* parentWidget) {
  m_impl->widget = new OutBarWidget(parentWidget, this);
  m_impl->widgetGone =
      QObject::connect(m_impl->widget, &QObject::destroyed, [impl = m_impl.get()] { impl->widget = nullptr; });
  return m_impl->widget;
}

DWORD CGfxOutBarCtrl::GetFlags() const { return m_impl->flags; }

CImageList* CGfxOutBarCtrl::SetImageList(CImageList* pList, DWORD dwWhich) {
  CImageList*& slot = (dwWhich & fSmallIcon) ? m_impl->smallImages : m_impl->largeImages;
  CImageList* old = slot;
  slot = pList;
  m_impl->Repaint();
  return old;
}

CImageList* CGfxOutBarCtrl::GetImageList(DWORD dwWhich) const {
  return (dwWhich & fSmallIcon) ? m_impl->smallImages : m_impl->largeImages;
}

void CGfxOutBarCtrl::SetSmallIconView(BOOL bSmall) {
  m_impl->smallIcons = bSmall != FALSE;
  m_impl->ClampScroll();
  m_impl->Repaint();
}

BOOL CGfxOutBarCtrl::IsSmallIconView() const { return m_impl->smallIcons; }

// --- folders
int CGfxOutBarCtrl::AddFolder(const char* szName, DWORD dwData) {
  Impl::Folder folder;
  folder.name = szName ? szName : "";
  folder.data = dwData;
  m_impl->folders.push_back(std::move(folder));
  if (m_impl->sel < 0) m_impl->sel = 0;
  m_impl->Repaint();
  return static_cast<int>(m_impl->folders.size()) - 1;
}

BOOL CGfxOutBarCtrl::RemoveFolder(int nFolder) {
  Impl& d = *m_impl;
  if (nFolder < 0 || nFolder >= static_cast<int>(d.folders.size())) return FALSE;
  d.folders.erase(d.folders.begin() + nFolder);
  if (d.folders.empty())
    d.sel = -1;
  else if (d.sel > nFolder || d.sel >= static_cast<int>(d.folders.size()))
    d.sel = std::max(0, d.sel - 1);
  d.scroll = 0;
  d.hoverItem = d.pressedItem = -1;
  d.Repaint();
  return TRUE;
}

int CGfxOutBarCtrl::GetFolderCount() const { return static_cast<int>(m_impl->folders.size()); }
int CGfxOutBarCtrl::GetSelFolder() const { return m_impl->sel; }

void CGfxOutBarCtrl::SetSelFolder(int nFolder) {
  Impl& d = *m_impl;
  if (nFolder < 0 || nFolder >= static_cast<int>(d.folders.size())) return;
  if (nFolder != d.sel) d.scroll = 0;
  d.sel = nFolder;
  d.hoverItem = d.pressedItem = -1;
  d.Repaint();
}

DWORD CGfxOutBarCtrl::GetFolderData(int nFolder) const {
  const Impl& d = *m_impl;
  if (nFolder < 0) nFolder = d.sel;
  return nFolder >= 0 && nFolder < static_cast<int>(d.folders.size()) ? d.folders[nFolder].data : 0;
}

BOOL CGfxOutBarCtrl::SetFolderText(int nFolder, const char* szText) {
  Impl& d = *m_impl;
  if (nFolder < 0 || nFolder >= static_cast<int>(d.folders.size())) return FALSE;
  d.folders[nFolder].name = szText ? szText : "";
  d.Repaint();
  return TRUE;
}

std::string CGfxOutBarCtrl::GetFolderText(int nFolder) const {
  const Impl& d = *m_impl;
  if (nFolder < 0) nFolder = d.sel;
  return nFolder >= 0 && nFolder < static_cast<int>(d.folders.size()) ? d.folders[nFolder].name : std::string();
}

// --- items
int CGfxOutBarCtrl::InsertItem(int nFolder, int nIndex, const char* szText, int nImage, DWORD dwData) {
  Impl& d = *m_impl;
  if (nFolder < 0 || nFolder >= static_cast<int>(d.folders.size())) return -1;
  auto& items = d.folders[nFolder].items;
  if (nIndex < 0 || nIndex > static_cast<int>(items.size())) nIndex = static_cast<int>(items.size());
  Impl::Item item;
  item.text = szText ? szText : "";
  item.image = nImage;
  item.data = dwData;
  items.insert(items.begin() + nIndex, std::move(item));
  d.Repaint();
  return nIndex;
}

BOOL CGfxOutBarCtrl::RemoveItem(int nIndex) { return RemoveItem(m_impl->sel, nIndex); }

BOOL CGfxOutBarCtrl::RemoveItem(int nFolder, int nIndex) {
  Impl& d = *m_impl;
  if (!d.ItemAt(nFolder, nIndex)) return FALSE;
  auto& items = d.folders[nFolder].items;
  items.erase(items.begin() + nIndex);
  d.hoverItem = d.pressedItem = -1;
  d.ClampScroll();
  d.Repaint();
  return TRUE;
}

int CGfxOutBarCtrl::GetItemCount() const { return m_impl->ItemCount(m_impl->sel); }
int CGfxOutBarCtrl::GetItemCount(int nFolder) const { return m_impl->ItemCount(nFolder); }

BOOL CGfxOutBarCtrl::SetItemText(int nIndex, const char* szText) { return SetItemText(m_impl->sel, nIndex, szText); }

BOOL CGfxOutBarCtrl::SetItemText(int nFolder, int nIndex, const char* szText) {
  Impl::Item* item = m_impl->ItemAt(nFolder, nIndex);
  if (!item) return FALSE;
  item->text = szText ? szText : "";
  m_impl->Repaint();
  return TRUE;
}

std::string CGfxOutBarCtrl::GetItemText(int nIndex) const { return GetItemText(m_impl->sel, nIndex); }

std::string CGfxOutBarCtrl::GetItemText(int nFolder, int nIndex) const {
  const Impl::Item* item = m_impl->ItemAt(nFolder, nIndex);
  return item ? item->text : std::string();
}

DWORD CGfxOutBarCtrl::GetItemData(int nIndex) const { return GetItemData(m_impl->sel, nIndex); }

DWORD CGfxOutBarCtrl::GetItemData(int nFolder, int nIndex) const {
  const Impl::Item* item = m_impl->ItemAt(nFolder, nIndex);
  return item ? item->data : 0;
}

BOOL CGfxOutBarCtrl::SetItemData(int nFolder, int nIndex, DWORD dwData) {
  Impl::Item* item = m_impl->ItemAt(nFolder, nIndex);
  if (!item) return FALSE;
  item->data = dwData;
  return TRUE;
}

int CGfxOutBarCtrl::GetItemImage(int nIndex) const {
  const Impl::Item* item = m_impl->ItemAt(m_impl->sel, nIndex);
  return item ? item->image : -1;
}

BOOL CGfxOutBarCtrl::SetItemImage(int nFolder, int nIndex, int nImage) {
  Impl::Item* item = m_impl->ItemAt(nFolder, nIndex);
  if (!item) return FALSE;
  item->image = nImage;
  m_impl->Repaint();
  return TRUE;
}

// --- hit tests
int CGfxOutBarCtrl::HitTestFolder(POINT point) const {
  for (int f = 0; f < static_cast<int>(m_impl->folders.size()); ++f)
    if (m_impl->FolderRect(f).PtInRect(point)) return f;
  return -1;
}

int CGfxOutBarCtrl::HitTestItem(POINT point) const {
  const Impl& d = *m_impl;
  if (d.sel < 0 || !d.ItemArea().PtInRect(point)) return -1;
  if ((d.CanScrollUp() && d.UpArrow().PtInRect(point)) || (d.CanScrollDown() && d.DownArrow().PtInRect(point)))
    return -1;
  const int i = d.scroll + (point.y - d.ItemArea().top) / std::max(1, d.ItemHeight());
  return i >= 0 && i < d.ItemCount(d.sel) ? i : -1;
}

BOOL CGfxOutBarCtrl::GetItemRect(int nIndex, RECT* pRect) const {
  const Impl& d = *m_impl;
  if (!pRect || nIndex < d.scroll || nIndex >= d.ItemCount(d.sel)) return FALSE;
  const CRect r = d.ItemRect(nIndex);
  if (r.top >= d.ItemArea().bottom) return FALSE;
  *pRect = r;
  return TRUE;
}

BOOL CGfxOutBarCtrl::GetFolderRect(int nFolder, RECT* pRect) const {
  if (!pRect || nFolder < 0 || nFolder >= static_cast<int>(m_impl->folders.size())) return FALSE;
  *pRect = m_impl->FolderRect(nFolder);
  return TRUE;
}

int CGfxOutBarCtrl::GetRightClickItem() const { return m_impl->rightClickItem; }

// --- input
void CGfxOutBarCtrl::OnLButtonDown(UINT, POINT point) {
  Impl& d = *m_impl;
  d.pressedFolder = HitTestFolder(point);
  d.pressedItem = d.pressedFolder < 0 ? HitTestItem(point) : -1;
  if (d.pressedFolder < 0 && d.pressedItem < 0) {
    if (d.CanScrollUp() && d.UpArrow().PtInRect(point))
      OnMouseWheel(120);
    else if (d.CanScrollDown() && d.DownArrow().PtInRect(point))
      OnMouseWheel(-120);
  }
  d.Repaint();
}

void CGfxOutBarCtrl::OnRButtonDown(UINT, POINT point) {
  m_impl->rightClickItem = HitTestItem(point);
  CWnd* parent = GetParent();
  if (!parent) return;
  POINT screen = point;
  ClientToScreen(&screen);
  parent->SendMessage(WM_CONTEXTMENU, static_cast<WPARAM>(m_hWnd),
                      MAKELPARAM(static_cast<WORD>(screen.x), static_cast<WORD>(screen.y)));
}

void CGfxOutBarCtrl::OnMouseWheel(int nDelta) {
  Impl& d = *m_impl;
  d.scroll += nDelta > 0 ? -1 : 1;
  d.ClampScroll();
  d.Repaint();
}

LRESULT CGfxOutBarCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  Impl& d = *m_impl;
  switch (message) {
    case WM_LBUTTONDOWN:
      OnLButtonDown(static_cast<UINT>(wParam), PointFromLParam(lParam));
      return 0;
    case WM_LBUTTONUP: {
      const POINT point = PointFromLParam(lParam);
      const int folder = HitTestFolder(point);
      const int item = folder < 0 ? HitTestItem(point) : -1;
      const int pressedFolder = d.pressedFolder;
      const int pressedItem = d.pressedItem;
      d.pressedFolder = d.pressedItem = -1;
      d.Repaint();
      CWnd* owner = GetOwner();
      if (folder >= 0 && folder == pressedFolder && folder != d.sel) {
        SetSelFolder(folder);
        if (owner) owner->SendMessage(WM_OUTBAR_NOTIFY, NM_FOLDERCHANGE, folder);
      } else if (item >= 0 && item == pressedItem) {
        if (owner) owner->SendMessage(WM_OUTBAR_NOTIFY, NM_OB_ITEMCLICK, item);
      }
      return 0;
    }
    case WM_RBUTTONDOWN:
      OnRButtonDown(static_cast<UINT>(wParam), PointFromLParam(lParam));
      return 0;
    case WM_MOUSEMOVE: {
      const int hover = HitTestItem(PointFromLParam(lParam));
      if (hover != d.hoverItem) {
        d.hoverItem = hover;
        d.Repaint();
      }
      return 0;
    }
    case WM_MOUSEWHEEL:
      OnMouseWheel(static_cast<SHORT>(HIWORD(static_cast<DWORD>(wParam))));
      return 0;
    case WM_CONTEXTMENU:
      // Qt's own context-menu event after the right button: the parent was told on the button.
      if (static_cast<HWND>(wParam) == m_hWnd) return 0;
      break;
    case WM_SIZE:
      d.ClampScroll();
      break;
    default:
      break;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}
