// Programmer levels and codes: the level of an entered code, the rules of a code change, and
// the PrgCode.ini files (one line, the stored form of the code; written private, mode 0600).
#pragma once

#include <string>

#include "platform/base/Types.h"

class CClsProgrammerCodes {
 public:
  // 2 when the entry equals the user code, else 1 when the installer code is not empty and
  // equals it, else 0 (case-sensitive, whole text).
  static int CheckProgrammerCode(const std::string& entry, const std::string& userCode,
                                 const std::string& installerCode);

  // A refused code change: the message text numbers (second 0 when one text) and the code.
  struct SRefusal {
    UINT text = 0;
    UINT text2 = 0;
    const char* code = "";
  };
  // The first failing rule of a code change; changeLevel 1 installer, 0 user. TRUE accepted.
  static BOOL ValidateCodes(int changeLevel, const std::string& code, const std::string& again,
                            const std::string& userCode, const std::string& installerCode,
                            SRefusal& refusal);

  // "<install>/INSTALLER/PrgCode.ini" (level 1) and "<install>/USER/PrgCode.ini" (level 2).
  static std::string CodeFilePath(const std::string& installPath, int level);
  // 1 and the plain code (an empty first line gives an empty code); 0 when the file cannot be
  // opened or has no line.
  static int ReadCodeFile(const std::string& path, std::string& code);
  // Writes the stored form as the file's one line (the file is replaced, mode 0600); 1 written.
  static int WriteCodeFile(const std::string& path, const std::string& code);
};
