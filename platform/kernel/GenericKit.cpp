// The driver-support kit: remove lock, request queues, plug-and-play and power dispatch.
#include "platform/kernel/GenericKit.h"

#include "platform/base/Trace.h"

#include <new>
#include <string>
#include <vector>

struct GENERIC_EXTENSION {
  struct SImpl* impl;
};

struct SImpl {
  GENERIC_INIT_STRUCT init;
  std::string name;
  std::atomic<DEVSTATE> state{STOPPED};
  std::vector<std::string> interfaces;
};

// ---- remove lock ----

void IoInitializeRemoveLock(PIO_REMOVE_LOCK lock, ULONG, ULONG, ULONG) {
  std::lock_guard<std::mutex> lk(lock->lock);
  lock->count = 1;
  lock->removed = false;
}

NTSTATUS IoAcquireRemoveLock(PIO_REMOVE_LOCK lock, void* tag) {
  if (lock->removed.load()) return STATUS_DELETE_PENDING;
  lock->count.fetch_add(1);
  // The removal began meanwhile: this hold is given back at once. A removal that began after the
  // hold was counted waits for it.
  if (lock->removed.load()) {
    IoReleaseRemoveLock(lock, tag);
    return STATUS_DELETE_PENDING;
  }
  return STATUS_SUCCESS;
}

void IoReleaseRemoveLock(PIO_REMOVE_LOCK lock, void*) {
  if (lock->count.fetch_sub(1) != 1) return;
  // The last holder: the removal's wait checks the count under the lock, so it cannot miss this.
  std::lock_guard<std::mutex> lk(lock->lock);
  lock->released.notify_all();
}

void IoReleaseRemoveLockAndWait(PIO_REMOVE_LOCK lock, void*) {
  std::unique_lock<std::mutex> lk(lock->lock);
  lock->removed = true;
  lock->count -= 2;  // the caller's own hold and the bias taken at initialisation
  lock->released.wait(lk, [&] { return lock->count.load() <= 0; });
}

// ---- queues ----

void StartPacket(PDEVQUEUE q, PDEVICE_OBJECT device, PIRP irp, PDRIVER_CANCEL cancel) {
  std::unique_lock<std::mutex> lk(q->lock);
  if (q->abortStatus != STATUS_SUCCESS) {
    const NTSTATUS st = q->abortStatus;
    lk.unlock();
    irp->IoStatus.Status = st;
    irp->IoStatus.Information = 0;
    IoCompleteRequest(irp, IO_NO_INCREMENT);
    return;
  }
  if (q->current || q->stallCount > 0) {
    IoSetCancelRoutine(irp, cancel);
    if (irp->Cancel && IoSetCancelRoutine(irp, nullptr)) {
      lk.unlock();
      irp->IoStatus.Status = STATUS_CANCELLED;
      irp->IoStatus.Information = 0;
      IoCompleteRequest(irp, IO_NO_INCREMENT);
      return;
    }
    q->held.push_back(irp);
    return;
  }
  q->current = irp;
  q->device = device;
  lk.unlock();
  q->startIo(device, irp);
}

PIRP StartNextPacket(PDEVQUEUE q, PDEVICE_OBJECT device) {
  std::unique_lock<std::mutex> lk(q->lock);
  q->current = nullptr;
  while (q->stallCount == 0 && q->abortStatus == STATUS_SUCCESS && !q->held.empty()) {
    PIRP next = q->held.front();
    q->held.pop_front();
    // A request whose cancel routine has already been taken belongs to that routine.
    if (!IoSetCancelRoutine(next, nullptr)) continue;
    q->current = next;
    lk.unlock();
    q->startIo(device, next);
    return next;
  }
  q->idle.notify_all();
  return nullptr;
}

void CancelRequest(PDEVQUEUE q, PIRP irp) {
  {
    std::lock_guard<std::mutex> lk(q->lock);
    q->held.remove(irp);
  }
  irp->IoStatus.Status = STATUS_CANCELLED;
  irp->IoStatus.Information = 0;
  IoCompleteRequest(irp, IO_NO_INCREMENT);
}

void AbortRequests(PDEVQUEUE q, NTSTATUS status) {
  std::list<PIRP> taken;
  {
    std::lock_guard<std::mutex> lk(q->lock);
    q->abortStatus = status;
    taken.swap(q->held);
  }
  for (PIRP irp : taken) {
    if (!IoSetCancelRoutine(irp, nullptr)) continue;
    irp->IoStatus.Status = status;
    irp->IoStatus.Information = 0;
    IoCompleteRequest(irp, IO_NO_INCREMENT);
  }
}

void AllowRequests(PDEVQUEUE q) {
  std::lock_guard<std::mutex> lk(q->lock);
  q->abortStatus = STATUS_SUCCESS;
}

void StallRequests(PDEVQUEUE q) {
  std::lock_guard<std::mutex> lk(q->lock);
  ++q->stallCount;
}

void RestartRequests(PDEVQUEUE q, PDEVICE_OBJECT device) {
  std::unique_lock<std::mutex> lk(q->lock);
  if (q->stallCount > 0) --q->stallCount;
  if (q->stallCount > 0 || q->current || q->held.empty()) return;
  lk.unlock();
  StartNextPacket(q, device);
}

void WaitForCurrentIrp(PDEVQUEUE q) {
  std::unique_lock<std::mutex> lk(q->lock);
  q->idle.wait(lk, [&] { return q->current == nullptr; });
}

// ---- the extension and plug and play ----

ULONG GetSizeofGenericExtension() { return sizeof(GENERIC_EXTENSION); }

bool IsWin98() { return false; }

NTSTATUS InitializeGenericExtension(PGENERIC_EXTENSION pdx, const GENERIC_INIT_STRUCT* init) {
  if (!pdx || !init || init->NumberOfQueues > 4) return STATUS_INVALID_PARAMETER;
  auto* impl = new (std::nothrow) SImpl;
  if (!impl) return STATUS_INSUFFICIENT_RESOURCES;
  impl->init = *init;
  impl->name = init->DebugName ? init->DebugName : "";
  for (ULONG i = 0; i < init->NumberOfQueues; ++i) {
    PDEVQUEUE q = init->Queues[i].Queue;
    q->startIo = init->Queues[i].StartIo;
    q->device = init->DeviceObject;
    q->stallCount = 1;  // stalled until the device starts
  }
  IoInitializeRemoveLock(init->RemoveLock, 0, 0, 0);
  pdx->impl = impl;
  return STATUS_SUCCESS;
}

void CleanupGenericExtension(PGENERIC_EXTENSION pdx) {
  if (!pdx) return;
  delete pdx->impl;
  pdx->impl = nullptr;
}

DEVSTATE GenericDeviceState(PGENERIC_EXTENSION pdx) { return pdx && pdx->impl ? pdx->impl->state.load() : REMOVED; }

NTSTATUS GenericRegisterInterface(PGENERIC_EXTENSION pdx, const GUID& guid) {
  std::string link;
  const NTSTATUS st = IoRegisterDeviceInterface(pdx->impl->init.Pdo, guid, &link);
  if (NT_SUCCESS(st)) pdx->impl->interfaces.push_back(link);
  return st;
}

namespace {

NTSTATUS OnForwardComplete(PDEVICE_OBJECT, PIRP, void* context) {
  KeSetEvent(static_cast<PKEVENT>(context), 0, false);
  return STATUS_MORE_PROCESSING_REQUIRED;
}

void EnableInterfaces(SImpl* impl, bool enable) {
  for (const std::string& link : impl->interfaces) IoSetDeviceInterfaceState(link, enable);
}

void ForEachQueue(SImpl* impl, void (*fn)(PDEVQUEUE)) {
  for (ULONG i = 0; i < impl->init.NumberOfQueues; ++i) fn(impl->init.Queues[i].Queue);
}

NTSTATUS PassDown(SImpl* impl, PIRP irp) {
  IoSkipCurrentIrpStackLocation(irp);
  return IoCallDriver(impl->init.Ldo, irp);
}

NTSTATUS Complete(PIRP irp, NTSTATUS status) {
  irp->IoStatus.Status = status;
  IoCompleteRequest(irp, IO_NO_INCREMENT);
  return status;
}

}  // namespace

NTSTATUS ForwardAndWait(PDEVICE_OBJECT lower, PIRP irp) {
  KEVENT event;
  KeInitializeEvent(&event, NotificationEvent, false);
  IoCopyCurrentIrpStackLocationToNext(irp);
  IoSetCompletionRoutine(irp, OnForwardComplete, &event, true, true, true);
  IoCallDriver(lower, irp);
  // The completion routine always signals, whether the lower driver pended or not.
  KeWaitForSingleObject(&event, Executive, KernelMode, false, nullptr);
  return irp->IoStatus.Status;
}

NTSTATUS GenericDispatchPnp(PGENERIC_EXTENSION pdx, PIRP irp) {
  SImpl* impl = pdx->impl;
  const GENERIC_INIT_STRUCT& in = impl->init;
  PIO_STACK_LOCATION s = IoGetCurrentIrpStackLocation(irp);
  const NTSTATUS locked = IoAcquireRemoveLock(in.RemoveLock, irp);
  if (!NT_SUCCESS(locked)) return Complete(irp, locked);
  switch (s->MinorFunction) {
    case IRP_MN_START_DEVICE: {
      NTSTATUS st = ForwardAndWait(in.Ldo, irp);
      if (NT_SUCCESS(st)) st = in.StartDevice(in.DeviceObject, nullptr, nullptr);
      if (NT_SUCCESS(st)) {
        impl->state = WORKING;
        EnableInterfaces(impl, true);
        ForEachQueue(impl, AllowRequests);
        for (ULONG i = 0; i < in.NumberOfQueues; ++i) RestartRequests(in.Queues[i].Queue, in.DeviceObject);
      }
      VRLM_TRACE("kernel", "%s - start 0x%08X", impl->name.c_str(), static_cast<unsigned>(st));
      Complete(irp, st);
      IoReleaseRemoveLock(in.RemoveLock, irp);
      return st;
    }
    case IRP_MN_STOP_DEVICE: {
      if (impl->state == WORKING) {
        ForEachQueue(impl, StallRequests);
        ForEachQueue(impl, WaitForCurrentIrp);
        in.StopDevice(in.DeviceObject, true);
      }
      impl->state = STOPPED;
      irp->IoStatus.Status = STATUS_SUCCESS;
      const NTSTATUS st = PassDown(impl, irp);
      IoReleaseRemoveLock(in.RemoveLock, irp);
      return st;
    }
    case IRP_MN_SURPRISE_REMOVAL: {
      const bool wasWorking = impl->state == WORKING;
      impl->state = SURPRISEREMOVED;
      ForEachQueue(impl, [](PDEVQUEUE q) { AbortRequests(q, STATUS_DELETE_PENDING); });
      EnableInterfaces(impl, false);
      if (wasWorking) in.StopDevice(in.DeviceObject, false);
      irp->IoStatus.Status = STATUS_SUCCESS;
      const NTSTATUS st = PassDown(impl, irp);
      IoReleaseRemoveLock(in.RemoveLock, irp);
      return st;
    }
    case IRP_MN_REMOVE_DEVICE: {
      const DEVSTATE before = impl->state;
      impl->state = REMOVED;
      ForEachQueue(impl, [](PDEVQUEUE q) { AbortRequests(q, STATUS_DELETE_PENDING); });
      EnableInterfaces(impl, false);
      if (before == WORKING) in.StopDevice(in.DeviceObject, false);
      irp->IoStatus.Status = STATUS_SUCCESS;
      const NTSTATUS st = PassDown(impl, irp);
      // Waits until every request that holds the lock has ended.
      IoReleaseRemoveLockAndWait(in.RemoveLock, irp);
      in.RemoveDevice(in.DeviceObject);
      return st;
    }
    case IRP_MN_QUERY_CAPABILITIES: {
      const NTSTATUS st = ForwardAndWait(in.Ldo, irp);
      auto* caps = static_cast<DEVICE_CAPABILITIES*>(s->Parameters.Others.Argument1);
      if (NT_SUCCESS(st) && caps && (in.Flags & GENERIC_SURPRISE_REMOVAL_OK)) {
        caps->Removable = 1;
        caps->SurpriseRemovalOK = 0;
      }
      Complete(irp, st);
      IoReleaseRemoveLock(in.RemoveLock, irp);
      return st;
    }
    default: {
      const NTSTATUS st = PassDown(impl, irp);
      IoReleaseRemoveLock(in.RemoveLock, irp);
      return st;
    }
  }
}

NTSTATUS GenericDispatchPower(PGENERIC_EXTENSION pdx, PIRP irp) {
  IoSkipCurrentIrpStackLocation(irp);
  return IoCallDriver(pdx->impl->init.Ldo, irp);
}
