// The driver's place in this process's system: loaded once, and the main units of this machine
// plugged into the bus behind it, as the platform's plug and play would do at boot.
#include "driver/LmUsbMu.h"

#include "platform/usbhost/UsbHost.h"

#include <cstdlib>
#include <cstring>
#include <mutex>

void LmUsbMuSystemStart() {
  static std::once_flag once;
  std::call_once(once, [] {
    LmUsbMuLoad();
    // VRLM_USB_BUS=none keeps the real bus out (tests plug simulated devices themselves).
    const char* bus = std::getenv("VRLM_USB_BUS");
    if (bus && std::strcmp(bus, "none") == 0) return;
    UsbHostStart(LMUSBMU_VENDOR_ID, LMUSBMU_PRODUCT_ID);
  });
}
