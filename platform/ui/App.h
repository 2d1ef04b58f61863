// The application object and its message loop, frames (single, multiple-document main frame,
// MDI child frames), documents and the document template, views (plain, scrolling, form views
// on a dialog template) created by runtime class, toolbar, status bar and the recent-file list.
//
// Porting notes:
// - RunApplication makes the QApplication (Qt's own high-DPI scaling off, fonts mapped, the base
//   layer's queue bound to Qt's loop), runs InitInstance, Qt's loop and ExitInstance.
// - Frames are QMainWindow widgets; an MDI child's QMainWindow sits in a QMdiSubWindow of the
//   main frame's QMdiArea (the MDI client window, a CWnd that answers WM_MDIACTIVATE,
//   WM_MDIMAXIMIZE, WM_MDIRESTORE, WM_MDINEXT, WM_MDIGETACTIVE, WM_MDICASCADE, WM_MDITILE and
//   WM_MDIDESTROY). Menus are shown as the frame's QMenuBar, rebuilt by DrawMenuBar.
// - Commands route: the active view, its document, the frame (for an MDI child: then the main
//   frame), the application. ON_UPDATE_COMMAND_UI runs before a popup opens and, for the
//   toolbar, on a 250 ms idle timer.
// - Accelerators (LoadAccelTable) are translated in the frame's PreTranslateMessage.
// - Views created by runtime class (CCreateContext::m_pNewViewClass) become the frame's pane
//   (AFX_IDW_PANE_FIRST). CFormView builds the template's controls on a scrolled canvas;
//   SetScrollSizes sets the canvas size; WM_HSCROLL/WM_VSCROLL scroll it by its page and line
//   sizes (by default page = total / 10, line = page / 10).
#pragma once

#include <string>
#include <vector>

#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Wnd.h"

class CDocument;
class CDocTemplate;
class CFrameWnd;
class CMDIFrameWnd;
class CMDIChildWnd;
class CView;
class CToolBar;
class CStatusBar;
class QMainWindow;
class QMdiArea;
class QMdiSubWindow;
class QScrollArea;

// Standard command and window ids of the class library (menus and resource scripts use them).
constexpr UINT ID_SEPARATOR = 0;
constexpr UINT ID_FILE_NEW = 0xE100;
constexpr UINT ID_FILE_OPEN = 0xE101;
constexpr UINT ID_FILE_CLOSE = 0xE102;
constexpr UINT ID_FILE_SAVE = 0xE103;
constexpr UINT ID_FILE_SAVE_AS = 0xE104;
constexpr UINT ID_FILE_PRINT_SETUP = 0xE106;
constexpr UINT ID_FILE_PRINT = 0xE107;
constexpr UINT ID_FILE_MRU_FILE1 = 0xE110;  // 57616
constexpr UINT ID_FILE_MRU_FILE16 = 0xE11F;
constexpr UINT ID_WINDOW_NEW = 0xE130;
constexpr UINT ID_WINDOW_ARRANGE = 0xE131;
constexpr UINT ID_WINDOW_CASCADE = 0xE132;
constexpr UINT ID_WINDOW_TILE_HORZ = 0xE133;
constexpr UINT ID_WINDOW_TILE_VERT = 0xE134;
constexpr UINT ID_APP_ABOUT = 0xE140;
constexpr UINT ID_APP_EXIT = 0xE141;
constexpr UINT ID_HELP_INDEX = 0xE142;
constexpr UINT ID_HELP = 0xE146;
constexpr UINT ID_NEXT_PANE = 0xE150;  // 57680
constexpr UINT ID_PREV_PANE = 0xE151;  // 57681
constexpr UINT ID_VIEW_TOOLBAR = 0xE800;
constexpr UINT ID_VIEW_STATUS_BAR = 0xE801;
constexpr UINT AFX_IDW_TOOLBAR = 0xE800;
constexpr UINT AFX_IDW_STATUS_BAR = 0xE801;
constexpr UINT AFX_IDW_PANE_FIRST = 0xE900;
constexpr DWORD FWS_ADDTOTITLE = 0x00008000;
// Bar styles of CToolBar::CreateEx and CStatusBar::Create (the docking sides CBRS_ALIGN_* are in
// platform/dock/DockDefs.h). The layer places toolbars at the top and status bars at the bottom
// whatever the style says; tool tips follow EnableToolTips.
constexpr DWORD CBRS_TOOLTIPS = 0x0010;
constexpr DWORD CBRS_FLYBY = 0x0020;
constexpr DWORD CBRS_SIZE_DYNAMIC = 0x0100;
constexpr DWORD CBRS_TOP = 0x2800;
constexpr DWORD CBRS_BOTTOM = 0x8200;
constexpr DWORD CBRS_GRIPPER = 0x00400000;
constexpr DWORD TBSTYLE_FLAT = 0x0800;
constexpr UINT MDITILE_VERTICAL = 0x0;
constexpr UINT MDITILE_HORIZONTAL = 0x1;

// Update of a command's look (menu item, toolbar button) by ON_UPDATE_COMMAND_UI handlers.
class CCmdUI {
 public:
  virtual ~CCmdUI() = default;
  UINT m_nID = 0;
  UINT m_nIndex = 0;
  CMenu* m_pMenu = nullptr;     // when updating a menu item
  CWnd* m_pOther = nullptr;     // when updating a bar
  bool m_handled = false;
  virtual void Enable(BOOL on = TRUE);
  virtual void SetCheck(int check = 1);
  virtual void SetRadio(BOOL on = TRUE) { SetCheck(on ? 1 : 0); }
  virtual void SetText(const char* text);
  // Runs the handlers of a target for this command; TRUE when one ran.
  BOOL DoUpdate(CCmdTarget* target);
};

struct CCreateContext {
  const CRuntimeClass* m_pNewViewClass = nullptr;
  CDocument* m_pCurrentDoc = nullptr;
  CDocTemplate* m_pNewDocTemplate = nullptr;
  CView* m_pLastView = nullptr;
  CFrameWnd* m_pCurrentFrame = nullptr;
};

// --- documents ------------------------------------------------------------------------------
class CDocument : public CCmdTarget {
 public:
  CDocument();
  ~CDocument() override;
  virtual BOOL OnNewDocument();
  virtual BOOL OnOpenDocument(const char* pathName);
  virtual BOOL OnSaveDocument(const char* pathName);
  // Closes every frame showing the document, then deletes it when m_bAutoDelete is set.
  virtual void OnCloseDocument();
  virtual void DeleteContents() {}
  virtual BOOL SaveModified();
  virtual BOOL CanCloseFrame(CFrameWnd* frame);
  virtual void SetTitle(const char* title);
  const std::string& GetTitle() const { return m_strTitle; }
  virtual void SetPathName(const char* pathName, BOOL addToRecent = TRUE);
  const std::string& GetPathName() const { return m_strPathName; }
  virtual void SetModifiedFlag(BOOL modified = TRUE) { m_bModified = modified; }
  BOOL IsModified() const { return m_bModified; }
  void AddView(CView* view);
  void RemoveView(CView* view);
  const std::vector<CView*>& GetViews() const { return m_views; }
  CView* GetFirstView() const { return m_views.empty() ? nullptr : m_views.front(); }
  void UpdateAllViews(CView* sender, LPARAM hint = 0, void* hintObject = nullptr);
  CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }
  BOOL OnCmdMsg(UINT id, UINT code, LPARAM extra, LRESULT* result) override;

  BOOL m_bAutoDelete = TRUE;
  CDocTemplate* m_pDocTemplate = nullptr;

 protected:
  std::string m_strTitle;
  std::string m_strPathName;
  BOOL m_bModified = FALSE;
  std::vector<CView*> m_views;

  DECLARE_MESSAGE_MAP()
  DECLARE_DYNCREATE(CDocument)
};

class CDocTemplate : public CCmdTarget {
 public:
  CDocTemplate(UINT resourceId, const CRuntimeClass* docClass, const CRuntimeClass* frameClass,
               const CRuntimeClass* viewClass);
  ~CDocTemplate() override;
  // A new document (pathName nullptr) or an opened one, in a new frame with the view class.
  virtual CDocument* OpenDocumentFile(const char* pathName, BOOL makeVisible = TRUE);
  virtual CDocument* CreateNewDocument();
  virtual CFrameWnd* CreateNewFrame(CDocument* doc, CFrameWnd* other);
  virtual void InitialUpdateFrame(CFrameWnd* frame, CDocument* doc, BOOL makeVisible = TRUE);
  void AddDocument(CDocument* doc);
  void RemoveDocument(CDocument* doc);
  const std::vector<CDocument*>& GetDocuments() const { return m_docs; }
  void CloseAllDocuments(BOOL endSession);
  UINT GetResourceId() const { return m_nIDResource; }

 protected:
  UINT m_nIDResource;
  const CRuntimeClass* m_pDocClass;
  const CRuntimeClass* m_pFrameClass;
  const CRuntimeClass* m_pViewClass;
  std::vector<CDocument*> m_docs;
  int m_untitledCount = 0;
};
using CMultiDocTemplate = CDocTemplate;

// --- frames ---------------------------------------------------------------------------------
class CFrameWnd : public CWnd {
 public:
  CFrameWnd();
  ~CFrameWnd() override;
  // Creates the frame with the menu, accelerators and icon of a resource id (each when the
  // scripts have it), then the view of the context.
  virtual BOOL LoadFrame(UINT resourceId, DWORD style = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                         CWnd* parent = nullptr, CCreateContext* context = nullptr);
  BOOL Create(const char* className, const char* title, DWORD style = WS_OVERLAPPEDWINDOW,
              const RECT& rect = RECT{0, 0, 0, 0}, CWnd* parent = nullptr, const char* menuName = nullptr,
              DWORD exStyle = 0, CCreateContext* context = nullptr) ;
  virtual BOOL OnCreateClient(CREATESTRUCT* cs, CCreateContext* context);
  CWnd* CreateView(CCreateContext* context, UINT id = AFX_IDW_PANE_FIRST);
  virtual CView* GetActiveView() const { return m_pActiveView; }
  void SetActiveView(CView* view, BOOL notify = TRUE);
  virtual CDocument* GetActiveDocument();
  virtual CFrameWnd* GetActiveFrame() { return this; }
  virtual void RecalcLayout(BOOL notify = TRUE);
  virtual void ActivateFrame(int cmdShow = -1);
  void InitialUpdateFrame(CDocument* doc, BOOL makeVisible);
  virtual void OnUpdateFrameTitle(BOOL addToTitle);
  void SetMessageText(const char* text);
  BOOL LoadAccelTable(UINT resourceId);
  // Runs the update handlers of a command through the routing; FALSE when none ran.
  BOOL UpdateCommandUi(CCmdUI* cmdUi);
  void ShowControlBar(CWnd* bar, BOOL show, BOOL delay);
  void EnableDocking(DWORD sides) { m_dockSides = sides; }
  DWORD m_dockSides = 0;
  QMainWindow* GetMainWindow() const;
  QWidget* GetClientWidget() const override;

  BOOL PreTranslateMessage(MSG* msg) override;
  BOOL OnCmdMsg(UINT id, UINT code, LPARAM extra, LRESULT* result) override;
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL DestroyWindow() override;
  void PostNcDestroy() override;  // deletes the frame object
  int OnCreate(CREATESTRUCT* cs) override;  // makes the client (the view of the context)
  // Asks the document (CanCloseFrame), then closes it or the frame; the main frame closes
  // all documents and ends the program.
  void OnClose() override;

  BOOL m_bAutoMenuEnable = TRUE;
  std::string m_strTitle;
  UINT m_nIDHelp = 0;

  // Internal: the bars of the frame (toolbar, status bar, dock bars register here).
  std::vector<CWnd*> m_bars;
  CStatusBar* m_statusBar = nullptr;

 protected:
  QWidget* CreateWidget(const CREATESTRUCT& cs, QWidget* parentWidget) override;
  CView* m_pActiveView = nullptr;
  UINT m_resourceId = 0;
  std::vector<struct AcceleratorEntry> m_accelerators;
  CMenu* m_frameMenu = nullptr;  // owned: the menu of the resource id

  DECLARE_MESSAGE_MAP()
  DECLARE_DYNCREATE(CFrameWnd)
};

// The MDI client window of a multiple-document frame. A subclass of it (a tab strip) hears
// WM_MDICREATE (wParam the new child, after its creation), WM_MDIDESTROY (wParam the child,
// before it goes) and WM_MDIACTIVATE (wParam the child activated, also when the user did it).
class CMDIClientWnd : public CWnd {
 public:
  explicit CMDIClientWnd(CMDIFrameWnd* frame) : m_frame(frame) {}
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  QMdiArea* Area() const;
  CMDIFrameWnd* m_frame;

 protected:
  QWidget* CreateWidget(const CREATESTRUCT& cs, QWidget* parentWidget) override;
};

class CMDIFrameWnd : public CFrameWnd {
 public:
  CMDIFrameWnd();
  ~CMDIFrameWnd() override;
  BOOL OnCreateClient(CREATESTRUCT* cs, CCreateContext* context) override;
  CMDIChildWnd* MDIGetActive(BOOL* maximized = nullptr) const;
  void MDIActivate(CWnd* child);
  void MDICascade();
  void MDITile(UINT how = MDITILE_HORIZONTAL);
  void MDINext();
  void MDIPrev();
  void MDIMaximize(CWnd* child);
  void MDIRestore(CWnd* child);
  std::vector<CMDIChildWnd*> GetMDIChildren() const;
  CFrameWnd* GetActiveFrame() override;
  CView* GetActiveView() const override;
  BOOL OnCmdMsg(UINT id, UINT code, LPARAM extra, LRESULT* result) override;
  QWidget* GetClientWidget() const override;
  HWND m_hWndMDIClient = 0;
  CMDIClientWnd* m_mdiClient = nullptr;  // owned

  DECLARE_MESSAGE_MAP()
  DECLARE_DYNCREATE(CMDIFrameWnd)
};

class CMDIChildWnd : public CFrameWnd {
 public:
  CMDIChildWnd();
  ~CMDIChildWnd() override;
  BOOL LoadFrame(UINT resourceId, DWORD style = WS_CHILD | WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                 CWnd* parent = nullptr, CCreateContext* context = nullptr) override;
  CMDIFrameWnd* GetMDIFrame() const { return m_mdiFrame; }
  void MDIActivate();
  void MDIDestroy();
  void MDIMaximize();
  void MDIRestore();
  void ActivateFrame(int cmdShow = -1) override;
  void OnUpdateFrameTitle(BOOL addToTitle) override;
  QMdiSubWindow* SubWindow() const { return m_sub; }
  BOOL DestroyWindow() override;
  QWidget* OuterWidget() const override;
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 protected:
  QWidget* CreateWidget(const CREATESTRUCT& cs, QWidget* parentWidget) override;
  CMDIFrameWnd* m_mdiFrame = nullptr;
  QMdiSubWindow* m_sub = nullptr;
  bool m_inMdiDestroy = false;
  friend class CMDIClientWnd;
  friend class CMDIFrameWnd;

  DECLARE_MESSAGE_MAP()
  DECLARE_DYNCREATE(CMDIChildWnd)
};

// --- views ------------------------------------------------------------------------------------
class CView : public CWnd {
 public:
  CView();
  ~CView() override;
  BOOL Create(const char* className, const char* windowName, DWORD style, const RECT& rect,
              CWnd* parent, UINT id, void* context = nullptr) override;
  CDocument* GetDocument() const { return m_pDocument; }
  virtual void OnInitialUpdate();
  virtual void OnUpdate(CView* sender, LPARAM hint, void* hintObject);
  virtual void OnDraw(CDC* /*dc*/) {}
  virtual void OnActivateView(BOOL activate, CView* activateView, CView* deactiveView);
  BOOL OnCmdMsg(UINT id, UINT code, LPARAM extra, LRESULT* result) override;
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void PostNcDestroy() override;  // deletes the view object
  CDocument* m_pDocument = nullptr;

  DECLARE_MESSAGE_MAP()
  DECLARE_DYNAMIC(CView)
};

class CScrollView : public CView {
 public:
  CScrollView();
  void SetScrollSizes(int mapMode, SIZE total, SIZE page = SIZE{0, 0}, SIZE line = SIZE{0, 0});
  CSize GetTotalSize() const { return m_total; }
  // The sizes in force: a page step (WM_VSCROLL SB_PAGEDOWN ...) scrolls by page, a line step
  // by line; without sizes of their own they are a tenth of the total and of the page.
  void GetDeviceScrollSizes(int& mapMode, SIZE& total, SIZE& page, SIZE& line) const;
  CPoint GetScrollPosition() const;
  void ScrollToPosition(POINT point);
  QWidget* GetClientWidget() const override;
  QWidget* ViewportWidget() const override;
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  QScrollArea* ScrollArea() const;

 protected:
  QWidget* CreateWidget(const CREATESTRUCT& cs, QWidget* parentWidget) override;
  CSize m_total;
  CSize m_page;
  CSize m_line;
  QWidget* m_canvas = nullptr;

  DECLARE_DYNAMIC(CScrollView)
};

class CFormView : public CScrollView {
 public:
  explicit CFormView(UINT templateId);
  BOOL Create(const char* className, const char* windowName, DWORD style, const RECT& rect,
              CWnd* parent, UINT id, void* context = nullptr) override;
  void OnInitialUpdate() override;  // UpdateData(FALSE)
  virtual void DoDataExchange(CDataExchange* /*dx*/) {}
  BOOL UpdateData(BOOL saveAndValidate = TRUE);
  BOOL PreTranslateMessage(MSG* msg) override;
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  UINT GetTemplateId() const { return m_templateId; }
  SIZE GetBaseUnits() const { return m_baseUnits; }
  CFont* GetDialogFont() const { return m_dialogFont; }

 protected:
  UINT m_templateId;
  SIZE m_baseUnits{8, 16};
  CFont* m_dialogFont = nullptr;  // owned

  DECLARE_DYNAMIC(CFormView)
};

// --- bars ---------------------------------------------------------------------------------------
class CToolBar : public CWnd {
 public:
  CToolBar();
  ~CToolBar() override;
  BOOL CreateEx(CFrameWnd* parent, DWORD ctrlStyle = 0, DWORD style = WS_CHILD | WS_VISIBLE,
                UINT id = AFX_IDW_TOOLBAR);
  // The TOOLBAR resource: button ids and separators; images from the BITMAP of the same id.
  BOOL LoadToolBar(UINT resourceId);
  BOOL SetButtons(const UINT* ids, int count);  // ID_SEPARATOR for separators
  // Images for the buttons in order (separators take none).
  void SetImageList(CImageList* images);
  int GetCount() const;
  UINT GetItemID(int index) const;
  int CommandToIndex(UINT id) const;
  void GetItemRect(int index, RECT* rect) const;
  // The toolbar's own tool tips on or off (the frame may show its own).
  void EnableToolTips(BOOL enable);
  // Runs the update handlers of the buttons through the frame's routing.
  void UpdateButtons();

 protected:
  QWidget* CreateWidget(const CREATESTRUCT& cs, QWidget* parentWidget) override;
  void Rebuild();
  std::vector<UINT> m_ids;
  CImageList* m_images = nullptr;
  CFrameWnd* m_frame = nullptr;
  bool m_tips = true;
};

constexpr UINT SBPS_NORMAL = 0x0000;
constexpr UINT SBPS_NOBORDERS = 0x0100;
constexpr UINT SBPS_POPOUT = 0x0200;
constexpr UINT SBPS_STRETCH = 0x0800;

class CStatusBar : public CWnd {
 public:
  BOOL Create(CFrameWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE, UINT id = AFX_IDW_STATUS_BAR);
  BOOL SetIndicators(const UINT* ids, int count);
  void SetPaneInfo(int index, UINT id, UINT style, int width);
  void GetPaneInfo(int index, UINT& id, UINT& style, int& width) const;
  BOOL SetPaneText(int index, const char* text, BOOL update = TRUE);
  std::string GetPaneText(int index) const;
  int GetCount() const { return static_cast<int>(m_panes.size()); }
  void GetItemRect(int index, RECT* rect) const;

 protected:
  QWidget* CreateWidget(const CREATESTRUCT& cs, QWidget* parentWidget) override;
  void Relayout();
  struct Pane {
    UINT id;
    UINT style;
    int width;
    std::string text;
    class QLabel* label;
  };
  std::vector<Pane> m_panes;
};

// The recent-file list shown in a menu at the ID_FILE_MRU_FILE1 placeholder.
class CRecentFileList {
 public:
  CRecentFileList(UINT startId, int size) : m_startId(startId), m_size(size) {}
  void Add(const std::string& pathName);
  void Remove(int index);
  void Clear() { m_files.clear(); }
  int GetSize() const { return m_size; }
  int GetCount() const { return static_cast<int>(m_files.size()); }
  const std::string& operator[](int index) const { return m_files[static_cast<size_t>(index)]; }
  // Replaces the placeholder item (or the entries put there before) by "&1 name" .. entries.
  void UpdateMenu(CMenu* menu) const;

 private:
  UINT m_startId;
  int m_size;
  std::vector<std::string> m_files;
};

// --- the application ----------------------------------------------------------------------------
class CWinApp : public CCmdTarget {
 public:
  explicit CWinApp(const char* appName = nullptr);
  ~CWinApp() override;
  virtual BOOL InitInstance() { return TRUE; }
  virtual int ExitInstance();
  // Qt's event loop until WM_QUIT (PostQuitMessage) or the last frame closes.
  virtual int Run();
  virtual BOOL PreTranslateMessage(MSG* msg);
  virtual BOOL OnIdle(LONG count);
  virtual CDocument* OpenDocumentFile(const char* pathName);
  virtual void AddToRecentFileList(const char* pathName);
  void AddDocTemplate(CDocTemplate* docTemplate);  // owned
  const std::vector<CDocTemplate*>& GetDocTemplates() const { return m_templates; }
  void OnFileNew();
  void LoadStdProfileSettings(UINT maxFiles = 4);
  void SetRegistryKey(const char* key) { m_registryKey = key ? key : ""; }
  HICON LoadIcon(UINT resourceId) const { return LoadIconResource(resourceId); }
  HCURSOR LoadCursor(UINT resourceId) const { return LoadCursorResource(resourceId); }
  HCURSOR LoadStandardCursor(int id) const;
  void DoWaitCursor(int code);  // 1 begin, -1 end, 0 restore
  BOOL OnCmdMsg(UINT id, UINT code, LPARAM extra, LRESULT* result) override;

  CWnd* m_pMainWnd = nullptr;
  std::string m_pszAppName;
  std::string m_lpCmdLine;
  std::vector<std::string> m_arguments;  // the command line without the program
  std::string m_pszExeName;
  CRecentFileList* m_pRecentFileList = nullptr;  // owned
  std::string m_registryKey;

 protected:
  std::vector<CDocTemplate*> m_templates;
  int m_waitCount = 0;

  DECLARE_MESSAGE_MAP()
};

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();

// Starts the window layer for a program: makes the QApplication the way the console needs it
// (see UiPlatform.h), runs app.InitInstance and, when it returns TRUE, app.Run; then
// app.ExitInstance. Returns the exit code.
int RunApplication(CWinApp& app, int argc, char** argv);
