// The two small files of the connection dialogs: the last connection choices (36 bytes) and
// the port settings (452 bytes). A missing or short file gives the defaults; the telephone
// number read from a file is filtered to dial characters.
#pragma once

#include <string>

#include "console/connect/ConnectRecords.h"

class CClsConnectFiles {
 public:
  static SLastConnectChoice ReadLastChoice(const std::string& path);
  // 1 written, 0 not (callers ignore it).
  static int WriteLastChoice(const std::string& path, const SLastConnectChoice& choice);
  static SCommPortSettings ReadPortSettings(const std::string& path);
  static int WritePortSettings(const std::string& path, const SCommPortSettings& settings);
};
