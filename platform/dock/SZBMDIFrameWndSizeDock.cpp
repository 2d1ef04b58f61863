// The multiple-document main frame that docks resizable control bars.
#include "platform/dock/SZBMDIFrameWndSizeDock.h"

#include <QDockWidget>

namespace {

// Turns dock requests for resizable control bars into calls on the bar itself. DockControlBar
// reduces a dock bar id or side bits to one side that both frame and bar allow, then hands it to
// the bar's DockOn. m_dwDockSides starts at 0, so EnableDocking must come first or docking is
// refused.
DWORD SideOfDockBar(UINT nDockBarID) {
  switch (nDockBarID) {
    case AFX_IDW_DOCKBAR_LEFT: return CBRS_ALIGN_LEFT;
    case AFX_IDW_DOCKBAR_RIGHT: return CBRS_ALIGN_RIGHT;
    case AFX_IDW_DOCKBAR_TOP: return CBRS_ALIGN_TOP;
    case AFX_IDW_DOCKBAR_BOTTOM: return CBRS_ALIGN_BOTTOM;
    // Ids must be matched by the cases before this mask: 0xE81C (left) masked gives 0xE000, the
    // bits of top, right and bottom.
    default: return nDockBarID & CBRS_ALIGN_ANY;
  }
}

}  // namespace

CSZBMDIFrameWndSizeDock::CSZBMDIFrameWndSizeDock() = default;
CSZBMDIFrameWndSizeDock::~CSZBMDIFrameWndSizeDock() = default;

void CSZBMDIFrameWndSizeDock::EnableDocking(DWORD dwDockStyle) {
  m_dwDockSides = dwDockStyle & CBRS_ALIGN_ANY;
  CFrameWnd::EnableDocking(dwDockStyle);
}

BOOL CSZBMDIFrameWndSizeDock::DockControlBar(CSZBSizeControlBar* pBar, UINT nDockBarID, const RECT* lpRect) {
  if (!pBar || !pBar->GetDock()) return FALSE;
  const DWORD allowed = m_dwDockSides & pBar->GetEnabledDocking();
  DWORD side = SideOfDockBar(nDockBarID) & allowed;
  // Several sides (or none) asked: the first one allowed, in the order left, top, right, bottom.
  const DWORD order[] = {CBRS_ALIGN_LEFT, CBRS_ALIGN_TOP, CBRS_ALIGN_RIGHT, CBRS_ALIGN_BOTTOM};
  // Only id 0 falls back to the allowed sides; a refused side stays 0 and fails below.
  const DWORD asked = nDockBarID == 0 ? allowed : side;
  side = 0;
  for (DWORD s : order)
    if (asked & s) {
      side = s;
      break;
    }
  if (!side) return FALSE;
  // A null lpRect leaves 0, which DockOn takes as no new size.
  int size = 0;
  if (lpRect) {
    size = (side & (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT)) ? lpRect->right - lpRect->left : lpRect->bottom - lpRect->top;
  }
  return pBar->DockOn(side, size);
}

BOOL CSZBMDIFrameWndSizeDock::FloatControlBar(CSZBSizeControlBar* pBar, POINT point) {
  return pBar ? pBar->Float(point) : FALSE;
}

void CSZBMDIFrameWndSizeDock::ShowControlBar(CSZBSizeControlBar* pBar, BOOL bShow, BOOL) {
  if (!pBar || !pBar->GetDock()) return;
  pBar->GetDock()->setVisible(bShow != FALSE);
}
