// The registry stand-in: keys and typed values under a machine-wide and a per-user hive, kept in
// plain text files.
//
// Porting notes:
// - Hives: HKEY_LOCAL_MACHINE and HKEY_CURRENT_USER (HKEY_CLASSES_ROOT and HKEY_USERS are not
//   offered: ERROR_INVALID_HANDLE). Each hive is one file "hive.reg":
//     per user     $VRLM_USER_REGISTRY_DIR, else $XDG_CONFIG_HOME/vrlm420 (default ~/.config/vrlm420)
//     machine-wide $VRLM_MACHINE_REGISTRY_DIR, else the folder set at install (CMake
//                  VRLM_MACHINE_REGISTRY_DIR), else the per-user folder + "/machine"
//   VRLM_REGISTRY_DIR=<dir> sets both at once to <dir>/user and <dir>/machine (tests).
// - Every change is written at once: the whole hive goes to a temporary file beside it, is
//   flushed (fsync) and renamed over the old one, under an flock on "hive.lock", so a process
//   killed mid-write leaves the old or the new hive, never a torn one. Each call re-reads the
//   file when it changed on disk, so other processes' changes are seen. There is no RegFlushKey.
// - Key paths use "\" (a "/" is taken as "\" too); names of keys and values are compared without
//   regard to ASCII case and keep the case of their creation, and are found through an index
//   (no linear search). Values and subkeys enumerate in insertion order (the original gives no
//   order guarantee). Keys are at most 512 levels deep: RegCreateKeyEx refuses a deeper path
//   with ERROR_INVALID_PARAMETER, and a deeper key line in a hive file is skipped (traced in
//   the area "registry"), so no depth of a file can exhaust the stack.
// - Value types are kept as given; REG_SZ, REG_DWORD and REG_BINARY are written readably, any
//   other type as hex. REG_SZ data is stored as given (the caller includes the terminator).
// - RegQueryValueEx: with data nullptr only the size is returned; a buffer too small gives
//   ERROR_MORE_DATA with the needed size (and nothing copied, unlike the original's partial copy).
// - Access rights (REGSAM) are checked only as "may write": a key opened with KEY_READ refuses
//   changes with ERROR_ACCESS_DENIED. Security attributes, classes and options are not offered.
// - A hive file that cannot be parsed line by line keeps what could be read: broken lines are
//   skipped (and dropped at the next write of that hive).
// - Result codes: ERROR_SUCCESS, ERROR_FILE_NOT_FOUND (no such key/value), ERROR_MORE_DATA,
//   ERROR_NO_MORE_ITEMS, ERROR_INVALID_HANDLE, ERROR_ACCESS_DENIED, ERROR_KEY_DELETED,
//   ERROR_INVALID_PARAMETER, ERROR_CANTWRITE (the hive file could not be replaced).
#pragma once

#include "platform/base/ErrorCodes.h"
#include "platform/base/Types.h"

#include <string>

using HKEY = std::uintptr_t;
using REGSAM = DWORD;

inline constexpr HKEY HKEY_CLASSES_ROOT = 0x80000000u;
inline constexpr HKEY HKEY_CURRENT_USER = 0x80000001u;
inline constexpr HKEY HKEY_LOCAL_MACHINE = 0x80000002u;
inline constexpr HKEY HKEY_USERS = 0x80000003u;

constexpr DWORD REG_NONE = 0;
constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_EXPAND_SZ = 2;
constexpr DWORD REG_BINARY = 3;
constexpr DWORD REG_DWORD = 4;
constexpr DWORD REG_MULTI_SZ = 7;

constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
constexpr REGSAM KEY_SET_VALUE = 0x0002;
constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
constexpr REGSAM KEY_READ = 0x20019;
constexpr REGSAM KEY_WRITE = 0x20006;
constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;

constexpr DWORD REG_CREATED_NEW_KEY = 1;
constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

// Opens an existing key (subKey nullptr or "" reopens `key` itself).
LONG RegOpenKeyEx(HKEY key, const char* subKey, DWORD options, REGSAM access, HKEY* result);
// Opens the key, creating it and its missing parents; disposition may be nullptr.
LONG RegCreateKeyEx(HKEY key, const char* subKey, REGSAM access, HKEY* result, DWORD* disposition);
LONG RegCloseKey(HKEY key);
// type, data and size may each be nullptr; *size is in bytes, in: buffer size, out: value size.
LONG RegQueryValueEx(HKEY key, const char* valueName, DWORD* type, BYTE* data, DWORD* size);
LONG RegSetValueEx(HKEY key, const char* valueName, DWORD type, const BYTE* data, DWORD size);
LONG RegDeleteValue(HKEY key, const char* valueName);
// Deletes a key without subkeys (ERROR_ACCESS_DENIED when it has some, as the original).
LONG RegDeleteKey(HKEY key, const char* subKey);
// Deletes a key with everything below it.
LONG RegDeleteTree(HKEY key, const char* subKey);
// *nameSize in: buffer size in chars incl. terminator; out: name length without it.
LONG RegEnumValue(HKEY key, DWORD index, char* name, DWORD* nameSize, DWORD* type, BYTE* data,
                  DWORD* dataSize);
LONG RegEnumKeyEx(HKEY key, DWORD index, char* name, DWORD* nameSize);

// The folder that holds a hive's file (for diagnostics and tests).
std::string RegistryHiveFolder(HKEY hive);
