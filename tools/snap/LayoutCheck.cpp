// The layout check: walks the visible windows of the layer under a window.
#include "tools/snap/LayoutCheck.h"

#include <QFontMetrics>
#include <QStyle>
#include <QWidget>

#include <string>

#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/UiPlatform.h"

namespace {

enum class Kind { Other, Push, Check, Radio, Group, Label, Tab, Page, Picture };

Kind KindOf(CWnd* w) {
  const DWORD style = w->GetStyle();
  if (dynamic_cast<CDialog*>(w)) return Kind::Page;
  if (dynamic_cast<CTabCtrl*>(w)) return Kind::Tab;
  if (dynamic_cast<CButton*>(w)) {
    switch (style & BS_TYPEMASK) {
      case BS_GROUPBOX: return Kind::Group;
      case BS_CHECKBOX: case BS_AUTOCHECKBOX: case BS_3STATE: case BS_AUTO3STATE:
        return (style & BS_PUSHLIKE) ? Kind::Push : Kind::Check;
      case BS_RADIOBUTTON: case BS_AUTORADIOBUTTON: return (style & BS_PUSHLIKE) ? Kind::Push : Kind::Radio;
      case BS_OWNERDRAW: return Kind::Other;  // draws what it likes
      default: return Kind::Push;
    }
  }
  if (dynamic_cast<CStatic*>(w)) {
    const DWORD type = style & SS_TYPEMASK;
    if (type == SS_BITMAP) return Kind::Picture;
    return type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT || type == SS_LEFTNOWORDWRAP || type == SS_SIMPLE
               ? Kind::Label
               : Kind::Other;
  }
  return Kind::Other;
}

std::string Name(CWnd* w) {
  std::string text;
  w->GetWindowText(text);
  std::string kind;
  switch (KindOf(w)) {
    case Kind::Push: kind = "button"; break;
    case Kind::Check: kind = "check box"; break;
    case Kind::Radio: kind = "radio button"; break;
    case Kind::Group: kind = "group box"; break;
    case Kind::Label: kind = "label"; break;
    case Kind::Tab: kind = "tab control"; break;
    case Kind::Page: kind = "page"; break;
    case Kind::Picture: kind = "picture"; break;
    default: kind = "control"; break;
  }
  std::string name = std::to_string(w->GetDlgCtrlID()) + " " + kind;
  if (!text.empty()) name += " \"" + text + "\"";
  return name;
}

std::string Describe(const QRect& r) {
  return "(" + std::to_string(r.left()) + "," + std::to_string(r.top()) + ")-(" + std::to_string(r.right() + 1) + "," +
         std::to_string(r.bottom() + 1) + ")";
}

// The visible windows of the layer directly under a widget, bottom of the stacking order first.
std::vector<CWnd*> VisibleChildren(QWidget* parent) {
  std::vector<CWnd*> out;
  for (QObject* o : parent->children()) {
    auto* child = qobject_cast<QWidget*>(o);
    if (!child || child->isWindow() || !child->isVisibleTo(parent)) continue;
    CWnd* w = CWnd::FromWidget(child);
    if (w && w->GetWidget() == child) out.push_back(w);
  }
  return out;
}

// The page area of a tab control, in its parent's coordinates.
QRect PageArea(CWnd* tab) {
  RECT r{0, 0, tab->GetWidget()->width(), tab->GetWidget()->height()};
  static_cast<CTabCtrl*>(tab)->AdjustRect(FALSE, &r);
  return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top).translated(tab->GetWidget()->pos());
}

QString PlainText(CWnd* w) {
  std::string text;
  w->GetWindowText(text);
  QString s = ToQString(text);
  // A single '&' marks the mnemonic and takes no room; "&&" is one '&'.
  s.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
  s.remove(QLatin1Char('&'));
  s.replace(QLatin1Char('\x01'), QLatin1Char('&'));
  return s;
}

void CheckText(CWnd* w, std::vector<std::string>& faults) {
  const Kind kind = KindOf(w);
  if (kind == Kind::Other || kind == Kind::Tab || kind == Kind::Page || kind == Kind::Picture) return;
  QWidget* widget = w->GetWidget();
  const QString text = PlainText(w);
  if (text.isEmpty()) return;
  const QFontMetrics fm(widget->font());
  QStyle* style = widget->style();
  int room = widget->width();
  int need = 0;
  int lines = 1;
  switch (kind) {
    case Kind::Push:
      need = fm.horizontalAdvance(text) + UiScale(4);
      break;
    case Kind::Check:
    case Kind::Radio: {
      const bool check = kind == Kind::Check;
      room -= style->pixelMetric(check ? QStyle::PM_IndicatorWidth : QStyle::PM_ExclusiveIndicatorWidth, nullptr, widget) +
              style->pixelMetric(check ? QStyle::PM_CheckBoxLabelSpacing : QStyle::PM_RadioButtonLabelSpacing, nullptr, widget);
      need = fm.horizontalAdvance(text);
      break;
    }
    case Kind::Group:
      need = fm.horizontalAdvance(text) + UiScale(12);
      break;
    case Kind::Label: {
      need = fm.horizontalAdvance(text);
      const DWORD type = w->GetStyle() & SS_TYPEMASK;
      if (need > room && type != SS_LEFTNOWORDWRAP && type != SS_SIMPLE) {
        // A label wraps its words: it clips when the wrapped lines do not fit its height.
        const QRect wrapped = fm.boundingRect(QRect(0, 0, room, 100000), Qt::TextWordWrap, text);
        if (wrapped.width() <= room && wrapped.height() <= widget->height()) return;
        lines = 0;
      }
      break;
    }
    default:
      return;
  }
  if (need > room || lines == 0) {
    faults.push_back(Name(w) + ": its text needs " + std::to_string(need) + " pixels, it has " + std::to_string(room));
  }
  if (kind != Kind::Label && kind != Kind::Group && fm.height() > widget->height() + 2) {
    faults.push_back(Name(w) + ": its text is " + std::to_string(fm.height()) + " pixels high, it is " +
                     std::to_string(widget->height()));
  }
}

void CheckChildren(QWidget* parent, const std::string& where, std::vector<std::string>& faults) {
  const std::vector<CWnd*> children = VisibleChildren(parent);
  const QRect client = parent->rect();
  for (size_t i = 0; i < children.size(); ++i) {
    CWnd* a = children[i];
    const QRect ra = a->GetWidget()->geometry();
    if (!client.contains(ra)) {
      faults.push_back(Name(a) + ": " + Describe(ra) + " outside the client area " + Describe(client) + " of " + where);
    }
    CheckText(a, faults);
    for (size_t j = i + 1; j < children.size(); ++j) {
      CWnd* b = children[j];
      const QRect rb = b->GetWidget()->geometry();
      if (!ra.intersects(rb)) continue;
      const Kind ka = KindOf(a);
      const Kind kb = KindOf(b);
      // A picture is the backdrop of the controls stacked above it (b comes later: it is above a).
      if (ka == Kind::Picture && kb != Kind::Picture) continue;
      // A group box holds what stands inside it; a tab control the pages in its page area.
      if ((ka == Kind::Group && ra.contains(rb)) || (kb == Kind::Group && rb.contains(ra))) continue;
      if (ka == Kind::Tab && kb == Kind::Page && PageArea(a).contains(rb)) continue;
      if (kb == Kind::Tab && ka == Kind::Page && PageArea(b).contains(ra)) continue;
      // A control that stands in a tab control's page area as its page (a tree, a list).
      if (ka == Kind::Tab && kb == Kind::Other && PageArea(a).contains(rb)) continue;
      if (kb == Kind::Tab && ka == Kind::Other && PageArea(b).contains(ra)) continue;
      faults.push_back(Name(a) + " " + Describe(ra) + " and " + Name(b) + " " + Describe(rb) + " overlap in " + where);
    }
    if (KindOf(a) == Kind::Page) CheckChildren(a->GetWidget(), Name(a), faults);
  }
}

}  // namespace

std::vector<std::string> CheckLayout(CWnd* window) {
  std::vector<std::string> faults;
  if (!window || !window->GetWidget()) {
    faults.push_back("no window");
    return faults;
  }
  CheckChildren(window->GetWidget(), "the window", faults);
  return faults;
}
