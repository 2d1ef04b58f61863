// The window tab strip's MDI client.
#include "console/shell/MDITabClient.h"

#include <algorithm>

#include <QMainWindow>
#include <QTabBar>
#include <QVBoxLayout>
#include <QWidget>

CMDITabClient::CMDITabClient() = default;
CMDITabClient::~CMDITabClient() = default;

int CMDITabClient::Attach(CMDIFrameWnd* frame, DWORD /*options*/) {
  if (frame == nullptr || m_frame != nullptr || frame->m_hWndMDIClient == 0) return 0;
  if (!SubclassWindow(frame->m_hWndMDIClient)) return 0;
  m_frame = frame;
  if (!m_tab.CreateStrip(this)) return 0;
  // The strip stands above the MDI area: both go into one column as the frame's central part.
  if (QMainWindow* mw = frame->GetMainWindow()) {
    QWidget* area = mw->takeCentralWidget();
    auto* column = new QWidget(mw);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    QWidget* strip = m_tab.GetWidget();
    strip->setParent(column);
    // The strip is as high as its tabs; without a height of its own the column gives it none.
    const auto* bar = strip->findChild<QTabBar*>();
    strip->setFixedHeight(std::max(bar != nullptr ? bar->sizeHint().height() : 0, 24));
    layout->addWidget(strip);
    if (area != nullptr) layout->addWidget(area, 1);
    mw->setCentralWidget(column);
    strip->show();
  }
  frame->RecalcLayout();
  return 1;
}

int CMDITabClient::SelectLastTab() {
  const int n = m_tab.GetItemCount();
  if (n <= 0) return -1;
  return m_tab.SetCurSel(n - 1);
}

void CMDITabClient::Rescroll() {
  // The strip scrolls its tabs itself; back to the first one when they no longer overflow.
  int sum = 0;
  for (int i = 0; i < m_tab.GetItemCount(); ++i) {
    RECT r;
    if (m_tab.GetItemRect(i, &r)) sum += r.right - r.left;
  }
  RECT client;
  m_tab.GetClientRect(&client);
  if (sum > client.right - client.left && m_tab.GetItemCount() > 0) m_tab.Refresh();
}

LRESULT CMDITabClient::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_MDIDESTROY:
      m_tab.RemoveTabOf(static_cast<HWND>(wParam));
      break;
    default:
      break;
  }
  const LRESULT result = CWnd::WindowProc(message, wParam, lParam);
  switch (message) {
    case WM_MDICREATE:
    case WM_MDIDESTROY:
    case WM_MDIACTIVATE:
      m_tab.PostMessage(WM_TIMER, CMDITabCtrl::kRefreshTimer, 0);
      break;
    case WM_SIZE:
      m_resized = true;
      m_tab.PostMessage(WM_TIMER, CMDITabCtrl::kRefreshTimer, 0);
      break;
    default:
      break;
  }
  return result;
}
