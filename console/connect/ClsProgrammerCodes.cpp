// Programmer levels, code-change rules and the PrgCode.ini files.
#include "console/connect/ClsProgrammerCodes.h"

#include "console/core/ClsFileAccess.h"
#include "console/core/ClsTextTable.h"
#include "console/core/Scrambler.h"

int CClsProgrammerCodes::CheckProgrammerCode(const std::string& entry, const std::string& userCode,
                                             const std::string& installerCode) {
  if (entry == userCode) return 2;
  if (!installerCode.empty() && entry == installerCode) return 1;
  return 0;
}

BOOL CClsProgrammerCodes::ValidateCodes(int changeLevel, const std::string& code,
                                        const std::string& again, const std::string& userCode,
                                        const std::string& installerCode, SRefusal& refusal) {
  if (changeLevel == 1 && code.empty()) {
    refusal = {TextNo(12239), 0, "01203C01"};
    return FALSE;
  }
  if (code != again) {
    refusal = {TextNo(12240), TextNo(12241), "01213C02"};
    return FALSE;
  }
  if (changeLevel == 1 && code == userCode) {
    refusal = {TextNo(12238), 0, "01203C03"};
    return FALSE;
  }
  if (changeLevel == 0 && code == installerCode) {
    refusal = {TextNo(12237), 0, "01203C04"};
    return FALSE;
  }
  return TRUE;
}

std::string CClsProgrammerCodes::CodeFilePath(const std::string& installPath, int level) {
  return installPath + (level == 1 ? "/INSTALLER" : "/USER") + "/PrgCode.ini";
}

int CClsProgrammerCodes::ReadCodeFile(const std::string& path, std::string& code) {
  CClsFileAccess file;
  if (file.Open(path, kFileReadText, 0) != kFileOk) return 0;
  std::string line;
  const int r = file.ReadLine(line);
  file.Close();
  if (r != kFileOk) return 0;
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
  std::string plain;
  UnscrambleText(line, plain);
  code = plain;
  return 1;
}

int CClsProgrammerCodes::WriteCodeFile(const std::string& path, const std::string& code) {
  std::string stored;
  ScrambleText(code, stored);
  CClsFileAccess file;
  file.SetPrivate(true);
  if (file.Open(path, kFileCreateText, 0) != kFileOk) return 0;
  const int w = file.WriteString(stored + "\n");
  const int c = file.Close();
  return w == kFileOk && c == kFileOk ? 1 : 0;
}
