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

// Counts the send in flight and takes SendLock for its life; the last send out sets SendIdle
// when the end of the receive thread waits for it (see UsbReceiveThread).
class CSendGuard {
 public:
  explicit CSendGuard(SUsbLocalSlot& s) : s_(s) {
    s_.SendsInFlight.fetch_add(1);
    s_.SendLock.lock();
  }
  ~CSendGuard() {
    s_.SendLock.unlock();
    if (s_.SendsInFlight.fetch_sub(1) == 1 && s_.CloseWaiting.load() != 0) s_.SendIdle.Set();
  }

 private:
  SUsbLocalSlot& s_;
};

// Bounds the wait for a read, so that a stop flag raised without its event (the thread's own
// failure path sets only the flag) is still seen; a close from outside sets the event as well.
constexpr DWORD kUsbReadPollMs = 100;

// One write of the OUT pipe, bounded in time: a device that does not take the data within
// kUsbWriteWaitMs has the write cancelled. The bytes written (fewer than asked: a failure).
DWORD WriteOut(SUsbLocalSlot& s, const std::uint8_t* data, DWORD size) {
  OVERLAPPED ov;
  ov.hEvent = s.WriteDone.Handle();
  DWORD written = 0;
  if (WriteFile(s.OutPipe, data, size, &written, &ov)) return written;
  if (GetLastError() != static_cast<DWORD>(ERROR_IO_PENDING)) return 0;
  if (WaitForSingleObject(ov.hEvent, kUsbWriteWaitMs) != WAIT_OBJECT_0) CancelIo(s.OutPipe);
  // Ends at once after a cancel; the bus ends a cancelled transfer.
  if (!GetOverlappedResult(s.OutPipe, &ov, &written, TRUE)) return 0;
  return written;
}

}  // namespace

std::string UsbPipePath(const std::string& devicePath, int pipe) {
  char tail[32];
  std::snprintf(tail, sizeof tail, "\\if0pipe%01d", pipe);
  return devicePath + tail;
}

void UsbRequestStop(SUsbLocalSlot& slot) {
  slot.StopRequested = 1;
  slot.StopEvent.Set();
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
  // On the stack: a send is one message of the link, and a buffer from the heap at each (a few
  // kilobytes) made the allocator merge and give back memory on every message.
  std::uint8_t batch[kBatchMax + kBatchRoom];
  std::size_t used = 0;
  for (std::size_t i = 0; i < count; ++i) {
    UsbBuildSegment(data, static_cast<std::size_t>(length), p, i, batch + used);
    used += p;
    if (used >= w || i + 1 == count) {
      if (WriteOut(s, batch, static_cast<DWORD>(used)) != used) {
        return !UsbDeviceWorking(s.Device) && !s.Name.empty() ? 6 : 8;
      }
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
  // A read asks for as many whole packets as the pipe's transfer size holds (one at the least):
  // whatever the device has ready comes in one request. It must end on a packet boundary.
  const std::size_t transfer = s.InTransferSize < kUsbReadMax ? s.InTransferSize : kUsbReadMax;
  const std::size_t readSize = transfer > p ? transfer / p * p : p;
  std::vector<std::uint8_t> packets(readSize);
  CUsbReassembler reassembler(p);
  s.Receiving = 1;
  s.InPipeOpened = 1;
  s.ThreadReady.Set();

  OVERLAPPED ov;
  ov.hEvent = readDone.Handle();
  bool pending = false;
  // 0 bytes: nothing came (look again in 1 ms); whole packets: each reassembled; else a failure.
  auto take = [&](DWORD got) {
    if (got == 0) {
      Sleep(1);
      return true;
    }
    if (got % p != 0 || got > readSize) return false;
    for (std::size_t at = 0; at < got; at += p) {
      reassembler.Take(packets.data() + at, [&](const std::uint8_t* d, std::size_t len, int error) {
        s.Callback(n, error ? nullptr : d, static_cast<int>(len), error, 0);
      });
    }
    return true;
  };
  while (s.StopRequested != 1) {
    bool failed = false;
    if (!pending) {
      DWORD got = 0;
      if (ReadFile(s.InPipe, packets.data(), static_cast<DWORD>(readSize), &got, &ov)) {
        failed = !take(got);
      } else if (GetLastError() == static_cast<DWORD>(ERROR_IO_PENDING)) {
        pending = true;
      } else if (GetLastError() == 0) {
        Sleep(1);
      } else {
        failed = true;
      }
    } else {
      // Ends on data, on a close (StopEvent) or, as a bound, after kUsbReadPollMs.
      const HANDLE waits[2] = {ov.hEvent, s.StopEvent.Handle()};
      const DWORD w = WaitForMultipleObjects(2, waits, FALSE, kUsbReadPollMs);
      if (w == WAIT_TIMEOUT || w == WAIT_OBJECT_0 + 1) continue;
      if (w != WAIT_OBJECT_0) {
        failed = true;
      } else {
        DWORD got = 0;
        const BOOL ok = GetOverlappedResult(s.InPipe, &ov, &got, TRUE);
        pending = false;
        failed = !ok || !take(got);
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
  // A write in progress ends now, so that the close below is not held up behind it.
  if (s.OutPipe != INVALID_HANDLE_VALUE) CancelIo(s.OutPipe);
  {
    std::lock_guard<std::mutex> lk(s.SendLock);
    s.Receiving = 0;
    CloseIfOpen(s.OutPipe);
  }
  s.Ready = 0;
  // A send still in flight sees Receiving 0 and leaves at once; the last one out sets SendIdle
  // when it finds CloseWaiting raised. The reset, the flag and the count are read in that order,
  // so a send that ends after the look below sees the flag.
  s.SendIdle.Reset();
  s.CloseWaiting = 1;
  if (s.SendsInFlight.load() != 0) s.SendIdle.Wait(kUsbReadyWaitMs);
  CloseIfOpen(s.Device);
  // The slot is freed even when the lock cannot be had: this process owns it and is alive.
  const bool locked = lib.table.Lock();
  if (lib.table.Attached()) lib.table.FreeSlotLocked(n);
  if (locked) lib.table.Unlock();
}
