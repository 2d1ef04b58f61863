// A test build of the USB access library's exports (libVRQDNUSB.so): one device whose messages
// go to and come from a peer that the test connects (the PBX simulator's USB unit). Built with
// VRLM_STUB_WITHOUT_SEND it lacks VRQDNUSB_SendData.
#include "comm/UsbAccessApi.h"

#include <atomic>
#include <cstring>
#include <mutex>

namespace {
// Recursive: the callback runs under it (a close waits for a callback in progress), and the
// console answers from inside the callback, as it does on the real library's receive thread.
std::recursive_mutex g_lock;
VRQDNUSB_RECEIVE_CALLBACK g_callback = nullptr;
int (*g_toPbx)(const unsigned char*, int) = nullptr;
int g_handle = 0;
std::atomic<int> g_opens{0};
char g_maker[128] = "Orvanta";
char g_name[128] = "LMD420_0001";
char* g_makers[1] = {g_maker};
char* g_names[1] = {g_name};
}  // namespace

extern "C" {

__attribute__((visibility("default"))) int VRQDNUSB_EnumPBX(const char* id, int* count, char*** makers,
                                                            char*** names) {
  if (count) *count = 0;
  if (!id || !count || !makers || !names) return 1;
  *count = 1;
  *makers = g_makers;
  *names = g_names;
  return 0;
}

__attribute__((visibility("default"))) int VRQDNUSB_Open(const char* id, VRQDNUSB_RECEIVE_CALLBACK callback,
                                                         int* handle, void* pipeInfo, char* name) {
  if (name && std::strcmp(name, "VRQDNUSB_V11ONLY") == 0) return 1;
  if (!id || !callback || !handle) return 1;
  std::lock_guard<std::recursive_mutex> lk(g_lock);
  if (g_handle) return 3;
  if (pipeInfo) std::memset(pipeInfo, 0, 60);
  g_callback = callback;
  g_handle = 1;
  *handle = g_handle;
  ++g_opens;
  return 0;
}

#ifndef VRLM_STUB_WITHOUT_SEND
__attribute__((visibility("default"))) int VRQDNUSB_SendData(int handle, const unsigned char* data, int length) {
  int (*toPbx)(const unsigned char*, int) = nullptr;
  {
    std::lock_guard<std::recursive_mutex> lk(g_lock);
    if (handle < 1 || handle > 127) return 1;
    if (handle != g_handle) return 2;
    toPbx = g_toPbx;
  }
  if (length <= 0 || length > 20480 || !data) return 10;
  if (!toPbx || toPbx(data, length) != 0) return 8;
  return 0;
}
#endif

__attribute__((visibility("default"))) int VRQDNUSB_Close(int handle) {
  if (handle < 1 || handle > 127) return 1;
  std::lock_guard<std::recursive_mutex> lk(g_lock);
  g_handle = 0;
  g_callback = nullptr;
  return 0;
}

// ---- Test hooks.
__attribute__((visibility("default"))) void VrlmUsbStubConnect(int (*toPbx)(const unsigned char*, int)) {
  std::lock_guard<std::recursive_mutex> lk(g_lock);
  g_toPbx = toPbx;
}

// A message (or a receive error) of the device, delivered as the library's receive thread does.
__attribute__((visibility("default"))) void VrlmUsbStubToHost(const unsigned char* data, int length, int error) {
  std::lock_guard<std::recursive_mutex> lk(g_lock);
  if (g_callback) g_callback(g_handle, data, length, error, 0);
}

__attribute__((visibility("default"))) int VrlmUsbStubOpens() { return g_opens.load(); }
}
