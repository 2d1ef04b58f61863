// Menus (a model of items shown as Qt menus) and image lists.
#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>

#include <algorithm>
#include <cstring>

#include "platform/ui/App.h"
#include "platform/ui/Controls.h"
#include "platform/ui/ResourceScript.h"
#include "platform/ui/UiPrivate.h"

using namespace ui_detail;

// --- CImageList ----------------------------------------------------------------------------------
CImageList::CImageList() = default;
CImageList::~CImageList() = default;

BOOL CImageList::Create(int cx, int cy, UINT, int, int) {
  // Sides from 1 to 1024 are accepted. A refused size leaves the list as it was, while an accepted
  // one drops the images already held.
  if (cx <= 0 || cy <= 0 || cx > 1024 || cy > 1024) return FALSE;
  m_cx = cx;
  m_cy = cy;
  m_images.clear();
  return TRUE;
}

// Loads a horizontal strip of images: the bitmap's full height becomes the image height, and cx
// cuts it into columns. A 64 by 16 strip with cx 16 gives four images.
BOOL CImageList::Create(UINT bitmapId, int cx, int, COLORREF mask) {
  CBitmap bmp;
  if (!bmp.LoadBitmap(bitmapId)) return FALSE;
  if (!Create(cx, bmp.GetSize().cy, ILC_COLOR24 | ILC_MASK, 0, 1)) return FALSE;
  Add(&bmp, mask);
  return TRUE;
}

BOOL CImageList::DeleteImageList() {
  m_images.clear();
  m_cx = m_cy = 0;
  return TRUE;
}

int CImageList::GetImageCount() const { return static_cast<int>(m_images.size()); }

// Cuts the bitmap into m_cx wide cells from the left and returns the index of the first one added,
// or -1 when the list or bitmap is unusable.
int CImageList::Add(const CBitmap* bitmap, COLORREF mask) {
  if (!IsValid() || !bitmap || !bitmap->IsValid()) return -1;
  QImage src = bitmap->Image().convertToFormat(QImage::Format_ARGB32);
  int first = static_cast<int>(m_images.size());
  // Whole cells only: at m_cx 16 a 70 pixel strip gives 4 images and its last 6 columns are
  // ignored. A strip narrower than one cell still gives one image, which copy() fills up with
  // transparent pixels.
  int count = std::max(1, src.width() / m_cx);
  // COLORREF keeps red in its low byte and QRgb keeps blue there, so the key is rebuilt channel by
  // channel. Alpha is masked off here and in the comparison, so a pixel matches by colour alone.
  QRgb key = qRgb(GetRValue(mask), GetGValue(mask), GetBValue(mask)) & 0x00FFFFFFu;
  for (int i = 0; i < count; ++i) {
    auto img = std::make_unique<QImage>(src.copy(i * m_cx, 0, m_cx, m_cy));
    // A mask of -1 means no key colour: every pixel keeps its own alpha.
    if (mask != static_cast<COLORREF>(-1)) {
      for (int y = 0; y < img->height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img->scanLine(y));
        for (int x = 0; x < img->width(); ++x) {
          if ((line[x] & 0x00FFFFFFu) == key) line[x] = 0;
        }
      }
    }
    m_images.push_back(std::move(img));
  }
  return first;
}

int CImageList::Add(const CBitmap* bitmap, const CBitmap* maskBitmap) {
  if (!maskBitmap || !maskBitmap->IsValid()) return Add(bitmap, static_cast<COLORREF>(-1));
  // Added without a key colour first, then the transparent pixels are cut out below, in the images
  // this call appended and no others.
  int first = Add(bitmap, static_cast<COLORREF>(-1));
  if (first < 0) return first;
  const QImage& m = maskBitmap->Image();
  for (size_t i = static_cast<size_t>(first); i < m_images.size(); ++i) {
    QImage& img = *m_images[i];
    // The mask is laid out as the same strip as the bitmap: with m_cx 16, the third image added
    // reads the mask from column 32. Pixels beyond the mask's edge stay as they are.
    int offset = static_cast<int>(i - static_cast<size_t>(first)) * m_cx;
    for (int y = 0; y < img.height() && y < m.height(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
      for (int x = 0; x < img.width() && offset + x < m.width(); ++x) {
        if (qGray(m.pixel(offset + x, y)) > 127) line[x] = 0;  // white in the mask: transparent
      }
    }
  }
  return first;
}

int CImageList::Add(HICON icon) {
  if (!IsValid() || !icon) return -1;
  // Stretched to the list's size without keeping proportions, so that all images of the list share
  // one size.
  m_images.push_back(std::make_unique<QImage>(icon->image.scaled(m_cx, m_cy, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
  return static_cast<int>(m_images.size()) - 1;
}

int CImageList::Replace(int index, HICON icon) {
  // Index -1 appends instead of replacing, and the new index is returned.
  if (index == -1) return Add(icon);
  if (!icon || index < 0 || index >= GetImageCount()) return -1;
  m_images[static_cast<size_t>(index)] = std::make_unique<QImage>(icon->image.scaled(m_cx, m_cy));
  return index;
}

// Index -1 empties the list but keeps its image size, so images can be added again without Create.
// Removing a single image moves the later ones down by one index.
BOOL CImageList::Remove(int index) {
  if (index == -1) {
    m_images.clear();
    return TRUE;
  }
  if (index < 0 || index >= GetImageCount()) return FALSE;
  m_images.erase(m_images.begin() + index);
  return TRUE;
}

BOOL CImageList::Draw(CDC* dc, int index, POINT point, UINT) const {
  const QImage* img = Image(index);
  if (!dc || !img || !dc->Painter() || !dc->Painter()->isActive()) return FALSE;
  dc->Painter()->drawImage(QPoint(point.x, point.y), *img);
  return TRUE;
}

// Returns a new handle with its own QImage, so it stays usable after the list changes or goes. The
// list keeps no record of it: it belongs to the caller.
HICON CImageList::ExtractIcon(int index) const {
  const QImage* img = Image(index);
  if (!img) return nullptr;
  auto* h = new IconHandle;
  h->image = *img;
  return h;
}

BOOL CImageList::GetIconSize(int* cx, int* cy) const {
  if (cx) *cx = m_cx;
  if (cy) *cy = m_cy;
  return IsValid();
}

// No background colour is stored, so the previous colour is reported as -1, none, on each call.
COLORREF CImageList::SetBkColor(COLORREF) { return static_cast<COLORREF>(-1); }

// The list keeps ownership. The pointer holds until that image is replaced or removed; adding
// others doesn't move it, as each image is allocated on its own.
const QImage* CImageList::Image(int index) const {
  if (index < 0 || index >= GetImageCount()) return nullptr;
  return m_images[static_cast<size_t>(index)].get();
}

// --- CMenu --------------------------------------------------------------------------------------------
CMenu::CMenu() = default;
CMenu::~CMenu() { DestroyMenu(); }

BOOL CMenu::CreateMenu() {
  DestroyMenu();
  m_valid = true;
  m_popup = false;
  return TRUE;
}

BOOL CMenu::CreatePopupMenu() {
  DestroyMenu();
  m_valid = true;
  m_popup = true;
  return TRUE;
}

namespace {
// Each submenu is allocated here and handed to its parent by AppendMenu; the parent's DestroyMenu
// deletes it, so a whole tree goes with its root.
void FillFromTemplate(CMenu& menu, const std::vector<MenuItemTemplate>& items) {
  for (const auto& t : items) {
    if (t.flags & MF_POPUP) {
      auto* sub = new CMenu;
      sub->CreatePopupMenu();
      FillFromTemplate(*sub, t.children);
      menu.AppendMenu((t.flags & ~MF_POPUP) | MF_POPUP, reinterpret_cast<UINT_PTR>(sub), t.text.c_str());
    } else if (t.flags & MF_SEPARATOR) {
      menu.AppendMenu(MF_SEPARATOR);
    } else {
      menu.AppendMenu(t.flags, t.id, t.text.c_str());
    }
  }
}
}  // namespace

BOOL CMenu::LoadMenu(UINT resourceId) {
  // Looked up before CreateMenu, so an unknown id leaves the current items in place.
  const MenuTemplate* t = AppResources().FindMenu(resourceId);
  if (!t) return FALSE;
  CreateMenu();
  FillFromTemplate(*this, t->items);
  return TRUE;
}

// Deleting a popup runs its own DestroyMenu, which takes the nested levels down in turn. The
// windows are told only if the menu was valid, so destroying it twice is harmless and the second
// call returns FALSE.
BOOL CMenu::DestroyMenu() {
  for (auto& item : m_items) delete item.popup;
  m_items.clear();
  bool was = m_valid;
  m_valid = false;
  if (was) Changed();
  return was ? TRUE : FALSE;
}

void CMenu::Changed() {
  // A copy, so that the loop doesn't depend on m_shownBy staying unchanged while DrawMenuBar runs.
  std::vector<CWnd*> shown = m_shownBy;
  for (CWnd* w : shown) {
    if (CWnd::FromHandle(w->m_hWnd)) w->DrawMenuBar();
  }
}

// Looks at this level only. By command, popups and separators are passed over, because their id
// isn't a command and could match by chance, as with id 0.
int CMenu::Find(UINT position, UINT flags) const {
  if (flags & MF_BYPOSITION) return position < m_items.size() ? static_cast<int>(position) : -1;
  for (size_t i = 0; i < m_items.size(); ++i) {
    if (!m_items[i].popup && !(m_items[i].flags & MF_SEPARATOR) && m_items[i].id == position) return static_cast<int>(i);
  }
  return -1;
}

// This level's own items win over those in submenus, which are then searched depth first in menu
// order. The index returned counts within *owner, not within this menu, and *owner is written only
// on a hit; callers therefore start it at this.
int CMenu::FindDeep(UINT id, const CMenu** owner) const {
  int i = Find(id, MF_BYCOMMAND);
  if (i >= 0) {
    *owner = this;
    return i;
  }
  for (const auto& item : m_items) {
    if (item.popup) {
      int j = item.popup->FindDeep(id, owner);
      if (j >= 0) return j;
    }
  }
  return -1;
}

BOOL CMenu::AppendMenu(UINT flags, UINT_PTR idOrPopup, const char* text) {
  return InsertMenu(static_cast<UINT>(m_items.size()), flags | MF_BYPOSITION, idOrPopup, text);
}

// Takes ownership of a popup passed in. The item goes before the one found at the position or
// command; a position past the end, 0xFFFFFFFF or a command not at this level appends it. Submenus
// aren't searched for the command.
BOOL CMenu::InsertMenu(UINT position, UINT flags, UINT_PTR idOrPopup, const char* text) {
  m_valid = true;
  Item item;
  item.flags = flags & ~MF_BYPOSITION;
  item.text = text ? text : "";
  if (flags & MF_POPUP) {
    item.popup = reinterpret_cast<CMenu*>(idOrPopup);
  } else {
    item.id = static_cast<UINT>(idOrPopup);
  }
  size_t at = m_items.size();
  if (flags & MF_BYPOSITION) {
    if (position < m_items.size()) at = position;
  } else if (position != 0xFFFFFFFFu) {
    int i = Find(position, MF_BYCOMMAND);
    if (i >= 0) at = static_cast<size_t>(i);
  }
  m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(at), item);
  Changed();
  return TRUE;
}

// Replaces the item's flags as a whole, so a check mark or greying not repeated in flags is lost.
// A null text keeps the old text.
BOOL CMenu::ModifyMenu(UINT position, UINT flags, UINT_PTR idOrPopup, const char* text) {
  const CMenu* owner = this;
  int i = (flags & MF_BYPOSITION) ? Find(position, flags) : FindDeep(position, &owner);
  if (i < 0) return FALSE;
  Item& item = const_cast<CMenu*>(owner)->m_items[static_cast<size_t>(i)];
  // Passing the popup the item already has must not delete it, hence the comparison. Any other
  // popup replaces the old one, which is freed.
  if ((flags & MF_POPUP) && item.popup != reinterpret_cast<CMenu*>(idOrPopup)) {
    delete item.popup;
    item.popup = reinterpret_cast<CMenu*>(idOrPopup);
  } else if (!(flags & MF_POPUP)) {
    delete item.popup;
    item.popup = nullptr;
    item.id = static_cast<UINT>(idOrPopup);
  }
  item.flags = flags & ~MF_BYPOSITION;
  if (text) item.text = text;
  const_cast<CMenu*>(owner)->Changed();
  Changed();
  return TRUE;
}

// Takes the item out without deleting its popup, so whoever holds the submenu's pointer is
// responsible for it from then on. DeleteMenu is the one that frees it.
BOOL CMenu::RemoveMenu(UINT position, UINT flags) {
  const CMenu* owner = this;
  int i = (flags & MF_BYPOSITION) ? Find(position, flags) : FindDeep(position, &owner);
  if (i < 0) return FALSE;
  auto* m = const_cast<CMenu*>(owner);
  m->m_items.erase(m->m_items.begin() + i);
  m->Changed();
  if (m != this) Changed();
  return TRUE;
}

BOOL CMenu::DeleteMenu(UINT position, UINT flags) {
  const CMenu* owner = this;
  int i = (flags & MF_BYPOSITION) ? Find(position, flags) : FindDeep(position, &owner);
  if (i < 0) return FALSE;
  auto* m = const_cast<CMenu*>(owner);
  delete m->m_items[static_cast<size_t>(i)].popup;
  m->m_items.erase(m->m_items.begin() + i);
  m->Changed();
  if (m != this) Changed();
  return TRUE;
}

// An invalid menu answers -1, not 0, so counting loops over it do not run.
int CMenu::GetMenuItemCount() const { return m_valid ? static_cast<int>(m_items.size()) : -1; }

UINT CMenu::GetMenuItemID(int position) const {
  if (position < 0 || position >= static_cast<int>(m_items.size())) return 0xFFFFFFFFu;
  const Item& item = m_items[static_cast<size_t>(position)];
  if (item.popup) return 0xFFFFFFFFu;
  if (item.flags & MF_SEPARATOR) return 0;
  return item.id;
}

UINT CMenu::GetMenuState(UINT id, UINT flags) const {
  const CMenu* owner = this;
  int i = (flags & MF_BYPOSITION) ? Find(id, flags) : FindDeep(id, &owner);
  if (i < 0) return 0xFFFFFFFFu;
  const Item& item = owner->m_items[static_cast<size_t>(i)];
  UINT state = item.flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_SEPARATOR | MF_POPUP);
  // A popup's item count goes above the flags, from bit 8 on: three items add 0x300.
  if (item.popup) state |= static_cast<UINT>(item.popup->GetMenuItemCount()) << 8;
  return state;
}

int CMenu::GetMenuString(UINT id, std::string& text, UINT flags) const {
  const CMenu* owner = this;
  int i = (flags & MF_BYPOSITION) ? Find(id, flags) : FindDeep(id, &owner);
  text = i < 0 ? std::string() : owner->m_items[static_cast<size_t>(i)].text;
  return static_cast<int>(text.size());
}

int CMenu::GetMenuString(UINT id, char* buffer, int size, UINT flags) const {
  std::string s;
  GetMenuString(id, s, flags);
  // Without a buffer the full length is returned. Otherwise at most size - 1 characters are copied
  // and a zero is added: "Open" into 4 bytes gives "Ope" and returns 3.
  if (!buffer || size <= 0) return static_cast<int>(s.size());
  int n = std::min<int>(size - 1, static_cast<int>(s.size()));
  std::memcpy(buffer, s.data(), static_cast<size_t>(n));
  buffer[n] = 0;
  return n;
}

CMenu* CMenu::GetSubMenu(int position) const {
  if (position < 0 || position >= static_cast<int>(m_items.size())) return nullptr;
  return m_items[static_cast<size_t>(position)].popup;
}

// Changes only the grey and disabled bits; passing neither enables the item. Returns the old two
// bits, or 0xFFFFFFFF when there is no such item, so test for that before using the result as
// flags.
UINT CMenu::EnableMenuItem(UINT id, UINT enable) {
  const CMenu* owner = this;
  int i = (enable & MF_BYPOSITION) ? Find(id, enable) : FindDeep(id, &owner);
  if (i < 0) return 0xFFFFFFFFu;
  Item& item = const_cast<CMenu*>(owner)->m_items[static_cast<size_t>(i)];
  UINT old = item.flags & (MF_GRAYED | MF_DISABLED);
  item.flags = (item.flags & ~(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
  const_cast<CMenu*>(owner)->Changed();
  return old;
}

UINT CMenu::CheckMenuItem(UINT id, UINT check) {
  const CMenu* owner = this;
  int i = (check & MF_BYPOSITION) ? Find(id, check) : FindDeep(id, &owner);
  if (i < 0) return 0xFFFFFFFFu;
  Item& item = const_cast<CMenu*>(owner)->m_items[static_cast<size_t>(i)];
  UINT old = item.flags & MF_CHECKED;
  item.flags = (item.flags & ~MF_CHECKED) | (check & MF_CHECKED);
  const_cast<CMenu*>(owner)->Changed();
  return old;
}

BOOL CMenu::SetItemIcon(UINT id, HICON icon, UINT flags) {
  const CMenu* owner = this;
  int i = (flags & MF_BYPOSITION) ? Find(id, flags) : FindDeep(id, &owner);
  if (i < 0) return FALSE;
  // The handle is kept as given and its image is read whenever BuildQtMenu runs, so the icon must
  // outlive its use in the menu.
  const_cast<CMenu*>(owner)->m_items[static_cast<size_t>(i)].icon = icon;
  return TRUE;
}

namespace {
QString MenuText(const std::string& text) {
  // "&" marks the mnemonic in both; a tab separates the accelerator text.
  return ToQString(text);
}
}  // namespace

// QMenu::clear and QMenuBar::clear remove the popups' actions but leave the popups themselves,
// children of the menu: without this every rebuild of a menu bar (each screen opened or closed)
// would leave all its popups behind. Later, since a popup may be in its own signal now.
void ClearQtMenu(QWidget* menu) {
  // Direct children only: deeper popups are children of these and are destroyed with them.
  const QList<QMenu*> popups = menu->findChildren<QMenu*>(Qt::FindDirectChildrenOnly);
  if (auto* bar = qobject_cast<QMenuBar*>(menu)) {
    bar->clear();
  } else if (auto* qm = qobject_cast<QMenu*>(menu)) {
    qm->clear();
  }
  for (QMenu* popup : popups) popup->deleteLater();
}

// Builds the Qt menu of a model menu; a chosen command is stored in *chosen, or posted to the
// owner as WM_COMMAND when chosen is null (the menu bar).
void BuildQtMenu(QMenu* qm, CMenu* menu, CWnd* owner, UINT* chosen) {
  for (size_t i = 0; i < menu->m_items.size(); ++i) {
    const CMenu::Item& item = menu->m_items[i];
    if (item.flags & MF_SEPARATOR) {
      qm->addSeparator();
      continue;
    }
    if (item.popup) {
      QMenu* sub = qm->addMenu(MenuText(item.text));
      sub->setEnabled(!(item.flags & (MF_GRAYED | MF_DISABLED)));
      CMenu* subModel = item.popup;
      // Before a submenu opens, the owner may change the model's items in WM_INITMENUPOPUP; the Qt
      // menu is then rebuilt from the model, so the order of message, clear and build matters. The
      // lambda holds subModel as a plain pointer, so the model must live as long as the Qt menu
      // can open.
      QObject::connect(sub, &QMenu::aboutToShow, sub, [sub, subModel, owner, chosen, i] {
        if (owner && CWnd::FromHandle(owner->m_hWnd)) {
          owner->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(subModel), MAKELPARAM(static_cast<WORD>(i), 0));
        }
        ClearQtMenu(sub);
        BuildQtMenu(sub, subModel, owner, chosen);
      });
      // Filled now as well, so that the items exist before the submenu is first opened.
      BuildQtMenu(sub, subModel, owner, chosen);
      continue;
    }
    QString text = MenuText(item.text);
    QAction* a = qm->addAction(text);
    a->setData(static_cast<uint>(item.id));  // the command, for what reads the menu as shown
    if (item.icon) a->setIcon(QIcon(QPixmap::fromImage(item.icon->image)));
    a->setEnabled(!(item.flags & (MF_GRAYED | MF_DISABLED)));
    if (item.flags & MF_CHECKED) {
      a->setCheckable(true);
      a->setChecked(true);
    }
    // Copied out, since the lambda may run after the model's item has moved or gone.
    UINT id = item.id;
    // A popup of TrackPopupMenu hands the choice back to its caller; a menu bar's popup posts
    // the command to its window, as a chosen menu item does (by handle: the window may be gone
    // when the menu closes).
    const HWND target = owner ? owner->m_hWnd : 0;
    QObject::connect(a, &QAction::triggered, a, [chosen, id, target] {
      if (chosen) {
        *chosen = id;
      } else if (CWnd* w = CWnd::FromHandle(target)) {
        w->PostMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), 0), 0);
      }
    });
  }
}

// Shows the menu at a screen point and waits for it to close. Returns FALSE when nothing was
// chosen; with TPM_RETURNCMD the command id, posting nothing; otherwise TRUE after posting
// WM_COMMAND to the owner. Zero stands for no choice, so items need nonzero ids.
BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, const RECT*) {
  if (!m_valid || !qApp) return FALSE;
  // Sent before the Qt menu is built, so that the owner's changes to the items are shown.
  if (owner && CWnd::FromHandle(owner->m_hWnd)) owner->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(this), 0);
  QMenu qm;
  UINT chosen = 0;
  BuildQtMenu(&qm, this, owner, &chosen);
  QPoint at(x, y);
  QSize hint = qm.sizeHint();
  // For a menu 120 wide and x 300, right alignment starts it at 180 and centring at 240.
  if (flags & TPM_RIGHTALIGN) at.rx() -= hint.width();
  if (flags & TPM_CENTERALIGN) at.rx() -= hint.width() / 2;
  qm.exec(at);  // a nested loop: the base layer's messages and timers keep running
  if (chosen == 0) return FALSE;
  if (flags & TPM_RETURNCMD) return static_cast<BOOL>(chosen);
  if (owner && CWnd::FromHandle(owner->m_hWnd)) owner->PostMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(chosen), 0), 0);
  return TRUE;
}
