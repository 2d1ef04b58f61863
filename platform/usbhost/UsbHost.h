// The real side of the kernel stand-in's USB bus: USB devices of this machine, reached through
// libusb-1.0, plugged into the bus (UsbBus.h) so that their function driver serves them.
//
// Porting notes:
// - UsbHostStart(vid, pid) opens every present device of that vendor and product id (the user
//   needs access to its usbfs node), gives it a physical device object and starts its driver;
//   one libusb event thread serves the asynchronous transfers. Devices plugged in later are not
//   noticed (no hot-plug), and a device pulled out shows as transfers failing with
//   USBD_STATUS_DEVICE_GONE until UsbHostStop.
// - Port status: an open device is reported connected and enabled (libusb does not show the
//   hub port's state); a port reset is libusb_reset_device.
// - A bulk IN transfer asks libusb for at most one maximum packet: the device ends a transfer
//   only with a short packet, so a longer one could wait for data the device never sends. A
//   read of several packets therefore ends after the first (a short stage of the driver).
// - Selecting a configuration claims interface 0 (and sets the configuration when it differs);
//   deconfiguring releases it. A pipe reset is a clear-halt of the endpoint.
// - Built only when libusb-1.0 is present (VRLM_HAVE_LIBUSB); without it UsbHostStart finds none.
#pragma once

#include <cstdint>

// Number of devices plugged in (0 when none is present or libusb is not available).
int UsbHostStart(std::uint16_t vendorId, std::uint16_t productId);
// Unplugs the devices and ends the event thread.
void UsbHostStop();
