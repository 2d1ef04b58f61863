// What the screen framework (child frames, window and screen managers, settings views) needs of
// the application object and its main frame, as one small interface that the shell implements;
// tests install a double. Mode, level, model, PBX kind and the text table come through
// CClsAppServices (console/core/ClsAppServices.h).
#pragma once

#include <string>

#include "platform/base/Types.h"

class CClsItemIdList;
class CClsScreenManager;
class CClsWindowManager;
class CDocument;
class CMDIFrameWnd;
struct IconHandle;

class CClsScreenHost {
 public:
  virtual ~CClsScreenHost() = default;

  // The application's two managers (members of the application object).
  virtual CClsWindowManager& GetWindowManager() = 0;
  virtual CClsScreenManager& GetScreenManager() = 0;

  // The main frame, whose MDI client holds the screens' child frames; nullptr while there is none.
  virtual CMDIFrameWnd* GetMainFrame() = 0;
  // A new screen document in a new child frame with the placeholder view (the console's document
  // template: document, CChildFrame, CViewFormBase). nullptr when it could not be made.
  virtual CDocument* NewScreenDocument() = 0;

  // The system data manager (CClsSystemData): items by id, back to back in list order.
  // 1 done; 0 failed or cancelled (already reported when `shown`); -1 communication failure.
  virtual int ReadItems(const CClsItemIdList& ids, void* buffer, BOOL shown) = 0;
  virtual int WriteItems(const CClsItemIdList& ids, const void* buffer, BOOL shown) = 0;
  // Hands over the last (result code, place) of a -1 and clears it; TRUE when one was set.
  virtual BOOL TakeLastError(int& resultCode, int& place) = 0;
  // The size of an item in the size table in force; 0 when the table does not hold it.
  virtual int GetItemSize(DWORD itemId) const = 0;
  // The major number of the data version in force (1, 2 ...).
  virtual int GetDataMajorVersion() const = 0;

  // Posts WM_COMM_ERROR (wParam the result code, lParam the reporting site) to the main frame.
  virtual void PostCommError(int resultCode, int siteCode) = 0;
  // The main frame rebuilds its menu bar (the first screen opened, the last one closed).
  virtual void RebuildMenuBar() = 0;
  // The tab strip scrolls back after a screen closed.
  virtual void RescrollTabStrip() = 0;
  // A screen registered (its view loaded) or went away: the side menu bar and the tab strip
  // follow the open screens.
  virtual void OnScreenOpened(int screenId) = 0;
  virtual void OnScreenClosed(int screenId) = 0;
  // The icon of a screen's group, for its frame and its tab; nullptr for none.
  virtual IconHandle* GetScreenIcon(int screenId) = 0;

  // 1 when the screen is offered at the current level (feature table, PBX kind, customisation):
  // the same check as the menus and the side menu bar make, for screens opened by other screens.
  virtual int IsScreenOffered(int screenId) = 0;
  // Opens the help page of a screen or dialog id; nothing when none is listed.
  virtual void ShowHelp(int helpId) = 0;
  // The program list's programming number and item title of (screen id, note key); 0 and both
  // empty when the list has no row.
  virtual int GetItemTexts(int screenId, int noteKey, std::string& number, std::string& title) = 0;

  // The one instance (none until the shell, or a test, installs it). The caller keeps ownership.
  static CClsScreenHost* Get();
  static void Set(CClsScreenHost* host);
};
