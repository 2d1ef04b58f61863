// USB device: binding of the USB access library, error mapping and the receive callback.
#include "comm/ClsUsbDevice.h"

#include "comm/ClsRequestMachine.h"
#include "comm/CommDefs.h"
#include "platform/base/Clock.h"
#include "platform/base/Trace.h"
#include "platform/dynlib/DynLib.h"
#include "platform/file/File.h"

#include <atomic>
#include <cstring>

using namespace comm;

namespace {
// The device whose callback runs; the USB access library's callback carries no context.
std::mutex g_callbackLock;
CClsUsbDevice* g_current = nullptr;

// Binding errors of the device itself (before mapping).
constexpr int kErrNoLibrary = 200;
constexpr int kErrNoFunction = 201;
constexpr int kErrNoPbx = 206;

// USB event records of the communication log.
enum : BYTE {
  kEvEnumBefore = 224, kEvEnumResult = 225, kEvOpenBefore = 226, kEvOpenResult = 227, kEvSendFailed = 228,
  kEvReceiveError = 229, kEvCloseBefore = 230, kEvCloseAfter = 231, kEvMapped = 232,
  kEvNoEnum = 233, kEvNoOpen = 234, kEvNoSend = 235, kEvNoClose = 236,
};
}  // namespace

CClsUsbDevice::CClsUsbDevice(IDeviceOwner& owner) : CClsDevice(owner, false) {}

CClsUsbDevice::~CClsUsbDevice() { CClsUsbDevice::Close(); }

int CClsUsbDevice::MapError(int error) {
  if (error == 0) return 0;
  if (error >= 1 && error <= 15) return 175 + error;
  static constexpr int kReceive[] = {101, 102, 111, 112, 120, 123, 130, 133};
  for (int i = 0; i < 8; ++i) {
    if (kReceive[i] == error) return 191 + i;
  }
  switch (error) {
    case kErrNoLibrary: return COMM_ERR_USB_LIBRARY;
    case kErrNoFunction: return COMM_ERR_USB_FUNCTION;
    case 202: return 201;
    case kErrNoPbx: return COMM_ERR_USB_NO_PBX;
    default: return COMM_ERR_COMMUNICATION;
  }
}

void CClsUsbDevice::FreeLibraryNow() {
  if (m_module) FreeLibrary(m_module);
  m_module = 0;
  m_enum = nullptr;
  m_open = nullptr;
  m_send = nullptr;
  m_close = nullptr;
  m_handle = 0;
}

int CClsUsbDevice::Open(const SConnectInfo& /*info*/, int /*initialiseOnly*/) {
  std::unique_lock<std::mutex> lk(m_usbLock);
  if (m_handle) return COMM_ERR_PORT_IN_USE;
  auto fail = [&](int error) {
    FreeLibraryNow();
    const int mapped = MapError(error);
    m_owner.DeviceUsbEvent(1, kEvMapped, static_cast<DWORD>(mapped));
    return mapped;
  };
  // Loaded by absolute path from the system folder only: no search path picks the library.
  std::string folder = SystemDirectory();
  if (folder.empty()) return fail(kErrNoLibrary);
  if (folder.back() != '/') folder += '/';
  m_module = LoadLibrary((folder + kUsbAccessLibraryName).c_str());
  if (!m_module) {
    VRLM_TRACE("comm", "USB access library not loaded: %s", DynLibErrorText().c_str());
    return fail(kErrNoLibrary);
  }
  m_enum = GetProcAddressAs<PFN_VRQDNUSB_EnumPBX>(m_module, "VRQDNUSB_EnumPBX");
  m_open = GetProcAddressAs<PFN_VRQDNUSB_Open>(m_module, "VRQDNUSB_Open");
  m_send = GetProcAddressAs<PFN_VRQDNUSB_SendData>(m_module, "VRQDNUSB_SendData");
  m_close = GetProcAddressAs<PFN_VRQDNUSB_Close>(m_module, "VRQDNUSB_Close");
  const DWORD lastError = GetLastError();
  if (!m_enum) m_owner.DeviceUsbEvent(1, kEvNoEnum, lastError);
  if (!m_open) m_owner.DeviceUsbEvent(1, kEvNoOpen, lastError);
  if (!m_send) m_owner.DeviceUsbEvent(1, kEvNoSend, lastError);
  if (!m_close) m_owner.DeviceUsbEvent(1, kEvNoClose, lastError);
  if (!m_enum || !m_open || !m_send || !m_close) return fail(kErrNoFunction);

  const CClsRequestMachine* machine = CClsRequestMachine::Instance();
  const std::string hardId = machine ? machine->Settings().usbHardId : std::string();
  int count = 0;
  char** manufacturers = nullptr;
  char** names = nullptr;
  m_owner.DeviceUsbEvent(0, kEvEnumBefore, 0);
  const int er = m_enum(hardId.c_str(), &count, &manufacturers, &names);
  m_owner.DeviceUsbEvent(1, kEvEnumResult, static_cast<DWORD>(er));
  if (er != 0 || count <= 0 || !names || !names[0]) return fail(kErrNoPbx);
  // The first device found; its name is a 128-byte field of the library.
  char name[kUsbNameSize] = {};
  std::strncpy(name, names[0], kUsbNameSize - 1);
  m_name = name;
  int handle = 0;
  m_owner.DeviceUsbEvent(0, kEvOpenBefore, 0);
  PFN_VRQDNUSB_Open openFn = m_open;
  PFN_VRQDNUSB_Close closeFn = m_close;
  // Without the lock: the library's receive thread may call back during the open, and a callback
  // (which holds the callback lock) may send, which takes this device's lock.
  lk.unlock();
  {
    std::lock_guard<std::mutex> cb(g_callbackLock);
    g_current = this;
  }
  unsigned char pipeInfo[kUsbPipeInfoSize] = {};
  const int orc = openFn(hardId.c_str(), &CClsUsbDevice::UsbReceiveCallback, &handle, pipeInfo, name);
  const bool opened = orc == 0 && handle >= 1 && handle <= 127;
  if (!opened) {
    if (orc == 0 && closeFn) closeFn(handle);
    std::lock_guard<std::mutex> cb(g_callbackLock);
    if (g_current == this) g_current = nullptr;
  }
  lk.lock();
  std::memcpy(m_pipeInfo, pipeInfo, sizeof m_pipeInfo);
  m_owner.DeviceUsbEvent(1, kEvOpenResult, static_cast<DWORD>(orc));
  if (!opened) return fail(orc != 0 ? orc : kErrNoPbx);
  m_handle = handle;
  return 0;
}

int CClsUsbDevice::Close() {
  std::unique_lock<std::mutex> lk(m_usbLock);
  // A close that another thread runs is waited for: the library is gone when this returns.
  m_usbIdle.wait(lk, [&] { return !m_closingNow; });
  if (!m_module) return 0;
  m_closingNow = true;
  int rc = 0;
  if (m_handle && m_close) {
    m_owner.DeviceUsbEvent(0, kEvCloseBefore, 0);
    const int handle = m_handle;
    m_handle = 0;  // sends from now on are refused
    PFN_VRQDNUSB_Close closeFn = m_close;
    lk.unlock();  // the close waits for the receive thread, which may be in the callback
    const int c = closeFn(handle);
    lk.lock();
    m_owner.DeviceUsbEvent(1, kEvCloseAfter, static_cast<DWORD>(c));
    if (c != 0) rc = COMM_ERR_USB_NO_PBX;
  }
  // A send still in the library ends at once: the close has ended the device's writes.
  m_usbIdle.wait(lk, [&] { return m_sendsInLibrary == 0; });
  lk.unlock();  // a callback holds the callback lock and may take this device's lock
  {
    std::lock_guard<std::mutex> cb(g_callbackLock);
    if (g_current == this) g_current = nullptr;
  }
  lk.lock();
  FreeLibraryNow();
  m_closingNow = false;
  lk.unlock();
  m_usbIdle.notify_all();
  return rc;
}

int CClsUsbDevice::Send(const BYTE* data, std::size_t count) {
  std::unique_lock<std::mutex> lk(m_usbLock);
  if (!m_handle || !m_send) return COMM_ERR_LINE;
  if (!data || count == 0 || count > static_cast<std::size_t>(kUsbMaxMessage)) return COMM_ERR_PORT_SETTINGS;
  // The library is called without the lock, so that a Close is never held up behind a write;
  // the count keeps the library loaded until the write has left it.
  const int handle = m_handle;
  PFN_VRQDNUSB_SendData sendFn = m_send;
  ++m_sendsInLibrary;
  lk.unlock();
  const int rc = sendFn(handle, data, static_cast<int>(count));
  if (m_sendsInLibrary.fetch_sub(1) == 1 && m_closingNow.load()) {
    lk.lock();
    m_usbIdle.notify_all();
    lk.unlock();
  }
  if (rc != 0) {
    m_owner.DeviceUsbEvent(1, kEvSendFailed, static_cast<DWORD>(rc));
    return COMM_ERR_PORT_SETTINGS;
  }
  return 0;
}

void CClsUsbDevice::UsbReceiveCallback(int /*handle*/, const unsigned char* data, int length, int error,
                                       int /*reserved*/) {
  std::lock_guard<std::mutex> cb(g_callbackLock);
  if (!g_current) return;
  // The library's receive thread is the device's own while it calls back: the answer is handled
  // and the next frame written here.
  CLinkThread link(g_current);
  g_current->OnReceive(data, length, error);
}

void CClsUsbDevice::OnReceive(const unsigned char* data, int length, int error) {
  if (error) m_owner.DeviceUsbEvent(1, kEvReceiveError, static_cast<DWORD>(error));
  // Every length from the library is checked: a message with no bytes, a negative length or
  // one without data is no frame.
  if (!error && (!data || length <= 0)) return;
  std::size_t n = error ? 0 : static_cast<std::size_t>(length);
  if (n > kMaxFrame) n = kMaxFrame;
  const int mapped = MapError(error);
  if (mapped) m_owner.DeviceUsbEvent(1, kEvMapped, static_cast<DWORD>(mapped));
  if (n) m_owner.DeviceLog(1, data, n, 0);
  m_owner.DeviceDeliver(n ? data : nullptr, n, mapped);
}
