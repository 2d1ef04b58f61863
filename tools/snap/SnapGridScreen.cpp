// The "grid" screen of the snap tool: the grid control's demo (merged two-row headers and every
// cell kind) in a window of its own.
#include <memory>

#include "platform/grid/GridDemo.h"
#include "platform/ui/UiPlatform.h"
#include "tools/snap/SnapRegistry.h"

namespace {
CWnd* BuildGrid(CWnd* host) {
  static std::unique_ptr<CGridCtrl> grid;  // its window goes with the host
  grid.reset(MakeDemoGrid(host, RECT{0, 0, UiScale(640), UiScale(320)}));
  if (!grid) return nullptr;
  host->MoveWindow(0, 0, UiScale(640), UiScale(320));
  return host;
}
}  // namespace

VRLM_SNAP_SCREEN("grid", &BuildGrid);
