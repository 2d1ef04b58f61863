// The USB bus of the kernel stand-in: one physical device object per device plugged in, serving
// the function driver's URBs and port requests, with the device behind it as an interface with
// two sides: a simulated device (tests, demos) and a real one (a USB device of this machine).
//
// Porting notes:
// - UsbBusPlugIn gives the device a physical device object and reports it to the plug-and-play
//   manager (Kernel.h), which loads the function driver of its hardware id and starts it.
//   UsbBusUnplug is a surprise removal: transfers in flight end with USBD_STATUS_DEVICE_GONE
//   (STATUS_DEVICE_NOT_CONNECTED), new ones are refused, then the stack is removed.
// - URBs served: get descriptor from device, select configuration (nullptr deconfigures), bulk or
//   interrupt transfer (TransferBufferMDL or TransferBuffer), reset pipe. Port requests: get port
//   status, reset port. Anything else: STATUS_NOT_IMPLEMENTED with USBD_STATUS_INVALID_PARAMETER.
// - Pipe handles are 0x100 | endpoint address; the maximum transfer size of a pipe is what the
//   device accepts of the size the driver asked for.
// - A transfer's `done` may run before Submit returns, or later on any thread; the bus never
//   holds a lock while it runs.
#pragma once

#include "platform/kernel/Usb.h"

#include <functional>
#include <memory>
#include <string>

struct SUsbTransfer {
  BYTE endpoint = 0;  // 0: control transfer with `setup`; else the endpoint address (bit 7 = IN)
  BYTE setup[8] = {};
  BYTE* buffer = nullptr;
  ULONG length = 0;
  ULONG actual = 0;
  USBD_STATUS status = USBD_STATUS_SUCCESS;
  // The end of the transfer, called by the device with the transfer itself.
  void (*done)(SUsbTransfer*) = nullptr;
};

class IUsbBusDevice {
 public:
  virtual ~IUsbBusDevice() = default;
  virtual std::string HardwareId() const = 0;  // "USB\VID_vvvv&PID_pppp"
  virtual std::string InstanceId() const = 0;  // unique among the devices plugged in
  // Starts a transfer; `done` runs exactly once (also for a cancelled one).
  virtual void Submit(SUsbTransfer* transfer) = 0;
  // Ends the transfer with USBD_STATUS_CANCELED when it is still pending; else nothing.
  virtual void Cancel(SUsbTransfer* transfer) = 0;
  virtual USBD_STATUS SetConfiguration(BYTE value) = 0;  // 0 deconfigures
  virtual ULONG MaxTransferSize(BYTE endpoint, ULONG asked) { return asked; }
  virtual USBD_STATUS ResetEndpoint(BYTE endpoint) = 0;
  virtual ULONG PortStatus() = 0;  // USBD_PORT_ENABLED | USBD_PORT_CONNECTED
  virtual USBD_STATUS ResetPort() = 0;
  // Called once the bus has let go of the device (after its removal).
  virtual void Unplugged() {}
};

// Plugs the device in; *startStatus (may be nullptr) gets the function driver's start result.
// Returns the physical device object (nullptr when it could not be made).
PDEVICE_OBJECT UsbBusPlugIn(std::shared_ptr<IUsbBusDevice> device, NTSTATUS* startStatus);
// Surprise removal and removal of the device's stack; the physical device object is deleted.
void UsbBusUnplug(PDEVICE_OBJECT pdo);
