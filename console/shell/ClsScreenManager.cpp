// The screen manager and the screen protocol's senders.
#include "console/shell/ClsScreenManager.h"

#include <algorithm>

#include "console/shell/ClsScreenHost.h"
#include "console/shell/ClsWindowManager.h"
#include "console/shell/ScreenProtocol.h"
#include "platform/ui/App.h"
#include "platform/ui/CommonDialogs.h"

namespace {

// More notices than this are never waiting at once (one per written item and open screen).
constexpr std::size_t kNoticesKept = 256;

// Callers need a single null test for both an empty handle and a failed lookup.
CWnd* Window(HWND h) { return h ? CWnd::FromHandle(h) : nullptr; }

CClsWindowManager* Windows() {
  CClsScreenHost* host = CClsScreenHost::Get();
  return host ? &host->GetWindowManager() : nullptr;
}

}  // namespace

int CClsScreenManager::OpenScreen(int screenId, int controlId) {
  CClsScreenHost* host = CClsScreenHost::Get();
  if (!host || !host->IsScreenOffered(screenId)) return 0;
  CClsWindowManager& windows = host->GetWindowManager();
  if (CWnd* view = Window(windows.FindScreen(screenId))) {
    // The cast through LPARAM widens the id with its sign, so a negative control id survives the
    // trip in the unsigned WPARAM.
    view->PostMessage(WM_SCREEN_ACTIVATE, static_cast<WPARAM>(static_cast<LPARAM>(controlId)), 0);
    if (CFrameWnd* frame = view->GetParentFrame()) {
      if (frame->IsIconic()) frame->ShowWindow(SW_RESTORE);
    }
    return 1;
  }
  // NewScreenDocument takes no arguments, so the two ids must be in the members before it is
  // called.
  m_pendingScreenId = screenId;
  m_pendingControlId = controlId;
  CDocument* doc = host->NewScreenDocument();
  std::vector<int> ids;
  std::vector<HWND> views;
  if (windows.GetOpenScreens(ids, views) == 0) host->RebuildMenuBar();
  return doc ? 1 : 0;
}

void CClsScreenManager::CloseScreen(int screenId) {
  CClsScreenHost* host = CClsScreenHost::Get();
  if (!host) return;
  CClsWindowManager& windows = host->GetWindowManager();
  // A repeated call for the same screen stops here, so the host is told of a closing once.
  // Unregistering before the count below keeps this screen out of it.
  if (!windows.FindScreen(screenId)) return;
  windows.UnregisterScreen(screenId);
  windows.ClearCurrentScreen(screenId);
  std::vector<int> ids;
  std::vector<HWND> views;
  const int left = windows.GetOpenScreens(ids, views);
  host->RescrollTabStrip();
  host->OnScreenClosed(screenId);
  if (left == 0) host->RebuildMenuBar();
}

// Puts one element in the list for each open screen: its position, or -1 when it answers with a
// negative value. Answers of 1, 0 and -1 from three screens give {0, 1, -1} and a result of 1,
// since 0 also means changed. Screens filtered out by screenId keep their position, so list
// elements still line up with the register.
int CClsScreenManager::QueryScreensChanged(std::vector<int>& list, int screenId) {
  list.clear();
  CClsWindowManager* windows = Windows();
  if (!windows) return 0;
  std::vector<int> ids;
  std::vector<HWND> views;
  const int n = windows->GetOpenScreens(ids, views);
  bool any = false;
  for (int i = 0; i < n; ++i) {
    list.push_back(i);
    if (screenId != 0 && ids[static_cast<std::size_t>(i)] != screenId) continue;
    CWnd* view = Window(views[static_cast<std::size_t>(i)]);
    if (!view) continue;
    const LRESULT answer = view->SendMessage(WM_SCREEN_QUERYCHANGED);
    if (answer == 0) {
      any = true;
    } else if (answer < 0) {
      list.back() = -1;
      any = true;
    }
  }
  return any ? 1 : 0;
}

int CClsScreenManager::AnyScreenChanged(int screenId) {
  std::vector<int> list;
  return QueryScreensChanged(list, screenId);
}

// Sorts a copy of the values in ascending order by exchanges, moving the positions along, and
// returns the positions. {0, 1, -1} gives {2, 0, 1}: the screen marked -1 goes first, the others
// follow in register order.
std::vector<int> CClsScreenManager::CommitOrder(const std::vector<int>& list) {
  std::vector<int> values = list;
  std::vector<int> order(list.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  for (std::size_t i = 0; i < values.size(); ++i) {
    for (std::size_t p = 0; p < values.size(); ++p) {
      if (values[i] < values[p]) {
        std::swap(values[i], values[p]);
        std::swap(order[i], order[p]);
      }
    }
  }
  return order;
}

void CClsScreenManager::ActivateMdiChild(CWnd* frame) {
  if (!frame || !frame->GetParent()) return;
  frame->GetParent()->SendMessage(WM_MDIACTIVATE, static_cast<WPARAM>(frame->m_hWnd), 0);
}

int CClsScreenManager::CommitOne(HWND viewHandle) {
  CWnd* view = Window(viewHandle);
  if (!view) return 1;
  view->SendMessage(WM_SCREEN_PRECOMMIT);
  if (CFrameWnd* frame = view->GetParentFrame()) ActivateMdiChild(frame);
  // The handle is looked up again because the pre-commit message or the activation may have
  // destroyed the view; a view that is gone counts as committed.
  view = Window(viewHandle);
  if (!view) return 1;
  return view->SendMessage(WM_SCREEN_COMMIT, 2) == 0 ? 1 : 0;
}

int CClsScreenManager::CommitAllScreens() {
  CClsWindowManager* windows = Windows();
  if (!windows) return 1;
  std::vector<int> ids;
  std::vector<HWND> views;
  windows->GetOpenScreens(ids, views);
  std::vector<int> list;
  if (!QueryScreensChanged(list, 0)) return 1;
  // Once one screen has changed, every open screen is sent the commit, unchanged ones included.
  // The positions index views fetched before the query, so the register must not change between
  // the two. The first refusal stops the loop, and screens committed earlier stay committed.
  for (int i : CommitOrder(list)) {
    if (!CommitOne(views[static_cast<std::size_t>(i)])) return 0;
  }
  return 1;
}

// Unforced, with at least one change, each screen is committed and closed before the next one is
// touched. A refused commit therefore returns 0 with the earlier screens already closed. A forced
// close neither asks nor commits.
int CClsScreenManager::CloseAllScreens(BOOL forced) {
  CClsWindowManager* windows = Windows();
  if (!windows) return 1;
  std::vector<int> ids;
  std::vector<HWND> views;
  const int n = windows->GetOpenScreens(ids, views);
  bool changed = false;
  std::vector<int> order(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) order[static_cast<std::size_t>(i)] = i;
  if (!forced) {
    std::vector<int> list;
    changed = QueryScreensChanged(list, 0) != 0;
    if (changed) order = CommitOrder(list);
  }
  for (int i : order) {
    const HWND h = views[static_cast<std::size_t>(i)];
    if (changed && !CommitOne(h)) return 0;
    // Resolved only after the commit, which may have closed the window itself.
    auto* view = dynamic_cast<CView*>(Window(h));
    if (!view) continue;
    if (CDocument* doc = view->GetDocument()) {
      doc->OnCloseDocument();
    } else if (CFrameWnd* frame = view->GetParentFrame()) {
      frame->DestroyWindow();
    }
  }
  return 1;
}

void CClsScreenManager::CloseAllDialogs(int kind) {
  CClsWindowManager* windows = Windows();
  if (!windows) return;
  std::vector<int> keys;
  std::vector<HWND> dialogs;
  windows->GetOpenDialogs(keys, dialogs);
  // Negating the keys turns the ascending sort into highest key first: keys 1, 100 and 4101 are
  // handled as 4101, 100, 1.
  std::vector<int> negated;
  for (int k : keys) negated.push_back(-k);
  for (int i : CommitOrder(negated)) {
    const int key = keys[static_cast<std::size_t>(i)];
    if (kind == 1 && (key == 1 || (key >= 4101 && key <= 4105))) continue;
    CWnd* dialog = Window(dialogs[static_cast<std::size_t>(i)]);
    if (!dialog) continue;
    if (key == 3 || key == 100) {
      dialog->SendMessage(WM_COMM_ERROR, 0, 0);
    } else {
      // The common file and colour dialogs are dialogs of this layer too: they take IDCANCEL
      // themselves (there is no separate visible parent window).
      dialog->SendMessage(WM_COMMAND, IDCANCEL, 0);
    }
  }
}

void CClsScreenManager::BroadcastItemChanged(DWORD itemId, LPARAM value) {
  SItemChange change;
  change.itemId = itemId;
  change.value = value;
  BroadcastItemChanged(change);
}

void CClsScreenManager::BroadcastItemChanged(const SItemChange& change) {
  CClsWindowManager* windows = Windows();
  if (!windows) return;
  // The message carries only the item id and this number; a receiver gets the full change by
  // passing the number to TakeItemChange. The notice must be queued before anything is posted, and
  // the 257th pushes out the first.
  const LPARAM number = ++m_lastNotice;
  m_notices.push_back(SNotice{number, change});
  while (m_notices.size() > kNoticesKept) m_notices.pop_front();
  std::vector<int> ids;
  std::vector<HWND> views;
  windows->GetOpenScreens(ids, views);
  for (HWND h : views) {
    if (CWnd* view = Window(h)) view->PostMessage(WM_SCREEN_ITEMCHANGED, change.itemId, number);
  }
}

// Copies the change and leaves the notice queued, because one number is posted to every open view.
// A number already pushed out gives nullopt.
std::optional<SItemChange> CClsScreenManager::TakeItemChange(LPARAM notice) const {
  for (const SNotice& n : m_notices) {
    if (n.number == notice) return n.change;
  }
  return std::nullopt;
}

void CClsScreenManager::BroadcastReloadTexts() {
  CClsWindowManager* windows = Windows();
  if (!windows) return;
  std::vector<int> ids;
  std::vector<HWND> views;
  windows->GetOpenScreens(ids, views);
  for (HWND h : views) {
    if (CWnd* view = Window(h)) view->PostMessage(WM_SCREEN_RELOADTEXTS);
  }
}

// Works out the distances once, in screen coordinates, then counts them down by the nominal page
// and line sizes without measuring the view again. Positive dL and dT call for scrolling left and
// up, negative dR and dB for right and down. With R at 400, a target ending at 450, pages of 40
// and lines of 10, dR is -50: one page right leaves -10, one line right leaves 0.
void CClsScreenManager::ScrollIntoView(const RECT& target, CScrollView* view) {
  if (!view || !view->m_hWnd) return;
  RECT w;
  view->GetWindowRect(&w);
  if (w.right - w.left <= 0 || w.bottom - w.top <= 0) return;
  const LONG L = w.left + 1;
  const LONG T = w.top + 1;
  const LONG R = w.right - 21;
  const LONG B = w.bottom - 21;
  const LONG a = target.left, b = target.top, c = target.right, d = target.bottom;
  LONG dL = L - a, dT = T - b, dR = R - c, dB = B - d;
  const bool fits = (c - a) < (R - L) && (d - b) < (B - T);
  if (!fits) {
    // Only the top-left corner counts: bring it inside the visible area.
    dL = a < L ? L - a : 0;
    dR = a > R ? R - a : 0;
    dT = b < T ? T - b : 0;
    dB = b > B ? B - b : 0;
  }
  int mapMode = 0;
  SIZE total, page, line;
  view->GetDeviceScrollSizes(mapMode, total, page, line);
  // A size of 0 would leave the remaining distance unchanged and the loops below would never end,
  // hence the minimum of 1.
  const LONG pageX = std::max<LONG>(page.cx, 1), pageY = std::max<LONG>(page.cy, 1);
  const LONG lineX = std::max<LONG>(line.cx, 1), lineY = std::max<LONG>(line.cy, 1);
  const HWND self = view->m_hWnd;
  auto step = [&](UINT message, UINT lineCode, UINT pageCode, LONG& remaining, LONG pageSize, LONG lineSize) {
    const LONG left = remaining < 0 ? -remaining : remaining;
    const bool byLine = left <= pageSize;
    // Scrolling can destroy the view, so it is checked before each message; the countdown goes on
    // regardless and the loops still finish.
    if (CWnd::FromHandle(self) == view) view->SendMessage(message, byLine ? lineCode : pageCode, 0);
    const LONG by = byLine ? lineSize : pageSize;
    // The last step may overshoot zero. Each loop tests one sign only, so an overshoot ends it and
    // does not scroll back.
    remaining += remaining < 0 ? by : -by;
  };
  while (dR < 0) step(WM_HSCROLL, SB_LINERIGHT, SB_PAGERIGHT, dR, pageX, lineX);
  while (dL > 0) step(WM_HSCROLL, SB_LINELEFT, SB_PAGELEFT, dL, pageX, lineX);
  while (dB < 0) step(WM_VSCROLL, SB_LINEDOWN, SB_PAGEDOWN, dB, pageY, lineY);
  while (dT > 0) step(WM_VSCROLL, SB_LINEUP, SB_PAGEUP, dT, pageY, lineY);
}

void CClsScreenManager::SnapCursorToButton(const RECT& r) {
  // Starts as FALSE so that a failed query leaves the cursor where it is.
  BOOL snap = FALSE;
  SystemParametersInfo(SPI_GETSNAPTODEFBUTTON, 0, &snap, 0);
  if (snap) SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}
