// The window object: handles, message maps and their dispatch, Qt events turned into messages,
// PreTranslateMessage, geometry, focus, timers and the other window operations.
#include "platform/ui/Wnd.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCursor>
#include <QFocusEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPointer>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollBar>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstring>
#include <strings.h>
#include <map>
#include <memory>
#include <unordered_map>

#include "platform/base/Clock.h"
#include "platform/ui/App.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dc.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/UiPlatform.h"
#include "platform/ui/UiPrivate.h"

using namespace ui_detail;

namespace {

// One per handle: the base layer calls it; it forwards to the top object of the subclass chain.
struct HandleAdapter : IMessageTarget {
  // Subclassing swaps this pointer and leaves the adapter and the handle as they are, so a message
  // reaches whichever object is on top at the moment of its delivery.
  CWnd* wnd = nullptr;
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override {
    return wnd ? wnd->WindowProc(msg, wParam, lParam) : 0;
  }
};

// Owns the adapters: AttachWidget enters one, and DestroyWindow or OnWidgetDestroyed deletes it
// and erases the entry. As a static inside a function the map is built on first use, whatever the
// order of static initialization.
std::unordered_map<HWND, HandleAdapter*>& Handles() {
  static std::unordered_map<HWND, HandleAdapter*> handles;
  return handles;
}

// The message being handled because of a Qt event (for Default()).
struct EventContext {
  HWND hwnd;
  UINT message;
  // Set when a handler reaches the default handling. While it stays false the handler has taken
  // the event, and key and mouse input then goes no further.
  bool defaultWanted;
  // Contexts live on the stack of the code that delivers an event. The link gives the outer event
  // back when a handler causes another one inside it.
  EventContext* prev;
  // Mouse button events: Default() runs Qt's handling at once (a handler may rely on the
  // button being down after it), and the event is not handled again afterwards.
  QWidget* widget = nullptr;
  QEvent* event = nullptr;
  bool ran = false;
};
thread_local EventContext* t_event = nullptr;

// QWidget::event is protected; the default handling of a translated event calls it directly,
// so that the event filters (the message translation among them) do not see the event twice.
struct WidgetEventAccess : QWidget {
  using QWidget::event;
};

// The default handling of the event being translated for a window; FALSE when it is not one.
bool RunEventDefault(HWND hwnd, UINT message) {
  EventContext* ctx = t_event;
  // A message sent to some other window during the event has nothing to do with the event;
  // DefWindowProc then carries it out itself.
  if (!ctx || ctx->hwnd != hwnd) return false;
  // A handler may pass a double click on as a button-down (the Qt default of a double click
  // is a press), as the window system's buttons take it.
  bool asPress = (ctx->message == WM_LBUTTONDBLCLK && message == WM_LBUTTONDOWN) ||
                 (ctx->message == WM_RBUTTONDBLCLK && message == WM_RBUTTONDOWN);
  if (ctx->message != message && !asPress) return false;
  // For events without a widget the flag is enough: the filter lets the event pass and Qt handles
  // it afterwards. With a widget Qt's handling runs right here, once; a second Default() only gets
  // the answer true.
  ctx->defaultWanted = true;
  if (ctx->widget && ctx->event && !ctx->ran) {
    ctx->ran = true;
    // The pointer has the type of a QWidget member, so the call is virtual and reaches the event()
    // of the actual widget class, a push button's for instance.
    auto handler = static_cast<bool (QWidget::*)(QEvent*)>(&WidgetEventAccess::event);
    (ctx->widget->*handler)(ctx->event);
  }
  return true;
}

// The modifier keys as the input being handled had them (GetKeyState answers from it, so that
// a handler sees the state of its own key press, synthesized input included).
thread_local bool t_modsKnown = false;
// Taken by AppFilter from key presses, key releases and mouse button events; it has a meaning once
// t_modsKnown is set.
thread_local Qt::KeyboardModifiers t_mods;
// Caps Lock, as the last key told it: the X server's lock bit where the platform hands its state
// over, else the case of a typed letter against the Shift key; the Caps Lock key toggles it.
thread_local bool t_capsLock = false;
void NoteCapsLock(QKeyEvent* ke) {
  if (ke->type() != QEvent::KeyPress) return;
  if (QGuiApplication::platformName() == QLatin1String("xcb")) {
    constexpr quint32 kLockMask = 1u << 1;  // the X server's state of the lock modifier
    t_capsLock = (ke->nativeModifiers() & kLockMask) != 0;
  } else if (ke->text().size() == 1 && ke->text().at(0).isLetter() && ke->text().at(0).unicode() < 0x80) {
    const bool upper = ke->text().at(0).isUpper();
    const bool shift = (ke->modifiers() & Qt::ShiftModifier) != 0;
    // A typed "A" without Shift gives upper true and shift false, so the lock is on; "A" with
    // Shift gives two equal values, so it is off. A key that types no ASCII letter leaves the last
    // known state.
    t_capsLock = upper != shift;
  }
  // The state above is the one before this key: the Caps Lock key itself turns it over.
  if (ke->key() == Qt::Key_CapsLock) t_capsLock = !t_capsLock;
}

// Links a widget to its window object: NearestWnd, InputWnd and FromWidget read the handle from
// this property. It has to be cleared when the window goes, because the widget lives on for a
// while.
const char* const kHwndProperty = "vrlmHwnd";
// The normal (restored) place of a child widget that can be maximised (an MDI child).
const char* const kNormalGeometryProperty = "vrlmNormalGeometry";

// Built on first use, so that Register can be called from static initializers in whatever order
// they run.
std::map<std::string, const CRuntimeClass*>& RuntimeClasses() {
  static std::map<std::string, const CRuntimeClass*> classes;
  return classes;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
namespace ui_detail {

// An inner part of a control, such as a viewport, leads to the control. A widget whose handle no
// longer resolves is passed over like one without a handle, and unlike InputWnd the climb does not
// stop at a top-level widget.
CWnd* NearestWnd(const QWidget* widget) {
  for (const QWidget* w = widget; w; w = w->parentWidget()) {
    QVariant v = w->property(kHwndProperty);
    if (v.isValid()) {
      if (CWnd* wnd = CWnd::FromHandle(static_cast<HWND>(v.toUInt()))) return wnd;
    }
  }
  return nullptr;
}

void RaiseWindow(QWidget* window) {
  if (!window) return;
  if (QGuiApplication::platformName() != QLatin1String("offscreen")) window->raise();
  window->activateWindow();
}

void BindWidget(QWidget* widget, HWND hwnd) { widget->setProperty(kHwndProperty, static_cast<uint>(hwnd)); }

// Returned by reference so that the Paint case of TranslateEvent can save it, replace it and put
// it back; it is null outside a paint.
PaintContext*& CurrentPaint() {
  thread_local PaintContext* current = nullptr;
  return current;
}

// Calls the top object's WindowProc directly. If the table has no object for the handle, wnd
// itself is called, so wnd must not be null.
LRESULT SendToTop(CWnd* wnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto it = Handles().find(wnd->m_hWnd);
  if (it == Handles().end() || !it->second->wnd) return wnd->WindowProc(message, wParam, lParam);
  return it->second->wnd->WindowProc(message, wParam, lParam);
}

// Letters, digits and F1 to F12 run in the same order in both numberings, so an offset is enough:
// Key_F5 is Key_F1 + 4 and gives VK_F1 + 4. The answer 0 means no code, and KeyMessage then tries
// the key's text.
UINT VkFromQtKey(int key) {
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return static_cast<UINT>('A' + (key - Qt::Key_A));
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return static_cast<UINT>('0' + (key - Qt::Key_0));
  if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return VK_F1 + static_cast<UINT>(key - Qt::Key_F1);
  switch (key) {
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Tab:
    // Qt reports Shift+Tab as a key of its own. The message says VK_TAB for both, and a handler
    // learns the direction from the state of Shift.
    case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt: return VK_MENU;
    case Qt::Key_Pause: return VK_PAUSE;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    case Qt::Key_Asterisk: return 0x6A;
    case Qt::Key_Plus: return 0xBB;
    case Qt::Key_Minus: return 0xBD;
    case Qt::Key_Comma: return 0xBC;
    case Qt::Key_Period: return 0xBE;
    default: return 0;
  }
}

// No full inverse of VkFromQtKey: VK_RETURN gives Key_Return and never Key_Enter, VK_TAB never
// gives Key_Backtab, and Shift, Control, Alt, Pause and punctuation give 0. Callers have to expect
// the 0.
int QtKeyFromVk(UINT vk) {
  if (vk >= 'A' && vk <= 'Z') return Qt::Key_A + static_cast<int>(vk - 'A');
  if (vk >= '0' && vk <= '9') return Qt::Key_0 + static_cast<int>(vk - '0');
  if (vk >= VK_F1 && vk <= VK_F12) return Qt::Key_F1 + static_cast<int>(vk - VK_F1);
  switch (vk) {
    case VK_BACK: return Qt::Key_Backspace;
    case VK_TAB: return Qt::Key_Tab;
    case VK_RETURN: return Qt::Key_Return;
    case VK_ESCAPE: return Qt::Key_Escape;
    case VK_SPACE: return Qt::Key_Space;
    case VK_PRIOR: return Qt::Key_PageUp;
    case VK_NEXT: return Qt::Key_PageDown;
    case VK_END: return Qt::Key_End;
    case VK_HOME: return Qt::Key_Home;
    case VK_LEFT: return Qt::Key_Left;
    case VK_UP: return Qt::Key_Up;
    case VK_RIGHT: return Qt::Key_Right;
    case VK_DOWN: return Qt::Key_Down;
    case VK_INSERT: return Qt::Key_Insert;
    case VK_DELETE: return Qt::Key_Delete;
    default: return 0;
  }
}

BOOL WalkPreTranslateTree(CWnd* target, MSG* msg) {
  // A null target, as for a message without a window, skips the loop and gives FALSE.
  for (CWnd* w = target; w; w = w->GetParent()) {
    if (w->PreTranslateMessage(msg)) return TRUE;
    if (!CWnd::FromHandle(msg->hwnd)) return TRUE;  // the target went away: nothing more to do
    // Tested after the call, so that the top-level window is asked too, while whatever GetParent
    // gives beyond it is not.
    if (w->GetWidget() && w->GetWidget()->isWindow()) break;
  }
  return FALSE;
}

bool IsEventMessage(HWND hwnd, UINT message) {
  return t_event && t_event->hwnd == hwnd && t_event->message == message;
}

WPARAM MouseKeys(Qt::MouseButtons buttons, Qt::KeyboardModifiers mods) {
  WPARAM k = 0;
  if (buttons & Qt::LeftButton) k |= MK_LBUTTON;
  if (buttons & Qt::RightButton) k |= MK_RBUTTON;
  if (buttons & Qt::MiddleButton) k |= MK_MBUTTON;
  if (mods & Qt::ShiftModifier) k |= MK_SHIFT;
  if (mods & Qt::ControlModifier) k |= MK_CONTROL;
  return k;
}

UINT MouseMessage(QEvent::Type type, Qt::MouseButton button, bool dblClicks) {
  // Rows: left, right, middle; columns: down, up, double click.
  static constexpr UINT kButtons[3][3] = {{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK},
                                          {WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDBLCLK},
                                          {WM_MBUTTONDOWN, WM_MBUTTONUP, WM_MBUTTONDBLCLK}};
  int row = button == Qt::RightButton ? 1 : button == Qt::MiddleButton ? 2 : 0;
  switch (type) {
    case QEvent::MouseButtonPress: return kButtons[row][0];
    case QEvent::MouseButtonRelease: return kButtons[row][1];
    // With dblClicks false two quick left clicks read down, up, down, up; with it true the third
    // message is the double click.
    case QEvent::MouseButtonDblClick: return kButtons[row][dblClicks ? 2 : 0];
    // Every other event type ends up as a move, so callers have to pass mouse events only.
    default: return WM_MOUSEMOVE;
  }
}

// The top object decides, since SubclassWindow gives it a class style of its own; the fallback
// serves a handle that has no object.
bool WantsDblClicks(HWND hwnd, UINT fallbackStyle) {
  CWnd* top = CWnd::FromHandle(hwnd);
  return ((top ? top->GetClassStyle() : fallbackStyle) & CS_DBLCLKS) != 0;
}

}  // namespace ui_detail

namespace {

// The casts keep negative coordinates in 16 bits each: x = -1 is stored as 0xFFFF and reads as -1
// again once the low word is cast to SHORT. Such values are normal while the mouse is captured, or
// on a screen left of the primary one.
LPARAM PointParam(int x, int y) { return MAKELPARAM(static_cast<WORD>(static_cast<SHORT>(x)), static_cast<WORD>(static_cast<SHORT>(y))); }

// The key message of a Qt key event, for PreTranslateMessage and the window.
bool KeyMessage(QKeyEvent* ke, bool press, MSG& m, UINT& vk) {
  vk = VkFromQtKey(ke->key());
  // A key outside the table is known by its text, as an upper-case ASCII code. If that fails too
  // there is no message, and the caller leaves the event to Qt.
  if (vk == 0 && !ke->text().isEmpty()) {
    QChar c = ke->text().at(0).toUpper();
    if (c.unicode() < 0x80) vk = c.unicode();
  }
  if (vk == 0) return false;
  bool alt = (ke->modifiers() & Qt::AltModifier) != 0;
  m.message = press ? (alt ? WM_SYSKEYDOWN : WM_KEYDOWN) : (alt ? WM_SYSKEYUP : WM_KEYUP);
  m.wParam = vk;
  // The low word is a repeat count of 1, bit 29 stands for Alt, bit 30 for auto-repeat and bit 31
  // for a release. A first press is 0x00000001, a held key 0x40000001 and a press with Alt
  // 0x20000001.
  m.lParam = 1 | (ke->isAutoRepeat() ? (1 << 30) : 0) | (alt ? (1 << 29) : 0) | (press ? 0 : (1u << 31));
  QPoint p = QCursor::pos();
  m.pt = POINT{p.x(), p.y()};
  return true;
}

// Qt hands an ignored key or mouse event to the parent widgets with the same event object; only
// its first delivery is a message of the platform.
struct SeenEvent {
  QEvent* event = nullptr;
  QEvent::Type type = QEvent::None;
  // Qt clears it if the receiver dies while handling the event; the next delivery then counts as a
  // new one.
  QPointer<QObject> receiver;
};
bool IsPropagated(SeenEvent& seen, QObject* watched, QEvent* ev) {
  // Address and type are not enough, since a later event may be built at the same address; the
  // widget must also be an ancestor of the first receiver. Example: an edit ignores a key and Qt
  // hands the event to its dialog, so w is the dialog, first is the edit, and the answer is true.
  if (seen.event == ev && seen.type == ev->type() && seen.receiver) {
    QWidget* w = qobject_cast<QWidget*>(watched);
    QWidget* first = qobject_cast<QWidget*>(seen.receiver.data());
    if (w && first && w != first && w->isAncestorOf(first)) return true;
  }
  seen.event = ev;
  seen.type = ev->type();
  seen.receiver = watched;
  return false;
}

// The window of the layer that input to a widget is a message of. A window of Qt's own (the
// message box, the file dialog) runs its own loop, as the platform's boxes and common dialogs
// do: its input is no message of the window it belongs to. Popups (menus, drop-down lists)
// stay part of their control.
CWnd* InputWnd(const QWidget* widget) {
  for (const QWidget* w = widget; w; w = w->parentWidget()) {
    QVariant v = w->property(kHwndProperty);
    if (v.isValid()) {
      if (CWnd* wnd = CWnd::FromHandle(static_cast<HWND>(v.toUInt()))) return wnd;
    }
    // Tested after the handle, so that a top-level window of the layer is found before its own
    // border ends the climb.
    if (w->isWindow() && w->windowType() != Qt::Popup && w->windowType() != Qt::ToolTip) return nullptr;
  }
  return nullptr;
}

// Runs PreTranslateMessage for keyboard and mouse input of every window, then the key messages
// of the focused window (WM_KEYDOWN, then WM_CHAR from the key's text).
class AppFilter : public QObject {
 public:
  // Qt runs filters on the application before those on a widget, so this code sees input ahead of
  // WndEventBridge. The modifiers are recorded first, because the handlers called further down may
  // ask GetKeyState. Returning true keeps the event from its widget.
  bool eventFilter(QObject* watched, QEvent* ev) override {
    switch (ev->type()) {
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
        t_mods = static_cast<QInputEvent*>(ev)->modifiers();
        t_modsKnown = true;
        break;
      default:
        break;
    }
    switch (ev->type()) {
      case QEvent::ShortcutOverride:
        NoteOverride(static_cast<QKeyEvent*>(ev));
        return false;
      case QEvent::KeyPress:
        NoteCapsLock(static_cast<QKeyEvent*>(ev));
        if (ClosedPopup(static_cast<QKeyEvent*>(ev))) return true;
        return OnKey(watched, static_cast<QKeyEvent*>(ev));
      case QEvent::KeyRelease:
        return OnKey(watched, static_cast<QKeyEvent*>(ev));
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
        return OnMouse(watched, static_cast<QMouseEvent*>(ev));
      default:
        return false;
    }
  }

 private:
  // A drop-down list takes Enter and Esc before the key press is delivered (in the key's
  // shortcut check) and closes; the press then reaches the control under it as if nothing had
  // been open, and the dialog keyboard would press the default button or Cancel. A key press
  // that closed a popup this way was the popup's: nothing else sees it.
  // The check passes the window, the list and its frame in turn; the first that saw the popup
  // open counts.
  void NoteOverride(QKeyEvent* ke) {
    if (m_overrideHadPopup && ke->key() == m_overrideKey && ke->timestamp() == m_overrideStamp) return;
    m_overridePopup = QApplication::activePopupWidget();
    m_overrideHadPopup = !m_overridePopup.isNull();
    m_overrideKey = ke->key();
    m_overrideStamp = ke->timestamp();
  }
  bool ClosedPopup(QKeyEvent* ke) {
    const bool popupKey = ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter || ke->key() == Qt::Key_Escape;
    const bool same = m_overrideHadPopup && ke->key() == m_overrideKey && ke->timestamp() == m_overrideStamp;
    // A popup counts as closed when it was deleted and also when it is merely hidden. One that is
    // still visible gets the key press in the usual way.
    const bool closed = same && (m_overridePopup.isNull() || !m_overridePopup->isVisible());
    // Forgotten at each key press, so one record can swallow no more than one press.
    m_overridePopup = nullptr;
    m_overrideHadPopup = false;
    return popupKey && closed;
  }

  // Up to three steps: PreTranslateMessage, the key message, then a character message. A handler
  // in any step may destroy the window, so the code keeps the handle and looks the object up again
  // each time. True ends the event; false leaves it to Qt after the window wanted the default.
  bool OnKey(QObject* watched, QKeyEvent* ke) {
    // Qt sends key events to its QWindow objects as well, ahead of the widget. Those pass
    // untouched, or one press would be handled twice.
    if (!watched->isWidgetType()) return false;
    CWnd* target = InputWnd(static_cast<QWidget*>(watched));
    if (!target) return false;
    if (IsPropagated(m_seenKey, watched, ke)) return true;  // the window had it already
    bool press = ke->type() == QEvent::KeyPress;
    MSG m;
    UINT vk = 0;
    if (!KeyMessage(ke, press, m, vk)) return false;
    HWND hwnd = target->m_hWnd;
    m.hwnd = hwnd;
    m.time = static_cast<DWORD>(ke->timestamp());
    CWinApp* app = AfxGetApp();
    BOOL eaten = app ? app->PreTranslateMessage(&m) : WalkPreTranslateTree(target, &m);
    if (eaten) return true;
    target = CWnd::FromHandle(hwnd);
    // The window went away during the translation, so the event ends here.
    if (!target) return true;
    // The message itself.
    EventContext ctx{hwnd, m.message, false, t_event};
    // Linked in for the length of the call, so that Default() inside the handler finds this event
    // and marks it.
    t_event = &ctx;
    SendToTop(target, m.message, m.wParam, m.lParam);
    t_event = ctx.prev;
    // The handler kept the key to itself, so no character message follows.
    if (!ctx.defaultWanted) return true;
    // Tab moves the focus (Qt does it) unless the control wants it: no WM_CHAR then, as the
    // dialog keyboard of the original takes Tab before the control sees a character.
    if (vk == VK_TAB && CWnd::FromHandle(hwnd)) {
      UINT code = static_cast<UINT>(CWnd::FromHandle(hwnd)->SendMessage(WM_GETDLGCODE, vk, 0));
      if (!(code & (DLGC_WANTTAB | DLGC_WANTALLKEYS))) return false;
    }
    if (press && !ke->text().isEmpty() && CWnd::FromHandle(hwnd)) {
      std::string bytes = FromQString(ke->text().left(1));
      if (!bytes.empty()) {
        UINT charMsg = (ke->modifiers() & Qt::AltModifier) ? WM_SYSCHAR : WM_CHAR;
        EventContext cctx{hwnd, charMsg, false, t_event};
        t_event = &cctx;
        SendToTop(CWnd::FromHandle(hwnd), charMsg, static_cast<unsigned char>(bytes[0]), m.lParam);
        t_event = cctx.prev;
        if (!cctx.defaultWanted) return true;
      }
    }
    return false;
  }

  // This is the PreTranslateMessage half of mouse input; the message itself is sent by
  // TranslateEvent when the event reaches the window's own widget. Plain moves do not come here,
  // as eventFilter passes on button events alone.
  bool OnMouse(QObject* watched, QMouseEvent* me) {
    if (!watched->isWidgetType()) return false;
    // Unlike a repeated key, a repeated mouse event is let through: the parent it now goes to has
    // a bridge of its own to translate it.
    if (IsPropagated(m_seenMouse, watched, me)) return false;
    CWnd* target = InputWnd(static_cast<QWidget*>(watched));
    if (!target || !target->GetWidget()) return false;
    MSG m;
    m.hwnd = target->m_hWnd;
    m.message = MouseMessage(me->type(), me->button(), WantsDblClicks(m.hwnd, target->GetClassStyle()));
    // The event may have hit an inner part of the control, so the point is worked out anew from
    // the global position, relative to the window's widget.
    QPoint local = target->GetWidget()->mapFromGlobal(me->globalPosition().toPoint());
    m.wParam = MouseKeys(me->buttons(), me->modifiers());
    m.lParam = PointParam(local.x(), local.y());
    m.pt = POINT{me->globalPosition().toPoint().x(), me->globalPosition().toPoint().y()};
    CWinApp* app = AfxGetApp();
    return (app ? app->PreTranslateMessage(&m) : WalkPreTranslateTree(target, &m)) != FALSE;
  }

  SeenEvent m_seenKey;
  SeenEvent m_seenMouse;
  // Guarded, as closing may delete the popup. m_overrideHadPopup keeps the fact that there was
  // one, which tells a deleted popup from none at all.
  QPointer<QWidget> m_overridePopup;
  bool m_overrideHadPopup = false;
  int m_overrideKey = 0;
  quint64 m_overrideStamp = 0;
};

}  // namespace

namespace ui_detail {
void EnsureAppFilter() {
  // The application owns the filter and deletes it; the guarded pointer is then null, and a later
  // QApplication gets a new filter.
  static QPointer<QObject> filter;
  if (!filter && qApp) {
    filter = new AppFilter;
    filter->setParent(qApp);
    qApp->installEventFilter(filter);
  }
}
}  // namespace ui_detail

// The Qt side of a window: its widget's event filter.
// It holds the handle, not the object: objects of a subclass chain come and go while the
// window lives; the translation is the first object's (the one that made the widget).
class WndEventBridge : public QObject {
 public:
  explicit WndEventBridge(HWND hwnd) : m_hwnd(hwnd) {}
  // Follows m_superWnd from the top object down to the one that made the widget, and gives null
  // once the handle is out of the table.
  static CWnd* Bottom(HWND hwnd) {
    CWnd* w = CWnd::FromHandle(hwnd);
    while (w && w->m_superWnd) w = w->m_superWnd;
    return w;
  }
  bool eventFilter(QObject* watched, QEvent* ev) override {
    // Null after DestroyWindow has dropped the handle, while the widget may still get events until
    // the loop deletes it; those go to Qt untranslated.
    CWnd* w = Bottom(m_hwnd);
    return w ? w->TranslateEvent(watched, ev) != FALSE : false;
  }
  HWND m_hwnd;
};

// ---------------------------------------------------------------------------------------------
BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const {
  for (const CRuntimeClass* c = this; c; c = c->m_pfnGetBaseClass ? c->m_pfnGetBaseClass() : nullptr) {
    if (c == base) return TRUE;
    // A class that names itself as its base ends the chain here; the loop would otherwise run
    // forever.
    if (c->m_pfnGetBaseClass && c->m_pfnGetBaseClass() == c) break;
  }
  return FALSE;
}

const CRuntimeClass* CRuntimeClass::FromName(const char* className) {
  auto it = RuntimeClasses().find(className ? className : "");
  return it == RuntimeClasses().end() ? nullptr : it->second;
}

void CRuntimeClass::Register(const CRuntimeClass* runtimeClass) {
  // The table keeps the pointer and no copy, so the descriptor has to live as long as the program.
  // A second class with the same name replaces the first.
  if (runtimeClass && runtimeClass->m_lpszClassName) RuntimeClasses()[runtimeClass->m_lpszClassName] = runtimeClass;
}

namespace {
// The base function of the root class: its null ends the loop in IsDerivedFrom.
const CRuntimeClass* NoBase() { return nullptr; }
}  // namespace

const CRuntimeClass* CCmdTarget::GetThisClass() {
  static const CRuntimeClass rc{"CCmdTarget", nullptr, &NoBase};
  return &rc;
}

BOOL CCmdTarget::IsKindOf(const CRuntimeClass* runtimeClass) const {
  return GetRuntimeClass()->IsDerivedFrom(runtimeClass);
}

const MessageMap* CCmdTarget::GetThisMessageMap() {
  // CCmdTarget handles no messages itself, so its map has the end mark alone and a null base,
  // where each search through the maps comes to its end.
  static const MessageMapEntry entries[] = {{MapKind::End, 0, 0, 0, nullptr}};
  static const MessageMap map{nullptr, entries};
  return &map;
}

BOOL CCmdTarget::OnCmdMsg(UINT id, UINT code, LPARAM extra, LRESULT* result) {
  return WalkMessageMap([&](const MessageMapEntry& e) {
    // Ids match as a closed range, both ends included.
    if (id < e.idFirst || id > e.idLast) return false;
    // An update request is matched by the kind of the entry and not by its code, so asking for the
    // state of a menu item cannot run the command behind it.
    if (code == CN_UPDATE_COMMAND_UI) {
      if (e.kind != MapKind::UpdateUi && e.kind != MapKind::UpdateUiRange) return false;
      e.thunk(this, id, 0, extra, result);
      return true;
    }
    if (e.message != code) return false;
    if (e.kind == MapKind::Command || e.kind == MapKind::CommandRange) {
      e.thunk(this, id, 0, extra, result);
      return true;
    }
    // An _EX handler says whether it took the command; if not, the walk goes on.
    return e.kind == MapKind::CommandEx && e.thunk(this, id, 0, extra, result) != 0;
  });
}

namespace wnd_detail {
// A cracker turns raw message parameters into the arguments of a virtual handler. The static_cast
// checks nothing, so these functions belong in the maps of CWnd classes only.
LRESULT CrackTimer(CCmdTarget* t, UINT, WPARAM w, LPARAM, LRESULT*) {
  static_cast<CWnd*>(t)->OnTimer(static_cast<UINT_PTR>(w));
  return 0;
}
// The handler's result has to be passed on: -1 makes CreateEx destroy the window and fail.
LRESULT CrackCreate(CCmdTarget* t, UINT, WPARAM, LPARAM l, LRESULT*) {
  return static_cast<CWnd*>(t)->OnCreate(reinterpret_cast<CREATESTRUCT*>(l));
}
LRESULT CrackDestroy(CCmdTarget* t, UINT, WPARAM, LPARAM, LRESULT*) {
  static_cast<CWnd*>(t)->OnDestroy();
  return 0;
}
LRESULT CrackClose(CCmdTarget* t, UINT, WPARAM, LPARAM, LRESULT*) {
  static_cast<CWnd*>(t)->OnClose();
  return 0;
}
LRESULT CrackSize(CCmdTarget* t, UINT, WPARAM w, LPARAM l, LRESULT*) {
  // Width in the low word and height in the high word, both signed: 0x01E00280 gives 640 and 480.
  static_cast<CWnd*>(t)->OnSize(static_cast<UINT>(w), static_cast<SHORT>(LOWORD(static_cast<DWORD>(l))),
                                static_cast<SHORT>(HIWORD(static_cast<DWORD>(l))));
  return 0;
}
LRESULT CrackPaint(CCmdTarget* t, UINT, WPARAM, LPARAM, LRESULT*) {
  static_cast<CWnd*>(t)->OnPaint();
  return 0;
}
}  // namespace wnd_detail

// ---------------------------------------------------------------------------------------------
const CWnd CWnd::wndTop;
// These constants serve by their address alone: SetWindowPos compares insertAfter with them, and
// none of them has a window.
const CWnd CWnd::wndBottom;
const CWnd CWnd::wndTopMost;
const CWnd CWnd::wndNoTopMost;

IMPLEMENT_DYNAMIC(CWnd, CCmdTarget)

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
END_MESSAGE_MAP()

CWnd::CWnd() = default;

CWnd::~CWnd() {
  // Each WindowProc call still running on this object has a record on the stack. Marking all of
  // them keeps those calls from writing m_current into the freed object when they return.
  for (CurrentMessage* c = m_current; c; c = c->prev) c->deleted = true;
  // With m_destroying set, DestroyWindow is at work further up the stack and does the rest itself.
  if (m_hWnd && !m_destroying) {
    if (m_subWnd) {
      // A subclassing object still stands before this one: leave the window to it.
      m_subWnd->m_superWnd = m_superWnd;
      if (m_superWnd) m_superWnd->m_subWnd = m_subWnd;
    } else if (m_superWnd) {
      // The top object of a chain gives the window back to the one below; the window lives on.
      UnsubclassWindow();
    } else {
      // During a destructor virtual calls no longer reach the derived class. A class that needs
      // its own handlers to see WM_DESTROY has to call DestroyWindow in its own destructor.
      DestroyWindow();
    }
  }
}

// Gives the top object of a subclass chain, not the one that made the widget. The answer is null
// for 0 and for a handle that has left the table.
CWnd* CWnd::FromHandle(HWND hwnd) {
  if (hwnd == 0) return nullptr;
  auto it = Handles().find(hwnd);
  return it == Handles().end() ? nullptr : it->second->wnd;
}

namespace {
// The object that holds a window's handle now: the last one to subclass it. A child made with
// an earlier object of the chain as its parent (a frame's MDI client that a tab bar subclassed)
// joins this one's children, the list that DestroyWindow and GetDlgItem walk.
CWnd* HandleHolder(CWnd* wnd) {
  CWnd* holder = wnd ? CWnd::FromHandle(wnd->m_hWnd) : nullptr;
  return holder ? holder : wnd;
}
}  // namespace

// Looks at this one widget and does not climb; NearestWnd is the one to ask about an inner part.
CWnd* CWnd::FromWidget(const QWidget* widget) {
  if (!widget) return nullptr;
  QVariant v = widget->property(kHwndProperty);
  return v.isValid() ? FromHandle(static_cast<HWND>(v.toUInt())) : nullptr;
}

QWidget* CWnd::GetClientWidget() const { return m_widget; }

BOOL CWnd::PreCreateWindow(CREATESTRUCT&) { return TRUE; }

BOOL CWnd::Create(const char* className, const char* windowName, DWORD style, const RECT& rect,
                  CWnd* parent, UINT id, void* context) {
  return CreateEx(0, className, windowName, style, rect, parent, id, context);
}

BOOL CWnd::CreateEx(DWORD exStyle, const char* className, const char* windowName, DWORD style, int x,
                    int y, int cx, int cy, HWND parent, UINT id, void* param) {
  return CreateEx(exStyle, className, windowName, style, RECT{x, y, x + cx, y + cy}, FromHandle(parent), id, param);
}

// The order is PreCreateWindow, the widget, the handle, WM_CREATE, WM_SIZE and the showing last,
// so a WM_CREATE handler has a working handle and a window not yet on the screen. It fails at once
// if the object has a window already or there is no QApplication.
BOOL CWnd::CreateEx(DWORD exStyle, const char* className, const char* windowName, DWORD style,
                    const RECT& rect, CWnd* parent, UINT id, void* param) {
  if (m_hWnd) return FALSE;
  if (!qApp) return FALSE;
  EnsureAppFilter();
  CREATESTRUCT cs;
  cs.lpCreateParams = param;
  cs.hwndParent = parent;
  cs.x = rect.left;
  cs.y = rect.top;
  cs.cx = rect.right - rect.left;
  cs.cy = rect.bottom - rect.top;
  cs.style = style;
  cs.dwExStyle = exStyle;
  cs.lpszName = windowName;
  cs.lpszClass = className;
  cs.hMenu = id;
  // An override may change cs. From here on the style, the parent and the size are read from cs
  // and no longer from the arguments.
  if (!PreCreateWindow(cs)) return FALSE;
  QWidget* parentWidget = nullptr;
  // The client widget is the Qt parent, so that a child lies in the client area. A window without
  // WS_CHILD gets no Qt parent, and its hwndParent is merely its owner.
  if (cs.hwndParent && (cs.style & WS_CHILD)) parentWidget = cs.hwndParent->GetClientWidget();
  QWidget* w = CreateWidget(cs, parentWidget);
  if (!w) return FALSE;
  AttachWidget(w, cs);
  // No handle was to be had; AttachWidget has deleted the widget already.
  if (!m_hWnd) return FALSE;
  HWND self = m_hWnd;
  if (SendMessage(WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    // The handler may have destroyed the window before it returned -1, which is why the saved
    // handle is looked up first.
    if (FromHandle(self)) DestroyWindow();
    return FALSE;
  }
  // This test touches no member on purpose: a handler may have destroyed the window and reported
  // success all the same, and an object that deletes itself with its window is gone by now.
  if (!FromHandle(self)) return FALSE;
  QWidget* outer = OuterWidget();
  // Qt holds back the resize event of a hidden widget until it is shown. Sending the message here
  // lets the window lay out its contents at creation.
  SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(static_cast<WORD>(ViewportWidget()->width()), static_cast<WORD>(ViewportWidget()->height())));
  if (outer && !(m_style & WS_VISIBLE) && !outer->isWindow()) {
    // A Qt child shows with its parent unless hidden explicitly; a window without WS_VISIBLE
    // stays hidden until ShowWindow.
    outer->setVisible(false);
  }
  if ((m_style & WS_VISIBLE) && outer) {
    if (m_style & WS_MAXIMIZE) {
      outer->showMaximized();
    } else {
      outer->show();
    }
  }
  return TRUE;
}

QWidget* CWnd::CreateWidget(const CREATESTRUCT& cs, QWidget* parentWidget) {
  // A QFrame, because its contentsRect leaves out the border, which GetClientRect relies on.
  QFrame* f = new QFrame(parentWidget);
  // A window gets one border at most: the client edge goes before the static edge, and that before
  // the plain border.
  if (cs.dwExStyle & WS_EX_CLIENTEDGE) {
    f->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  } else if (cs.dwExStyle & WS_EX_STATICEDGE) {
    f->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  } else if (cs.style & WS_BORDER) {
    f->setFrameStyle(QFrame::Box | QFrame::Plain);
  }
  f->setMouseTracking(true);
  // Without WS_TABSTOP a click still gives the window the focus, but Tab passes it by.
  f->setFocusPolicy((cs.style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
  return f;
}

// Takes over the widget and ties it to a new handle, an adapter for messages and a bridge for Qt
// events. If no handle can be registered the widget is deleted and m_hWnd stays 0, which is the
// caller's one sign of failure.
void CWnd::AttachWidget(QWidget* widget, const CREATESTRUCT& cs) {
  auto* adapter = new HandleAdapter;
  adapter->wnd = this;
  HWND h = RegisterWindow(adapter);
  if (h == 0) {
    delete adapter;
    delete widget;
    return;
  }
  Handles()[h] = adapter;
  m_hWnd = h;
  m_widget = widget;
  m_style = cs.style;
  m_exStyle = cs.dwExStyle;
  // For a child hMenu carries the control id; other windows get id 0.
  m_id = (cs.style & WS_CHILD) ? static_cast<UINT>(cs.hMenu) : 0;
  m_parent = HandleHolder(cs.hwndParent);
  if (m_parent) m_parent->m_children.push_back(this);
  BindWidget(widget, h);
  auto* bridge = new WndEventBridge(h);
  bridge->setParent(widget);
  m_bridge = bridge;
  widget->installEventFilter(bridge);
  // For a widget that Qt deletes without DestroyWindow, for example along with its parent widget.
  // Qt emits destroyed before it deletes the children, so the bridge is still there to receive it.
  // The comparison leaves alone a window object that holds some other widget.
  QObject::connect(widget, &QObject::destroyed, bridge, [h, widget] {
    CWnd* bottom = WndEventBridge::Bottom(h);
    if (bottom && bottom->m_widget == widget) bottom->OnWidgetDestroyed();
  });
  // The window system sends WM_MOUSEMOVE with no button held too.
  widget->setMouseTracking(true);
  // A scroll area gets its mouse events on the viewport, which has a tracking flag of its own.
  if (QWidget* vp = ViewportWidget()) vp->setMouseTracking(true);
  if (cs.lpszClass && strcasecmp(cs.lpszClass, "BUTTON") == 0) {
    DWORD type = cs.style & BS_TYPEMASK;
    // Fast clicks on a push button then arrive as a button-down each time, as MouseMessage
    // describes; other button kinds keep their double clicks.
    if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || type == BS_OWNERDRAW) m_classStyle &= ~CS_DBLCLKS;
  }
  QWidget* outer = OuterWidget();
  if (cs.style & WS_CHILD) {
    outer->setGeometry(cs.x, cs.y, std::max(0, cs.cx), std::max(0, cs.cy));
  } else {
    // If the width or the height is 0 or less, a top-level window keeps the size Qt gives it,
    // while a child above takes 0 as it stands.
    if (cs.cx > 0 && cs.cy > 0) outer->resize(cs.cx, cs.cy);
    outer->move(cs.x, cs.y);
  }
  if (cs.style & WS_DISABLED) widget->setEnabled(false);
  if (cs.lpszName) {
    m_text = cs.lpszName;
    if (outer->isWindow() || !(cs.style & WS_CHILD)) outer->setWindowTitle(ToQString(m_text));
  }
  if (m_parent && m_parent->m_font && (cs.style & WS_CHILD)) {
    // Children of dialogs take the dialog's font; others keep theirs until WM_SETFONT.
  }
}

// Cleans up after a widget that Qt deleted first. Each object of the chain has its own copy of the
// handle and the pointers, so all of them are cleared. No WM_DESTROY is sent and PostNcDestroy is
// not called: the objects live on without a window.
void CWnd::OnWidgetDestroyed() {
  HWND h = m_hWnd;
  CWnd* top = FromHandle(h);
  for (CWnd* w = top ? top : this; w; w = w->m_superWnd) {
    w->m_hWnd = 0;
    w->m_widget = nullptr;
    w->m_bridge = nullptr;
  }
  m_widget = nullptr;
  m_bridge = nullptr;
  m_hWnd = 0;
  if (h) {
    auto it = Handles().find(h);
    if (it != Handles().end()) {
      delete it->second;
      Handles().erase(it);
    }
    UnregisterWindow(h);
  }
  if (m_parent) {
    auto& siblings = m_parent->m_children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    m_parent = nullptr;
  }
}

// Takes a window down in a fixed order: WM_DESTROY with everything still in place, the children,
// WM_NCDESTROY, the handle, the place in the parent's list, the widgets, and PostNcDestroy at the
// very end. Handlers count on this order, for example to read their controls in WM_DESTROY.
BOOL CWnd::DestroyWindow() {
  if (!m_hWnd) return FALSE;
  // A WM_DESTROY handler may call this again; TRUE tells it that the work is under way.
  if (m_destroying) return TRUE;
  // The whole subclass chain goes; the top object speaks for it.
  CWnd* top = FromHandle(m_hWnd);
  if (top && top != this) return top->DestroyWindow();
  m_destroying = true;
  HWND h = m_hWnd;
  SendMessage(WM_DESTROY);
  // A copy, because each child takes itself out of m_children as it goes. The search below skips a
  // child that has already gone together with an earlier one.
  std::vector<CWnd*> children = m_children;
  for (CWnd* child : children) {
    if (std::find(m_children.begin(), m_children.end(), child) == m_children.end()) continue;
    std::vector<CWnd*> ownedChain;
    // Collected beforehand, since the links may no longer be readable afterwards, and deleted
    // after the child's DestroyWindow has returned, since that call still runs in these objects.
    // An object owned by its parent must therefore not delete itself in PostNcDestroy.
    for (CWnd* c = child; c; c = c->m_superWnd) {
      if (c->m_ownedByParent) ownedChain.push_back(c);
    }
    child->DestroyWindow();
    for (CWnd* c : ownedChain) delete c;
  }
  // The last message of the window: the children are gone but the handle still works. It is
  // skipped if a handler has removed the handle in the meantime.
  if (FromHandle(h)) WindowProc(WM_NCDESTROY, 0, 0);
  auto it = Handles().find(h);
  if (it != Handles().end()) {
    delete it->second;
    Handles().erase(it);
  }
  UnregisterWindow(h);
  if (m_parent) {
    auto& siblings = m_parent->m_children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    m_parent = nullptr;
  }
  QWidget* outer = OuterWidget();
  QWidget* widget = m_widget;
  if (widget) {
    // A watcher would call into the window object until the widgets are really deleted. Each
    // object of the chain may have set its own, so the whole chain is gone through.
    for (CWnd* w = this; w; w = w->m_superWnd) ui_detail::ResizeWatcher::Disarm(outer ? outer : widget, w);
    if (m_bridge) {
      widget->removeEventFilter(m_bridge);
      m_bridge->deleteLater();
      m_bridge = nullptr;
    }
    // The widget stays until the event loop deletes it. Without the property a search that climbs
    // from it goes on to a window that still exists.
    widget->setProperty(kHwndProperty, QVariant());
    if (outer && outer != widget) {
      outer->hide();
      outer->deleteLater();
    } else {
      widget->hide();
      widget->deleteLater();
    }
    // The widgets go later, the objects their signals call may go now: they signal no more.
    widget->blockSignals(true);
    if (outer) outer->blockSignals(true);
  }
  m_widget = nullptr;
  // Listed before anything is told, because an object that deletes itself in PostNcDestroy takes
  // its m_superWnd link with it.
  std::vector<CWnd*> chain;
  for (CWnd* w = this; w; w = w->m_superWnd) chain.push_back(w);
  for (CWnd* w : chain) {
    w->m_hWnd = 0;
    w->m_destroying = false;
  }
  // The super objects of a subclass chain are told too; a frame or view may delete itself here.
  for (auto i = chain.rbegin(); i != chain.rend(); ++i) {
    if (*i != this) (*i)->PostNcDestroy();
  }
  // The last use of this object: a view, for one, deletes itself in this call, so nothing after it
  // may read a member.
  PostNcDestroy();
  return TRUE;
}

// Puts this object on top of the chain: messages come here first and reach the former top through
// DefWindowProc. This object needs its own copy of the window's state, since methods read their
// own members. It fails if the handle has no object or this object has a window already.
BOOL CWnd::SubclassWindow(HWND hwnd) {
  CWnd* current = FromHandle(hwnd);
  if (!current || current == this || m_hWnd) return FALSE;
  auto it = Handles().find(hwnd);
  it->second->wnd = this;
  m_superWnd = current;
  current->m_subWnd = this;
  m_hWnd = hwnd;
  m_widget = current->m_widget;
  m_parent = current->m_parent;
  m_id = current->m_id;
  m_style = current->m_style;
  m_exStyle = current->m_exStyle;
  m_classStyle = current->m_classStyle;
  m_text = current->m_text;
  m_font = current->m_font;
  // Replaced in place, because the order of this list is both the Z order and the tab order of the
  // controls.
  if (m_parent) std::replace(m_parent->m_children.begin(), m_parent->m_children.end(), current, this);
  m_children = std::move(current->m_children);
  current->m_children.clear();
  for (CWnd* c : m_children) c->m_parent = this;
  // Called once the takeover is complete, so an override can use the handle, the widget and the
  // children.
  PreSubclassWindow();
  return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
  if (!parent) return FALSE;
  CWnd* item = parent->GetDlgItem(static_cast<int>(id));
  return item ? SubclassWindow(item->m_hWnd) : FALSE;
}

// Hands the window back to the object below, with the children and the place in the parent's list,
// and returns the handle. An object that subclasses nothing gets 0 and keeps what it has.
HWND CWnd::UnsubclassWindow() {
  if (!m_hWnd || !m_superWnd) return 0;
  HWND h = m_hWnd;
  auto it = Handles().find(h);
  if (it != Handles().end() && it->second->wnd == this) it->second->wnd = m_superWnd;
  if (m_parent) std::replace(m_parent->m_children.begin(), m_parent->m_children.end(), this, m_superWnd);
  m_superWnd->m_children = std::move(m_children);
  m_children.clear();
  for (CWnd* c : m_superWnd->m_children) c->m_parent = m_superWnd;
  m_superWnd->m_subWnd = m_subWnd;
  // The top object answered the messages until now, so the text, the font and the style may have
  // changed since it took over; the object below has to go on from the present values.
  m_superWnd->m_text = m_text;
  m_superWnd->m_font = m_font;
  m_superWnd->m_style = m_style;
  m_superWnd = nullptr;
  m_hWnd = 0;
  m_widget = nullptr;
  m_parent = nullptr;
  return h;
}

// --- messages ------------------------------------------------------------------------------
LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (!m_hWnd) return 0;
  return ::SendMessage(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (!m_hWnd) return FALSE;
  return ::PostMessage(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::SendDlgItemMessage(int id, UINT message, WPARAM wParam, LPARAM lParam) {
  CWnd* item = GetDlgItem(id);
  return item ? item->SendMessage(message, wParam, lParam) : 0;
}

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL deep) {
  std::vector<CWnd*> children = m_children;
  for (CWnd* c : children) {
    if (!c->m_hWnd) continue;
    HWND h = c->m_hWnd;
    c->SendMessage(message, wParam, lParam);
    // Looked up again, as the message may have destroyed the child or put another object on top of
    // it.
    if (deep && FromHandle(h)) FromHandle(h)->SendMessageToDescendants(message, wParam, lParam, deep);
  }
}

// Each message passes here: OnWndMsg tries the handlers and DefWindowProc takes what they leave.
// The record on the stack is what Default() uses to pass the message on, and its link to the
// previous one restores the outer message when a handler sends another to the same window.
LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  CurrentMessage current;
  current.message = message;
  current.wParam = wParam;
  current.lParam = lParam;
  current.prev = m_current;
  m_current = &current;
  LRESULT result = 0;
  if (!OnWndMsg(message, wParam, lParam, &result)) result = DefWindowProc(message, wParam, lParam);
  // A view or frame may have deleted itself meanwhile; then nothing of it may be touched.
  if (!current.deleted) m_current = current.prev;
  return result;
}

// WM_COMMAND and WM_NOTIFY are routed by control id and have their own paths; other messages are
// matched by number. FALSE makes WindowProc go on to DefWindowProc.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message == WM_COMMAND) {
    if (OnCommand(wParam, lParam)) {
      *result = 1;
      return TRUE;
    }
    return FALSE;
  }
  if (message == WM_NOTIFY) {
    LRESULT r = 0;
    if (OnNotify(wParam, lParam, &r)) {
      *result = r;
      return TRUE;
    }
    return FALSE;
  }
  return WalkMessageMap([&](const MessageMapEntry& e) {
    if (e.message != message) return false;
    // Command and notify entries keep their code in the same field, and such a code may equal a
    // message number; the test of the kind keeps them apart.
    if (e.kind != MapKind::Message && e.kind != MapKind::MessageVoid && e.kind != MapKind::Typed) return false;
    *result = e.thunk(this, 0, wParam, lParam, result);
    return true;
  });
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  // The id is in the low word and the code in the high word: 0x00010065 without a control is
  // command 101 from an accelerator.
  UINT id = LOWORD(static_cast<DWORD>(wParam));
  UINT code = HIWORD(static_cast<DWORD>(wParam));
  HWND control = static_cast<HWND>(lParam);
  // The control's own object is asked first, which lets a control class handle its notifications
  // itself; the maps of this window see what it does not take.
  if (control) {
    CWnd* child = FromHandle(control);
    if (child && child != this && child->OnChildNotify(WM_COMMAND, wParam, lParam, nullptr)) return TRUE;
  } else if (code == 1) {
    code = CN_COMMAND;  // an accelerator
  }
  LRESULT r = 0;
  return OnCmdMsg(id, code, 0, &r);
}

BOOL CWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  auto* hdr = reinterpret_cast<NMHDR*>(lParam);
  if (!hdr) return FALSE;
  if (hdr->hwndFrom) {
    CWnd* child = FromHandle(hdr->hwndFrom);
    if (child && child != this && child->OnChildNotify(WM_NOTIFY, wParam, lParam, result)) return TRUE;
  }
  UINT id = static_cast<UINT>(hdr->idFrom);
  return WalkMessageMap([&](const MessageMapEntry& e) {
    if (e.kind != MapKind::Notify && e.kind != MapKind::NotifyRange) return false;
    if (e.message != hdr->code || id < e.idFirst || id > e.idLast) return false;
    // The handler writes its answer through result. Its return value is not used here, as a match
    // alone ends the search.
    e.thunk(this, id, wParam, lParam, result);
    return true;
  });
}

// Runs on the control's object for a message that its parent received. A null result is allowed,
// as OnCommand has none to offer, and is replaced by a local one so that handlers can write to it.
BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  LRESULT dummy = 0;
  if (!result) result = &dummy;
  if (message == WM_DRAWITEM) {
    // Drawing and measuring go to virtual methods, not through the message map, and count as taken
    // in each case.
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    return TRUE;
  }
  if (message == WM_MEASUREITEM) {
    MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
    return TRUE;
  }
  UINT code = 0;
  if (message == WM_COMMAND) {
    code = HIWORD(static_cast<DWORD>(wParam));
  } else if (message == WM_NOTIFY) {
    code = reinterpret_cast<NMHDR*>(lParam)->code;
  } else {
    return FALSE;
  }
  // A plain reflection takes the notification; the parent never hears of it. An _EX one
  // answers whether the parent still hears of it (FALSE: it does).
  const MapKind plain = message == WM_COMMAND ? MapKind::ReflectCommand : MapKind::ReflectNotify;
  const MapKind ex = message == WM_COMMAND ? MapKind::ReflectCommandEx : MapKind::ReflectNotifyEx;
  BOOL taken = FALSE;
  WalkMessageMap([&](const MessageMapEntry& e) {
    if (e.message != code || (e.kind != plain && e.kind != ex)) return false;
    LRESULT r = e.thunk(this, 0, wParam, lParam, result);
    // The search ends at the first match whatever the handler answers; taken alone decides whether
    // the parent still hears of it.
    taken = e.kind == plain || r != 0;
    return true;
  });
  return taken;
}

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

UINT CWnd::OnGetDlgCode() { return 0; }

// These base handlers pass the message to Default(). An override that calls its base class
// therefore asks for the default handling, and one that does not has taken the message.
void CWnd::OnTimer(UINT_PTR) { Default(); }
int CWnd::OnCreate(CREATESTRUCT*) { return static_cast<int>(Default()); }
void CWnd::OnDestroy() { Default(); }
void CWnd::OnClose() { Default(); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnPaint() { Default(); }

// Passes on the message with the parameters it arrived with; changes a handler made to its own
// copies do not count.
LRESULT CWnd::Default() {
  if (!m_current) {
    // This object has no message in progress, but an event of its handle is being translated, so
    // that event's own default is asked for.
    if (t_event && t_event->hwnd == m_hWnd) RunEventDefault(m_hWnd, t_event->message);
    return 0;
  }
  return DefWindowProc(m_current->message, m_current->wParam, m_current->lParam);
}

// In a chain each object hands on to the one below, so the default work is done once, by the
// bottom object. There a message that came from a Qt event is left to Qt, while a message that was
// sent is carried out by the cases below.
LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (m_superWnd) return m_superWnd->WindowProc(message, wParam, lParam);
  if (RunEventDefault(m_hWnd, message)) return 0;
  switch (message) {
    case WM_SETTEXT: {
      const char* text = reinterpret_cast<const char*>(lParam);
      m_text = text ? text : "";
      if (QWidget* outer = OuterWidget()) {
        if (outer->isWindow() || !(m_style & WS_CHILD)) outer->setWindowTitle(ToQString(m_text));
      }
      return TRUE;
    }
    case WM_GETTEXT: {
      char* buffer = reinterpret_cast<char*>(lParam);
      int size = static_cast<int>(wParam);
      if (!buffer || size <= 0) return 0;
      // One byte is kept for the terminator: the text "Hello" with size 4 copies "Hel", writes the
      // 0 at index 3 and returns 3.
      int n = std::min<int>(size - 1, static_cast<int>(m_text.size()));
      std::memcpy(buffer, m_text.data(), static_cast<size_t>(n));
      buffer[n] = 0;
      return n;
    }
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(m_text.size());
    case WM_SETFONT: {
      // The pointer is kept for WM_GETFONT and nothing is copied, so the font object has to live
      // as long as the window uses it.
      m_font = reinterpret_cast<CFont*>(wParam);
      if (m_widget && m_font) m_widget->setFont(m_font->ToQFont());
      if (m_widget && lParam) m_widget->update();
      return 0;
    }
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(m_font);
    case WM_CLOSE:
      DestroyWindow();
      return 0;
    case WM_DRAWITEM: {
      auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
      CWnd* child = dis ? FromHandle(dis->hwndItem) : nullptr;
      // The request comes to the parent and is turned back to the control, whose DrawItem does the
      // drawing.
      if (child) return child->OnChildNotify(WM_DRAWITEM, wParam, lParam, nullptr);
      return FALSE;
    }
    case WM_MEASUREITEM: {
      auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
      // Found by id, because this structure has no window handle in it.
      CWnd* child = mis ? GetDlgItem(static_cast<int>(mis->CtlID)) : nullptr;
      if (child) return child->OnChildNotify(WM_MEASUREITEM, wParam, lParam, nullptr);
      return FALSE;
    }
    case WM_SETICON: {
      HICON old = wParam == ICON_BIG ? m_iconBig : m_iconSmall;
      (wParam == ICON_BIG ? m_iconBig : m_iconSmall) = reinterpret_cast<HICON>(lParam);
      if (QWidget* outer = OuterWidget()) {
        // Qt has a single icon per window, so the big one wins while it is set, even if the small
        // one has just been changed.
        HICON icon = m_iconBig ? m_iconBig : m_iconSmall;
        outer->setWindowIcon(icon ? QIcon(QPixmap::fromImage(icon->image)) : QIcon());
      }
      return reinterpret_cast<LRESULT>(old);
    }
    case WM_GETICON:
      return reinterpret_cast<LRESULT>(wParam == ICON_BIG ? m_iconBig : m_iconSmall);
    case WM_HELP:
    case WM_CONTEXTMENU:
      // An unanswered request climbs from child to parent until a handler takes it or a window
      // that is no child is reached.
      if ((m_style & WS_CHILD) && m_parent) return m_parent->SendMessage(message, wParam, lParam);
      return 0;
    case WM_SETREDRAW:
      m_redraw = wParam != 0;
      if (m_widget) m_widget->setUpdatesEnabled(m_redraw);
      return 0;
    case WM_GETDLGCODE:
      return OnGetDlgCode();
    case WM_NEXTDLGCTL: {
      CWnd* top = GetTopLevelParent();
      CWnd* focus = GetFocus();
      // With lParam set, wParam is the handle of the window to focus. Otherwise wParam is a
      // direction, 0 for the next stop and anything else for the previous one, in the tab order of
      // the top-level window.
      if (lParam) {
        if (CWnd* c = FromHandle(static_cast<HWND>(wParam))) c->SetFocus();
      } else if (top) {
        CWnd* next = top->GetNextDlgTabItem(focus, wParam != 0);
        if (next) next->SetFocus();
      }
      return 0;
    }
    case WM_CANCELMODE:
      if (GetCapture() == this) ReleaseCapture();
      return 0;
    default:
      return 0;
  }
}

void CWnd::NotifyParent(UINT code) {
  CWnd* parent = GetParent();
  // The handle in lParam is what lets OnCommand of the parent offer the notification back to this
  // object first.
  if (parent) parent->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(m_id), static_cast<WORD>(code)), static_cast<LPARAM>(m_hWnd));
}

// The receiver casts lParam back to the header, so a longer structure has to begin with its NMHDR.
// It is sent and not posted: the header may lie on the caller's stack, and the parent's answer is
// the result.
LRESULT CWnd::NotifyParent(NMHDR* header, UINT code) {
  CWnd* parent = GetParent();
  header->hwndFrom = m_hWnd;
  header->idFrom = m_id;
  header->code = code;
  return parent ? parent->SendMessage(WM_NOTIFY, m_id, reinterpret_cast<LPARAM>(header)) : 0;
}

// The Qt events of the window's widget as messages.
BOOL CWnd::TranslateEvent(QObject* watched, QEvent* ev) {
  if (watched != m_widget || !m_hWnd) return FALSE;
  HWND h = m_hWnd;
  // Sends one message for the event and says whether Qt is done with it. A handler that never
  // reached Default() gives true, and so does a mouse button event whose Qt handling Default() has
  // run already; otherwise Qt goes on. TranslateEvent runs on the bottom object, so the top one is
  // looked up here.
  auto dispatch = [&](UINT msg, WPARAM wp, LPARAM lp) -> bool {
    EventContext ctx{h, msg, false, t_event};
    if (ev->type() == QEvent::MouseButtonPress || ev->type() == QEvent::MouseButtonRelease ||
        ev->type() == QEvent::MouseButtonDblClick) {
      ctx.widget = m_widget;
      ctx.event = ev;
    }
    t_event = &ctx;
    CWnd* top = FromHandle(h);
    if (top) top->WindowProc(msg, wp, lp);
    t_event = ctx.prev;
    // Handled already by Default(): an event the widget ignored still goes to the parents.
    return ctx.ran || !ctx.defaultWanted;
  };
  switch (ev->type()) {
    case QEvent::Paint: {
      auto* pe = static_cast<QPaintEvent*>(ev);
      PaintContext pc{m_widget, pe->rect()};
      PaintContext* saved = CurrentPaint();
      // Saved and put back, as a handler can cause another paint inside this one, for instance by
      // UpdateWindow on a different window.
      CurrentPaint() = &pc;
      bool swallow = dispatch(WM_PAINT, 0, 0);
      CurrentPaint() = saved;
      return swallow;
    }
    case QEvent::Resize: {
      QWidget* vp = ViewportWidget();
      UINT kind = (OuterWidget() && OuterWidget()->isMaximized()) ? SIZE_MAXIMIZED : SIZE_RESTORED;
      dispatch(WM_SIZE, kind, MAKELPARAM(static_cast<WORD>(vp->width()), static_cast<WORD>(vp->height())));
      // FALSE whatever the handler did, since Qt has to finish its own part of a resize. The same
      // goes for the move, focus, show, enable and activation events below.
      return FALSE;
    }
    case QEvent::Move:
      dispatch(WM_MOVE, 0, PointParam(m_widget->x(), m_widget->y()));
      return FALSE;
    case QEvent::FocusIn: {
      dispatch(WM_SETFOCUS, 0, 0);
      // Looked up anew, because the handler may have destroyed the window.
      if (CWnd* top = FromHandle(h)) top->NotifyFocus(TRUE);
      return FALSE;
    }
    case QEvent::FocusOut: {
      dispatch(WM_KILLFOCUS, 0, 0);
      if (CWnd* top = FromHandle(h)) top->NotifyFocus(FALSE);
      return FALSE;
    }
    case QEvent::Show:
      dispatch(WM_SHOWWINDOW, TRUE, 0);
      return FALSE;
    case QEvent::Hide:
      dispatch(WM_SHOWWINDOW, FALSE, 0);
      return FALSE;
    case QEvent::EnabledChange:
      dispatch(WM_ENABLE, m_widget->isEnabled() ? TRUE : FALSE, 0);
      return FALSE;
    case QEvent::WindowActivate:
      dispatch(WM_ACTIVATE, WA_ACTIVE, 0);
      return FALSE;
    case QEvent::WindowDeactivate:
      dispatch(WM_ACTIVATE, WA_INACTIVE, 0);
      return FALSE;
    case QEvent::Close:
      dispatch(WM_CLOSE, 0, 0);
      ev->ignore();
      return TRUE;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
      auto* me = static_cast<QMouseEvent*>(ev);
      // Without CS_DBLCLKS the second press is one more button-down (its Qt default presses).
      UINT msg = MouseMessage(ev->type(), me->button(), WantsDblClicks(h, m_classStyle));
      QPoint p = me->position().toPoint();
      return dispatch(msg, MouseKeys(me->buttons(), me->modifiers()), PointParam(p.x(), p.y()));
    }
    case QEvent::Wheel: {
      auto* we = static_cast<QWheelEvent*>(ev);
      QPoint g = we->globalPosition().toPoint();
      // The keys are in the low word and the turn in the high word as a signed number: one notch
      // back is -120, stored as 0xFF88. The point is in screen coordinates, unlike that of the
      // button messages.
      WPARAM wp = MAKEWPARAM(static_cast<WORD>(MouseKeys(we->buttons(), we->modifiers())),
                             static_cast<WORD>(static_cast<SHORT>(we->angleDelta().y())));
      return dispatch(WM_MOUSEWHEEL, wp, PointParam(g.x(), g.y()));
    }
    case QEvent::Leave:
      dispatch(WM_MOUSELEAVE, 0, 0);
      return FALSE;
    case QEvent::ContextMenu: {
      auto* ce = static_cast<QContextMenuEvent*>(ev);
      bool swallow = dispatch(WM_CONTEXTMENU, h, PointParam(ce->globalPos().x(), ce->globalPos().y()));
      if (swallow) ev->accept();
      return swallow;
    }
    default:
      return FALSE;
  }
}

// --- text and look ----------------------------------------------------------------------------
void CWnd::SetWindowText(const char* text) { SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")); }

// Asks by message even for its own text, so that a control which answers WM_GETTEXT from its
// widget gives what it shows now and not the stored m_text.
int CWnd::GetWindowText(char* buffer, int size) const {
  return static_cast<int>(const_cast<CWnd*>(this)->SendMessage(WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

void CWnd::GetWindowText(std::string& text) const {
  int n = GetWindowTextLength();
  // One byte more for the terminator that WM_GETTEXT writes. The string is then cut to the count
  // returned, which may be smaller than the length announced.
  std::string buffer(static_cast<size_t>(n) + 1, '\0');
  int got = GetWindowText(buffer.data(), n + 1);
  buffer.resize(static_cast<size_t>(std::max(0, got)));
  text = buffer;
}

std::string CWnd::GetWindowTextString() const {
  std::string s;
  GetWindowText(s);
  return s;
}

int CWnd::GetWindowTextLength() const { return static_cast<int>(const_cast<CWnd*>(this)->SendMessage(WM_GETTEXTLENGTH)); }

void CWnd::SetFont(CFont* font, BOOL redraw) { SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), redraw); }

CFont* CWnd::GetFont() const { return reinterpret_cast<CFont*>(const_cast<CWnd*>(this)->SendMessage(WM_GETFONT)); }

HICON CWnd::SetIcon(HICON icon, BOOL big) {
  return reinterpret_cast<HICON>(SendMessage(WM_SETICON, big ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(icon)));
}

HICON CWnd::GetIcon(BOOL big) const {
  return reinterpret_cast<HICON>(const_cast<CWnd*>(this)->SendMessage(WM_GETICON, big ? ICON_BIG : ICON_SMALL));
}

void CWnd::SetWindowCursor(HCURSOR cursor) {
  if (!m_widget) return;
  // A handle holds either a ready cursor or just a picture, from which one is made here.
  if (cursor && cursor->isCursor) {
    m_widget->setCursor(cursor->cursor);
  } else if (cursor) {
    m_widget->setCursor(QCursor(QPixmap::fromImage(cursor->image)));
  } else {
    // Without a cursor of its own the widget shows that of its parent.
    m_widget->unsetCursor();
  }
}

// --- state ---------------------------------------------------------------------------------------
BOOL CWnd::EnableWindow(BOOL enable) {
  if (!m_widget) return FALSE;
  // The result is the former state and not a sign of success: TRUE means that the window was
  // disabled before.
  BOOL wasDisabled = !m_widget->isEnabled();
  m_widget->setEnabled(enable != FALSE);
  if (enable) {
    m_style &= ~WS_DISABLED;
  } else {
    m_style |= WS_DISABLED;
  }
  return wasDisabled;
}

BOOL CWnd::IsWindowEnabled() const { return m_widget && m_widget->isEnabled(); }

BOOL CWnd::ShowWindow(int cmd) {
  QWidget* w = OuterWidget();
  if (!w) return FALSE;
  BOOL was = w->isVisible();
  switch (cmd) {
    case SW_HIDE:
      w->hide();
      m_style &= ~WS_VISIBLE;
      return was;
    case SW_SHOWMAXIMIZED:
      w->showMaximized();
      break;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMINNOACTIVE:
      w->showMinimized();
      break;
    case SW_RESTORE:
    case SW_SHOWNORMAL:
      // showNormal undoes a minimized or maximized state; a window in neither needs no change of
      // state and is just shown.
      if (w->isMinimized() || w->isMaximized()) {
        w->showNormal();
      } else {
        w->show();
      }
      break;
    default:
      w->show();
      break;
  }
  m_style |= WS_VISIBLE;
  // RaiseWindow also activates, so the commands that promise no activation have to stay out of it.
  if (w->isWindow() && cmd != SW_SHOWNA && cmd != SW_SHOWNOACTIVATE && cmd != SW_SHOWMINNOACTIVE) {
    RaiseWindow(w);
  }
  return was;
}

BOOL CWnd::IsWindowVisible() const {
  QWidget* w = OuterWidget();
  return w && w->isVisible();
}

BOOL CWnd::IsIconic() const {
  QWidget* w = OuterWidget();
  return w && w->isMinimized();
}

BOOL CWnd::IsZoomed() const {
  QWidget* w = OuterWidget();
  return w && w->isMaximized();
}

DWORD CWnd::GetStyle() const {
  // The two bits are read from the widgets, as Qt changes them without telling m_style: a child in
  // a hidden parent is reported without WS_VISIBLE even if its own bit is set.
  DWORD s = m_style & ~(WS_VISIBLE | WS_DISABLED);
  if (IsWindowVisible()) s |= WS_VISIBLE;
  if (m_widget && !m_widget->isEnabled()) s |= WS_DISABLED;
  return s;
}

DWORD CWnd::GetExStyle() const { return m_exStyle; }

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT) {
  DWORD old = m_style;
  // Bits are removed before others are added, so a bit named in both ends up set; the calls below
  // follow the same order.
  m_style = (m_style & ~remove) | add;
  if ((remove & WS_VISIBLE) && OuterWidget()) OuterWidget()->hide();
  if ((add & WS_VISIBLE) && OuterWidget()) OuterWidget()->show();
  if ((remove & WS_DISABLED) && m_widget) m_widget->setEnabled(true);
  if ((add & WS_DISABLED) && m_widget) m_widget->setEnabled(false);
  if (auto* f = qobject_cast<QFrame*>(m_widget)) {
    if ((add & WS_BORDER) && !(old & WS_BORDER)) f->setFrameStyle(QFrame::Box | QFrame::Plain);
    if ((remove & WS_BORDER) && (old & WS_BORDER)) f->setFrameStyle(QFrame::NoFrame);
  }
  if (m_widget) m_widget->update();
  return old != m_style;
}

BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT) {
  DWORD old = m_exStyle;
  // The stored bits change but the border does not: CreateWidget chose that from the extended
  // style once.
  m_exStyle = (m_exStyle & ~remove) | add;
  return old != m_exStyle;
}

// --- geometry and Z order -------------------------------------------------------------------------
namespace {
// A window held at its size (a dialog: the user cannot resize it) takes a size the program gives.
void TakeSize(QWidget* w, int cx, int cy) {
  // Equal limits are the mark of a fixed size in Qt, and setGeometry or resize would be held to
  // the old one. The limits move first: a dialog fixed at 300 x 200 and given 400 x 250 is then
  // fixed at 400 x 250.
  if (w->isWindow() && w->minimumSize() == w->maximumSize()) w->setFixedSize(std::max(0, cx), std::max(0, cy));
}
}  // namespace

void CWnd::MoveWindow(int x, int y, int width, int height, BOOL repaint) {
  QWidget* w = OuterWidget();
  if (!w) return;
  TakeSize(w, width, height);
  w->setGeometry(x, y, std::max(0, width), std::max(0, height));
  if (repaint) w->update();
}

void CWnd::MoveWindow(const RECT& rect, BOOL repaint) {
  MoveWindow(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, repaint);
}

namespace {
// The windows under a parent in tab order: its children in Z order, where a control parent
// (WS_EX_CONTROLPARENT) stands for its own children, in its place.
void TabOrderOf(const CWnd* parent, std::vector<CWnd*>& out) {
  for (CWnd* c : parent->GetChildren()) {
    // Example: OK, a page with A and B, then Cancel give the order OK, A, B, Cancel; the page
    // itself is not in the list.
    if (c->GetExStyle() & WS_EX_CONTROLPARENT) {
      TabOrderOf(c, out);
    } else {
      out.push_back(c);
    }
  }
}

// The widget of a window that Tab stops at: the window's own, or for a window that takes no
// focus itself (a tab control) the first of its parts that does; nullptr when none does.
QWidget* TabTarget(QWidget* w) {
  if (w->focusPolicy() & Qt::TabFocus) return w;
  for (QWidget* part : w->findChildren<QWidget*>()) {
    // A part that is a window, such as a drop-down list, is no member of this window's focus
    // chain.
    if (!part->isWindow() && (part->focusPolicy() & Qt::TabFocus)) return part;
  }
  return nullptr;
}

// Qt's focus chain in the tab order of the windows under a parent. Qt leaves widgets that take
// no focus out of setTabOrder, so only the ones that do are chained.
void ApplyTabOrder(const CWnd* parent) {
  std::vector<CWnd*> order;
  TabOrderOf(parent, order);
  QWidget* prev = nullptr;
  for (CWnd* c : order) {
    QWidget* w = c->GetWidget();
    if (!w || w->isWindow() || !(w = TabTarget(w))) continue;
    // Qt can chain two widgets only if they share a top-level window; a pair that does not is left
    // unlinked, and the chain goes on from the later one.
    if (prev && prev->window() == w->window()) QWidget::setTabOrder(prev, w);
    prev = w;
  }
}
}  // namespace

BOOL CWnd::SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags) {
  QWidget* w = OuterWidget();
  if (!w) return FALSE;
  if (!(flags & SWP_NOSIZE)) TakeSize(w, cx, cy);
  if (!(flags & SWP_NOMOVE) && !(flags & SWP_NOSIZE)) {
    w->setGeometry(x, y, std::max(0, cx), std::max(0, cy));
  } else if (!(flags & SWP_NOMOVE)) {
    w->move(x, y);
  } else if (!(flags & SWP_NOSIZE)) {
    w->resize(std::max(0, cx), std::max(0, cy));
  }
  if (!(flags & SWP_NOZORDER) && insertAfter) {
    // The parent's list is the layer's own Z order with the topmost window first. It is changed
    // together with Qt's stacking, because the tab order and GetDlgItem are read from it. A window
    // without a parent has no list to keep.
    std::vector<CWnd*>* siblings = m_parent ? &m_parent->m_children : nullptr;
    if (insertAfter == &wndTop || insertAfter == &wndTopMost) {
      if (w->isWindow()) {
        RaiseWindow(w);
      } else {
        w->raise();
      }
      if (siblings) {
        siblings->erase(std::remove(siblings->begin(), siblings->end(), this), siblings->end());
        siblings->insert(siblings->begin(), this);
      }
    } else if (insertAfter == &wndBottom) {
      w->lower();
      if (siblings) {
        siblings->erase(std::remove(siblings->begin(), siblings->end(), this), siblings->end());
        siblings->push_back(this);
      }
    } else if (insertAfter != &wndNoTopMost && insertAfter->OuterWidget()) {
      w->stackUnder(insertAfter->OuterWidget());
      if (siblings) {
        siblings->erase(std::remove(siblings->begin(), siblings->end(), this), siblings->end());
        // Looked up after the erase, which moves the positions.
        auto it = std::find(siblings->begin(), siblings->end(), const_cast<CWnd*>(insertAfter));
        // Right behind insertAfter in the list means directly below it on the screen: in A, B, C,
        // putting C after A gives A, C, B. If insertAfter is no sibling the window goes to the
        // end.
        siblings->insert(it == siblings->end() ? siblings->end() : it + 1, this);
      }
    }
    // The chain runs through the pages of a dialog: order it from the dialog down.
    const CWnd* root = m_parent;
    while (root && (root->GetExStyle() & WS_EX_CONTROLPARENT) && root->m_parent) root = root->m_parent;
    if (root) ApplyTabOrder(root);
  }
  // SW_SHOWNA, so that the flag shows the window without activating it.
  if (flags & SWP_SHOWWINDOW) ShowWindow(SW_SHOWNA);
  if (flags & SWP_HIDEWINDOW) ShowWindow(SW_HIDE);
  return TRUE;
}

void CWnd::GetClientRect(RECT* rect) const {
  QWidget* vp = ViewportWidget();
  if (!vp) {
    *rect = RECT{};
    return;
  }
  // contentsRect leaves out the frame's border: a 100 x 50 widget with a border of 1 gives 98 x
  // 48. The origin is reported as 0, 0 in either case, as client coordinates start there.
  QRect r = vp == m_widget && qobject_cast<QFrame*>(m_widget) ? static_cast<QFrame*>(m_widget)->contentsRect() : vp->rect();
  *rect = RECT{0, 0, r.width(), r.height()};
}

void CWnd::GetWindowRect(RECT* rect) const {
  QWidget* w = OuterWidget();
  if (!w) {
    *rect = RECT{};
    return;
  }
  // Right and bottom lie one past the last pixel: x = 10 with a width of 100 gives a right edge of
  // 110, where QRect::right() would say 109.
  QPoint p = w->mapToGlobal(QPoint(0, 0));
  *rect = RECT{p.x(), p.y(), p.x() + w->width(), p.y() + w->height()};
}

void CWnd::ClientToScreen(POINT* point) const {
  QWidget* vp = ViewportWidget();
  if (!vp) return;
  QPoint p = vp->mapToGlobal(QPoint(point->x, point->y));
  *point = POINT{p.x(), p.y()};
}

void CWnd::ClientToScreen(RECT* rect) const {
  POINT a{rect->left, rect->top};
  POINT b{rect->right, rect->bottom};
  ClientToScreen(&a);
  ClientToScreen(&b);
  *rect = RECT{a.x, a.y, b.x, b.y};
}

void CWnd::ScreenToClient(POINT* point) const {
  QWidget* vp = ViewportWidget();
  if (!vp) return;
  QPoint p = vp->mapFromGlobal(QPoint(point->x, point->y));
  *point = POINT{p.x(), p.y()};
}

void CWnd::ScreenToClient(RECT* rect) const {
  POINT a{rect->left, rect->top};
  POINT b{rect->right, rect->bottom};
  ScreenToClient(&a);
  ScreenToClient(&b);
  *rect = RECT{a.x, a.y, b.x, b.y};
}

BOOL CWnd::GetWindowPlacement(WINDOWPLACEMENT* placement) const {
  QWidget* w = OuterWidget();
  if (!w || !placement) return FALSE;
  placement->length = sizeof(WINDOWPLACEMENT);
  placement->flags = 0;
  // Visibility is no part of a placement: a hidden window is normal (a stored 0 means "none").
  placement->showCmd = w->isMinimized() ? SW_SHOWMINIMIZED : w->isMaximized() ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
  // An MDI child made hidden while the active one is maximised comes up maximised.
  if (auto* child = dynamic_cast<const CMDIChildWnd*>(this); child && placement->showCmd == SW_SHOWNORMAL && w->isHidden() && child->GetMDIFrame()) {
    BOOL maximized = FALSE;
    CMDIChildWnd* active = child->GetMDIFrame()->MDIGetActive(&maximized);
    if (active && active != child && maximized) placement->showCmd = SW_SHOWMAXIMIZED;
  }
  QRect n = w->geometry();
  if (w->isMaximized() || w->isMinimized()) {
    // Qt keeps no normal geometry for child widgets (MDI children): the layer records it.
    QRect recorded = w->property(kNormalGeometryProperty).toRect();
    n = w->isWindow() ? w->normalGeometry() : recorded;
    // With no usable normal place known, the present geometry is given rather than an empty
    // rectangle.
    if (!n.isValid()) n = recorded.isValid() ? recorded : w->geometry();
  }
  placement->rcNormalPosition = FromQRect(n);
  placement->ptMinPosition = POINT{-1, -1};
  placement->ptMaxPosition = POINT{-1, -1};
  return TRUE;
}

BOOL CWnd::SetWindowPlacement(const WINDOWPLACEMENT* placement) {
  QWidget* w = OuterWidget();
  if (!w || !placement) return FALSE;
  const RECT& r = placement->rcNormalPosition;
  // An empty rectangle leaves the window where it is, and showCmd alone takes effect.
  if (r.right > r.left && r.bottom > r.top) {
    // Back to normal first: the geometry is meant for the normal state, and showCmd below
    // maximizes or minimizes again.
    if (w->isMaximized() || w->isMinimized()) w->showNormal();
    w->setGeometry(ToQRect(r));
    // Kept for child widgets, whose normal place GetWindowPlacement has to read from here while
    // they are maximized or minimized.
    w->setProperty(kNormalGeometryProperty, ToQRect(r));
  }
  switch (placement->showCmd) {
    case SW_HIDE: w->hide(); break;
    case SW_SHOWMAXIMIZED: w->showMaximized(); break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE: w->showMinimized(); break;
    default: w->showNormal(); break;
  }
  return TRUE;
}

void CWnd::BringWindowToTop() {
  if (QWidget* w = OuterWidget()) {
    if (w->isWindow()) {
      RaiseWindow(w);
    } else {
      w->raise();
    }
  }
}

void CWnd::CenterWindow(CWnd* alternateOwner) {
  QWidget* w = OuterWidget();
  if (!w) return;
  CWnd* owner = alternateOwner ? alternateOwner : GetOwner();
  QRect area;
  if (owner && owner->OuterWidget()) {
    RECT r;
    owner->GetWindowRect(&r);
    area = ToQRect(r);
  } else if (QScreen* s = QGuiApplication::primaryScreen()) {
    area = s->availableGeometry();
  }
  if (!area.isValid()) return;
  // An area that starts at x = 0 and is 1000 wide has its centre at 499, so a window 200 wide goes
  // to x = 399.
  w->move(area.center().x() - w->width() / 2, area.center().y() - w->height() / 2);
}

// --- painting --------------------------------------------------------------------------------------
void CWnd::Invalidate(BOOL) {
  if (m_widget) m_widget->update();
  // The contents of a scroll area are drawn on its viewport, a widget of its own that needs its
  // own request.
  if (ViewportWidget() && ViewportWidget() != m_widget) ViewportWidget()->update();
}

void CWnd::InvalidateRect(const RECT* rect, BOOL erase) {
  if (!rect) {
    Invalidate(erase);
    return;
  }
  if (ViewportWidget()) ViewportWidget()->update(ToQRect(*rect));
}

void CWnd::UpdateWindow() {
  // repaint draws before it returns, so WM_PAINT handlers run inside this call; Invalidate only
  // asks for a paint later on.
  if (m_widget) m_widget->repaint();
}

BOOL CWnd::RedrawWindow(const RECT* rect, void*, UINT flags) {
  if (!m_widget) return FALSE;
  if (flags & (RDW_INVALIDATE | RDW_ERASE)) InvalidateRect(rect, TRUE);
  if (flags & RDW_ALLCHILDREN) {
    for (CWnd* c : m_children) c->Invalidate();
  }
  // Comes last, so that what was invalidated above is part of this paint.
  if (flags & RDW_UPDATENOW) m_widget->repaint();
  return TRUE;
}

// The caller owns the new object and gives it back through ReleaseDC, which deletes it.
CDC* CWnd::GetDC() { return new CClientDC(this); }

int CWnd::ReleaseDC(CDC* dc) {
  delete dc;
  return 1;
}

BOOL CWnd::SetRedraw(BOOL redraw) {
  SendMessage(WM_SETREDRAW, redraw);
  return TRUE;
}

// --- focus, capture, activation ---------------------------------------------------------------
namespace {
// The widget that SetCapture gave the mouse to. The pointer is guarded, as the widget may be
// deleted while it has the capture.
QPointer<QWidget> g_capture;
}

CWnd* CWnd::SetFocus() {
  CWnd* old = GetFocus();
  if (m_widget) {
    QWidget* target = m_widget->focusProxy() ? m_widget->focusProxy() : m_widget;
    if (QWidget* win = target->window()) {
      // In an inactive window Qt merely notes the focus widget, so the window is activated first.
      // A hidden window is left alone and gives the focus when it is shown and activated.
      if (win->isVisible() && QApplication::activeWindow() != win) win->activateWindow();
    }
    target->setFocus(Qt::OtherFocusReason);
  }
  return old;
}

CWnd* CWnd::GetFocus() {
  QWidget* f = QApplication::focusWidget();
  if (!f) {
    // No widget has the focus at the moment; the active window still knows which of its widgets is
    // to have it.
    if (QWidget* a = QApplication::activeWindow()) f = a->focusWidget();
  }
  return f ? NearestWnd(f) : nullptr;
}

CWnd* CWnd::SetCapture() {
  CWnd* old = GetCapture();
  if (m_widget) {
    m_widget->grabMouse();
    g_capture = m_widget;
  }
  return old;
}

CWnd* CWnd::GetCapture() { return g_capture ? NearestWnd(g_capture) : nullptr; }

BOOL CWnd::ReleaseCapture() {
  if (g_capture) {
    QWidget* w = g_capture;
    // Cleared before the message goes out, so that a WM_CAPTURECHANGED handler finds no capture
    // and a second ReleaseCapture from there does nothing.
    g_capture = nullptr;
    w->releaseMouse();
    if (CWnd* wnd = CWnd::FromWidget(w)) wnd->SendMessage(WM_CAPTURECHANGED, 0, 0);
  }
  return TRUE;
}

CWnd* CWnd::SetActiveWindow() {
  CWnd* old = GetActiveWindow();
  if (QWidget* w = OuterWidget()) {
    RaiseWindow(w);
  }
  return old;
}

CWnd* CWnd::GetActiveWindow() {
  QWidget* a = QApplication::activeWindow();
  return a ? NearestWnd(a) : nullptr;
}

BOOL CWnd::SetForegroundWindow() {
  SetActiveWindow();
  return TRUE;
}

CWnd* CWnd::GetForegroundWindow() { return GetActiveWindow(); }

// --- family ------------------------------------------------------------------------------------------
CWnd* CWnd::SetParent(CWnd* newParent) {
  CWnd* old = m_parent;
  if (m_parent) {
    auto& s = m_parent->m_children;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
  }
  m_parent = HandleHolder(newParent);
  if (m_parent) m_parent->m_children.push_back(this);
  if (QWidget* w = OuterWidget()) {
    // Qt hides a widget when its parent changes, and its position then counts from the new parent.
    // The place and the visibility are saved here and put back afterwards.
    QRect g = w->geometry();
    bool visible = w->isVisible();
    w->setParent(newParent && (m_style & WS_CHILD) ? newParent->GetClientWidget() : nullptr);
    w->setGeometry(g);
    if (visible) w->show();
  }
  return old;
}

// Climbs only while the window is a child, so an owned dialog is its own top level although
// m_parent points to its owner.
CWnd* CWnd::GetTopLevelParent() const {
  const CWnd* w = this;
  while (w->m_parent && (w->m_style & WS_CHILD)) w = w->m_parent;
  return const_cast<CWnd*>(w);
}

// Starts at the parent, so a frame never finds itself; GetTopLevelFrame is the one that begins
// with the window itself.
CFrameWnd* CWnd::GetParentFrame() const {
  for (CWnd* w = m_parent; w; w = w->m_parent) {
    if (auto* f = dynamic_cast<CFrameWnd*>(w)) return f;
  }
  return nullptr;
}

CFrameWnd* CWnd::GetTopLevelFrame() const {
  CFrameWnd* frame = dynamic_cast<CFrameWnd*>(const_cast<CWnd*>(this));
  if (!frame) frame = GetParentFrame();
  while (frame && frame->GetParentFrame()) frame = frame->GetParentFrame();
  return frame;
}

// True at any depth but not for the window itself. As m_parent also holds the owner of a window
// without WS_CHILD, owned windows count too.
BOOL CWnd::IsChild(const CWnd* wnd) const {
  for (const CWnd* w = wnd ? wnd->m_parent : nullptr; w; w = w->m_parent) {
    if (w == this) return TRUE;
  }
  return FALSE;
}

// Searches the direct children in Z order, so the topmost one wins if an id is used twice. The
// WS_CHILD test keeps out owned windows, whose id is no control id.
CWnd* CWnd::GetDlgItem(int id) const {
  for (CWnd* c : m_children) {
    if (static_cast<int>(c->m_id) == id && (c->m_style & WS_CHILD)) return c;
  }
  return nullptr;
}

int CWnd::SetDlgCtrlID(int id) {
  int old = static_cast<int>(m_id);
  m_id = static_cast<UINT>(id);
  // UnsubclassWindow does not hand the id back, so the objects below get it at once.
  for (CWnd* w = m_superWnd; w; w = w->m_superWnd) w->m_id = m_id;
  return old;
}

// A copy, so that a loop over it survives changes to the family; the objects it points to may
// still go away.
std::vector<CWnd*> CWnd::GetChildren() const { return m_children; }

// Goes round in a circle over the visible, enabled tab stops: with A, B, C the one after C is A,
// and the one before A is C. A control that is no stop, or null, gives the first stop, or the last
// when going back.
CWnd* CWnd::GetNextDlgTabItem(CWnd* control, BOOL previous) const {
  std::vector<CWnd*> order;
  TabOrderOf(this, order);
  std::vector<CWnd*> stops;
  for (CWnd* c : order) {
    if ((c->GetStyle() & WS_TABSTOP) && c->IsWindowVisible() && c->IsWindowEnabled()) stops.push_back(c);
  }
  if (stops.empty()) return nullptr;
  auto it = std::find(stops.begin(), stops.end(), control);
  if (it == stops.end()) return previous ? stops.back() : stops.front();
  if (previous) return it == stops.begin() ? stops.back() : *(it - 1);
  return (it + 1) == stops.end() ? stops.front() : *(it + 1);
}

CWnd* CWnd::GetNextDlgGroupItem(CWnd* control, BOOL previous) const {
  auto it = std::find(m_children.begin(), m_children.end(), control);
  if (it == m_children.end()) return nullptr;
  // The group runs from the last WS_GROUP item at or before the control to the next WS_GROUP.
  auto first = it;
  while (first != m_children.begin() && !((*first)->GetStyle() & WS_GROUP)) --first;
  auto last = it + 1;
  while (last != m_children.end() && !((*last)->GetStyle() & WS_GROUP)) ++last;
  // Example: R1 (WS_GROUP), R2, R3, then OK (WS_GROUP). For R3 first is R1 and last is OK, so the
  // next item wraps to R1; the item before R1 is R3.
  if (previous) return it == first ? *(last - 1) : *(it - 1);
  return (it + 1) == last ? *first : *(it + 1);
}

// childAt finds the innermost widget, and the climb ends at the direct child that contains it.
// Where there is no child the window itself is the answer; null means that it has no widget.
CWnd* CWnd::ChildWindowFromPoint(POINT point) const {
  QWidget* client = GetClientWidget();
  if (!client) return nullptr;
  QWidget* w = client->childAt(point.x, point.y);
  CWnd* c = w ? NearestWnd(w) : nullptr;
  while (c && c->m_parent != this) c = c->m_parent;
  return c ? c : const_cast<CWnd*>(this);
}

CWnd* CWnd::WindowFromPoint(POINT point) {
  QWidget* w = QApplication::widgetAt(point.x, point.y);
  return w ? NearestWnd(w) : nullptr;
}

// --- dialog item helpers -----------------------------------------------------------------------
void CWnd::SetDlgItemText(int id, const char* text) {
  if (CWnd* c = GetDlgItem(id)) c->SetWindowText(text);
}

int CWnd::GetDlgItemText(int id, char* buffer, int size) const {
  CWnd* c = GetDlgItem(id);
  if (!c) {
    // For a missing item the buffer still becomes an empty string, so the caller never reads old
    // contents.
    if (buffer && size > 0) buffer[0] = 0;
    return 0;
  }
  return c->GetWindowText(buffer, size);
}

int CWnd::GetDlgItemText(int id, std::string& text) const {
  CWnd* c = GetDlgItem(id);
  text.clear();
  if (c) c->GetWindowText(text);
  return static_cast<int>(text.size());
}

void CWnd::SetDlgItemInt(int id, UINT value, BOOL isSigned) {
  // The same bits read two ways: 0xFFFFFFFF is "-1" when signed and "4294967295" when not.
  std::string s = isSigned ? std::to_string(static_cast<int>(value)) : std::to_string(value);
  SetDlgItemText(id, s.c_str());
}

UINT CWnd::GetDlgItemInt(int id, BOOL* translated, BOOL isSigned) const {
  std::string s;
  GetDlgItemText(id, s);
  // Takes leading spaces, a minus if signed, and then digits; whatever follows the digits is
  // ignored, so "  12px" gives 12. Without a single digit the result is 0 and *translated is
  // FALSE.
  size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  bool negative = false;
  if (isSigned && i < s.size() && s[i] == '-') {
    negative = true;
    ++i;
  }
  if (i >= s.size() || s[i] < '0' || s[i] > '9') {
    if (translated) *translated = FALSE;
    return 0;
  }
  unsigned long long v = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
    v = v * 10 + static_cast<unsigned>(s[i] - '0');
    // Tested after each digit, so the 64-bit value cannot overflow however long the text is.
    if (v > 0xFFFFFFFFull) {
      if (translated) *translated = FALSE;
      return 0;
    }
    ++i;
  }
  if (translated) *translated = TRUE;
  // "-5" comes back as 0xFFFFFFFB, which the caller casts to int to get -5.
  return negative ? static_cast<UINT>(-static_cast<long long>(v)) : static_cast<UINT>(v);
}

void CWnd::CheckDlgButton(int id, UINT check) { SendDlgItemMessage(id, BM_SETCHECK, check); }

UINT CWnd::IsDlgButtonChecked(int id) const {
  return static_cast<UINT>(const_cast<CWnd*>(this)->SendDlgItemMessage(id, BM_GETCHECK));
}

// Needs the ids of a group to run without gaps from other controls, since each id in between is
// unchecked. An id with no control is passed over.
void CWnd::CheckRadioButton(int firstId, int lastId, int checkId) {
  for (int id = firstId; id <= lastId; ++id) CheckDlgButton(id, id == checkId ? BST_CHECKED : BST_UNCHECKED);
}

// The result 0 means that none is checked, so 0 is of no use as the id of a radio button here.
int CWnd::GetCheckedRadioButton(int firstId, int lastId) const {
  for (int id = firstId; id <= lastId; ++id) {
    if (IsDlgButtonChecked(id) == BST_CHECKED) return id;
  }
  return 0;
}

// --- timers ---------------------------------------------------------------------------------------
UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapseMs, void*) { return m_hWnd ? ::SetTimer(m_hWnd, id, elapseMs) : 0; }

BOOL CWnd::KillTimer(UINT_PTR id) { return m_hWnd ? ::KillTimer(m_hWnd, id) : FALSE; }

// --- menus -----------------------------------------------------------------------------------------
CMenu* CWnd::GetMenu() const { return m_menu; }

BOOL CWnd::SetMenu(CMenu* menu) {
  if (m_menu) {
    // The menu keeps a list of the windows that show it. The old menu forgets this window first,
    // so setting the same menu again leaves a single entry. The menus are not deleted here.
    auto& v = m_menu->m_shownBy;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
  }
  m_menu = menu;
  if (m_menu) m_menu->m_shownBy.push_back(this);
  DrawMenuBar();
  return TRUE;
}

void CWnd::DrawMenuBar() {
  // Frames show their menu in a menu bar; they override the showing through WM_MDISETMENU.
  SendMessage(WM_MDISETMENU, 0, reinterpret_cast<LPARAM>(m_menu));
}

// --- scrolling ----------------------------------------------------------------------------------------
int CWnd::GetScrollPos(int bar) const {
  // Only a scroll area has bars to ask; for any other widget the position is 0 and so are the
  // range ends.
  auto* area = qobject_cast<QAbstractScrollArea*>(m_widget);
  if (!area) return 0;
  return bar == SB_HORZ ? area->horizontalScrollBar()->value() : area->verticalScrollBar()->value();
}

int CWnd::SetScrollPos(int bar, int pos, BOOL) {
  auto* area = qobject_cast<QAbstractScrollArea*>(m_widget);
  if (!area) return 0;
  QScrollBar* sb = bar == SB_HORZ ? area->horizontalScrollBar() : area->verticalScrollBar();
  int old = sb->value();
  // Qt holds the value to the bar's present range, so a new range has to be set before the
  // position: 150 on a bar from 0 to 100 ends at 100.
  sb->setValue(pos);
  return old;
}

void CWnd::GetScrollRange(int bar, int* minPos, int* maxPos) const {
  auto* area = qobject_cast<QAbstractScrollArea*>(m_widget);
  if (!area) {
    *minPos = *maxPos = 0;
    return;
  }
  QScrollBar* sb = bar == SB_HORZ ? area->horizontalScrollBar() : area->verticalScrollBar();
  *minPos = sb->minimum();
  *maxPos = sb->maximum();
}

void CWnd::SetScrollRange(int bar, int minPos, int maxPos, BOOL) {
  auto* area = qobject_cast<QAbstractScrollArea*>(m_widget);
  if (!area) return;
  QScrollBar* sb = bar == SB_HORZ ? area->horizontalScrollBar() : area->verticalScrollBar();
  sb->setRange(minPos, maxPos);
}

// --- properties --------------------------------------------------------------------------------------
BOOL CWnd::SetProp(const char* name, HANDLE value) {
  std::string n = name ? name : "";
  // Overwriting keeps each name in the list once, which is why RemoveProp can stop at the first
  // match.
  for (auto& p : m_props) {
    if (p.first == n) {
      p.second = value;
      return TRUE;
    }
  }
  m_props.emplace_back(n, value);
  return TRUE;
}

HANDLE CWnd::GetProp(const char* name) const {
  std::string n = name ? name : "";
  for (const auto& p : m_props) {
    if (p.first == n) return p.second;
  }
  // A stored 0 and a missing name give the same answer.
  return 0;
}

HANDLE CWnd::RemoveProp(const char* name) {
  std::string n = name ? name : "";
  for (auto it = m_props.begin(); it != m_props.end(); ++it) {
    if (it->first == n) {
      HANDLE v = it->second;
      m_props.erase(it);
      return v;
    }
  }
  return 0;
}

// --- free functions -----------------------------------------------------------------------------------
BOOL GetCursorPos(POINT* point) {
  QPoint p = QCursor::pos();
  *point = POINT{p.x(), p.y()};
  return TRUE;
}

BOOL SetCursorPos(int x, int y) {
  QCursor::setPos(x, y);
  return TRUE;
}

SHORT GetKeyState(int virtualKey) {
  // The modifiers of the last recorded event go before the live keyboard, which may have changed
  // since or may never have had the key down. The keyboard is asked only until the first input has
  // been recorded.
  Qt::KeyboardModifiers mods = t_modsKnown ? t_mods : QGuiApplication::queryKeyboardModifiers();
  Qt::MouseButtons buttons = QGuiApplication::mouseButtons();
  bool down = false;
  switch (static_cast<UINT>(virtualKey)) {
    case VK_SHIFT: down = mods & Qt::ShiftModifier; break;
    case VK_CONTROL: down = mods & Qt::ControlModifier; break;
    case VK_MENU: down = mods & Qt::AltModifier; break;
    case VK_LBUTTON: down = buttons & Qt::LeftButton; break;
    case VK_RBUTTON: down = buttons & Qt::RightButton; break;
    case VK_MBUTTON: down = buttons & Qt::MiddleButton; break;
    case VK_CAPITAL: return t_capsLock ? 1 : 0;  // the toggle bit
    // Letters, digits and other keys are not tracked and read as up.
    default: break;
  }
  // The highest bit makes the SHORT negative, so a test for < 0 works as well as one with 0x8000.
  return down ? static_cast<SHORT>(0x8000) : 0;
}

// Shares the recorded state, so inside a handler it tells how the keys were at the event and not
// how they are at this instant.
SHORT GetAsyncKeyState(int virtualKey) { return GetKeyState(virtualKey); }

int GetSystemMetrics(int index) {
  QScreen* s = QGuiApplication::primaryScreen();
  // Without a screen the metrics still need a size to give, so a fixed one is used.
  QRect g = s ? s->geometry() : QRect(0, 0, 1024, 768);
  QRect a = s ? s->availableGeometry() : g;
  switch (index) {
    case SM_CXSCREEN: return g.width();
    case SM_CYSCREEN: return g.height();
    case SM_CXFULLSCREEN: return a.width();
    case SM_CYFULLSCREEN: return a.height();
    case SM_CXVSCROLL:
    case SM_CYHSCROLL: return UiScale(17);  // at the display's scale, as the style's scroll bars
    case SM_CYCAPTION: return 23;
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return 3;
    case SM_CXFRAME:
    case SM_CYFRAME: return 4;
    case SM_CXEDGE:
    case SM_CYEDGE: return 2;
    case SM_CXICON:
    case SM_CYICON: return 32;
    case SM_CXSMICON:
    case SM_CYSMICON: return 16;
    case SM_CYMENU: return 20;
    default: return 0;
  }
}

BOOL SystemParametersInfoSnapToDefButton() {
  const char* env = std::getenv("VRLM_SNAP_TO_DEFAULT_BUTTON");
  // The setting comes from the environment: a value that begins with 1 turns it on, and an unset
  // variable means off.
  return env && env[0] == '1';
}

BOOL SystemParametersInfo(UINT action, UINT, void* value, UINT) {
  // One action is answered. Any other gives FALSE and leaves *value as it was, so callers need a
  // value of their own for that case.
  if (action != SPI_GETSNAPTODEFBUTTON || !value) return FALSE;
  *static_cast<BOOL*>(value) = SystemParametersInfoSnapToDefButton();
  return TRUE;
}

int GetDisplayDpi() { return UiDisplayDpi(); }

namespace {
IconHandle* StandardCursor(int id) {
  // Lives as long as the program and owns its cursors (handed out shared, never destroyed).
  static std::map<int, std::unique_ptr<IconHandle>> cursors;
  // Each id gets one handle on first use and keeps it, so callers may compare handles. An id that
  // is neither wait nor hand gives an arrow.
  std::unique_ptr<IconHandle>& h = cursors[id];
  if (!h) {
    h = std::make_unique<IconHandle>();
    h->isCursor = true;
    h->shared = true;
    h->cursor = QCursor(id == IDC_WAIT ? Qt::WaitCursor : id == IDC_HAND ? Qt::PointingHandCursor : Qt::ArrowCursor);
  }
  return h.get();
}
int g_waitDepth = 0;
// What the layer put on Qt's override-cursor stack: nothing, the wait cursor, or a SetCursor one.
enum class Override { kNone, kWait, kOther };
Override g_override = Override::kNone;

void DropOverride() {
  // Takes off only what this layer put on. The second test covers a stack that other code has
  // emptied in the meantime.
  if (g_override != Override::kNone && QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
  g_override = Override::kNone;
}

void ShowWait() {
  if (g_override == Override::kWait) return;
  DropOverride();
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  g_override = Override::kWait;
}
}  // namespace

HCURSOR LoadStandardCursor(int id) { return StandardCursor(id); }

HCURSOR SetCursor(HCURSOR cursor) {
  static HCURSOR current = nullptr;
  HCURSOR old = current;
  current = cursor;
  DropOverride();
  // Null and the plain arrow leave no override behind, so that the cursors set on the single
  // widgets show again.
  if (cursor && !(cursor->isCursor && cursor->cursor.shape() == Qt::ArrowCursor)) {
    QGuiApplication::setOverrideCursor(cursor->isCursor ? cursor->cursor : QCursor(QPixmap::fromImage(cursor->image)));
    g_override = Override::kOther;
  }
  return old;
}

void BeginWaitCursor() {
  // Waits nest: after begin, begin, end the wait cursor still shows, and the second end takes it
  // off.
  ++g_waitDepth;
  ShowWait();
}

void EndWaitCursor() {
  // The last end puts the normal cursor back, whatever was set meanwhile.
  if (g_waitDepth > 0 && --g_waitDepth == 0) DropOverride();
}

void RestoreWaitCursor() {
  // Brings the wait cursor back after a SetCursor in the middle of a wait; outside a wait it does
  // nothing.
  if (g_waitDepth > 0) ShowWait();
}

void CCmdTarget::BeginWaitCursor() { ::BeginWaitCursor(); }
void CCmdTarget::EndWaitCursor() { ::EndWaitCursor(); }
void CCmdTarget::RestoreWaitCursor() { ::RestoreWaitCursor(); }

// --- input waiting for a window -------------------------------------------------------------------
namespace {
// Holds back the input events while the window system's pending input is read, so that a peek
// can look at them without their being handled.
class InputHold : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* ev) override {
    switch (ev->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseMove:
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
        break;
      default:
        return false;
    }
    // Input that Qt delivers to its QWindow objects has to pass, since it comes back here as an
    // event for the widget.
    if (!watched->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(watched);
    // All input waits, as the window system's queue would keep it: none is handled meanwhile.
    m_held.push_back(Held{QPointer<QWidget>(widget), std::unique_ptr<QEvent>(ev->clone())});
    // True keeps the event from its widget. What is held is a clone, as the event itself belongs
    // to Qt and ends with its delivery.
    return true;
  }
  struct Held {
    // Other events are still handled while input is held back, and one of them may delete the
    // widget.
    QPointer<QWidget> widget;
    std::unique_ptr<QEvent> event;
  };
  std::vector<Held> m_held;
};

// Builds from a held event the message that the window would get. False means that the widget
// belongs to no window of the layer or that the key has no code; such an event cannot match a peek
// and is posted back.
bool HeldMessage(const QWidget* widget, const QEvent* ev, MSG& m) {
  CWnd* wnd = NearestWnd(widget);
  if (!wnd || !wnd->GetWidget()) return false;
  m.hwnd = wnd->m_hWnd;
  // The time of the peek, not that of the input.
  m.time = static_cast<DWORD>(GetTickCount());
  if (ev->type() == QEvent::KeyPress || ev->type() == QEvent::KeyRelease) {
    UINT vk = 0;
    return KeyMessage(const_cast<QKeyEvent*>(static_cast<const QKeyEvent*>(ev)), ev->type() == QEvent::KeyPress, m, vk);
  }
  const auto* me = static_cast<const QMouseEvent*>(ev);
  m.message = MouseMessage(ev->type(), me->button(), WantsDblClicks(m.hwnd, wnd->GetClassStyle()));
  QPoint global = me->globalPosition().toPoint();
  QPoint local = me->position().toPoint();
  // The held position counts from the inner widget that was hit, whereas the message needs it
  // relative to the window's own widget.
  if (widget != wnd->GetWidget() && wnd->GetWidget()->isAncestorOf(widget)) local = widget->mapTo(wnd->GetWidget(), local);
  m.wParam = MouseKeys(me->buttons(), me->modifiers());
  m.lParam = PointParam(local.x(), local.y());
  m.pt = POINT{global.x(), global.y()};
  return true;
}
}  // namespace

// Lets Qt run once over everything pending while InputHold collects the key and mouse input, picks
// the first message that matches, and posts the rest back. Paints, timers and other events are
// handled as usual during the call, so windows may change or go away in it.
BOOL PeekInputMessage(MSG* msg, HWND hwnd, UINT msgFilterMin, UINT msgFilterMax, UINT removeMsg) {
  CWnd* wnd = hwnd ? CWnd::FromHandle(hwnd) : nullptr;
  if ((hwnd && !wnd) || !qApp) return FALSE;
  InputHold hold;
  qApp->installEventFilter(&hold);
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  qApp->removeEventFilter(&hold);
  BOOL found = FALSE;
  for (auto it = hold.m_held.begin(); it != hold.m_held.end() && !found; ++it) {
    MSG m;
    if (!it->widget || !HeldMessage(it->widget, it->event.get(), m)) continue;
    if (hwnd && m.hwnd != hwnd) continue;
    // Two zeros mean no filter; otherwise both ends belong to the range.
    if ((msgFilterMin || msgFilterMax) && (m.message < msgFilterMin || m.message > msgFilterMax)) continue;
    found = TRUE;
    if (msg) *msg = m;
    // A removed event is not posted back, so its widget never sees it and the caller has to deal
    // with the message. Without PM_REMOVE it stays in the list and a later peek can find it again.
    if (removeMsg & PM_REMOVE) hold.m_held.erase(it);
    break;
  }
  // What was held back goes on to its window, in its order (a later peek may hold it again).
  for (auto& h : hold.m_held) {
    // postEvent takes over the event, hence the release. An event whose widget is gone stays in
    // the list and is deleted with it.
    if (h.widget) QCoreApplication::postEvent(h.widget, h.event.release());
  }
  return found;
}
