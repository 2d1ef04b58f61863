// Dialogs from templates, the dialog keyboard, data exchange and dialog units.
#include "platform/ui/Dialog.h"

#include <QApplication>
#include <QEventLoop>
#include <QFrame>
#include <QFontMetrics>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>

#include "platform/ui/App.h"
#include "platform/ui/ResourceScript.h"
#include "platform/ui/UiPrivate.h"

using namespace ui_detail;

namespace {
// Multiplies in 64 bits so that the product cannot overflow, and rounds halves away from zero,
// adding half the divisor with the sign of the product. MulDiv(8, 96, 72): 768 + 36 = 804, divided
// by 72 gives 11. A zero divisor gives -1.
int MulDiv(int a, int b, int c) {
  if (c == 0) return -1;
  long long p = static_cast<long long>(a) * b;
  long long r = p >= 0 ? (p + c / 2) / c : (p - c / 2) / c;
  return static_cast<int>(r);
}

// The map is built at the first call, so static initialisers of other source files can register
// classes whatever order they run in.
std::map<std::string, ControlFactory>& ControlClasses() {
  static std::map<std::string, ControlFactory> classes;
  return classes;
}

// The cast to unsigned char is needed because toupper is undefined for negative char values, which
// letters beyond ASCII can have. A null name becomes an empty string.
std::string UpperName(const char* name) {
  std::string s = name ? name : "";
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}
}  // namespace

// The width unit is the average advance of the 52 letters rounded to the nearest pixel: a sum of
// 320 gives (320 + 26) / 52 = 6. The height is ascent plus descent, without line spacing. A dpi of
// zero or less means the display's.
SIZE GetDialogBaseUnits(const char* faceName, int pointSize, int weight, BOOL italic, int dpi) {
  if (dpi <= 0) dpi = UiDisplayDpi();
  // The template font at 96 dpi, drawn at the display's scale: the base units grow with the
  // display as the font does.
  LOGFONT lf{};
  // Negative means character height: 8 points become -11. TemplateBaseUnits builds its font with
  // the same formula; if the two differ, the controls are laid out for another font than the one
  // drawn in them.
  lf.lfHeight = -MulDiv(pointSize, 96, 72);
  lf.lfWeight = weight;
  lf.lfItalic = italic ? 1 : 0;
  std::snprintf(lf.lfFaceName, LF_FACESIZE, "%s", faceName ? faceName : "");
  QFontMetrics fm(FontFromLogFont(lf, dpi));
  // The extent of the 52 letters as the original measures it: whole-pixel advances added up.
  int width = 0;
  for (QChar c : QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) width += fm.horizontalAdvance(c);
  return SIZE{(width + 26) / 52, fm.ascent() + fm.descent()};
}

// A horizontal unit is a quarter of the base width, a vertical one an eighth of the base height.
// Width and height are converted on their own and added to the rounded origin, so controls of
// equal size stay equal wherever they stand. With a base width of 6, left 7 and right 8 give 11
// and 11 + 2 = 13.
RECT DialogUnitsToPixels(const RECT& du, SIZE base) {
  int x = MulDiv(du.left, base.cx, 4);
  int y = MulDiv(du.top, base.cy, 8);
  int cx = MulDiv(du.right - du.left, base.cx, 4);
  int cy = MulDiv(du.bottom - du.top, base.cy, 8);
  return RECT{x, y, x + cx, y + cy};
}

// Names are compared without regard to case. Registering a name again replaces the earlier
// factory.
void RegisterControlClass(const char* className, ControlFactory factory) { ControlClasses()[UpperName(className)] = factory; }

// Registered factories come before the built-in classes and so can replace them; a null factory
// falls through to the built-in ones. An unknown class gives a plain CWnd, not null. The object is
// new and has no window yet: the caller creates it or deletes it.
CWnd* CreateControlOfClass(const char* className) {
  std::string n = UpperName(className);
  auto it = ControlClasses().find(n);
  if (it != ControlClasses().end() && it->second) return it->second();
  if (n == "BUTTON") return new CButton;
  if (n == "STATIC") return new CStatic;
  if (n == "EDIT") return new CEdit;
  if (n == "COMBOBOX") return new CComboBox;
  if (n == "LISTBOX") return new CListBox;
  if (n == "SCROLLBAR") return new CScrollBar;
  if (n == "SYSDATETIMEPICK32") return new CDateTimeCtrl;
  if (n == "MSCTLS_UPDOWN32") return new CSpinButtonCtrl;
  if (n == "MSCTLS_PROGRESS32") return new CProgressCtrl;
  if (n == "SYSTABCONTROL32") return new CTabCtrl;
  if (n == "SYSTREEVIEW32") return new CTreeCtrl;
  if (n == "SYSANIMATE32") return new CAnimateCtrl;
  return new CWnd;
}

namespace ui_detail {

// With fontOut set, the caller receives a new CFont and must delete it; with null only the units
// are measured.
SIZE TemplateBaseUnits(const DialogTemplate& tpl, CFont** fontOut) {
  int dpi = UiDisplayDpi();
  SIZE base = GetDialogBaseUnits(tpl.fontFace.c_str(), tpl.fontPoint, tpl.fontWeight, tpl.fontItalic, dpi);
  if (fontOut) {
    auto* font = new CFont;
    LOGFONT lf{};
    lf.lfHeight = -MulDiv(tpl.fontPoint, 96, 72);  // pixels at 96 dpi, scaled when drawn
    lf.lfWeight = tpl.fontWeight;
    lf.lfItalic = tpl.fontItalic ? 1 : 0;
    std::snprintf(lf.lfFaceName, LF_FACESIZE, "%s", tpl.fontFace.c_str());
    font->CreateFontIndirect(&lf);
    *fontOut = font;
  }
  return base;
}

// Creates the controls in template order. One that cannot be created is left out and the rest
// still follow, so the result is TRUE even then; code that needs a certain control must check that
// GetDlgItem finds it.
BOOL BuildTemplateControls(CWnd* owner, const DialogTemplate& tpl, DialogBuild& build) {
  for (const DialogControl& c : tpl.controls) {
    RECT px = DialogUnitsToPixels(RECT{c.x, c.y, c.x + c.cx, c.y + c.cy}, build.baseUnits);
    std::string cls = UpperName(c.className.c_str());
    DWORD style = c.style | WS_CHILD;
    // An icon static without a size gets a 32-pixel square at the display's scale, so that it does
    // not start out empty.
    if (cls == "STATIC" && (style & SS_TYPEMASK) == SS_ICON && c.cx == 0 && c.cy == 0) {
      px.right = px.left + UiScale(32);
      px.bottom = px.top + UiScale(32);
    }
    // Drop-down styles only; a simple combo box keeps the full height because its list is always
    // visible. With a base height of 13, 60 units are 98 pixels and are cut to 13 + UiScale(8).
    if (cls == "COMBOBOX" && (style & 0x3) != CBS_SIMPLE) {
      // The template's height includes the list; the closed box is one line of the font.
      px.bottom = px.top + std::min<LONG>(px.bottom - px.top, build.baseUnits.cy + UiScale(8));
    }
    CWnd* control = CreateControlOfClass(c.className.c_str());
    control->m_ownedByParent = true;
    // The id is cut to 16 bits, as command messages carry it: -1 in a template becomes 65535.
    if (!control->CreateEx(c.exStyle, c.className.c_str(), c.text.c_str(), style, px, owner, static_cast<UINT>(c.id & 0xFFFF))) {
      delete control;
      continue;
    }
    if (build.font) control->SetFont(build.font, FALSE);
    // A template's icon static takes the size of its icon, as a later SetIcon gives it.
    if (auto* icon = dynamic_cast<CStatic*>(control); icon && (style & SS_TYPEMASK) == SS_ICON && icon->GetIcon()) {
      icon->SetIcon(icon->GetIcon());
    }
  }
  return TRUE;
}

// Returns TRUE when the key is used up and FALSE when it should go on to the focused control.
// Enter and Esc become WM_COMMAND messages, so they take the same path as a click on the button.
BOOL HandleDialogKeys(CWnd* dialog, MSG* msg, UINT defId) {
  if (msg->message != WM_KEYDOWN) return FALSE;
  // A negative key state means the key is down; combinations with Alt are left alone.
  if (GetKeyState(VK_MENU) < 0) return FALSE;
  // An open drop-down list or menu has the keyboard: Enter takes its entry and Esc closes it;
  // neither reaches the dialog's buttons (see also the application filter in Wnd.cpp, for the
  // lists that close before the key press is delivered).
  if (QApplication::activePopupWidget() != nullptr) return FALSE;
  CWnd* focus = CWnd::FromHandle(msg->hwnd);
  // The focused control is asked first what it wants. One that answers DLGC_WANTALLKEYS keeps
  // Enter and Esc for itself.
  UINT code = focus ? static_cast<UINT>(focus->SendMessage(WM_GETDLGCODE, msg->wParam, reinterpret_cast<LPARAM>(msg))) : 0;
  HWND self = dialog->m_hWnd;
  switch (msg->wParam) {
    case VK_RETURN: {
      if (code & DLGC_WANTALLKEYS) return FALSE;
      // An enabled push button with the focus takes Enter ahead of the default button. A disabled
      // one falls through to the default.
      if (focus && focus != dialog && (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) && focus->IsWindowEnabled()) {
        dialog->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(focus->GetDlgCtrlID()), BN_CLICKED), static_cast<LPARAM>(focus->m_hWnd));
        return TRUE;
      }
      CWnd* def = dialog->GetDlgItem(static_cast<int>(defId));
      // A disabled default button swallows the key without a command. A missing one does not: the
      // command is still sent with a zero handle, so a dialog without an OK button can be ended by
      // Enter. Esc and IDCANCEL follow the same rule.
      if (def && !def->IsWindowEnabled()) return TRUE;
      dialog->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(defId), BN_CLICKED), def ? static_cast<LPARAM>(def->m_hWnd) : 0);
      return TRUE;
    }
    case VK_ESCAPE: {
      if (code & DLGC_WANTALLKEYS) return FALSE;
      CWnd* cancel = dialog->GetDlgItem(IDCANCEL);
      if (cancel && !cancel->IsWindowEnabled()) return TRUE;
      dialog->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), cancel ? static_cast<LPARAM>(cancel->m_hWnd) : 0);
      return TRUE;
    }
    case VK_F1: {
      HELPINFO info;
      info.iCtrlId = focus ? focus->GetDlgCtrlID() : 0;
      info.hItemHandle = msg->hwnd;
      info.MousePos = msg->pt;
      // F1 counts as handled whatever WM_HELP returns.
      if (CWnd::FromHandle(self)) dialog->SendMessage(WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
      return TRUE;
    }
    default:
      return FALSE;
  }
}

}  // namespace ui_detail

// --- data exchange -----------------------------------------------------------------------------------
CWnd* CDataExchange::PrepareCtrl(int id) {
  // Remembered even when no such control exists. Fail and DDV_MaxChars use it to find their
  // control, so a DDV call must come straight after the DDX call of the same field.
  m_idLastControl = id;
  return m_pDlgWnd ? m_pDlgWnd->GetDlgItem(id) : nullptr;
}

// Marks the exchange as failed, after which the DDX and DDV functions here return at once; the
// focus therefore stays on the first bad field. The text of an edit control is selected for
// retyping. No message is shown here.
void CDataExchange::Fail() {
  m_failed = true;
  if (CWnd* c = m_pDlgWnd ? m_pDlgWnd->GetDlgItem(m_idLastControl) : nullptr) {
    c->SetFocus();
    if (dynamic_cast<CEdit*>(c)) static_cast<CEdit*>(c)->SetSel(0, -1);
  }
}

void DDX_Control(CDataExchange* dx, int id, CWnd& control) {
  // Attaches once: later exchanges find the handle set and leave the object alone. The direction
  // does not matter, so the first UpdateData, normally the one in OnInitDialog, makes the member
  // usable.
  if (control.m_hWnd || dx->m_failed) return;
  CWnd* item = dx->PrepareCtrl(id);
  if (item) control.SubclassWindow(item->m_hWnd);
}

void DDX_Text(CDataExchange* dx, int id, std::string& value) {
  if (dx->m_failed) return;
  CWnd* c = dx->PrepareCtrl(id);
  if (!c) return;
  if (dx->m_bSaveAndValidate) {
    c->GetWindowText(value);
  } else {
    c->SetWindowText(value.c_str());
  }
}

void DDX_Text(CDataExchange* dx, int id, int& value) {
  if (dx->m_failed) return;
  CWnd* c = dx->PrepareCtrl(id);
  if (!c) return;
  if (dx->m_bSaveAndValidate) {
    BOOL ok = FALSE;
    // TRUE asks for a signed number; it travels as UINT and the cast below restores the sign. If
    // the text is not a number, value keeps its old content.
    UINT v = dx->m_pDlgWnd->GetDlgItemInt(id, &ok, TRUE);
    if (!ok) {
      dx->Fail();
      return;
    }
    value = static_cast<int>(v);
  } else {
    c->SetWindowText(std::to_string(value).c_str());
  }
}

void DDX_Text(CDataExchange* dx, int id, UINT& value) {
  if (dx->m_failed) return;
  CWnd* c = dx->PrepareCtrl(id);
  if (!c) return;
  if (dx->m_bSaveAndValidate) {
    BOOL ok = FALSE;
    // FALSE asks for an unsigned number, the one difference from the int overload when saving.
    UINT v = dx->m_pDlgWnd->GetDlgItemInt(id, &ok, FALSE);
    if (!ok) {
      dx->Fail();
      return;
    }
    value = v;
  } else {
    c->SetWindowText(std::to_string(value).c_str());
  }
}

void DDX_Check(CDataExchange* dx, int id, int& value) {
  if (dx->m_failed) return;
  CWnd* c = dx->PrepareCtrl(id);
  if (!c) return;
  if (dx->m_bSaveAndValidate) {
    value = static_cast<int>(c->SendMessage(BM_GETCHECK));
  } else {
    c->SendMessage(BM_SETCHECK, static_cast<WPARAM>(value));
  }
}

// The value is the zero-based position in the group that starts at firstId: the third button
// checked gives 2, none checked gives -1, and loading -1 clears them all. Every control the group
// walk returns takes a position, so adding one in the middle shifts the stored numbers.
void DDX_Radio(CDataExchange* dx, int firstId, int& value) {
  if (dx->m_failed) return;
  CWnd* first = dx->PrepareCtrl(firstId);
  if (!first) return;
  CWnd* parent = dx->m_pDlgWnd;
  if (dx->m_bSaveAndValidate) value = -1;
  int index = 0;
  CWnd* w = first;
  do {
    if (dx->m_bSaveAndValidate) {
      if (w->SendMessage(BM_GETCHECK) == BST_CHECKED) value = index;
    } else {
      w->SendMessage(BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED);
    }
    ++index;
    w = parent->GetNextDlgGroupItem(w, FALSE);
  } while (w && w != first && index < 256);
}

void DDX_CBIndex(CDataExchange* dx, int id, int& index) {
  if (dx->m_failed) return;
  CWnd* c = dx->PrepareCtrl(id);
  if (!c) return;
  if (dx->m_bSaveAndValidate) {
    index = static_cast<int>(c->SendMessage(CB_GETCURSEL));
  } else {
    c->SendMessage(CB_SETCURSEL, static_cast<WPARAM>(index));
  }
}

void DDX_CBString(CDataExchange* dx, int id, std::string& value) {
  if (dx->m_failed) return;
  CWnd* c = dx->PrepareCtrl(id);
  if (!c) return;
  if (dx->m_bSaveAndValidate) {
    c->GetWindowText(value);
  } else if (auto* combo = dynamic_cast<CComboBox*>(c)) {
    // The search starts at the top of the list. The text is written directly only when no entry
    // matches, so that a known value also becomes the list's selection.
    if (combo->SelectString(-1, value.c_str()) < 0) combo->SetWindowText(value.c_str());
  }
}

void DDX_LBIndex(CDataExchange* dx, int id, int& index) {
  if (dx->m_failed) return;
  CWnd* c = dx->PrepareCtrl(id);
  if (!c) return;
  if (dx->m_bSaveAndValidate) {
    index = static_cast<int>(c->SendMessage(LB_GETCURSEL));
  } else {
    c->SendMessage(LB_SETCURSEL, static_cast<WPARAM>(index));
  }
}

void DDX_DateTimeCtrl(CDataExchange* dx, int id, SYSTEMTIME& value) {
  if (dx->m_failed) return;
  CWnd* c = dx->PrepareCtrl(id);
  if (!c) return;
  if (dx->m_bSaveAndValidate) {
    c->SendMessage(DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&value));
  } else {
    c->SendMessage(DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&value));
  }
}

// When loading, it limits what can be typed into the last exchanged control; when saving, it
// checks the length in bytes. Exactly maxChars is accepted.
void DDV_MaxChars(CDataExchange* dx, const std::string& value, int maxChars) {
  if (dx->m_failed) return;
  if (dx->m_bSaveAndValidate) {
    if (static_cast<int>(value.size()) > maxChars) dx->Fail();
  } else if (CWnd* c = dx->m_pDlgWnd->GetDlgItem(dx->m_idLastControl)) {
    c->SendMessage(EM_LIMITTEXT, static_cast<WPARAM>(maxChars));
  }
}

// Both bounds are allowed values. Nothing is checked when loading, so an out-of-range value is
// shown and rejected only on saving.
void DDV_MinMaxInt(CDataExchange* dx, int value, int minValue, int maxValue) {
  if (dx->m_failed || !dx->m_bSaveAndValidate) return;
  if (value < minValue || value > maxValue) dx->Fail();
}

// --- CDialog -------------------------------------------------------------------------------------------
BEGIN_MESSAGE_MAP(CDialog, CWnd)
END_MESSAGE_MAP()

CDialog::CDialog() = default;

CDialog::CDialog(UINT templateId, CWnd* parent) : m_templateId(templateId), m_pParentWnd(parent) {}

CDialog::~CDialog() {
  // The window goes before the font, because the dialog and its controls were given a pointer to
  // that font. Overrides of derived classes no longer run at this point.
  if (m_hWnd) DestroyWindow();
  delete m_dialogFont;
}

QWidget* CDialog::CreateWidget(const CREATESTRUCT& cs, QWidget* parentWidget) {
  auto* w = new QFrame(parentWidget);
  if ((cs.style & WS_CHILD) && (cs.style & WS_BORDER)) w->setFrameStyle(QFrame::Box | QFrame::Plain);
  // Comes after the border test, so a client edge wins when both styles are set.
  if (cs.dwExStyle & WS_EX_CLIENTEDGE) w->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  if (!(cs.style & WS_CHILD)) {
    // CustomizeWindowHint switches off Qt's default title bar buttons; only those the style asks
    // for are added below.
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint;
    if (cs.style & WS_CAPTION) flags |= Qt::WindowTitleHint;
    if (cs.style & WS_SYSMENU) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (cs.style & WS_MINIMIZEBOX) flags |= Qt::WindowMinimizeButtonHint;
    if (cs.style & WS_MAXIMIZEBOX) flags |= Qt::WindowMaximizeButtonHint;
    if (!(cs.style & WS_CAPTION)) flags |= Qt::FramelessWindowHint;
    w->setWindowFlags(flags);
  }
  // Filled with the button face of the application's palette (UiStartup).
  w->setAutoFillBackground(true);
  w->setFocusPolicy(Qt::NoFocus);
  return w;
}

// The part shared by modal and modeless dialogs: font, base units, window, then controls. The
// window is left hidden and WM_INITDIALOG unsent; both are up to the caller.
BOOL CDialog::BuildFromTemplate(const DialogTemplate& tpl, CWnd* parent, bool child) {
  delete m_dialogFont;
  m_dialogFont = nullptr;
  m_baseUnits = TemplateBaseUnits(tpl, &m_dialogFont);
  RECT px = DialogUnitsToPixels(RECT{tpl.x, tpl.y, tpl.x + tpl.cx, tpl.y + tpl.cy}, m_baseUnits);
  // The template's visible flag is removed so that the window does not appear before its controls
  // exist and WM_INITDIALOG has run.
  DWORD style = tpl.style & ~(WS_VISIBLE | WS_DISABLED);
  if (child) {
    style = (style & ~WS_POPUP) | WS_CHILD;
  } else {
    style &= ~WS_CHILD;
    style |= WS_POPUP;
  }
  // The first default push button of the template answers Enter; without one it is IDOK.
  m_defId = IDOK;
  for (const auto& c : tpl.controls) {
    if (UpperName(c.className.c_str()) == "BUTTON" && (c.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) {
      m_defId = static_cast<UINT>(c.id);
      break;
    }
  }
  // Only a child keeps the template's position. A popup takes just the size and is centred by the
  // caller.
  RECT rect = child ? px : RECT{0, 0, px.right - px.left, px.bottom - px.top};
  if (!CreateEx(tpl.exStyle, "#32770", tpl.caption.c_str(), style, rect, parent, 0)) return FALSE;
  if (!child) {
    GetWidget()->setFixedSize(px.right - px.left, px.bottom - px.top);
    if (parent && parent->GetWidget() && parent->GetWidget()->window()->windowHandle()) {
      // Asking for the id makes Qt create the native window; before that windowHandle is null and
      // the owner could not be set. The transient parent lets the window system keep the dialog
      // above its owner.
      GetWidget()->winId();
      if (QWindow* win = GetWidget()->windowHandle()) win->setTransientParent(parent->GetWidget()->window()->windowHandle());
    }
  }
  SetFont(m_dialogFont, FALSE);
  ui_detail::DialogBuild build;
  build.baseUnits = m_baseUnits;
  build.font = m_dialogFont;
  BuildTemplateControls(this, tpl, build);
  return TRUE;
}

namespace {
// Centres on the owner if it is visible, otherwise on the usable area of the primary screen. An
// owner at x 100 and 800 wide has its centre at 499; a dialog 300 wide goes to 349.
void CenterOn(QWidget* w, QWidget* on) {
  QRect area;
  if (on && on->isVisible()) {
    area = QRect(on->mapToGlobal(QPoint(0, 0)), on->size());
  } else if (QScreen* s = QGuiApplication::primaryScreen()) {
    area = s->availableGeometry();
  }
  if (area.isValid()) w->move(area.center().x() - w->width() / 2, area.center().y() - w->height() / 2);
}
}  // namespace

// Returns the value given to EndDialog, or -1 when the template is not found or the window cannot
// be built.
INT_PTR CDialog::DoModal() {
  const DialogTemplate* tpl = AppResources().FindDialog(m_templateId);
  if (!tpl) return -1;
  CWnd* parent = m_pParentWnd ? m_pParentWnd : AfxGetMainWnd();
  if (parent && !parent->m_hWnd) parent = nullptr;
  if (parent) parent = parent->GetTopLevelParent();
  // Reset on each run, so that one object can be shown several times.
  m_result = -1;
  m_ended = false;
  m_hiddenByInit = false;
  if (!BuildFromTemplate(*tpl, parent, false)) return -1;
  HWND self = m_hWnd;
  CenterOn(GetWidget(), parent ? parent->GetWidget() : nullptr);
  // The dialog counts as shown while it initialises: ShowWindow(SW_HIDE) there keeps it hidden.
  m_style |= WS_VISIBLE;
  LRESULT setFocus = SendMessage(WM_INITDIALOG, 0, 0);
  // The handler may have destroyed the window; the handle saved beforehand tells, since m_hWnd may
  // no longer hold it.
  if (!FromHandle(self)) return m_result;
  m_hiddenByInit = !(m_style & WS_VISIBLE);
  // Modal also when it shows itself only later (hidden by its initialisation until an answer
  // comes): the modality set while it is hidden takes effect when it is shown.
  if (!m_ended) GetWidget()->setWindowModality(Qt::ApplicationModal);
  if (!m_ended && !m_invisible && !m_hiddenByInit) {
    QWidget* w = GetWidget();
    // Showing adds the frame: the dialog stays at the place its initialisation gave it.
    const QPoint placed = w->mapToGlobal(QPoint(0, 0));
    w->show();
    const QPoint shown = w->mapToGlobal(QPoint(0, 0));
    if (shown != placed) w->move(w->pos() + (placed - shown));
    RaiseWindow(w);
    // A nonzero result of WM_INITDIALOG asks for the focus to go to the first tab stop; zero means
    // that the handler has set it.
    if (setFocus) {
      if (CWnd* first = GetNextDlgTabItem(nullptr)) first->SetFocus();
    }
  }
  // Skipped when the initialisation already called EndDialog: no loop would be there for it to
  // stop. A dialog that is merely hidden still enters the loop and waits.
  if (!m_ended) {
    QEventLoop loop;
    m_loop = &loop;
    loop.exec(QEventLoop::DialogExec);
    // The loop is a local object; EndDialog must not find the pointer after it is gone.
    m_loop = nullptr;
  }
  // EndDialog only hides the window, so the controls stay readable for the code that ended it and
  // are destroyed here.
  if (FromHandle(self)) DestroyWindow();
  if (parent && parent->GetWidget()) parent->GetWidget()->activateWindow();
  return m_result;
}

// The result and the ended flag are set before the hook and before the loop stops, because DoModal
// reads them afterwards. For a modeless dialog there is no loop: this function hides the window
// and does not destroy it.
void CDialog::EndDialog(INT_PTR result) {
  m_result = result;
  m_ended = true;
  OnEndDialog();
  // The dialog is hidden at once, as the platform does, also while the code that ended it
  // still runs inside its loop; the loop ends when that code returns.
  if (GetWidget()) GetWidget()->hide();
  if (m_loop) m_loop->exit(0);
}

BOOL CDialog::Create(UINT templateId, CWnd* parent) {
  m_templateId = templateId;
  const DialogTemplate* tpl = AppResources().FindDialog(templateId);
  if (!tpl) return FALSE;
  return CreateIndirect(*tpl, parent);
}

BOOL CDialog::CreateIndirect(const DialogTemplate& tpl, CWnd* parent) {
  m_pParentWnd = parent;
  bool child = (tpl.style & WS_CHILD) != 0;
  // A child dialog stays with the given parent; a popup belongs to the parent's top-level window,
  // or to the main window when there is no parent.
  if (!BuildFromTemplate(tpl, child ? parent : (parent ? parent->GetTopLevelParent() : AfxGetMainWnd()), child)) return FALSE;
  HWND self = m_hWnd;
  if (child) {
    RECT px = DialogUnitsToPixels(RECT{tpl.x, tpl.y, tpl.x + tpl.cx, tpl.y + tpl.cy}, m_baseUnits);
    MoveWindow(px);
  } else {
    CenterOn(GetWidget(), parent ? parent->GetWidget() : nullptr);
  }
  m_style |= WS_VISIBLE;
  LRESULT setFocus = SendMessage(WM_INITDIALOG, 0, 0);
  if (!FromHandle(self)) return FALSE;
  m_hiddenByInit = !(m_style & WS_VISIBLE);
  // Unlike DoModal, it shows the window only if the template has WS_VISIBLE; otherwise the caller
  // calls ShowWindow. A child dialog does not take the focus.
  if ((tpl.style & WS_VISIBLE) && !m_hiddenByInit && !m_invisible) {
    ShowWindow(SW_SHOW);
    if (setFocus && !child) {
      if (CWnd* first = GetNextDlgTabItem(nullptr)) first->SetFocus();
    }
  }
  return TRUE;
}

// An override that does not call this gets no initial exchange: its fields stay unfilled and its
// DDX_Control members unattached until UpdateData is called.
BOOL CDialog::OnInitDialog() {
  UpdateData(FALSE);
  return TRUE;
}

void CDialog::OnOK() {
  // A failed check keeps the dialog open with the focus on the bad field.
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

BOOL CDialog::OnHelpInfo(HELPINFO*) { return FALSE; }

void CDialog::DoDataExchange(CDataExchange*) {}

// TRUE moves the controls into the variables, FALSE the other way. A failed save is not undone:
// fields exchanged before the bad one already have their new values.
BOOL CDialog::UpdateData(BOOL saveAndValidate) {
  CDataExchange dx(this, saveAndValidate);
  DoDataExchange(&dx);
  return dx.m_failed ? FALSE : TRUE;
}

// The old button is demoted before the new one is promoted, so passing the current id again leaves
// it the default. Other button types keep their style, and the id is stored even if no such
// control exists.
void CDialog::SetDefID(UINT id) {
  if (CWnd* old = GetDlgItem(static_cast<int>(m_defId))) {
    if ((old->GetStyle() & BS_TYPEMASK) == BS_DEFPUSHBUTTON) old->SendMessage(BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
  }
  m_defId = id;
  if (CWnd* now = GetDlgItem(static_cast<int>(id))) {
    if ((now->GetStyle() & BS_TYPEMASK) == BS_PUSHBUTTON) now->SendMessage(BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
  }
}

DWORD CDialog::GetDefID() const { return MAKELONG(static_cast<WORD>(m_defId), DC_HASDEFID); }

void CDialog::NextDlgCtrl() {
  if (CWnd* next = GetNextDlgTabItem(GetFocus(), FALSE)) next->SetFocus();
}

void CDialog::PrevDlgCtrl() {
  if (CWnd* prev = GetNextDlgTabItem(GetFocus(), TRUE)) prev->SetFocus();
}

void CDialog::GotoDlgCtrl(CWnd* control) {
  if (!control) return;
  control->SetFocus();
  if (auto* e = dynamic_cast<CEdit*>(control)) e->SetSel(0, -1);
}

void CDialog::MapDialogRect(RECT* rect) const {
  if (!rect) return;
  // Each edge is converted on its own, unlike in DialogUnitsToPixels, so sizes may differ by a
  // pixel: with a base width of 6, left 7 and right 8 give 11 and 12.
  auto map = [this](LONG v, bool x) { return MulDiv(v, x ? m_baseUnits.cx : m_baseUnits.cy, x ? 4 : 8); };
  *rect = RECT{map(rect->left, true), map(rect->top, false), map(rect->right, true), map(rect->bottom, false)};
}

BOOL CDialog::PreTranslateMessage(MSG* msg) {
  // A child dialog leaves the keys alone, so that Enter and Esc work on the dialog around it.
  if (msg->message != WM_KEYDOWN || (GetStyle() & WS_CHILD)) return FALSE;
  CWnd* target = FromHandle(msg->hwnd);
  if (!target || (target != this && !IsChild(target))) return FALSE;
  return HandleDialogKeys(this, msg, m_defId);
}

BOOL CDialog::HandleDialogKey(MSG* msg) { return HandleDialogKeys(this, msg, m_defId); }

BOOL CDialog::OnCmdMsg(UINT id, UINT code, LPARAM extra, LRESULT* result) {
  // The message map goes first: a handler there for IDOK or IDCANCEL replaces the call of OnOK or
  // OnCancel.
  if (CWnd::OnCmdMsg(id, code, extra, result)) return TRUE;
  if (code != CN_COMMAND) return FALSE;
  if (id == IDOK) {
    OnOK();
    return TRUE;
  }
  if (id == IDCANCEL) {
    OnCancel();
    return TRUE;
  }
  return FALSE;
}

LRESULT CDialog::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      return OnInitDialog();
    case WM_CLOSE:
      // Closing the window takes the same route as Cancel and Esc, so an override of OnCancel can
      // refuse all three.
      SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), 0);
      return 0;
    case DM_GETDEFID:
      return static_cast<LRESULT>(GetDefID());
    case DM_SETDEFID:
      SetDefID(static_cast<UINT>(wParam));
      return TRUE;
    case WM_HELP:
      return OnHelpInfo(reinterpret_cast<HELPINFO*>(lParam));
    default:
      return CWnd::DefWindowProc(message, wParam, lParam);
  }
}

// --- message boxes ------------------------------------------------------------------------------------------
int MessageBox(CWnd* owner, const char* text, const char* caption, UINT type) {
  QMessageBox box(owner && owner->GetWidget() ? owner->GetWidget()->window() : nullptr);
  box.setText(ToQString(text ? text : ""));
  box.setWindowTitle(ToQString(caption ? caption : ""));
  switch (type & MB_ICONMASK) {
    case MB_ICONERROR: box.setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case MB_ICONWARNING: box.setIcon(QMessageBox::Warning); break;
    case MB_ICONINFORMATION: box.setIcon(QMessageBox::Information); break;
    default: break;
  }
  // Kept in the order of adding: the position selects the default button and the pair gives the
  // result to return.
  std::vector<std::pair<QPushButton*, int>> buttons;
  auto add = [&](const char* label, int result, QMessageBox::ButtonRole role) {
    buttons.emplace_back(box.addButton(QString::fromLatin1(label), role), result);
  };
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: add("OK", IDOK, QMessageBox::AcceptRole); add("Cancel", IDCANCEL, QMessageBox::RejectRole); break;
    case MB_YESNOCANCEL:
      add("Yes", IDYES, QMessageBox::YesRole); add("No", IDNO, QMessageBox::NoRole); add("Cancel", IDCANCEL, QMessageBox::RejectRole);
      break;
    case MB_YESNO: add("Yes", IDYES, QMessageBox::YesRole); add("No", IDNO, QMessageBox::NoRole); break;
    case MB_RETRYCANCEL: add("Retry", IDRETRY, QMessageBox::AcceptRole); add("Cancel", IDCANCEL, QMessageBox::RejectRole); break;
    case MB_ABORTRETRYIGNORE:
      add("Abort", IDABORT, QMessageBox::RejectRole); add("Retry", IDRETRY, QMessageBox::AcceptRole); add("Ignore", IDIGNORE, QMessageBox::AcceptRole);
      break;
    default: add("OK", IDOK, QMessageBox::AcceptRole); break;
  }
  // MB_YESNO with MB_DEFBUTTON2 gives index 1, the No button. An index beyond the buttons present
  // is ignored and Qt chooses the default.
  size_t def = (type & MB_DEFMASK) == MB_DEFBUTTON2 ? 1 : (type & MB_DEFMASK) == MB_DEFBUTTON3 ? 2 : 0;
  if (def < buttons.size()) box.setDefaultButton(buttons[def].first);
  box.exec();
  for (const auto& b : buttons) {
    if (box.clickedButton() == b.first) return b.second;
  }
  // Reached when none of the added buttons was clicked. A Yes/No box has no Cancel, so it answers
  // No; the other types answer IDCANCEL, even those without such a button.
  return (type & MB_TYPEMASK) == MB_YESNO ? IDNO : IDCANCEL;
}

// The box belongs to the main window and has the application's name as its title, or an empty one
// without an application object. The third parameter is ignored.
int AfxMessageBox(const char* text, UINT type, UINT) {
  CWinApp* app = AfxGetApp();
  return MessageBox(AfxGetMainWnd(), text, app ? app->m_pszAppName.c_str() : "", type);
}
