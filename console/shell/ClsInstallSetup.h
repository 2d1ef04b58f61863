// Sets up a console installation for this user: the machine-wide settings the console reads at
// start-up, each only when it is missing (an installation's own values stay), and the folders
// and files they name in one writable data folder (mode 0700): language texts, the help pages,
// profiles, port settings and the default system data file (every item of the newest data
// version with the values of a file of reply lines, the factory settings as the simulator holds
// them); optionally a profile that reaches a PBX on COM1.
#pragma once

#include <string>

struct SInstallSetup {
  std::string data;      // the installation's data folder
  std::string res;       // the console's resource folder (its English texts are copied)
  std::string lines;     // reply lines of the default data; empty: all items zero
  std::string profile;   // a profile of this name on COM1, when not empty
  std::string password;  // the profile's system password
};

// 0 done, 1 a file could not be written, 2 a folder missing in the request.
int SetUpInstallation(const SInstallSetup& setup);
