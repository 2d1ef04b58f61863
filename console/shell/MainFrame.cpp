// The main frame: creation, menus, toolbar, status bar and the side menu bar.
#include "console/shell/MainFrame.h"

#include <QGuiApplication>
#include <QSessionManager>
#include <QTimer>
#include <QWidget>

#include "console/core/ClsAppServices.h"
#include "console/core/ClsRegistry.h"
#include "console/shell/ShellCommands.h"
#include "console/shell/VRLMMainteConsoleApp.h"
#include "platform/dock/DockDefs.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/Dc.h"

namespace {

// Creates the main window and keeps its menu, toolbar, status bar and side bar in line with the
// application's state. OnCreate sets the size, font and session hook; CreateBars makes the bars
// later, and until then the menu bar is held back. The menu, status and side bar methods read
// mode, access level, PBX type and data version afresh from the application object, so they have
// to run again after one of these changes. Side bar folders and items carry shell node numbers as
// their data, and clicks are turned into screens through those numbers.
DWORD ReadUserNumber(const char* name, DWORD fallback) {
  CClsRegistry r;
  DWORD v = fallback;
  if (r.Open(HKEY_CURRENT_USER, kProgramKey, 0) == ERROR_SUCCESS && r.GetDword(name, v) == ERROR_SUCCESS) return v;
  return fallback;
}


// Menu texts of resource 128 by command (popups by their first command's neighbour below).
struct SMenuText {
  UINT id;
  UINT text;
  // Shown after the text as a shortcut, so 'N' gives "Ctrl+N"; 0 adds none. RebuildMenuBar uses it
  // for the label alone.
  char accel;
};
constexpr SMenuText kMenuTexts[] = {
    {ID_CMD_NEW, 10003, 'N'}, {ID_CMD_OPEN, 10004, 'O'}, {ID_CMD_CLOSE, 10005, 0}, {ID_CMD_SAVE, 10006, 'S'},
    {ID_CMD_SAVE_AS, 10007, 0}, {ID_CMD_TRANSFER_TO_PBX, 10008, 0}, {ID_CMD_TRANSFER_FROM_PBX, 10009, 0},
    {ID_CMD_PROGRAM_LIST, 10010, 'F'}, {ID_CMD_PRINT, 10011, 'P'}, {ID_CMD_PRINT_ALL, 10012, 0},
    {ID_CMD_EXIT, 10013, 0}, {ID_CMD_CONNECT, 10015, 0}, {ID_CMD_DISCONNECT, 10016, 0},
    {ID_CMD_PROFILE_SETUP, 10017, 0}, {ID_CMD_TOOLBAR, 10019, 0}, {ID_CMD_LANGUAGE, 10020, 0},
    {ID_CMD_INSTALLER_LEVEL, 10022, 0}, {ID_CMD_USER_LEVEL, 10023, 0}, {ID_CMD_SCREEN_CUSTOMIZE, 10024, 0},
    {ID_CMD_SOFTWARE_INSTALL, 10088, 0}, {ID_CMD_QUICK_SETUP, 10089, 0}, {ID_CMD_RESET_NORMAL, 10091, 0},
    {ID_CMD_RESET_DEFAULT, 10092, 0}, {ID_CMD_DATA_CLEAR, 10093, 0}, {ID_CMD_OGM_CLEAR, 10094, 0},
    {ID_CMD_BV_INITIALIZE, 10095, 0}, {ID_CMD_COUNTRY_SETTING, 10096, 0}, {ID_CMD_CASCADE, 10098, 0},
    {ID_CMD_TILE, 10099, 0}, {ID_CMD_TILE_VERT, 10100, 0}, {ID_CMD_HELP, 10102, 0}, {ID_CMD_ABOUT, 10103, 0},
};
// Popups by position in menu 128 and inside their parents.
constexpr UINT kTopPopupTexts[] = {10002, 10014, 10018, 10087, 10097, 10101};

// Customisation nodes of the View and Utility menus (kind 1) and their commands.
struct SMenuNode {
  // Number passed to IsNodeShown with kind 1 to ask whether the command is shown at the current
  // level.
  int node;
  UINT command;  // 0 for a popup
};
constexpr SMenuNode kUtilityNodes[] = {{4101, ID_CMD_SOFTWARE_INSTALL}, {4102, ID_CMD_QUICK_SETUP},
                                       {4104, ID_CMD_RESET_NORMAL},     {4105, ID_CMD_RESET_DEFAULT},
                                       {4106, ID_CMD_DATA_CLEAR},       {4107, ID_CMD_OGM_CLEAR},
                                       {4108, ID_CMD_BV_INITIALIZE},    {4109, ID_CMD_COUNTRY_SETTING}};

// A popup has no command id of its own, so it is recognised by a command it contains; GetMenuState
// answers 0xFFFFFFFF for an absent one. The position is written on success alone, which is why
// callers start it at -1.
CMenu* FindPopupWith(CMenu* menu, UINT id, int* position = nullptr) {
  for (int i = 0; i < menu->GetMenuItemCount(); ++i) {
    CMenu* sub = menu->GetSubMenu(i);
    if (sub != nullptr && sub->GetMenuState(id, MF_BYCOMMAND) != 0xFFFFFFFFu) {
      if (position) *position = i;
      return sub;
    }
  }
  return nullptr;
}

// Removes separators left at the start, at the end and doubled.
void TidySeparators(CMenu* menu) {
  for (int i = menu->GetMenuItemCount() - 1; i >= 0; --i) {
    // A separator is an item with neither a popup nor a command id.
    const bool sep = menu->GetSubMenu(i) == nullptr && menu->GetMenuItemID(i) == 0;
    if (!sep) continue;
    const bool first = i == 0;
    // The count is read again on each turn, so a run at the end goes completely: in "Close,
    // separator, separator" item 2 is last and is deleted, then item 1 has become the last and
    // goes too.
    const bool last = i == menu->GetMenuItemCount() - 1;
    const bool doubled = !last && menu->GetSubMenu(i + 1) == nullptr && menu->GetMenuItemID(i + 1) == 0;
    if (first || last || doubled) menu->DeleteMenu(static_cast<UINT>(i), MF_BYPOSITION);
  }
}

}  // namespace

// Some ranges hold a single command, such as ID_CMD_DATA_CLEAR: a range handler receives the
// command id, which lets OnMaintenance serve several commands that are not adjacent.
BEGIN_MESSAGE_MAP(CMainFrame, CSZBMDIFrameWndSizeDock)
  ON_WM_TIMER()
  ON_WM_SIZE()
  ON_UPDATE_COMMAND_UI_RANGE(32768, 59999, &CMainFrame::OnUpdateCommand)
  ON_COMMAND(ID_CMD_NEW, &CMainFrame::OnFileNew)
  ON_COMMAND(ID_CMD_OPEN, &CMainFrame::OnFileOpen)
  ON_COMMAND(ID_CMD_CLOSE, &CMainFrame::OnFileClose)
  ON_COMMAND(ID_CMD_SAVE, &CMainFrame::OnFileSave)
  ON_COMMAND(ID_CMD_SAVE_AS, &CMainFrame::OnFileSaveAs)
  ON_COMMAND(ID_CMD_TRANSFER_TO_PBX, &CMainFrame::OnTransferToPbx)
  ON_COMMAND(ID_CMD_TRANSFER_FROM_PBX, &CMainFrame::OnTransferFromPbx)
  ON_COMMAND(ID_CMD_PROGRAM_LIST, &CMainFrame::OnProgramList)
  ON_COMMAND(ID_CMD_PRINT, &CMainFrame::OnPrint)
  ON_COMMAND(ID_CMD_PLATFORM_PRINT, &CMainFrame::OnPrint)
  ON_COMMAND(ID_CMD_PRINT_ALL, &CMainFrame::OnPrintAll)
  ON_COMMAND(ID_CMD_EXIT, &CMainFrame::OnExit)
  ON_COMMAND(ID_CMD_CONNECT, &CMainFrame::OnConnect)
  ON_COMMAND(ID_CMD_DISCONNECT, &CMainFrame::OnDisconnect)
  ON_COMMAND(ID_CMD_PROFILE_SETUP, &CMainFrame::OnProfileSetup)
  ON_COMMAND(ID_CMD_LANGUAGE, &CMainFrame::OnLanguage)
  ON_COMMAND(ID_CMD_INSTALLER_LEVEL, &CMainFrame::OnInstallerLevel)
  ON_COMMAND(ID_CMD_USER_LEVEL, &CMainFrame::OnUserLevel)
  ON_COMMAND(ID_CMD_SCREEN_CUSTOMIZE, &CMainFrame::OnScreenCustomize)
  ON_COMMAND_RANGE(ID_CMD_DATA_CLEAR, ID_CMD_DATA_CLEAR, &CMainFrame::OnMaintenance)
  ON_COMMAND_RANGE(ID_CMD_OGM_CLEAR, ID_CMD_BV_INITIALIZE, &CMainFrame::OnOneItemAction)
  ON_COMMAND_RANGE(ID_CMD_COUNTRY_SETTING, ID_CMD_COUNTRY_SETTING, &CMainFrame::OnMaintenance)
  ON_COMMAND_RANGE(ID_CMD_SOFTWARE_INSTALL, ID_CMD_QUICK_SETUP, &CMainFrame::OnMaintenance)
  ON_COMMAND_RANGE(ID_CMD_RESET_NORMAL, ID_CMD_RESET_DEFAULT, &CMainFrame::OnMaintenance)
  ON_COMMAND(ID_CMD_HELP, &CMainFrame::OnHelp)
  ON_COMMAND(ID_CMD_ABOUT, &CMainFrame::OnAbout)
  ON_COMMAND(ID_CMD_TOOLBAR, &CMainFrame::OnToolbar)
  ON_COMMAND_RANGE(ID_CMD_ARRANGE, ID_CMD_TILE_VERT, &CMainFrame::OnWindowCommand)
  ON_COMMAND_RANGE(ID_CMD_SCREEN_FIRST, ID_CMD_SCREEN_LAST, &CMainFrame::OnScreenCommand)
  ON_COMMAND_RANGE(ID_CMD_SCREEN2_FIRST, ID_CMD_SCREEN2_LAST, &CMainFrame::OnScreenCommand)
  ON_MESSAGE(WM_COMM_CONNECT_ANSWER, &CMainFrame::OnLibraryAnswer)
  ON_MESSAGE(WM_USER + 111, &CMainFrame::OnLibraryAnswer)
  ON_MESSAGE(WM_USER + 113, &CMainFrame::OnLibraryAnswer)
  ON_MESSAGE(WM_USER + 115, &CMainFrame::OnLibraryAnswer)
  ON_MESSAGE(WM_USER + 116, &CMainFrame::OnLibraryAnswer)
  ON_MESSAGE(WM_USER + 117, &CMainFrame::OnLibraryAnswer)
  ON_MESSAGE(WM_USER + 118, &CMainFrame::OnLibraryAnswer)
  ON_MESSAGE(WM_USER + 119, &CMainFrame::OnLibraryAnswer)
  ON_MESSAGE(WM_USER + 120, &CMainFrame::OnLibraryAnswer)
  ON_MESSAGE(WM_USER + 121, &CMainFrame::OnLibraryAnswer)
  ON_MESSAGE(WM_USER + 122, &CMainFrame::OnLibraryAnswer)
  ON_MESSAGE(WM_USER + 123, &CMainFrame::OnLibraryAnswer)
  ON_MESSAGE(WM_USER + 494, &CMainFrame::OnCommFailure)
  ON_MESSAGE(WM_OPEN_HANDOVER_FILE, &CMainFrame::OnOpenHandoverFile)
  ON_MESSAGE(WM_SIDEBAR_SMALLICONS, &CMainFrame::OnSideBarSmallIcons)
  ON_MESSAGE(WM_SIDEBAR_LARGEICONS, &CMainFrame::OnSideBarLargeIcons)
  ON_MESSAGE(WM_OUTBAR_NOTIFY, &CMainFrame::OnOutBarNotify)
  ON_MESSAGE(WM_HIDDEN_SET_MODEL, &CMainFrame::OnHidden1001)
  ON_MESSAGE(WM_HIDDEN_INSTALL, &CMainFrame::OnHidden1002)
  ON_MESSAGE(WM_HIDDEN_TRACE, &CMainFrame::OnHidden1003)
  ON_MESSAGE(WM_HIDDEN_MEMORY, &CMainFrame::OnHidden1004)
  ON_MESSAGE(WM_HIDDEN_ADD_INFO, &CMainFrame::OnHidden1005)
  ON_MESSAGE(WM_HIDDEN_PROGRAM, &CMainFrame::OnHidden1006)
  ON_MESSAGE(WM_HIDDEN_PBX_INFO, &CMainFrame::OnHidden1007)
END_MESSAGE_MAP()

CMainFrame::CMainFrame() = default;

CMainFrame::~CMainFrame() {
  // The application object may already be gone when the frame is destroyed. If it is still there,
  // its main window pointer is cleared so that it does not point at a deleted frame.
  if (CVRLMMainteConsoleApp* app = CVRLMMainteConsoleApp::Get()) {
    RemoveProp(app->GetTitle().c_str());
    if (app->m_pMainWnd == this) app->m_pMainWnd = nullptr;
  }
}

// Dereferences without a check, so callers need a living application object; the destructor and
// OnUpdateCommand, which can run after it is gone, test Get() themselves first.
CVRLMMainteConsoleApp& CMainFrame::App() const { return *CVRLMMainteConsoleApp::Get(); }
std::string CMainFrame::Text(UINT number) const { return App().GetText(number); }

int CMainFrame::OnCreate(CREATESTRUCT* cs) {
  // Cleared before the base class handles creation, so that the framework does not append a
  // document name to the title; UpdateStatusBar composes the title itself.
  if (cs != nullptr) cs->style &= ~FWS_ADDTOTITLE;
  if (CSZBMDIFrameWndSizeDock::OnCreate(cs) == -1) return -1;
  // SWP_NOMOVE makes the two zeros irrelevant: the call sets the size to 1024 by 740 and puts the
  // window at the bottom of the z-order.
  SetWindowPos(&wndBottom, 0, 0, 1024, 740, SWP_NOMOVE);
  App().GetCommunication().CommSetMainWnd(m_hWnd);
  UpdateFonts();
  // The end of the desktop session: refused while online, asked about offline.
  if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    // The connection belongs to the application object and can outlive the frame, so the lambda
    // keeps the window handle rather than this and looks the frame up again at each request.
    const HWND self = m_hWnd;
    QObject::connect(gui, &QGuiApplication::commitDataRequest, gui, [self](QSessionManager& manager) {
      auto* frame = dynamic_cast<CMainFrame*>(CWnd::FromHandle(self));
      // cancel() stops the session from ending. The argument says whether the session manager
      // allows the user to be asked at this moment.
      if (frame != nullptr && !frame->OnQueryEndSession(manager.allowsInteraction())) manager.cancel();
    });
  }
  return 0;
}

BOOL CMainFrame::CreateBars() {
  // An existing toolbar means the bars were made before. The status bar has its own check, so a
  // further call after the toolbar failed to be created does not make a second one.
  if (m_toolBar.IsWindow()) return TRUE;
  if (!m_status.IsWindow()) {
    if (!m_status.Create(this)) return FALSE;
    static const UINT kPanes[] = {ID_SEPARATOR, ID_SEPARATOR, ID_SEPARATOR};
    m_status.SetIndicators(kPanes, 3);
    m_status.SetPaneInfo(0, ID_SEPARATOR, SBPS_NORMAL, 550);
    m_status.SetPaneInfo(1, ID_SEPARATOR, SBPS_NORMAL, 200);
    m_status.SetPaneInfo(2, ID_SEPARATOR, SBPS_NORMAL, 150);
    RECT client{};
    GetClientRect(&client);
    // Size messages that came before the status bar existed were ignored by FitStatusPanes, so the
    // panes are fitted here to the current client width.
    FitStatusPanes(client.right - client.left);
    // UpdateFonts first ran in OnCreate, before there was a bar to receive the font, so each bar
    // made here takes it on its own.
    if (m_font) m_status.SetFont(m_font.get());
    UpdateStatusBar(0);
  }
  // The menu bar, held back while the frame was hidden behind the logon, shows the menu now.
  m_barsMade = true;
  // m_barsMade has to be true by this point, because DefWindowProc discards WM_MDISETMENU while it
  // is false.
  DrawMenuBar();
  if (!m_toolBar.CreateEx(this, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS |
                                                  CBRS_FLYBY | CBRS_SIZE_DYNAMIC) ||
      !m_toolBar.LoadToolBar(IDR_MAINFRAME)) {
    return FALSE;
  }
  // A missing setting reads as 1 and leaves the toolbar visible; just a stored 0 hides it.
  if (ReadUserNumber("ToolBar", 1) == 0) ShowControlBar(&m_toolBar, FALSE, FALSE);
  if (!m_sideBar.Create(this, IDD_SIDE_MENU_BAR, 0x1400 | CBRS_ALIGN_LEFT, 0xE810)) return FALSE;
  EnableDocking(CBRS_ALIGN_ANY);
  m_sideBar.EnableDocking(CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT);
  RECT dock{0, 0, 165, 0};
  WINDOWPLACEMENT stored;
  // Of the stored placement only the right edge is used, and as the left edge is 0 it is the
  // docked width: a stored 210 docks the bar 210 wide. A placement whose right or bottom is not
  // positive leaves the default of 165.
  if (App().GetParts().ReadPlacement(2, stored) && stored.rcNormalPosition.right > 0 &&
      stored.rcNormalPosition.bottom > 0) {
    dock.right = stored.rcNormalPosition.right;
  }
  DockControlBar(&m_sideBar, CBRS_ALIGN_LEFT, &dock);
  ShowSideBar(FALSE);
  // Any stored number but 0, and a missing one too, means large icons.
  m_largeIcons = ReadUserNumber("Sysmenu Disp", 1) == 0 ? 0 : 1;
  if (m_largeIcons == 0) m_sideBar.GetOutBar().SetSmallIconView(TRUE);
  m_tabClient.Attach(this, 64);
  CreateToolTips();
  if (m_font) m_toolBar.SetFont(m_font.get());
  return TRUE;
}

// The base class's widget stands in until the MDI client exists and has a widget of its own.
QWidget* CMainFrame::GetClientWidget() const {
  return m_mdiClient != nullptr && m_mdiClient->GetWidget() != nullptr ? m_mdiClient->GetWidget()
                                                                        : CSZBMDIFrameWndSizeDock::GetClientWidget();
}

BOOL CMainFrame::DestroyWindow() {
  // The toolbar's update timer lives with its widget: it goes first, so that it never runs
  // against a frame that is being deleted.
  if (QWidget* bar = m_toolBar.GetWidget()) {
    for (QTimer* timer : bar->findChildren<QTimer*>()) timer->stop();
  }
  if (m_toolBar.IsWindow()) m_toolBar.DestroyWindow();
  return CSZBMDIFrameWndSizeDock::DestroyWindow();
}

void CMainFrame::OnSize(UINT kind, int cx, int cy) {
  CSZBMDIFrameWndSizeDock::OnSize(kind, cx, cy);
  FitStatusPanes(cx);
}

void CMainFrame::FitStatusPanes(int cx) {
  if (!m_status.IsWindow()) return;
  // The panes' widths are those of a 96-dpi display. A window wide enough for them at the
  // display's scale gives the two right panes their scaled widths, as their texts grow with the
  // scale, and the first pane the rest; a narrower one keeps the 96-dpi widths, so that the
  // status bar never asks for a wider window than it did.
  const bool scaled = cx > CClsAppServices::ScaleLength(952);
  const int second = scaled ? CClsAppServices::ScaleLength(200) : 200;
  const int third = scaled ? CClsAppServices::ScaleLength(150) : 150;
  if (cx > 952) {
    // At 96 dpi a width of 1024 leaves 1024 - 52 - 200 - 150 = 622 for the first pane. At 150
    // percent a width of 1600 leaves 1600 - 52 - 300 - 225 = 1023. At 952 or less the pane keeps
    // the width it had.
    m_firstPaneWidth = cx - 52 - second - third;
    m_status.SetPaneInfo(0, ID_SEPARATOR, SBPS_NORMAL, m_firstPaneWidth);
  }
  // The right panes change width when the window crosses the limit, not on every size message;
  // m_scaledPanes remembers which widths are set.
  if (scaled != m_scaledPanes) {
    m_scaledPanes = scaled;
    m_status.SetPaneInfo(1, ID_SEPARATOR, SBPS_NORMAL, second);
    m_status.SetPaneInfo(2, ID_SEPARATOR, SBPS_NORMAL, third);
  }
}

LRESULT CMainFrame::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Until the bars are made (once logon is done) the frame is hidden: its menu is kept and the
  // menu bar made from it then, so that the menu bar's widgets do not delay the logon dialog.
  if (message == WM_MDISETMENU && !m_barsMade) return 0;
  return CSZBMDIFrameWndSizeDock::DefWindowProc(message, wParam, lParam);
}

void CMainFrame::CreateToolTips() {
  // The tips follow the language: set again whenever the texts change.
  static constexpr std::pair<UINT, UINT> kTips[] = {
      {ID_CMD_NEW, 10116},     {ID_CMD_OPEN, 10117},       {ID_CMD_SAVE, 10118},
      {ID_CMD_CONNECT, 10119}, {ID_CMD_DISCONNECT, 10120}, {ID_CMD_TRANSFER_TO_PBX, 10121},
      {ID_CMD_TRANSFER_FROM_PBX, 10122}, {ID_CMD_PROGRAM_LIST, 10123}, {ID_CMD_PRINT, 10124},
      {ID_CMD_HELP, 10125}};
  for (const auto& [id, text] : kTips) m_toolBar.SetButtonTip(id, Text(text).c_str());
}

void CMainFrame::UpdateFonts() {
  // The frame owns the font and the bars are handed a plain pointer. Replacing m_font frees the
  // previous font, so each existing bar must be given the new one here, including any bar added
  // later.
  m_font = std::make_unique<CFont>();
  m_font->CreateFontIndirect(&App().GetTextTable().GetMainFont());
  if (m_status.IsWindow()) m_status.SetFont(m_font.get());
  if (m_toolBar.IsWindow()) m_toolBar.SetFont(m_font.get());
}

SShellState CMainFrame::GetShellState() const {
  CVRLMMainteConsoleApp& app = App();
  SShellState s;
  s.mode = app.GetMode();
  s.level = app.GetLevel();
  s.model = app.GetModel();
  s.pbxType = app.GetPbxType();
  s.connectionKind = app.GetConnectionKind();
  s.pbxModel = app.GetPbxIdentity().GetModel();
  s.screensOpen = app.GetParts().GetOpenScreenCount();
  s.currentScreen = app.GetParts().GetCurrentScreenId();
  return s;
}

void CMainFrame::OnUpdateCommand(CCmdUI* cmdUi) {
  if (CVRLMMainteConsoleApp::Get() == nullptr) return;  // a frame outliving its application
  const int rule = CommandEnableRule(cmdUi->m_nID, GetShellState());
  // The toolbar command bypasses the rule: it stays enabled in every state, and its check mark
  // follows the toolbar's actual visibility.
  if (cmdUi->m_nID == ID_CMD_TOOLBAR) {
    cmdUi->Enable(TRUE);
    cmdUi->SetCheck(m_toolBar.IsWindowVisible() ? 1 : 0);
    return;
  }
  // A negative rule means the table does not cover this command, and clearing m_handled leaves the
  // update to others. Otherwise 0 disables and anything else enables.
  if (rule < 0) {
    cmdUi->m_handled = false;
    return;
  }
  cmdUi->Enable(rule != 0 ? TRUE : FALSE);
}

// --- menus ---------------------------------------------------------------------------------------------------

void CMainFrame::RebuildMenuBar() {
  CVRLMMainteConsoleApp& app = App();
  // The new menu is completed apart from the frame and swapped in at the end, so a failed load
  // leaves the current menu in place.
  auto* menu = new CMenu;
  if (!menu->LoadMenu(IDR_MAINFRAME)) {
    delete menu;
    return;
  }
  for (int i = 0; i < menu->GetMenuItemCount() && i < static_cast<int>(std::size(kTopPopupTexts)); ++i) {
    // Handing the popup's own pointer back keeps its contents while the text changes.
    menu->ModifyMenu(static_cast<UINT>(i), MF_BYPOSITION | MF_POPUP,
                     reinterpret_cast<UINT_PTR>(menu->GetSubMenu(i)), Text(kTopPopupTexts[i]).c_str());
  }
  for (const SMenuText& t : kMenuTexts) {
    if (menu->GetMenuState(t.id, MF_BYCOMMAND) == 0xFFFFFFFFu) continue;
    std::string label = Text(t.text);
    // The tab character sets the shortcut off from the text: ID_CMD_SAVE gets text 10006 followed
    // by "\tCtrl+S".
    if (t.accel != 0) label += std::string("\tCtrl+") + t.accel;
    // Commands inside popups: find the owner popup and relabel there.
    for (int i = 0; i < menu->GetMenuItemCount(); ++i) {
      CMenu* sub = menu->GetSubMenu(i);
      if (sub == nullptr) continue;
      if (sub->GetMenuState(t.id, MF_BYCOMMAND) != 0xFFFFFFFFu) sub->ModifyMenu(t.id, MF_BYCOMMAND | MF_STRING, t.id, label.c_str());
    }
  }
  CClsShellParts& parts = app.GetParts();
  const int level = app.GetLevel();
  // File: the recent-file place only in modes 1 to 4 with files of the level.
  if (CMenu* file = menu->GetSubMenu(0)) {
    const std::vector<std::string>* recent = app.GetLevelRecentFiles();
    const bool keep = app.GetMode() <= 4 && recent != nullptr && !recent->empty();
    if (!keep) {
      // Deleting the placeholder can leave a separator at an edge or next to another, hence the
      // tidying below.
      file->DeleteMenu(ID_CMD_RECENT_FILE, MF_BYCOMMAND);
    } else if (app.m_pRecentFileList != nullptr) {
      app.m_pRecentFileList->UpdateMenu(file);
    }
    TidySeparators(file);
  }
  // View and Utility as the customisation says.
  int viewPos = -1;
  CMenu* view = FindPopupWith(menu, ID_CMD_LANGUAGE, &viewPos);
  if (view != nullptr) {
    // Hiding node 4000 removes the whole View popup, so the checks of its single entries are
    // reached only when it stays.
    if (!parts.IsNodeShown(1, 4000, level)) {
      menu->DeleteMenu(static_cast<UINT>(viewPos), MF_BYPOSITION);
      view = nullptr;
    } else {
      if (!parts.IsNodeShown(1, 4001, level)) view->DeleteMenu(ID_CMD_TOOLBAR, MF_BYCOMMAND);
      if (!parts.IsNodeShown(1, 4002, level)) view->DeleteMenu(ID_CMD_LANGUAGE, MF_BYCOMMAND);
      int codePos = -1;
      // The popup for the access level is nested in View; it is found by its first command and
      // handled by position, having no command id.
      if (FindPopupWith(view, ID_CMD_INSTALLER_LEVEL, &codePos) != nullptr) {
        view->ModifyMenu(static_cast<UINT>(codePos), MF_BYPOSITION | MF_POPUP,
                         reinterpret_cast<UINT_PTR>(view->GetSubMenu(codePos)), Text(10021).c_str());
        if (!parts.IsNodeShown(1, 4003, level)) view->DeleteMenu(static_cast<UINT>(codePos), MF_BYPOSITION);
      }
      if (level != 1) view->DeleteMenu(ID_CMD_SCREEN_CUSTOMIZE, MF_BYCOMMAND);
      if (parts.IsNodeShown(1, 4004, level)) {
        auto* settings = new CMenu;
        settings->LoadMenu(IDR_SETTINGS_MENU);
        CMenu* popup = settings->GetSubMenu(0);
        if (popup != nullptr) {
          // RemoveMenu detaches the popup without destroying it, so deleting the loaded menu below
          // leaves the popup alive for View. DeleteMenu would destroy it as well.
          settings->RemoveMenu(0, MF_BYPOSITION);
          BuildSettingsMenu(popup);
          view->AppendMenu(MF_SEPARATOR);
          view->AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(popup), Text(10025).c_str());
        }
        delete settings;
      }
      TidySeparators(view);
    }
  }
  int utilityPos = -1;
  // Searched for after View is settled, because removing View moves the popups behind it one
  // position down.
  if (CMenu* utility = FindPopupWith(menu, ID_CMD_DATA_CLEAR, &utilityPos)) {
    if (!parts.IsNodeShown(1, 4100, level)) {
      menu->DeleteMenu(static_cast<UINT>(utilityPos), MF_BYPOSITION);
    } else {
      int resetPos = -1;
      if (CMenu* reset = FindPopupWith(utility, ID_CMD_RESET_NORMAL, &resetPos)) {
        utility->ModifyMenu(static_cast<UINT>(resetPos), MF_BYPOSITION | MF_POPUP,
                            reinterpret_cast<UINT_PTR>(reset), Text(10090).c_str());
        // Stays false when both reset commands are hidden; their popup is then removed as well
        // instead of remaining empty.
        bool any = false;
        for (const SMenuNode& n : kUtilityNodes) {
          if (n.command != ID_CMD_RESET_NORMAL && n.command != ID_CMD_RESET_DEFAULT) continue;
          if (!parts.IsNodeShown(1, n.node, level)) {
            reset->DeleteMenu(n.command, MF_BYCOMMAND);
          } else {
            any = true;
          }
        }
        if (!any) utility->DeleteMenu(static_cast<UINT>(resetPos), MF_BYPOSITION);
      }
      for (const SMenuNode& n : kUtilityNodes) {
        // The two reset commands sit in the nested popup and were dealt with above; the remaining
        // nodes are direct entries of the Utility menu.
        if (n.command == ID_CMD_RESET_NORMAL || n.command == ID_CMD_RESET_DEFAULT) continue;
        if (!parts.IsNodeShown(1, n.node, level)) utility->DeleteMenu(n.command, MF_BYCOMMAND);
      }
      TidySeparators(utility);
    }
  }
  // The frame takes the new menu before the old one is deleted, so it does not refer to freed
  // memory in between. m_frameMenu owns the menu until the next rebuild.
  SetMenu(menu);
  delete m_frameMenu;
  m_frameMenu = menu;
  DrawMenuBar();
}

void CMainFrame::BuildSettingsMenu(CMenu* settings) {
  CVRLMMainteConsoleApp& app = App();
  const int mode = app.GetMode();
  const int level = app.GetLevel();
  // Deleting by position shifts the groups behind, so the walk goes from the last to the first.
  for (int i = settings->GetMenuItemCount() - 1; i >= 0; --i) {
    CMenu* group = settings->GetSubMenu(i);
    if (group == nullptr || group->GetMenuItemCount() == 0) continue;
    // A group popup carries no id. Its first command is mapped to a screen, and the folder of the
    // node with that screen identifies the group. Screen 0 is excluded, so that a command without
    // a screen matches no node.
    const int groupScreen = CommandToScreenId(group->GetMenuItemID(0));
    int groupNode = 0;
    for (const SShellNode& n : ShellNodes()) {
      if (n.screenId == groupScreen && n.screenId != 0) groupNode = n.folder;
    }
    const SShellNode* g = FindShellNode(groupNode);
    // The last two conditions match the side bar: AdjustSideBarForPbxKind drops folder 2000 for
    // PBX type 2, and UpdateChargeFolder drops folder 2400 when the current data version is 1.
    const bool groupOff = g == nullptr || !app.GetParts().IsNodeShown(0, groupNode, level) ||
                          (groupNode == 2000 && app.GetPbxType() == 2) ||
                          (groupNode == 2400 && app.GetDataVersion().GetCurrent() == 1);
    if (groupOff) {
      settings->DeleteMenu(static_cast<UINT>(i), MF_BYPOSITION);
      continue;
    }
    for (int k = group->GetMenuItemCount() - 1; k >= 0; --k) {
      const UINT command = group->GetMenuItemID(k);
      const int screen = CommandToScreenId(command);
      const SShellNode* item = nullptr;
      for (const SShellNode& n : ShellNodes()) {
        // Separators report command 0, so the test against 0 keeps them from matching a node
        // without a command; entries that match nothing are left as loaded.
        if (n.command == command && command != 0) item = &n;
      }
      if (item == nullptr) continue;
      // Besides the customisation, screen 101 is left out in modes 3 and 4, the modes in which
      // UpdateStatusBar shows a file name.
      const bool off = !app.GetParts().IsNodeShown(0, item->node, level) || (screen == 101 && (mode == 3 || mode == 4));
      if (off) {
        group->DeleteMenu(command, MF_BYCOMMAND);
        continue;
      }
      // The prefix depends on model and PBX type, so the labels fit the state at the time of
      // building, and a change of either needs a rebuild.
      const std::string label = MenuPrefixOf(item->node, app.GetModel(), app.GetPbxType()) + Text(item->menuText);
      group->ModifyMenu(command, MF_BYCOMMAND | MF_STRING, command, label.c_str());
    }
    const std::string label = MenuPrefixOf(groupNode, app.GetModel(), app.GetPbxType()) + Text(g->menuText);
    settings->ModifyMenu(static_cast<UINT>(i), MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(group), label.c_str());
  }
}

// --- status bar and side bar -----------------------------------------------------------------------------

void CMainFrame::UpdateStatusBar(int modelFlag) {
  if (!m_status.IsWindow()) return;
  CVRLMMainteConsoleApp& app = App();
  const int mode = app.GetMode();
  std::string pane0;
  // Up to mode 2 the pane shows a fixed text, in modes 3 and 4 a text with the file name, and from
  // mode 5 on another fixed text.
  if (mode <= 2) {
    pane0 = Text(10192);
  } else if (mode <= 4) {
    std::string path = app.GetSystemDataPath(0);
    const auto cut = path.find_last_of('/');
    // A path such as "/data/site.sys" is cut to "site.sys"; one without a slash is shown whole.
    pane0 = Text(10191) + "  " + (cut == std::string::npos ? path : path.substr(cut + 1));
  } else {
    pane0 = Text(10190);
  }
  m_status.SetPaneText(0, pane0.c_str());
  // The title names the file being edited, as the first pane does.
  std::string title = Text(10001);
  const std::string path = mode == 3 || mode == 4 ? app.GetSystemDataPath(0) : std::string();
  if (!path.empty()) title += " - " + path.substr(path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1);
  // Until the application has started the title is composed but not set, while the panes are
  // filled regardless.
  if (app.IsStarted()) SetWindowText(title.c_str());
  const CClsPbxIdentity& pbx = app.GetPbxIdentity();
  std::string pane1;
  // With no ROM version, null or empty, the pane is set to an empty text, which clears an earlier
  // PBX's version.
  if (pbx.GetRomVersion() != nullptr && *pbx.GetRomVersion() != 0) {
    pane1 = Text(10193) + " " + pbx.GetRomVersion() + " " + (pbx.GetFirmwareVersion() ? pbx.GetFirmwareVersion() : "");
  }
  m_status.SetPaneText(1, pane1.c_str());
  std::string pane2;
  // A zero flag, as CreateBars passes, or a mode below 5 leaves pane2 empty and so clears the
  // model. Otherwise the model text, if there is one, is followed by text 10225 for PBX type 1 or
  // 10226 for type 2.
  if (modelFlag != 0 && mode >= 5) {
    const UINT model = StatusModelText(pbx.GetModel());
    if (model != 0) pane2 = Text(model);
    if (pbx.GetPbxType() == 1) pane2 += Text(10225);
    if (pbx.GetPbxType() == 2) pane2 += Text(10226);
  }
  m_status.SetPaneText(2, pane2.c_str());
}

void CMainFrame::InitSideBar() {
  CVRLMMainteConsoleApp& app = App();
  CSideMenuBar::SFillState state;
  state.pbxType = app.GetPbxType();
  state.dataMajor = app.GetDataVersion().GetCurrent();
  // Asks for the level at each call instead of storing it, so the filter follows the level in
  // force while the bar is filled.
  state.isShown = [&app](int node) { return app.GetParts().IsNodeShown(0, node, app.GetLevel()) != 0; };
  m_sideBar.FillSideBar(state);
  CGfxOutBarCtrl& bar = m_sideBar.GetOutBar();
  if (bar.GetFolderCount() > 1) bar.SetSelFolder(0);
}

void CMainFrame::ShowSideBar(BOOL show) {
  if (!m_sideBar.IsWindow()) return;
  ShowControlBar(&m_sideBar, show, FALSE);
  // The two updates run on hiding as well as showing, because the date node depends on the mode
  // and the charge folder on the data version, and both may have changed since the last call.
  UpdateDateTimeNode();
  UpdateChargeFolder();
  CGfxOutBarCtrl& bar = m_sideBar.GetOutBar();
  // Folder data is a shell node number, so 0 belongs to no node; such a folder is dropped when it
  // stands second of two.
  if (bar.GetFolderCount() == 2 && bar.GetFolderData(1) == 0) bar.RemoveFolder(1);
}

// The index holds until a folder is added or removed, which is why callers look it up again after
// AddFolderAt. The const_cast is there because GetOutBar is not const; the bar is only read.
int CMainFrame::FindFolder(int id) const {
  CGfxOutBarCtrl& bar = const_cast<CSideMenuBar&>(m_sideBar).GetOutBar();
  for (int i = 0; i < bar.GetFolderCount(); ++i) {
    if (static_cast<int>(bar.GetFolderData(i)) == id) return i;
  }
  return -1;
}

std::string CMainFrame::SideLabel(const SShellNode& node, int number) const { return m_sideBar.LabelOf(node.node, number); }

void CMainFrame::AddFolderAt(int index, int folder) {
  // The outlook bar appends; folders after the place are moved behind the new one.
  CGfxOutBarCtrl& bar = m_sideBar.GetOutBar();
  struct SKept {
    DWORD data;
    std::string text;
    std::vector<std::tuple<std::string, int, DWORD>> items;
  };
  std::vector<SKept> kept;
  // Each removal moves the next folder to the same index, so the loop keeps taking the one at
  // index. With folders A, B, C and index 1 it saves B and C, adds the new one and puts them back,
  // giving A, new, B, C. An index equal to the count saves nothing and simply appends.
  while (bar.GetFolderCount() > index) {
    const int last = index;
    SKept k{bar.GetFolderData(last), bar.GetFolderText(last), {}};
    for (int i = 0; i < bar.GetItemCount(last); ++i) {
      k.items.emplace_back(bar.GetItemText(last, i), bar.GetItemImage(i), bar.GetItemData(last, i));
    }
    kept.push_back(std::move(k));
    bar.RemoveFolder(last);
  }
  // The lookup is dereferenced unchecked, so folder must be a number the shell node table knows.
  bar.AddFolder(SideLabel(*FindShellNode(folder), SideFolderNumber(folder, App().GetPbxType())).c_str(),
                static_cast<DWORD>(folder));
  for (const SKept& k : kept) {
    const int f = bar.AddFolder(k.text.c_str(), k.data);
    for (const auto& [text, image, data] : k.items) {
      const SShellNode* n = FindShellNode(static_cast<int>(data));
      // Position -1 appends and so keeps the saved order. The picture comes from the node table;
      // the saved one serves items whose data has no node.
      bar.InsertItem(f, -1, text.c_str(), n != nullptr ? n->image : image, data);
    }
  }
}

void CMainFrame::AddItem(int folderIndex, int node, int position) {
  const SShellNode* n = FindShellNode(node);
  if (n == nullptr) return;
  CGfxOutBarCtrl& bar = m_sideBar.GetOutBar();
  for (int i = 0; i < bar.GetItemCount(folderIndex); ++i) {
    // An item already in the folder is left alone, so callers can ask for it repeatedly without
    // creating duplicates.
    if (static_cast<int>(bar.GetItemData(folderIndex, i)) == node) return;
  }
  // The item's number is its distance from the folder: node 2402 in folder 2400 is number 2.
  bar.InsertItem(folderIndex, position, SideLabel(*n, node - n->folder).c_str(), n->image, static_cast<DWORD>(node));
}

void CMainFrame::AdjustSideBarForPbxKind() {
  CVRLMMainteConsoleApp& app = App();
  CGfxOutBarCtrl& bar = m_sideBar.GetOutBar();
  if (bar.GetFolderCount() == 0) return;
  CClsShellParts& parts = app.GetParts();
  const int level = app.GetLevel();
  const int kind = app.GetPbxType();
  // At level 2 with both items hidden, folder 2000 would be created empty, so nothing is changed.
  if (level == 2 && kind == 1 && !parts.IsNodeShown(0, 2001, level) && !parts.IsNodeShown(0, 2002, level)) return;
  const BOOL visible = m_sideBar.IsWindowVisible();
  if (visible) ShowControlBar(&m_sideBar, FALSE, FALSE);
  const int selected = bar.GetSelFolder();
  if (kind == 1 && FindFolder(2000) < 0) {
    int after = -1;
    // Looks for the nearest existing folder before 2000, from 1900 down in steps of 100. If 1700
    // is the first found, at index 5, the new folder goes to index 6; if none is found, after
    // stays -1 and it goes to the front.
    for (int f = 1900; f >= 1100 && after < 0; f -= 100) after = FindFolder(f);
    AddFolderAt(after + 1, 2000);
    const int index = FindFolder(2000);
    for (int node : {2001, 2002}) {
      if (parts.IsNodeShown(0, node, level)) AddItem(index, node, -1);
    }
  } else if (kind == 2 && FindFolder(2000) >= 0) {
    bar.RemoveFolder(FindFolder(2000));
  }
  // Caller ID and SMS take their numbers after the voice message folder (or its absence).
  for (int folder : {2200, 2300}) {
    const int f = FindFolder(folder);
    if (f < 0) continue;
    bar.SetFolderText(f, SideLabel(*FindShellNode(folder), SideFolderNumber(folder, kind)).c_str());
  }
  // Removing a folder may have left the remembered index past the end, so it is checked before
  // being selected again.
  if (selected >= 0 && selected < bar.GetFolderCount()) bar.SetSelFolder(selected);
  // The bar is shown here even if it was hidden on entry.
  ShowControlBar(&m_sideBar, TRUE, FALSE);
}

void CMainFrame::UpdateDateTimeNode() {
  CVRLMMainteConsoleApp& app = App();
  CGfxOutBarCtrl& bar = m_sideBar.GetOutBar();
  if (bar.GetFolderCount() > 0) bar.SetSelFolder(0);
  // When the customisation hides node 1101 the folder is left exactly as it is.
  if (!app.GetParts().IsNodeShown(0, 1101, app.GetLevel())) return;
  const int mode = app.GetMode();
  int f = FindFolder(1100);
  if (mode >= 5) {
    if (f < 0) {
      // Folder 1100 has the lowest number and goes to the front; its index is looked up
      // afterwards.
      AddFolderAt(0, 1100);
      f = FindFolder(1100);
    }
    AddItem(f, 1101, 0);
  } else if (f >= 0) {
    for (int i = 0; i < bar.GetItemCount(f); ++i) {
      if (bar.GetItemData(f, i) == 1101) {
        bar.RemoveItem(f, i);
        // AddItem refuses duplicates, so one match is enough, and stopping avoids walking on with
        // indexes the removal has shifted.
        break;
      }
    }
    // A folder that held nothing but the date node goes with it.
    if (bar.GetItemCount(f) == 0) bar.RemoveFolder(f);
  }
}

void CMainFrame::UpdateChargeFolder() {
  CVRLMMainteConsoleApp& app = App();
  CGfxOutBarCtrl& bar = m_sideBar.GetOutBar();
  if (bar.GetFolderCount() > 0) bar.SetSelFolder(0);
  const int f = FindFolder(2400);
  if (app.GetDataVersion().GetCurrent() == 1) {
    if (f >= 0) bar.RemoveFolder(f);
    return;
  }
  CClsShellParts& parts = app.GetParts();
  const int level = app.GetLevel();
  // An existing folder is not refilled, so a change of level does not alter its items here.
  if (f >= 0 || !parts.IsNodeShown(0, 2400, level)) return;
  AddFolderAt(bar.GetFolderCount(), 2400);
  const int index = FindFolder(2400);
  for (int node : {2401, 2402, 2403, 2404}) {
    // Level 1 gets all four items whatever the customisation says about them singly; other levels
    // get those shown to them.
    if (level == 1 || parts.IsNodeShown(0, node, level)) AddItem(index, node, -1);
  }
}

void CMainFrame::RelabelForIconSize() {
  CVRLMMainteConsoleApp& app = App();
  CSideMenuBar::SFillState state;
  // RefillSideBar receives just the PBX type; if a refill came to need the filter or data version,
  // they would have to be set here as InitSideBar does.
  state.pbxType = app.GetPbxType();
  m_sideBar.RefillSideBar(state);
}

LRESULT CMainFrame::OnSideBarSmallIcons(WPARAM, LPARAM) {
  m_largeIcons = 0;
  RelabelForIconSize();
  return 0;
}

LRESULT CMainFrame::OnSideBarLargeIcons(WPARAM, LPARAM) {
  m_largeIcons = 1;
  RelabelForIconSize();
  return 0;
}

LRESULT CMainFrame::OnOutBarNotify(WPARAM wParam, LPARAM lParam) {
  CGfxOutBarCtrl& bar = m_sideBar.GetOutBar();
  if (wParam == NM_OB_ITEMCLICK) {
    // Index -1 stands for the current folder, and lParam is the clicked item's index within it.
    // Folder and item together determine the screen; a result of 0 or less opens nothing.
    const int folder = static_cast<int>(bar.GetFolderData(-1));
    const int item = static_cast<int>(bar.GetItemData(static_cast<int>(lParam)));
    const int screen = SideNodeToScreenId(folder, item);
    if (screen > 0) {
      App().GetParts().OpenScreen(screen, -1);
      m_tabClient.SelectLastTab();
    }
    return 1;
  }
  if (wParam == NM_FOLDERCHANGE) {
    RelabelForIconSize();
    return 1;
  }
  // The remaining codes from 1 to 5 are answered as handled without any action, and all others
  // with 0.
  return wParam >= 1 && wParam <= 5 ? 1 : 0;
}

HICON CMainFrame::GetScreenIcon(int screenId) const { return LoadIconResource(ScreenIconId(screenId)); }
