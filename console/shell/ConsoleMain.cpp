// The console program: one application object, the window layer's start-up and loop.
#include <cstdlib>
#include <string>

#include "console/shell/ConsoleParts.h"
#include "console/shell/VRLMMainteConsoleApp.h"
#include "platform/ui/ResourceScript.h"
#include "platform/ui/UiPlatform.h"

#ifndef VRLM_RES_DIR
#define VRLM_RES_DIR "console/res"
#endif

int main(int argc, char** argv) {
  UiPrepareFonts();
  // The resources sit beside the sources in a build tree; VRLM_RES_DIR names another place.
  const char* res = std::getenv("VRLM_RES_DIR");
  LoadResourceFolder(res != nullptr && *res != 0 ? res : VRLM_RES_DIR);
  CVRLMMainteConsoleApp app(&MakeConsoleParts);
  const int status = RunApplication(app, argc, argv);
  return app.m_exitStatus != 0 ? app.m_exitStatus : status;
}
