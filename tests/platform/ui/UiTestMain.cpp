// The window layer's tests run on Qt's offscreen platform with the console's resource scripts.
#include "tests/platform/ui/UiTestMain.h"

#include <cstdlib>
#include <string>

#include "platform/ui/ResourceScript.h"
#include "platform/ui/UiPlatform.h"

std::string UiTestResourceDir() {
  const char* src = std::getenv("VRLM_SOURCE_DIR");
  return std::string(src ? src : ".") + "/console/res";
}

void EnsureUi() {
  static bool started = false;
  if (started) return;
  started = true;
  static int argc = 1;
  static char arg0[] = "ui_test";
  static char* argv[] = {arg0, nullptr};
  UiSetDisplayDpi(96);
  // As the console starts: the font configuration read beside the start-up.
  UiPrepareFonts();
  UiStartup(argc, argv);
  LoadResourceFolder(UiTestResourceDir());
}
