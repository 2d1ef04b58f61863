// The tab control of the window tab strip.
#include "console/shell/MDITabCtrl.h"

#include <algorithm>

#include "console/shell/MDITabClient.h"
#include "console/shell/ShellCommands.h"

// Keeps one tab per MDI child in step with the frame that the tab client reports. CreateStrip
// starts a 500 ms timer whose ticks run Refresh: it drops tabs of closed children, appends new
// ones, rewrites changed titles and icons and selects the active child's tab. In the other
// direction, choosing a tab activates its child and a double click toggles that child between
// maximized and restored. m_windows runs parallel to the control's items, so an insertion or
// deletion has to change both at the same index.
BEGIN_MESSAGE_MAP(CMDITabCtrl, CTabCtrl)
  ON_WM_TIMER()
END_MESSAGE_MAP()

BOOL CMDITabCtrl::CreateStrip(CMDITabClient* client) {
  m_client = client;
  if (!Create(WS_CHILD | WS_VISIBLE, RECT{0, 0, 400, 24}, client, kControlId)) return FALSE;
  if (SetTimer(kRefreshTimer, 500) == 0) return FALSE;
  // The bitmap's own pictures take the first indexes, so window icons start at m_firstIconImage. A
  // failed load does not fail the strip: the tabs then go without icons.
  if (m_images.Create(IDB_SIDEBAR_SMALL, 16, 1, 0x00CC0000)) {
    m_firstIconImage = m_images.GetImageCount();
    SetImageList(&m_images);
  }
  return TRUE;
}

// A window title is plain text: an "&" in it ("Date & Time") is no mnemonic on a tab.
std::string CMDITabCtrl::TabText(const std::string& title) {
  std::string text;
  for (char c : title) {
    text += c;
    if (c == '&') text += '&';
  }
  return text;
}

// Accepts the -1 that a selection query or hit test gives for no tab; every index out of range
// yields 0.
HWND CMDITabCtrl::WindowOf(int tab) const {
  return tab >= 0 && tab < static_cast<int>(m_windows.size()) ? m_windows[static_cast<size_t>(tab)] : 0;
}

int CMDITabCtrl::TabOf(HWND child) const {
  const auto it = std::find(m_windows.begin(), m_windows.end(), child);
  return it == m_windows.end() ? -1 : static_cast<int>(it - m_windows.begin());
}

void CMDITabCtrl::RemoveTabOf(HWND child) {
  const int tab = TabOf(child);
  if (tab < 0) return;
  DeleteItem(tab);
  m_windows.erase(m_windows.begin() + tab);
}

// Each icon handle is added once and found again by its place in m_icons: with 10 bitmap pictures,
// the third icon gets 10 + 3 - 1 = 12. m_icons grows after a successful Add, otherwise later
// indexes would drift.
int CMDITabCtrl::ImageOf(HICON icon) {
  if (icon == nullptr || !m_images.IsValid()) return -1;
  const auto it = std::find(m_icons.begin(), m_icons.end(), icon);
  if (it != m_icons.end()) return m_firstIconImage + static_cast<int>(it - m_icons.begin());
  if (m_images.Add(icon) < 0) return -1;
  m_icons.push_back(icon);
  return m_firstIconImage + static_cast<int>(m_icons.size()) - 1;
}

void CMDITabCtrl::Refresh() {
  CMDIFrameWnd* frame = m_client != nullptr ? m_client->GetFrame() : nullptr;
  if (frame == nullptr) return;
  const std::vector<CMDIChildWnd*> children = frame->GetMDIChildren();
  // Tabs of children that are gone.
  for (int i = static_cast<int>(m_windows.size()) - 1; i >= 0; --i) {
    // Running from the last tab down keeps the indexes still to be visited valid after an erase.
    const HWND w = m_windows[static_cast<size_t>(i)];
    const bool alive = std::any_of(children.begin(), children.end(), [w](CMDIChildWnd* c) { return c->m_hWnd == w; });
    if (!alive) {
      DeleteItem(i);
      m_windows.erase(m_windows.begin() + i);
    }
  }
  // New children at the end, in creation order; titles and icons kept up to date (a child
  // gets its icon after its frame is created).
  for (CMDIChildWnd* child : children) {
    const std::string title = TabText(child->GetWindowTextString());
    HICON icon = child->GetIcon(FALSE);
    if (icon == nullptr) icon = child->GetIcon(TRUE);
    const int image = ImageOf(icon);
    const int tab = TabOf(child->m_hWnd);
    if (tab < 0) {
      TCITEM item;
      item.mask = TCIF_TEXT | TCIF_IMAGE | TCIF_PARAM;
      item.text = title;
      item.iImage = image;
      item.lParam = static_cast<LPARAM>(child->m_hWnd);
      InsertItem(GetItemCount(), item);
      m_windows.push_back(child->m_hWnd);
    } else {
      TCITEM item;
      item.mask = TCIF_TEXT | TCIF_IMAGE;
      GetItem(tab, &item);
      UINT changed = 0;
      // Both sides have their ampersands doubled, so an unchanged "Date & Time" equals the stored
      // "Date && Time" and causes no SetItem on each tick.
      if (item.text != title) changed |= TCIF_TEXT;
      if (item.iImage != image) changed |= TCIF_IMAGE;
      if (changed != 0) {
        item.mask = changed;
        item.text = title;
        item.iImage = image;
        SetItem(tab, item);
      }
    }
  }
  if (CMDIChildWnd* active = frame->MDIGetActive()) {
    const int tab = TabOf(active->m_hWnd);
    if (tab >= 0 && tab != GetCurSel()) SetCurSel(tab);
  }
  if (m_client->WasResized()) {
    // Cleared before the layout, so that a resize noted during RecalcLayout stays set for the next
    // refresh.
    m_client->ClearResized();
    frame->RecalcLayout();
  }
}

void CMDITabCtrl::OnTimer(UINT_PTR id) {
  if (id == kRefreshTimer) {
    Refresh();
    return;
  }
  CTabCtrl::OnTimer(id);
}

void CMDITabCtrl::OnSelChange() {
  const HWND w = WindowOf(GetCurSel());
  CWnd* child = CWnd::FromHandle(w);
  CMDIFrameWnd* frame = m_client != nullptr ? m_client->GetFrame() : nullptr;
  if (child == nullptr || frame == nullptr) return;  // a window already gone: the next refresh drops it
  frame->MDIActivate(child);
  frame->RecalcLayout();
}

void CMDITabCtrl::OnDoubleClick(POINT point) {
  const HWND w = WindowOf(HitTest(point));
  CWnd* child = CWnd::FromHandle(w);
  CMDIFrameWnd* frame = m_client != nullptr ? m_client->GetFrame() : nullptr;
  if (child == nullptr || frame == nullptr) return;
  BOOL maximized = FALSE;
  CMDIChildWnd* active = frame->MDIGetActive(&maximized);
  // Restores when the tab's child is both active and maximized; the tab of any other child
  // maximizes it.
  if (active == child && maximized) {
    frame->MDIRestore(child);
  } else {
    frame->MDIMaximize(child);
  }
}

LRESULT CMDITabCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_LBUTTONDBLCLK) {
    // The point is packed as two signed 16-bit halves, x in the low one; without the casts to
    // short, 0xFFFF would read as 65535 instead of -1.
    OnDoubleClick(POINT{static_cast<short>(lParam & 0xFFFF), static_cast<short>((lParam >> 16) & 0xFFFF)});
    return 0;
  }
  return CTabCtrl::WindowProc(message, wParam, lParam);
}

BOOL CMDITabCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message == WM_NOTIFY && lParam != 0 && reinterpret_cast<const NMHDR*>(lParam)->code == TCN_SELCHANGE) {
    OnSelChange();
    return TRUE;
  }
  return CTabCtrl::OnChildNotify(message, wParam, lParam, result);
}
