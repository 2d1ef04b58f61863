// Registry and ini-file helper.
#include "console/core/ClsRegistry.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "platform/file/File.h"
#include "platform/registry/IniFile.h"

namespace {
// Includes the terminating zero, hence the limit of 259 characters for a string.
constexpr DWORD kStringBuffer = 260;
}

CClsRegistry::~CClsRegistry() {
  if (m_key != 0) RegCloseKey(m_key);
  m_key = 0;
  m_iniPath.clear();
}

// The handle is kept only on success, so after a failed Open the object can be used for another
// key.
LONG CClsRegistry::Open(HKEY hive, const std::string& keyPath, int create) {
  if (m_key != 0) return -1;
  HKEY key = 0;
  LONG r = create == 0 ? RegOpenKeyEx(hive, keyPath.c_str(), 0, KEY_READ, &key)
                       : RegCreateKeyEx(hive, keyPath.c_str(), KEY_ALL_ACCESS, &key, nullptr);
  if (r == ERROR_SUCCESS) m_key = key;
  return r;
}

LONG CClsRegistry::Close() {
  if (m_key == 0) return -1;
  LONG r = RegCloseKey(m_key);
  // If closing fails the handle is kept, so IsOpen stays true and the destructor tries once more.
  if (r == ERROR_SUCCESS) m_key = 0;
  return r;
}

LONG CClsRegistry::SetDword(const std::string& name, DWORD value) {
  return RegSetValueEx(m_key, name.c_str(), REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
}

LONG CClsRegistry::SetString(const std::string& name, const std::string& text) {
  // The size includes the terminating zero, as is usual for REG_SZ data.
  return RegSetValueEx(m_key, name.c_str(), REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                       static_cast<DWORD>(text.size() + 1));
}

// The stored type is not asked for; a value is accepted by its size of 4 bytes. A shorter one,
// such as a 2-byte binary value, gives ERROR_INVALID_DATA and leaves the caller's value as it was.
LONG CClsRegistry::GetDword(const std::string& name, DWORD& value) {
  DWORD data = 0;
  DWORD size = sizeof data;
  LONG r = RegQueryValueEx(m_key, name.c_str(), nullptr, reinterpret_cast<BYTE*>(&data), &size);
  if (r == ERROR_SUCCESS && size == sizeof data) value = data;
  if (r == ERROR_SUCCESS && size != sizeof data) return ERROR_INVALID_DATA;
  return r;
}

LONG CClsRegistry::GetString(const std::string& name, std::string& text) {
  char buffer[kStringBuffer] = {};
  DWORD size = kStringBuffer;
  LONG r = RegQueryValueEx(m_key, name.c_str(), nullptr, reinterpret_cast<BYTE*>(buffer), &size);
  // The caller's text is assigned only at the very end, so a default placed in it beforehand
  // survives every failure.
  if (r != ERROR_SUCCESS) return r;
  // The stored data need not be terminated; it is cut at its first zero.
  std::size_t n = strnlen(buffer, std::min<std::size_t>(size, kStringBuffer));
  if (n >= kStringBuffer) return ERROR_MORE_DATA;  // 260 characters and no room for the terminator
  text.assign(buffer, n);
  return r;
}

LONG CClsRegistry::QueryValue(const std::string& name, BYTE* buffer, DWORD& size) {
  return RegQueryValueEx(m_key, name.c_str(), nullptr, buffer, &size);
}

void CClsRegistry::SetIniFile(const std::string& path, bool privateFile) {
  m_iniPath = path;
  m_iniPrivate = privateFile;
}

LONG CClsRegistry::WriteIniString(const std::string& section, const std::string& key, const std::string& value) {
  // Without this check an unset path would be passed on to the profile functions.
  if (m_iniPath.empty()) return -1;
  const std::string local = ToLocalPath(m_iniPath);
  if (m_iniPrivate) {
    // Owner-only before the secret is written: the file's replacement keeps the mode it finds
    // (and its temporary file is owner-only from its creation on).
    int fd = ::open(local.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK, S_IRUSR | S_IWUSR);
    if (fd >= 0) {
      ::fchmod(fd, S_IRUSR | S_IWUSR);
      ::close(fd);
    }
  }
  WritePrivateProfileString(section.c_str(), key.c_str(), value.c_str(), m_iniPath.c_str());
  return 0;
}

LONG CClsRegistry::ReadIniString(const std::string& section, const std::string& key,
                                 const std::string& defaultValue, std::string& text) {
  if (m_iniPath.empty()) return -1;
  char buffer[kStringBuffer] = {};
  DWORD n = GetPrivateProfileString(section.c_str(), key.c_str(), defaultValue.c_str(), buffer,
                                    kStringBuffer, m_iniPath.c_str());
  // The count excludes the terminating zero, so at most 259 characters are taken from the 260-byte
  // buffer.
  text.assign(buffer, std::min<DWORD>(n, kStringBuffer - 1));
  return 0;
}

void CClsRegistry::EnumValueNames(HKEY hive, const std::string& keyPath, std::vector<std::string>& names) {
  // The function opens and closes its own key, which would clash with one already held; in that
  // case it returns and names stays untouched.
  if (m_key != 0) return;
  if (Open(hive, keyPath, 0) != ERROR_SUCCESS) return;
  for (DWORD index = 0;; ++index) {
    char name[kStringBuffer] = {};
    BYTE data[kStringBuffer] = {};
    // Both sizes are in-out arguments: the call overwrites them with the lengths found, so they
    // must be set back to the full buffer size for each index.
    DWORD nameSize = kStringBuffer;
    DWORD dataSize = kStringBuffer;
    if (RegEnumValue(m_key, index, name, &nameSize, nullptr, data, &dataSize) != ERROR_SUCCESS) break;
    // Names are stored by index and the vector only grows. Elements past the last value found keep
    // their old content, so pass an empty vector to get exactly the names of this key.
    if (names.size() <= index) names.resize(index + 1);
    names[index].assign(name, strnlen(name, kStringBuffer - 1));
  }
  // Frees the object for the next Open or enumeration.
  Close();
}
