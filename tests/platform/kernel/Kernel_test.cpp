// The kernel stand-in: the completion walk of a request through a stack of two drivers, the
// remove lock, and event waits on the scaled clock.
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
    bool top = false;
    PIRP irp = IoAllocateIrp(upper->StackSize, false);
    IoGetNextIrpStackLocation(irp)->MajorFunction = IRP_MJ_READ;
    irp->OnTopCompletion = [&top](PIRP) { top = true; };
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
