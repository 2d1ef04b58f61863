// The status bar of a frame: panes of indicator ids with their texts.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/AppDefs.h"

// Declares a status bar window whose panes sit in one vector and are reached by position, each
// pane holding its id, style, width and text beside the label that belongs to it.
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
    // The inline `class` declares QLabel on the spot, so this header needs no Qt include; the raw
    // pointer means copying or dropping a Pane never deletes the label.
    class QLabel* label;
  };
  std::vector<Pane> m_panes;
};
