// The temporary folder of a test: made under $TMPDIR (else /tmp) with a unique name, and removed
// with everything in it when the object ends, also when the test failed. A fixture member gives
// each test its own folder; a namespace-scope object serves a whole test program (a private
// registry set up before the first test) and goes when the program ends.
#pragma once

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

class TempFolder {
 public:
  // The folder "<prefix>-XXXXXX"; a test cannot go on without it, so failing to make it ends the
  // program with a message (never a fallback to a shared folder that removal would then empty).
  explicit TempFolder(std::string_view prefix = "vrlm-test") {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::string pattern = (base / (std::string(prefix) + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) {
      std::perror(("temporary folder " + pattern).c_str());
      std::abort();
    }
    path_ = pattern;
  }
  ~TempFolder() { Remove(); }
  TempFolder(TempFolder&& other) noexcept : path_(std::exchange(other.path_, {})) {}
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  TempFolder& operator=(TempFolder&&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::string String() const { return path_.string(); }
  std::string File(std::string_view name) const { return (path_ / name).string(); }

 private:
  // A test may have taken the rights to a folder away (to see a write fail): they are given
  // back first, so that everything below can be removed.
  static void MakeRemovable(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, ec);
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
      if (fs::is_directory(it->symlink_status(ec))) MakeRemovable(it->path());
    }
  }
  void Remove() {
    if (path_.empty()) return;
    MakeRemovable(path_);
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }

  std::filesystem::path path_;
};
