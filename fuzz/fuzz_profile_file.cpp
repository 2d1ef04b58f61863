// Connection profiles and programmer code files: any file in the profile folder is read as a
// profile (the stored password unscrambled), any PrgCode.ini as a programmer code; and the
// profile folder loaded as a whole.
#include <string>

#include "console/connect/ClsProfileManager.h"
#include "console/connect/ClsProgrammerCodes.h"
#include "console/connect/ConnectRecords.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  PrivateRegistry();
  static const std::string folder = [] {
    const std::string f = RunFolder().File("profiles");
    std::filesystem::create_directories(f);
    return f;
  }();
  const std::string profile = RunFolder().Write("profiles/Profile.dat", data, size);
  SProfileInfo read;
  CClsProfileManager::ReadProfileFile(profile, read);
  CClsProfileManager manager(folder);
  std::vector<std::string> names;
  manager.GetNames(names);
  for (const std::string& name : names) manager.GetProfile(name, &read);

  std::string code;
  CClsProgrammerCodes::ReadCodeFile(RunFolder().Write("PrgCode.ini", data, size), code);
  return 0;
}
