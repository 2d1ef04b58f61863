// Registry key helper of the communication library.
#include "comm/ClsRegKey.h"

#include <vector>

bool CClsRegKey::Open(HKEY root, const char* subKey) {
  Close();
  HKEY key = 0;
  if (RegCreateKeyEx(root, subKey, KEY_READ | KEY_WRITE, &key, nullptr) != ERROR_SUCCESS) {
    // When the create call with write access fails, an existing key can still be opened read-only,
    // which is enough for both Read methods.
    if (RegOpenKeyEx(root, subKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  }
  m_key = key;
  return true;
}

bool CClsRegKey::ReadDword(const char* name, DWORD& value) const {
  if (!m_key) return false;
  DWORD type = 0, v = 0, size = sizeof v;
  if (RegQueryValueEx(m_key, name, &type, reinterpret_cast<BYTE*>(&v), &size) != ERROR_SUCCESS) return false;
  // The caller's value changes only after both checks pass, so a default already in it survives a
  // missing or mistyped entry.
  if (type != REG_DWORD || size != sizeof v) return false;
  value = v;
  return true;
}

bool CClsRegKey::ReadString(const char* name, std::string& value) const {
  if (!m_key) return false;
  DWORD type = 0, size = 0;
  if (RegQueryValueEx(m_key, name, &type, nullptr, &size) != ERROR_SUCCESS) return false;
  if (type != REG_SZ && type != REG_EXPAND_SZ) return false;
  if (size > 4096) return false;
  std::vector<BYTE> buf(size + 1, 0);
  DWORD got = size;
  if (RegQueryValueEx(m_key, name, &type, buf.data(), &got) != ERROR_SUCCESS) return false;
  // A terminator may or may not be stored: "COM1" held as 5 bytes stops at the zero, as 4 bytes at
  // got; both give n = 4.
  std::size_t n = 0;
  while (n < got && buf[n] != 0) ++n;  // up to the terminator the writer included
  value.assign(reinterpret_cast<const char*>(buf.data()), n);
  return true;
}

void CClsRegKey::Close() {
  if (m_key) RegCloseKey(m_key);
  // Zeroed so that a second Close, from Open or the destructor, does nothing.
  m_key = 0;
}
