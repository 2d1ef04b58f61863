/*
 * Runs windows, posted and sent messages, timers and waits on real threads, and checks where and
 * in which order handlers run. A window belongs to the thread that registers it, and its handler
 * runs there while that thread pumps, waits or sends. Recorder logs what reaches it, PumpUntilDone
 * dispatches until WM_DONE has been handled, and Nester pumps again inside its own handler.
 * Workers post WM_DONE last, so whatever they posted before it is already recorded when the pump
 * returns.
 */
#include "platform/base/Clock.h"
#include "platform/base/MessageQueue.h"
#include "platform/base/Sync.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

constexpr UINT WM_TEST = WM_USER + 1;
constexpr UINT WM_ASK = WM_USER + 2;
constexpr UINT WM_DONE = WM_USER + 3;

// A window that records what reached it and on which thread.
class Recorder : public IMessageTarget {
 public:
  // Construct a recorder on the thread that will pump it, since registering ties the window to the
  // calling thread.
  Recorder() : hwnd(RegisterWindow(this)) {}
  ~Recorder() override { UnregisterWindow(hwnd); }
  LRESULT HandleMessage(UINT msg, WPARAM w, LPARAM l) override {
    threads.push_back(GetCurrentThreadId());
    if (msg == WM_TEST) values.push_back(static_cast<int>(w));
    // The answer depends on both arguments, so a lost or swapped one shows: w 20 and l 1 give 41.
    if (msg == WM_ASK) return static_cast<LRESULT>(w * 2 + l);
    if (msg == WM_TIMER) ++timerTicks;
    if (msg == WM_DONE) done = true;
    return 0;
  }
  HWND hwnd;
  std::vector<int> values;
  std::vector<DWORD> threads;
  int timerTicks = 0;
  bool done = false;
};

// Pumps the calling thread until the window saw WM_DONE.
void PumpUntilDone(Recorder& r) {
  // The flag is tested before GetMessage because a nested loop may already have consumed WM_DONE;
  // an outer loop that asked for another message first would block on an empty queue.
  MSG msg;
  while (!r.done && GetMessage(&msg, 0, 0, 0)) DispatchMessage(&msg);
}

// A window that leaves its handle to its thread's end.
class Unowned : public IMessageTarget {
 public:
  LRESULT HandleMessage(UINT, WPARAM, LPARAM) override { return 1; }
};

TEST(MessageQueue, AWindowGoesStaleOnceWithItsThreadOrItsUnregistering) {
  Unowned target;
  HWND h = 0;
  // The handle is written by the worker and read here only after the join.
  std::thread worker([&] { h = RegisterWindow(&target); });
  worker.join();
  ASSERT_NE(h, 0u);
  EXPECT_FALSE(IsWindow(h));  // the thread ended: its windows went with its queue
  EXPECT_FALSE(UnregisterWindow(h));

  const HWND own = RegisterWindow(&target);
  EXPECT_TRUE(IsWindow(own));
  EXPECT_TRUE(UnregisterWindow(own));
  EXPECT_FALSE(UnregisterWindow(own));
  EXPECT_FALSE(IsWindow(own));
  EXPECT_FALSE(IsWindow(0));
  EXPECT_FALSE(UnregisterWindow(0));
}

TEST(MessageQueue, PostsFromAWorkerArriveInOrderOnTheOwningThread) {
  Recorder r;
  std::thread worker([h = r.hwnd] {
    for (int i = 0; i < 500; ++i) EXPECT_TRUE(PostMessage(h, WM_TEST, i, 0));
    // Posted last: the pump ends on it, so the 500 values are complete by then.
    PostMessage(h, WM_DONE, 0, 0);
  });
  PumpUntilDone(r);
  worker.join();
  ASSERT_EQ(r.values.size(), 500u);
  for (int i = 0; i < 500; ++i) EXPECT_EQ(r.values[i], i);
  for (DWORD t : r.threads) EXPECT_EQ(t, GetCurrentThreadId());
}

TEST(MessageQueue, ADestroyedWindowsHandleFailsAndItsPostsAreDropped) {
  HWND stale;
  {
    Recorder r;
    stale = r.hwnd;
    EXPECT_TRUE(PostMessage(stale, WM_TEST, 1, 0));  // queued, then dropped with the window
  }
  EXPECT_FALSE(IsWindow(stale));
  EXPECT_FALSE(PostMessage(stale, WM_TEST, 2, 0));
  // A live recorder would have answered 1 * 2 + 1 = 3, so 0 shows that no handler ran.
  EXPECT_EQ(SendMessage(stale, WM_ASK, 1, 1), 0);
  Recorder other;  // a new window never gets the stale number back
  EXPECT_NE(other.hwnd, stale);
  // No window filter here: a post left over from the destroyed window would be found.
  MSG msg;
  EXPECT_FALSE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
}

// A window whose WM_TEST handler runs a modal-style loop of its own until WM_DONE.
class Nester : public Recorder {
 public:
  LRESULT HandleMessage(UINT msg, WPARAM w, LPARAM l) override {
    // The base handler runs first, so WM_DONE sets the flag before any loop tests it again.
    LRESULT result = Recorder::HandleMessage(msg, w, l);
    if (msg == WM_TEST) {
      ++depth;
      entered.Set();
      PumpUntilDone(*this);
      --depth;
    }
    if (msg == WM_ASK || msg == WM_TIMER) depthSeen.push_back(depth);
    return result;
  }
  int depth = 0;
  std::vector<int> depthSeen;
  // Manual reset and initially unset: it stays set once the nested loop is about to start, however
  // late the worker waits.
  Event entered{true, false};
};

TEST(MessageQueue, SendAcrossThreadsReturnsTheHandlersResultAlsoInsideANestedLoop) {
  Nester r;
  std::atomic<LRESULT> direct{-1}, nested{-1};
  std::thread worker([&, h = r.hwnd] {
    direct = SendMessage(h, WM_ASK, 20, 1);
    // This must be a post. A send would hold the worker until the nested loop ended, and that loop
    // ends only on the WM_DONE the worker posts later.
    PostMessage(h, WM_TEST, 7, 0);  // the owner enters its nested loop on this
    r.entered.Wait();
    nested = SendMessage(h, WM_ASK, 5, 0);
    PostMessage(h, WM_DONE, 0, 0);
  });
  PumpUntilDone(r);
  worker.join();
  EXPECT_EQ(direct.load(), 41);
  EXPECT_EQ(nested.load(), 10);
  // The first question was answered by the outer pump at depth 0, the second by the nested one at
  // depth 1.
  EXPECT_EQ(r.depthSeen, (std::vector<int>{0, 1}));
  for (DWORD t : r.threads) EXPECT_EQ(t, GetCurrentThreadId());
}

TEST(MessageQueue, TwoThreadsSendingToEachOtherDoNotDeadlock) {
  Recorder mine;
  std::atomic<LRESULT> fromWorker{-1};
  std::atomic<HWND> workerWindow{0};
  Event ready(true, false);
  std::thread worker([&] {
    // The worker's window answers by sending back to the main thread's window.
    struct Echo : IMessageTarget {
      HWND back = 0;
      LRESULT HandleMessage(UINT msg, WPARAM w, LPARAM) override {
        return msg == WM_ASK ? SendMessage(back, WM_ASK, w, 100) : 0;
      }
    } echo;
    // The way back is set before the window exists, and the handle is stored before the event is
    // set, so the main thread never sees a half-ready worker.
    echo.back = mine.hwnd;
    HWND h = RegisterWindow(&echo);
    workerWindow = h;
    ready.Set();
    MSG msg;
    while (GetMessage(&msg, 0, 0, 0)) DispatchMessage(&msg);
    UnregisterWindow(h);
  });
  ready.Wait();
  // The 3 goes to the worker, whose handler sends it back with 100: 3 * 2 + 100 = 106. Both
  // threads are then inside a send, so ours must serve incoming sends while it waits.
  LRESULT result = SendMessage(workerWindow.load(), WM_ASK, 3, 0);
  EXPECT_EQ(result, 106);  // answered by our own handler while we waited
  // WM_QUIT makes the worker's GetMessage return 0, which ends its loop and lets the join finish.
  PostThreadMessage(GetWindowThreadProcessId(workerWindow.load()), WM_QUIT, 0, 0);
  worker.join();
}

TEST(MessageQueue, TimerFiresInsideNestedLoopAndStopsWhenKilled) {
  Nester r;
  ASSERT_NE(SetTimer(r.hwnd, 9, 5), 0u);
  PostMessage(r.hwnd, WM_TEST, 0, 0);
  // The nested loop (inside the WM_TEST handler) ends on WM_DONE, posted after three ticks.
  struct Stopper : IMessageTarget {
    Nester* n = nullptr;
    LRESULT HandleMessage(UINT msg, WPARAM, LPARAM) override {
      if (msg == WM_TIMER && n->timerTicks >= 3) PostMessage(n->hwnd, WM_DONE, 0, 0);
      return 0;
    }
  } stopper;
  stopper.n = &r;
  HWND s = RegisterWindow(&stopper);
  SetTimer(s, 1, 5);
  MSG msg;
  while (!r.done && GetMessage(&msg, 0, 0, 0)) DispatchMessage(&msg);
  UnregisterWindow(s);
  ASSERT_GE(r.depthSeen.size(), 3u);
  // Depth 1 throughout means the posted WM_TEST was handled before any tick, and that no tick was
  // dispatched after the nested loop ended.
  for (int depth : r.depthSeen) EXPECT_EQ(depth, 1);
  EXPECT_TRUE(KillTimer(r.hwnd, 9));
  EXPECT_FALSE(KillTimer(r.hwnd, 9));
  // Several 5 ms periods, so a timer still alive would be due again.
  Sleep(20);
  EXPECT_FALSE(PeekMessage(&msg, r.hwnd, WM_TIMER, WM_TIMER, PM_REMOVE));
}

TEST(MessageQueue, RunDueWorkServesAnEventLoopThatOnlyGetsWakeCalls) {
  Recorder r;
  std::atomic<int> wakes{0};
  Event woken(false, false);
  SetWakeHook([&] {
    ++wakes;
    woken.Set();
  });
  std::thread worker([h = r.hwnd] {
    PostMessage(h, WM_TEST, 1, 0);
    EXPECT_EQ(SendMessage(h, WM_ASK, 4, 0), 8);
    PostMessage(h, WM_DONE, 0, 0);
  });
  SetTimer(r.hwnd, 1, 1);
  while (!r.done || r.timerTicks == 0) {
    DWORD next = RunDueWork();
    // RunDueWork returns the time until the next timer is due. INFINITE is capped at one second,
    // so the loop looks again even without a wake.
    woken.Wait(next == INFINITE ? 1000 : next);
  }
  worker.join();
  // The hook refers to locals of this test, so it is removed before they go, and after the worker
  // that triggers it has ended.
  SetWakeHook(nullptr);
  KillTimer(r.hwnd, 1);
  EXPECT_GT(wakes.load(), 0);
  EXPECT_EQ(r.values, std::vector<int>{1});
}

TEST(Sync, MsgWaitReturnsForAnEventOrQueuedWorkAndAnswersSentMessages) {
  Recorder r;
  Event ev(false, false);
  HANDLE h = ev.Handle();
  EXPECT_EQ(MsgWaitForMultipleObjects(1, &h, 10), WAIT_TIMEOUT);
  std::atomic<LRESULT> answer{-1};
  std::thread worker([&] {
    answer = SendMessage(r.hwnd, WM_ASK, 1, 1);  // answered inside the wait
    ev.Set();
  });
  // Answering the sent message does not end this wait; only the event, set after the answer came
  // back, does.
  EXPECT_EQ(MsgWaitForMultipleObjects(1, &h, INFINITE), WAIT_OBJECT_0);
  worker.join();
  EXPECT_EQ(answer.load(), 3);
  PostMessage(r.hwnd, WM_TEST, 5, 0);
  // Queued work is reported as the index just past the handles, here 1. The event cannot end this
  // wait, as the previous one reset it.
  EXPECT_EQ(MsgWaitForMultipleObjects(1, &h, INFINITE), WAIT_OBJECT_0 + 1);
  MSG msg;
  ASSERT_TRUE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_TEST);
}

}  // namespace
