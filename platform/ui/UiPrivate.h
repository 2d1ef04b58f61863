// Internals shared by the sources of the window layer (not for callers).
#pragma once

#include <QColor>
#include <QCursor>
#include <QEvent>
#include <QFont>
#include <QImage>
#include <QObject>
#include <QPixmap>
#include <QRect>
#include <QString>

#include <functional>

#include "platform/ui/Dc.h"
#include "platform/ui/UiPlatform.h"
#include "platform/ui/Wnd.h"

struct IconHandle {
  QImage image;        // the icon's picture with transparency
  QCursor cursor;
  bool isCursor = false;
  bool shared = false;  // loaded by resource id: never freed by DestroyIcon
};

namespace ui_detail {

// Calls a function of a window whenever one of its widgets is resized or shown. The window is
// destroyed before its widgets are deleted (by the event loop, later): DestroyWindow disarms the
// watchers of the window, so that nothing reaches the window object once it is gone.
class ResizeWatcher : public QObject {
 public:
  ResizeWatcher(QObject* parent, const CWnd* owner, std::function<void()> fn)
      : QObject(parent), m_owner(owner), m_fn(std::move(fn)) {}
  bool eventFilter(QObject*, QEvent* ev) override {
    if (m_fn && (ev->type() == QEvent::Resize || ev->type() == QEvent::Show)) m_fn();
    return false;
  }
  // Disarms the watchers of `owner` at or below `root`.
  static void Disarm(QObject* root, const CWnd* owner) {
    if (!root) return;
    QList<QObject*> all = root->findChildren<QObject*>();
    all.prepend(root);
    for (QObject* o : all) {
      if (auto* w = dynamic_cast<ResizeWatcher*>(o); w && w->m_owner == owner) w->m_fn = nullptr;
    }
  }

 private:
  const CWnd* m_owner;
  std::function<void()> m_fn;
};

inline QColor ToQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }
inline COLORREF FromQColor(const QColor& c) {
  return RGB(static_cast<BYTE>(c.red()), static_cast<BYTE>(c.green()), static_cast<BYTE>(c.blue()));
}
inline QRect ToQRect(const RECT& r) { return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top); }
inline RECT FromQRect(const QRect& r) { return RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }

// Raises and activates a top-level window (the offscreen platform has no stacking to change).
void RaiseWindow(QWidget* window);
// The window object nearest to a widget (the widget itself or its closest bound ancestor).
CWnd* NearestWnd(const QWidget* widget);
// Marks a widget as bound to a handle.
void BindWidget(QWidget* widget, HWND hwnd);
// The font of a LOGFONT drawn at a dpi: its heights are pixels at 96 dpi, scaled to that dpi
// (0: the display's; 96 leaves them as they are, as for a printer's fonts).
QFont FontFromLogFont(const LOGFONT& lf, int dpi = 0);
// The Qt key of a VK code and back.
UINT VkFromQtKey(int key);
int QtKeyFromVk(UINT vk);
// The painting target of WM_PAINT being handled now on this thread (set by the event bridge).
struct PaintContext {
  QWidget* widget = nullptr;
  QRect rect;
};
PaintContext*& CurrentPaint();
// Walks PreTranslateMessage from the target up to its top-level window.
BOOL WalkPreTranslateTree(CWnd* target, MSG* msg);
// The keyboard of dialogs for a dialog-like window (dialog or form view).
BOOL HandleDialogKeys(CWnd* dialog, MSG* msg, UINT defId);
// Whether the message being handled for a window is the translation of a Qt event (whose own
// handling Default() lets run), not a sent one.
bool IsEventMessage(HWND hwnd, UINT message);
// The one mapping of Qt mouse input to messages. MouseKeys: the MK_* state of the buttons held
// and the modifiers. MouseMessage: the button's down, up or double click, or WM_MOUSEMOVE;
// without dblClicks the second press of a double click is one more button-down.
// WantsDblClicks: whether the window of a handle (else a class style) has CS_DBLCLKS.
WPARAM MouseKeys(Qt::MouseButtons buttons, Qt::KeyboardModifiers mods);
UINT MouseMessage(QEvent::Type type, Qt::MouseButton button, bool dblClicks);
bool WantsDblClicks(HWND hwnd, UINT fallbackStyle);
// Installs the application-wide filter that feeds PreTranslateMessage (once per QApplication).
void EnsureAppFilter();
// Sends the message through the handle of a window (the top object of a subclass chain).
LRESULT SendToTop(CWnd* wnd, UINT message, WPARAM wParam, LPARAM lParam);
// Builds the controls of a dialog template as children of a window; returns the base units.
struct DialogBuild {
  SIZE baseUnits{8, 16};
  CFont* font = nullptr;  // made for the template font; owned by the caller
};
BOOL BuildTemplateControls(CWnd* owner, const struct DialogTemplate& tpl, DialogBuild& build);
SIZE TemplateBaseUnits(const struct DialogTemplate& tpl, CFont** fontOut);
}  // namespace ui_detail
// Builds the Qt menu of a model menu: the chosen command id lands in *chosen, or, with chosen
// null (a menu bar's popups), is posted to the owner as WM_COMMAND.
class QMenu;
class CMenu;
void BuildQtMenu(QMenu* qm, CMenu* menu, CWnd* owner, UINT* chosen);
// Empties a QMenu or QMenuBar before it is built again, its popups included.
void ClearQtMenu(QWidget* menu);
