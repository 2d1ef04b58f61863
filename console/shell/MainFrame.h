// The console's main window: a multiple-document frame with menus rebuilt for language and
// level, toolbar, status bar, the side menu bar and the tab strip of open screens; every
// main-window command, the communication failure handler, the file hand-over and the close.
#pragma once

#include <memory>
#include <string>

#include "console/shell/MDITabClient.h"
#include "console/shell/ShellTables.h"
#include "console/shell/SideMenuBar.h"
#include "platform/dock/SZBMDIFrameWndSizeDock.h"
#include "platform/ui/App.h"

class CFileDialog;
class CVRLMMainteConsoleApp;

class CMainFrame : public CSZBMDIFrameWndSizeDock {
 public:
  CMainFrame();
  ~CMainFrame() override;

  // --- bars and menus
  // The status bar, the toolbar, the side menu bar, the tab strip of open screens and the menu
  // bar: made once logon is done, while the frame is still hidden, so that nothing of them
  // delays the logon dialog; FALSE when one cannot be made.
  BOOL CreateBars();
  void InitSideBar();
  void RebuildMenuBar();
  void BuildSettingsMenu(CMenu* settings);
  void UpdateStatusBar(int modelFlag);
  void ShowSideBar(BOOL show);
  void AdjustSideBarForPbxKind();
  void UpdateDateTimeNode();
  void UpdateChargeFolder();
  int FindFolder(int id) const;
  void RescrollTabStrip() { m_tabClient.Rescroll(); }
  HICON GetScreenIcon(int screenId) const;
  void UpdateFonts();
  // The toolbar's tips from the language texts.
  void CreateToolTips();
  // The state the enable rules look at.
  SShellState GetShellState() const;

  // --- commands shared with the failure and shutdown handling
  // 0 go on, 1 the save dialog was cancelled, 2 cancel.
  int PromptSaveChanges();
  void ResetToIdle(int ordinary);
  LRESULT OnCommFailure(WPARAM error, LPARAM place);
  void SetCommErrorSuppressed(int flag) { m_suppressed = flag; }
  CFileDialog* GetOpenFileDialog() const { return m_fileDialog; }
  // The desktop asks whether the session may end; TRUE allows it (and the console then closes).
  BOOL OnQueryEndSession(bool mayAsk);

  CSideMenuBar& GetSideBar() { return m_sideBar; }
  CMDITabClient& GetTabClient() { return m_tabClient; }
  CStatusBar& GetStatusBar() { return m_status; }
  CToolBar& GetToolBar() { return m_toolBar; }
  int IsLargeIcons() const { return m_largeIcons; }
  // The MDI area: the frame's central part is the column of the tab strip and the area, and the
  // frame's layout must size the area alone (the column's layout places both).
  QWidget* GetClientWidget() const override;

  // Commands (public for the tests, which drive them as the menus do).
  void OnFileNew();
  void OnFileOpen();
  void OnFileClose();
  void OnFileSave();
  void OnFileSaveAs();
  void OnTransferToPbx();
  void OnTransferFromPbx();
  void OnConnect();
  void OnDisconnect();

 protected:
  int OnCreate(CREATESTRUCT* cs) override;
  BOOL DestroyWindow() override;
  void OnClose() override;
  void OnTimer(UINT_PTR id) override;
  void OnSize(UINT kind, int cx, int cy) override;
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  void OnUpdateCommand(CCmdUI* cmdUi);
  void OnProgramList();
  void OnPrint();
  void OnPrintAll();
  void OnExit();
  void OnProfileSetup();
  void OnLanguage();
  void OnInstallerLevel();
  void OnUserLevel();
  void OnScreenCustomize();
  void OnMaintenance(UINT id);
  void OnOneItemAction(UINT id);
  void OnHelp();
  void OnAbout();
  void OnToolbar();
  void OnWindowCommand(UINT id);
  void OnScreenCommand(UINT id);
  LRESULT OnOpenHandoverFile(WPARAM wParam, LPARAM lParam);
  LRESULT OnSideBarSmallIcons(WPARAM wParam, LPARAM lParam);
  LRESULT OnSideBarLargeIcons(WPARAM wParam, LPARAM lParam);
  LRESULT OnOutBarNotify(WPARAM wParam, LPARAM lParam);
  LRESULT OnHiddenMessage(UINT message, WPARAM wParam);
  LRESULT OnHidden1001(WPARAM w, LPARAM) { return OnHiddenMessage(1001, w); }
  LRESULT OnHidden1002(WPARAM w, LPARAM) { return OnHiddenMessage(1002, w); }
  LRESULT OnHidden1003(WPARAM w, LPARAM) { return OnHiddenMessage(1003, w); }
  LRESULT OnHidden1004(WPARAM w, LPARAM) { return OnHiddenMessage(1004, w); }
  LRESULT OnHidden1005(WPARAM w, LPARAM) { return OnHiddenMessage(1005, w); }
  LRESULT OnHidden1006(WPARAM w, LPARAM) { return OnHiddenMessage(1006, w); }
  LRESULT OnHidden1007(WPARAM w, LPARAM) { return OnHiddenMessage(1007, w); }

  DECLARE_MESSAGE_MAP()

 private:
  CVRLMMainteConsoleApp& App() const;
  std::string Text(UINT number) const;
  int Ask(int buttonSet, const std::string& text);
  // Runs a file dialog, remembered as the open one while it runs; the path chosen or empty.
  std::string RunFileDialog(BOOL open, DWORD flags, UINT filterText, const std::string& proposal);
  void FinishIdle();
  void SavePlacements();
  void WriteIconSize();
  LRESULT OnLibraryAnswer(WPARAM error, LPARAM place);
  void RelabelForIconSize();
  void AddFolderAt(int index, int folder);
  void AddItem(int folderIndex, int node, int position);
  std::string SideLabel(const SShellNode& node, int number) const;
  void RunFailureCleanup(UINT_PTR id);
  // The first pane takes what the others leave of a frame wider than the three panes.
  void FitStatusPanes(int cx);

  CToolBar m_toolBar;
  CStatusBar m_status;
  CImageList m_toolImages;
  CSideMenuBar m_sideBar;
  CMDITabClient m_tabClient;
  std::unique_ptr<CFont> m_font;
  int m_largeIcons = 1;
  int m_suppressed = 0;
  int m_screensClosed = 0;
  CFileDialog* m_fileDialog = nullptr;
  int m_firstPaneWidth = 550;
  bool m_scaledPanes = false;  // the two right panes at the display's scale (FitStatusPanes)
  bool m_barsMade = false;
};
