// Registry and ini-file helper: at most one open key and one ini file per object, fixed
// 260-byte strings, results as the platform gives them (0 success) or -1 for a misuse.
#pragma once

#include <string>
#include <vector>

#include "platform/base/Types.h"
#include "platform/registry/Registry.h"

// The console's program key, under HKEY_LOCAL_MACHINE (machine-wide values) and HKEY_CURRENT_USER.
inline constexpr const char* kProgramKey = "Software\\Orvanta\\VR-LMD420 Maintenance Console";

class CClsRegistry {
 public:
  CClsRegistry() = default;
  ~CClsRegistry();
  CClsRegistry(const CClsRegistry&) = delete;
  CClsRegistry& operator=(const CClsRegistry&) = delete;

  // create 0: open for reading; else open with all access, creating the key and its parents.
  // -1 when a key is open already (it stays open), else the platform's result.
  LONG Open(HKEY hive, const std::string& keyPath, int create);
  // -1 when no key is open; the key is forgotten only when closing succeeded.
  LONG Close();
  bool IsOpen() const { return m_key != 0; }

  LONG SetDword(const std::string& name, DWORD value);
  LONG SetString(const std::string& name, const std::string& text);
  LONG GetDword(const std::string& name, DWORD& value);
  // A string of at most 259 characters; on any failure `text` is left unchanged.
  LONG GetString(const std::string& name, std::string& text);
  // A value of any type into the caller's buffer; size in: buffer size, out: value size.
  LONG QueryValue(const std::string& name, BYTE* buffer, DWORD& size);

  // The ini file of the two ini operations. A private file (one that holds scrambled codes) is
  // kept readable by its owner only (mode 0600).
  void SetIniFile(const std::string& path, bool privateFile = false);
  // -1 when no ini file is set, else 0.
  LONG WriteIniString(const std::string& section, const std::string& key, const std::string& value);
  // The entry (at most 259 characters) or the default; -1 (text unchanged) when no ini file is set.
  LONG ReadIniString(const std::string& section, const std::string& key,
                     const std::string& defaultValue, std::string& text);

  // Names of the key's values, in order, into names[0], names[1] ...; only while no key is open.
  void EnumValueNames(HKEY hive, const std::string& keyPath, std::vector<std::string>& names);

 private:
  HKEY m_key = 0;
  std::string m_iniPath;
  bool m_iniPrivate = false;
};
