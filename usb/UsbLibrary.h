// The USB access library's process state: the shared table, the process-local part of every
// slot (handles, thread, events, callback) and the enumeration results handed out.
#pragma once

#include "platform/base/Sync.h"
#include "usb/UsbSlotTable.h"
#include "usb/VrqdnUsb.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Every wait of the USB road is bounded (scaled clock): a write that the device does not take
// in this time ends with an error, and the thread and open waits cannot hang either.
constexpr DWORD kUsbWriteWaitMs = 5000;
constexpr DWORD kUsbReadyWaitMs = 10000;
// The receive thread's read asks for at most this many bytes (whole packets).
constexpr ULONG kUsbReadMax = 1024;

struct SUsbLocalSlot {
  HANDLE Device = INVALID_HANDLE_VALUE;
  HANDLE InPipe = INVALID_HANDLE_VALUE;
  HANDLE OutPipe = INVALID_HANDLE_VALUE;
  int OutPipeNumber = -1;
  int InPipeNumber = -1;
  ULONG OutPacketSize = 0;
  ULONG InPacketSize = 0;
  ULONG OutTransferSize = 0;
  ULONG InTransferSize = 0;
  std::thread ReceiveThread;
  std::atomic<int> StopRequested{0};
  VRQDNUSB_RECEIVE_CALLBACK Callback = nullptr;
  int Result = 0;
  std::atomic<int> Receiving{0};
  std::atomic<int> Ready{0};
  std::mutex SendLock;
  // The sends in the library's code now. The end of the receive thread waits for none to be
  // left: it raises CloseWaiting and sleeps on SendIdle, which the last send out then sets.
  // Sends touch the event only while a close waits.
  std::atomic<int> SendsInFlight{0};
  std::atomic<int> CloseWaiting{0};
  // Made once per slot and kept for the library's life: a send that raced the thread's end
  // must never meet a destroyed event.
  Event SendIdle{true, true};
  // Set with StopRequested by a close from outside: the receive thread sleeps on its read and
  // this, so it needs no polling to see a close.
  Event StopEvent{true, false};
  Event ThreadReady{false, false};
  Event WriteDone{true, false};  // the OUT pipe's overlapped write (used under SendLock)
  std::atomic<int> InPipeOpened{0};
  std::string DevicePath;  // copies of the shared fields for the slot's own threads
  std::string Name;
};

struct SUsbLibrary {
  CUsbSlotTable table;
  SUsbLocalSlot local[kUsbSlots];
  std::mutex resultsLock;
  struct SResult {
    int count;
    char** manufacturers;
    char** names;
  };
  std::vector<SResult> results;
};

SUsbLibrary& UsbLibrary();

// Asks the receive thread of a slot to end (StopRequested and StopEvent).
void UsbRequestStop(SUsbLocalSlot& slot);
// The receive thread of slot `n` (UsbTransfer.cpp).
void UsbReceiveThread(int n);
// IOCTL_PBXUSB_IS_WORKING on the device file: true only when the device answers "working".
bool UsbDeviceWorking(HANDLE device);
// "<device path>\if0pipe<n>".
std::string UsbPipePath(const std::string& devicePath, int pipe);
