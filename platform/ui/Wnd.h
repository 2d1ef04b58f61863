// The window object of the window layer: one CWnd per platform window, owning its Qt widget and
// its handle from the base layer's handle table, with a message map per class.
//
// Porting notes (what each call maps to here, and where it differs from the original platform):
// - Create/CreateEx make the Qt widget (a plain widget for CWnd, the Qt control for controls);
//   the handle comes from the base layer's handle table and dies with the window.
// - SendMessage on the window's own thread calls WindowProc directly; from another thread it
//   goes through the base layer and is answered by the owner thread's pump, which also runs
//   inside every nested loop (modal dialogs, menus, message boxes), so it never deadlocks.
// - PostMessage and SetTimer run through the base layer's queue, drained on Qt's event loop.
// - Qt events become the numbered messages: clicks, keys with VK codes, WM_CHAR, focus, paint,
//   size, close, activate. A handler that does not call Default() swallows the Qt event. For
//   mouse button events Default() runs Qt's handling at that point (a pushed button is down
//   when it returns); for the other events Qt's handling runs after the handler.
// - Texts are 8-bit in the process code page (platform/codepage) on this side of the layer.
// - PreTranslateMessage sees keyboard and mouse input of a window and then of each parent up to
//   the top-level window before the window itself does, in every loop.
// - Child coordinates are those of the parent's client area; for scrolling views that area is
//   the scrolled canvas (not the visible part), so positions do not change when the view scrolls.
// - Window rectangles of top-level windows are their client areas (the desktop draws its frame
//   around them); those of MDI children are their sub-windows in the MDI area.
// - Window objects live on the user-interface thread; only SendMessage/PostMessage by handle
//   may come from other threads.
// - "Snap to default button" has no desktop setting here: VRLM_SNAP_TO_DEFAULT_BUTTON=1 turns
//   it on. GetKeyState answers the modifier keys as the input being handled had them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/Types.h"
#include "platform/ui/Styles.h"
#include "platform/ui/WindowMessages.h"

class QWidget;
class QObject;
class QEvent;
class CWnd;
class CDC;
class CFont;
class CMenu;
class CCmdUI;
class CScrollBarProxy;
struct IconHandle;
using HICON = IconHandle*;
using HCURSOR = IconHandle*;

struct CREATESTRUCT {
  LPVOID lpCreateParams = nullptr;
  HMENU hMenu = 0;
  CWnd* hwndParent = nullptr;
  int cy = 0;
  int cx = 0;
  int y = 0;
  int x = 0;
  DWORD style = 0;
  const char* lpszName = nullptr;
  const char* lpszClass = nullptr;
  DWORD dwExStyle = 0;
};

// The fields of a window placement, in the order the screen files store them.
struct WINDOWPLACEMENT {
  UINT length = sizeof(WINDOWPLACEMENT);
  UINT flags = 0;
  UINT showCmd = 0;
  POINT ptMinPosition;
  POINT ptMaxPosition;
  RECT rcNormalPosition;
};

struct DRAWITEMSTRUCT {
  UINT CtlType = 0;
  UINT CtlID = 0;
  UINT itemID = 0;
  UINT itemAction = 0;
  UINT itemState = 0;
  HWND hwndItem = 0;
  CDC* pDC = nullptr;  // valid only during the call
  RECT rcItem;
  DWORD_PTR itemData = 0;
};
using LPDRAWITEMSTRUCT = DRAWITEMSTRUCT*;

struct MEASUREITEMSTRUCT {
  UINT CtlType = 0;
  UINT CtlID = 0;
  UINT itemID = 0;
  UINT itemWidth = 0;
  UINT itemHeight = 0;
  DWORD_PTR itemData = 0;
};
using LPMEASUREITEMSTRUCT = MEASUREITEMSTRUCT*;

struct HELPINFO {
  UINT cbSize = sizeof(HELPINFO);
  int iContextType = 0;
  int iCtrlId = 0;
  HWND hItemHandle = 0;
  POINT MousePos;
};

// ---------------------------------------------------------------------------------------------
// Message maps. A class declares DECLARE_MESSAGE_MAP() and writes its table in the source:
//
//   BEGIN_MESSAGE_MAP(CViewSysCarrier, CViewFormBase)
//     ON_MESSAGE(WM_SCREEN_COMMIT, &CViewSysCarrier::OnScreenCommit)   // LRESULT (WPARAM, LPARAM)
//     ON_COMMAND(1007, &CViewSysCarrier::OnButtonOk)                    // void ()
//     ON_NOTIFY(GVN_TABNEXT, 100, &CViewSysCarrier::OnGridTabNext)      // void (NMHDR*, LRESULT*)
//     ON_WM_TIMER()                                                     // void OnTimer(UINT_PTR)
//   END_MESSAGE_MAP()
//
// Entries are searched from the most derived class to the root; the first match wins.
enum class MapKind : std::uint8_t {
  End,
  Message,        // LRESULT (WPARAM, LPARAM)
  MessageVoid,    // void ()
  Command,        // void (), WM_COMMAND of id with notification code
  CommandRange,   // void (UINT id)
  CommandEx,      // BOOL (UINT id): FALSE lets routing go on
  UpdateUi,       // void (CCmdUI*)
  UpdateUiRange,  // void (CCmdUI*), ids first..last
  Notify,         // void (NMHDR*, LRESULT*)
  NotifyRange,    // void (UINT id, NMHDR*, LRESULT*)
  ReflectCommand, // void (), the control's own WM_COMMAND code reflected from the parent
  ReflectNotify,  // void (NMHDR*, LRESULT*), the control's own WM_NOTIFY code reflected
  ReflectCommandEx,  // BOOL (): FALSE lets the parent handle the notification too
  ReflectNotifyEx,   // BOOL (NMHDR*, LRESULT*): FALSE lets the parent handle it too
  Typed           // a WM_xxx handler with its own argument cracking (the thunk does it)
};

class CCmdTarget;
using MapThunk = LRESULT (*)(CCmdTarget* target, UINT id, WPARAM wParam, LPARAM lParam, LRESULT* result);

struct MessageMapEntry {
  MapKind kind;
  UINT message;  // message number, or the notification code for command/notify kinds
  UINT idFirst;
  UINT idLast;
  MapThunk thunk;
};

struct MessageMap {
  const MessageMap* (*base)();
  const MessageMapEntry* entries;
};

// Command routing codes for OnCmdMsg.
constexpr UINT CN_COMMAND = 0;
constexpr UINT CN_UPDATE_COMMAND_UI = 0xFFFFFFFFu;

// Runtime class records: a class name, a factory for dynamically creatable classes, and the
// base, so that a class can be created by name and an object asked what it is.
struct CRuntimeClass {
  const char* m_lpszClassName;
  CCmdTarget* (*m_pfnCreateObject)();
  const CRuntimeClass* (*m_pfnGetBaseClass)();
  CCmdTarget* CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }
  BOOL IsDerivedFrom(const CRuntimeClass* base) const;
  // Registered classes by name (every IMPLEMENT_DYNCREATE registers its class).
  static const CRuntimeClass* FromName(const char* className);
  static void Register(const CRuntimeClass* runtimeClass);
};

#define RUNTIME_CLASS(theClass) (theClass::GetThisClass())
#define DECLARE_DYNAMIC(theClass)                           \
 public:                                                    \
  static const CRuntimeClass* GetThisClass();               \
  const CRuntimeClass* GetRuntimeClass() const override;    \
                                                            \
 private:
#define DECLARE_DYNCREATE(theClass)                         \
 public:                                                    \
  static CCmdTarget* CreateObject();                        \
  DECLARE_DYNAMIC(theClass)
#define VRLM_IMPLEMENT_RUNTIME(theClass, baseClass, factory)                                  \
  const CRuntimeClass* theClass::GetThisClass() {                                            \
    static const CRuntimeClass rc{#theClass, factory, &baseClass::GetThisClass};             \
    return &rc;                                                                              \
  }                                                                                          \
  const CRuntimeClass* theClass::GetRuntimeClass() const { return GetThisClass(); }
#define IMPLEMENT_DYNAMIC(theClass, baseClass) VRLM_IMPLEMENT_RUNTIME(theClass, baseClass, nullptr)
#define IMPLEMENT_DYNCREATE(theClass, baseClass)                                               \
  CCmdTarget* theClass::CreateObject() { return new theClass; }                               \
  VRLM_IMPLEMENT_RUNTIME(theClass, baseClass, &theClass::CreateObject)                        \
  static const bool vrlm_registered_##theClass = (CRuntimeClass::Register(theClass::GetThisClass()), true);

// Root of everything that has a message map: windows, documents, the application.
class CCmdTarget {
 public:
  CCmdTarget() = default;
  CCmdTarget(const CCmdTarget&) = delete;
  CCmdTarget& operator=(const CCmdTarget&) = delete;
  virtual ~CCmdTarget() = default;

  // A command (menu, accelerator, button) or its update request, routed through this target.
  // code CN_UPDATE_COMMAND_UI passes the CCmdUI* in extra. Returns TRUE when handled.
  virtual BOOL OnCmdMsg(UINT id, UINT code, LPARAM extra, LRESULT* result);

  // The counted wait cursor (see BeginWaitCursor below).
  void BeginWaitCursor();
  void EndWaitCursor();
  void RestoreWaitCursor();

  virtual const MessageMap* GetMessageMap() const { return GetThisMessageMap(); }
  static const CRuntimeClass* GetThisClass();
  virtual const CRuntimeClass* GetRuntimeClass() const { return GetThisClass(); }
  BOOL IsKindOf(const CRuntimeClass* runtimeClass) const;

 protected:
  static const MessageMap* GetThisMessageMap();
  // The one walk of the map chain, from this class to its bases: visit(entry) for each entry
  // until it returns true (the entry took the message); TRUE when one did.
  template <class Visit>
  BOOL WalkMessageMap(const Visit& visit) const {
    for (const MessageMap* map = GetMessageMap(); map; map = map->base ? map->base() : nullptr) {
      for (const MessageMapEntry* e = map->entries; e->kind != MapKind::End; ++e) {
        if (visit(*e)) return TRUE;
      }
      if (map->base && map->base() == map) break;
    }
    return FALSE;
  }
};

namespace wnd_detail {
template <class T>
struct MemberOf;
template <class C, class R, class... A>
struct MemberOf<R (C::*)(A...)> {
  using type = C;
};
template <auto F>
using ClassOf = typename MemberOf<decltype(F)>::type;

template <auto F>
LRESULT MessageThunk(CCmdTarget* t, UINT, WPARAM w, LPARAM l, LRESULT*) {
  return (static_cast<ClassOf<F>*>(t)->*F)(w, l);
}
template <auto F>
LRESULT VoidThunk(CCmdTarget* t, UINT, WPARAM, LPARAM, LRESULT*) {
  (static_cast<ClassOf<F>*>(t)->*F)();
  return 0;
}
template <auto F>
LRESULT RangeThunk(CCmdTarget* t, UINT id, WPARAM, LPARAM, LRESULT*) {
  (static_cast<ClassOf<F>*>(t)->*F)(id);
  return 0;
}
template <auto F>
LRESULT CommandExThunk(CCmdTarget* t, UINT id, WPARAM, LPARAM, LRESULT*) {
  return (static_cast<ClassOf<F>*>(t)->*F)(id);
}
template <auto F>
LRESULT BoolThunk(CCmdTarget* t, UINT, WPARAM, LPARAM, LRESULT*) {
  return (static_cast<ClassOf<F>*>(t)->*F)() ? 1 : 0;
}
template <auto F>
LRESULT NotifyExThunk(CCmdTarget* t, UINT, WPARAM, LPARAM l, LRESULT* r) {
  return (static_cast<ClassOf<F>*>(t)->*F)(reinterpret_cast<NMHDR*>(l), r) ? 1 : 0;
}
template <auto F>
LRESULT UpdateThunk(CCmdTarget* t, UINT, WPARAM, LPARAM l, LRESULT*) {
  (static_cast<ClassOf<F>*>(t)->*F)(reinterpret_cast<CCmdUI*>(l));
  return 0;
}
template <auto F>
LRESULT NotifyThunk(CCmdTarget* t, UINT, WPARAM, LPARAM l, LRESULT* r) {
  (static_cast<ClassOf<F>*>(t)->*F)(reinterpret_cast<NMHDR*>(l), r);
  return 0;
}
template <auto F>
LRESULT NotifyRangeThunk(CCmdTarget* t, UINT id, WPARAM, LPARAM l, LRESULT* r) {
  (static_cast<ClassOf<F>*>(t)->*F)(id, reinterpret_cast<NMHDR*>(l), r);
  return 0;
}
// Typed WM_xxx handlers (argument cracking lives in Wnd.cpp).
LRESULT CrackTimer(CCmdTarget* t, UINT, WPARAM w, LPARAM l, LRESULT*);
LRESULT CrackCreate(CCmdTarget* t, UINT, WPARAM w, LPARAM l, LRESULT*);
LRESULT CrackDestroy(CCmdTarget* t, UINT, WPARAM w, LPARAM l, LRESULT*);
LRESULT CrackClose(CCmdTarget* t, UINT, WPARAM w, LPARAM l, LRESULT*);
LRESULT CrackSize(CCmdTarget* t, UINT, WPARAM w, LPARAM l, LRESULT*);
LRESULT CrackPaint(CCmdTarget* t, UINT, WPARAM w, LPARAM l, LRESULT*);
}  // namespace wnd_detail

#define DECLARE_MESSAGE_MAP()                                 \
 protected:                                                   \
  static const MessageMap* GetThisMessageMap();               \
                                                              \
 public:                                                      \
  const MessageMap* GetMessageMap() const override;           \
                                                              \
 private:

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                        \
  const MessageMap* theClass::GetMessageMap() const { return GetThisMessageMap(); }  \
  const MessageMap* theClass::GetThisMessageMap() {                                  \
    using ThisClass [[maybe_unused]] = theClass;                                     \
    using TheBaseClass = baseClass;                                                  \
    static const MessageMapEntry entries[] = {
#define END_MESSAGE_MAP()                                           \
  { MapKind::End, 0, 0, 0, nullptr }                                \
  }                                                                 \
  ;                                                                 \
  static const MessageMap map{&TheBaseClass::GetThisMessageMap, entries}; \
  return &map;                                                      \
  }

#define VRLM_MF(sig, fn) static_cast<sig>(fn)
#define ON_MESSAGE(msg, fn) \
  {MapKind::Message, (msg), 0, 0, &wnd_detail::MessageThunk<VRLM_MF(LRESULT (ThisClass::*)(WPARAM, LPARAM), fn)>},
#define ON_MESSAGE_VOID(msg, fn) \
  {MapKind::MessageVoid, (msg), 0, 0, &wnd_detail::VoidThunk<VRLM_MF(void (ThisClass::*)(), fn)>},
#define ON_CONTROL(code, id, fn) \
  {MapKind::Command, (code), (id), (id), &wnd_detail::VoidThunk<VRLM_MF(void (ThisClass::*)(), fn)>},
#define ON_COMMAND(id, fn) ON_CONTROL(0, id, fn)
#define ON_COMMAND_RANGE(idFirst, idLast, fn) \
  {MapKind::CommandRange, 0, (idFirst), (idLast), &wnd_detail::RangeThunk<VRLM_MF(void (ThisClass::*)(UINT), fn)>},
#define ON_CONTROL_RANGE(code, idFirst, idLast, fn) \
  {MapKind::CommandRange, (code), (idFirst), (idLast), &wnd_detail::RangeThunk<VRLM_MF(void (ThisClass::*)(UINT), fn)>},
#define ON_COMMAND_EX(id, fn) \
  {MapKind::CommandEx, 0, (id), (id), &wnd_detail::CommandExThunk<VRLM_MF(BOOL (ThisClass::*)(UINT), fn)>},
#define ON_UPDATE_COMMAND_UI(id, fn) \
  {MapKind::UpdateUi, 0, (id), (id), &wnd_detail::UpdateThunk<VRLM_MF(void (ThisClass::*)(CCmdUI*), fn)>},
#define ON_UPDATE_COMMAND_UI_RANGE(idFirst, idLast, fn) \
  {MapKind::UpdateUiRange, 0, (idFirst), (idLast), &wnd_detail::UpdateThunk<VRLM_MF(void (ThisClass::*)(CCmdUI*), fn)>},
#define ON_NOTIFY(code, id, fn) \
  {MapKind::Notify, (code), (id), (id), &wnd_detail::NotifyThunk<VRLM_MF(void (ThisClass::*)(NMHDR*, LRESULT*), fn)>},
#define ON_NOTIFY_RANGE(code, idFirst, idLast, fn) \
  {MapKind::NotifyRange, (code), (idFirst), (idLast), &wnd_detail::NotifyRangeThunk<VRLM_MF(void (ThisClass::*)(UINT, NMHDR*, LRESULT*), fn)>},
#define ON_CONTROL_REFLECT(code, fn) \
  {MapKind::ReflectCommand, (code), 0, 0, &wnd_detail::VoidThunk<VRLM_MF(void (ThisClass::*)(), fn)>},
#define ON_NOTIFY_REFLECT(code, fn) \
  {MapKind::ReflectNotify, (code), 0, 0, &wnd_detail::NotifyThunk<VRLM_MF(void (ThisClass::*)(NMHDR*, LRESULT*), fn)>},

#define ON_CONTROL_REFLECT_EX(code, fn) \
  {MapKind::ReflectCommandEx, (code), 0, 0, &wnd_detail::BoolThunk<VRLM_MF(BOOL (ThisClass::*)(), fn)>},
#define ON_NOTIFY_REFLECT_EX(code, fn) \
  {MapKind::ReflectNotifyEx, (code), 0, 0, &wnd_detail::NotifyExThunk<VRLM_MF(BOOL (ThisClass::*)(NMHDR*, LRESULT*), fn)>},

#define ON_BN_CLICKED(id, fn) ON_CONTROL(BN_CLICKED, id, fn)
#define ON_BN_DOUBLECLICKED(id, fn) ON_CONTROL(BN_DOUBLECLICKED, id, fn)
#define ON_BN_SETFOCUS(id, fn) ON_CONTROL(BN_SETFOCUS, id, fn)
#define ON_EN_CHANGE(id, fn) ON_CONTROL(EN_CHANGE, id, fn)
#define ON_EN_UPDATE(id, fn) ON_CONTROL(EN_UPDATE, id, fn)
#define ON_EN_SETFOCUS(id, fn) ON_CONTROL(EN_SETFOCUS, id, fn)
#define ON_EN_KILLFOCUS(id, fn) ON_CONTROL(EN_KILLFOCUS, id, fn)
#define ON_CBN_SELCHANGE(id, fn) ON_CONTROL(CBN_SELCHANGE, id, fn)
#define ON_CBN_SETFOCUS(id, fn) ON_CONTROL(CBN_SETFOCUS, id, fn)
#define ON_CBN_KILLFOCUS(id, fn) ON_CONTROL(CBN_KILLFOCUS, id, fn)
#define ON_CBN_DROPDOWN(id, fn) ON_CONTROL(CBN_DROPDOWN, id, fn)
#define ON_CBN_CLOSEUP(id, fn) ON_CONTROL(CBN_CLOSEUP, id, fn)
#define ON_CBN_EDITCHANGE(id, fn) ON_CONTROL(CBN_EDITCHANGE, id, fn)
#define ON_LBN_SELCHANGE(id, fn) ON_CONTROL(LBN_SELCHANGE, id, fn)
#define ON_LBN_DBLCLK(id, fn) ON_CONTROL(LBN_DBLCLK, id, fn)
#define ON_EN_CHANGE_REFLECT(fn) ON_CONTROL_REFLECT(EN_CHANGE, fn)
// Typed handlers: each calls the virtual CWnd::OnXxx of the same name (override it).
#define ON_WM_TIMER() {MapKind::Typed, WM_TIMER, 0, 0, &wnd_detail::CrackTimer},
#define ON_WM_CREATE() {MapKind::Typed, WM_CREATE, 0, 0, &wnd_detail::CrackCreate},
#define ON_WM_DESTROY() {MapKind::Typed, WM_DESTROY, 0, 0, &wnd_detail::CrackDestroy},
#define ON_WM_CLOSE() {MapKind::Typed, WM_CLOSE, 0, 0, &wnd_detail::CrackClose},
#define ON_WM_SIZE() {MapKind::Typed, WM_SIZE, 0, 0, &wnd_detail::CrackSize},
#define ON_WM_PAINT() {MapKind::Typed, WM_PAINT, 0, 0, &wnd_detail::CrackPaint},

// ---------------------------------------------------------------------------------------------
class CWnd : public CCmdTarget {
 public:
  CWnd();
  ~CWnd() override;

  // The handle of the window, 0 before Create and after destruction.
  HWND m_hWnd = 0;
  HWND GetSafeHwnd() const { return m_hWnd; }
  operator HWND() const { return m_hWnd; }

  // The window object of a handle or a widget on this thread, nullptr when there is none.
  static CWnd* FromHandle(HWND hwnd);
  static CWnd* FromWidget(const QWidget* widget);
  QWidget* GetWidget() const { return m_widget; }
  // The widget that holds this window's children (the canvas of a scrolling view, the MDI
  // area of a multiple-document frame, the central part of a frame).
  virtual QWidget* GetClientWidget() const;

  // --- creation and destruction
  virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
  virtual BOOL Create(const char* className, const char* windowName, DWORD style, const RECT& rect,
                      CWnd* parent, UINT id, void* context = nullptr);
  BOOL CreateEx(DWORD exStyle, const char* className, const char* windowName, DWORD style,
                const RECT& rect, CWnd* parent, UINT id, void* param = nullptr);
  BOOL CreateEx(DWORD exStyle, const char* className, const char* windowName, DWORD style, int x,
                int y, int cx, int cy, HWND parent, UINT id, void* param = nullptr);
  virtual BOOL DestroyWindow();
  // Called after the last message of the window; frames and views delete themselves here.
  virtual void PostNcDestroy() {}
  // Binds this object to a window that exists (a control made from a dialog template): it
  // then gets the window's messages first; unhandled ones go on to the previous object. The
  // window's children go with the handle (and back on UnsubclassWindow).
  BOOL SubclassWindow(HWND hwnd);
  BOOL SubclassDlgItem(UINT id, CWnd* parent);
  HWND UnsubclassWindow();
  virtual void PreSubclassWindow() {}

  // --- messages
  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
  BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
  LRESULT SendDlgItemMessage(int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
  void SendMessageToDescendants(UINT message, WPARAM wParam = 0, LPARAM lParam = 0, BOOL deep = TRUE);
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  // The default handling of the message being handled now (Qt's own handling of the event, see
  // the notes above, or the control's default for control messages).
  LRESULT Default();
  virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
  virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
  virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result);
  // A notification of this control reflected back to it by its parent; TRUE when handled.
  virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
  virtual BOOL PreTranslateMessage(MSG* msg);
  // What the keyboard handling of dialogs leaves to this control (DLGC_ bits).
  virtual UINT OnGetDlgCode();
  // Owner-drawn items reflected from the parent.
  virtual void DrawItem(LPDRAWITEMSTRUCT) {}
  virtual void MeasureItem(LPMEASUREITEMSTRUCT) {}

  // Handlers that Typed entries and derived classes call; the base runs the default.
  virtual void OnTimer(UINT_PTR id);
  virtual int OnCreate(CREATESTRUCT* cs);  // -1 fails the creation
  virtual void OnDestroy();
  virtual void OnClose();
  virtual void OnSize(UINT kind, int cx, int cy);
  virtual void OnPaint();

  // --- text, font, look
  void SetWindowText(const char* text);
  void SetWindowText(const std::string& text) { SetWindowText(text.c_str()); }
  int GetWindowText(char* buffer, int size) const;
  void GetWindowText(std::string& text) const;
  std::string GetWindowTextString() const;
  int GetWindowTextLength() const;
  void SetFont(CFont* font, BOOL redraw = TRUE);
  CFont* GetFont() const;
  HICON SetIcon(HICON icon, BOOL big);
  HICON GetIcon(BOOL big) const;

  // --- state
  BOOL EnableWindow(BOOL enable = TRUE);  // returns TRUE when the window was disabled before
  BOOL IsWindowEnabled() const;
  BOOL ShowWindow(int cmd);  // returns TRUE when the window was visible before
  BOOL IsWindowVisible() const;
  BOOL IsIconic() const;
  BOOL IsZoomed() const;
  BOOL IsWindow() const { return m_hWnd != 0 && m_widget != nullptr; }
  DWORD GetStyle() const;
  DWORD GetExStyle() const;
  BOOL ModifyStyle(DWORD remove, DWORD add, UINT flags = 0);
  BOOL ModifyStyleEx(DWORD remove, DWORD add, UINT flags = 0);

  // --- geometry and Z order
  void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE);
  void MoveWindow(const RECT& rect, BOOL repaint = TRUE);
  BOOL SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags);
  static const CWnd wndTop;
  static const CWnd wndBottom;
  static const CWnd wndTopMost;
  static const CWnd wndNoTopMost;
  void GetClientRect(RECT* rect) const;
  void GetWindowRect(RECT* rect) const;  // screen coordinates
  void ClientToScreen(POINT* point) const;
  void ClientToScreen(RECT* rect) const;
  void ScreenToClient(POINT* point) const;
  void ScreenToClient(RECT* rect) const;
  BOOL GetWindowPlacement(WINDOWPLACEMENT* placement) const;
  BOOL SetWindowPlacement(const WINDOWPLACEMENT* placement);
  void BringWindowToTop();
  void CenterWindow(CWnd* alternateOwner = nullptr);

  // --- painting
  void Invalidate(BOOL erase = TRUE);
  void InvalidateRect(const RECT* rect, BOOL erase = TRUE);
  void UpdateWindow();
  BOOL RedrawWindow(const RECT* rect = nullptr, void* region = nullptr, UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
  // A device context for measuring outside WM_PAINT (what is drawn on it is not shown).
  CDC* GetDC();
  int ReleaseDC(CDC* dc);
  BOOL SetRedraw(BOOL redraw = TRUE);

  // --- focus, capture, activation
  CWnd* SetFocus();
  static CWnd* GetFocus();
  CWnd* SetCapture();
  static CWnd* GetCapture();
  static BOOL ReleaseCapture();
  CWnd* SetActiveWindow();
  static CWnd* GetActiveWindow();
  BOOL SetForegroundWindow();
  static CWnd* GetForegroundWindow();

  // --- family
  CWnd* GetParent() const { return m_parent; }
  CWnd* SetParent(CWnd* newParent);
  CWnd* GetOwner() const { return m_owner ? m_owner : m_parent; }
  void SetOwner(CWnd* owner) { m_owner = owner; }
  CWnd* GetTopLevelParent() const;
  class CFrameWnd* GetParentFrame() const;
  class CFrameWnd* GetTopLevelFrame() const;
  BOOL IsChild(const CWnd* wnd) const;
  CWnd* GetDlgItem(int id) const;
  int GetDlgCtrlID() const { return static_cast<int>(m_id); }
  int SetDlgCtrlID(int id);
  // Children in creation (tab) order.
  std::vector<CWnd*> GetChildren() const;
  CWnd* GetNextDlgTabItem(CWnd* control, BOOL previous = FALSE) const;
  CWnd* GetNextDlgGroupItem(CWnd* control, BOOL previous = FALSE) const;
  CWnd* ChildWindowFromPoint(POINT point) const;
  static CWnd* WindowFromPoint(POINT point);

  // --- dialog item helpers
  void SetDlgItemText(int id, const char* text);
  int GetDlgItemText(int id, char* buffer, int size) const;
  int GetDlgItemText(int id, std::string& text) const;
  void SetDlgItemInt(int id, UINT value, BOOL isSigned = TRUE);
  UINT GetDlgItemInt(int id, BOOL* translated = nullptr, BOOL isSigned = TRUE) const;
  void CheckDlgButton(int id, UINT check);
  UINT IsDlgButtonChecked(int id) const;
  void CheckRadioButton(int firstId, int lastId, int checkId);
  int GetCheckedRadioButton(int firstId, int lastId) const;

  // --- timers (WM_TIMER with the id in wParam; they run in every loop of the thread)
  UINT_PTR SetTimer(UINT_PTR id, UINT elapseMs, void* unused = nullptr);
  BOOL KillTimer(UINT_PTR id);

  // --- menus of top-level windows
  CMenu* GetMenu() const;
  BOOL SetMenu(CMenu* menu);
  void DrawMenuBar();

  // --- scrolling of windows with scroll bars (views)
  int GetScrollPos(int bar) const;
  int SetScrollPos(int bar, int pos, BOOL redraw = TRUE);
  void GetScrollRange(int bar, int* minPos, int* maxPos) const;
  void SetScrollRange(int bar, int minPos, int maxPos, BOOL redraw = TRUE);

  // Sends WM_COMMAND with a notification code of this control to its parent.
  void NotifyParent(UINT code);
  // Sends WM_NOTIFY with a record whose header is filled here; returns the parent's answer.
  LRESULT NotifyParent(NMHDR* header, UINT code);

  // The event filter of the window's widget; returns TRUE to swallow the Qt event.
  virtual BOOL TranslateEvent(QObject* watched, QEvent* event);

  // The mouse pointer shown over this window (nullptr: the normal arrow).
  void SetWindowCursor(HCURSOR cursor);

  // The style of the window's class. With CS_DBLCLKS the second press of a double click comes
  // as WM_LBUTTONDBLCLK (WM_RBUTTONDBLCLK), without it as one more button-down. Push buttons
  // have none; every other window has CS_DBLCLKS.
  UINT GetClassStyle() const { return m_classStyle; }
  void SetClassStyle(UINT style) { m_classStyle = style; }

  // --- window properties (a named value per window)
  BOOL SetProp(const char* name, HANDLE value);
  HANDLE GetProp(const char* name) const;
  HANDLE RemoveProp(const char* name);

 protected:
  // Makes the Qt widget of this window; controls override it. The widget's Qt parent is
  // parentWidget (the parent's client widget, or nullptr for top-level windows).
  virtual QWidget* CreateWidget(const CREATESTRUCT& cs, QWidget* parentWidget);
  // Binds a made widget to this window: handle, event translation, geometry, style.
  void AttachWidget(QWidget* widget, const CREATESTRUCT& cs);

  // Called when Qt destroys the widget behind our back (parent destroyed).
  void OnWidgetDestroyed();
  // The widget that is the window as the user sees it (an MDI child's sub-window), and the one
  // whose area is the client area (a scrolling view's viewport).
  virtual QWidget* OuterWidget() const { return m_widget; }
  virtual QWidget* ViewportWidget() const { return m_widget; }
  // Tells the parent that this control gained or lost the focus (EN_SETFOCUS, NM_SETFOCUS...).
  virtual void NotifyFocus(BOOL gained);


  DECLARE_MESSAGE_MAP()
  DECLARE_DYNAMIC(CWnd)

 public:
  // Internal: the state of the message being handled (for Default()).
  struct CurrentMessage {
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    QObject* watched = nullptr;
    QEvent* event = nullptr;
    bool defaultDone = false;
    bool fromEvent = false;
    bool deleted = false;  // the object was deleted while handling the message
    CurrentMessage* prev = nullptr;
  };
  CurrentMessage* m_current = nullptr;
  // Internal: the object this one subclassed (gets the messages this one does not handle).
  CWnd* m_superWnd = nullptr;
  CWnd* m_subWnd = nullptr;
  UINT m_id = 0;
  DWORD m_style = 0;
  DWORD m_exStyle = 0;
  bool m_ownedByParent = false;  // made by a dialog template: deleted with the parent
  bool m_redraw = true;
  std::string m_text;

 private:
  friend class WndEventBridge;
  friend class CDialog;
  QWidget* m_widget = nullptr;
  QObject* m_bridge = nullptr;
  CWnd* m_parent = nullptr;
  CWnd* m_owner = nullptr;
  CFont* m_font = nullptr;
  CMenu* m_menu = nullptr;
  HICON m_iconBig = nullptr;
  HICON m_iconSmall = nullptr;
  std::vector<CWnd*> m_children;
  std::vector<std::pair<std::string, HANDLE>> m_props;
  std::vector<std::pair<UINT_PTR, int>> m_timers;  // id, Qt timer id
  bool m_destroying = false;
  UINT m_classStyle = CS_DBLCLKS;
};

// Whether an input message for a window is waiting, as PeekMessage does for the window
// system's input: mouse messages (WM_MOUSEMOVE .. WM_MBUTTONUP) and keys (WM_KEYDOWN, WM_KEYUP)
// aimed at the window (hwnd 0: at any window) in the range msgFilterMin..msgFilterMax (0, 0:
// any). The window system's pending input is read first; meanwhile the other events of the
// loop (timers, posts, paint) run as usual, and all input is held back (none is handled). The
// first match fills msg (lParam in the window's client coordinates, pt on the screen);
// PM_REMOVE takes it away (the window never gets it), PM_NOREMOVE leaves it. Input held back
// and not taken reaches its windows afterwards, in its order. A button that got a button-down
// from the user and then a sent WM_LBUTTONUP clicks as if the user had released it.
BOOL PeekInputMessage(MSG* msg, HWND hwnd, UINT msgFilterMin, UINT msgFilterMax, UINT removeMsg);

// Cursor position and the system's dialog keyboard codes.
BOOL GetCursorPos(POINT* point);
BOOL SetCursorPos(int x, int y);
SHORT GetKeyState(int virtualKey);
SHORT GetAsyncKeyState(int virtualKey);
int GetSystemMetrics(int index);
BOOL SystemParametersInfoSnapToDefButton();  // the "snap to default button" option
// The system options the console asks for: SPI_GETSNAPTODEFBUTTON (value: BOOL*) only; FALSE
// for any other.
constexpr UINT SPI_GETSNAPTODEFBUTTON = 0x005F;
BOOL SystemParametersInfo(UINT action, UINT param, void* value, UINT winIni);
// Display dots per inch (LOGPIXELSX), as the console scales its layouts with it.
int GetDisplayDpi();
// Mouse-pointer shapes.
constexpr int IDC_ARROW = 32512;
constexpr int IDC_WAIT = 32514;
constexpr int IDC_HAND = 32649;
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR LoadStandardCursor(int id);
// The wait cursor is counted: shown while the count is above 0. SetCursor puts another cursor
// in its place (the count stays); RestoreWaitCursor shows it again while the count is above 0,
// and so does the next BeginWaitCursor. The EndWaitCursor that brings the count to 0 puts the
// normal cursor back.
void BeginWaitCursor();
void EndWaitCursor();
void RestoreWaitCursor();

constexpr UINT DLGC_WANTARROWS = 0x0001;
constexpr UINT DLGC_WANTTAB = 0x0002;
constexpr UINT DLGC_WANTALLKEYS = 0x0004;
constexpr UINT DLGC_WANTMESSAGE = 0x0004;
constexpr UINT DLGC_HASSETSEL = 0x0008;
constexpr UINT DLGC_DEFPUSHBUTTON = 0x0010;
constexpr UINT DLGC_UNDEFPUSHBUTTON = 0x0020;
constexpr UINT DLGC_RADIOBUTTON = 0x0040;
constexpr UINT DLGC_WANTCHARS = 0x0080;
constexpr UINT DLGC_STATIC = 0x0100;
constexpr UINT DLGC_BUTTON = 0x2000;

constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
constexpr int SM_CXVSCROLL = 2;
constexpr int SM_CYHSCROLL = 3;
constexpr int SM_CYCAPTION = 4;
constexpr int SM_CXBORDER = 5;
constexpr int SM_CYBORDER = 6;
constexpr int SM_CXDLGFRAME = 7;
constexpr int SM_CYDLGFRAME = 8;
constexpr int SM_CXICON = 11;
constexpr int SM_CYICON = 12;
constexpr int SM_CYMENU = 15;
constexpr int SM_CXFULLSCREEN = 16;
constexpr int SM_CYFULLSCREEN = 17;
constexpr int SM_CXFRAME = 32;
constexpr int SM_CYFRAME = 33;
constexpr int SM_CXSMICON = 49;
constexpr int SM_CYSMICON = 50;
constexpr int SM_CXEDGE = 45;
constexpr int SM_CYEDGE = 46;
