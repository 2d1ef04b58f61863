// The scrolling view: a canvas in a scroll area with page and line steps.
#pragma once

#include "platform/ui/View.h"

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
