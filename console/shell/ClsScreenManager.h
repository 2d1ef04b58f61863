// The screen manager: opens a settings screen by id (or brings the open one to the front),
// forgets a screen when its view goes, asks the open screens for changes, commits and closes
// them all, ends the registered dialogs and broadcasts notices to every open screen. The open
// screens are those registered with the window manager; it keeps no list of its own.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "platform/base/Types.h"

class CWnd;
class CScrollView;

// What a screen that wrote an item tells the others: a copy travels with every notice, so
// nothing points into the sending view (which may be gone when the notice arrives).
struct SItemChange {
  DWORD itemId = 0;
  int senderScreenId = 0;       // 0 when not sent by a screen
  LPARAM value = 0;             // a number of the sender's choosing, passed on unchanged
  std::vector<BYTE> bytes;      // bytes the sender chose to pass (its own layout), may be empty
};

class CClsScreenManager {
 public:
  CClsScreenManager() = default;
  CClsScreenManager(const CClsScreenManager&) = delete;
  CClsScreenManager& operator=(const CClsScreenManager&) = delete;

  // 1 when the screen was opened or activated; 0 when it is not offered at the current level
  // or no frame could be made.
  int OpenScreen(int screenId, int controlId);
  int GetPendingScreenId() const { return m_pendingScreenId; }
  int GetPendingControlId() const { return m_pendingControlId; }
  // Called by a screen's view when its window is destroyed.
  void CloseScreen(int screenId);

  // 1 when a queried screen is changed or holds invalid input. list[i] is i, or -1 for a screen
  // holding invalid input, in registry order. screenId 0 asks every screen.
  int QueryScreensChanged(std::vector<int>& list, int screenId);
  int AnyScreenChanged(int screenId);
  // 1 when every screen committed or none was changed; 0 at the first refusal.
  int CommitAllScreens();
  // 1 when all screens were closed; 0 when one refused its commit (it and the screens after it
  // stay open). A forced close commits nothing.
  int CloseAllScreens(BOOL forced);
  // kind 0 every registered dialog; 1 all but key 1 and keys 4101 to 4105.
  void CloseAllDialogs(int kind);

  // Posts WM_SCREEN_ITEMCHANGED (wParam the item id, lParam a notice number) to every open
  // screen, the sender included; each screen takes its copy with TakeItemChange.
  void BroadcastItemChanged(DWORD itemId, LPARAM value);
  void BroadcastItemChanged(const SItemChange& change);
  // The notice of a WM_SCREEN_ITEMCHANGED's lParam; none when it is unknown or expired.
  std::optional<SItemChange> TakeItemChange(LPARAM notice) const;
  void BroadcastReloadTexts();

  // Scrolls a form view so that the rectangle (screen coordinates) is visible.
  void ScrollIntoView(const RECT& rect, CScrollView* view);
  void SnapCursorToButton(const RECT& rect);
  // WM_MDIACTIVATE with the frame to its MDI client.
  static void ActivateMdiChild(CWnd* frame);

  // The commit order: indexes of list sorted ascending by value (an exchange sort that keeps
  // equal values in a fixed order, so that screens with invalid input come first).
  static std::vector<int> CommitOrder(const std::vector<int>& list);

 private:
  int CommitOne(HWND view);

  int m_pendingScreenId = 0;
  int m_pendingControlId = 0;
  // Notices recently broadcast; the oldest go when more are kept than any screen can miss.
  struct SNotice {
    LPARAM number;
    SItemChange change;
  };
  std::deque<SNotice> m_notices;
  LPARAM m_lastNotice = 0;
};
