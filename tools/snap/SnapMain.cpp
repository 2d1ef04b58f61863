// snap: renders the console's dialogs as their classes show them, a dialog template of the
// resource scripts, or a registered screen, offscreen to a PNG file, so that a layout can be
// looked at without a display.
//
//   snap --res DIR --screen NAME -o FILE.png [--scale PERCENT | --dpi N]
//   snap --res DIR --dialog ID -o FILE.png [--scale PERCENT | --dpi N]
//   snap --res DIR --all OUTDIR [--scale PERCENT | --dpi N]
//   snap --res DIR --list
// With --check the layout check runs on each window drawn; its faults are printed and make the
// exit status 4.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <QByteArray>

#include "platform/ui/ResourceScript.h"
#include "platform/ui/UiPlatform.h"
#include "tests/support/TempFolder.h"
#include "tools/snap/SnapRegistry.h"
#include "tools/snap/Snapshot.h"

namespace {
int Usage() {
  std::fprintf(stderr,
               "usage: snap --res DIR (--screen NAME | --dialog ID) -o FILE.png [--scale PERCENT | --dpi N]\n"
               "       snap --res DIR --all OUTDIR [--scale PERCENT | --dpi N]\n"
               "       snap --res DIR --list\n"
               "       --check: print the layout faults of each window drawn (exit status 4 when any)\n");
  return 2;
}

bool Number(const std::string& text, long low, long high, long& out) {
  char* end = nullptr;
  out = std::strtol(text.c_str(), &end, 0);
  return !text.empty() && end && !*end && out >= low && out <= high;
}
}  // namespace

int main(int argc, char** argv) {
  std::string res;
  std::string out;
  std::string screen;
  std::string all;
  long dialog = -1;
  long dpi = 96;
  bool list = false;
  bool check = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](std::string& into) {
      if (i + 1 >= argc) return false;
      into = argv[++i];
      return true;
    };
    std::string v;
    long n = 0;
    if (a == "--res") {
      if (!value(res)) return Usage();
    } else if (a == "-o" || a == "--out") {
      if (!value(out)) return Usage();
    } else if (a == "--dialog") {
      if (!value(v) || !Number(v, 0, 0xFFFF, dialog)) return Usage();
    } else if (a == "--screen") {
      if (!value(screen)) return Usage();
    } else if (a == "--all") {
      if (!value(all)) return Usage();
    } else if (a == "--dpi") {
      if (!value(v) || !Number(v, 48, 480, dpi)) return Usage();
    } else if (a == "--scale") {
      if (!value(v) || !Number(v, 50, 500, n)) return Usage();
      dpi = (96 * n + 50) / 100;
    } else if (a == "--list") {
      list = true;
    } else if (a == "--check") {
      check = true;
    } else {
      return Usage();
    }
  }
  const int picks = (dialog >= 0) + !screen.empty() + !all.empty();
  if (res.empty() || (!list && (picks != 1 || (all.empty() && out.empty())))) return Usage();
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Without a runtime folder from the desktop, Qt makes one in the temporary folder and leaves
  // it there: the tool has its own, removed when it ends.
  std::optional<TempFolder> runtime;
  if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
    runtime.emplace("snap-run");
    qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(runtime->String()));
  }
  std::string why;
  if (!UiWindowSystemAvailable(&why)) {
    std::fprintf(stderr, "snap: %s\n", why.c_str());
    return 3;
  }
  UiSetDisplayDpi(static_cast<int>(dpi));
  if (!UiStartup(argc, argv)) {
    std::fprintf(stderr, "snap: no window system\n");
    return 3;
  }
  SetSnapResourceFolder(res);
  if (LoadResourceFolder(res) == 0) std::fprintf(stderr, "snap: no resource scripts in %s\n", res.c_str());
  for (const auto& e : AppResources().Errors()) std::fprintf(stderr, "snap: %s\n", e.c_str());
  int code = 0;
  std::vector<std::string> faults;
  std::vector<std::string>* sink = check ? &faults : nullptr;
  auto report = [&](const std::string& what) {
    for (const auto& f : faults) std::printf("%s: %s\n", what.c_str(), f.c_str());
    if (!faults.empty() && code == 0) code = 4;
    faults.clear();
  };
  if (list) {
    // The dialogs as their classes show them, then the bare templates, then the other screens.
    for (const auto& n : SnapScreenNames()) {
      if (unsigned id = SnapScreenTemplate(n)) std::printf("dialog %u %s\n", id, n.c_str());
    }
    for (UINT id : AppResources().DialogIds()) {
      const DialogTemplate* tpl = AppResources().FindDialog(id);
      std::printf("template %u \"%s\"\n", id, tpl ? tpl->caption.c_str() : "");
    }
    for (const auto& n : SnapScreenNames()) {
      if (!SnapScreenTemplate(n)) std::printf("screen %s\n", n.c_str());
    }
  } else if (!all.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(all, ec);
    for (const auto& n : SnapScreenNames()) {
      std::string error;
      if (!SnapScreen(n, (std::filesystem::path(all) / (n + ".png")).string(), &error, sink)) {
        std::fprintf(stderr, "snap: %s: %s\n", n.c_str(), error.c_str());
        code = 1;
      }
      report(n);
    }
  } else {
    std::string error;
    BOOL ok = dialog >= 0 ? SnapDialogTemplate(static_cast<UINT>(dialog), out, &error, sink)
                          : SnapScreen(screen, out, &error, sink);
    if (!ok) {
      std::fprintf(stderr, "snap: %s\n", error.c_str());
      code = 1;
    }
    report(dialog >= 0 ? "template " + std::to_string(dialog) : screen);
  }
  UiShutdown();
  return code;
}
