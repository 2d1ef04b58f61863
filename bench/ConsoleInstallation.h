// A console installation of a benchmark's own in a temporary folder (registry, runtime folder,
// data), set up as the start command does and removed with the object.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "console/shell/ClsInstallSetup.h"

namespace benchsupport {

// The constructor does all the work and returns early on failure, so callers must check Ready()
// before using the paths. It points VRLM_REGISTRY_DIR, XDG_RUNTIME_DIR and HOME into the folder
// for the whole process, and the destructor does not restore them.
class CConsoleInstallation {
 public:
  explicit CConsoleInstallation(const std::filesystem::path& source) {
    std::string pattern = (std::filesystem::temp_directory_path() / "vrlm-bench-XXXXXX").string();
    // mkdtemp fills in the X's in place, so pattern then holds the real name; on failure m_dir
    // stays empty and the destructor removes nothing.
    if (mkdtemp(pattern.data()) == nullptr) return;
    m_dir = pattern;
    setenv("VRLM_REGISTRY_DIR", (m_dir + "/registry").c_str(), 1);
    std::filesystem::create_directories(m_dir + "/run");
    // Replacing the mode drops the group and other bits the umask may have left; XDG_RUNTIME_DIR
    // must be accessible to its owner only.
    std::filesystem::permissions(m_dir + "/run", std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace);
    setenv("XDG_RUNTIME_DIR", (m_dir + "/run").c_str(), 1);
    setenv("HOME", m_dir.c_str(), 1);
    SInstallSetup setup;
    setup.data = m_dir + "/data";
    setup.res = (source / "console/res").string();
    setup.lines = (source / "tools/pbxsim/data/system-lines.txt").string();
    m_res = setup.res;
    if (SetUpInstallation(setup) != 0) {
      std::fprintf(stderr, "cannot set up an installation in %s\n", m_dir.c_str());
      return;
    }
    m_ready = true;
  }
  ~CConsoleInstallation() {
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    if (!m_dir.empty()) std::filesystem::remove_all(m_dir, ignored);
  }
  // A copy would delete the same folder a second time, while the other object still uses it.
  CConsoleInstallation(const CConsoleInstallation&) = delete;
  CConsoleInstallation& operator=(const CConsoleInstallation&) = delete;

  bool Ready() const { return m_ready; }
  const std::string& ResourceFolder() const { return m_res; }
  std::string DefaultDataFile() const { return m_dir + "/data/Default.vzd"; }

 private:
  std::string m_dir;
  std::string m_res;
  bool m_ready = false;
};

}  // namespace benchsupport
