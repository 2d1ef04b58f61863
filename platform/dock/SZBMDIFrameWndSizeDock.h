// The multiple-document main frame that docks resizable control bars on its sides.
//
// Porting notes:
// - A CMDIFrameWnd of the window layer (a QMainWindow); DockControlBar and FloatControlBar
//   place the bar's QDockWidget. Dock bar ids (AFX_IDW_DOCKBAR_...) or CBRS_ALIGN_ bits name the
//   side. ShowControlBar shows or hides a bar in its place.
#pragma once

#include "platform/dock/SZBSizeControlBar.h"
#include "platform/ui/App.h"

class CSZBMDIFrameWndSizeDock : public CMDIFrameWnd {
 public:
  CSZBMDIFrameWndSizeDock();
  ~CSZBMDIFrameWndSizeDock() override;

  // Sides that bars may dock on in this frame (CBRS_ALIGN_ bits).
  void EnableDocking(DWORD dwDockStyle);
  DWORD GetDockingSides() const { return m_dwDockSides; }
  // Docks the bar on a side: nDockBarID an AFX_IDW_DOCKBAR_ id or CBRS_ALIGN_ bits, 0 for the
  // first side that both the bar and the frame allow. lpRect's width (left, right) or height
  // (top, bottom) becomes the bar's docked size.
  BOOL DockControlBar(CSZBSizeControlBar* pBar, UINT nDockBarID = 0, const RECT* lpRect = nullptr);
  BOOL FloatControlBar(CSZBSizeControlBar* pBar, POINT point);
  void ShowControlBar(CSZBSizeControlBar* pBar, BOOL bShow, BOOL bDelay);
  using CFrameWnd::ShowControlBar;

 private:
  DWORD m_dwDockSides = 0;
};
