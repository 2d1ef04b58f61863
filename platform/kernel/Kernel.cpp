// The kernel stand-in: requests, events, pool, memory descriptors, device objects, device
// interfaces and the I/O manager's user-side requests.
#include "platform/kernel/Kernel.h"

#include "platform/base/Clock.h"
#include "platform/base/Recycler.h"
#include "platform/base/Trace.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

namespace {

std::atomic<int> g_poolFailIn{0};
std::atomic<long> g_poolCount{0};
std::atomic<int> g_mapFailIn{0};
std::atomic<int> g_deviceCount{0};

bool CountDown(std::atomic<int>& counter) {
  int n = counter.load();
  while (n > 0) {
    if (counter.compare_exchange_weak(n, n - 1)) return n == 1;
  }
  return false;
}

struct SInterface {
  GUID guid;
  std::string path;
  PDEVICE_OBJECT pdo = nullptr;
  bool enabled = false;
};

struct SPhysical {
  std::string hardwareId;
  std::string instance;
};

struct SIoManager {
  std::recursive_mutex lock;
  std::vector<SInterface> interfaces;
  std::vector<std::pair<std::string, PDRIVER_OBJECT>> drivers;
  std::map<PDEVICE_OBJECT, SPhysical> physical;
};

SIoManager& Io() {
  static SIoManager* io = new SIoManager;  // never destroyed: bus threads may outlive statics
  return *io;
}

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

// ---- events ----

void KeInitializeEvent(PKEVENT event, EVENT_TYPE type, bool state) {
  event->type = type;
  event->signalled = state ? 1 : 0;
}

LONG KeSetEvent(PKEVENT event, KPRIORITY, bool) {
  std::lock_guard<std::mutex> lk(event->lock);
  const LONG previous = event->signalled.exchange(1);
  if (event->type == SynchronizationEvent) {
    event->changed.notify_one();  // one waiter takes it
  } else {
    event->changed.notify_all();
  }
  return previous;
}

void KeClearEvent(PKEVENT event) {
  std::lock_guard<std::mutex> lk(event->lock);
  event->signalled = 0;
}

NTSTATUS KeWaitForSingleObject(PKEVENT event, int, int, bool, LARGE_INTEGER* timeout) {
  std::unique_lock<std::mutex> lk(event->lock);
  auto take = [&] {
    if (!event->signalled) return false;
    if (event->type == SynchronizationEvent) event->signalled = 0;
    return true;
  };
  if (!timeout) {
    event->changed.wait(lk, take);
    return STATUS_SUCCESS;
  }
  const LONGLONG units = timeout->QuadPart < 0 ? -timeout->QuadPart : 0;
  const DWORD ms = static_cast<DWORD>(std::min<LONGLONG>(units / 10000, 0xFFFFFFF0LL));
  const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(ScaledMicroseconds(ms));
  return event->changed.wait_until(lk, until, take) ? STATUS_SUCCESS : STATUS_TIMEOUT;
}

LONG InterlockedIncrement(LONG* value) { return std::atomic_ref<LONG>(*value).fetch_add(1) + 1; }
LONG InterlockedDecrement(LONG* value) { return std::atomic_ref<LONG>(*value).fetch_sub(1) - 1; }

// ---- pool ----

void* ExAllocatePoolWithTag(POOL_TYPE, std::size_t bytes, ULONG) {
  if (CountDown(g_poolFailIn)) return nullptr;
  ++g_poolCount;
  return std::malloc(bytes ? bytes : 1);
}
void* ExAllocatePool(POOL_TYPE type, std::size_t bytes) { return ExAllocatePoolWithTag(type, bytes, 0); }
void ExFreePool(void* p) { std::free(p); }
void ExFailPoolAfter(int nth) { g_poolFailIn = nth; }
long ExPoolAllocations() { return g_poolCount; }

// ---- memory descriptors ----

PMDL IoAllocateMdl(void* virtualAddress, ULONG length, bool, bool, PIRP irp) {
  if (CountDown(g_poolFailIn)) return nullptr;
  ++g_poolCount;
  PMDL mdl = new MDL;
  mdl->StartVa = static_cast<BYTE*>(virtualAddress);
  mdl->ByteCount = length;
  mdl->Capacity = length;
  if (irp && !irp->MdlAddress) irp->MdlAddress = mdl;
  return mdl;
}

void IoFreeMdl(PMDL mdl) { delete mdl; }

void IoBuildPartialMdl(PMDL source, PMDL target, void* virtualAddress, ULONG length) {
  BYTE* at = static_cast<BYTE*>(virtualAddress);
  // A window that would leave the source is cut to it (the original would bug-check).
  const BYTE* end = source->StartVa + source->ByteCount;
  if (at < source->StartVa || at > end) length = 0;
  else if (static_cast<std::size_t>(end - at) < length) length = static_cast<ULONG>(end - at);
  if (length > target->Capacity) length = target->Capacity;
  target->StartVa = at;
  target->ByteCount = length;
  target->Mapped = false;
}

void MmPrepareMdlForReuse(PMDL mdl) { mdl->Mapped = false; }

void* MmGetSystemAddressForMdlSafe(PMDL mdl, int) {
  if (!mdl || CountDown(g_mapFailIn)) return nullptr;
  mdl->Mapped = true;
  return mdl->StartVa;
}
void MmFailMappingAfter(int nth) { g_mapFailIn = nth; }

// ---- device objects ----

NTSTATUS IoCreateDevice(PDRIVER_OBJECT driver, ULONG extensionSize, const char*, ULONG type,
                        ULONG characteristics, bool, PDEVICE_OBJECT* out) {
  *out = nullptr;
  if (CountDown(g_poolFailIn)) return STATUS_INSUFFICIENT_RESOURCES;
  auto* d = new DEVICE_OBJECT;
  d->DriverObject = driver;
  d->DeviceType = type;
  d->Characteristics = characteristics;
  d->Flags = DO_DEVICE_INITIALIZING;
  d->extensionStorage.resize((extensionSize + sizeof(std::max_align_t) - 1) / sizeof(std::max_align_t) + 1);
  std::memset(d->extensionStorage.data(), 0, d->extensionStorage.size() * sizeof(std::max_align_t));
  d->DeviceExtension = d->extensionStorage.data();
  ++g_deviceCount;
  *out = d;
  return STATUS_SUCCESS;
}

namespace {
void FreeDevice(PDEVICE_OBJECT device) {
  if (device->ExtensionCleanup) device->ExtensionCleanup(device);
  --g_deviceCount;
  delete device;
}
}  // namespace

void IoDeleteDevice(PDEVICE_OBJECT device) {
  if (!device) return;
  {
    std::lock_guard<std::recursive_mutex> lk(Io().lock);
    Io().physical.erase(device);
    device->deletePending = true;
    if (device->openFiles > 0) return;  // freed at the last close
  }
  FreeDevice(device);
}

PDEVICE_OBJECT IoAttachDeviceToDeviceStack(PDEVICE_OBJECT source, PDEVICE_OBJECT target) {
  PDEVICE_OBJECT top = IoGetAttachedDevice(target);
  top->AttachedDevice = source;
  source->AttachedTo = top;
  source->StackSize = static_cast<CCHAR>(top->StackSize + 1);
  return top;
}

void IoDetachDevice(PDEVICE_OBJECT target) {
  if (!target || !target->AttachedDevice) return;
  target->AttachedDevice->AttachedTo = nullptr;
  target->AttachedDevice = nullptr;
}

int IoDeviceObjectCount() { return g_deviceCount; }

PDEVICE_OBJECT IoGetAttachedDevice(PDEVICE_OBJECT device) {
  while (device && device->AttachedDevice) device = device->AttachedDevice;
  return device;
}

// ---- requests ----

namespace {

// Requests freed are kept for the next ones (every read and write of a user file takes one, and
// it is mostly freed on another thread than the one that made it): a request comes from here
// without reaching the heap once the traffic runs.
using CIrpRecycler = CRecycler<IRP, 32>;

// A request as new: every field as IRP's own initialisers give it, its buffers kept.
void ResetIrp(PIRP irp, CCHAR stackSize) {
  irp->IoStatus = {};
  irp->MdlAddress = nullptr;
  irp->AssociatedIrp.SystemBuffer = nullptr;
  // The request is this thread's alone until it is sent: nothing to order with.
  irp->Cancel.store(false, std::memory_order_relaxed);
  irp->CancelRoutine.store(nullptr, std::memory_order_relaxed);
  irp->PendingReturned = false;
  irp->Stack.assign(static_cast<std::size_t>(stackSize), IO_STACK_LOCATION{});
  irp->Tail = {};
  irp->OnTopCompletion = nullptr;
  irp->UserEvent = nullptr;
  irp->UserIosb = nullptr;
  irp->User.file = nullptr;
  irp->User.output = nullptr;
  irp->User.outputLength = 0;
  irp->User.system.clear();
  irp->User.mdl = MDL{};
  irp->User.done = nullptr;
  irp->User.context = nullptr;
}

}  // namespace

PIRP IoAllocateIrp(CCHAR stackSize, bool) {
  if (CountDown(g_poolFailIn)) return nullptr;
  PIRP irp = CIrpRecycler::Take();
  if (!irp) irp = new IRP;
  ResetIrp(irp, stackSize);
  irp->StackCount = stackSize;
  irp->CurrentLocation = static_cast<CCHAR>(stackSize + 1);
  return irp;
}

void IoFreeIrp(PIRP irp) {
  if (!irp) return;
  // What the request still holds goes now, not at its next use.
  irp->OnTopCompletion = nullptr;
  CIrpRecycler::Give(irp);
}

void IoCopyCurrentIrpStackLocationToNext(PIRP irp) {
  PIO_STACK_LOCATION cur = IoGetCurrentIrpStackLocation(irp);
  PIO_STACK_LOCATION next = IoGetNextIrpStackLocation(irp);
  if (!cur || !next) return;
  *next = *cur;
  next->CompletionRoutine = nullptr;
  next->Context = nullptr;
  next->Control = 0;
}

NTSTATUS IoCallDriver(PDEVICE_OBJECT device, PIRP irp) {
  --irp->CurrentLocation;
  PIO_STACK_LOCATION s = IoGetCurrentIrpStackLocation(irp);
  if (!s || !device || !device->DriverObject) {
    ++irp->CurrentLocation;
    irp->IoStatus.Status = STATUS_INVALID_DEVICE_REQUEST;
    return STATUS_INVALID_DEVICE_REQUEST;
  }
  s->DeviceObject = device;
  PDRIVER_DISPATCH dispatch = device->DriverObject->MajorFunction[s->MajorFunction];
  if (!dispatch) {
    irp->IoStatus.Status = STATUS_INVALID_DEVICE_REQUEST;
    IoCompleteRequest(irp, IO_NO_INCREMENT);
    return STATUS_INVALID_DEVICE_REQUEST;
  }
  return dispatch(device, irp);
}

void IoCompleteRequest(PIRP irp, CCHAR) {
  while (irp->CurrentLocation <= irp->StackCount) {
    IO_STACK_LOCATION& s = irp->Stack[static_cast<std::size_t>(irp->CurrentLocation - 1)];
    const PIO_COMPLETION_ROUTINE routine = s.CompletionRoutine;
    void* context = s.Context;
    const UCHAR control = s.Control;
    irp->PendingReturned = (control & SL_PENDING_RETURNED) != 0;
    ++irp->CurrentLocation;
    PDEVICE_OBJECT above = irp->CurrentLocation <= irp->StackCount
                               ? irp->Stack[static_cast<std::size_t>(irp->CurrentLocation - 1)].DeviceObject
                               : nullptr;
    const NTSTATUS st = irp->IoStatus.Status;
    const bool invoke = routine && ((NT_SUCCESS(st) && (control & SL_INVOKE_ON_SUCCESS)) ||
                                    (st == STATUS_CANCELLED && (control & SL_INVOKE_ON_CANCEL)) ||
                                    (!NT_SUCCESS(st) && st != STATUS_CANCELLED && (control & SL_INVOKE_ON_ERROR)));
    if (invoke) {
      if (routine(above, irp, context) == STATUS_MORE_PROCESSING_REQUIRED) return;
    } else if (irp->PendingReturned) {
      IoMarkIrpPending(irp);
    }
  }
  // The top: a request of the I/O manager reports to its caller.
  if (irp->UserIosb) *irp->UserIosb = irp->IoStatus;
  if (irp->UserEvent) KeSetEvent(irp->UserEvent, 0, false);
  if (const auto done = irp->OnTopCompletion) {
    irp->OnTopCompletion = nullptr;
    done(irp);
  }
}

bool IoCancelIrp(PIRP irp) {
  irp->Cancel = true;
  PDRIVER_CANCEL routine = irp->CancelRoutine.exchange(nullptr);
  if (!routine) return false;
  PIO_STACK_LOCATION s = IoGetCurrentIrpStackLocation(irp);
  routine(s ? s->DeviceObject : nullptr, irp);
  return true;
}

PIRP IoBuildDeviceIoControlRequest(ULONG code, PDEVICE_OBJECT device, void* input, ULONG inputLength,
                                   void* output, ULONG outputLength, bool internal, PKEVENT event,
                                   IO_STATUS_BLOCK* iosb) {
  PIRP irp = IoAllocateIrp(device->StackSize, false);
  if (!irp) return nullptr;
  PIO_STACK_LOCATION next = IoGetNextIrpStackLocation(irp);
  next->MajorFunction = internal ? IRP_MJ_INTERNAL_DEVICE_CONTROL : IRP_MJ_DEVICE_CONTROL;
  next->Parameters.DeviceIoControl.IoControlCode = code;
  next->Parameters.DeviceIoControl.InputBufferLength = inputLength;
  next->Parameters.DeviceIoControl.OutputBufferLength = outputLength;
  next->Parameters.Others.Argument1 = input;
  next->Parameters.Others.Argument2 = output;
  irp->AssociatedIrp.SystemBuffer = input;
  irp->UserEvent = event;
  irp->UserIosb = iosb;
  // Freed by the I/O manager once the completion has reached the top (as the original does).
  irp->OnTopCompletion = [](PIRP done) { IoFreeIrp(done); };
  return irp;
}

// ---- device interfaces and plug and play ----

bool operator==(const GUID& a, const GUID& b) { return std::memcmp(&a, &b, sizeof(GUID)) == 0; }

std::string GuidText(const GUID& g) {
  char text[40];
  std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", g.Data1, g.Data2, g.Data3,
                g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
  return text;
}

NTSTATUS IoRegisterDeviceInterface(PDEVICE_OBJECT pdo, const GUID& guid, std::string* symbolicLink) {
  std::lock_guard<std::recursive_mutex> lk(Io().lock);
  auto it = Io().physical.find(pdo);
  if (it == Io().physical.end()) return STATUS_INVALID_DEVICE_REQUEST;
  std::string instance = it->second.instance;
  std::replace(instance.begin(), instance.end(), '\\', '#');
  const std::string path = "\\\\?\\" + instance + "#" + GuidText(guid);
  for (const SInterface& i : Io().interfaces) {
    if (i.path == path) {
      if (symbolicLink) *symbolicLink = path;
      return STATUS_SUCCESS;
    }
  }
  Io().interfaces.push_back({guid, path, pdo, false});
  if (symbolicLink) *symbolicLink = path;
  return STATUS_SUCCESS;
}

NTSTATUS IoSetDeviceInterfaceState(const std::string& symbolicLink, bool enable) {
  std::lock_guard<std::recursive_mutex> lk(Io().lock);
  for (SInterface& i : Io().interfaces) {
    if (i.path == symbolicLink) {
      i.enabled = enable;
      return STATUS_SUCCESS;
    }
  }
  return STATUS_OBJECT_NAME_NOT_FOUND;
}

void IoRegisterFunctionDriver(const std::string& hardwareIdPrefix, PDRIVER_OBJECT driver) {
  std::lock_guard<std::recursive_mutex> lk(Io().lock);
  Io().drivers.emplace_back(Upper(hardwareIdPrefix), driver);
}

void IoUnregisterFunctionDriver(PDRIVER_OBJECT driver) {
  std::lock_guard<std::recursive_mutex> lk(Io().lock);
  auto& d = Io().drivers;
  d.erase(std::remove_if(d.begin(), d.end(), [&](const auto& e) { return e.second == driver; }), d.end());
}

std::string IoDeviceInstance(PDEVICE_OBJECT pdo) {
  std::lock_guard<std::recursive_mutex> lk(Io().lock);
  auto it = Io().physical.find(pdo);
  return it == Io().physical.end() ? std::string() : it->second.instance;
}

NTSTATUS IoSendPnp(PDEVICE_OBJECT pdo, UCHAR minor, void* argument) {
  PDEVICE_OBJECT top = IoGetAttachedDevice(pdo);
  KEVENT event;
  KeInitializeEvent(&event, NotificationEvent, false);
  IO_STATUS_BLOCK iosb;
  PIRP irp = IoAllocateIrp(top->StackSize, false);
  if (!irp) return STATUS_INSUFFICIENT_RESOURCES;
  irp->IoStatus.Status = STATUS_NOT_IMPLEMENTED;
  PIO_STACK_LOCATION next = IoGetNextIrpStackLocation(irp);
  next->MajorFunction = IRP_MJ_PNP;
  next->MinorFunction = minor;
  next->Parameters.Others.Argument1 = argument;
  irp->UserEvent = &event;
  irp->UserIosb = &iosb;
  irp->OnTopCompletion = [](PIRP done) { IoFreeIrp(done); };
  IoCallDriver(top, irp);
  KeWaitForSingleObject(&event, Executive, KernelMode, false, nullptr);
  return iosb.Status;
}

NTSTATUS IoReportPhysicalDevice(PDEVICE_OBJECT pdo, const std::string& hardwareId, const std::string& instance) {
  PDRIVER_OBJECT driver = nullptr;
  {
    std::lock_guard<std::recursive_mutex> lk(Io().lock);
    Io().physical[pdo] = {hardwareId, instance};
    const std::string id = Upper(hardwareId);
    for (const auto& [prefix, d] : Io().drivers) {
      if (id.compare(0, prefix.size(), prefix) == 0) {
        driver = d;
        break;
      }
    }
  }
  if (!driver || !driver->DriverExtension->AddDevice) return STATUS_NO_SUCH_DEVICE;
  const NTSTATUS added = driver->DriverExtension->AddDevice(driver, pdo);
  if (!NT_SUCCESS(added)) return added;
  const NTSTATUS started = IoSendPnp(pdo, IRP_MN_START_DEVICE);
  VRLM_TRACE("kernel", "start of %s: 0x%08X", instance.c_str(), static_cast<unsigned>(started));
  return started;
}

void IoReportDeviceGone(PDEVICE_OBJECT pdo, bool surprise) {
  if (surprise) IoSendPnp(pdo, IRP_MN_SURPRISE_REMOVAL);
  if (pdo->AttachedDevice) IoSendPnp(pdo, IRP_MN_REMOVE_DEVICE);
  std::lock_guard<std::recursive_mutex> lk(Io().lock);
  for (SInterface& i : Io().interfaces) {
    if (i.pdo == pdo) i.enabled = false;
  }
  auto& v = Io().interfaces;
  v.erase(std::remove_if(v.begin(), v.end(), [&](const SInterface& i) { return i.pdo == pdo; }), v.end());
}

// ---- user-side requests ----

struct SUserFile {
  FILE_OBJECT file;
  PDEVICE_OBJECT top = nullptr;
  std::recursive_mutex lock;
  std::condition_variable_any idle;
  int idleWaiters = 0;  // closes waiting for the requests to end (under `lock`)
  std::vector<PIRP> inProgress;
};

std::vector<std::string> IoEnabledInterfaces(const GUID& guid) {
  std::lock_guard<std::recursive_mutex> lk(Io().lock);
  std::vector<std::string> out;
  for (const SInterface& i : Io().interfaces) {
    if (i.enabled && i.guid == guid) out.push_back(i.path);
  }
  return out;
}

namespace {

// Sends one request made by the I/O manager and waits for it (create and close).
NTSTATUS SendAndWait(SUserFile* f, UCHAR major) {
  KEVENT event;
  KeInitializeEvent(&event, NotificationEvent, false);
  IO_STATUS_BLOCK iosb;
  PIRP irp = IoAllocateIrp(f->top->StackSize, false);
  if (!irp) return STATUS_INSUFFICIENT_RESOURCES;
  PIO_STACK_LOCATION next = IoGetNextIrpStackLocation(irp);
  next->MajorFunction = major;
  next->FileObject = &f->file;
  irp->UserEvent = &event;
  irp->UserIosb = &iosb;
  irp->OnTopCompletion = [](PIRP done) { IoFreeIrp(done); };
  IoCallDriver(f->top, irp);
  KeWaitForSingleObject(&event, Executive, KernelMode, false, nullptr);
  return iosb.Status;
}

}  // namespace

NTSTATUS IoUserCreate(const std::string& path, SUserFile** file) {
  *file = nullptr;
  PDEVICE_OBJECT top = nullptr;
  std::string rest;
  {
    std::lock_guard<std::recursive_mutex> lk(Io().lock);
    for (const SInterface& i : Io().interfaces) {
      if (!i.enabled || path.size() < i.path.size()) continue;
      if (Upper(path.substr(0, i.path.size())) != Upper(i.path)) continue;
      top = IoGetAttachedDevice(i.pdo);
      rest = path.substr(i.path.size());
      if (top->deletePending) top = nullptr;
      else ++top->openFiles;
      break;
    }
  }
  if (!top) return STATUS_OBJECT_NAME_NOT_FOUND;
  auto release = [top] {
    bool free = false;
    {
      std::lock_guard<std::recursive_mutex> lk(Io().lock);
      free = --top->openFiles == 0 && top->deletePending;
    }
    if (free) FreeDevice(top);
  };
  auto* f = new SUserFile;
  f->top = top;
  f->file.DeviceObject = top;
  f->file.FileName = rest;
  const NTSTATUS st = SendAndWait(f, IRP_MJ_CREATE);
  if (!NT_SUCCESS(st)) {
    delete f;
    release();
    return st;
  }
  *file = f;
  return st;
}

namespace {

// The top of a user request: the output of a device control copied back, the request out of the
// file's list, then the caller's end.
void UserRequestDone(PIRP irp) {
  SUserFile* f = irp->User.file;
  const NTSTATUS st = irp->IoStatus.Status;
  ULONG_PTR info = irp->IoStatus.Information;
  if (!irp->User.system.empty() && irp->User.output && NT_SUCCESS(st)) {
    info = std::min<ULONG_PTR>(info, irp->User.outputLength);
    std::memcpy(irp->User.output, irp->User.system.data(), info);
  }
  // A descriptor that a driver put in place of the request's own is the request's to free.
  if (irp->MdlAddress != &irp->User.mdl) delete irp->MdlAddress;
  irp->MdlAddress = nullptr;
  const PIO_USER_DONE done = irp->User.done;
  void* const context = irp->User.context;
  {
    std::lock_guard<std::recursive_mutex> lk(f->lock);
    auto& v = f->inProgress;
    v.erase(std::remove(v.begin(), v.end(), irp), v.end());
    if (f->idleWaiters) f->idle.notify_all();
  }
  IoFreeIrp(irp);
  done(context, st, info);
}

}  // namespace

NTSTATUS IoUserRequest(SUserFile* f, UCHAR major, ULONG code, const void* input, ULONG inputLength, void* output,
                       ULONG outputLength, PIO_USER_DONE done, void* context) {
  // The device stays while the file is open: its flag is read without the I/O manager's lock.
  if (f->top->deletePending) {
    done(context, STATUS_DELETE_PENDING, 0);
    return STATUS_DELETE_PENDING;
  }
  PIRP irp = IoAllocateIrp(f->top->StackSize, false);
  if (!irp) {
    done(context, STATUS_INSUFFICIENT_RESOURCES, 0);
    return STATUS_INSUFFICIENT_RESOURCES;
  }
  PIO_STACK_LOCATION next = IoGetNextIrpStackLocation(irp);
  next->MajorFunction = major;
  next->FileObject = &f->file;
  irp->User.file = f;
  irp->User.output = output;
  irp->User.outputLength = outputLength;
  irp->User.done = done;
  irp->User.context = context;
  if (major == IRP_MJ_DEVICE_CONTROL) {
    // Buffered: one system buffer of the larger size, the input copied in, the output copied back.
    irp->User.system.assign(std::max(inputLength, outputLength) + 1, 0);
    if (input && inputLength) std::memcpy(irp->User.system.data(), input, inputLength);
    irp->AssociatedIrp.SystemBuffer = irp->User.system.data();
    next->Parameters.DeviceIoControl.IoControlCode = code;
    next->Parameters.DeviceIoControl.InputBufferLength = inputLength;
    next->Parameters.DeviceIoControl.OutputBufferLength = outputLength;
  } else {
    // Direct I/O: the caller's buffer itself, described by a memory descriptor.
    void* buffer = major == IRP_MJ_WRITE ? const_cast<void*>(input) : output;
    const ULONG length = major == IRP_MJ_WRITE ? inputLength : outputLength;
    if (buffer && length) {
      irp->User.mdl.StartVa = static_cast<BYTE*>(buffer);
      irp->User.mdl.ByteCount = irp->User.mdl.Capacity = length;
      irp->MdlAddress = &irp->User.mdl;
    }
    if (major == IRP_MJ_WRITE) next->Parameters.Write.Length = length;
    else next->Parameters.Read.Length = length;
  }
  irp->OnTopCompletion = UserRequestDone;
  {
    std::lock_guard<std::recursive_mutex> lk(f->lock);
    f->inProgress.push_back(irp);
  }
  return IoCallDriver(f->top, irp);
}

void IoUserCancel(SUserFile* f) {
  std::lock_guard<std::recursive_mutex> lk(f->lock);
  // A request cancelled here may complete at once on this thread and leave the list: walk a copy,
  // and cancel only what is still listed.
  const std::vector<PIRP> copy = f->inProgress;
  for (PIRP irp : copy) {
    if (std::find(f->inProgress.begin(), f->inProgress.end(), irp) != f->inProgress.end()) IoCancelIrp(irp);
  }
}

void IoUserClose(SUserFile* f) {
  if (!f) return;
  IoUserCancel(f);
  {
    std::unique_lock<std::recursive_mutex> lk(f->lock);
    ++f->idleWaiters;
    f->idle.wait(lk, [&] { return f->inProgress.empty(); });
    --f->idleWaiters;
  }
  PDEVICE_OBJECT top = f->top;
  // The driver still sees the close of a file on a removed device: its extension is still there.
  SendAndWait(f, IRP_MJ_CLEANUP);
  SendAndWait(f, IRP_MJ_CLOSE);
  delete f;
  bool free = false;
  {
    std::lock_guard<std::recursive_mutex> lk(Io().lock);
    free = --top->openFiles == 0 && top->deletePending;
  }
  if (free) FreeDevice(top);
}
