/*
 * Posts three messages to a worker thread and checks their order, then that stopping it also ends
 * its queue. The handler fills the list on the worker, and the event tells the test when the third
 * has arrived.
 */
#include "platform/base/Sync.h"
#include "platform/base/WorkerThread.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr UINT WM_TEST = WM_USER + 1;

class Counter : public WorkerThread {
 public:
  std::vector<WPARAM> seen;
  Event got3{true, false};

 protected:
  void OnThreadMessage(UINT msg, WPARAM w, LPARAM) override {
    if (msg == WM_TEST) seen.push_back(w);
    if (seen.size() == 3) got3.Set();
  }
};

TEST(WorkerThread, ThreadMessagesArriveInOrderAndStopJoins) {
  Counter c;
  ASSERT_TRUE(c.Start());
  for (WPARAM i = 1; i <= 3; ++i) EXPECT_TRUE(c.PostThreadMessage(WM_TEST, i, 0));
  EXPECT_EQ(c.got3.Wait(5000), WAIT_OBJECT_0);
  DWORD id = c.ThreadId();
  // The thread has ended after this, so the list can be read without a lock.
  c.Stop();
  EXPECT_FALSE(c.IsRunning());
  EXPECT_EQ(c.seen, (std::vector<WPARAM>{1, 2, 3}));
  EXPECT_FALSE(PostThreadMessage(id, WM_TEST, 4, 0));  // the queue ended with its thread
}

}  // namespace
