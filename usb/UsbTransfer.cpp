// The USB access library's sending and receive thread: messages cut into segments on the OUT
// pipe, packets of the IN pipe reassembled into messages for the receive callback.
#include "driver/PbxUsbInterface.h"
#include "platform/base/Clock.h"
#include "platform/devio/DevIo.h"
#include "usb/UsbLibrary.h"
#include "usb/UsbSegment.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr std::size_t kBatchRoom = 2048;
constexpr ULONG kBatchMax = 1024;

void CloseIfOpen(HANDLE& h) {
  if (h != INVALID_HANDLE_VALUE) CloseDeviceFile(h);
  h = INVALID_HANDLE_VALUE;
}

// Resets SendIdle and takes SendLock for the life of one send.
class CSendGuard {
 public:
  explicit CSendGuard(SUsbLocalSlot& s) : s_(s) {
    s_.SendIdle.Reset();
    s_.SendLock.lock();
  }
  ~CSendGuard() {
    s_.SendLock.unlock();
    s_.SendIdle.Set();
  }

 private:
  SUsbLocalSlot& s_;
};

}  // namespace

std::string UsbPipePath(const std::string& devicePath, int pipe) {
  char tail[32];
  std::snprintf(tail, sizeof tail, "\\if0pipe%01d", pipe);
  return devicePath + tail;
}

bool UsbDeviceWorking(HANDLE device) {
  BYTE flag[4] = {};
  DWORD got = 0;
  if (!DeviceIoControl(device, IOCTL_PBXUSB_IS_WORKING, nullptr, 0, flag, sizeof flag, &got, nullptr)) return false;
  return got == 4 && flag[0] == 1;
}

VRQDNUSB_EXPORT int VRQDNUSB_SendData(int handle, const unsigned char* data, int length) {
  if (handle <= 0 || handle >= kUsbSlots) return 1;
  SUsbLibrary& lib = UsbLibrary();
  if (!lib.table.Attached() || !InUse(lib.table.Shared(), handle)) return 2;
  if (length <= 0 || static_cast<std::size_t>(length) > kUsbMaxMessageLength || !data) return 10;
  SUsbLocalSlot& s = lib.local[handle];
  if (s.Ready != 1) return 2;
  CSendGuard guard(s);
  if (s.Receiving == 0 || s.OutPipe == INVALID_HANDLE_VALUE) return 8;
  const std::size_t p = s.OutPacketSize;
  // The batch buffer holds whole segments: a packet it cannot hold (or one too small to carry
  // data) cannot be sent.
  if (p < 6 || p > kBatchRoom) return 8;
  const std::size_t w = s.OutTransferSize < kBatchMax ? s.OutTransferSize : kBatchMax;
  const std::size_t count = UsbSegmentCount(static_cast<std::size_t>(length), p);
  std::vector<std::uint8_t> batch(kBatchRoom + p);
  std::size_t used = 0;
  for (std::size_t i = 0; i < count; ++i) {
    UsbBuildSegment(data, static_cast<std::size_t>(length), p, i, batch.data() + used);
    used += p;
    if (used >= w || i + 1 == count) {
      DWORD written = 0;
      const BOOL ok = WriteFile(s.OutPipe, batch.data(), static_cast<DWORD>(used), &written, nullptr);
      if (!ok || written != used) return !UsbDeviceWorking(s.Device) && !s.Name.empty() ? 6 : 8;
      used = 0;
    }
  }
  return 0;
}

void UsbReceiveThread(int n) {
  SUsbLibrary& lib = UsbLibrary();
  SUsbLocalSlot& s = lib.local[n];
  const std::size_t p = s.InPacketSize;
  Event readDone(true, false);
  s.InPipe = p >= 4 ? CreateFile(UsbPipePath(s.DevicePath, s.InPipeNumber).c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                                 nullptr, OPEN_EXISTING, FILE_FLAG_OVERLAPPED, 0)
                    : INVALID_HANDLE_VALUE;
  if (s.InPipe == INVALID_HANDLE_VALUE) {
    s.InPipeOpened = 0;
    s.ThreadReady.Set();
    return;
  }
  std::vector<std::uint8_t> packet(p);
  CUsbReassembler reassembler(p);
  s.Receiving = 1;
  s.InPipeOpened = 1;
  s.ThreadReady.Set();

  OVERLAPPED ov;
  ov.hEvent = readDone.Handle();
  bool pending = false;
  auto process = [&] {
    reassembler.Take(packet.data(), [&](const std::uint8_t* d, std::size_t len, int error) {
      s.Callback(n, error ? nullptr : d, static_cast<int>(len), error, 0);
    });
  };
  while (s.StopRequested != 1) {
    bool failed = false;
    if (!pending) {
      DWORD got = 0;
      if (ReadFile(s.InPipe, packet.data(), static_cast<DWORD>(p), &got, &ov)) {
        if (got == p) process();
        else if (got == 0) Sleep(1);
        else failed = true;
      } else if (GetLastError() == static_cast<DWORD>(ERROR_IO_PENDING)) {
        pending = true;
      } else if (GetLastError() == 0) {
        Sleep(1);
      } else {
        failed = true;
      }
    } else {
      const DWORD w = WaitForSingleObject(ov.hEvent, 1);
      if (w == WAIT_TIMEOUT) continue;
      if (w != WAIT_OBJECT_0) {
        failed = true;
      } else {
        DWORD got = 0;
        const BOOL ok = GetOverlappedResult(s.InPipe, &ov, &got, TRUE);
        pending = false;
        if (!ok) failed = true;
        else if (got == 0) Sleep(1);
        else if (got < p) failed = true;
        else process();
      }
    }
    if (failed) {
      s.Receiving = 0;
      const bool working = UsbDeviceWorking(s.Device);
      s.Callback(n, nullptr, 0, !working && !s.Name.empty() ? 6 : 7, 0);
      s.StopRequested = 1;
    }
  }
  CancelIo(s.InPipe);
  if (pending) {
    DWORD got = 0;
    GetOverlappedResult(s.InPipe, &ov, &got, TRUE);
  }
  CloseIfOpen(s.InPipe);
  {
    std::lock_guard<std::mutex> lk(s.SendLock);
    s.Receiving = 0;
    CloseIfOpen(s.OutPipe);
  }
  s.Ready = 0;
  s.SendIdle.Wait(INFINITE);
  CloseIfOpen(s.Device);
  // The slot is freed even when the lock cannot be had: this process owns it and is alive.
  const bool locked = lib.table.Lock();
  if (lib.table.Attached()) lib.table.FreeSlotLocked(n);
  if (locked) lib.table.Unlock();
}
