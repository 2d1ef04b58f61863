// Buttons, statics, edits, scroll bars, combo boxes and list boxes over their Qt widgets.
#include "platform/ui/Controls.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QRegularExpression>
#include <QStyleOptionButton>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cstring>

#include "platform/ui/UiPrivate.h"

using namespace ui_detail;

namespace {

// Tells the parent: WM_COMMAND with the control's id and a notification code.
void Notify(CWnd* wnd, UINT code) {
  // A control that has no handle yet is not known to its parent, so a Qt signal that fires in that
  // state is dropped here.
  if (!wnd || !wnd->m_hWnd) return;
  // Several CWnd objects can share one window, chained through m_superWnd. The one registered for
  // the handle sends the notification, which need not be the one that built the widget.
  CWnd* top = CWnd::FromHandle(wnd->m_hWnd);
  if (top) top->NotifyParent(code);
}

QString Mnemonic(const std::string& text) { return ToQString(text); }

// A push button, check box or radio button that paints itself through WM_DRAWITEM when it is
// owner-drawn, and a group box frame.
class UiButton : public QPushButton {
 public:
  UiButton(CButton* owner, QWidget* parent) : QPushButton(parent), m_owner(owner) {}
  // Not owned. paintEvent reads the handle through it on each repaint, so the CButton must stay
  // valid for as long as the widget can be painted.
  CButton* m_owner;
  // Kept next to the QIcon made from it, so that BM_GETIMAGE and BM_SETIMAGE can hand back the
  // same handle the caller gave. The widget does not delete it.
  HICON m_icon = nullptr;
  // Set by BM_SETCHECK on a button that is not checkable. The owner-drawn painting below reports
  // it as selected, just like a button held down.
  bool m_pushedState = false;

 protected:
  // Owner-drawn buttons wrap Qt's painter in a CDC and let the parent draw through WM_DRAWITEM;
  // others keep Qt's look. The style is read at paint time, so a later BM_SETSTYLE takes effect on
  // the next repaint.
  void paintEvent(QPaintEvent* ev) override {
    CWnd* top = CWnd::FromHandle(m_owner->m_hWnd);
    DWORD style = top ? top->GetStyle() : 0;
    // Button types are numbers within BS_TYPEMASK, not separate flags, so the masked value has to
    // be compared as a whole. Without a parent nobody could draw, and Qt's own painting is used.
    if ((style & BS_TYPEMASK) == BS_OWNERDRAW && top && top->GetParent()) {
      QPainter painter(this);
      CDC dc;
      // The CDC borrows the painter, so both must stay alive until DetachPainter, which has to run
      // before they go out of scope.
      dc.AttachPainter(&painter, this, UiDisplayDpi());
      if (CFont* f = top->GetFont()) dc.SelectObject(f);
      DRAWITEMSTRUCT dis;
      dis.CtlType = 4;  // ODT_BUTTON
      dis.CtlID = static_cast<UINT>(top->GetDlgCtrlID());
      dis.itemAction = 1;  // ODA_DRAWENTIRE
      // The state is a sum of bits: 0x1 for pressed, 0x10 for focused, 0x4 for disabled. An
      // enabled button that is held down and has the focus gives 0x11.
      dis.itemState = (isDown() || m_pushedState ? 0x1 : 0) | (hasFocus() ? 0x10 : 0) | (!isEnabled() ? 0x4 : 0);
      dis.hwndItem = top->m_hWnd;
      dis.pDC = &dc;
      dis.rcItem = RECT{0, 0, width(), height()};
      // The call returns after the parent has drawn. The structure and the CDC live on this stack
      // frame, so a handler must not keep pointers to them.
      top->GetParent()->SendMessage(WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
      dc.DetachPainter();
      return;
    }
    QPushButton::paintEvent(ev);
  }
};

// The whole rectangle of a check box or radio button takes the click, as on the original.
class UiCheckBox : public QCheckBox {
 public:
  UiCheckBox(const QString& text, QWidget* parent) : QCheckBox(text, parent) {}
 protected:
  // Qt asks this before it presses the box. Its default area covers the indicator and the text, so
  // without the override a click in the blank space beside a short caption would do nothing.
  bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};
// Takes clicks like UiCheckBox. The group handling in CButton finds these widgets by casting to
// QRadioButton, so a radio button drawn by another widget class would be left out of it.
class UiRadioButton : public QRadioButton {
 public:
  UiRadioButton(const QString& text, QWidget* parent) : QRadioButton(text, parent) {}
 protected:
  bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

}  // namespace

// --- CButton -------------------------------------------------------------------------------------
BOOL CButton::Create(const char* caption, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  // WS_CHILD is added whatever the caller passes, so a button made here is a child window.
  return CWnd::Create("Button", caption, style | WS_CHILD, rect, parent, id);
}

// Chooses the Qt widget from the type bits, then gives the button kinds their shared text, focus
// and signal set-up. The widget is a child of parentWidget, which deletes it under Qt's ownership
// rules.
QWidget* CButton::CreateWidget(const CREATESTRUCT& cs, QWidget* parentWidget) {
  DWORD type = cs.style & BS_TYPEMASK;
  QString text = Mnemonic(cs.lpszName ? cs.lpszName : "");
  QAbstractButton* button = nullptr;
  QWidget* widget = nullptr;
  switch (type) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE: {
      // A push-like check box is a checkable UiButton, not a QCheckBox. BM_GETCHECK and
      // BM_SETCHECK therefore reach it through their isCheckable branches, with two states.
      if (cs.style & BS_PUSHLIKE) {
        auto* b = new UiButton(this, parentWidget);
        b->setCheckable(true);
        button = b;
      } else {
        auto* b = new UiCheckBox(text, parentWidget);
        b->setTristate(type == BS_3STATE || type == BS_AUTO3STATE);
        // Right-to-left layout puts the caption on the left of the indicator.
        if (cs.style & BS_LEFTTEXT) b->setLayoutDirection(Qt::RightToLeft);
        button = b;
      }
      break;
    }
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: {
      auto* b = new UiRadioButton(text, parentWidget);
      // Groups are the dialog's (WS_GROUP runs), not Qt's: exclusivity is done here.
      b->setAutoExclusive(false);
      button = b;
      break;
    }
    case BS_GROUPBOX: {
      // A QGroupBox is not a QAbstractButton. It is returned through widget and skips the set-up
      // below, so it takes no focus and sends no BN_CLICKED.
      auto* g = new QGroupBox(text, parentWidget);
      g->setFocusPolicy(Qt::NoFocus);
      widget = g;
      break;
    }
    // Plain, default and owner-drawn push buttons come here, as does a type without a case of its
    // own.
    default: {
      auto* b = new UiButton(this, parentWidget);
      b->setText(text);
      b->setDefault(type == BS_DEFPUSHBUTTON);
      // In a dialog Qt would otherwise make the focused push button the default one. The default
      // is set by BS_DEFPUSHBUTTON and BM_SETSTYLE alone.
      b->setAutoDefault(false);
      button = b;
      break;
    }
  }
  if (button) {
    button->setText(text);
    // A tab stop takes the focus by Tab and by click, other buttons by click.
    button->setFocusPolicy((cs.style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
    // Auto check boxes and radio buttons change their state themselves; the others only when
    // their owner says so, as on the original platform.
    if (type == BS_CHECKBOX || type == BS_3STATE || type == BS_RADIOBUTTON) {
      // The guard is a child of the button and the context of both connections, so they end when
      // the button is deleted.
      auto* guard = new QObject(button);
      // Qt changes the check state before it emits clicked, so the old state has to be saved at
      // the press. For an unchecked box the press saves false, Qt checks it, and the clicked
      // handler puts false back.
      QObject::connect(button, &QAbstractButton::pressed, guard, [button] { button->setProperty("vrlmState", button->isChecked()); });
      QObject::connect(button, &QAbstractButton::clicked, guard, [button](bool) {
        if (auto* cb = qobject_cast<QCheckBox*>(button)) {
          // The state is only being put back, so listeners must not see it as a change.
          QSignalBlocker block(cb);
          // A bool cannot hold the third state, so the value last given to BM_SETCHECK is
          // preferred. Until the owner has sent one, the property is not valid and the state saved
          // at the press is used.
          cb->setCheckState(cb->property("vrlmTri").isValid() ? static_cast<Qt::CheckState>(cb->property("vrlmTri").toInt())
                                                               : (button->property("vrlmState").toBool() ? Qt::Checked : Qt::Unchecked));
        } else {
          QSignalBlocker block(button);
          button->setChecked(button->property("vrlmState").toBool());
        }
      });
    }
    if (type == BS_AUTORADIOBUTTON) {
      // Runs before the BN_CLICKED connection below, since Qt calls slots in the order they were
      // connected. The parent therefore finds the group already settled when it is notified.
      QObject::connect(button, &QAbstractButton::clicked, button, [this](bool) {
        // Unchecks the other auto radio buttons of the group.
        CWnd* parent = GetParent();
        if (!parent) return;
        // The walk ends by comparing pointers, so it has to start from the object registered for
        // the handle; this may be another object of the same window.
        CWnd* self = CWnd::FromHandle(m_hWnd);
        CWnd* w = self;
        do {
          // Goes round the group from the clicked button. With A, B and C in a group and B
          // clicked, it visits C and A and stops when it is back at B.
          w = parent->GetNextDlgGroupItem(w, FALSE);
          if (!w || w == self) break;
          auto* other = qobject_cast<QRadioButton*>(w->GetWidget());
          // Group members of other types are passed over. setChecked emits toggled but not
          // clicked, so the buttons that lose their mark send no BN_CLICKED.
          if (other && ((w->GetStyle() & BS_TYPEMASK) == BS_AUTORADIOBUTTON)) other->setChecked(false);
        } while (w != self);
        // With Qt's exclusivity off, a click on a radio button that is already checked would clear
        // it. Setting it again keeps one button of the group checked.
        if (auto* me = qobject_cast<QRadioButton*>(GetWidget())) me->setChecked(true);
      });
    }
    // Connected last, so the state has been restored or the group updated by the time the parent
    // handles BN_CLICKED and asks for the check state.
    QObject::connect(button, &QAbstractButton::clicked, button, [this](bool) { Notify(this, BN_CLICKED); });
    widget = button;
  }
  return widget;
}

// The state accessors send messages instead of touching the widget, so a handler in front of
// DefWindowProc sees them too. The const_cast is there because SendMessage is not const.
int CButton::GetCheck() const { return static_cast<int>(const_cast<CButton*>(this)->SendMessage(BM_GETCHECK)); }
void CButton::SetCheck(int check) { SendMessage(BM_SETCHECK, static_cast<WPARAM>(check)); }
UINT CButton::GetState() const { return static_cast<UINT>(const_cast<CButton*>(this)->SendMessage(BM_GETSTATE)); }
void CButton::SetState(BOOL highlight) { SendMessage(BM_SETSTATE, highlight); }
// The button's own style bits are in the low word; WS_ styles such as WS_CHILD are in the high
// word and are cut off.
UINT CButton::GetButtonStyle() const { return GetStyle() & 0xFFFF; }
void CButton::SetButtonStyle(UINT style, BOOL redraw) { SendMessage(BM_SETSTYLE, style, redraw); }
// Returns the icon that was set before, or null. Neither icon is deleted, so the caller stays
// responsible for both.
HICON CButton::SetIcon(HICON icon) { return reinterpret_cast<HICON>(SendMessage(BM_SETIMAGE, 1, reinterpret_cast<LPARAM>(icon))); }
HICON CButton::GetIcon() const { return reinterpret_cast<HICON>(const_cast<CButton*>(this)->SendMessage(BM_GETIMAGE, 1)); }

// Uses Qt's click, so the saved state, the radio group and BN_CLICKED are handled as for a user's
// click. A disabled button is left alone, and a group box is not a QAbstractButton, so nothing
// happens there.
void CButton::Click() {
  if (auto* b = qobject_cast<QAbstractButton*>(GetWidget())) {
    if (b->isEnabled()) b->click();
  }
}

// Tells the dialog's keyboard handling what kind of button this is, from the current style, so
// BM_SETSTYLE can move the default button. Check boxes and owner-drawn buttons get the plain
// DLGC_BUTTON.
UINT CButton::OnGetDlgCode() {
  DWORD type = GetStyle() & BS_TYPEMASK;
  if (type == BS_DEFPUSHBUTTON) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
  if (type == BS_PUSHBUTTON) return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
  if (type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON) return DLGC_BUTTON | DLGC_RADIOBUTTON;
  if (type == BS_GROUPBOX) return DLGC_STATIC;
  return DLGC_BUTTON;
}

// Carries out the button messages on the Qt widget. The casts give null when there is no widget or
// it is of another kind, and the cases below allow for that with a neutral result.
LRESULT CButton::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  QWidget* w = GetWidget();
  auto* b = qobject_cast<QAbstractButton*>(w);
  switch (message) {
    case BM_GETCHECK:
      // QCheckBox comes first because isChecked has no third value; the partly checked state would
      // be lost in the general branch.
      if (auto* cb = qobject_cast<QCheckBox*>(w)) {
        return cb->checkState() == Qt::Checked ? BST_CHECKED : cb->checkState() == Qt::PartiallyChecked ? BST_INDETERMINATE : BST_UNCHECKED;
      }
      return b && b->isCheckable() && b->isChecked() ? BST_CHECKED : BST_UNCHECKED;
    case BM_SETCHECK:
      if (auto* cb = qobject_cast<QCheckBox*>(w)) {
        // Setting a state from code must not look like a change made by the user, so Qt's signals
        // are held back.
        QSignalBlocker block(cb);
        Qt::CheckState s = wParam == BST_CHECKED ? Qt::Checked : wParam == BST_INDETERMINATE ? Qt::PartiallyChecked : Qt::Unchecked;
        cb->setCheckState(s);
        // The clicked handler of the non-auto types reads this back to undo Qt's own toggle.
        // Without it a box set to indeterminate would come out of a click as plain checked or
        // unchecked.
        cb->setProperty("vrlmTri", static_cast<int>(s));
      } else if (b && b->isCheckable()) {
        QSignalBlocker block(b);
        // Two states only: a value other than BST_CHECKED clears the button.
        b->setChecked(wParam == BST_CHECKED);
      } else if (auto* ub = dynamic_cast<UiButton*>(w)) {
        // A push button that is not checkable just remembers the value for its owner-drawn
        // painting; BM_GETCHECK still answers BST_UNCHECKED for it.
        ub->m_pushedState = wParam == BST_CHECKED;
        ub->update();
      }
      return 0;
    case BM_GETSTATE: {
      // The check state is the base value and the pushed and focus bits are added to it. A checked
      // box that has the focus gives BST_CHECKED | BST_FOCUS.
      LRESULT s = DefWindowProc(BM_GETCHECK, 0, 0);
      if (b && b->isDown()) s |= BST_PUSHED;
      if (w && w->hasFocus()) s |= BST_FOCUS;
      return s;
    }
    case BM_SETSTATE:
      // Changes the look of the button; Qt emits no press or click for it, so the parent hears
      // nothing.
      if (b) b->setDown(wParam != 0);
      return 0;
    case BM_SETSTYLE: {
      DWORD type = static_cast<DWORD>(wParam) & BS_TYPEMASK;
      // Only the type bits are replaced. The widget stays the class CreateWidget chose; besides
      // the style, just the default mark of a push button follows the new type.
      m_style = (m_style & ~BS_TYPEMASK) | type;
      // The objects chained to this window keep their own copy of the style, so the new one is
      // written to each of them. Otherwise GetStyle would depend on which object is asked.
      for (CWnd* s = m_superWnd; s; s = s->m_superWnd) s->m_style = m_style;
      if (auto* pb = qobject_cast<QPushButton*>(w)) pb->setDefault(type == BS_DEFPUSHBUTTON);
      if (w && lParam) w->update();
      return 0;
    }
    case BM_CLICK:
      Click();
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP: {
      // Sent (not the user's) button messages press and release a push button as the user's
      // would: the release of a pressed button inside it is a click.
      auto* pb = qobject_cast<QPushButton*>(w);
      // Qt already presses and releases the widget for the user's own mouse events. Handling them
      // here as well would click twice, so they go on to the base class, as do messages to a
      // disabled button.
      if (m_superWnd || !pb || IsEventMessage(m_hWnd, message) || !pb->isEnabled()) break;
      if (message == WM_LBUTTONDOWN) {
        pb->setDown(true);
        return 0;
      }
      // A release without a press before it is swallowed and causes no click.
      if (!pb->isDown()) return 0;
      // The button is raised even if the release lies outside it, where no click follows.
      pb->setDown(false);
      // The coordinates are signed 16-bit values. An lParam of 0x0005FFFF means x = -1 and y = 5,
      // a point left of the button, so letting go there cancels the click.
      QPoint at(static_cast<SHORT>(LOWORD(static_cast<DWORD>(lParam))), static_cast<SHORT>(HIWORD(static_cast<DWORD>(lParam))));
      if (pb->rect().contains(at)) pb->click();
      return 0;
    }
    case BM_SETIMAGE: {
      auto* ub = dynamic_cast<UiButton*>(w);
      HICON old = ub ? ub->m_icon : nullptr;
      if (ub) {
        ub->m_icon = reinterpret_cast<HICON>(lParam);
        // The QIcon gets its own pixmap, while the handle is kept for the caller. A null lParam
        // removes the icon. Check boxes and radio buttons are not UiButtons, so they ignore the
        // message and return null.
        ub->setIcon(ub->m_icon ? QIcon(QPixmap::fromImage(ub->m_icon->image)) : QIcon());
        if (ub->m_icon) ub->setIconSize(ub->m_icon->image.size());
      }
      return reinterpret_cast<LRESULT>(old);
    }
    case BM_GETIMAGE: {
      auto* ub = dynamic_cast<UiButton*>(w);
      return reinterpret_cast<LRESULT>(ub ? ub->m_icon : nullptr);
    }
    case WM_SETTEXT: {
      // With objects chained on one window, the one without an m_superWnd writes the widget's
      // text; the others pass the message to the base class.
      if (m_superWnd) break;
      // Has to run first: the base class stores the new text in m_text, from which the widget is
      // then updated.
      CWnd::DefWindowProc(message, wParam, lParam);
      if (b) b->setText(ToQString(m_text));
      if (auto* g = qobject_cast<QGroupBox*>(w)) g->setTitle(ToQString(m_text));
      return TRUE;
    }
    default:
      break;
  }
  return CWnd::DefWindowProc(message, wParam, lParam);
}

// --- CStatic -------------------------------------------------------------------------------------
namespace {
class UiStatic : public QLabel {
 public:
  UiStatic(QWidget* parent, DWORD style) : QLabel(parent), m_style(style) {}
  // The label's own copy of the style. STM_SETICON and STM_SETIMAGE change the type here, and
  // painting and WM_SETTEXT go by it, while the window's style stays as it was.
  DWORD m_style;
  // The icon and the bitmap below are borrowed. They are read again on each repaint, so they must
  // stay valid while the static shows them.
  HICON m_icon = nullptr;
  CBitmap* m_bitmap = nullptr;

  // An icon is drawn at its size at the display's scale (its pixels are those of a 96-dpi display).
  QSize IconSize() const {
    // Callers make sure that m_icon is not null.
    const QImage& img = m_icon->image;
    return QSize(UiScale(img.width()), UiScale(img.height()));
  }
  // An icon static takes the size of its icon, unless it centres the icon in its own rectangle.
  void FitIcon() {
    // With SS_CENTERIMAGE the widget keeps its rectangle and paintEvent centres the icon in it.
    // Without an icon there is no size to take.
    if (!m_icon || (m_style & SS_CENTERIMAGE)) return;
    resize(IconSize());
  }

 protected:
  void paintEvent(QPaintEvent* ev) override {
    // The type decides what is painted: lines, frames and rectangles first, then an icon or a
    // bitmap. A static with none of these is drawn by QLabel.
    DWORD type = m_style & SS_TYPEMASK;
    if (type == SS_ETCHEDHORZ || type == SS_ETCHEDVERT || type == SS_ETCHEDFRAME || type == SS_BLACKFRAME ||
        type == SS_GRAYFRAME || type == SS_WHITEFRAME || type == SS_BLACKRECT || type == SS_GRAYRECT || type == SS_WHITERECT) {
      QPainter p(this);
      QRect r = rect();
      switch (type) {
        case SS_ETCHEDHORZ:
          // An etched line is one dark pixel row with a white one under it; the rest of the widget
          // is left unpainted. The vertical kind does the same with columns.
          p.fillRect(QRect(0, 0, r.width(), 1), ToQColor(GetSysColor(COLOR_BTNSHADOW)));
          p.fillRect(QRect(0, 1, r.width(), 1), Qt::white);
          break;
        case SS_ETCHEDVERT:
          p.fillRect(QRect(0, 0, 1, r.height()), ToQColor(GetSysColor(COLOR_BTNSHADOW)));
          p.fillRect(QRect(1, 0, 1, r.height()), Qt::white);
          break;
        case SS_BLACKRECT: p.fillRect(r, Qt::black); break;
        case SS_GRAYRECT: p.fillRect(r, Qt::gray); break;
        case SS_WHITERECT: p.fillRect(r, Qt::white); break;
        default: {
          // Four frames share this branch. The grey and the etched one both start with the button
          // shadow colour.
          QColor c = type == SS_BLACKFRAME ? Qt::black : type == SS_WHITEFRAME ? Qt::white : ToQColor(GetSysColor(COLOR_BTNSHADOW));
          p.setPen(c);
          // A one-pixel pen draws the right and bottom edges one pixel beyond the rectangle's
          // size, so it is made one smaller. For a 100 by 20 widget the edges then fall on column
          // 99 and row 19, the last ones inside it.
          p.drawRect(r.adjusted(0, 0, -1, -1));
          if (type == SS_ETCHEDFRAME) {
            p.setPen(Qt::white);
            // The white rectangle starts one pixel further in but ends on the same right and
            // bottom lines. In a 100 by 20 widget it runs from (1, 1) to (99, 19) and covers the
            // dark line there.
            p.drawRect(r.adjusted(1, 1, -1, -1));
          }
          break;
        }
      }
      return;
    }
    // An icon static without an icon falls through to QLabel, which then paints its frame and
    // text.
    if (type == SS_ICON && m_icon) {
      QPainter p(this);
      p.setRenderHint(QPainter::SmoothPixmapTransform);
      const QSize size = IconSize();
      // Half of the spare room goes on either side: an icon 32 wide in a widget 100 wide starts at
      // x = 34. For an icon larger than the widget the offset is negative, and both sides are cut
      // off equally.
      const QPoint at = (m_style & SS_CENTERIMAGE) ? QPoint((width() - size.width()) / 2, (height() - size.height()) / 2) : QPoint(0, 0);
      p.drawImage(QRect(at, size), m_icon->image);
      return;
    }
    if (type == SS_BITMAP && m_bitmap && m_bitmap->IsValid()) {
      QPainter p(this);
      // Unlike an icon, a bitmap is drawn at its own pixel size from the top left corner.
      p.drawImage(QPoint(0, 0), m_bitmap->Image());
      return;
    }
    QLabel::paintEvent(ev);
  }
};
}  // namespace

BOOL CStatic::Create(const char* text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create("Static", text, style | WS_CHILD, rect, parent, id);
}

QWidget* CStatic::CreateWidget(const CREATESTRUCT& cs, QWidget* parentWidget) {
  auto* label = new UiStatic(parentWidget, cs.style);
  DWORD type = cs.style & SS_TYPEMASK;
  Qt::Alignment align = Qt::AlignTop;
  if (type == SS_CENTER) align |= Qt::AlignHCenter;
  else if (type == SS_RIGHT) align |= Qt::AlignRight;
  else align |= Qt::AlignLeft;
  // Vertical centring has to replace the top alignment; the horizontal part chosen above stays.
  if (cs.style & SS_CENTERIMAGE) align = (align & ~Qt::AlignTop) | Qt::AlignVCenter;
  label->setAlignment(align);
  // SS_SIMPLE and SS_LEFTNOWORDWRAP stay on one line, the three basic text types wrap at the
  // widget's width.
  label->setWordWrap(type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT);
  // QLabel would otherwise guess the format and could read a text with tags in it as rich text.
  label->setTextFormat(Qt::PlainText);
  label->setFocusPolicy(Qt::NoFocus);
  label->setContentsMargins(0, 0, 0, 0);
  label->setMargin(0);
  // A QLabel with a frame indents its text by default. Zero keeps the text at the edge, framed or
  // not.
  label->setIndent(0);
  if (cs.style & SS_SUNKEN) label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  if (cs.style & WS_BORDER) label->setFrameStyle(QFrame::Box | QFrame::Plain);
  if (cs.dwExStyle & WS_EX_STATICEDGE) label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  // The frame tests run from weakest to strongest: each one that applies replaces the style set
  // before, so a client edge wins over the others.
  if (cs.dwExStyle & WS_EX_CLIENTEDGE) label->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  if (type == SS_ICON && cs.lpszName) {
    // The template's text is the icon's resource number.
    char* end = nullptr;
    long iconId = std::strtol(cs.lpszName, &end, 10);
    // The whole text must be a positive number. "12" loads icon 12; "12a" stops at the letter, and
    // an empty text gives 0, so both leave the static without an icon.
    if (end && *end == 0 && iconId > 0) label->m_icon = LoadIconResource(static_cast<UINT>(iconId));

  } else if (type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT || type == SS_SIMPLE || type == SS_LEFTNOWORDWRAP) {
    QString t = ToQString(cs.lpszName ? cs.lpszName : "");
    if (!(cs.style & SS_NOPREFIX)) {
      // A doubled ampersand stands for a real one. It is parked as \x01 while the single mnemonic
      // marks are removed, then put back: "Save && &Exit" becomes "Save & Exit".
      t.replace(QLatin1String("&&"), QLatin1String("\x01"));
      t.remove(QLatin1Char('&'));
      t.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    }
    label->setText(t);
  }
  QObject::connect(label, &QLabel::linkActivated, label, [] {});
  return label;
}

HICON CStatic::SetIcon(HICON icon) { return reinterpret_cast<HICON>(SendMessage(STM_SETICON, reinterpret_cast<WPARAM>(icon))); }
HICON CStatic::GetIcon() const { return reinterpret_cast<HICON>(const_cast<CStatic*>(this)->SendMessage(STM_GETICON)); }
// The static keeps just the pointer and returns the previous one, so the caller decides when each
// bitmap can go.
CBitmap* CStatic::SetBitmap(CBitmap* bitmap) { return reinterpret_cast<CBitmap*>(SendMessage(STM_SETIMAGE, 0, reinterpret_cast<LPARAM>(bitmap))); }
CBitmap* CStatic::GetBitmap() const { return reinterpret_cast<CBitmap*>(const_cast<CStatic*>(this)->SendMessage(STM_GETIMAGE, 0)); }

LRESULT CStatic::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  auto* label = dynamic_cast<UiStatic*>(GetWidget());
  switch (message) {
    case STM_SETICON: {
      if (!label) return 0;
      HICON old = label->m_icon;
      label->m_icon = reinterpret_cast<HICON>(wParam);
      // Switching the type makes a text static show the icon. The label still holds its text, but
      // the icon branch of paintEvent comes before it.
      label->m_style = (label->m_style & ~SS_TYPEMASK) | SS_ICON;
      // Needs the new m_icon and m_style, so it comes after both. A null icon leaves the size
      // alone.
      label->FitIcon();
      label->update();
      return reinterpret_cast<LRESULT>(old);
    }
    case STM_GETICON:
      return reinterpret_cast<LRESULT>(label ? label->m_icon : nullptr);
    case STM_SETIMAGE: {
      if (!label) return 0;
      CBitmap* old = label->m_bitmap;
      label->m_bitmap = reinterpret_cast<CBitmap*>(lParam);
      // The bitmap takes over from text or icon in the same way, but the widget keeps its size.
      label->m_style = (label->m_style & ~SS_TYPEMASK) | SS_BITMAP;
      label->update();
      return reinterpret_cast<LRESULT>(old);
    }
    case STM_GETIMAGE:
      return reinterpret_cast<LRESULT>(label ? label->m_bitmap : nullptr);
    case WM_SETTEXT: {
      if (m_superWnd) break;
      CWnd::DefWindowProc(message, wParam, lParam);
      if (label) {
        // m_text keeps the ampersands as they were given; they are stripped from the shown copy
        // alone, by the same steps as in CreateWidget.
        QString t = ToQString(m_text);
        if (!(label->m_style & SS_NOPREFIX)) {
          t.replace(QLatin1String("&&"), QLatin1String("\x01"));
          t.remove(QLatin1Char('&'));
          t.replace(QLatin1Char('\x01'), QLatin1Char('&'));
        }
        label->setText(t);
      }
      return TRUE;
    }
    default:
      break;
  }
  return CWnd::DefWindowProc(message, wParam, lParam);
}

// --- CEdit ----------------------------------------------------------------------------------------
namespace {
// Edits keep their text in the code page; Qt shows its Unicode form.
QLineEdit* LineOf(QWidget* w) { return qobject_cast<QLineEdit*>(w); }
QPlainTextEdit* TextOf(QWidget* w) { return qobject_cast<QPlainTextEdit*>(w); }
}  // namespace

BOOL CEdit::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create("Edit", "", style | WS_CHILD, rect, parent, id);
}

QWidget* CEdit::CreateWidget(const CREATESTRUCT& cs, QWidget* parentWidget) {
  QWidget* result = nullptr;
  // The kind of widget is fixed at creation by ES_MULTILINE. The handlers later go by the widget
  // they find, not by the style.
  if (cs.style & ES_MULTILINE) {
    auto* t = new QPlainTextEdit(parentWidget);
    t->setPlainText(ToQString(cs.lpszName ? cs.lpszName : ""));
    t->setReadOnly(cs.style & ES_READONLY);
    // Text wraps at the widget's width unless the style allows horizontal scrolling.
    t->setLineWrapMode((cs.style & WS_HSCROLL) || (cs.style & ES_AUTOHSCROLL) ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
    t->setVerticalScrollBarPolicy((cs.style & WS_VSCROLL) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    t->setHorizontalScrollBarPolicy((cs.style & WS_HSCROLL) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    // Tab moves on to the next control and is not typed into the text.
    t->setTabChangesFocus(true);
    // Connected after the initial text is set, so creating the edit sends no change notifications.
    QObject::connect(t, &QPlainTextEdit::textChanged, t, [this] {
      Notify(this, EN_UPDATE);
      Notify(this, EN_CHANGE);
    });
    result = t;
  } else {
    auto* e = new QLineEdit(parentWidget);
    e->setText(ToQString(cs.lpszName ? cs.lpszName : ""));
    e->setReadOnly(cs.style & ES_READONLY);
    if (cs.style & ES_PASSWORD) e->setEchoMode(QLineEdit::Password);
    // Two style bits hold the alignment as a number. Left is Qt's default and needs no line here.
    if ((cs.style & 0x3) == ES_CENTER) e->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    if ((cs.style & 0x3) == ES_RIGHT) e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    e->setFrame((cs.style & WS_BORDER) || (cs.dwExStyle & WS_EX_CLIENTEDGE));
    e->setTextMargins(1, 0, 1, 0);
    // The same default of 30000 is used by EM_LIMITTEXT and EM_GETLIMITTEXT, so the three have to
    // change together.
    e->setMaxLength(30000);
    // Corrects the new text to the style before the parent hears of it, so a handler of EN_UPDATE
    // or EN_CHANGE reads the corrected text. textChanged covers text set from code as well as
    // typing.
    QObject::connect(e, &QLineEdit::textChanged, e, [this, e](const QString& text) {
      // Read at each change, so a style altered after creation is obeyed.
      DWORD style = GetStyle();
      if (style & (ES_UPPERCASE | ES_LOWERCASE | ES_NUMBER)) {
        QString fixed = text;
        if (style & ES_UPPERCASE) fixed = fixed.toUpper();
        if (style & ES_LOWERCASE) fixed = fixed.toLower();
        if (style & ES_NUMBER) fixed.remove(QRegularExpression(QStringLiteral("[^0-9]")));
        if (fixed != text) {
          // setText moves the cursor to the end, so its place is saved first. In a number edit
          // "12a" becomes "12" and the cursor at 3 is limited to 2, the new length.
          int pos = e->cursorPosition();
          // Without the blocker setText would emit textChanged again from inside this handler, and
          // the parent would be notified twice.
          QSignalBlocker block(e);
          e->setText(fixed);
          e->setCursorPosition(std::min<int>(pos, static_cast<int>(fixed.size())));
        }
      }
      Notify(this, EN_UPDATE);
      Notify(this, EN_CHANGE);
    });
    result = e;
  }
  result->setFocusPolicy((cs.style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
  return result;
}

void CEdit::LimitText(int maxChars) { SendMessage(EM_LIMITTEXT, static_cast<WPARAM>(maxChars)); }
UINT CEdit::GetLimitText() const { return static_cast<UINT>(const_cast<CEdit*>(this)->SendMessage(EM_GETLIMITTEXT)); }

void CEdit::SetSel(int start, int end, BOOL noScroll) {
  // Selecting and scrolling are two messages, in this order, because the caret has to be in its
  // new place before it can be scrolled into view.
  SendMessage(EM_SETSEL, static_cast<WPARAM>(start), static_cast<LPARAM>(end));
  if (!noScroll) SendMessage(EM_SCROLLCARET);
}

void CEdit::GetSel(int& start, int& end) const {
  DWORD v = GetSel();
  // Start is in the low word and end in the high word: a selection from 3 to 7 arrives as
  // 0x00070003. Positions must therefore fit in 16 bits.
  start = LOWORD(v);
  end = HIWORD(v);
}

DWORD CEdit::GetSel() const { return static_cast<DWORD>(const_cast<CEdit*>(this)->SendMessage(EM_GETSEL)); }
void CEdit::ReplaceSel(const char* text, BOOL canUndo) { SendMessage(EM_REPLACESEL, canUndo, reinterpret_cast<LPARAM>(text ? text : "")); }
BOOL CEdit::SetReadOnly(BOOL readOnly) { return static_cast<BOOL>(SendMessage(EM_SETREADONLY, readOnly)); }
void CEdit::SetPasswordChar(char ch) { SendMessage(EM_SETPASSWORDCHAR, static_cast<unsigned char>(ch)); }

void CEdit::Clear() {
  if (auto* e = LineOf(GetWidget())) e->del();
  if (auto* t = TextOf(GetWidget())) t->textCursor().removeSelectedText();
}
void CEdit::Copy() {
  if (auto* e = LineOf(GetWidget())) e->copy();
  if (auto* t = TextOf(GetWidget())) t->copy();
}
void CEdit::Cut() {
  if (auto* e = LineOf(GetWidget())) e->cut();
  if (auto* t = TextOf(GetWidget())) t->cut();
}
void CEdit::Paste() {
  if (auto* e = LineOf(GetWidget())) e->paste();
  if (auto* t = TextOf(GetWidget())) t->paste();
}
BOOL CEdit::Undo() {
  if (auto* e = LineOf(GetWidget())) {
    e->undo();
    return TRUE;
  }
  if (auto* t = TextOf(GetWidget())) {
    t->undo();
    return TRUE;
  }
  return FALSE;
}

int CEdit::GetLineCount() const {
  if (auto* t = TextOf(GetWidget())) return t->document()->blockCount();
  return 1;
}

UINT CEdit::OnGetDlgCode() {
  UINT code = DLGC_HASSETSEL | DLGC_WANTCHARS | DLGC_WANTARROWS;
  // An edit claims all keys only if it is multi-line and wants Return. Otherwise Enter is left to
  // the dialog and its default button.
  if ((GetStyle() & ES_MULTILINE) && (GetStyle() & ES_WANTRETURN)) code |= DLGC_WANTALLKEYS;
  return code;
}

LRESULT CEdit::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  QWidget* w = GetWidget();
  QLineEdit* e = LineOf(w);
  QPlainTextEdit* t = TextOf(w);
  switch (message) {
    case WM_SETTEXT: {
      if (m_superWnd) break;
      const char* text = reinterpret_cast<const char*>(lParam);
      // Here the text is stored directly, without the base class; a null pointer counts as empty
      // text.
      m_text = text ? text : "";
      // Signals are not blocked, so if the text differs, setting it from code also sends EN_UPDATE
      // and EN_CHANGE to the parent.
      if (e) e->setText(ToQString(m_text));
      if (t) t->setPlainText(ToQString(m_text));
      return TRUE;
    }
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH: {
      if (m_superWnd) break;
      // The user may have typed since the last call, so m_text is refreshed from the widget before
      // the base class answers from it. Line breaks become two characters: "a\nb" has 3 in Qt and
      // gives a length of 4.
      m_text = e ? FromQString(e->text()) : t ? FromQString(t->toPlainText().replace(QLatin1Char('\n'), QLatin1String("\r\n"))) : m_text;
      return CWnd::DefWindowProc(message, wParam, lParam);
    }
    case EM_LIMITTEXT: {
      int n = static_cast<int>(wParam);
      // Zero or less restores the default limit. Qt cuts a text that is already longer than the
      // new limit.
      if (e) e->setMaxLength(n <= 0 ? 30000 : n);
      // Remembered on the widget for EM_GETLIMITTEXT, since a QPlainTextEdit has no limit of its
      // own to ask for.
      if (w) w->setProperty("vrlmLimit", n);
      return 0;
    }
    case EM_GETLIMITTEXT: {
      QVariant v = w ? w->property("vrlmLimit") : QVariant();
      return v.isValid() && v.toInt() > 0 ? v.toInt() : 30000;
    }
    case EM_SETSEL: {
      // The cast through INT_PTR brings back a negative start, since wParam is unsigned.
      int start = static_cast<int>(static_cast<INT_PTR>(wParam));
      int end = static_cast<int>(lParam);
      if (e) {
        int len = static_cast<int>(e->text().size());
        // A start of -1 removes the selection. An end that is not negative then places the cursor,
        // at most after the last character.
        if (start == -1) {
          e->deselect();
          if (end >= 0) e->setCursorPosition(std::min(end, len));
          return 0;
        }
        // A negative or too large end means the end of the text, so 0 and -1 select it all: with
        // 10 characters that is setSelection(0, 10).
        if (end < 0 || end > len) end = len;
        start = std::clamp(start, 0, len);
        if (start == end) {
          e->setCursorPosition(start);
        } else {
          e->setSelection(start, end - start);
        }
      } else if (t) {
        QTextCursor c = t->textCursor();
        // The document counts its final paragraph mark as a character: "abc" counts 4, and the
        // last cursor position is 3.
        int len = t->document()->characterCount() - 1;
        if (start == -1) {
          c.clearSelection();
        } else {
          if (end < 0 || end > len) end = len;
          // The first call sets the anchor and the second moves just the cursor; what lies between
          // them is the selection.
          c.setPosition(std::clamp(start, 0, len));
          c.setPosition(std::clamp(end, 0, len), QTextCursor::KeepAnchor);
        }
        // textCursor returned a copy, so nothing changes on screen until it is given back.
        t->setTextCursor(c);
      }
      return 0;
    }
    case EM_GETSEL: {
      int start = 0;
      int end = 0;
      if (e) {
        if (e->hasSelectedText()) {
          start = e->selectionStart();
          end = start + static_cast<int>(e->selectedText().size());
        } else {
          // Without a selection both ends are the cursor position, so equal halves tell the caller
          // that nothing is selected.
          start = end = e->cursorPosition();
        }
      } else if (t) {
        start = t->textCursor().selectionStart();
        end = t->textCursor().selectionEnd();
      }
      return MAKELONG(static_cast<WORD>(start), static_cast<WORD>(end));
    }
    case EM_SCROLLCARET:
      if (t) t->ensureCursorVisible();
      return TRUE;
    case EM_REPLACESEL: {
      QString s = ToQString(reinterpret_cast<const char*>(lParam));
      // In both widgets inserting replaces the selected text, or adds at the cursor if there is
      // none.
      if (e) e->insert(s);
      if (t) t->insertPlainText(s);
      return 0;
    }
    case EM_SETREADONLY:
      if (e) e->setReadOnly(wParam != 0);
      if (t) t->setReadOnly(wParam != 0);
      // The style bit follows the widget, so that GetStyle on this object tells the current state.
      if (wParam) {
        m_style |= ES_READONLY;
      } else {
        m_style &= ~ES_READONLY;
      }
      return TRUE;
    case EM_SETPASSWORDCHAR:
      // The character itself is not used: a non-zero value turns on Qt's own masking, and zero
      // shows the text again.
      if (e) e->setEchoMode(wParam ? QLineEdit::Password : QLineEdit::Normal);
      return 0;
    case EM_GETMODIFY:
      return e ? e->isModified() : t ? t->document()->isModified() : 0;
    case EM_SETMODIFY:
      if (e) e->setModified(wParam != 0);
      if (t) t->document()->setModified(wParam != 0);
      return 0;
    case WM_CUT: Cut(); return 0;
    case WM_COPY: Copy(); return 0;
    case WM_PASTE: Paste(); return 0;
    case WM_CLEAR: Clear(); return 0;
    case WM_UNDO: return Undo();
    default:
      break;
  }
  return CWnd::DefWindowProc(message, wParam, lParam);
}

// --- CScrollBar -------------------------------------------------------------------------------------
BOOL CScrollBar::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create("ScrollBar", "", style | WS_CHILD, rect, parent, id);
}

QWidget* CScrollBar::CreateWidget(const CREATESTRUCT& cs, QWidget* parentWidget) {
  auto* sb = new QScrollBar((cs.style & SBS_VERT) ? Qt::Vertical : Qt::Horizontal, parentWidget);
  // A starting range, in force until SetScrollRange is called.
  sb->setRange(0, 100);
  // Turns Qt's slider actions into WM_VSCROLL or WM_HSCROLL for the parent. Setting a position
  // from code triggers no action, so SetScrollPos causes no such message.
  QObject::connect(sb, &QScrollBar::actionTriggered, sb, [this, sb](int action) {
    UINT code = SB_ENDSCROLL;
    switch (action) {
      case QAbstractSlider::SliderSingleStepAdd: code = SB_LINEDOWN; break;
      case QAbstractSlider::SliderSingleStepSub: code = SB_LINEUP; break;
      case QAbstractSlider::SliderPageStepAdd: code = SB_PAGEDOWN; break;
      case QAbstractSlider::SliderPageStepSub: code = SB_PAGEUP; break;
      case QAbstractSlider::SliderToMinimum: code = SB_TOP; break;
      case QAbstractSlider::SliderToMaximum: code = SB_BOTTOM; break;
      case QAbstractSlider::SliderMove: code = SB_THUMBTRACK; break;
      // Other actions send nothing. The listed cases replace the starting value of code, so
      // SB_ENDSCROLL itself is not sent.
      default: return;
    }
    CWnd* parent = GetParent();
    if (!parent) return;
    UINT msg = sb->orientation() == Qt::Vertical ? WM_VSCROLL : WM_HSCROLL;
    // Qt emits the signal after moving sliderPosition but before updating value. With value 10 and
    // a step of 1, a line down reports 11 here, while GetScrollPos still gives 10 to the handler.
    int pos = sb->sliderPosition();
    // The position travels in the high word, so 16 bits of it arrive. The handle in lParam lets a
    // parent with several scroll bars tell them apart.
    parent->SendMessage(msg, MAKEWPARAM(static_cast<WORD>(code), static_cast<WORD>(pos)), static_cast<LPARAM>(m_hWnd));
  });
  return sb;
}

int CScrollBar::GetScrollPos() const {
  auto* sb = qobject_cast<QScrollBar*>(GetWidget());
  return sb ? sb->value() : 0;
}

int CScrollBar::SetScrollPos(int pos, BOOL) {
  auto* sb = qobject_cast<QScrollBar*>(GetWidget());
  if (!sb) return 0;
  int old = sb->value();
  QSignalBlocker block(sb);
  // Qt limits the position to the range: 150 in a range of 0 to 100 ends up as 100. So the range
  // has to be set before a position that lies outside the old one.
  sb->setValue(pos);
  return old;
}

void CScrollBar::GetScrollRange(int* minPos, int* maxPos) const {
  // Both pointers must be valid. Without a widget the range is given as 0 to 0.
  auto* sb = qobject_cast<QScrollBar*>(GetWidget());
  *minPos = sb ? sb->minimum() : 0;
  *maxPos = sb ? sb->maximum() : 0;
}

void CScrollBar::SetScrollRange(int minPos, int maxPos, BOOL) {
  // Qt pulls the current position into the new range if it falls outside.
  if (auto* sb = qobject_cast<QScrollBar*>(GetWidget())) sb->setRange(minPos, maxPos);
}

// --- CComboBox ---------------------------------------------------------------------------------------
namespace {
class UiCombo : public QComboBox {
 public:
  UiCombo(CComboBox* owner, QWidget* parent) : QComboBox(parent), m_owner(owner) {}
  void showPopup() override {
    // Sent before the list opens, so that the parent can still fill it in its handler.
    Notify(m_owner, CBN_DROPDOWN);
    QComboBox::showPopup();
  }
  void hidePopup() override {
    QComboBox::hidePopup();
    // Sent after the list has closed, so a handler that asks for the dropped state gets the new
    // one.
    Notify(m_owner, CBN_CLOSEUP);
  }
  // Not owned. It is notified whenever the list opens or closes, so it must outlive the widget.
  CComboBox* m_owner;
  // One value per item, in item order. Adding, deleting and resetting must change this list
  // together with the items, because CB_SETITEMDATA and CB_GETITEMDATA check the index against the
  // item count alone.
  std::vector<DWORD_PTR> m_data;
  bool m_sorted = false;
};
UiCombo* ComboOf(QWidget* w) { return dynamic_cast<UiCombo*>(w); }
}  // namespace

BOOL CComboBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create("ComboBox", "", style | WS_CHILD, rect, parent, id);
}

QWidget* CComboBox::CreateWidget(const CREATESTRUCT& cs, QWidget* parentWidget) {
  auto* c = new UiCombo(this, parentWidget);
  // The low two style bits hold the kind as a number; two of the kinds have a text field, the
  // plain drop-down list has none.
  DWORD kind = cs.style & 0x3;
  c->setEditable(kind == CBS_DROPDOWN || kind == CBS_SIMPLE);
  // Otherwise Qt would add typed text as a new item on Enter, and m_data would no longer match the
  // items.
  c->setInsertPolicy(QComboBox::NoInsert);
  c->m_sorted = (cs.style & CBS_SORT) != 0;
  c->setMaxVisibleItems(std::max(3, 12));
  c->setFocusPolicy((cs.style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
  // The template's height includes the drop-down list; the closed box is one line high.
  QObject::connect(c, QOverload<int>::of(&QComboBox::activated), c, [this](int) {
    Notify(this, CBN_SELENDOK);
    Notify(this, CBN_SELCHANGE);
  });
  if (c->lineEdit()) {
    // textEdited reports typing but not setText, so text put in by WM_SETTEXT is not taken for the
    // user's. A combo without a text field has no line edit to connect.
    QObject::connect(c->lineEdit(), &QLineEdit::textEdited, c, [this](const QString&) {
      Notify(this, CBN_EDITUPDATE);
      Notify(this, CBN_EDITCHANGE);
    });
  }
  c->setCurrentIndex(-1);
  return c;
}

int CComboBox::AddString(const char* text) { return static_cast<int>(SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text ? text : ""))); }
int CComboBox::InsertString(int index, const char* text) {
  return static_cast<int>(SendMessage(CB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text ? text : "")));
}
int CComboBox::DeleteString(UINT index) { return static_cast<int>(SendMessage(CB_DELETESTRING, index)); }
void CComboBox::ResetContent() { SendMessage(CB_RESETCONTENT); }
int CComboBox::GetCount() const { return static_cast<int>(const_cast<CComboBox*>(this)->SendMessage(CB_GETCOUNT)); }
int CComboBox::GetCurSel() const { return static_cast<int>(const_cast<CComboBox*>(this)->SendMessage(CB_GETCURSEL)); }
int CComboBox::SetCurSel(int index) { return static_cast<int>(SendMessage(CB_SETCURSEL, static_cast<WPARAM>(index))); }

int CComboBox::GetLBText(int index, char* buffer) const {
  return static_cast<int>(const_cast<CComboBox*>(this)->SendMessage(CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer)));
}

void CComboBox::GetLBText(int index, std::string& text) const {
  // The length is asked for first and is negative for a bad index, in which case the text comes
  // back empty.
  int n = GetLBTextLen(index);
  if (n < 0) {
    text.clear();
    return;
  }
  // One byte more than the length, because the message also copies the ending zero. "abc" needs 4
  // bytes, and the resize then cuts the string to 3.
  std::string buffer(static_cast<size_t>(n) + 1, '\0');
  GetLBText(index, buffer.data());
  buffer.resize(static_cast<size_t>(n));
  text = buffer;
}

int CComboBox::GetLBTextLen(int index) const {
  return static_cast<int>(const_cast<CComboBox*>(this)->SendMessage(CB_GETLBTEXTLEN, static_cast<WPARAM>(index)));
}
int CComboBox::SetItemData(int index, DWORD_PTR data) {
  return static_cast<int>(SendMessage(CB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(data)));
}
DWORD_PTR CComboBox::GetItemData(int index) const {
  return static_cast<DWORD_PTR>(const_cast<CComboBox*>(this)->SendMessage(CB_GETITEMDATA, static_cast<WPARAM>(index)));
}
int CComboBox::FindString(int startAfter, const char* text) const {
  return static_cast<int>(const_cast<CComboBox*>(this)->SendMessage(CB_FINDSTRING, static_cast<WPARAM>(startAfter), reinterpret_cast<LPARAM>(text)));
}
int CComboBox::FindStringExact(int startAfter, const char* text) const {
  return static_cast<int>(const_cast<CComboBox*>(this)->SendMessage(CB_FINDSTRINGEXACT, static_cast<WPARAM>(startAfter), reinterpret_cast<LPARAM>(text)));
}
int CComboBox::SelectString(int startAfter, const char* text) {
  return static_cast<int>(SendMessage(CB_SELECTSTRING, static_cast<WPARAM>(startAfter), reinterpret_cast<LPARAM>(text)));
}
BOOL CComboBox::LimitText(int maxChars) { return static_cast<BOOL>(SendMessage(CB_LIMITTEXT, static_cast<WPARAM>(maxChars))); }
void CComboBox::ShowDropDown(BOOL show) { SendMessage(CB_SHOWDROPDOWN, show); }
BOOL CComboBox::GetDroppedState() const { return static_cast<BOOL>(const_cast<CComboBox*>(this)->SendMessage(CB_GETDROPPEDSTATE)); }
int CComboBox::SetDroppedWidth(UINT width) {
  if (auto* c = ComboOf(GetWidget())) c->view()->setMinimumWidth(static_cast<int>(width));
  return static_cast<int>(width);
}
void CComboBox::GetDroppedControlRect(RECT* rect) const {
  GetWindowRect(rect);
  // The height of the opened control is given as a fixed 200 from the top of the window, not
  // measured from the list.
  rect->bottom = rect->top + 200;
}

UINT CComboBox::OnGetDlgCode() {
  auto* c = ComboOf(GetWidget());
  UINT code = DLGC_WANTCHARS | DLGC_WANTARROWS;
  if (c && c->view()->isVisible()) code |= DLGC_WANTALLKEYS;  // an open list takes Enter and Esc
  return code;
}

namespace {
// Searches all items once, ignoring case, and gives the first match or CB_ERR. It compares whole
// texts if exact is set, otherwise their beginnings.
int FindIn(UiCombo* c, int startAfter, const QString& s, bool exact) {
  int n = c->count();
  if (n == 0) return CB_ERR;
  // The search starts behind startAfter and goes round to it last: with 5 items and startAfter 3
  // the order is 4, 0, 1, 2, 3. A value of -1 or past the end starts at 0.
  int start = (startAfter < 0 || startAfter >= n) ? 0 : startAfter + 1;
  for (int k = 0; k < n; ++k) {
    // For the last item start equals n, and the remainder takes it back to 0.
    int i = (start + k) % n;
    QString t = c->itemText(i);
    bool match = exact ? t.compare(s, Qt::CaseInsensitive) == 0 : t.startsWith(s, Qt::CaseInsensitive);
    if (match) return i;
  }
  return CB_ERR;
}
}  // namespace

LRESULT CComboBox::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  UiCombo* c = ComboOf(GetWidget());
  if (!c) return CWnd::DefWindowProc(message, wParam, lParam);
  // Many of these messages carry an item index in wParam; the cast makes -1 come out as -1.
  int index = static_cast<int>(static_cast<INT_PTR>(wParam));
  switch (message) {
    case CB_ADDSTRING:
    case CB_INSERTSTRING: {
      QString s = ToQString(reinterpret_cast<const char*>(lParam));
      // An insert at a negative index appends, like an add. An index equal to the count is still
      // valid and also appends.
      int at = message == CB_ADDSTRING ? c->count() : (index < 0 ? c->count() : index);
      if (at > c->count()) return CB_ERR;
      if (message == CB_ADDSTRING && c->m_sorted) {
        // Finds the first item that sorts after the new text. Equal texts keep their order of
        // arrival: adding "B" to a, b, c gives index 2. An insert at a given index ignores the
        // sorting.
        at = 0;
        while (at < c->count() && QString::compare(c->itemText(at), s, Qt::CaseInsensitive) <= 0) ++at;
      }
      // Qt selects the first item put into an empty combo and moves the index on later inserts, so
      // the old one is saved and worked out again below. With 2 selected, an insert at 1 makes it
      // 3; -1 stays -1.
      int cur = c->currentIndex();
      QSignalBlocker block(c);
      c->insertItem(at, s);
      // Keeps the item data in step; a new item starts with 0.
      c->m_data.insert(c->m_data.begin() + at, 0);
      // Inserting never selects: the selection stays on its item (or none).
      c->setCurrentIndex(cur < 0 ? -1 : (cur >= at ? cur + 1 : cur));
      return at;
    }
    case CB_DELETESTRING: {
      if (index < 0 || index >= c->count()) return CB_ERR;
      QSignalBlocker block(c);
      int cur = c->currentIndex();
      c->removeItem(index);
      c->m_data.erase(c->m_data.begin() + index);
      // The selection stays on its item. Deleting 1 while 3 is selected makes it 2, and deleting
      // the selected item itself leaves none.
      c->setCurrentIndex(cur == index ? -1 : (cur > index ? cur - 1 : cur));
      return c->count();
    }
    case CB_RESETCONTENT: {
      QSignalBlocker block(c);
      c->clear();
      c->m_data.clear();
      c->setCurrentIndex(-1);
      // Typed text in an editable combo is not an item, so it is cleared separately.
      if (c->lineEdit()) c->lineEdit()->clear();
      return CB_OKAY;
    }
    case CB_GETCOUNT:
      return c->count();
    case CB_GETCURSEL:
      return c->currentIndex() < 0 ? CB_ERR : c->currentIndex();
    case CB_SETCURSEL: {
      QSignalBlocker block(c);
      if (index < 0 || index >= c->count()) {
        c->setCurrentIndex(-1);
        if (c->lineEdit()) c->lineEdit()->clear();
        // Clearing the selection with -1 also ends here, so CB_ERR does not have to mean that the
        // call failed.
        return CB_ERR;
      }
      c->setCurrentIndex(index);
      return index;
    }
    case CB_GETLBTEXT: {
      if (index < 0 || index >= c->count()) return CB_ERR;
      std::string s = FromQString(c->itemText(index));
      char* buffer = reinterpret_cast<char*>(lParam);
      // Copies the ending zero too, so the buffer needs one byte more than the length
      // CB_GETLBTEXTLEN gives. With a null buffer just the length is returned.
      if (buffer) std::memcpy(buffer, s.c_str(), s.size() + 1);
      return static_cast<LRESULT>(s.size());
    }
    case CB_GETLBTEXTLEN:
      if (index < 0 || index >= c->count()) return CB_ERR;
      // The length is that of the converted text, in bytes, so it fits what CB_GETLBTEXT copies
      // and may differ from Qt's count of characters.
      return static_cast<LRESULT>(FromQString(c->itemText(index)).size());
    case CB_SETITEMDATA:
      if (index < 0 || index >= c->count()) return CB_ERR;
      c->m_data[static_cast<size_t>(index)] = static_cast<DWORD_PTR>(lParam);
      return CB_OKAY;
    case CB_GETITEMDATA:
      if (index < 0 || index >= c->count()) return CB_ERR;
      return static_cast<LRESULT>(c->m_data[static_cast<size_t>(index)]);
    case CB_FINDSTRING:
    case CB_FINDSTRINGEXACT:
      return FindIn(c, index, ToQString(reinterpret_cast<const char*>(lParam)), message == CB_FINDSTRINGEXACT);
    case CB_SELECTSTRING: {
      // Matches the beginning of the item, not the whole text. If nothing matches, the selection
      // stays as it was and CB_ERR is returned.
      int found = FindIn(c, index, ToQString(reinterpret_cast<const char*>(lParam)), false);
      if (found >= 0) {
        QSignalBlocker block(c);
        c->setCurrentIndex(found);
      }
      return found;
    }
    case CB_LIMITTEXT:
      if (c->lineEdit()) c->lineEdit()->setMaxLength(index <= 0 ? 30000 : index);
      return TRUE;
    case CB_SHOWDROPDOWN:
      if (wParam) {
        c->showPopup();
      } else {
        c->hidePopup();
      }
      return TRUE;
    case CB_GETDROPPEDSTATE:
      return c->view()->isVisible() ? TRUE : FALSE;
    case WM_SETTEXT:
      if (m_superWnd) break;
      CWnd::DefWindowProc(message, wParam, lParam);
      // A combo without a text field stores the text in m_text but does not change its selection.
      if (c->lineEdit()) {
        QSignalBlocker block(c);
        c->lineEdit()->setText(ToQString(m_text));
      }
      return TRUE;
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
      if (m_superWnd) break;
      // The text is what stands in the field, or else the selected item, or empty if none is
      // selected. It is refreshed here so that the base class answers with the current one.
      m_text = c->lineEdit() ? FromQString(c->lineEdit()->text()) : (c->currentIndex() >= 0 ? FromQString(c->currentText()) : std::string());
      return CWnd::DefWindowProc(message, wParam, lParam);
    default:
      break;
  }
  return CWnd::DefWindowProc(message, wParam, lParam);
}

// --- CListBox -----------------------------------------------------------------------------------------
namespace {
QListWidget* ListOf(QWidget* w) { return qobject_cast<QListWidget*>(w); }
}

BOOL CListBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create("ListBox", "", style | WS_CHILD, rect, parent, id);
}

QWidget* CListBox::CreateWidget(const CREATESTRUCT& cs, QWidget* parentWidget) {
  auto* l = new QListWidget(parentWidget);
  // The selection styles are tested in order, so extended selection wins if several are given, and
  // single selection is what remains.
  if (cs.style & LBS_EXTENDEDSEL) {
    l->setSelectionMode(QAbstractItemView::ExtendedSelection);
  } else if (cs.style & LBS_MULTIPLESEL) {
    l->setSelectionMode(QAbstractItemView::MultiSelection);
  } else if (cs.style & LBS_NOSEL) {
    l->setSelectionMode(QAbstractItemView::NoSelection);
  } else {
    l->setSelectionMode(QAbstractItemView::SingleSelection);
  }
  // Kept as a property on the widget, where LB_ADDSTRING looks it up.
  l->setProperty("vrlmSorted", (cs.style & LBS_SORT) != 0);
  l->setVerticalScrollBarPolicy((cs.style & WS_VSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  l->setFocusPolicy((cs.style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
  if (!(cs.style & WS_BORDER) && !(cs.dwExStyle & WS_EX_CLIENTEDGE)) l->setFrameStyle(QFrame::NoFrame);
  // Captured by the handlers below at creation; a later change of the style does not turn
  // notifications on or off.
  bool notify = (cs.style & LBS_NOTIFY) != 0;
  // Programmatic changes run under a signal blocker, so this is the user's selection.
  QObject::connect(l, &QListWidget::itemSelectionChanged, l, [this, notify] {
    if (notify) Notify(this, LBN_SELCHANGE);
  });
  QObject::connect(l, &QListWidget::itemDoubleClicked, l, [this, notify](QListWidgetItem*) {
    if (notify) Notify(this, LBN_DBLCLK);
  });
  return l;
}

int CListBox::AddString(const char* text) { return static_cast<int>(SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text ? text : ""))); }
int CListBox::InsertString(int index, const char* text) {
  return static_cast<int>(SendMessage(LB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text ? text : "")));
}
int CListBox::DeleteString(UINT index) { return static_cast<int>(SendMessage(LB_DELETESTRING, index)); }
void CListBox::ResetContent() { SendMessage(LB_RESETCONTENT); }
int CListBox::GetCount() const { return static_cast<int>(const_cast<CListBox*>(this)->SendMessage(LB_GETCOUNT)); }
int CListBox::GetCurSel() const { return static_cast<int>(const_cast<CListBox*>(this)->SendMessage(LB_GETCURSEL)); }
int CListBox::SetCurSel(int index) { return static_cast<int>(SendMessage(LB_SETCURSEL, static_cast<WPARAM>(index))); }

int CListBox::GetSel(int index) const {
  QListWidget* l = ListOf(GetWidget());
  // The selection queries work on the widget directly, without a message, and give LB_ERR if there
  // is no widget or the index is out of range.
  if (!l || index < 0 || index >= l->count()) return LB_ERR;
  return l->item(index)->isSelected() ? 1 : 0;
}

int CListBox::SetSel(int index, BOOL select) {
  QListWidget* l = ListOf(GetWidget());
  // A single-selection list has no separate marks to set; its selection goes through SetCurSel.
  if (!l || l->selectionMode() == QAbstractItemView::SingleSelection) return LB_ERR;
  QSignalBlocker block(l);
  // An index of -1 applies the change to all items, so it must be handled before the range check
  // that would refuse it.
  if (index == -1) {
    for (int i = 0; i < l->count(); ++i) l->item(i)->setSelected(select != FALSE);
    return 0;
  }
  if (index < 0 || index >= l->count()) return LB_ERR;
  l->item(index)->setSelected(select != FALSE);
  return 0;
}

int CListBox::GetSelCount() const {
  QListWidget* l = ListOf(GetWidget());
  if (!l || l->selectionMode() == QAbstractItemView::SingleSelection) return LB_ERR;
  return static_cast<int>(l->selectedItems().size());
}

int CListBox::GetSelItems(int maxItems, int* indexes) const {
  QListWidget* l = ListOf(GetWidget());
  if (!l || !indexes) return LB_ERR;
  int n = 0;
  // Writes the selected indexes in ascending order and stops at maxItems. The result is the number
  // written, which may be less than the number selected.
  for (int i = 0; i < l->count() && n < maxItems; ++i) {
    if (l->item(i)->isSelected()) indexes[n++] = i;
  }
  return n;
}

int CListBox::GetText(int index, char* buffer) const {
  QListWidget* l = ListOf(GetWidget());
  if (!l || index < 0 || index >= l->count()) return LB_ERR;
  std::string s = FromQString(l->item(index)->text());
  // The buffer must hold the text and its ending zero, one byte more than GetTextLen gives.
  if (buffer) std::memcpy(buffer, s.c_str(), s.size() + 1);
  return static_cast<int>(s.size());
}

void CListBox::GetText(int index, std::string& text) const {
  QListWidget* l = ListOf(GetWidget());
  // A bad index gives an empty string, so the caller cannot tell it from an item without text.
  text = (l && index >= 0 && index < l->count()) ? FromQString(l->item(index)->text()) : std::string();
}

int CListBox::GetTextLen(int index) const {
  QListWidget* l = ListOf(GetWidget());
  if (!l || index < 0 || index >= l->count()) return LB_ERR;
  return static_cast<int>(FromQString(l->item(index)->text()).size());
}

int CListBox::SetItemData(int index, DWORD_PTR data) {
  QListWidget* l = ListOf(GetWidget());
  if (!l || index < 0 || index >= l->count()) return LB_ERR;
  // The value is stored on the item and moves with it, so no second list has to be kept in step as
  // in the combo box.
  l->item(index)->setData(Qt::UserRole, QVariant::fromValue<qulonglong>(data));
  return 0;
}

DWORD_PTR CListBox::GetItemData(int index) const {
  QListWidget* l = ListOf(GetWidget());
  if (!l || index < 0 || index >= l->count()) return static_cast<DWORD_PTR>(LB_ERR);
  // An item whose data was not set gives 0.
  return static_cast<DWORD_PTR>(l->item(index)->data(Qt::UserRole).toULongLong());
}

int CListBox::FindString(int startAfter, const char* text) const {
  QListWidget* l = ListOf(GetWidget());
  if (!l || l->count() == 0) return LB_ERR;
  QString s = ToQString(text);
  int n = l->count();
  // Same order as in FindIn for the combo box: with 3 items and startAfter 1 it looks at 2, 0 and
  // then 1.
  int start = (startAfter < 0 || startAfter >= n) ? 0 : startAfter + 1;
  for (int k = 0; k < n; ++k) {
    int i = (start + k) % n;
    if (l->item(i)->text().startsWith(s, Qt::CaseInsensitive)) return i;
  }
  return LB_ERR;
}

int CListBox::FindStringExact(int startAfter, const char* text) const {
  QListWidget* l = ListOf(GetWidget());
  if (!l || l->count() == 0) return LB_ERR;
  QString s = ToQString(text);
  int n = l->count();
  // Searches in the same round as FindString but compares whole texts, again ignoring case.
  int start = (startAfter < 0 || startAfter >= n) ? 0 : startAfter + 1;
  for (int k = 0; k < n; ++k) {
    int i = (start + k) % n;
    if (l->item(i)->text().compare(s, Qt::CaseInsensitive) == 0) return i;
  }
  return LB_ERR;
}

int CListBox::GetTopIndex() const {
  QListWidget* l = ListOf(GetWidget());
  if (!l) return 0;
  // Takes the item under a point just inside the top left corner as the first visible one. An
  // empty list gives 0.
  QListWidgetItem* item = l->itemAt(2, 2);
  return item ? l->row(item) : 0;
}

int CListBox::SetTopIndex(int index) {
  QListWidget* l = ListOf(GetWidget());
  if (!l || index < 0 || index >= l->count()) return LB_ERR;
  // Qt cannot scroll past the end of the list, so one of the last items may end up below the top.
  l->scrollToItem(l->item(index), QAbstractItemView::PositionAtTop);
  return 0;
}

LRESULT CListBox::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  QListWidget* l = ListOf(GetWidget());
  if (!l) return CWnd::DefWindowProc(message, wParam, lParam);
  int index = static_cast<int>(static_cast<INT_PTR>(wParam));
  switch (message) {
    case LB_ADDSTRING:
    case LB_INSERTSTRING: {
      QString s = ToQString(reinterpret_cast<const char*>(lParam));
      // As in the combo box, a negative insert index appends and one past the count is refused.
      int at = message == LB_ADDSTRING ? l->count() : (index < 0 ? l->count() : index);
      if (at > l->count()) return LB_ERR;
      if (message == LB_ADDSTRING && l->property("vrlmSorted").toBool()) {
        // Sorted adding goes behind equal texts: "B" added to a, b, c gets index 2.
        at = 0;
        while (at < l->count() && QString::compare(l->item(at)->text(), s, Qt::CaseInsensitive) <= 0) ++at;
      }
      // Keeps itemSelectionChanged from reaching the parent as if the user had chosen something.
      // Deleting, clearing and selecting from code do the same.
      QSignalBlocker block(l);
      l->insertItem(at, s);
      return at;
    }
    case LB_DELETESTRING: {
      if (index < 0 || index >= l->count()) return LB_ERR;
      QSignalBlocker block(l);
      // takeItem hands the item over to the caller, so it has to be deleted here. Its data goes
      // with it, and the number of items left is returned.
      delete l->takeItem(index);
      return l->count();
    }
    case LB_RESETCONTENT: {
      QSignalBlocker block(l);
      l->clear();
      return 0;
    }
    case LB_GETCOUNT:
      return l->count();
    case LB_GETCURSEL: {
      // With several selections possible, the current row is meant, the one with the focus,
      // whether it is selected or not.
      if (l->selectionMode() != QAbstractItemView::SingleSelection) return l->currentRow() < 0 ? LB_ERR : l->currentRow();
      // In a single-selection list a row can be current without being selected, so the selection
      // is what counts here.
      auto sel = l->selectedItems();
      return sel.isEmpty() ? LB_ERR : l->row(sel.front());
    }
    case LB_SETCURSEL: {
      QSignalBlocker block(l);
      if (index < 0 || index >= l->count()) {
        l->clearSelection();
        l->setCurrentRow(-1);
        // Clearing with -1 counts as success and gives 0, unlike in the combo box; other bad
        // indexes also clear the selection but give LB_ERR.
        return index == -1 ? 0 : LB_ERR;
      }
      l->setCurrentRow(index);
      if (l->selectionMode() == QAbstractItemView::SingleSelection) l->item(index)->setSelected(true);
      return index;
    }
    case LB_GETTEXT:
      return GetText(index, reinterpret_cast<char*>(lParam));
    default:
      break;
  }
  return CWnd::DefWindowProc(message, wParam, lParam);
}

// --- focus notifications of the controls -------------------------------------------------------------
void CWnd::NotifyFocus(BOOL gained) {
  // The kind of control decides which code the parent understands for the same event. Edits and
  // combo boxes report focus changes unconditionally.
  if (dynamic_cast<CEdit*>(this)) {
    NotifyParent(gained ? EN_SETFOCUS : EN_KILLFOCUS);
  } else if (dynamic_cast<CComboBox*>(this)) {
    NotifyParent(gained ? CBN_SETFOCUS : CBN_KILLFOCUS);
  } else if (dynamic_cast<CListBox*>(this)) {
    // List boxes and buttons report the focus only if their style asks for notifications.
    if (GetStyle() & LBS_NOTIFY) NotifyParent(gained ? LBN_SETFOCUS : LBN_KILLFOCUS);
  } else if (dynamic_cast<CButton*>(this)) {
    if (GetStyle() & BS_NOTIFY) NotifyParent(gained ? BN_SETFOCUS : BN_KILLFOCUS);
  } else if (dynamic_cast<CDateTimeCtrl*>(this) || dynamic_cast<CTreeCtrl*>(this) || dynamic_cast<CTabCtrl*>(this)) {
    // These controls report through a notification header instead of a plain code. It lives on the
    // stack, so the parent must not keep a pointer to it. Controls of other kinds send nothing.
    NMHDR hdr;
    NotifyParent(&hdr, gained ? NM_SETFOCUS : NM_KILLFOCUS);
  }
}
