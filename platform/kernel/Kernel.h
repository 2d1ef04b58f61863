// The kernel stand-in on which the USB main unit's driver runs as ordinary code of this process:
// driver and device objects, request packets with stack locations and completion routines,
// memory descriptors, events, pool, and the I/O manager's create/read/write/control/close path
// and device interfaces that the user-side calls (DevIo.h) reach.
//
// Porting notes:
// - One I/O manager per process (this shared library), no privilege levels and no IRQLs: every
//   routine runs in the caller's thread; a "passive level" wait is an ordinary blocking wait.
// - IRP: a fixed stack of StackSize locations. IoCallDriver moves to the next location and calls
//   the driver's dispatch routine; IoCompleteRequest walks the locations back up, calling each
//   completion routine (STATUS_MORE_PROCESSING_REQUIRED stops the walk, as the original). At the
//   top, a request made by the I/O manager for a user call reports to that call; a request that a
//   driver allocated is the driver's to free.
// - IoFreeIrp keeps a few freed requests for the next IoAllocateIrp, which hands them out as new
//   (every field as first made): the reads and writes of a running link take none from the heap.
//   A user request keeps its own state (output, system buffer, memory descriptor) inside it.
// - Cancel: IoCancelIrp sets Cancel and calls the cancel routine that IoSetCancelRoutine
//   installed (exchanged atomically); there is no cancel spin lock to release.
// - KEVENT: a lock and a condition of its own (a set wakes that event's waiters only).
// - KeWaitForSingleObject: time-out in 100 ns units, negative relative; it runs on the platform's
//   scaled clock (Clock.h), so a 30 s wait is 30 ms at scale 0.001. Absolute times are not offered.
// - MDL: describes a caller's buffer (no pages, no locking); a partial MDL is a window of another.
//   MmGetSystemAddressForMdlSafe returns the window's address.
// - Pool: ExAllocatePoolWithTag is malloc; ExFailPoolAfter (tests) makes the Nth allocation fail.
// - IoDeleteDevice of a device with user files open marks it deleted and frees it at the last
//   close (as the original keeps it until its last reference goes); requests on such a file fail
//   with STATUS_DELETE_PENDING without reaching the driver.
// - Device interfaces: IoRegisterDeviceInterface gives a path "\\?\<instance>#{guid}"; enabled
//   ones are what DevIo's enumeration lists. Opening a path sends IRP_MJ_CREATE to the top of the
//   device's stack with the rest of the path (e.g. "\if0pipe1") as the file name.
#pragma once

#include "platform/base/Types.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

using NTSTATUS = LONG;
using KPRIORITY = LONG;
using CCHAR = signed char;
using ULONG_PTR = std::uintptr_t;

constexpr NTSTATUS STATUS_SUCCESS = 0;
constexpr NTSTATUS STATUS_TIMEOUT = 0x00000102;
constexpr NTSTATUS STATUS_PENDING = 0x00000103;
constexpr NTSTATUS STATUS_DEVICE_OFF_LINE = static_cast<NTSTATUS>(0x80000010u);
constexpr NTSTATUS STATUS_UNSUCCESSFUL = static_cast<NTSTATUS>(0xC0000001u);
constexpr NTSTATUS STATUS_NOT_IMPLEMENTED = static_cast<NTSTATUS>(0xC0000002u);
constexpr NTSTATUS STATUS_INVALID_PARAMETER = static_cast<NTSTATUS>(0xC000000Du);
constexpr NTSTATUS STATUS_NO_SUCH_DEVICE = static_cast<NTSTATUS>(0xC000000Eu);
constexpr NTSTATUS STATUS_INVALID_DEVICE_REQUEST = static_cast<NTSTATUS>(0xC0000010u);
constexpr NTSTATUS STATUS_MORE_PROCESSING_REQUIRED = static_cast<NTSTATUS>(0xC0000016u);
constexpr NTSTATUS STATUS_OBJECT_NAME_NOT_FOUND = static_cast<NTSTATUS>(0xC0000034u);
constexpr NTSTATUS STATUS_DELETE_PENDING = static_cast<NTSTATUS>(0xC0000056u);
constexpr NTSTATUS STATUS_INSUFFICIENT_RESOURCES = static_cast<NTSTATUS>(0xC000009Au);
constexpr NTSTATUS STATUS_DEVICE_DATA_ERROR = static_cast<NTSTATUS>(0xC000009Cu);
constexpr NTSTATUS STATUS_DEVICE_NOT_CONNECTED = static_cast<NTSTATUS>(0xC000009Du);
constexpr NTSTATUS STATUS_IO_TIMEOUT = static_cast<NTSTATUS>(0xC00000B5u);
constexpr NTSTATUS STATUS_CANCELLED = static_cast<NTSTATUS>(0xC0000120u);
constexpr NTSTATUS STATUS_BUFFER_TOO_SMALL = static_cast<NTSTATUS>(0xC0000023u);

constexpr bool NT_SUCCESS(NTSTATUS s) { return s >= 0; }
constexpr bool NT_ERROR(NTSTATUS s) { return (static_cast<ULONG>(s) >> 30) == 3; }

// Major and minor functions.
constexpr UCHAR IRP_MJ_CREATE = 0x00;
constexpr UCHAR IRP_MJ_CLOSE = 0x02;
constexpr UCHAR IRP_MJ_READ = 0x03;
constexpr UCHAR IRP_MJ_WRITE = 0x04;
constexpr UCHAR IRP_MJ_DEVICE_CONTROL = 0x0E;
constexpr UCHAR IRP_MJ_INTERNAL_DEVICE_CONTROL = 0x0F;
constexpr UCHAR IRP_MJ_CLEANUP = 0x12;
constexpr UCHAR IRP_MJ_POWER = 0x16;
constexpr UCHAR IRP_MJ_SYSTEM_CONTROL = 0x17;
constexpr UCHAR IRP_MJ_PNP = 0x1B;
constexpr UCHAR IRP_MJ_MAXIMUM_FUNCTION = 0x1B;

constexpr UCHAR IRP_MN_START_DEVICE = 0x00;
constexpr UCHAR IRP_MN_REMOVE_DEVICE = 0x02;
constexpr UCHAR IRP_MN_STOP_DEVICE = 0x04;
constexpr UCHAR IRP_MN_QUERY_CAPABILITIES = 0x09;
constexpr UCHAR IRP_MN_SURPRISE_REMOVAL = 0x17;

constexpr ULONG FILE_DEVICE_UNKNOWN = 0x22;
constexpr ULONG FILE_AUTOGENERATED_DEVICE_NAME = 0x80;
constexpr ULONG DO_DIRECT_IO = 0x10;
constexpr ULONG DO_DEVICE_INITIALIZING = 0x80;
constexpr ULONG DO_POWER_PAGABLE = 0x2000;

constexpr ULONG METHOD_BUFFERED = 0;
constexpr ULONG FILE_ANY_ACCESS = 0;
constexpr ULONG CTL_CODE(ULONG type, ULONG function, ULONG method, ULONG access) {
  return (type << 16) | (access << 14) | (function << 2) | method;
}

constexpr UCHAR SL_PENDING_RETURNED = 0x01;
constexpr UCHAR SL_INVOKE_ON_CANCEL = 0x20;
constexpr UCHAR SL_INVOKE_ON_SUCCESS = 0x40;
constexpr UCHAR SL_INVOKE_ON_ERROR = 0x80;

constexpr CCHAR IO_NO_INCREMENT = 0;

struct DRIVER_OBJECT;
struct DEVICE_OBJECT;
struct IRP;
struct FILE_OBJECT;
using PDRIVER_OBJECT = DRIVER_OBJECT*;
using PDEVICE_OBJECT = DEVICE_OBJECT*;
using PIRP = IRP*;
using PFILE_OBJECT = FILE_OBJECT*;

using PDRIVER_DISPATCH = NTSTATUS (*)(PDEVICE_OBJECT, PIRP);
using PDRIVER_ADD_DEVICE = NTSTATUS (*)(PDRIVER_OBJECT, PDEVICE_OBJECT);
using PDRIVER_UNLOAD = void (*)(PDRIVER_OBJECT);
using PDRIVER_CANCEL = void (*)(PDEVICE_OBJECT, PIRP);
using PIO_COMPLETION_ROUTINE = NTSTATUS (*)(PDEVICE_OBJECT, PIRP, void*);

struct DRIVER_EXTENSION {
  PDRIVER_ADD_DEVICE AddDevice = nullptr;
};

struct DRIVER_OBJECT {
  PDRIVER_DISPATCH MajorFunction[IRP_MJ_MAXIMUM_FUNCTION + 1] = {};
  DRIVER_EXTENSION* DriverExtension = &extension;
  PDRIVER_UNLOAD DriverUnload = nullptr;
  std::string Name;
  DRIVER_EXTENSION extension;
};

struct DEVICE_OBJECT {
  PDRIVER_OBJECT DriverObject = nullptr;
  void* DeviceExtension = nullptr;
  PDEVICE_OBJECT AttachedDevice = nullptr;  // the device attached above this one
  PDEVICE_OBJECT AttachedTo = nullptr;      // the device this one is attached to
  ULONG DeviceType = 0;
  ULONG Characteristics = 0;
  ULONG Flags = 0;
  CCHAR StackSize = 1;
  // Runs before the extension's memory goes (a driver whose extension holds objects sets it).
  void (*ExtensionCleanup)(DEVICE_OBJECT*) = nullptr;
  std::vector<std::max_align_t> extensionStorage;
  int openFiles = 0;           // user files open on it; deletion waits for the last close
  std::atomic<bool> deletePending{false};  // set under the I/O manager's lock, read without it
};

struct FILE_OBJECT {
  PDEVICE_OBJECT DeviceObject = nullptr;
  std::string FileName;  // the part of the path behind the interface's own
  void* FsContext = nullptr;
};

// One memory descriptor: a window onto a caller's buffer.
struct MDL {
  BYTE* StartVa = nullptr;
  ULONG ByteCount = 0;
  ULONG Capacity = 0;   // the length it was allocated for
  bool Mapped = false;
};
using PMDL = MDL*;

struct IO_STATUS_BLOCK {
  NTSTATUS Status = STATUS_SUCCESS;
  ULONG_PTR Information = 0;
};

struct IO_STACK_LOCATION {
  UCHAR MajorFunction = 0;
  UCHAR MinorFunction = 0;
  UCHAR Control = 0;
  struct {
    struct { ULONG Length; } Read;
    struct { ULONG Length; } Write;
    struct {
      ULONG OutputBufferLength;
      ULONG InputBufferLength;
      ULONG IoControlCode;
    } DeviceIoControl;
    struct { void* Argument1; void* Argument2; void* Argument3; void* Argument4; } Others;
  } Parameters = {};
  PDEVICE_OBJECT DeviceObject = nullptr;
  PFILE_OBJECT FileObject = nullptr;
  PIO_COMPLETION_ROUTINE CompletionRoutine = nullptr;
  void* Context = nullptr;
};
using PIO_STACK_LOCATION = IO_STACK_LOCATION*;

struct KEVENT;
struct SUserFile;

// The end of a user request (IoUserRequest): runs once, on the thread that completes it.
using PIO_USER_DONE = void (*)(void* context, NTSTATUS status, ULONG_PTR information);

struct IRP {
  IO_STATUS_BLOCK IoStatus;
  PMDL MdlAddress = nullptr;
  struct { void* SystemBuffer = nullptr; } AssociatedIrp;
  std::atomic<bool> Cancel{false};
  std::atomic<PDRIVER_CANCEL> CancelRoutine{nullptr};
  bool PendingReturned = false;
  CCHAR StackCount = 0;
  CCHAR CurrentLocation = 0;  // index of the current location + 1; StackCount + 1 before the first call
  std::vector<IO_STACK_LOCATION> Stack;
  struct { struct { void* DriverContext[4]; } Overlay; } Tail = {};
  // Filled by the I/O manager for its own requests: reports the end of the request to the caller
  // (runs once, when the completion reaches the top; cleared before it runs).
  void (*OnTopCompletion)(PIRP) = nullptr;
  KEVENT* UserEvent = nullptr;
  IO_STATUS_BLOCK* UserIosb = nullptr;
  // The I/O manager's own state of a user request: kept in the request, so that a read or a
  // write allocates nothing beside it.
  struct {
    SUserFile* file = nullptr;
    void* output = nullptr;
    ULONG outputLength = 0;
    std::vector<BYTE> system;  // the buffer of a device control
    MDL mdl;                   // describes the caller's buffer of a read or write
    PIO_USER_DONE done = nullptr;
    void* context = nullptr;
  } User;
};

// Events.
enum EVENT_TYPE { NotificationEvent, SynchronizationEvent };
// Each event has its own lock and condition: a set wakes only the waiters of that event. The
// set notifies under the lock, so a waiter that returns may let its event go at once.
struct KEVENT {
  EVENT_TYPE type = NotificationEvent;
  std::atomic<int> signalled{0};
  std::mutex lock;
  std::condition_variable changed;
};
using PKEVENT = KEVENT*;
union LARGE_INTEGER {
  LONGLONG QuadPart;
};
constexpr int Executive = 0;
constexpr int KernelMode = 0;

void KeInitializeEvent(PKEVENT event, EVENT_TYPE type, bool state);
LONG KeSetEvent(PKEVENT event, KPRIORITY increment, bool wait);
void KeClearEvent(PKEVENT event);
// STATUS_SUCCESS or STATUS_TIMEOUT; timeout nullptr waits for ever.
NTSTATUS KeWaitForSingleObject(PKEVENT event, int reason, int mode, bool alertable, LARGE_INTEGER* timeout);

LONG InterlockedIncrement(LONG* value);
LONG InterlockedDecrement(LONG* value);

// Pool.
enum POOL_TYPE { NonPagedPool, PagedPool };
void* ExAllocatePoolWithTag(POOL_TYPE type, std::size_t bytes, ULONG tag);
void* ExAllocatePool(POOL_TYPE type, std::size_t bytes);
void ExFreePool(void* p);
// Tests: the nth allocation from now fails (0 switches it off); returns the allocations made so far.
void ExFailPoolAfter(int nth);
long ExPoolAllocations();

// Memory descriptors.
PMDL IoAllocateMdl(void* virtualAddress, ULONG length, bool secondaryBuffer, bool chargeQuota, PIRP irp);
void IoFreeMdl(PMDL mdl);
void IoBuildPartialMdl(PMDL source, PMDL target, void* virtualAddress, ULONG length);
void MmPrepareMdlForReuse(PMDL mdl);
void* MmGetSystemAddressForMdlSafe(PMDL mdl, int priority);
inline void* MmGetMdlVirtualAddress(PMDL mdl) { return mdl->StartVa; }
inline ULONG MmGetMdlByteCount(PMDL mdl) { return mdl->ByteCount; }
constexpr int NormalPagePriority = 16;
// Tests: the nth mapping from now fails (0 switches it off).
void MmFailMappingAfter(int nth);

// Device objects.
NTSTATUS IoCreateDevice(PDRIVER_OBJECT driver, ULONG extensionSize, const char* name, ULONG type,
                        ULONG characteristics, bool exclusive, PDEVICE_OBJECT* out);
void IoDeleteDevice(PDEVICE_OBJECT device);
PDEVICE_OBJECT IoAttachDeviceToDeviceStack(PDEVICE_OBJECT source, PDEVICE_OBJECT target);
void IoDetachDevice(PDEVICE_OBJECT target);
// Counts of live device objects (tests: nothing leaked after a removal).
int IoDeviceObjectCount();

// Requests.
PIRP IoAllocateIrp(CCHAR stackSize, bool chargeQuota);
void IoFreeIrp(PIRP irp);
// The stack locations are reached on every request of every layer: these few stay inline.
inline PIO_STACK_LOCATION IoGetCurrentIrpStackLocation(PIRP irp) {
  const int i = irp->CurrentLocation - 1;
  return (i >= 0 && i < irp->StackCount) ? &irp->Stack[static_cast<std::size_t>(i)] : nullptr;
}
inline PIO_STACK_LOCATION IoGetNextIrpStackLocation(PIRP irp) {
  const int i = irp->CurrentLocation - 2;
  return (i >= 0 && i < irp->StackCount) ? &irp->Stack[static_cast<std::size_t>(i)] : nullptr;
}
inline void IoSkipCurrentIrpStackLocation(PIRP irp) { ++irp->CurrentLocation; }
void IoCopyCurrentIrpStackLocationToNext(PIRP irp);
inline void IoSetCompletionRoutine(PIRP irp, PIO_COMPLETION_ROUTINE routine, void* context, bool onSuccess,
                                   bool onError, bool onCancel) {
  PIO_STACK_LOCATION next = IoGetNextIrpStackLocation(irp);
  if (!next) return;
  next->CompletionRoutine = routine;
  next->Context = context;
  next->Control = static_cast<UCHAR>((onSuccess ? SL_INVOKE_ON_SUCCESS : 0) | (onError ? SL_INVOKE_ON_ERROR : 0) |
                                     (onCancel ? SL_INVOKE_ON_CANCEL : 0));
}
inline void IoMarkIrpPending(PIRP irp) {
  if (PIO_STACK_LOCATION cur = IoGetCurrentIrpStackLocation(irp)) cur->Control |= SL_PENDING_RETURNED;
}
NTSTATUS IoCallDriver(PDEVICE_OBJECT device, PIRP irp);
void IoCompleteRequest(PIRP irp, CCHAR priorityBoost);
inline PDRIVER_CANCEL IoSetCancelRoutine(PIRP irp, PDRIVER_CANCEL routine) {
  return irp->CancelRoutine.exchange(routine);
}
bool IoCancelIrp(PIRP irp);
// An internal device-control request for `device` with the event and status block to report to
// (the I/O manager frees it after its completion reaches the top).
PIRP IoBuildDeviceIoControlRequest(ULONG code, PDEVICE_OBJECT device, void* input, ULONG inputLength,
                                   void* output, ULONG outputLength, bool internal, PKEVENT event,
                                   IO_STATUS_BLOCK* iosb);

// Device interfaces.
struct GUID {
  ULONG Data1;
  USHORT Data2;
  USHORT Data3;
  BYTE Data4[8];
};
bool operator==(const GUID& a, const GUID& b);
std::string GuidText(const GUID& guid);  // "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}"
NTSTATUS IoRegisterDeviceInterface(PDEVICE_OBJECT pdo, const GUID& guid, std::string* symbolicLink);
NTSTATUS IoSetDeviceInterfaceState(const std::string& symbolicLink, bool enable);

// The plug-and-play manager's side: drivers by hardware id, physical devices added and removed.
// The instance name identifies the device in its interface paths (e.g. "USB#VID_0A5A&PID_0420#1").
void IoRegisterFunctionDriver(const std::string& hardwareIdPrefix, PDRIVER_OBJECT driver);
void IoUnregisterFunctionDriver(PDRIVER_OBJECT driver);
// Called by a bus for a new physical device: the driver of its hardware id gets AddDevice and
// IRP_MN_START_DEVICE. Returns the start's status (STATUS_NO_SUCH_DEVICE when no driver fits).
NTSTATUS IoReportPhysicalDevice(PDEVICE_OBJECT pdo, const std::string& hardwareId, const std::string& instance);
// Called by a bus when a device goes: surprise removal (when `surprise`) and removal down the stack.
void IoReportDeviceGone(PDEVICE_OBJECT pdo, bool surprise);
// The instance name given at IoReportPhysicalDevice.
std::string IoDeviceInstance(PDEVICE_OBJECT pdo);
// Sends a PnP request of `minor` to the top of the stack above pdo and waits for it.
NTSTATUS IoSendPnp(PDEVICE_OBJECT pdo, UCHAR minor, void* argument = nullptr);
PDEVICE_OBJECT IoGetAttachedDevice(PDEVICE_OBJECT device);  // top of the stack

// The I/O manager's user-side requests (DevIo.h builds the user calls on these).
struct SUserFile;
// The enabled interfaces of the class, in the order of their registration.
std::vector<std::string> IoEnabledInterfaces(const GUID& guid);
// Opens "<interface path><file name>": STATUS_OBJECT_NAME_NOT_FOUND for an unknown path, or the
// driver's create status.
NTSTATUS IoUserCreate(const std::string& path, SUserFile** file);
// One read, write or device control on an open file; `done(context, ...)` runs exactly once,
// when the request completes (possibly before this returns), with its status and information.
// Returns the status that the dispatch routine returned.
NTSTATUS IoUserRequest(SUserFile* file, UCHAR major, ULONG code, const void* input, ULONG inputLength,
                       void* output, ULONG outputLength, PIO_USER_DONE done, void* context);
// Cancels every request of the file that is still in progress.
void IoUserCancel(SUserFile* file);
// Sends IRP_MJ_CLEANUP and IRP_MJ_CLOSE and frees the file once its requests have ended.
void IoUserClose(SUserFile* file);
