// Shared pieces of the fuzz targets: a private folder for the files a reader must open by name
// (removed when the run ends), and the input written into a file of that folder.
#pragma once

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

class FuzzFolder {
 public:
  FuzzFolder() {
    char pattern[] = "/tmp/vrlm-fuzz-XXXXXX";
    const char* made = ::mkdtemp(pattern);
    path_ = made != nullptr ? made : "/tmp";
    owned_ = made != nullptr;
  }
  ~FuzzFolder() {
    if (owned_) {
      std::error_code ignored;
      std::filesystem::remove_all(path_, ignored);
    }
  }
  FuzzFolder(const FuzzFolder&) = delete;
  FuzzFolder& operator=(const FuzzFolder&) = delete;

  const std::string& Path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

  // Writes the bytes as the file `name` of the folder. The new content replaces the old file by
  // rename, so that a reader that watches inode, size and time sees every input as a new file.
  std::string Write(const std::string& name, const std::uint8_t* data, std::size_t size) const {
    const std::string target = File(name);
    const std::string temp = target + ".new";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
      std::perror("fuzz folder");
      std::abort();
    }
    std::size_t done = 0;
    while (done < size) {
      const ssize_t n = ::write(fd, data + done, size - done);
      if (n <= 0) {
        std::perror("fuzz folder");
        std::abort();
      }
      done += static_cast<std::size_t>(n);
    }
    ::close(fd);
    std::rename(temp.c_str(), target.c_str());
    return target;
  }

 private:
  std::string path_;
  bool owned_ = false;
};

// The one folder of the run (a function-local static: built on first use, removed at exit).
inline const FuzzFolder& RunFolder() {
  static const FuzzFolder folder;
  return folder;
}

// Points the registry stand-in at a folder of the run (once), so that a target never reads or
// changes the user's own settings. Returns that folder (hives in <folder>/user and /machine).
inline const std::string& PrivateRegistry() {
  static const std::string folder = [] {
    const std::string f = RunFolder().File("registry");
    ::setenv("VRLM_REGISTRY_DIR", f.c_str(), 1);
    return f;
  }();
  return folder;
}
