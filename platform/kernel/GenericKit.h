// The driver-support kit of the kernel stand-in: remove lock, request queues, the plug-and-play
// and power dispatch and interface registration that a function driver hands its device to.
//
// Porting notes:
// - Remove lock: a count and a "removed" flag; acquiring after removal began fails with
//   STATUS_DELETE_PENDING; IoReleaseRemoveLockAndWait waits until every holder released.
// - DEVQUEUE: one request in progress at a time; StartPacket starts at once when idle and not
//   stalled, else holds the request with the given cancel routine. StartNextPacket starts the
//   next held request (requests whose cancel has begun are left to their cancel routine).
//   AbortRequests completes every held request and every later one with the given status until
//   AllowRequests. Unlike the original there is no DPC-level variant.
// - Plug and play: START (forwarded down first, then the driver's start callback; on success the
//   state is working, the interfaces are enabled, the queues run), STOP (stall queues, wait for
//   the request in progress, stop callback with "hardware may be touched", forwarded),
//   SURPRISE_REMOVAL (abort queues with STATUS_DELETE_PENDING, disable interfaces, stop callback
//   without touching the hardware, forwarded), REMOVE (as surprise removal when still working,
//   forwarded, waits for the remove lock, remove callback), QUERY_CAPABILITIES (forwarded; the
//   kit flag 0x20 then marks the device removable and clears SurpriseRemovalOK). Every other
//   minor function is forwarded unchanged.
// - Power: no power states here; every power request is passed down unchanged.
// - IsWin98 is always false.
#pragma once

#include "platform/kernel/Kernel.h"

#include <atomic>
#include <condition_variable>
#include <list>
#include <mutex>

// Taken and given back on every request without a lock; the lock and the condition serve only the
// wait for the last holder at removal.
struct IO_REMOVE_LOCK {
  std::mutex lock;
  std::condition_variable released;
  std::atomic<long> count{1};
  std::atomic<bool> removed{false};
};
using PIO_REMOVE_LOCK = IO_REMOVE_LOCK*;

void IoInitializeRemoveLock(PIO_REMOVE_LOCK lock, ULONG tag, ULONG maxMinutes, ULONG highWater);
NTSTATUS IoAcquireRemoveLock(PIO_REMOVE_LOCK lock, void* tag);
void IoReleaseRemoveLock(PIO_REMOVE_LOCK lock, void* tag);
void IoReleaseRemoveLockAndWait(PIO_REMOVE_LOCK lock, void* tag);

using PDRIVER_STARTIO = void (*)(PDEVICE_OBJECT, PIRP);

struct DEVQUEUE {
  std::mutex lock;
  std::list<PIRP> held;
  PIRP current = nullptr;
  PDRIVER_STARTIO startIo = nullptr;
  PDEVICE_OBJECT device = nullptr;
  int stallCount = 0;
  NTSTATUS abortStatus = STATUS_SUCCESS;
  std::condition_variable idle;  // waited on with `lock`: a notify without a waiter costs nothing
};
using PDEVQUEUE = DEVQUEUE*;

void StartPacket(PDEVQUEUE queue, PDEVICE_OBJECT device, PIRP irp, PDRIVER_CANCEL cancel);
PIRP StartNextPacket(PDEVQUEUE queue, PDEVICE_OBJECT device);
void CancelRequest(PDEVQUEUE queue, PIRP irp);
void AbortRequests(PDEVQUEUE queue, NTSTATUS status);
void AllowRequests(PDEVQUEUE queue);
void StallRequests(PDEVQUEUE queue);
void RestartRequests(PDEVQUEUE queue, PDEVICE_OBJECT device);
void WaitForCurrentIrp(PDEVQUEUE queue);

enum DEVSTATE { STOPPED, WORKING, PENDINGSTOP, PENDINGREMOVE, SURPRISEREMOVED, REMOVED };

using PSTART_DEVICE = NTSTATUS (*)(PDEVICE_OBJECT, void* raw, void* translated);
using PSTOP_DEVICE = void (*)(PDEVICE_OBJECT, bool touchHardware);
using PREMOVE_DEVICE = void (*)(PDEVICE_OBJECT);

constexpr ULONG GENERIC_SURPRISE_REMOVAL_OK = 0x20;  // kit flag: removable, no surprise-removal-OK

struct DEVICE_CAPABILITIES {
  ULONG Removable = 0;
  ULONG SurpriseRemovalOK = 1;
};

struct GENERIC_INIT_STRUCT {
  ULONG Size = sizeof(GENERIC_INIT_STRUCT);
  PDEVICE_OBJECT DeviceObject = nullptr;
  PDEVICE_OBJECT Pdo = nullptr;
  PDEVICE_OBJECT Ldo = nullptr;
  PIO_REMOVE_LOCK RemoveLock = nullptr;
  PSTART_DEVICE StartDevice = nullptr;
  PSTOP_DEVICE StopDevice = nullptr;
  PREMOVE_DEVICE RemoveDevice = nullptr;
  const char* DebugName = "";
  ULONG Flags = 0;
  ULONG NumberOfQueues = 0;
  struct { PDEVQUEUE Queue; PDRIVER_STARTIO StartIo; } Queues[4] = {};
};

struct GENERIC_EXTENSION;
using PGENERIC_EXTENSION = GENERIC_EXTENSION*;

ULONG GetSizeofGenericExtension();
// `pdx` points at the kit's part of the device extension (GetSizeofGenericExtension bytes).
NTSTATUS InitializeGenericExtension(PGENERIC_EXTENSION pdx, const GENERIC_INIT_STRUCT* init);
NTSTATUS GenericDispatchPnp(PGENERIC_EXTENSION pdx, PIRP irp);
NTSTATUS GenericDispatchPower(PGENERIC_EXTENSION pdx, PIRP irp);
NTSTATUS GenericRegisterInterface(PGENERIC_EXTENSION pdx, const GUID& guid);
DEVSTATE GenericDeviceState(PGENERIC_EXTENSION pdx);
// Frees the kit's part; called from the driver's extension cleanup (Kernel.h).
void CleanupGenericExtension(PGENERIC_EXTENSION pdx);
bool IsWin98();
// Forwards the request down and waits for it (the kit's own helper, offered to drivers too).
NTSTATUS ForwardAndWait(PDEVICE_OBJECT lower, PIRP irp);
