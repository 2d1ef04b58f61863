// Connection profiles, programmer code files and the connection files: any file in the profile
// folder is read as a profile (the stored password unscrambled), and the profile folder loaded
// as a whole; the same bytes as a programmer code file, a last-connection choice and the port
// settings.
#include <string>

#include "console/connect/ClsConnectFiles.h"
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
  const std::string other = RunFolder().Write("Connect.dat", data, size);
  CClsConnectFiles::ReadLastChoice(other);
  CClsConnectFiles::ReadPortSettings(other);
  return 0;
}
