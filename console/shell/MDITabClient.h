// The window tab strip: the main frame's MDI client, subclassed, with a tab control above the
// MDI area listing the open screens (one tab per child frame, its icon and title).
#pragma once

#include "console/shell/MDITabCtrl.h"
#include "platform/ui/App.h"

class CMDITabClient : public CWnd {
 public:
  CMDITabClient();
  ~CMDITabClient() override;

  // Subclasses the frame's MDI client and creates the tab control above it; 0 for a frame
  // that is not a multiple-document frame, or a second attach.
  int Attach(CMDIFrameWnd* frame, DWORD options = 64);
  int SelectLastTab();
  void Rescroll();
  CMDITabCtrl& GetTabCtrl() { return m_tab; }
  CMDIFrameWnd* GetFrame() const { return m_frame; }
  bool WasResized() const { return m_resized; }
  void ClearResized() { m_resized = false; }

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  CMDITabCtrl m_tab;
  CMDIFrameWnd* m_frame = nullptr;
  bool m_resized = false;
};
