// Removal of old driver installations against a private registry and driver-information folder.
#include "usb/VrqdnUsb.h"

#include "platform/registry/Registry.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Runs RemoveOldDrivers on a registry and a driver-information folder that two environment
// variables point into a temporary folder, then checks which files and keys are left. The
// fixture's helpers write the files, class entries and device instances beforehand. The command
// text is the hardware id, the date and the version, joined by commas. One test follows a removal
// through two control sets, the other shows that a refused text leaves everything in place.
constexpr const char* kId = "VID_0A5A&PID_0420";
constexpr const char* kVersion = "01/15/2005,1.2.0.0";
constexpr const char* kClass = "Control\\Class\\{36FC9E60-C465-11CF-8056-444553540000}";

void SetString(const std::string& path, const char* name, const std::string& value) {
  HKEY key = 0;
  ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, path.c_str(), KEY_ALL_ACCESS, &key, nullptr), ERROR_SUCCESS);
  // The size counts the terminating null, as REG_SZ data requires.
  RegSetValueEx(key, name, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()), static_cast<DWORD>(value.size() + 1));
  RegCloseKey(key);
}

// Opening a key does not create it, so asking leaves the registry as the tested call left it.
bool KeyExists(const std::string& path) {
  HKEY key = 0;
  if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

class RemoveOldDriversTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each test gets a fixture of its own and so another folder, which is why the variables are
    // set again every time.
    setenv("VRLM_REGISTRY_DIR", (dir_ + "/reg").c_str(), 1);
    setenv("VRLM_DRIVER_INF_DIR", (dir_ + "/inf").c_str(), 1);
    std::filesystem::create_directories(dir_ + "/inf");
  }
  void Inf(const std::string& name, const std::string& text) {
    std::ofstream(dir_ + "/inf/" + name) << text;
    // Swaps the last three characters for PNF, so "oem2.INF" gives "oem2.PNF"; the name must end
    // in a three-letter extension.
    std::ofstream(dir_ + "/inf/" + name.substr(0, name.size() - 3) + "PNF") << "x";
  }
  bool Exists(const std::string& name) const { return std::filesystem::exists(dir_ + "/inf/" + name); }
  // A class entry and a device instance that uses it, in one control set.
  void Installation(const std::string& set, const std::string& entry, const std::string& driverVersion,
                    const std::string& date, const std::string& instance, bool logConf = true) {
    const std::string cls = "SYSTEM\\" + set + "\\" + kClass + "\\" + entry;
    SetString(cls, "MatchingDeviceId", "usb\\vid_0a5a&pid_0420");
    SetString(cls, "DriverVersion", driverVersion);
    SetString(cls, "DriverDate", date);
    const std::string inst = "SYSTEM\\" + set + "\\Enum\\USB\\" + kId + "\\" + instance;
    SetString(inst, "HardwareId", "USB\\VID_0A5A&PID_0420&REV_0100");
    // This value ties the instance to its class entry: the class id, a backslash and the entry's
    // number, such as 0002.
    SetString(inst, "Driver", "{36FC9E60-C465-11CF-8056-444553540000}\\" + entry);
    if (logConf) SetString(inst + "\\LogConf", "x", "1");
  }
  // Must stay declared before dir_, which is initialised from it; members are built in the order
  // of their declaration.
  TempFolder temp_{"vrlm-rod"};
  std::string dir_ = temp_.String();
};

}  // namespace

TEST_F(RemoveOldDriversTest, OldInfFilesClassEntriesAndInstancesGo) {
  // The files differ in one respect at a time: oem1 has the id and the version being installed,
  // oem2 an older version with the id in lower case, oem3 an older version for another device.
  Inf("oem1.inf", "[Version]\r\nDriverVer=01/15/2005,1.2.0.0\r\n[Devices]\r\nUSB\\VID_0A5A&PID_0420\r\n");
  Inf("oem2.INF", "[Version]\nDriverVer=03/01/2004,1.1.0.0\n[Devices]\nusb\\vid_0a5a&pid_0420\n");
  Inf("oem3.inf", "[Version]\nDriverVer=03/01/2004,1.1.0.0\n[Devices]\nUSB\\VID_1111&PID_2222\n");
  Inf("oem4.inf", "[Devices]\nUSB\\VID_0A5A&PID_0420\n");  // no version line: kept
  for (const char* set : {"ControlSet001", "CurrentControlSet"}) {
    // The registry writes the date as 1-15-2005 where the command has 01/15/2005, and the entry
    // must still be kept.
    Installation(set, "0001", "1.2.0.0", "1-15-2005", "A");  // the version being installed: kept
    Installation(set, "0002", "1.1.0.0", "3-1-2004", "B");   // old: entry and instance go
    Installation(set, "0003", "1.1.0.0", "3-1-2004", "C", false);  // old, instance without LogConf
  }
  RemoveOldDrivers(0, 0, (std::string(kId) + "," + kVersion).c_str(), 0);
  EXPECT_TRUE(Exists("oem1.inf"));
  EXPECT_TRUE(Exists("oem1.PNF"));
  EXPECT_FALSE(Exists("oem2.INF"));
  EXPECT_FALSE(Exists("oem2.PNF"));
  EXPECT_TRUE(Exists("oem3.inf"));
  EXPECT_TRUE(Exists("oem4.inf"));
  const std::string set1 = std::string("SYSTEM\\ControlSet001\\");
  EXPECT_TRUE(KeyExists(set1 + kClass + "\\0001"));
  EXPECT_FALSE(KeyExists(set1 + kClass + "\\0002"));
  EXPECT_FALSE(KeyExists(set1 + kClass + "\\0003"));
  EXPECT_TRUE(KeyExists(set1 + "Enum\\USB\\" + kId + "\\A"));
  EXPECT_FALSE(KeyExists(set1 + "Enum\\USB\\" + kId + "\\B"));
  // Instance C stays although its class entry 0003 is gone; unlike B, it was written without a
  // LogConf key.
  EXPECT_TRUE(KeyExists(set1 + "Enum\\USB\\" + kId + "\\C"));
  // Without ControlSet002 the visit stops there: the current control set is left as it was.
  const std::string current = "SYSTEM\\CurrentControlSet\\";
  EXPECT_TRUE(KeyExists(current + kClass + "\\0002"));
  EXPECT_TRUE(KeyExists(current + "Enum\\USB\\" + kId + "\\B"));
}

TEST_F(RemoveOldDriversTest, CommandTextsThatAreRefusedChangeNothing) {
  Inf("oem2.inf", "DriverVer=03/01/2004,1.1.0.0\nUSB\\VID_0A5A&PID_0420\n");
  Installation("ControlSet001", "0002", "1.1.0.0", "3-1-2004", "B");
  // In turn: no date and version, an id with a path behind it, an id with a space, and an empty
  // id.
  for (const char* text : {"VID_0A5A&PID_0420", "VID_0A5A&PID_0420\\..\\x,01/15/2005,1.2.0.0",
                           "VID 0A5A,01/15/2005,1.2.0.0", ",01/15/2005,1.2.0.0"}) {
    EXPECT_NE(RemoveOldDrivers(0, 0, text, 0), ERROR_SUCCESS) << text;
  }
  EXPECT_TRUE(Exists("oem2.inf"));
  EXPECT_TRUE(KeyExists(std::string("SYSTEM\\ControlSet001\\") + kClass + "\\0002"));
}
