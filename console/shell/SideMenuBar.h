// The side menu bar: a docking dialog bar holding the outlook bar of settings folders and
// screens, with its large and small image lists, its filling from the node table and its
// icon-size popup menu.
#pragma once

#include <functional>

#include "platform/dock/SZBSizeDialogBar.h"
#include "platform/outbar/GfxOutBarCtrl.h"
#include "platform/ui/Controls.h"

class CSideMenuBar : public CSZBSizeDialogBar {
 public:
  static constexpr UINT kOutBarId = 101;

  CSideMenuBar();
  ~CSideMenuBar() override;

  BOOL Create(CWnd* owner, UINT templateId, UINT style, UINT id) override;
  CGfxOutBarCtrl& GetOutBar() { return m_outBar; }

  // Whether a node is offered (the screen customisation), and the state the labels follow.
  struct SFillState {
    int pbxType = 1;
    int dataMajor = 3;
    std::function<bool(int node)> isShown;
  };
  // Builds every folder and item that the state offers, then selects the folder that was
  // selected before.
  void FillSideBar(const SFillState& state);
  // The same walk over the existing folders and items: only their texts change.
  void RefillSideBar(const SFillState& state);
  // Label of a node for the current icon size ("%d.%s" of its number and text).
  std::string LabelOf(int node, int number) const;

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 protected:
  void OnSize(UINT kind, int cx, int cy) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  DECLARE_MESSAGE_MAP()

 private:
  void SetIconSize(bool small);

  CGfxOutBarCtrl m_outBar;
  CImageList m_large;
  CImageList m_small;
};
