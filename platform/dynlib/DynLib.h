// Loading shared libraries at run time: load by absolute path, bind functions by name, free.
//
// Porting notes:
// - LoadLibrary: dlopen(path, RTLD_NOW | RTLD_LOCAL). Only absolute paths are accepted ("\"
//   separators are taken as "/"); a relative name is refused with ERROR_BAD_PATHNAME and no
//   search path is used (the original searched several folders; here outside input must not
//   pick the library). A failure returns 0 and sets GetLastError (ERROR_MOD_NOT_FOUND) and the
//   text of DynLibErrorText. Loading one library twice counts references, as the original.
// - GetProcAddress: dlsym; a missing name returns nullptr with ERROR_PROC_NOT_FOUND.
// - FreeLibrary: dlclose; FALSE for an unknown handle.
// - DynLibErrorText: the last dlerror() text of the calling thread (or our own refusal text).
// - HMODULE is a number from a handle table of this layer, not the dlopen pointer.
#pragma once

#include "platform/base/ErrorCodes.h"
#include "platform/base/Types.h"

#include <string>

using FARPROC = void (*)();

HMODULE LoadLibrary(const char* absolutePath);
FARPROC GetProcAddress(HMODULE module, const char* name);
BOOL FreeLibrary(HMODULE module);
std::string DynLibErrorText();

// Typed binding: auto fn = GetProcAddressAs<int (*)(int)>(module, "Name");
template <typename Fn>
Fn GetProcAddressAs(HMODULE module, const char* name) {
  return reinterpret_cast<Fn>(GetProcAddress(module, name));
}
