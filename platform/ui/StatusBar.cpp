// The status bar on a QStatusBar.
#include "platform/ui/StatusBar.h"

#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>

#include "platform/ui/FrameWnd.h"

#include "platform/ui/UiPrivate.h"

using namespace ui_detail;

// Shows text panes as QLabels in a QStatusBar belonging to a frame's main window. Create attaches
// the bar and must succeed before SetIndicators, which makes one label per id. SetPaneInfo changes
// a pane's record and has Relayout place all labels again. Pane text is kept beside its label, so
// reading it back needs no conversion from Qt.
QWidget* CStatusBar::CreateWidget(const CREATESTRUCT&, QWidget*) {
  auto* bar = new QStatusBar;
  bar->setSizeGripEnabled(true);
  return bar;
}

BOOL CStatusBar::Create(CFrameWnd* parent, DWORD style, UINT id) {
  if (!parent || !parent->GetMainWindow()) return FALSE;
  // WS_VISIBLE is removed whatever the caller passes, as the bar has no Qt parent until
  // setStatusBar below.
  if (!CWnd::CreateEx(0, "msctls_statusbar32", "", (style | WS_CHILD) & ~WS_VISIBLE, RECT{0, 0, 0, 0}, parent, id)) return FALSE;
  // The main window takes ownership of the bar here and disposes of one set earlier.
  parent->GetMainWindow()->setStatusBar(qobject_cast<QStatusBar*>(GetWidget()));
  parent->m_statusBar = this;
  parent->m_bars.push_back(this);
  return TRUE;
}

BOOL CStatusBar::SetIndicators(const UINT* ids, int count) {
  auto* bar = qobject_cast<QStatusBar*>(GetWidget());
  if (!bar) return FALSE;
  // Clearing the vector would not free the labels, since the panes hold plain pointers.
  for (auto& p : m_panes) delete p.label;
  m_panes.clear();
  for (int i = 0; i < count; ++i) {
    auto* label = new QLabel(bar);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setFont(GetWidget()->font());
    // Pane 0 starts stretched with no fixed width, the others at 100 pixels.
    m_panes.push_back(Pane{ids[i], i == 0 ? SBPS_STRETCH : SBPS_NORMAL, i == 0 ? 0 : 100, std::string(), label});
  }
  Relayout();
  return TRUE;
}

void CStatusBar::Relayout() {
  auto* bar = qobject_cast<QStatusBar*>(GetWidget());
  if (!bar) return;
  // All labels come out first, so that adding them again in index order restores the left-to-right
  // order. removeWidget only hides a label, which is why show() follows below.
  for (auto& p : m_panes) bar->removeWidget(p.label);
  for (size_t i = 0; i < m_panes.size(); ++i) {
    Pane& p = m_panes[i];
    if (p.width > 0) {
      p.label->setFixedWidth(p.width);
    } else {
      // Lifts the limits an earlier setFixedWidth left behind.
      p.label->setMinimumWidth(0);
      p.label->setMaximumWidth(QWIDGETSIZE_MAX);
    }
    if (i == 0) {
      // Pane 0 also stretches when it has no width; later panes need SBPS_STRETCH. Permanent
      // widgets sit at the right.
      bar->addWidget(p.label, (p.style & SBPS_STRETCH) || p.width <= 0 ? 1 : 0);
    } else {
      bar->addPermanentWidget(p.label, (p.style & SBPS_STRETCH) ? 1 : 0);
    }
    p.label->show();
  }
}

void CStatusBar::SetPaneInfo(int index, UINT id, UINT style, int width) {
  if (index < 0 || index >= GetCount()) return;
  Pane& p = m_panes[static_cast<size_t>(index)];
  p.id = id;
  p.style = style;
  p.width = width;
  Relayout();
}

void CStatusBar::GetPaneInfo(int index, UINT& id, UINT& style, int& width) const {
  if (index < 0 || index >= GetCount()) return;
  const Pane& p = m_panes[static_cast<size_t>(index)];
  id = p.id;
  style = p.style;
  // Gives the width on screen, not the one set: a stretched pane stored with 0 reports its current
  // label width.
  width = p.label ? p.label->width() : p.width;
}

// A null text empties the pane, and the last parameter has no effect.
BOOL CStatusBar::SetPaneText(int index, const char* text, BOOL) {
  if (index < 0 || index >= GetCount()) return FALSE;
  Pane& p = m_panes[static_cast<size_t>(index)];
  p.text = text ? text : "";
  p.label->setText(ToQString(p.text));
  return TRUE;
}

std::string CStatusBar::GetPaneText(int index) const {
  return index >= 0 && index < GetCount() ? m_panes[static_cast<size_t>(index)].text : std::string();
}

void CStatusBar::GetItemRect(int index, RECT* rect) const {
  *rect = RECT{};
  if (index < 0 || index >= GetCount()) return;
  *rect = FromQRect(m_panes[static_cast<size_t>(index)].label->geometry());
}
