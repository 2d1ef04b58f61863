// Helpers of the driver and USB tests: the main unit's driver loaded into this process, simulated
// devices plugged into the kernel stand-in's bus, and device files opened as user mode does.
#pragma once

#include "driver/LmUsbMu.h"
#include "platform/devio/DevIo.h"
#include "tools/pbxsim/PbxSimUsb.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace drivertest {

// The driver's 30 s time-outs run at a thousandth (set before the first clock use).
inline const bool kClockScaled = [] {
  if (!std::getenv("VRLM_CLOCK_SCALE")) setenv("VRLM_CLOCK_SCALE", "0.001", 1);
  return true;
}();

inline std::string NextInstance() {
  static int n = 0;
  return "T" + std::to_string(++n);
}

// A simulated device plugged in for the test's life.
class CPlugged {
 public:
  explicit CPlugged(SPbxSimUsbConfig config = {}) {
    LmUsbMuLoad();
    config.instance = NextInstance();
    device = std::make_shared<CPbxSimUsb>(config);
  }
  NTSTATUS PlugIn() {
    NTSTATUS st = STATUS_UNSUCCESSFUL;
    device->PlugIn(&st);
    return st;
  }
  ~CPlugged() { device->Unplug(); }
  // The device's interface path ("" when it is not enabled).
  std::string Path() const {
    const std::string instance = device->Config().instance;
    for (const std::string& p : IoEnabledInterfaces(GUID_CLASS_VRQDNUSB)) {
      if (p.find("#" + instance + "#") != std::string::npos) return p;
    }
    return std::string();
  }
  HANDLE Open(const std::string& name = "", bool overlapped = false) const {
    return CreateFile((Path() + name).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                      overlapped ? FILE_FLAG_OVERLAPPED : 0, 0);
  }
  PDEVICE_OBJECT Fdo() const { return IoGetAttachedDevice(device->Pdo()); }
  std::shared_ptr<CPbxSimUsb> device;
};

// A request sent straight to the driver's device object, bypassing the interface (for states in
// which user mode cannot reach it). Returns the final status.
inline NTSTATUS SendDirect(PDEVICE_OBJECT fdo, UCHAR major, FILE_OBJECT* file) {
  KEVENT event;
  KeInitializeEvent(&event, NotificationEvent, false);
  IO_STATUS_BLOCK iosb;
  PIRP irp = IoAllocateIrp(fdo->StackSize, false);
  PIO_STACK_LOCATION next = IoGetNextIrpStackLocation(irp);
  next->MajorFunction = major;
  next->FileObject = file;
  irp->UserEvent = &event;
  irp->UserIosb = &iosb;
  irp->OnTopCompletion = [](PIRP done) { IoFreeIrp(done); };
  IoCallDriver(fdo, irp);
  KeWaitForSingleObject(&event, Executive, KernelMode, false, nullptr);
  return iosb.Status;
}

}  // namespace drivertest
