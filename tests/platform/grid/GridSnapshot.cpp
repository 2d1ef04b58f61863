// Renders the demo grid (merged two-row headers, every cell kind) offscreen to a PNG file:
//   QT_QPA_PLATFORM=offscreen grid_snapshot /tmp/grid-merged.png
#include <cstdio>

#include "platform/grid/GridDemo.h"
#include "platform/ui/UiPlatform.h"

int main(int argc, char** argv) {
  const char* path = argc > 1 ? argv[1] : "grid-merged.png";
  if (!UiStartup(argc, argv)) {
    std::fprintf(stderr, "no display\n");
    return 2;
  }
  const BOOL ok = RenderDemoGridToPng(path);
  UiShutdown();
  if (!ok) {
    std::fprintf(stderr, "could not write %s\n", path);
    return 1;
  }
  std::printf("%s\n", path);
  return 0;
}
