// The communication library's own small registry key helper: open a key of a root (creating it
// when it is missing), read a 32-bit or a string value, close.
#pragma once

#include "platform/base/Types.h"
#include "platform/registry/Registry.h"

#include <string>

class CClsRegKey {
 public:
  CClsRegKey() = default;
  ~CClsRegKey() { Close(); }
  CClsRegKey(const CClsRegKey&) = delete;
  CClsRegKey& operator=(const CClsRegKey&) = delete;

  bool Open(HKEY root, const char* subKey);
  bool ReadDword(const char* name, DWORD& value) const;
  bool ReadString(const char* name, std::string& value) const;
  void Close();

 private:
  HKEY m_key = 0;
};
