#include "platform/base/Sync.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>
#include <unistd.h>

namespace {

TEST(Sync, WaitsOnSeveralEventsWithAutoAndManualReset) {
  Event manual(true, false), automatic(false, false);
  HANDLE both[2] = {manual.Handle(), automatic.Handle()};
  EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 0), WAIT_TIMEOUT);
  automatic.Set();
  EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 0), WAIT_OBJECT_0 + 1);
  EXPECT_EQ(automatic.Wait(0), WAIT_TIMEOUT);  // the wait reset it
  std::thread setter([&] { manual.Set(); });
  EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, INFINITE), WAIT_OBJECT_0);
  setter.join();
  EXPECT_EQ(manual.Wait(0), WAIT_OBJECT_0);  // manual stays set
  EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, 0), WAIT_TIMEOUT);
  automatic.Set();
  EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, 0), WAIT_OBJECT_0);
  HANDLE closed = CreateEvent(TRUE, TRUE);
  CloseHandle(closed);
  EXPECT_EQ(WaitForSingleObject(closed, 0), WAIT_FAILED);
}

// Each set of an auto-reset event releases one of the threads asleep on it (the others, woken
// too, go back to sleep), and the close releases every one left with a failure.
TEST(Sync, AnAutoResetEventReleasesOneWaiterASetAndAllOthersOnItsClose) {
  constexpr int kWaiters = 4;
  constexpr int kSets = 2;
  HANDLE event = CreateEvent(FALSE, FALSE);
  Event other(true, false);  // a second object of each wait, never set
  std::atomic<int> released{0}, failed{0};
  std::vector<std::thread> waiters;
  for (int i = 0; i < kWaiters; ++i) {
    waiters.emplace_back([&] {
      HANDLE both[2] = {other.Handle(), event};
      const DWORD r = WaitForMultipleObjects(2, both, FALSE, INFINITE);
      if (r == WAIT_OBJECT_0 + 1) ++released;
      if (r == WAIT_FAILED) ++failed;
    });
  }
  for (int set = 1; set <= kSets; ++set) {
    ASSERT_TRUE(SetEvent(event));
    while (released.load() < set) std::this_thread::yield();
  }
  CloseHandle(event);
  for (auto& t : waiters) t.join();
  EXPECT_EQ(released.load(), kSets);
  EXPECT_EQ(failed.load(), kWaiters - kSets);
}

TEST(Sync, SetAndResetChangeTheirEventAndRefuseAClosedHandle) {
  HANDLE event = CreateEvent(TRUE, FALSE);
  EXPECT_TRUE(SetEvent(event));
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
  EXPECT_TRUE(ResetEvent(event));
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
  CloseHandle(event);
  // Events made after the close (in the closed one's room) have handles of their own: the closed
  // handle still fails, and does not reach them.
  std::vector<HANDLE> later;
  for (int i = 0; i < 3; ++i) later.push_back(CreateEvent(TRUE, FALSE));
  for (HANDLE h : later) EXPECT_NE(h, event);
  for (BOOL (*change)(HANDLE) : {SetEvent, ResetEvent}) {
    SetLastError(0);
    EXPECT_FALSE(change(event));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  }
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_FAILED);
  EXPECT_FALSE(CloseHandle(event));
  for (HANDLE h : later) {
    EXPECT_EQ(WaitForSingleObject(h, 0), WAIT_TIMEOUT);
    EXPECT_TRUE(CloseHandle(h));
  }
}

TEST(Sync, NamedMutexExcludesOthersAndIsFreedWhenItsHolderDies) {
  const TempFolder folder("vrlm-lock");
  setenv("VRLM_LOCK_DIR", folder.String().c_str(), 1);
  const std::string name = "test";
  NamedMutex a, b;
  ASSERT_EQ(a.Create(name), ERROR_SUCCESS);
  ASSERT_EQ(b.Create(name), ERROR_SUCCESS);
  EXPECT_EQ(a.Create("bad/name"), ERROR_INVALID_NAME);
  ASSERT_EQ(a.Create(name), ERROR_SUCCESS);
  ASSERT_EQ(a.Wait(0), WAIT_OBJECT_0);
  EXPECT_EQ(b.Wait(10), WAIT_TIMEOUT);
  EXPECT_TRUE(a.Release());
  EXPECT_EQ(b.Wait(0), WAIT_OBJECT_0);
  b.Release();
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    NamedMutex c;
    c.Create(name);
    c.Wait(INFINITE);
    pause();
    _exit(0);
  }
  // Wait until the child holds it, then kill it: the mutex comes free.
  while (a.Wait(0) == WAIT_OBJECT_0) {
    a.Release();
    usleep(1000);
  }
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  EXPECT_EQ(a.Wait(5000), WAIT_OBJECT_0);
  a.Close();
  b.Close();
  unsetenv("VRLM_LOCK_DIR");
}

}  // namespace
