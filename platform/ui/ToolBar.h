// The toolbar of a frame: buttons of a TOOLBAR resource with their images.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/ui/AppDefs.h"
#include "platform/ui/Controls.h"

class CToolBar : public CWnd {
 public:
  CToolBar();
  ~CToolBar() override;
  BOOL CreateEx(CFrameWnd* parent, DWORD ctrlStyle = 0, DWORD style = WS_CHILD | WS_VISIBLE,
                UINT id = AFX_IDW_TOOLBAR);
  // The TOOLBAR resource: button ids and separators; images from the BITMAP of the same id.
  BOOL LoadToolBar(UINT resourceId);
  BOOL SetButtons(const UINT* ids, int count);  // ID_SEPARATOR for separators
  // Images for the buttons in order (separators take none).
  void SetImageList(CImageList* images);
  int GetCount() const;
  UINT GetItemID(int index) const;
  int CommandToIndex(UINT id) const;
  void GetItemRect(int index, RECT* rect) const;
  // The toolbar's own tool tips on or off (the frame may show its own).
  void EnableToolTips(BOOL enable);
  // Runs the update handlers of the buttons through the frame's routing.
  void UpdateButtons();
  // The tool tip of a button (the text shown while the pointer rests on it).
  void SetButtonTip(UINT id, const char* text);

 protected:
  QWidget* CreateWidget(const CREATESTRUCT& cs, QWidget* parentWidget) override;
  void Rebuild();
  std::vector<UINT> m_ids;
  CImageList* m_images = nullptr;
  CFrameWnd* m_frame = nullptr;
  bool m_tips = true;
  std::vector<std::pair<UINT, std::string>> m_buttonTips;
};
