// snap: renders a dialog template of the resource scripts, or a registered screen, offscreen to
// a PNG file, so that a layout can be looked at without a display.
//
//   snap --res DIR --dialog ID -o FILE.png [--dpi N]
//   snap --res DIR --screen NAME -o FILE.png [--dpi N]
//   snap --res DIR --list
#include <cstdio>
#include <cstdlib>
#include <string>

#include <QByteArray>

#include "platform/ui/ResourceScript.h"
#include "platform/ui/UiPlatform.h"
#include "tools/snap/SnapRegistry.h"
#include "tools/snap/Snapshot.h"

namespace {
int Usage() {
  std::fprintf(stderr,
               "usage: snap --res DIR (--dialog ID | --screen NAME) -o FILE.png [--dpi N]\n"
               "       snap --res DIR --list\n");
  return 2;
}
}  // namespace

int main(int argc, char** argv) {
  std::string res;
  std::string out;
  std::string screen;
  long dialog = -1;
  int dpi = 96;
  bool list = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](std::string& into) {
      if (i + 1 >= argc) return false;
      into = argv[++i];
      return true;
    };
    std::string v;
    if (a == "--res") {
      if (!value(res)) return Usage();
    } else if (a == "-o" || a == "--out") {
      if (!value(out)) return Usage();
    } else if (a == "--dialog") {
      if (!value(v)) return Usage();
      char* end = nullptr;
      dialog = std::strtol(v.c_str(), &end, 0);
      if (!end || *end || dialog < 0 || dialog > 0xFFFF) return Usage();
    } else if (a == "--screen") {
      if (!value(screen)) return Usage();
    } else if (a == "--dpi") {
      if (!value(v)) return Usage();
      dpi = std::atoi(v.c_str());
      if (dpi < 48 || dpi > 480) return Usage();
    } else if (a == "--list") {
      list = true;
    } else {
      return Usage();
    }
  }
  if (res.empty() || (!list && (out.empty() || (dialog < 0) == screen.empty()))) return Usage();
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  UiSetDisplayDpi(dpi);
  if (!UiStartup(argc, argv)) {
    std::fprintf(stderr, "snap: no window system\n");
    return 1;
  }
  if (LoadResourceFolder(res) == 0) std::fprintf(stderr, "snap: no resource scripts in %s\n", res.c_str());
  for (const auto& e : AppResources().Errors()) std::fprintf(stderr, "snap: %s\n", e.c_str());
  int code = 0;
  if (list) {
    for (UINT id : AppResources().DialogIds()) std::printf("dialog %u\n", id);
    for (const auto& n : SnapScreenNames()) std::printf("screen %s\n", n.c_str());
  } else {
    std::string error;
    BOOL ok = dialog >= 0 ? SnapDialogTemplate(static_cast<UINT>(dialog), out, &error) : SnapScreen(screen, out, &error);
    if (!ok) {
      std::fprintf(stderr, "snap: %s\n", error.c_str());
      code = 1;
    }
  }
  UiShutdown();
  return code;
}
