// A resizable control bar: a window that docks on a side of its frame (left, right, top or
// bottom, as allowed), floats in a window of its own, and keeps its sizes and place.
//
// Porting notes:
// - The bar is a QDockWidget of the frame's main window; its children live in the dock's
//   content widget, whose size WM_SIZE and GetClientRect report. The user docks and floats it
//   by dragging its title as Qt's docks do.
// - m_szHorz, m_szVert and m_szFloat are the sizes docked top/bottom, docked left/right and
//   floating; the bar keeps them up to date when the user resizes it.
// - Placement (GetPlacement / SetPlacement) is plain data for the caller's settings file.
#pragma once

#include <memory>

#include "platform/dock/DockDefs.h"
#include "platform/ui/Rect.h"
#include "platform/ui/Wnd.h"

class CFrameWnd;
class QDockWidget;

class CSZBSizeControlBar : public CWnd {
 public:
  CSZBSizeControlBar();
  ~CSZBSizeControlBar() override;

  // pParentWnd is the frame; sizeDefault the docked size; dwStyle's CBRS_ALIGN_ bit (left when
  // none) is the side it first docks on.
  virtual BOOL Create(const char* szTitle, CWnd* pParentWnd, CSize sizeDefault, BOOL bHasGripper, UINT nID,
                      DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_LEFT);
  using CWnd::Create;

  // The sides the bar may dock on (CBRS_ALIGN_ bits); 0 keeps it floating.
  void EnableDocking(DWORD dwDockStyle);
  DWORD GetEnabledDocking() const;

  BOOL IsFloating() const;
  // The side it is docked on (CBRS_ALIGN_LEFT ...), 0 while floating.
  DWORD GetDockSide() const;
  BOOL IsVisible() const;
  // Docks on a side (refused, FALSE, when the side is not enabled); nSize > 0 sets the width (left,
  // right) or height (top, bottom).
  BOOL DockOn(DWORD dwSide, int nSize = 0);
  // Floats with its top-left corner at a screen point.
  BOOL Float(POINT ptScreen);

  BOOL GetPlacement(SZBBarPlacement* pPlacement) const;
  BOOL SetPlacement(const SZBBarPlacement& placement);

  CSize m_szHorz;
  CSize m_szVert;
  CSize m_szFloat;

  CFrameWnd* GetDockingFrame() const { return m_pDockFrame; }

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  QWidget* GetClientWidget() const override;

  // Internal: the dock widget.
  QDockWidget* GetDock() const;
  void PlaceChanged();

 protected:
  QWidget* CreateWidget(const CREATESTRUCT& cs, QWidget* parentWidget) override;
  QWidget* ViewportWidget() const override;

 private:
  struct Impl;
  std::unique_ptr<Impl> m_impl;
  CFrameWnd* m_pDockFrame = nullptr;
};
