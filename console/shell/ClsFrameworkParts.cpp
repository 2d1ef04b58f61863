// The framework as the shell's screen part, and the screen host behind it.
#include "console/shell/ClsFrameworkParts.h"

#include "console/shell/ClsModalStack.h"

#include "console/core/ClsSystemData.h"
#include "console/shell/ChildFrm.h"
#include "console/shell/ScreenProtocol.h"
#include "console/shell/ScreenTable.h"
#include "platform/ui/App.h"

// Answers the child frames and views by passing their calls on to the window manager, the screen
// manager, the data manager or an application hook. Each hook is tested first, so a missing one
// gives a neutral answer such as null or 0 instead of a call on an empty function.
// CClsFrameworkParts owns the managers and this host, and installs the host globally when
// constructed. Help, node checks and item texts go through the parts' virtual methods, so a
// derived class's overrides serve the screens too.
class CClsFrameworkParts::CHost : public CClsScreenHost {
 public:
  explicit CHost(CClsFrameworkParts& parts) : m_parts(parts) {}
  CClsWindowManager& GetWindowManager() override { return m_parts.m_windows; }
  CClsScreenManager& GetScreenManager() override { return m_parts.m_screens; }
  CMDIFrameWnd* GetMainFrame() override { return Hooks().mainFrame ? Hooks().mainFrame() : nullptr; }
  CDocument* NewScreenDocument() override { return Hooks().newScreenDocument ? Hooks().newScreenDocument() : nullptr; }
  int ReadItems(const CClsItemIdList& ids, void* buffer, BOOL shown) override {
    return Hooks().dataManager ? Hooks().dataManager->ReadItems(ids, buffer, shown) : 0;
  }
  int WriteItems(const CClsItemIdList& ids, const void* buffer, BOOL shown) override {
    return Hooks().dataManager ? Hooks().dataManager->WriteItems(ids, buffer, shown) : 0;
  }
  BOOL TakeLastError(int& resultCode, int& place) override {
    return Hooks().dataManager ? Hooks().dataManager->TakeLastError(resultCode, place) : FALSE;
  }
  int GetItemSize(DWORD itemId) const override {
    return Hooks().dataManager ? Hooks().dataManager->GetCurrentStore().GetItemSize(itemId) : 0;
  }
  // Without the hook the major version counts as 1, not 0.
  int GetDataMajorVersion() const override { return Hooks().dataMajorVersion ? Hooks().dataMajorVersion() : 1; }
  void PostCommError(int resultCode, int siteCode) override {
    // Posted, not sent: the caller carries on and the main frame handles the error later from its
    // message queue. Without a main frame the error is dropped.
    if (CMDIFrameWnd* main = GetMainFrame()) {
      main->PostMessage(WM_COMM_ERROR, static_cast<WPARAM>(resultCode), static_cast<LPARAM>(siteCode));
    }
  }
  void RebuildMenuBar() override {
    if (Hooks().rebuildMenuBar) Hooks().rebuildMenuBar();
  }
  void RescrollTabStrip() override {
    if (Hooks().rescrollTabStrip) Hooks().rescrollTabStrip();
  }
  void OnScreenOpened(int screenId) override {
    if (Hooks().screenOpenedOrClosed) Hooks().screenOpenedOrClosed(screenId, true);
  }
  void OnScreenClosed(int screenId) override {
    if (Hooks().screenOpenedOrClosed) Hooks().screenOpenedOrClosed(screenId, false);
  }
  IconHandle* GetScreenIcon(int screenId) override { return Hooks().screenIcon ? Hooks().screenIcon(screenId) : nullptr; }
  // The screen's node (screen id + 1000) as the menus and the side menu bar ask for it.
  int IsScreenOffered(int screenId) override {
    // Kind 0 with the offset gives, for example, node 2101 for screen 1101. Level 1 is assumed
    // when there is no level hook.
    return m_parts.IsNodeShown(0, screenId + 1000, Hooks().level ? Hooks().level() : 1);
  }
  void ShowHelp(int helpId) override { m_parts.ShowHelp(helpId); }
  int GetItemTexts(int screenId, int noteKey, std::string& number, std::string& title) override {
    return m_parts.GetProgramItemTexts(screenId, noteKey, number, title);
  }

 private:
  const SFrameworkHooks& Hooks() const { return m_parts.m_hooks; }
  CClsFrameworkParts& m_parts;
};

// CHost only stores the reference to this object, so it can be built while the constructor is
// still running. The parts constructed last provide the host in force.
CClsFrameworkParts::CClsFrameworkParts(SFrameworkHooks hooks)
    : m_hooks(std::move(hooks)), m_host(std::make_unique<CHost>(*this)) {
  CClsScreenHost::Set(m_host.get());
}

CClsFrameworkParts::CClsFrameworkParts(SFrameworkHooks hooks, unsigned int dpi)
    : m_hooks(std::move(hooks)), m_windows(dpi), m_host(std::make_unique<CHost>(*this)) {
  CClsScreenHost::Set(m_host.get());
}

CClsFrameworkParts::~CClsFrameworkParts() {
  // Cleared only if this host is still the installed one, so that destroying older parts does not
  // remove the host of newer ones.
  if (CClsScreenHost::Get() == m_host.get()) CClsScreenHost::Set(nullptr);
}

CClsScreenHost& CClsFrameworkParts::GetScreenHost() { return *m_host; }

int CClsFrameworkParts::OpenScreen(int screenId, int controlId) {
  // A screen of the table whose view this build does not hold says so instead of opening nothing.
  // A screen listed without any view (1101) opens a frame that closes itself, without a word.
  const SScreenRow* row = FindScreenRow(screenId);
  // An id that is not in the table passes this check and is left to the screen manager.
  if (row && row->view && !CChildFrame::GetScreenViewClass(screenId)) {
    TellNotAvailable("This settings screen is");
    return 0;
  }
  return m_screens.OpenScreen(screenId, controlId);
}

int CClsFrameworkParts::GetOpenScreenCount() const {
  std::vector<int> ids;
  std::vector<HWND> views;
  // The lists are filled only because the call requires them; its return value is the count.
  return m_windows.GetOpenScreens(ids, views);
}

int CClsFrameworkParts::GetCurrentScreenId() const {
  // Stays 0 when the window manager reports no current screen.
  int id = 0;
  HWND view = 0;
  m_windows.GetCurrentScreen(id, view);
  return id;
}

BOOL CClsFrameworkParts::AnyScreenChanged() { return m_screens.AnyScreenChanged(0) ? TRUE : FALSE; }

BOOL CClsFrameworkParts::CommitChangedScreens() { return m_screens.CommitAllScreens() ? TRUE : FALSE; }

BOOL CClsFrameworkParts::CloseAllScreens(BOOL commit, BOOL forced) {
  // The two flags become one: commit TRUE with forced FALSE passes FALSE, and the other three
  // combinations pass TRUE. Forced therefore overrides a wish to commit.
  return m_screens.CloseAllScreens(forced || !commit ? TRUE : FALSE) ? TRUE : FALSE;
}

int CClsFrameworkParts::RegisterDialog(int key, HWND dialog) { return m_windows.RegisterDialog(key, dialog); }

void CClsFrameworkParts::UnregisterDialog(int key, int serial) { m_windows.UnregisterDialog(key, serial); }

int CClsFrameworkParts::GetRegisteredDialogCount() const {
  std::vector<int> keys;
  std::vector<HWND> dialogs;
  return m_windows.GetOpenDialogs(keys, dialogs);
}

BOOL CClsFrameworkParts::IsDialogRegistered(int key) const {
  std::vector<int> keys;
  std::vector<HWND> dialogs;
  m_windows.GetOpenDialogs(keys, dialogs);
  for (int k : keys) {
    if (k == key) return TRUE;
  }
  return FALSE;
}

void CClsFrameworkParts::EndRegisteredDialogs(BOOL ordinary) {
  // The dialogs screens run, nested ones of one key too, and then those registered otherwise.
  CClsModalStack::Instance().EndAll(ordinary != FALSE);
  m_screens.CloseAllDialogs(ordinary ? 1 : 0);
}

// The window manager reports success as 0, which is turned into TRUE here.
BOOL CClsFrameworkParts::LoadScreenHelp(const std::string& path) { return m_windows.LoadScreenHelp(path) == 0; }

BOOL CClsFrameworkParts::ReadPlacement(int key, WINDOWPLACEMENT& placement) {
  // Other keys are refused before the window manager is asked, and the caller's placement stays
  // untouched.
  if (key != 1 && key != 2) return FALSE;
  WINDOWPLACEMENT stored;
  m_windows.LoadWindowPlacement(stored, key);
  // A show command, right and bottom edge that are all zero mean that nothing is stored. One
  // nonzero value among them is enough to accept the placement, for example showCmd 1 with an
  // empty rectangle.
  if (stored.showCmd == 0 && stored.rcNormalPosition.right == 0 && stored.rcNormalPosition.bottom == 0) return FALSE;
  placement = stored;
  return TRUE;
}

BOOL CClsFrameworkParts::WritePlacement(int key, const WINDOWPLACEMENT& placement) {
  // The same two keys as in ReadPlacement, so whatever is written here can be asked for again.
  if (key != 1 && key != 2) return FALSE;
  m_windows.SaveWindowPlacement(placement, key);
  return TRUE;
}

int CClsFrameworkParts::GetProgramItemTexts(int, int, std::string& number, std::string& title) {
  // Both texts are emptied so that a caller reusing its strings does not show those of an earlier
  // screen.
  number.clear();
  title.clear();
  return 0;
}
