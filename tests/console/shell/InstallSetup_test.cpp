// The installation setup: the files it writes that hold a secret (the default system data file
// with its system password, a profile) are owner-only whatever the umask.
#include "console/shell/ClsInstallSetup.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

TEST(InstallSetup, FilesWithSecretsAreOwnerOnly) {
  char pattern[] = "/tmp/vrlm-setup-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string dir = pattern;
  setenv("VRLM_REGISTRY_DIR", (dir + "/registry").c_str(), 1);
  const mode_t mask = umask(0);
  SInstallSetup setup;
  setup.data = dir + "/data";
  const char* source = std::getenv("VRLM_SOURCE_DIR");
  ASSERT_NE(source, nullptr);
  setup.res = std::string(source) + "/console/res";
  setup.profile = "site";
  setup.password = "1234";
  const int result = SetUpInstallation(setup);
  umask(mask);
  ASSERT_EQ(result, 0);
  int secrets = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(setup.data)) {
    const std::string name = e.path().filename().string();
    if (!e.is_regular_file() || (name != "Default.vzd" && name.rfind("Profile", 0) != 0)) continue;
    ++secrets;
    struct stat st {};
    ASSERT_EQ(stat(e.path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << e.path();
  }
  EXPECT_EQ(secrets, 2);
  EXPECT_EQ(std::filesystem::file_size(setup.data + "/DefPlanExt"),
            std::filesystem::file_size(setup.res + "/DefPlanExt")) << "the default numbering plans are installed";
  std::filesystem::remove_all(dir);
}

}  // namespace
