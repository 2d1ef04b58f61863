// Hardware ids and interface classes of the USB access library (product settings).
#include "usb/UsbIds.h"

#include "driver/PbxUsbInterface.h"

const char* const kUsbHardwareIds[kUsbIdCount] = {
    "USB\\VID_0A5A&PID_0400",
    "USB\\VID_0A5A&PID_0401&MI_00",
    "USB\\VID_0A5A&PID_0410",
    "USB\\VID_0A5A&PID_0420",
};

const GUID kUsbInterfaceGuids[kUsbIdCount] = {
    {0x5C2A7E41, 0x9D3B, 0x4F60, {0xA8, 0x17, 0x42, 0x0D, 0x4C, 0x4D, 0x10, 0x01}},
    {0x5C2A7E41, 0x9D3B, 0x4F60, {0xA8, 0x17, 0x42, 0x0D, 0x4C, 0x4D, 0x20, 0x01}},
    {0x5C2A7E41, 0x9D3B, 0x4F60, {0xA8, 0x17, 0x42, 0x0D, 0x4C, 0x4D, 0x30, 0x01}},
    GUID_CLASS_VRQDNUSB,
};

int ExactHardwareIdKind(const std::string& id) {
  for (int i = 0; i < kUsbIdCount; ++i) {
    if (id == kUsbHardwareIds[i]) return i + 1;
  }
  return 0;
}

int PrefixHardwareIdKind(const std::string& id) {
  if (id.empty()) return 0;
  for (int i = 0; i < kUsbIdCount; ++i) {
    const std::string known = kUsbHardwareIds[i];
    if (id.compare(0, known.size(), known) == 0) return i + 1;
  }
  return 0;
}

std::vector<int> InterfaceKindsOf(int kind) {
  if (kind >= 1 && kind <= kUsbIdCount) return {kind};
  return {1, 2};
}
