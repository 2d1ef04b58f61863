// Run-time loading of shared libraries by absolute path.
#include "platform/dynlib/DynLib.h"

#include <dlfcn.h>

#include <algorithm>
#include <map>
#include <mutex>

namespace {
struct Modules {
  std::mutex lock;
  std::map<HMODULE, void*> open;
  HMODULE next = 0x10;
};
Modules& Mods() {
  static auto* modules = new Modules;
  return *modules;
}
thread_local std::string tError;
}  // namespace

HMODULE LoadLibrary(const char* absolutePath) {
  std::string path = absolutePath ? absolutePath : "";
  std::replace(path.begin(), path.end(), '\\', '/');
  if (path.empty() || path[0] != '/') {
    tError = "refused to load \"" + path + "\": only absolute paths are loaded";
    SetLastError(ERROR_BAD_PATHNAME);
    return 0;
  }
  void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* text = ::dlerror();
    tError = text ? text : "library could not be loaded";
    SetLastError(ERROR_MOD_NOT_FOUND);
    return 0;
  }
  Modules& m = Mods();
  std::lock_guard<std::mutex> guard(m.lock);
  HMODULE id = m.next++;
  m.open.emplace(id, handle);
  return id;
}

FARPROC GetProcAddress(HMODULE module, const char* name) {
  void* handle = nullptr;
  {
    Modules& m = Mods();
    std::lock_guard<std::mutex> guard(m.lock);
    auto it = m.open.find(module);
    if (it != m.open.end()) handle = it->second;
  }
  if (!handle || !name) {
    tError = "no such library handle";
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  ::dlerror();
  void* symbol = ::dlsym(handle, name);
  if (!symbol) {
    const char* text = ::dlerror();
    tError = text ? text : std::string("function not found: ") + name;
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  return reinterpret_cast<FARPROC>(symbol);
}

BOOL FreeLibrary(HMODULE module) {
  void* handle = nullptr;
  {
    Modules& m = Mods();
    std::lock_guard<std::mutex> guard(m.lock);
    auto it = m.open.find(module);
    if (it == m.open.end()) {
      SetLastError(ERROR_INVALID_HANDLE);
      return FALSE;
    }
    handle = it->second;
    m.open.erase(it);
  }
  if (::dlclose(handle) != 0) {
    const char* text = ::dlerror();
    tError = text ? text : "library could not be freed";
    return FALSE;
  }
  return TRUE;
}

std::string DynLibErrorText() { return tError; }
