// Up-down, date-time picker, progress bar, tab control, tree view, tool tips and animation over
// their Qt widgets.
#include <QAbstractItemView>
#include <QApplication>
#include <QDateTimeEdit>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QStyleOption>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QTreeWidget>

#include <algorithm>
#include <string>

#include "platform/ui/Controls.h"
#include "platform/ui/ResourceScript.h"
#include "platform/ui/UiPrivate.h"

using namespace ui_detail;

// --- CSpinButtonCtrl ---------------------------------------------------------------------------
namespace {
// Implements the common controls by building a Qt widget in CreateWidget and translating both
// ways: messages and method calls change the widget, and user input goes to the parent as
// notifications. Tool tips differ, with no widget of their own: an event filter watches the
// windows they serve. State Qt has no place for, such as tab parameters or the half day of a time,
// is kept beside the widget. Setting a date value, a tab or a tree item's content blocks the
// widget's signals, so the program's own changes are not reported to the parent.
class UiSpin : public QWidget {
 public:
  explicit UiSpin(QWidget* parent, bool horizontal) : QWidget(parent) {
    m_up = new QToolButton(this);
    m_down = new QToolButton(this);
    m_up->setArrowType(horizontal ? Qt::RightArrow : Qt::UpArrow);
    m_down->setArrowType(horizontal ? Qt::LeftArrow : Qt::DownArrow);
    // With auto-repeat a held arrow emits clicked again and again, and every click runs a full
    // Step with its notification and scroll messages.
    m_up->setAutoRepeat(true);
    m_down->setAutoRepeat(true);
    // The arrows refuse the focus, so clicking them leaves the keyboard in the buddy, where the
    // user may be typing a number.
    m_up->setFocusPolicy(Qt::NoFocus);
    m_down->setFocusPolicy(Qt::NoFocus);
    m_horizontal = horizontal;
  }
  // The second button takes what the halving leaves over, so no pixel is lost at odd sizes: a
  // vertical control 17 pixels high gives 8 to the up arrow and 9 to the down arrow.
  void resizeEvent(QResizeEvent*) override {
    if (m_horizontal) {
      m_down->setGeometry(0, 0, width() / 2, height());
      m_up->setGeometry(width() / 2, 0, width() - width() / 2, height());
    } else {
      m_up->setGeometry(0, 0, width(), height() / 2);
      m_down->setGeometry(0, height() / 2, width(), height() - height() / 2);
    }
  }
  QToolButton* m_up;
  QToolButton* m_down;
  bool m_horizontal;
};
}  // namespace

BOOL CSpinButtonCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create("msctls_updown32", "", style | WS_CHILD, rect, parent, id);
}

QWidget* CSpinButtonCtrl::CreateWidget(const CREATESTRUCT& cs, QWidget* parentWidget) {
  auto* s = new UiSpin(parentWidget, (cs.style & UDS_HORZ) != 0);
  s->setFocusPolicy(Qt::NoFocus);
  // The up arrow moves towards m_upper, which may be the smaller number: with the range 100 to 0
  // it steps by -1, from 50 to 49. SpinArrowKeys uses the same rule for the keyboard.
  QObject::connect(s->m_up, &QToolButton::clicked, s, [this] { Step(m_lower <= m_upper ? 1 : -1); });
  QObject::connect(s->m_down, &QToolButton::clicked, s, [this] { Step(m_lower <= m_upper ? -1 : 1); });
  if ((cs.style & UDS_AUTOBUDDY) && cs.hwndParent) {
    // The buddy is the control made just before.
    auto children = cs.hwndParent->GetChildren();
    // Only the pointer is noted here. SetBuddy, run again at WM_CREATE, records the buddy's
    // handle, without which BuddyPos and UpdateBuddy do not touch the buddy.
    if (!children.empty()) m_buddy = children.back();
  }
  return s;
}

// The limits are stored as given, even reversed, so that Step can tell the direction; clamping
// sorts them first because std::clamp needs low before high. The position is pulled into the new
// range, but the buddy's text is not rewritten here.
void CSpinButtonCtrl::SetRange32(int lower, int upper) {
  m_lower = lower;
  m_upper = upper;
  m_pos = std::clamp(m_pos, std::min(lower, upper), std::max(lower, upper));
}

void CSpinButtonCtrl::GetRange32(int& lower, int& upper) const {
  lower = m_lower;
  upper = m_upper;
}

// Returns the stored position from before the call, not a number typed in the buddy since. The new
// position is clamped and then written to the buddy, replacing what was typed.
int CSpinButtonCtrl::SetPos32(int pos) {
  int old = m_pos;
  m_pos = std::clamp(pos, std::min(m_lower, m_upper), std::max(m_lower, m_upper));
  UpdateBuddy();
  return old;
}

int CSpinButtonCtrl::GetPos32(BOOL* error) const {
  // With a number buddy the position is what the buddy shows (the user may have typed it).
  int pos = m_pos;
  bool ok = BuddyPos(pos);
  if (error) *error = ok ? FALSE : TRUE;
  // When the buddy's text is no valid position, the caller gets the last stored position together
  // with the error flag.
  return ok ? pos : m_pos;
}

// Reads the position from the buddy's text. With no live buddy, or without UDS_SETBUDDYINT, it
// returns true and leaves pos alone, so callers should preset pos. Commas and spaces are skipped,
// so "1,250" gives 1250; an empty text, trailing letters as in "12a" or a number outside the range
// gives false.
bool CSpinButtonCtrl::BuddyPos(int& pos) const {
  if (!m_buddy || !(GetStyle() & UDS_SETBUDDYINT) || !CWnd::FromHandle(m_buddyHwnd)) return true;
  std::string text = m_buddy->GetWindowTextString();
  std::string digits;
  for (char c : text) {
    if (c != ',' && c != ' ') digits += c;
  }
  // Eleven characters hold a sign and ten digits, enough for every 32-bit int; longer text is
  // refused before it is parsed.
  if (digits.empty() || digits.size() > 11) return false;
  size_t used = 0;
  long long value = 0;
  try {
    value = std::stoll(digits, &used, 10);
  } catch (...) {
    return false;
  }
  // stoll stops quietly at the first character it cannot use, so the count of characters read must
  // match the whole text. The range test also makes the narrowing to int below lossless.
  if (used != digits.size() || value < std::min(m_lower, m_upper) || value > std::max(m_lower, m_upper)) return false;
  pos = static_cast<int>(value);
  return true;
}

namespace {
// Up and down arrows in the buddy step the up-down control (UDS_ARROWKEYS).
class SpinArrowKeys : public QObject {
 public:
  SpinArrowKeys(QObject* parent, HWND spin) : QObject(parent), m_spin(spin) {}
  bool eventFilter(QObject*, QEvent* ev) override {
    if (ev->type() != QEvent::KeyPress) return false;
    int key = static_cast<QKeyEvent*>(ev)->key();
    if (key != Qt::Key_Up && key != Qt::Key_Down) return false;
    // The control is looked up by handle on every key press, not kept as a pointer, so a key that
    // arrives after the control is gone passes through to the buddy.
    auto* spin = dynamic_cast<CSpinButtonCtrl*>(CWnd::FromHandle(m_spin));
    if (!spin) return false;
    int lower = 0;
    int upper = 0;
    spin->GetRange32(lower, upper);
    int up = lower <= upper ? 1 : -1;
    spin->Step(key == Qt::Key_Up ? up : -up);
    // The key is consumed, so the buddy does not also act on it.
    return true;
  }
  HWND m_spin;
};
}  // namespace

CWnd* CSpinButtonCtrl::SetBuddy(CWnd* buddy) {
  CWnd* old = m_buddy;
  // Deleting the filter also detaches it from the old buddy, whose arrow keys then no longer step
  // this control.
  if (m_arrowKeys && GetWidget()) delete m_arrowKeys;  // a child of this control's widget
  m_arrowKeys = nullptr;
  m_buddy = buddy;
  m_buddyHwnd = buddy ? buddy->m_hWnd : 0;
  if (buddy && (GetStyle() & UDS_ARROWKEYS) && buddy->GetWidget() && GetWidget()) {
    m_arrowKeys = new SpinArrowKeys(GetWidget(), m_hWnd);
    buddy->GetWidget()->installEventFilter(m_arrowKeys);
  }
  if (buddy && (GetStyle() & (UDS_ALIGNRIGHT | UDS_ALIGNLEFT)) && buddy->GetWidget() && GetWidget()) {
    QRect b = buddy->GetWidget()->geometry();
    // The control takes its strip out of the buddy's own rectangle, at least 16 pixels wide, so
    // the pair covers the area the buddy had before.
    int w = std::max(GetWidget()->width(), 16);
    if (GetStyle() & UDS_ALIGNRIGHT) {
      // QRect::right() is the last pixel inside, hence the + 1. A buddy at x 10, 60 wide, with a
      // 16-pixel control: 69 + 1 - 16 puts the control at 54, and the buddy, cut to 44, ends just
      // before it.
      GetWidget()->setGeometry(b.right() + 1 - w, b.top(), w, b.height());
      buddy->GetWidget()->resize(b.width() - w, b.height());
    } else {
      GetWidget()->setGeometry(b.left(), b.top(), w, b.height());
      buddy->GetWidget()->setGeometry(b.left() + w, b.top(), b.width() - w, b.height());
    }
  }
  UpdateBuddy();
  return old;
}

void CSpinButtonCtrl::UpdateBuddy() {
  // The handle is tested before the pointer is used, because the buddy window may have been
  // destroyed since SetBuddy.
  if (m_buddy && CWnd::FromHandle(m_buddyHwnd) && (GetStyle() & UDS_SETBUDDYINT)) {
    m_buddy->SetWindowText(std::to_string(m_pos).c_str());
  }
}

// One step by an arrow button or an arrow key. It adopts a number typed in the buddy, asks the
// parent with UDN_DELTAPOS, moves the position, rewrites the buddy and then reports the new
// position with scroll messages. The parent's handlers may destroy this control, so its handle is
// kept in a local and tested after the calls that run them.
void CSpinButtonCtrl::Step(int delta) {
  HWND self = m_hWnd;
  int typed = m_pos;
  // Text that is no valid position is dropped: the step starts from the last stored one, and
  // UpdateBuddy overwrites the text.
  if (BuddyPos(typed)) m_pos = typed;
  NMUPDOWN nm;
  nm.iPos = m_pos;
  nm.iDelta = delta;
  // A nonzero answer cancels the step. The parent may also change iDelta in the structure, which
  // is why the sum below uses nm.iDelta and not the delta argument.
  if (NotifyParent(&nm.hdr, UDN_DELTAPOS) != 0) return;
  if (!CWnd::FromHandle(self)) return;
  int lo = std::min(m_lower, m_upper);
  int hi = std::max(m_lower, m_upper);
  int next = m_pos + nm.iDelta;
  // Wrapping goes to the opposite limit and drops the excess: in the range 1 to 10, a step of 3
  // from 9 gives 1 with UDS_WRAP and 10 without.
  if (next > hi) next = (GetStyle() & UDS_WRAP) ? lo : hi;
  if (next < lo) next = (GetStyle() & UDS_WRAP) ? hi : lo;
  m_pos = next;
  UpdateBuddy();
  if (CWnd* parent = GetParent()) {
    UINT msg = (GetStyle() & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL;
    // The position shares wParam with the scroll code and has only 16 bits there; for a wider
    // range a handler has to ask for it with GetPos32.
    parent->SendMessage(msg, MAKEWPARAM(static_cast<WORD>(SB_THUMBPOSITION), static_cast<WORD>(m_pos)), static_cast<LPARAM>(m_hWnd));
    if (CWnd::FromHandle(self)) parent->SendMessage(msg, MAKEWPARAM(static_cast<WORD>(SB_ENDSCROLL), static_cast<WORD>(m_pos)), static_cast<LPARAM>(m_hWnd));
  }
}

LRESULT CSpinButtonCtrl::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case UDM_SETRANGE:
      // The message packs the upper limit in the low word and the lower limit in the high word.
      // The casts to SHORT keep negative limits negative.
      SetRange32(static_cast<SHORT>(HIWORD(static_cast<DWORD>(lParam))), static_cast<SHORT>(LOWORD(static_cast<DWORD>(lParam))));
      return 0;
    case UDM_SETPOS:
      return SetPos32(static_cast<SHORT>(LOWORD(static_cast<DWORD>(lParam))));
    case UDM_GETPOS: {
      BOOL error = FALSE;
      int pos = GetPos32(&error);
      // The low word carries the position and a high word of 1 says that the buddy's text was not
      // a valid one.
      return MAKELONG(static_cast<WORD>(pos), error ? 1 : 0);
    }
    case UDM_SETBUDDY: {
      CWnd* old = SetBuddy(CWnd::FromHandle(static_cast<HWND>(wParam)));
      return static_cast<LRESULT>(old ? old->m_hWnd : 0);
    }
    case UDM_GETPOS32:
      return GetPos32(reinterpret_cast<BOOL*>(lParam));
    // By now the control has its widget and handle, which SetBuddy needs to align the pair and to
    // install the arrow-key filter.
    case WM_CREATE:
      // UDS_AUTOBUDDY took the control made before as the buddy: align it and show the position.
      if (m_buddy) SetBuddy(m_buddy);
      return CWnd::DefWindowProc(message, wParam, lParam);
    default:
      return CWnd::DefWindowProc(message, wParam, lParam);
  }
}

// --- CDateTimeCtrl ------------------------------------------------------------------------------------
namespace {
// Shows its value with the original's format tokens; "h"/"hh" is the 12-hour clock without a
// half-day mark, as the console's "hh:mm" expects. The shown hour is the value's hour on the
// 12-hour clock; edits keep the half day of the value.
class UiDateTime : public QDateTimeEdit {
 public:
  explicit UiDateTime(QWidget* parent) : QDateTimeEdit(parent) {}
  QString m_format;           // the original's format, empty for the style's default
  bool m_twelveHour = false;  // the format shows h/hh without t/tt
  bool m_pm = false;          // the half day of the value while the display is 12-hour

  // Qt's own format for the original's tokens.
  static QString QtFormat(const QString& f, bool& twelve) {
    // Walks the format in runs of equal letters and turns each run into Qt's spelling: "h:mm tt"
    // becomes "h:mm AP", and "HH:mm" stays as it is. For "hh:mm" the tokens stay too, but twelve
    // is set, because Qt would show a 24-hour value for them.
    QString out;
    // Looked for before the loop, since the half-day mark can come after the hour it applies to.
    bool hasHalfDay = f.contains(QLatin1Char('t'));
    bool hasHour12 = false;
    for (int i = 0; i < f.size();) {
      QChar c = f[i];
      int n = 1;
      while (i + n < f.size() && f[i + n] == c) ++n;
      QString run(n, c);
      // Quoted text is copied with its quotes, so the letters in it are not taken for tokens. A
      // quote that is never closed runs to the end of the format.
      if (c == QLatin1Char('\'')) {
        int end = f.indexOf(QLatin1Char('\''), i + 1);
        if (end < 0) end = static_cast<int>(f.size()) - 1;
        out += f.mid(i, end - i + 1);
        i = end + 1;
        continue;
      }
      if (c == QLatin1Char('h')) {
        hasHour12 = true;
        out += hasHalfDay ? run.left(2) : QString(std::min(n, 2), QLatin1Char('H')).replace(QLatin1Char('H'), QLatin1Char('h'));
      } else if (c == QLatin1Char('H')) {
        out += QString(std::min(n, 2), QLatin1Char('H'));
      } else if (c == QLatin1Char('t')) {
        out += n >= 2 ? QStringLiteral("AP") : QStringLiteral("A");
      } else if (c == QLatin1Char('y')) {
        // Qt knows only two-digit and four-digit years, so one letter is widened to two and three
        // letters to four.
        out += n >= 3 ? QStringLiteral("yyyy") : QStringLiteral("yy");
      } else {
        out += run;
      }
      i += n;
    }
    // True only for a 12-hour clock that shows no half day; the control must then remember the
    // half day itself in m_pm.
    twelve = hasHour12 && !hasHalfDay;
    return out;
  }
};

QDateTime ToQDateTime(const SYSTEMTIME& st) {
  return QDateTime(QDate(st.wYear, st.wMonth, st.wDay), QTime(st.wHour, st.wMinute, st.wSecond, st.wMilliseconds));
}

SYSTEMTIME FromQDateTime(const QDateTime& dt) {
  SYSTEMTIME st;
  st.wYear = static_cast<WORD>(dt.date().year());
  st.wMonth = static_cast<WORD>(dt.date().month());
  st.wDay = static_cast<WORD>(dt.date().day());
  // Qt counts Monday as 1 up to Sunday as 7, while SYSTEMTIME has Sunday as 0; the remainder maps
  // 7 to 0 and leaves the other days alone.
  st.wDayOfWeek = static_cast<WORD>(dt.date().dayOfWeek() % 7);
  st.wHour = static_cast<WORD>(dt.time().hour());
  st.wMinute = static_cast<WORD>(dt.time().minute());
  st.wSecond = static_cast<WORD>(dt.time().second());
  st.wMilliseconds = static_cast<WORD>(dt.time().msec());
  return st;
}
}  // namespace

BOOL CDateTimeCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create("SysDateTimePick32", "", style | WS_CHILD, rect, parent, id);
}

QWidget* CDateTimeCtrl::CreateWidget(const CREATESTRUCT& cs, QWidget* parentWidget) {
  auto* d = new UiDateTime(parentWidget);
  d->setTimeSpec(Qt::LocalTime);
  d->setDateTimeRange(QDateTime(QDate(1601, 1, 1), QTime(0, 0)), QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59)));
  // All bits of the style are compared because in Win32 DTS_TIMEFORMAT includes the DTS_UPDOWN
  // bit; a plain bit test would turn a date field with an up-down into a time field.
  bool timeFormat = (cs.style & DTS_TIMEFORMAT) == DTS_TIMEFORMAT;
  if (timeFormat) {
    d->setDisplayFormat(QStringLiteral("h:mm:ss AP"));
  } else if (cs.style & DTS_LONGDATEFORMAT) {
    d->setDisplayFormat(QStringLiteral("dddd, MMMM dd, yyyy"));
  } else {
    d->setDisplayFormat(QStringLiteral("M/d/yyyy"));
  }
  d->setCalendarPopup(!timeFormat && !(cs.style & DTS_UPDOWN));
  if (cs.style & DTS_RIGHTALIGN) d->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // The current time is set before the signal is connected, so creating the control sends no
  // DTN_DATETIMECHANGE.
  d->setDateTime(QDateTime::currentDateTime());
  d->setFocusPolicy((cs.style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
  QObject::connect(d, &QDateTimeEdit::dateTimeChanged, d, [this, d](const QDateTime&) {
    if (d->signalsBlocked()) return;
    NMDATETIMECHANGE nm;
    // The value is fetched through GetTime and not taken from the signal's argument, because in
    // 12-hour mode the widget's hour lacks the half day that GetTime adds.
    GetTime(&nm.st);
    NotifyParent(&nm.nmhdr, DTN_DATETIMECHANGE);
  });
  return d;
}

BOOL CDateTimeCtrl::SetTime(const SYSTEMTIME* time) { return static_cast<BOOL>(SendMessage(DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(time))); }
DWORD CDateTimeCtrl::GetTime(SYSTEMTIME* time) const {
  return static_cast<DWORD>(const_cast<CDateTimeCtrl*>(this)->SendMessage(DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(time)));
}

BOOL CDateTimeCtrl::SetRange(const SYSTEMTIME* minTime, const SYSTEMTIME* maxTime) {
  // The limits travel in a fixed pair, minimum first. The flags say which of the two are filled
  // in, and the receiver reads only those, so a null argument leaves that limit as it was.
  SYSTEMTIME both[2];
  WPARAM flags = 0;
  if (minTime) {
    both[0] = *minTime;
    flags |= GDTR_MIN;
  }
  if (maxTime) {
    both[1] = *maxTime;
    flags |= GDTR_MAX;
  }
  return static_cast<BOOL>(SendMessage(DTM_SETRANGE, flags, reinterpret_cast<LPARAM>(both)));
}

DWORD CDateTimeCtrl::GetRange(SYSTEMTIME* minTime, SYSTEMTIME* maxTime) const {
  auto* d = dynamic_cast<UiDateTime*>(GetWidget());
  if (!d) return 0;
  if (minTime) *minTime = FromQDateTime(d->minimumDateTime());
  if (maxTime) *maxTime = FromQDateTime(d->maximumDateTime());
  // Both flags are returned because the widget has had both limits since CreateWidget.
  return GDTR_MIN | GDTR_MAX;
}

BOOL CDateTimeCtrl::SetFormat(const char* format) { return static_cast<BOOL>(SendMessage(DTM_SETFORMAT, 0, reinterpret_cast<LPARAM>(format))); }

// Asks a dialog to leave arrow keys and characters to this control, where they edit the date or
// time fields, instead of using arrows to move between controls.
UINT CDateTimeCtrl::OnGetDlgCode() { return DLGC_WANTARROWS | DLGC_WANTCHARS; }

LRESULT CDateTimeCtrl::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  auto* d = dynamic_cast<UiDateTime*>(GetWidget());
  if (!d) return CWnd::DefWindowProc(message, wParam, lParam);
  switch (message) {
    case DTM_SETSYSTEMTIME: {
      const auto* st = reinterpret_cast<const SYSTEMTIME*>(lParam);
      if (!st) return FALSE;
      QDateTime dt = ToQDateTime(*st);
      if (!dt.isValid()) return FALSE;
      // Blocked so that a value set by the program does not reach the parent as a change by the
      // user.
      QSignalBlocker block(d);
      d->m_pm = st->wHour >= 12;
      // The widget is given the hour as shown on a 12-hour clock, and m_pm keeps the rest: 14:30
      // is stored as 2:30 with m_pm true, and 0:05 as 12:05 with m_pm false.
      if (d->m_twelveHour) {
        int h12 = st->wHour % 12 == 0 ? 12 : st->wHour % 12;
        dt.setTime(QTime(h12, st->wMinute, st->wSecond));
      }
      d->setDateTime(dt);
      return TRUE;
    }
    case DTM_GETSYSTEMTIME: {
      auto* st = reinterpret_cast<SYSTEMTIME*>(lParam);
      if (!st) return GDT_NONE;
      QDateTime dt = d->dateTime();
      if (d->m_twelveHour) {
        // The reverse of the set: a shown 2 with m_pm gives 14, and a shown 12 without it gives 0.
        // The remainder also folds an hour typed above 12, so 15 is read as 3 in the current half
        // day.
        int h = dt.time().hour() % 12 + (d->m_pm ? 12 : 0);
        dt.setTime(QTime(h, dt.time().minute(), dt.time().second()));
      }
      *st = FromQDateTime(dt);
      return GDT_VALID;
    }
    case DTM_SETRANGE: {
      const auto* both = reinterpret_cast<const SYSTEMTIME*>(lParam);
      if (!both) return FALSE;
      if (wParam & GDTR_MIN) d->setMinimumDateTime(ToQDateTime(both[0]));
      if (wParam & GDTR_MAX) d->setMaximumDateTime(ToQDateTime(both[1]));
      return TRUE;
    }
    case DTM_SETFORMAT: {
      const char* f = reinterpret_cast<const char*>(lParam);
      SYSTEMTIME st;
      // The value is read while m_twelveHour still describes how it is stored, and written back
      // below under the new mode. Changing the flag first would misread the hour: a 14:30 stored
      // in full would lose its afternoon.
      DefWindowProc(DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&st));
      bool twelve = false;
      QString qf = f ? UiDateTime::QtFormat(ToQString(f), twelve) : QStringLiteral("M/d/yyyy");
      d->m_format = f ? ToQString(f) : QString();
      d->m_twelveHour = twelve;
      {
        // A change of display format must not look like an edit to the parent.
        QSignalBlocker block(d);
        d->setDisplayFormat(qf);
      }
      DefWindowProc(DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&st));
      return TRUE;
    }
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
      if (m_superWnd) break;
      // The stored text is refreshed from the display first, so the base class answers with what
      // the user sees now.
      m_text = FromQString(d->text());
      return CWnd::DefWindowProc(message, wParam, lParam);
    default:
      break;
  }
  return CWnd::DefWindowProc(message, wParam, lParam);
}

// --- CProgressCtrl --------------------------------------------------------------------------------------
BOOL CProgressCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create("msctls_progress32", "", style | WS_CHILD, rect, parent, id);
}

QWidget* CProgressCtrl::CreateWidget(const CREATESTRUCT& cs, QWidget* parentWidget) {
  auto* p = new QProgressBar(parentWidget);
  p->setRange(0, 100);
  p->setValue(0);
  p->setTextVisible(false);
  p->setOrientation((cs.style & PBS_VERTICAL) ? Qt::Vertical : Qt::Horizontal);
  return p;
}

void CProgressCtrl::SetRange32(int lower, int upper) {
  // An upper limit below the lower one is raised to it, giving an empty range at lower.
  if (auto* p = qobject_cast<QProgressBar*>(GetWidget())) p->setRange(lower, std::max(lower, upper));
}

void CProgressCtrl::GetRange(int& lower, int& upper) const {
  auto* p = qobject_cast<QProgressBar*>(GetWidget());
  lower = p ? p->minimum() : 0;
  upper = p ? p->maximum() : 0;
}

int CProgressCtrl::SetPos(int pos) {
  auto* p = qobject_cast<QProgressBar*>(GetWidget());
  if (!p) return 0;
  // A QProgressBar that has been reset holds a value just below its minimum; callers get the
  // minimum instead, here and in GetPos.
  int old = p->value() < p->minimum() ? p->minimum() : p->value();
  p->setValue(std::clamp(pos, p->minimum(), p->maximum()));
  return old;
}

int CProgressCtrl::GetPos() const {
  auto* p = qobject_cast<QProgressBar*>(GetWidget());
  return p ? std::max(p->minimum(), p->value()) : 0;
}

int CProgressCtrl::OffsetPos(int delta) { return SetPos(GetPos() + delta); }

int CProgressCtrl::SetStep(int step) {
  int old = m_step;
  m_step = step;
  return old;
}

// Advances by m_step and returns the position from before. Past the maximum the excess is carried
// over to the start: in the range 0 to 100, a step of 10 from 95 gives 105 and so 5.
int CProgressCtrl::StepIt() {
  auto* p = qobject_cast<QProgressBar*>(GetWidget());
  if (!p) return 0;
  int old = GetPos();
  int next = old + m_step;
  if (next > p->maximum()) next = p->minimum() + (next - p->maximum());  // wraps as the original
  p->setValue(next);
  return old;
}

LRESULT CProgressCtrl::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    // The two limits arrive as unsigned 16-bit words, lower one in the low word; limits beyond
    // that go through SetRange32.
    case PBM_SETRANGE: SetRange32(LOWORD(static_cast<DWORD>(lParam)), HIWORD(static_cast<DWORD>(lParam))); return 0;
    case PBM_SETPOS: return SetPos(static_cast<int>(wParam));
    case PBM_DELTAPOS: return OffsetPos(static_cast<int>(wParam));
    case PBM_SETSTEP: return SetStep(static_cast<int>(wParam));
    case PBM_STEPIT: return StepIt();
    default: return CWnd::DefWindowProc(message, wParam, lParam);
  }
}

// --- CTabCtrl ----------------------------------------------------------------------------------------------
namespace {
// Holds each tab's parameter and image index in two vectors that run parallel to Qt's tabs.
// Whatever inserts or removes a tab must change both vectors at the same index, or later lookups
// by tab index read another tab's data.
class UiTabBar : public QTabBar {
 public:
  explicit UiTabBar(QWidget* parent) : QTabBar(parent) {}
  std::vector<LPARAM> m_params;
  std::vector<int> m_images;
  bool m_userChange = false;
};

// The height of the strip of tabs; with no tabs yet, that of a tab in the control's font.
int StripHeight(const QTabBar* bar) {
  // Every place that sizes the strip or the display area uses this one height, so the bar, the
  // painted frame and AdjustRect agree.
  if (bar->count() > 0) return bar->sizeHint().height();
  return bar->fontMetrics().height() + UiScale(9);
}

// The tab control's window: the strip of tabs at its top and the frame of its display area
// below it (drawn with no tabs too).
class UiTabFrame : public QWidget {
 public:
  explicit UiTabFrame(QWidget* parent) : QWidget(parent) {}
  QTabBar* m_bar = nullptr;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    QStyleOptionTabWidgetFrame opt;
    opt.initFrom(this);
    int top = m_bar ? StripHeight(m_bar) : 0;
    // The frame starts one pixel above the lower edge of the strip, so that the two overlap and no
    // gap shows between them.
    opt.rect = QRect(0, top - 1, width(), std::max(0, height() - top + 1));
    opt.shape = QTabBar::RoundedNorth;
    opt.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    // An empty size tells the style that there is no tab bar to leave room for at the top of the
    // frame.
    opt.tabBarSize = m_bar && m_bar->count() > 0 ? m_bar->sizeHint() : QSize();
    style()->drawPrimitive(QStyle::PE_FrameTabWidget, &opt, &painter, this);
    // Inside the frame the dialog's own face, as the pages have it: a page does not stand out
    // as a block of another colour.
    const int edge = std::max(1, opt.lineWidth) + 1;
    painter.fillRect(opt.rect.adjusted(edge, edge, -edge, -edge), palette().window());
  }
  void changeEvent(QEvent* ev) override {
    QWidget::changeEvent(ev);
    // Another font changes the height of the strip, and the bar is placed by hand without a
    // layout, so nothing else would resize it.
    if (ev->type() == QEvent::FontChange && m_bar) m_bar->resize(width(), StripHeight(m_bar));
  }
};
}  // namespace

BOOL CTabCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create("SysTabControl32", "", style | WS_CHILD, rect, parent, id);
}

QWidget* CTabCtrl::CreateWidget(const CREATESTRUCT& cs, QWidget* parentWidget) {
  // The tab control is the strip of tabs over its whole rectangle; pages are windows of their
  // own placed in the display area (AdjustRect).
  auto* container = new UiTabFrame(parentWidget);
  auto* bar = new UiTabBar(container);
  container->m_bar = bar;
  bar->setDrawBase(true);
  bar->setExpanding(false);
  // A multi-line control gets no scroll arrows.
  bar->setUsesScrollButtons(!(cs.style & TCS_MULTILINE));
  bar->setShape((cs.style & TCS_BOTTOM) ? QTabBar::RoundedSouth : QTabBar::RoundedNorth);
  bar->setFocusPolicy(Qt::NoFocus);
  bar->setObjectName(QStringLiteral("vrlmTabBar"));
  container->setFocusPolicy((cs.style & TCS_FOCUSNEVER) ? Qt::NoFocus : ((cs.style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus));
  container->setFocusProxy(nullptr);
  // The user's change: TCN_SELCHANGING (a nonzero answer keeps the tab), then TCN_SELCHANGE.
  QObject::connect(bar, &QTabBar::tabBarClicked, bar, [this, bar](int index) {
    // Works from the click and not from Qt's change signal, so the two notifications can surround
    // the switch: during TCN_SELCHANGING GetCurSel still gives the old tab, during TCN_SELCHANGE
    // the new one. A click on the current tab or beside the tabs sends neither.
    if (index < 0 || index == bar->currentIndex()) return;
    NMHDR hdr;
    if (NotifyParent(&hdr, TCN_SELCHANGING) != 0) return;
    {
      QSignalBlocker block(bar);
      bar->setCurrentIndex(index);
    }
    NMHDR hdr2;
    NotifyParent(&hdr2, TCN_SELCHANGE);
  });
  QObject::connect(bar, &QTabBar::tabBarDoubleClicked, bar, [this](int) {
    NMHDR hdr;
    NotifyParent(&hdr, NM_DBLCLK);
  });
  bar->setGeometry(0, 0, std::max(0, cs.cx), StripHeight(bar));
  return container;
}

namespace {
// Finds the strip inside the control's frame widget. It gives null while the control has no
// widget, and the callers then return their failure value or skip the bar.
UiTabBar* BarOf(const CWnd* w) { return w->GetWidget() ? w->GetWidget()->findChild<UiTabBar*>() : nullptr; }
}

int CTabCtrl::InsertItem(int index, const char* text, int image) {
  TCITEM item;
  item.mask = TCIF_TEXT | TCIF_IMAGE;
  item.text = text ? text : "";
  item.iImage = image;
  return InsertItem(index, item);
}

// An index outside the present tabs is clamped, so a negative one inserts at the front and a large
// one appends; the return value is the place really used. Fields not named in the mask get
// defaults: no text, parameter 0 and image -1.
int CTabCtrl::InsertItem(int index, const TCITEM& item) {
  UiTabBar* bar = BarOf(this);
  if (!bar) return -1;
  int at = std::clamp(index, 0, bar->count());
  QSignalBlocker block(bar);
  bar->insertTab(at, (item.mask & TCIF_TEXT) ? ToQString(item.text) : QString());
  bar->m_params.insert(bar->m_params.begin() + at, (item.mask & TCIF_PARAM) ? item.lParam : 0);
  bar->m_images.insert(bar->m_images.begin() + at, (item.mask & TCIF_IMAGE) ? item.iImage : -1);
  if ((item.mask & TCIF_IMAGE) && m_images && item.iImage >= 0 && m_images->Image(item.iImage)) {
    bar->setTabIcon(at, QIcon(QPixmap::fromImage(*m_images->Image(item.iImage))));
  }
  if (bar->count() == 1) bar->setCurrentIndex(0);
  // The strip's height was only an estimate from the font while there were no tabs; with a tab the
  // real size is known.
  bar->resize(GetWidget()->width(), StripHeight(bar));
  return at;
}

BOOL CTabCtrl::SetItem(int index, const TCITEM& item) {
  UiTabBar* bar = BarOf(this);
  if (!bar || index < 0 || index >= bar->count()) return FALSE;
  if (item.mask & TCIF_TEXT) bar->setTabText(index, ToQString(item.text));
  if (item.mask & TCIF_PARAM) bar->m_params[static_cast<size_t>(index)] = item.lParam;
  if (item.mask & TCIF_IMAGE) {
    bar->m_images[static_cast<size_t>(index)] = item.iImage;
    const QImage* img = m_images && item.iImage >= 0 ? m_images->Image(item.iImage) : nullptr;
    // An index with no image clears the icon, so a tab can lose its picture this way.
    bar->setTabIcon(index, img ? QIcon(QPixmap::fromImage(*img)) : QIcon());
  }
  return TRUE;
}

BOOL CTabCtrl::GetItem(int index, TCITEM* item) const {
  UiTabBar* bar = BarOf(this);
  if (!bar || !item || index < 0 || index >= bar->count()) return FALSE;
  if (item->mask & TCIF_TEXT) item->text = FromQString(bar->tabText(index));
  if (item->mask & TCIF_PARAM) item->lParam = bar->m_params[static_cast<size_t>(index)];
  if (item->mask & TCIF_IMAGE) item->iImage = bar->m_images[static_cast<size_t>(index)];
  return TRUE;
}

BOOL CTabCtrl::DeleteItem(int index) {
  UiTabBar* bar = BarOf(this);
  if (!bar || index < 0 || index >= bar->count()) return FALSE;
  QSignalBlocker block(bar);
  bar->removeTab(index);
  bar->m_params.erase(bar->m_params.begin() + index);
  bar->m_images.erase(bar->m_images.begin() + index);
  return TRUE;
}

BOOL CTabCtrl::DeleteAllItems() {
  UiTabBar* bar = BarOf(this);
  if (!bar) return FALSE;
  QSignalBlocker block(bar);
  while (bar->count() > 0) bar->removeTab(0);
  bar->m_params.clear();
  bar->m_images.clear();
  return TRUE;
}

int CTabCtrl::GetItemCount() const {
  UiTabBar* bar = BarOf(this);
  return bar ? bar->count() : 0;
}

int CTabCtrl::GetCurSel() const {
  UiTabBar* bar = BarOf(this);
  return bar ? bar->currentIndex() : -1;
}

int CTabCtrl::SetCurSel(int index) {
  UiTabBar* bar = BarOf(this);
  // Returns the previously selected index, or -1 when the request is refused; -1 can also mean
  // that no tab was selected before.
  if (!bar || index < -1 || index >= bar->count()) return -1;
  int old = bar->currentIndex();
  QSignalBlocker block(bar);
  bar->setCurrentIndex(index);
  return old;
}

BOOL CTabCtrl::GetItemRect(int index, RECT* rect) const {
  UiTabBar* bar = BarOf(this);
  if (!bar || !rect || index < 0 || index >= bar->count()) return FALSE;
  // Tab rectangles are relative to the bar, while callers work in the control's coordinates;
  // HitTest takes the same offset off again.
  QRect r = bar->tabRect(index).translated(bar->pos());
  *rect = FromQRect(r);
  return TRUE;
}

int CTabCtrl::HitTest(POINT point) const {
  UiTabBar* bar = BarOf(this);
  return bar ? bar->tabAt(QPoint(point.x, point.y) - bar->pos()) : -1;
}

// Two members share a name here: the control's m_images is the image list, the bar's m_images the
// index for each tab. The stored indexes let icons be rebuilt from a list that is set after the
// tabs were inserted.
CImageList* CTabCtrl::SetImageList(CImageList* images) {
  CImageList* old = m_images;
  m_images = images;
  if (UiTabBar* bar = BarOf(this)) {
    for (int i = 0; i < bar->count(); ++i) {
      int img = bar->m_images[static_cast<size_t>(i)];
      const QImage* q = m_images && img >= 0 ? m_images->Image(img) : nullptr;
      bar->setTabIcon(i, q ? QIcon(QPixmap::fromImage(*q)) : QIcon());
    }
  }
  return old;
}

// Converts between the control's window rectangle and the display area for pages, in place. With a
// strip 22 high, the window (0, 0, 200, 100) gives the display area (2, 24, 198, 98), and larger
// turns that back into the window.
void CTabCtrl::AdjustRect(BOOL larger, RECT* rect) const {
  UiTabBar* bar = BarOf(this);
  int tabH = bar ? StripHeight(bar) : UiScale(22);
  if (larger) {
    rect->top -= tabH + 2;
    rect->left -= 2;
    rect->right += 2;
    rect->bottom += 2;
  } else {
    rect->top += tabH + 2;
    rect->left += 2;
    rect->right -= 2;
    rect->bottom -= 2;
  }
}

LRESULT CTabCtrl::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case TCM_GETITEMCOUNT: return GetItemCount();
    case TCM_GETCURSEL: return GetCurSel();
    case TCM_SETCURSEL: return SetCurSel(static_cast<int>(wParam));
    case TCM_SETIMAGELIST: return reinterpret_cast<LRESULT>(SetImageList(reinterpret_cast<CImageList*>(lParam)));
    case TCM_GETIMAGELIST: return reinterpret_cast<LRESULT>(m_images);
    case WM_SIZE:
      // Only the width follows the window; the height stays that of the strip.
      if (UiTabBar* bar = BarOf(this)) bar->resize(LOWORD(static_cast<DWORD>(lParam)), StripHeight(bar));
      return CWnd::DefWindowProc(message, wParam, lParam);
    default:
      return CWnd::DefWindowProc(message, wParam, lParam);
  }
}

// --- CTreeCtrl ------------------------------------------------------------------------------------------------
struct TreeItem {};  // a handle is the QTreeWidgetItem itself

namespace {
// A handle is the item's address in another type, so the conversion costs nothing but checks
// nothing either. The special values TVI_ROOT, TVI_FIRST and TVI_LAST are not items and must be
// sorted out before Q's result is used as one.
QTreeWidgetItem* Q(HTREEITEM h) { return reinterpret_cast<QTreeWidgetItem*>(h); }
HTREEITEM H(QTreeWidgetItem* i) { return reinterpret_cast<HTREEITEM>(i); }
QTreeWidget* TreeOf(QWidget* w) { return qobject_cast<QTreeWidget*>(w); }
}  // namespace

CTreeCtrl::CTreeCtrl() = default;
CTreeCtrl::~CTreeCtrl() = default;

BOOL CTreeCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create("SysTreeView32", "", style | WS_CHILD, rect, parent, id);
}

QWidget* CTreeCtrl::CreateWidget(const CREATESTRUCT& cs, QWidget* parentWidget) {
  auto* t = new QTreeWidget(parentWidget);
  t->setHeaderHidden(true);
  t->setColumnCount(1);
  t->setRootIsDecorated((cs.style & TVS_LINESATROOT) != 0);
  t->setItemsExpandable(true);
  t->setSelectionMode(QAbstractItemView::SingleSelection);
  t->setFocusPolicy((cs.style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
  // The style is kept as a property of the widget, where InsertItem and HitTest read it later.
  t->setProperty("vrlmChecks", (cs.style & TVS_CHECKBOXES) != 0);
  // Clicks land on the viewport: it is watched for NM_CLICK too.
  struct Relay : QObject {
    explicit Relay(CTreeCtrl* tree) : m_tree(tree) {}
    // The widget outlives its tree object until Qt deletes it: events of that span go nowhere.
    bool eventFilter(QObject* watched, QEvent* ev) override {
      if (CWnd::FromWidget(qobject_cast<QWidget*>(parent())) != m_tree) return false;
      return m_tree->TranslateEvent(watched, ev) != FALSE;
    }
    CTreeCtrl* m_tree;
  };
  auto* relay = new Relay(this);
  relay->setParent(t);
  t->viewport()->installEventFilter(relay);
  // Sent for changes by the program as well, because SelectItem does not block signals. Either
  // handle is null when there is no current item on that side.
  QObject::connect(t, &QTreeWidget::currentItemChanged, t, [this, t](QTreeWidgetItem* now, QTreeWidgetItem* before) {
    if (t->signalsBlocked()) return;
    NMTREEVIEW nm;
    nm.itemNew = H(now);
    nm.itemOld = H(before);
    NotifyParent(&nm.hdr, TVN_SELCHANGED);
  });
  // Qt emits this for any change to an item's data. The setters of this class block the signal, so
  // what gets through is in effect the user flipping a check box.
  QObject::connect(t, &QTreeWidget::itemChanged, t, [this, t](QTreeWidgetItem*, int) {
    if (t->signalsBlocked()) return;
    NMHDR hdr;
    NotifyParent(&hdr, TVN_ITEMCHANGED);
  });
  return t;
}

// Sends mouse and key notifications to the parent before Qt handles the event. A parent may
// destroy the tree in its handler; where the handle is then gone, TRUE ends the event there, so
// that Qt does not go on with a dead control.
BOOL CTreeCtrl::TranslateEvent(QObject* watched, QEvent* ev) {
  QTreeWidget* t = TreeOf(GetWidget());
  if (t && watched == t->viewport()) {
    // A click reaches the parent as NM_CLICK before the check box flips (Qt flips it on release).
    if (ev->type() == QEvent::MouseButtonRelease) {
      NMHDR hdr;
      UINT code = static_cast<QMouseEvent*>(ev)->button() == Qt::RightButton ? NM_RCLICK : NM_CLICK;
      HWND self = m_hWnd;
      NotifyParent(&hdr, code);
      if (!CWnd::FromHandle(self)) return TRUE;
    } else if (ev->type() == QEvent::MouseButtonDblClick) {
      NMHDR hdr;
      NotifyParent(&hdr, NM_DBLCLK);
    }
    return FALSE;
  }
  // Keys go to the tree widget itself, unlike mouse events, which land on its viewport; hence the
  // two separate tests of watched.
  if (t && watched == t && ev->type() == QEvent::KeyPress) {
    auto* ke = static_cast<QKeyEvent*>(ev);
    NMTVKEYDOWN nm;
    nm.wVKey = static_cast<WORD>(VkFromQtKey(ke->key()));
    HWND self = m_hWnd;
    NotifyParent(&nm.hdr, TVN_KEYDOWN);
    if (!CWnd::FromHandle(self)) return TRUE;
  }
  return CWnd::TranslateEvent(watched, ev);
}

HTREEITEM CTreeCtrl::InsertItem(const char* text, HTREEITEM parent, HTREEITEM after) {
  return InsertItem(text, -1, -1, parent, after);
}

// Adds an item below parent, or at the top level for TVI_ROOT or null. The place comes from after:
// TVI_FIRST is the front, TVI_LAST or null the end, and a sibling's handle the place just behind
// it. A handle that is no child of this parent also ends up at the end.
HTREEITEM CTreeCtrl::InsertItem(const char* text, int image, int selectedImage, HTREEITEM parent, HTREEITEM after) {
  QTreeWidget* t = TreeOf(GetWidget());
  if (!t) return nullptr;
  QSignalBlocker block(t);
  auto* item = new QTreeWidgetItem(QStringList(ToQString(text ? text : "")));
  if (t->property("vrlmChecks").toBool()) {
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(0, Qt::Unchecked);
  }
  // Three roles of column 0 belong to this class: UserRole holds the caller's item data, + 1 the
  // image index and + 2 the selected image index.
  item->setData(0, Qt::UserRole + 1, image);
  item->setData(0, Qt::UserRole + 2, selectedImage);
  if (m_images && image >= 0 && m_images->Image(image)) item->setIcon(0, QIcon(QPixmap::fromImage(*m_images->Image(image))));
  QTreeWidgetItem* p = (parent == TVI_ROOT || parent == nullptr) ? nullptr : Q(parent);
  int count = p ? p->childCount() : t->topLevelItemCount();
  int at = count;
  if (after == TVI_FIRST) {
    at = 0;
  } else if (after != TVI_LAST && after != nullptr) {
    int idx = p ? p->indexOfChild(Q(after)) : t->indexOfTopLevelItem(Q(after));
    if (idx >= 0) at = idx + 1;
  }
  if (p) {
    p->insertChild(at, item);
  } else {
    t->insertTopLevelItem(at, item);
  }
  return H(item);
}

BOOL CTreeCtrl::DeleteItem(HTREEITEM item) {
  QTreeWidget* t = TreeOf(GetWidget());
  if (!t || !item) return FALSE;
  // The current item may change when items go; with signals blocked, no TVN_SELCHANGED reports it
  // with a handle that is being deleted.
  QSignalBlocker block(t);
  if (item == TVI_ROOT) {
    t->clear();
    return TRUE;
  }
  // Deleting the item takes it out of the tree along with its children, so their handles must not
  // be used afterwards.
  delete Q(item);
  return TRUE;
}

BOOL CTreeCtrl::DeleteAllItems() { return DeleteItem(TVI_ROOT); }

UINT CTreeCtrl::GetCount() const {
  QTreeWidget* t = TreeOf(GetWidget());
  if (!t) return 0;
  UINT n = 0;
  // The iterator visits the items at every level, under collapsed parents too, so this is the
  // count of the whole tree.
  QTreeWidgetItemIterator it(t);
  while (*it) {
    ++n;
    ++it;
  }
  return n;
}

std::string CTreeCtrl::GetItemText(HTREEITEM item) const { return item ? FromQString(Q(item)->text(0)) : std::string(); }

BOOL CTreeCtrl::SetItemText(HTREEITEM item, const char* text) {
  if (!item) return FALSE;
  QTreeWidget* t = TreeOf(GetWidget());
  // Without the block a text set by the program would go to the parent as TVN_ITEMCHANGED.
  QSignalBlocker block(t);
  Q(item)->setText(0, ToQString(text ? text : ""));
  return TRUE;
}

DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM item) const {
  return item ? static_cast<DWORD_PTR>(Q(item)->data(0, Qt::UserRole).toULongLong()) : 0;
}

BOOL CTreeCtrl::SetItemData(HTREEITEM item, DWORD_PTR data) {
  if (!item) return FALSE;
  QTreeWidget* t = TreeOf(GetWidget());
  QSignalBlocker block(t);
  Q(item)->setData(0, Qt::UserRole, QVariant::fromValue<qulonglong>(data));
  return TRUE;
}

BOOL CTreeCtrl::GetCheck(HTREEITEM item) const { return item && Q(item)->checkState(0) == Qt::Checked; }

BOOL CTreeCtrl::SetCheck(HTREEITEM item, BOOL check) {
  if (!item) return FALSE;
  QTreeWidget* t = TreeOf(GetWidget());
  QSignalBlocker block(t);
  Q(item)->setCheckState(0, check ? Qt::Checked : Qt::Unchecked);
  if (t) t->viewport()->update();
  return TRUE;
}

BOOL CTreeCtrl::SetItemImage(HTREEITEM item, int image, int selectedImage) {
  if (!item) return FALSE;
  QTreeWidget* t = TreeOf(GetWidget());
  QSignalBlocker block(t);
  Q(item)->setData(0, Qt::UserRole + 1, image);
  Q(item)->setData(0, Qt::UserRole + 2, selectedImage);
  const QImage* img = m_images && image >= 0 ? m_images->Image(image) : nullptr;
  Q(item)->setIcon(0, img ? QIcon(QPixmap::fromImage(*img)) : QIcon());
  return TRUE;
}

HTREEITEM CTreeCtrl::GetRootItem() const {
  QTreeWidget* t = TreeOf(GetWidget());
  return t && t->topLevelItemCount() > 0 ? H(t->topLevelItem(0)) : nullptr;
}

HTREEITEM CTreeCtrl::GetChildItem(HTREEITEM item) const {
  if (item == TVI_ROOT || item == nullptr) return GetRootItem();
  // Only the first child is returned; a caller walks on to the others with GetNextSiblingItem
  // until it gives null.
  return Q(item)->childCount() > 0 ? H(Q(item)->child(0)) : nullptr;
}

HTREEITEM CTreeCtrl::GetNextSiblingItem(HTREEITEM item) const {
  if (!item) return nullptr;
  QTreeWidget* t = TreeOf(GetWidget());
  QTreeWidgetItem* i = Q(item);
  QTreeWidgetItem* p = i->parent();
  // Qt gives top-level items no parent, so their position is looked up in the tree widget instead.
  int idx = p ? p->indexOfChild(i) : t->indexOfTopLevelItem(i);
  int count = p ? p->childCount() : t->topLevelItemCount();
  if (idx < 0 || idx + 1 >= count) return nullptr;
  return H(p ? p->child(idx + 1) : t->topLevelItem(idx + 1));
}

HTREEITEM CTreeCtrl::GetPrevSiblingItem(HTREEITEM item) const {
  if (!item) return nullptr;
  QTreeWidget* t = TreeOf(GetWidget());
  QTreeWidgetItem* i = Q(item);
  QTreeWidgetItem* p = i->parent();
  int idx = p ? p->indexOfChild(i) : t->indexOfTopLevelItem(i);
  if (idx <= 0) return nullptr;
  return H(p ? p->child(idx - 1) : t->topLevelItem(idx - 1));
}

HTREEITEM CTreeCtrl::GetParentItem(HTREEITEM item) const { return item ? H(Q(item)->parent()) : nullptr; }

HTREEITEM CTreeCtrl::GetNextItem(HTREEITEM item, UINT code) const {
  switch (code) {
    case TVGN_ROOT: return GetRootItem();
    case TVGN_NEXT: return GetNextSiblingItem(item);
    case TVGN_PREVIOUS: return GetPrevSiblingItem(item);
    case TVGN_PARENT: return GetParentItem(item);
    case TVGN_CHILD: return GetChildItem(item);
    case TVGN_CARET: return GetSelectedItem();
    default: return nullptr;
  }
}

BOOL CTreeCtrl::ItemHasChildren(HTREEITEM item) const { return item && Q(item)->childCount() > 0; }

HTREEITEM CTreeCtrl::GetSelectedItem() const {
  QTreeWidget* t = TreeOf(GetWidget());
  return t ? H(t->currentItem()) : nullptr;
}

BOOL CTreeCtrl::SelectItem(HTREEITEM item) {
  QTreeWidget* t = TreeOf(GetWidget());
  if (!t) return FALSE;
  // A null handle clears the current item. The parent hears of a real change through
  // TVN_SELCHANGED, so a handler that selects an item must expect to be called again.
  t->setCurrentItem(item ? Q(item) : nullptr);
  return TRUE;
}

BOOL CTreeCtrl::Expand(HTREEITEM item, UINT code) {
  if (!item || item == TVI_ROOT) return FALSE;
  QTreeWidgetItem* i = Q(item);
  if (code == TVE_EXPAND) i->setExpanded(true);
  if (code == TVE_COLLAPSE) i->setExpanded(false);
  if (code == TVE_TOGGLE) i->setExpanded(!i->isExpanded());
  return TRUE;
}

BOOL CTreeCtrl::EnsureVisible(HTREEITEM item) {
  QTreeWidget* t = TreeOf(GetWidget());
  if (!t || !item) return FALSE;
  t->scrollToItem(Q(item));
  return TRUE;
}

// Finds the item at a point in the control's coordinates and says which part was hit. Flags may be
// null; it starts as TVHT_NOWHERE, the answer when there is no item at that height.
HTREEITEM CTreeCtrl::HitTest(POINT point, UINT* flags) const {
  QTreeWidget* t = TreeOf(GetWidget());
  if (flags) *flags = TVHT_NOWHERE;
  if (!t) return nullptr;
  QPoint vp = t->viewport()->mapFrom(t, QPoint(point.x, point.y));
  QTreeWidgetItem* item = t->itemAt(vp);
  if (!item) return nullptr;
  if (flags) {
    QRect r = t->visualItemRect(item);
    int x = vp.x() - r.left();
    // The parts are laid out from the left edge of the item: check box, icon, text, each with a
    // small margin. With a 13-pixel box and a 16-pixel icon, x below 0 is the indent, 0 to 16 the
    // box, 17 to 34 the icon, and the label starts at 35.
    int box = t->property("vrlmChecks").toBool() ? t->style()->pixelMetric(QStyle::PM_IndicatorWidth) + 4 : 0;
    int icon = item->icon(0).isNull() ? 0 : t->iconSize().width() + 2;
    if (x < 0) {
      *flags = TVHT_ONITEMINDENT;
    } else if (x < box) {
      *flags = TVHT_ONITEMSTATEICON;
    } else if (x < box + icon) {
      *flags = TVHT_ONITEMICON;
    } else if (x < box + icon + t->fontMetrics().horizontalAdvance(item->text(0)) + 6) {
      *flags = TVHT_ONITEMLABEL;
    } else {
      *flags = TVHT_ONITEMRIGHT;
    }
  }
  return H(item);
}

BOOL CTreeCtrl::GetItemRect(HTREEITEM item, RECT* rect, BOOL) const {
  QTreeWidget* t = TreeOf(GetWidget());
  if (!t || !item || !rect) return FALSE;
  QRect r = t->visualItemRect(Q(item));
  // Qt's rectangle is relative to the viewport; the shift brings it to the control's coordinates,
  // as HitTest does the other way.
  r.translate(t->viewport()->pos());
  *rect = FromQRect(r);
  // An item under a collapsed parent has an empty rectangle, which is reported as FALSE.
  return !r.isEmpty();
}

SHORT CTreeCtrl::SetItemHeight(SHORT height) {
  QTreeWidget* t = TreeOf(GetWidget());
  if (!t) return 0;
  t->setStyleSheet(QStringLiteral("QTreeView::item { height: %1px; }").arg(height));
  return height;
}

CImageList* CTreeCtrl::SetImageList(CImageList* images, int) {
  CImageList* old = m_images;
  m_images = images;
  QTreeWidget* t = TreeOf(GetWidget());
  // Items take their icons from the list when they are inserted or given an image, and existing
  // icons are not rebuilt here, so the list should be set before the tree is filled.
  if (t && images) t->setIconSize(QSize(images->Width(), images->Height()));
  return old;
}

UINT CTreeCtrl::OnGetDlgCode() { return DLGC_WANTARROWS | DLGC_WANTCHARS; }

LRESULT CTreeCtrl::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) { return CWnd::DefWindowProc(message, wParam, lParam); }

// --- CToolTipCtrl ---------------------------------------------------------------------------------------------
namespace {
// Shows the tips of a tool-tip control for the windows it has tools on.
class TipFilter : public QObject {
 public:
  explicit TipFilter(CToolTipCtrl* owner) : m_owner(owner) {}
  bool eventFilter(QObject* watched, QEvent* ev) override {
    // The filter sees every event of the windows it is on; all but tool-tip requests are passed
    // through untouched.
    if (ev->type() != QEvent::ToolTip || !watched->isWidgetType()) return false;
    CWnd* wnd = CWnd::FromWidget(static_cast<QWidget*>(watched));
    if (!wnd) return false;
    auto* he = static_cast<QHelpEvent*>(ev);
    std::string text;
    // TipAt gets the position within the window, which tool rectangles are measured in, while the
    // tip itself is placed by the global position. True ends the event, so Qt does not show a tip
    // of its own.
    if (m_owner->TipAt(wnd, POINT{he->pos().x(), he->pos().y()}, text)) {
      QToolTip::showText(he->globalPos(), ToQString(text), static_cast<QWidget*>(watched));
      return true;
    }
    return false;
  }
  CToolTipCtrl* m_owner;
};
}  // namespace

CToolTipCtrl::CToolTipCtrl() = default;
CToolTipCtrl::~CToolTipCtrl() {
  for (auto& t : m_tools) {
    if (CWnd::FromHandle(t.wnd ? t.wnd->m_hWnd : 0) && m_filter) t.wnd->GetWidget()->removeEventFilter(m_filter);
  }
  delete m_filter;
  m_filter = nullptr;
}

BOOL CToolTipCtrl::Create(CWnd* parent, DWORD) {
  m_ownerWnd = parent;
  if (!m_filter) m_filter = new TipFilter(this);
  return TRUE;
}

BOOL CToolTipCtrl::AddTool(CWnd* wnd, const char* text, const RECT* rect, UINT_PTR toolId) {
  if (!wnd || !wnd->GetWidget()) return FALSE;
  // Tools can be added before Create, since the filter is made by whichever comes first.
  if (!m_filter) m_filter = new TipFilter(this);
  Tool t{wnd, toolId, rect ? *rect : RECT{}, rect == nullptr, text ? text : ""};
  m_tools.push_back(t);
  // One filter serves all tools. Installing it again on a window that already has it does not make
  // it run twice, so a window can carry several tools with rectangles of their own.
  wnd->GetWidget()->installEventFilter(m_filter);
  return TRUE;
}

void CToolTipCtrl::DelTool(CWnd* wnd, UINT_PTR toolId) {
  // The event filter stays on the window, which may have other tools; with none left TipAt finds
  // no match and the event passes on.
  m_tools.erase(std::remove_if(m_tools.begin(), m_tools.end(), [&](const Tool& t) { return t.wnd == wnd && t.id == toolId; }),
                m_tools.end());
}

void CToolTipCtrl::UpdateTipText(const char* text, CWnd* wnd, UINT_PTR toolId) {
  for (auto& t : m_tools) {
    if (t.wnd == wnd && t.id == toolId) t.text = text ? text : "";
  }
}

std::string CToolTipCtrl::GetText(CWnd* wnd, UINT_PTR toolId) const {
  for (const auto& t : m_tools) {
    if (t.wnd == wnd && t.id == toolId) return t.text;
  }
  return std::string();
}

int CToolTipCtrl::GetToolCount() const { return static_cast<int>(m_tools.size()); }
void CToolTipCtrl::Activate(BOOL activate) { m_active = activate != FALSE; }
int CToolTipCtrl::SetMaxTipWidth(int width) {
  int old = m_maxWidth;
  m_maxWidth = width;
  return old;
}
void CToolTipCtrl::RelayEvent(MSG*) {}
void CToolTipCtrl::Update() {}

bool CToolTipCtrl::TipAt(CWnd* wnd, POINT p, std::string& text) const {
  if (!m_active) return false;
  // Tools are tried in the order they were added, and the first match decides even if its text is
  // empty, in which case no tip shows. A tool for the whole window therefore hides those added
  // after it for parts of that window.
  for (const auto& t : m_tools) {
    if (t.wnd != wnd) continue;
    // Right and bottom edges are outside, so two tools that share an edge never both match a point
    // on it.
    if (t.wholeWindow || (p.x >= t.rect.left && p.x < t.rect.right && p.y >= t.rect.top && p.y < t.rect.bottom)) {
      text = t.text;
      return !text.empty();
    }
  }
  return false;
}

// --- CAnimateCtrl ---------------------------------------------------------------------------------------------
namespace {
// Plays a clip held as one image with square frames side by side. While m_frames is not empty,
// m_current must stay a valid index into it, since painting uses it unchecked; that is why the
// timer is stopped wherever the frames are replaced or cleared.
class UiAnimation : public QWidget {
 public:
  explicit UiAnimation(QWidget* parent, bool center) : QWidget(parent), m_center(center) {
    QObject::connect(&m_timer, &QTimer::timeout, this, [this] { Advance(); });
  }
  bool Open(const QString& path) {
    QImage strip(path);
    // A file that cannot be read is refused before anything changes, so the clip loaded before
    // stays and may go on playing.
    if (strip.isNull() || strip.height() <= 0) return false;
    m_timer.stop();  // a clip playing before must not run on over the new one's frames
    m_frames.clear();
    int size = strip.height();
    // The height gives the frame size: a strip 256 by 32 holds 8 frames. A remainder at the right
    // end is ignored, and a strip narrower than it is high counts as one frame.
    int count = std::max(1, strip.width() / size);
    for (int i = 0; i < count; ++i) m_frames.push_back(strip.copy(i * size, 0, size, size));
    m_current = 0;
    update();
    return true;
  }
  // Plays frames from to to, ten a second. A negative to means the last frame, and a negative
  // repeat means without end. Both ends are clamped to the clip, and to cannot fall before from.
  void Play(int from, int to, int repeat) {
    if (m_frames.empty()) return;
    m_from = std::clamp(from, 0, static_cast<int>(m_frames.size()) - 1);
    m_to = to < 0 ? static_cast<int>(m_frames.size()) - 1 : std::clamp(to, m_from, static_cast<int>(m_frames.size()) - 1);
    m_repeat = repeat;
    m_current = m_from;
    m_timer.start(100);
    update();
  }
  // Runs once per timer tick. At the last frame the repeat count falls: 3 becomes 2, then 1, each
  // starting another pass, then 0, which stops the timer, so 3 gives three passes. A count of 0 or
  // 1 gives one pass, and the picture rests on the last frame.
  void Advance() {
    if (m_current < m_to) {
      ++m_current;
    } else if (m_repeat < 0 || --m_repeat > 0) {
      m_current = m_from;
    } else {
      m_timer.stop();
    }
    update();
  }
  void paintEvent(QPaintEvent*) override {
    if (m_frames.empty()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QImage& f = m_frames[static_cast<size_t>(m_current)];
    // A clip's frames are pixels of a 96-dpi display, drawn at the display's scale.
    const QSize size(UiScale(f.width()), UiScale(f.height()));
    QPoint at = m_center ? QPoint((width() - size.width()) / 2, (height() - size.height()) / 2) : QPoint(0, 0);
    p.drawImage(QRect(at, size), f);
  }
  std::vector<QImage> m_frames;
  QTimer m_timer;
  int m_current = 0;
  int m_from = 0;
  int m_to = 0;
  int m_repeat = -1;
  bool m_center;
};
}  // namespace

BOOL CAnimateCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create("SysAnimate32", "", style | WS_CHILD, rect, parent, id);
}

QWidget* CAnimateCtrl::CreateWidget(const CREATESTRUCT& cs, QWidget* parentWidget) {
  auto* a = new UiAnimation(parentWidget, (cs.style & ACS_CENTER) != 0);
  a->setAttribute(Qt::WA_TranslucentBackground, (cs.style & ACS_TRANSPARENT) != 0);
  return a;
}

BOOL CAnimateCtrl::Open(UINT resourceId) {
  auto* a = dynamic_cast<UiAnimation*>(GetWidget());
  const std::string* path = AppResources().FindImage(ImageKind::Animation, resourceId);
  if (!a || !path) return FALSE;
  if (!a->Open(QString::fromStdString(*path))) return FALSE;
  // Auto-play runs the whole clip endlessly until Stop, Seek or Close.
  if (GetStyle() & ACS_AUTOPLAY) a->Play(0, -1, -1);
  return TRUE;
}

BOOL CAnimateCtrl::Play(UINT from, UINT to, UINT repeat) {
  auto* a = dynamic_cast<UiAnimation*>(GetWidget());
  if (!a || a->m_frames.empty()) return FALSE;
  // Callers may pass -1 for the last frame or for endless repeat, and it arrives here as an
  // unsigned value, as 32 bits or, for the frame, as 16 bits too. It is turned back into -1, which
  // UiAnimation::Play understands.
  a->Play(static_cast<int>(from), to == 0xFFFFFFFFu || to == 0xFFFFu ? -1 : static_cast<int>(to),
          repeat == 0xFFFFFFFFu ? -1 : static_cast<int>(repeat));
  return TRUE;
}

BOOL CAnimateCtrl::Stop() {
  auto* a = dynamic_cast<UiAnimation*>(GetWidget());
  if (!a) return FALSE;
  // The current frame stays on show; a later Play starts from its own first frame and does not
  // resume here.
  a->m_timer.stop();
  return TRUE;
}

BOOL CAnimateCtrl::Close() {
  auto* a = dynamic_cast<UiAnimation*>(GetWidget());
  if (!a) return FALSE;
  a->m_timer.stop();
  a->m_frames.clear();
  // The index goes back to 0 along with the frames, so GetCurrentFrame does not give a frame of
  // the closed clip.
  a->m_current = 0;
  a->update();
  return TRUE;
}

BOOL CAnimateCtrl::Seek(UINT frame) {
  auto* a = dynamic_cast<UiAnimation*>(GetWidget());
  if (!a || a->m_frames.empty()) return FALSE;
  // Stopped first, or the next tick would move on from the frame just chosen.
  a->m_timer.stop();
  // -1 (or any frame past the end) is the last frame.
  int last = static_cast<int>(a->m_frames.size()) - 1;
  // The comparison is unsigned, so -1 counts as a huge number: in a clip of 8 frames, -1 and 20
  // both show frame 7.
  a->m_current = frame > static_cast<UINT>(last) ? last : static_cast<int>(frame);
  a->update();
  return TRUE;
}

int CAnimateCtrl::GetFrameCount() const {
  auto* a = dynamic_cast<UiAnimation*>(GetWidget());
  return a ? static_cast<int>(a->m_frames.size()) : 0;
}

int CAnimateCtrl::GetCurrentFrame() const {
  auto* a = dynamic_cast<UiAnimation*>(GetWidget());
  return a ? a->m_current : 0;
}
