// Sets up a console installation for this user: the machine-wide settings the console reads
// at start-up (each only when it is missing, so an installation's own values stay), the
// installation's folders and files (language texts, help list, profiles, port settings, the
// default system data file) and, when asked, a profile that reaches a PBX on COM1.
//
//   VRLMD420ConsoleSetup --data DIR --res DIR --lines FILE [--profile NAME --password TEXT]
#include <cstdio>
#include <string>

#include "console/shell/ClsInstallSetup.h"

int main(int argc, char** argv) {
  SInstallSetup setup;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string opt = argv[i];
    const std::string value = argv[i + 1];
    if (opt == "--data") setup.data = value;
    else if (opt == "--res") setup.res = value;
    else if (opt == "--lines") setup.lines = value;
    else if (opt == "--profile") setup.profile = value;
    else if (opt == "--password") setup.password = value;
  }
  if (setup.data.empty() || setup.res.empty()) {
    std::fprintf(stderr, "usage: %s --data DIR --res DIR [--lines FILE] [--profile NAME --password TEXT]\n", argv[0]);
    return 2;
  }
  const int result = SetUpInstallation(setup);
  if (result != 0) std::fprintf(stderr, "the installation in %s could not be set up\n", setup.data.c_str());
  return result;
}
