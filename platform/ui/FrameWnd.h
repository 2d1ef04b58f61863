// The frame window: menu, accelerators, bars and the view pane of a QMainWindow.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/AppDefs.h"
#include "platform/ui/CmdUI.h"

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
