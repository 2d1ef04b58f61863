// The console's parts.
#include "console/shell/ConsoleParts.h"

#include "console/print/PrintCommands.h"
#include "console/shell/ClsExtrasParts.h"
#include "console/shell/VRLMMainteConsoleApp.h"

std::unique_ptr<CClsShellParts> MakeConsoleParts(CVRLMMainteConsoleApp& app) {
  auto parts = std::make_unique<CClsExtrasParts>(app.MakeFrameworkHooks(), app.MakeExtrasHooks());
  BindPrintCommands(*parts, app);
  return parts;
}
