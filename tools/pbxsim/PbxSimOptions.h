// The pbxsim program's command line: options to a simulator configuration, fault texts to faults.
#pragma once

#include "tools/pbxsim/PbxSim.h"

#include <string>
#include <vector>

class CPbxSimOptions {
 public:
  // Fault text: KIND[:CC:DD][@N][xT][=V] — kind name, class and command in hex, first hit N,
  // T hits in a row (0 for all from N on), V the status byte of "refuse".
  static bool ParseFault(const std::string& text, SPbxSimFault& fault, std::string& error);
  static std::string Usage();

  // False with `error` set on a bad option; `help` when --help was given.
  bool Parse(const std::vector<std::string>& args, std::string& error);

  SPbxSimConfig config;
  bool modem = false;
  bool help = false;
};
