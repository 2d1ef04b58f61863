// The installation setup: the files it writes that hold a secret (the default system data file
// with its system password, a profile) are owner-only whatever the umask.
#include "console/shell/ClsInstallSetup.h"

#include "console/core/ClsRegistry.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// Runs the installation setup on temporary folders and checks what it leaves on disk and in the
// registry. One test looks at the permissions of the files that hold secrets, the other sets up
// twice in one folder and once in another, then reads the stored paths back through Stored. Both
// point the registry at their own folder by an environment variable before anything opens it, and
// both need VRLM_SOURCE_DIR to find the resources.
TEST(InstallSetup, FilesWithSecretsAreOwnerOnly) {
  const TempFolder temp("vrlm-setup");
  const std::string dir = temp.String();
  setenv("VRLM_REGISTRY_DIR", (dir + "/registry").c_str(), 1);
  // With a mask of 0 nothing is taken from the mode a file is created with, so the 0600 found
  // below must come from the setup itself.
  const mode_t mask = umask(0);
  SInstallSetup setup;
  setup.data = dir + "/data";
  const char* source = std::getenv("VRLM_SOURCE_DIR");
  ASSERT_NE(source, nullptr);
  setup.res = std::string(source) + "/console/res";
  setup.profile = "site";
  setup.password = "1234";
  const int result = SetUpInstallation(setup);
  // Put back before the result is asserted, since a failed assertion leaves the function at once
  // and the mask belongs to the whole process.
  umask(mask);
  ASSERT_EQ(result, 0);
  int secrets = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(setup.data)) {
    const std::string name = e.path().filename().string();
    const bool profile = e.path().parent_path().filename() == "Profiles" && name.rfind("Profile", 0) == 0;
    if (!e.is_regular_file() || (name != "Default.vzd" && !profile)) continue;
    ++secrets;
    struct stat st {};
    ASSERT_EQ(stat(e.path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << e.path();
  }
  // The count shows that the walk met Default.vzd and one profile; without it, a loop that matched
  // no file would pass.
  EXPECT_EQ(secrets, 2);
  EXPECT_EQ(std::filesystem::file_size(setup.data + "/DefPlanExt"),
            std::filesystem::file_size(setup.res + "/DefPlanExt")) << "the default numbering plans are installed";
}

// A null sub reads the program key itself. A missing key or value gives "(none)", which equals no
// expected path and shows plainly in a failure.
std::string Stored(const char* sub, const char* name) {
  CClsRegistry r;
  std::string key = kProgramKey;
  if (sub) key += std::string("\\") + sub;
  std::string value;
  if (r.Open(HKEY_LOCAL_MACHINE, key, 0) != ERROR_SUCCESS || r.GetString(name, value) != ERROR_SUCCESS) return "(none)";
  return value;
}

// Set up again in another folder: the console must use the new folder's files, while the
// settings the user chose stay.
TEST(InstallSetup, AnotherFolderMovesEveryPath) {
  const TempFolder temp("vrlm-setup");
  const std::string dir = temp.String();
  setenv("VRLM_REGISTRY_DIR", (dir + "/registry").c_str(), 1);
  const char* source = std::getenv("VRLM_SOURCE_DIR");
  ASSERT_NE(source, nullptr);
  SInstallSetup setup;
  setup.res = std::string(source) + "/console/res";
  setup.data = dir + "/first";
  ASSERT_EQ(SetUpInstallation(setup), 0);
  {
    CClsRegistry r;
    ASSERT_EQ(r.Open(HKEY_LOCAL_MACHINE, kProgramKey, 1), ERROR_SUCCESS);
    // 14 stands for a setting the user chose; it must survive both the repeated setup and the
    // move.
    ASSERT_EQ(r.SetDword("Model", 14), ERROR_SUCCESS);
  }
  ASSERT_EQ(SetUpInstallation(setup), 0);  // the same folder again changes nothing
  setup.data = dir + "/second";
  ASSERT_EQ(SetUpInstallation(setup), 0);
  // Built after setup.data has changed, so the expected values name the second folder; a path
  // still in the first one fails.
  const struct { const char* sub; const char* name; std::string value; } paths[] = {
      {nullptr, "InstallPath", setup.data},
      {nullptr, "DataPath", setup.data},
      {nullptr, "DefaultSystemDataPathName", setup.data + "/Default.vzd"},
      {"LANGUAGE", "LanguagePath", setup.data + "/Language"},
      {"COMM", "CommPathName", setup.data + "/CommPort.dat"},
      {"COMM", "LastCommPathName", setup.data + "/LastComm.dat"},
      {"LOG", "CommLogPath", setup.data + "/Log"},
      {"COMM\\PROFILE", "ProfilePath", setup.data + "/Profiles"},
      {"HELP", "HelpPath", setup.data + "/Help"},
  };
  for (const auto& p : paths) EXPECT_EQ(Stored(p.sub, p.name), p.value) << p.name;
  CClsRegistry r;
  ASSERT_EQ(r.Open(HKEY_LOCAL_MACHINE, kProgramKey, 0), ERROR_SUCCESS);
  DWORD model = 0;
  ASSERT_EQ(r.GetDword("Model", model), ERROR_SUCCESS);
  EXPECT_EQ(model, 14u) << "the user's own settings stay";
}

}  // namespace
