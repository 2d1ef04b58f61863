// Removal of old installations of the main unit's driver: the copied driver information files,
// the driver class entries and the device instance keys of every installation whose driver
// version differs from the one about to be installed.
#include "usb/VrqdnUsb.h"

#include "platform/file/File.h"
#include "platform/registry/Registry.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr const char* kControlSets[] = {"SYSTEM\\ControlSet001\\", "SYSTEM\\ControlSet002\\",
                                        "SYSTEM\\CurrentControlSet\\"};
constexpr const char* kUsbClass = "Control\\Class\\{36FC9E60-C465-11CF-8056-444553540000}";
constexpr std::size_t kInfHead = 4096;

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The id goes into key paths: only letters, digits, '&' and '_' (e.g. "VID_0A5A&PID_0420").
bool ValidHardwareId(const std::string& id) {
  if (id.empty() || id.size() > 200) return false;
  return std::all_of(id.begin(), id.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '&' || c == '_';
  });
}

// "MM/DD/YYYY,..." to the registry's "M-D-YYYY".
std::string RegistryDate(const std::string& version) {
  std::string date = version.substr(0, 10);
  std::replace(date.begin(), date.end(), '/', '-');
  std::string out;
  std::size_t field = 0;
  bool fieldStart = true;
  for (char c : date) {
    if (c == '-') {
      ++field;
      fieldStart = true;
      out += c;
      continue;
    }
    if (fieldStart && field < 2 && c == '0') {
      fieldStart = false;
      continue;
    }
    fieldStart = false;
    out += c;
  }
  return out;
}

std::string QueryString(HKEY key, const char* name, DWORD limit) {
  std::vector<BYTE> data(limit + 1, 0);
  DWORD size = limit;
  DWORD type = 0;
  if (RegQueryValueEx(key, name, &type, data.data(), &size) != ERROR_SUCCESS) return std::string();
  // The first string of a multi-string, or the string itself.
  return std::string(reinterpret_cast<const char*>(data.data()), strnlen(reinterpret_cast<const char*>(data.data()), size));
}

std::vector<std::string> Subkeys(HKEY key) {
  std::vector<std::string> names;
  for (DWORD i = 0;; ++i) {
    char name[256];
    DWORD size = sizeof name;
    if (RegEnumKeyEx(key, i, name, &size) != ERROR_SUCCESS) break;
    names.emplace_back(name, size);
  }
  return names;
}

void RemoveInfFiles(const std::string& id, const std::string& version) {
  const std::string folder = DriverInfFolder();
  std::vector<FoundFile> found;
  FindFiles(folder + "/oem*.INF", found);
  const std::string upperId = Upper(id);
  for (const FoundFile& f : found) {
    if (f.isFolder) continue;
    const std::string path = folder + "/" + f.name;
    CFile file;
    if (file.Open(path, CFile::modeRead | CFile::typeBinary) != ERROR_SUCCESS) continue;
    std::string head(kInfHead, '\0');
    head.resize(file.Read(head.data(), kInfHead));
    file.Close();
    if (Upper(head).find(upperId) == std::string::npos) continue;
    const std::size_t at = head.find("DriverVer=");
    if (at == std::string::npos) continue;  // no version to compare: kept
    const std::size_t from = at + std::strlen("DriverVer=");
    const std::size_t end = head.find_first_of("\r\n", from);
    const std::string given = head.substr(from, end == std::string::npos ? std::string::npos : end - from);
    if (given == version) continue;
    chmod(path.c_str(), 0644);
    DeleteFile(path);
    if (f.name.size() >= 4) {
      const std::string pnf = folder + "/" + f.name.substr(0, f.name.size() - 3) + "PNF";
      chmod(pnf.c_str(), 0644);
      DeleteFile(pnf);
    }
  }
}

LONG RemoveClassEntries(const std::string& id, const std::string& version, LONG last) {
  const std::string lowerId = Lower(id);
  const std::string date = RegistryDate(version);
  for (const char* set : kControlSets) {
    HKEY cls = 0;
    last = RegOpenKeyEx(HKEY_LOCAL_MACHINE, (std::string(set) + kUsbClass).c_str(), 0, KEY_ALL_ACCESS, &cls);
    if (last != ERROR_SUCCESS) break;  // a missing control set ends the step
    std::vector<std::string> doomed;
    for (const std::string& name : Subkeys(cls)) {
      HKEY entry = 0;
      last = RegOpenKeyEx(cls, name.c_str(), 0, KEY_READ, &entry);
      if (last != ERROR_SUCCESS) break;
      if (Lower(QueryString(entry, "MatchingDeviceId", 250)).find(lowerId) != std::string::npos) {
        const std::string driverVersion = QueryString(entry, "DriverVersion", 30);
        const std::string driverDate = QueryString(entry, "DriverDate", 30);
        if (!(version.find(driverVersion) != std::string::npos && driverDate == date)) doomed.push_back(name);
      }
      RegCloseKey(entry);
    }
    for (const std::string& name : doomed) last = RegDeleteTree(cls, name.c_str());
    RegCloseKey(cls);
  }
  return last;
}

LONG RemoveInstances(const std::string& id, LONG last) {
  const std::string upperId = Upper(id);
  for (const char* set : kControlSets) {
    HKEY classes = 0;
    HKEY usb = 0;
    last = RegOpenKeyEx(HKEY_LOCAL_MACHINE, (std::string(set) + "Control\\Class\\").c_str(), 0, KEY_READ, &classes);
    if (last != ERROR_SUCCESS) break;
    last = RegOpenKeyEx(HKEY_LOCAL_MACHINE, (std::string(set) + "Enum\\USB\\" + id).c_str(), 0, KEY_ALL_ACCESS, &usb);
    if (last != ERROR_SUCCESS) {
      RegCloseKey(classes);
      break;
    }
    std::vector<std::string> doomed;
    for (const std::string& name : Subkeys(usb)) {
      HKEY instance = 0;
      if (RegOpenKeyEx(usb, name.c_str(), 0, KEY_READ, &instance) != ERROR_SUCCESS) continue;
      if (Upper(QueryString(instance, "HardwareId", 250)).find(upperId) != std::string::npos) {
        const std::string driver = QueryString(instance, "Driver", 250);
        HKEY entry = 0;
        if (RegOpenKeyEx(classes, driver.c_str(), 0, KEY_READ, &entry) == ERROR_SUCCESS) RegCloseKey(entry);
        else doomed.push_back(name);
      }
      RegCloseKey(instance);
    }
    for (const std::string& name : doomed) {
      HKEY instance = 0;
      if (RegOpenKeyEx(usb, name.c_str(), 0, KEY_READ, &instance) != ERROR_SUCCESS) continue;
      HKEY logConf = 0;
      const bool hasLogConf = RegOpenKeyEx(instance, "LogConf", 0, KEY_READ, &logConf) == ERROR_SUCCESS;
      if (hasLogConf) RegCloseKey(logConf);
      RegCloseKey(instance);
      // The registry stand-in has no access lists: the administrator's rights are the caller's.
      if (hasLogConf) last = RegDeleteTree(usb, name.c_str());
    }
    RegCloseKey(usb);
    RegCloseKey(classes);
  }
  return last;
}

}  // namespace

std::string DriverInfFolder() {
  if (const char* env = std::getenv("VRLM_DRIVER_INF_DIR")) {
    if (*env) return env;
  }
  return SystemDirectory() + "/inf";
}

VRQDNUSB_EXPORT LONG RemoveOldDrivers(HWND, HINSTANCE, const char* commandText, int) {
  if (!commandText) return ERROR_INVALID_PARAMETER;
  const std::string text(commandText, strnlen(commandText, 1024));
  const std::size_t comma = text.find(',');
  if (comma == std::string::npos) return ERROR_INVALID_PARAMETER;  // nothing to compare with
  const std::string id = text.substr(0, comma);
  const std::string version = text.substr(comma + 1);
  if (!ValidHardwareId(id)) return ERROR_INVALID_PARAMETER;
  RemoveInfFiles(id, version);
  LONG last = RemoveClassEntries(id, version, ERROR_SUCCESS);
  return RemoveInstances(id, last);
}
