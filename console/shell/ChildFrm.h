// The MDI child frame of every settings screen: made hidden with the placeholder view, it then
// builds the screen that the screen manager was asked to open (view class, title, size, place),
// stores its placement when its document closes and asks its view before it closes.
#pragma once

#include "platform/ui/App.h"

class CChildFrame : public CMDIChildWnd {
 public:
  CChildFrame();
  ~CChildFrame() override;

  BOOL PreCreateWindow(CREATESTRUCT& cs) override;

  // The next cascade position for a frame in a main frame client area of clientHeight pixels:
  // rows = clientHeight / 70 (at most 10), x = y = counter x 22, then the counter advances,
  // back to 0 after rows. The state is shared by all frames.
  static POINT NextCascadePosition(int clientHeight);
  static void ResetCascade();
  // Fills rect.right and rect.bottom (left and top set) with the scaled default size of the
  // screen plus the caption height; returns the caption height added.
  static int GetDefaultFrameSize(int screenId, RECT& rect);

  // Replaces the placeholder view by a view of the class; 1 on success, 0 on failure.
  BOOL CreateScreenView(const CRuntimeClass* viewClass, const WINDOWPLACEMENT& placement);

  // The view's first read failed: the frame closes without showing the screen.
  void SetViewFailed(int failed) { m_viewFailed = failed; }
  int GetViewFailed() const { return m_viewFailed; }

  // The view class of a screen id: the table's class by name, unless one is bound here
  // (screens whose classes are not registered by name, such as the framework's test screens).
  static const CRuntimeClass* GetScreenViewClass(int screenId);
  static void BindScreenViewClass(int screenId, const CRuntimeClass* viewClass);

  void OnClose() override;

 protected:
  LRESULT OnCreateScreenView(WPARAM wParam, LPARAM lParam);
  LRESULT OnSaveScreenPlacement(WPARAM wParam, LPARAM lParam);

 private:
  int m_viewFailed = 0;

  DECLARE_MESSAGE_MAP()
  DECLARE_DYNCREATE(CChildFrame)
};
