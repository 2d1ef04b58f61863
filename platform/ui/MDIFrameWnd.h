// The multiple-document frame, its MDI client window and the MDI child frames.
#pragma once

#include <vector>

#include "platform/ui/FrameWnd.h"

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
