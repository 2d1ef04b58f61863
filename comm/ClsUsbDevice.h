// The USB device: open, close and send go through the USB access library, loaded by absolute
// path from the system folder when a connection opens and freed when it closes; frames arrive
// through its receive callback, one message per call.
#pragma once

#include "comm/ClsDevice.h"
#include "comm/UsbAccessApi.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>

class CClsUsbDevice : public CClsDevice {
 public:
  explicit CClsUsbDevice(IDeviceOwner& owner);
  ~CClsUsbDevice() override;

  int Open(const SConnectInfo& info, int initialiseOnly) override;
  int Close() override;
  // Hands the message to the USB access library, which writes it before it returns (a write is
  // bounded there): a caller's thread leaves it to the send thread.
  int Send(const BYTE* data, std::size_t count) override;
  bool SendsAtOnce() const override { return false; }
  void ClearReassembly() override {}
  bool IsUsb() const override { return true; }

  // USB access library error (or binding error 200 to 206) to the library's result codes.
  static int MapError(int error);
  // The receive callback given to VRQDNUSB_Open.
  static void UsbReceiveCallback(int handle, const unsigned char* data, int length, int error, int reserved);

 private:
  void FreeLibraryNow();
  void OnReceive(const unsigned char* data, int length, int error);

  mutable std::mutex m_usbLock;  // library handle, functions, device handle and the counts below
  std::condition_variable m_usbIdle;
  // Sends that run in the library without the lock: counted up under it, down without it. The
  // last one out takes the lock to wake a Close only when one runs (both read the other's
  // change after their own, in one order, so a Close never waits for a wake that went by).
  std::atomic<int> m_sendsInLibrary{0};
  std::atomic<bool> m_closingNow{false};  // a Close runs; another Close waits for its end
  HMODULE m_module = 0;
  PFN_VRQDNUSB_EnumPBX m_enum = nullptr;
  PFN_VRQDNUSB_Open m_open = nullptr;
  PFN_VRQDNUSB_SendData m_send = nullptr;
  PFN_VRQDNUSB_Close m_close = nullptr;
  int m_handle = 0;
  unsigned char m_pipeInfo[kUsbPipeInfoSize] = {};
  std::string m_name;
};
