// The tab control of the window tab strip: one tab per MDI child, brought in line with the
// children on its 500 ms timer and after every change of the MDI area.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/Controls.h"

class CMDITabClient;

class CMDITabCtrl : public CTabCtrl {
 public:
  static constexpr UINT kControlId = 1000;
  static constexpr UINT_PTR kRefreshTimer = 333;

  BOOL CreateStrip(CMDITabClient* client);
  // Adds, removes and renames tabs to match the MDI children; selects the active one.
  void Refresh();
  void RemoveTabOf(HWND child);
  // The child window of a tab (0 when none).
  HWND WindowOf(int tab) const;
  int TabOf(HWND child) const;
  // A tab's text for a window title.
  static std::string TabText(const std::string& title);

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 protected:
  void OnTimer(UINT_PTR id) override;

  DECLARE_MESSAGE_MAP()

 private:
  void OnSelChange();
  void OnDoubleClick(POINT point);
  int ImageOf(HICON icon);

  CMDITabClient* m_client = nullptr;
  CImageList m_images;
  std::vector<HWND> m_windows;  // per tab, in tab order
  std::vector<HICON> m_icons;   // per image after the bitmap's own
  int m_firstIconImage = 0;
};
