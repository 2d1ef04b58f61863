// The kernel stand-in: the completion walk of a request through a stack of two drivers, requests
// kept for reuse, the remove lock, and event waits on the scaled clock.
#include "platform/kernel/GenericKit.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace {

const bool kScaled = [] {
  setenv("VRLM_CLOCK_SCALE", "0.01", 1);
  return true;
}();

std::string g_trace;
bool g_keep = false;

NTSTATUS UpperDone(PDEVICE_OBJECT, PIRP irp, void*) {
  g_trace += irp->PendingReturned ? "upper(pending) " : "upper ";
  return g_keep ? STATUS_MORE_PROCESSING_REQUIRED : STATUS_SUCCESS;
}

PIRP g_held = nullptr;

NTSTATUS LowerRead(PDEVICE_OBJECT, PIRP irp) {
  g_trace += "lower ";
  IoMarkIrpPending(irp);
  g_held = irp;  // completed later, as a bus would
  return STATUS_PENDING;
}

NTSTATUS UpperRead(PDEVICE_OBJECT device, PIRP irp) {
  g_trace += "dispatch ";
  IoCopyCurrentIrpStackLocationToNext(irp);
  IoSetCompletionRoutine(irp, UpperDone, nullptr, true, true, true);
  return IoCallDriver(device->AttachedTo, irp);
}

}  // namespace

TEST(Kernel, CompletionWalksUpThroughTheStackAndCanBeStopped) {
  ASSERT_TRUE(kScaled);
  DRIVER_OBJECT lowerDriver, upperDriver;
  lowerDriver.MajorFunction[IRP_MJ_READ] = LowerRead;
  upperDriver.MajorFunction[IRP_MJ_READ] = UpperRead;
  PDEVICE_OBJECT lower = nullptr, upper = nullptr;
  ASSERT_EQ(IoCreateDevice(&lowerDriver, 0, nullptr, FILE_DEVICE_UNKNOWN, 0, false, &lower), STATUS_SUCCESS);
  ASSERT_EQ(IoCreateDevice(&upperDriver, 0, nullptr, FILE_DEVICE_UNKNOWN, 0, false, &upper), STATUS_SUCCESS);
  IoAttachDeviceToDeviceStack(upper, lower);
  EXPECT_EQ(upper->StackSize, 2);
  for (bool keep : {false, true}) {
    g_trace.clear();
    g_keep = keep;
    static bool top;
    top = false;
    PIRP irp = IoAllocateIrp(upper->StackSize, false);
    IoGetNextIrpStackLocation(irp)->MajorFunction = IRP_MJ_READ;
    irp->OnTopCompletion = [](PIRP) { top = true; };
    EXPECT_EQ(IoCallDriver(upper, irp), STATUS_PENDING);
    g_held->IoStatus.Status = STATUS_SUCCESS;
    IoCompleteRequest(g_held, IO_NO_INCREMENT);
    EXPECT_EQ(g_trace, "dispatch lower upper(pending) ");
    EXPECT_EQ(top, !keep);  // a routine that keeps the request stops the walk
    if (keep) {
      IoCompleteRequest(irp, IO_NO_INCREMENT);  // the keeper completes it again: the walk goes on
      EXPECT_TRUE(top);
    }
    IoFreeIrp(irp);
  }
  IoDetachDevice(lower);
  IoDeleteDevice(upper);
  IoDeleteDevice(lower);
}

void CancelNothing(PDEVICE_OBJECT, PIRP) {}

// Freed requests are kept for the next ones: what a request carried must not reach the next.
TEST(Kernel, AFreedRequestComesBackAsNew) {
  MDL mdl;
  KEVENT event;
  IO_STATUS_BLOCK iosb;
  for (CCHAR size : {2, 3, 1}) {
    PIRP irp = IoAllocateIrp(size, false);
    ASSERT_NE(irp, nullptr);
    EXPECT_EQ(irp->StackCount, size);
    EXPECT_EQ(irp->CurrentLocation, size + 1);
    ASSERT_EQ(irp->Stack.size(), static_cast<std::size_t>(size));
    for (const IO_STACK_LOCATION& s : irp->Stack) {
      EXPECT_EQ(s.MajorFunction, 0);
      EXPECT_EQ(s.Control, 0);
      EXPECT_EQ(s.CompletionRoutine, nullptr);
      EXPECT_EQ(s.DeviceObject, nullptr);
    }
    EXPECT_FALSE(irp->Cancel);
    EXPECT_EQ(irp->CancelRoutine.load(), nullptr);
    EXPECT_FALSE(irp->PendingReturned);
    EXPECT_EQ(irp->IoStatus.Status, STATUS_SUCCESS);
    EXPECT_EQ(irp->IoStatus.Information, 0u);
    EXPECT_EQ(irp->MdlAddress, nullptr);
    EXPECT_EQ(irp->AssociatedIrp.SystemBuffer, nullptr);
    EXPECT_EQ(irp->Tail.Overlay.DriverContext[0], nullptr);
    EXPECT_FALSE(irp->OnTopCompletion);
    EXPECT_EQ(irp->UserEvent, nullptr);
    EXPECT_EQ(irp->UserIosb, nullptr);
    EXPECT_EQ(irp->User.done, nullptr);
    EXPECT_TRUE(irp->User.system.empty());
    // Everything a driver or the I/O manager may leave in it.
    for (IO_STACK_LOCATION& s : irp->Stack) {
      s.MajorFunction = IRP_MJ_READ;
      s.Control = SL_PENDING_RETURNED;
      s.CompletionRoutine = [](PDEVICE_OBJECT, PIRP, void*) -> NTSTATUS { return STATUS_SUCCESS; };
    }
    irp->Cancel = true;
    IoSetCancelRoutine(irp, CancelNothing);
    irp->PendingReturned = true;
    irp->IoStatus = {STATUS_CANCELLED, 7};
    irp->MdlAddress = &mdl;
    irp->AssociatedIrp.SystemBuffer = &mdl;
    irp->Tail.Overlay.DriverContext[0] = &mdl;
    irp->OnTopCompletion = [](PIRP) {};
    irp->UserEvent = &event;
    irp->UserIosb = &iosb;
    irp->User.system.assign(16, 1);
    irp->User.done = [](void*, NTSTATUS, ULONG_PTR) {};
    IoFreeIrp(irp);
  }
}

TEST(Kernel, RemovalWaitsForTheHoldersOfTheRemoveLock) {
  IO_REMOVE_LOCK lock;
  IoInitializeRemoveLock(&lock, 0, 0, 0);
  ASSERT_EQ(IoAcquireRemoveLock(&lock, nullptr), STATUS_SUCCESS);  // a request in progress
  ASSERT_EQ(IoAcquireRemoveLock(&lock, nullptr), STATUS_SUCCESS);  // the removal's own hold
  std::atomic<bool> removed{false};
  std::thread removal([&] {
    IoReleaseRemoveLockAndWait(&lock, nullptr);
    removed = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(removed);
  IoReleaseRemoveLock(&lock, nullptr);
  removal.join();
  EXPECT_TRUE(removed);
  EXPECT_EQ(IoAcquireRemoveLock(&lock, nullptr), STATUS_DELETE_PENDING);
}

TEST(Kernel, EventWaitsTimeOutOrEndWhenSet) {
  KEVENT event;
  KeInitializeEvent(&event, SynchronizationEvent, false);
  LARGE_INTEGER timeout;
  timeout.QuadPart = -10000000LL;  // 1 s: 10 ms at the test's scale
  EXPECT_EQ(KeWaitForSingleObject(&event, Executive, KernelMode, false, &timeout), STATUS_TIMEOUT);
  std::thread setter([&] { KeSetEvent(&event, 0, false); });
  EXPECT_EQ(KeWaitForSingleObject(&event, Executive, KernelMode, false, nullptr), STATUS_SUCCESS);
  setter.join();
  // A synchronization event is taken by the wait that it released.
  EXPECT_EQ(KeWaitForSingleObject(&event, Executive, KernelMode, false, &timeout), STATUS_TIMEOUT);
}
