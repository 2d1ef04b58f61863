// The registry stand-in's hive file: any text read as the per-user hive, its keys and values
// walked as the console's settings readers do; now and then a value written, which writes the
// whole hive back from what was read.
#include <deque>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "platform/registry/Registry.h"

namespace {

constexpr int kMaxKeys = 2000;  // keys walked per input (a walk of any hive stays short)

void WalkValues(HKEY key) {
  std::vector<char> name(4096);
  std::vector<BYTE> value(4096);
  for (DWORD i = 0;; ++i) {
    DWORD nameSize = static_cast<DWORD>(name.size());
    DWORD type = 0;
    DWORD valueSize = static_cast<DWORD>(value.size());
    const LONG r = RegEnumValue(key, i, name.data(), &nameSize, &type, value.data(), &valueSize);
    if (r == ERROR_NO_MORE_ITEMS || i > kMaxKeys) return;
    if (r == ERROR_SUCCESS) {
      DWORD size = static_cast<DWORD>(value.size());
      RegQueryValueEx(key, name.data(), &type, value.data(), &size);
      RegQueryValueEx(key, name.data(), nullptr, nullptr, &size);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string folder = [] {
    const std::string f = PrivateRegistry() + "/user";
    std::filesystem::create_directories(f);
    return f;
  }();
  const bool write = size > 0 && (data[0] & 7) == 0;
  RunFolder().Write("registry/user/hive.reg", data, size);

  std::deque<HKEY> open;
  HKEY root = 0;
  if (RegOpenKeyEx(HKEY_CURRENT_USER, nullptr, 0, KEY_READ, &root) == ERROR_SUCCESS) open.push_back(root);
  std::vector<char> name(4096);
  for (int walked = 0; !open.empty(); ++walked) {
    const HKEY key = open.front();
    open.pop_front();
    if (walked < kMaxKeys) {
      WalkValues(key);
      for (DWORD i = 0; walked + static_cast<int>(open.size()) < kMaxKeys; ++i) {
        DWORD nameSize = static_cast<DWORD>(name.size());
        const LONG r = RegEnumKeyEx(key, i, name.data(), &nameSize);
        if (r == ERROR_NO_MORE_ITEMS) break;
        HKEY child = 0;
        if (r == ERROR_SUCCESS && RegOpenKeyEx(key, name.data(), 0, KEY_READ, &child) == ERROR_SUCCESS)
          open.push_back(child);
      }
    }
    RegCloseKey(key);
  }
  if (write) {
    HKEY key = 0;
    if (RegCreateKeyEx(HKEY_CURRENT_USER, "Software\\Fuzz", KEY_ALL_ACCESS, &key, nullptr) == ERROR_SUCCESS) {
      const DWORD one = 1;
      RegSetValueEx(key, "Value", REG_DWORD, reinterpret_cast<const BYTE*>(&one), sizeof one);
      RegCloseKey(key);
    }
  }
  return 0;
}
