// User-side calls that reach the kernel stand-in's drivers: device-interface enumeration and
// device files with synchronous and overlapped reads, writes and device control requests.
//
// Porting notes:
// - SetupDiGetClassDevs (DIGCF_PRESENT | DIGCF_DEVICEINTERFACE only): a snapshot of the enabled
//   interfaces of one class; SetupDiEnumDeviceInterfaces walks it by index (ERROR_NO_MORE_ITEMS
//   past the end); SetupDiGetDeviceInterfaceDetail gives the path (ERROR_INSUFFICIENT_BUFFER with
//   the needed size when the buffer is short). The detail's path is a fixed char array here.
// - CreateFile: paths of enabled interfaces only (with an optional file name behind them),
//   OPEN_EXISTING only; the driver's create status decides. Sharing modes and security are not
//   offered (the driver's own open rules apply). FILE_FLAG_OVERLAPPED makes reads, writes and
//   controls on the handle asynchronous: they return FALSE with ERROR_IO_PENDING unless done at
//   once, and signal the OVERLAPPED's event (a platform/base event) when they end.
// - CloseDeviceFile stands in for CloseHandle on a device file (the base layer's CloseHandle
//   closes events): it cancels the file's requests in progress, waits for them, then closes.
// - CancelIo cancels every request of the handle in progress, from any thread.
// - Kernel statuses become the error codes below (GetLastError); unknown ones ERROR_GEN_FAILURE.
#pragma once

#include "platform/base/ErrorCodes.h"
#include "platform/base/Types.h"
#include "platform/kernel/Kernel.h"

constexpr DWORD GENERIC_READ = 0x80000000u;
constexpr DWORD GENERIC_WRITE = 0x40000000u;
constexpr DWORD OPEN_EXISTING = 3;
constexpr DWORD FILE_FLAG_OVERLAPPED = 0x40000000u;
constexpr DWORD DIGCF_PRESENT = 0x2;
constexpr DWORD DIGCF_DEVICEINTERFACE = 0x10;

constexpr LONG ERROR_INSUFFICIENT_BUFFER = 122;
constexpr LONG ERROR_IO_INCOMPLETE = 996;
constexpr LONG ERROR_IO_PENDING = 997;
constexpr LONG ERROR_DEVICE_NOT_CONNECTED = 1167;
constexpr LONG ERROR_NOT_READY = 21;
constexpr LONG ERROR_INVALID_FUNCTION = 1;

struct OVERLAPPED {
  ULONG_PTR Internal = 0;      // status of the request
  ULONG_PTR InternalHigh = 0;  // bytes transferred
  HANDLE hEvent = 0;
  void* pending = nullptr;     // this layer's record while the request runs
};

using HDEVINFO = std::uintptr_t;
struct SP_DEVICE_INTERFACE_DATA {
  DWORD cbSize = sizeof(SP_DEVICE_INTERFACE_DATA);
  GUID InterfaceClassGuid = {};
  DWORD Flags = 0;
  ULONG_PTR Reserved = 0;
};
struct SP_DEVICE_INTERFACE_DETAIL_DATA {
  DWORD cbSize = sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA);
  char DevicePath[512] = {};
};

HDEVINFO SetupDiGetClassDevs(const GUID* guid, const char* enumerator, HWND parent, DWORD flags);
BOOL SetupDiEnumDeviceInterfaces(HDEVINFO set, void* deviceInfo, const GUID* guid, DWORD index,
                                 SP_DEVICE_INTERFACE_DATA* data);
BOOL SetupDiGetDeviceInterfaceDetail(HDEVINFO set, SP_DEVICE_INTERFACE_DATA* data,
                                     SP_DEVICE_INTERFACE_DETAIL_DATA* detail, DWORD detailSize, DWORD* required,
                                     void* deviceInfo);
BOOL SetupDiDestroyDeviceInfoList(HDEVINFO set);

HANDLE CreateFile(const char* path, DWORD access, DWORD share, void* security, DWORD disposition, DWORD flags,
                  HANDLE templateFile);
BOOL ReadFile(HANDLE file, void* buffer, DWORD length, DWORD* read, OVERLAPPED* overlapped);
BOOL WriteFile(HANDLE file, const void* buffer, DWORD length, DWORD* written, OVERLAPPED* overlapped);
BOOL DeviceIoControl(HANDLE file, DWORD code, const void* input, DWORD inputLength, void* output, DWORD outputLength,
                     DWORD* returned, OVERLAPPED* overlapped);
BOOL GetOverlappedResult(HANDLE file, OVERLAPPED* overlapped, DWORD* transferred, BOOL wait);
BOOL CancelIo(HANDLE file);
BOOL CloseDeviceFile(HANDLE file);

// The error code of a kernel status.
LONG ErrorFromStatus(NTSTATUS status);
