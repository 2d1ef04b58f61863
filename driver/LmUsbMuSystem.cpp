// The driver's place in this process's system: loaded once, and the main units of this machine
// plugged into the bus behind it, as the platform's plug and play would do at boot.
#include "driver/LmUsbMu.h"

#include "platform/dynlib/DynLib.h"
#include "platform/usbhost/UsbHost.h"

#include <cstdlib>
#include <cstring>
#include <mutex>

void LmUsbMuSystemStart() {
  static std::once_flag once;
  std::call_once(once, [] {
    LmUsbMuLoad();
    // VRLM_USB_BUS=none keeps the real bus out (tests plug simulated devices themselves);
    // VRLM_USB_BUS=sim plugs in the simulated USB PBX, a unit loaded by absolute path from
    // VRLM_USB_SIM_UNIT (a demo with no PBX attached).
    const char* bus = std::getenv("VRLM_USB_BUS");
    if (bus && std::strcmp(bus, "none") == 0) return;
    if (bus && std::strcmp(bus, "sim") == 0) {
      const char* unit = std::getenv("VRLM_USB_SIM_UNIT");
      const HMODULE module = unit ? LoadLibrary(unit) : 0;  // kept loaded: the unit serves to the end
      auto start = module ? GetProcAddressAs<int (*)()>(module, "PbxSimUsbUnitStart") : nullptr;
      if (start) start();
      return;
    }
    UsbHostStart(LMUSBMU_VENDOR_ID, LMUSBMU_PRODUCT_ID);
  });
}
