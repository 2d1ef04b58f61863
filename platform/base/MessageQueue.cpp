// Per-thread message queues, the window handle table, sent messages and timers.
#include "platform/base/MessageQueue.h"

#include "platform/base/Clock.h"
#include "platform/base/ErrorCodes.h"
#include "platform/base/Sync.h"
#include "platform/base/SyncInternal.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <vector>

namespace {

using vrlm::sync::SyncObject;

struct SentMessage {
  HWND hwnd = 0;
  UINT msg = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  LRESULT result = 0;
  std::shared_ptr<SyncObject> done = vrlm::sync::MakeEvent(true, false);
};

struct Timer {
  HWND hwnd = 0;
  UINT_PTR id = 0;
  ULONGLONG elapse = 0;
  ULONGLONG due = 0;
  bool pending = false;  // a WM_TIMER of it waits in the queue
};

struct Queue {
  DWORD threadId = 0;
  std::mutex lock;  // guards everything below
  bool dead = false;
  std::deque<MSG> posted;
  std::deque<std::shared_ptr<SentMessage>> sent;
  std::vector<Timer> timers;
  // The sizes of `sent` and `timers`, written under the lock and read by the queue's own thread
  // without it: a stale zero is harmless, since whoever adds one wakes the queue afterwards.
  std::atomic<size_t> sentCount{0};
  std::atomic<size_t> timerCount{0};
  UINT_PTR nextThreadTimerId = 0x7F00;
  std::shared_ptr<WakeHook> wakeHook;
  std::shared_ptr<ThreadMessageHook> threadHook;
  std::shared_ptr<SyncObject> wake = vrlm::sync::MakeEvent(false, false);
};

// Wakes the queue's thread: its own event, and the window layer's hook when one is set (the hook
// was copied under the queue's lock by the caller, or is taken here). Called without the lock.
void WakeWith(Queue& q, const std::shared_ptr<WakeHook>& hook) {
  vrlm::sync::Signal(*q.wake);
  if (hook && *hook) (*hook)();
}

void Wake(Queue& q) {
  std::shared_ptr<WakeHook> hook;
  {
    std::lock_guard<std::mutex> guard(q.lock);
    hook = q.wakeHook;
  }
  WakeWith(q, hook);
}

// ---- thread registry ----------------------------------------------------------------------
// The thread and window tables are read by every post and changed only when a thread or window
// comes or goes: lookups share their locks.
struct Threads {
  std::shared_mutex lock;
  std::map<DWORD, std::weak_ptr<Queue>> queues;
  DWORD nextId = 1;
};
Threads& ThreadTable() {
  static auto* threads = new Threads;
  return *threads;
}

// ---- window handle table ------------------------------------------------------------------
// HWND = generation << 16 | (index + 1); freed slots are reused in FIFO order and only once
// many are free, so a stale handle stays invalid for a long time.
struct WindowSlot {
  WORD generation = 1;
  bool alive = false;
  IMessageTarget* target = nullptr;
  std::weak_ptr<Queue> owner;
};
struct Windows {
  std::shared_mutex lock;
  std::vector<WindowSlot> slots;
  std::deque<size_t> freeSlots;
};
Windows& WindowTable() {
  static auto* windows = new Windows;
  return *windows;
}
constexpr size_t kMaxSlots = 0xFFFF;
constexpr size_t kReuseAfter = 1024;

bool SlotOf(HWND hwnd, size_t* index) {
  if (hwnd == 0) return false;
  size_t i = (hwnd & 0xFFFFu);
  if (i == 0) return false;
  *index = i - 1;
  return true;
}

// The slot of a live window (the table's lock held); nullptr for a handle never given out or
// one whose window is gone (its slot's generation moved on).
WindowSlot* LiveSlot(Windows& w, HWND hwnd, size_t* index) {
  size_t i = 0;
  if (!SlotOf(hwnd, &i) || i >= w.slots.size()) return nullptr;
  WindowSlot& slot = w.slots[i];
  if (!slot.alive || slot.generation != (hwnd >> 16)) return nullptr;
  *index = i;
  return &slot;
}

// Frees a window's slot (the table's lock held): the handle goes stale, since the slot's next
// window gets another generation, and the slot is reused later.
void FreeSlot(Windows& w, size_t i) {
  WindowSlot& slot = w.slots[i];
  slot.alive = false;
  slot.target = nullptr;
  slot.owner.reset();
  ++slot.generation;
  if (slot.generation == 0) slot.generation = 1;
  w.freeSlots.push_back(i);
}

// Looks up a live window; fills its owner queue and target.
bool FindWindow(HWND hwnd, std::shared_ptr<Queue>* owner, IMessageTarget** target) {
  Windows& w = WindowTable();
  std::shared_lock<std::shared_mutex> guard(w.lock);
  size_t i = 0;
  WindowSlot* slot = LiveSlot(w, hwnd, &i);
  if (!slot) return false;
  auto q = slot->owner.lock();
  if (!q) return false;
  if (owner) *owner = std::move(q);
  if (target) *target = slot->target;
  return true;
}

void FreeWindowsOf(Queue* q);

// ---- the calling thread's queue ------------------------------------------------------------
struct ThreadQueueHolder {
  std::shared_ptr<Queue> queue;
  ThreadQueueHolder() {
    queue = std::make_shared<Queue>();
    Threads& t = ThreadTable();
    std::lock_guard<std::shared_mutex> guard(t.lock);
    queue->threadId = t.nextId++;
    t.queues[queue->threadId] = queue;
  }
  ~ThreadQueueHolder() {
    {
      Threads& t = ThreadTable();
      std::lock_guard<std::shared_mutex> guard(t.lock);
      t.queues.erase(queue->threadId);
    }
    FreeWindowsOf(queue.get());
    std::deque<std::shared_ptr<SentMessage>> pending;
    {
      std::lock_guard<std::mutex> guard(queue->lock);
      queue->dead = true;
      pending.swap(queue->sent);
      queue->posted.clear();
      queue->timers.clear();
      queue->sentCount = 0;
      queue->timerCount = 0;
      queue->wakeHook.reset();
      queue->threadHook.reset();
    }
    for (auto& s : pending) {
      s->result = 0;
      vrlm::sync::Signal(*s->done);
    }
  }
};

Queue& MyQueue() {
  thread_local ThreadQueueHolder holder;
  return *holder.queue;
}

void FreeWindowsOf(Queue* q) {
  Windows& w = WindowTable();
  std::lock_guard<std::shared_mutex> guard(w.lock);
  for (size_t i = 0; i < w.slots.size(); ++i) {
    WindowSlot& slot = w.slots[i];
    if (!slot.alive) continue;
    auto owner = slot.owner.lock();
    if (owner && owner.get() != q) continue;
    FreeSlot(w, i);
  }
}

std::shared_ptr<Queue> QueueOfThread(DWORD threadId) {
  Threads& t = ThreadTable();
  std::shared_lock<std::shared_mutex> guard(t.lock);
  auto it = t.queues.find(threadId);
  return it == t.queues.end() ? nullptr : it->second.lock();
}

bool Matches(const MSG& m, HWND hwnd, UINT lo, UINT hi) {
  if (hwnd != 0 && m.hwnd != hwnd) return false;
  if (lo == 0 && hi == 0) return true;
  return m.message >= lo && m.message <= hi;
}

bool Enqueue(Queue& q, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  std::shared_ptr<WakeHook> hook;
  {
    MSG m;
    m.hwnd = hwnd;
    m.message = msg;
    m.wParam = wParam;
    m.lParam = lParam;
    m.time = GetTickCount();
    std::lock_guard<std::mutex> guard(q.lock);
    if (q.dead) return false;
    q.posted.push_back(m);
    hook = q.wakeHook;
  }
  WakeWith(q, hook);
  return true;
}

// Answers one sent message of the calling thread's queue; false when none waits.
bool AnswerOneSent(Queue& q) {
  if (q.sentCount.load(std::memory_order_acquire) == 0) return false;
  std::shared_ptr<SentMessage> s;
  {
    std::lock_guard<std::mutex> guard(q.lock);
    if (q.sent.empty()) return false;
    s = q.sent.front();
    q.sent.pop_front();
    q.sentCount = q.sent.size();
  }
  std::shared_ptr<Queue> owner;
  IMessageTarget* target = nullptr;
  s->result = 0;
  if (FindWindow(s->hwnd, &owner, &target) && owner.get() == &q && target) {
    s->result = target->HandleMessage(s->msg, s->wParam, s->lParam);
  }
  vrlm::sync::Signal(*s->done);
  return true;
}

void AnswerAllSent(Queue& q) {
  while (AnswerOneSent(q)) {
  }
}

// Queues WM_TIMER for every due timer without one pending; returns ms until the next due timer
// that has none pending (INFINITE when none).
DWORD MakeDueTimers(Queue& q) {
  if (q.timerCount.load(std::memory_order_acquire) == 0) return INFINITE;
  ULONGLONG now = GetTickCount64();
  ULONGLONG next = ~0ULL;
  bool made = false;
  {
    std::lock_guard<std::mutex> guard(q.lock);
    for (Timer& t : q.timers) {
      if (t.pending) continue;
      if (t.due <= now) {
        MSG m;
        m.hwnd = t.hwnd;
        m.message = WM_TIMER;
        m.wParam = t.id;
        m.time = static_cast<DWORD>(now);
        q.posted.push_back(m);
        t.pending = true;
        t.due = now + t.elapse;
        made = true;
      } else {
        next = std::min(next, t.due - now);
      }
    }
  }
  if (made) vrlm::sync::Signal(*q.wake);
  if (next == ~0ULL) return INFINITE;
  return static_cast<DWORD>(std::min<ULONGLONG>(next, 0x7FFFFFFFu));
}

void TimerTaken(Queue& q, const MSG& m) {
  if (m.message != WM_TIMER) return;
  std::lock_guard<std::mutex> guard(q.lock);
  for (Timer& t : q.timers) {
    if (t.hwnd == m.hwnd && t.id == m.wParam) {
      t.pending = false;
      // The interval starts again when the message is taken, as the original does.
      t.due = GetTickCount64() + t.elapse;
    }
  }
}

bool TakePosted(Queue& q, MSG* out, HWND hwnd, UINT lo, UINT hi, bool remove) {
  std::lock_guard<std::mutex> guard(q.lock);
  for (auto it = q.posted.begin(); it != q.posted.end(); ++it) {
    if (!Matches(*it, hwnd, lo, hi)) continue;
    *out = *it;
    if (remove) q.posted.erase(it);
    return true;
  }
  return false;
}

bool TakeAndMark(Queue& q, MSG* out, HWND hwnd, UINT lo, UINT hi, bool remove) {
  if (!TakePosted(q, out, hwnd, lo, hi, remove)) return false;
  if (remove) TimerTaken(q, *out);
  return true;
}

// Waits for the queue's wake or, with extra objects, for one of them.
int WaitQueue(Queue& q, SyncObject* const* extra, size_t count, DWORD timeoutMs) {
  SyncObject* objects[MAXIMUM_WAIT_OBJECTS + 1];
  std::copy(extra, extra + count, objects);
  objects[count] = q.wake.get();
  return vrlm::sync::WaitObjects(objects, count + 1, false, ScaledMicroseconds(timeoutMs));
}

// Sets one of this thread's queue hooks; an empty hook clears it.
template <class Hook>
void SetQueueHook(std::shared_ptr<Hook> Queue::*slot, Hook hook) {
  Queue& q = MyQueue();
  std::lock_guard<std::mutex> guard(q.lock);
  if (hook) {
    q.*slot = std::make_shared<Hook>(std::move(hook));
  } else {
    (q.*slot).reset();
  }
}

}  // namespace

DWORD GetCurrentThreadId() { return MyQueue().threadId; }

HWND RegisterWindow(IMessageTarget* target) {
  if (!target) return 0;
  Queue& q = MyQueue();
  std::shared_ptr<Queue> owner;
  {
    Threads& t = ThreadTable();
    std::lock_guard<std::shared_mutex> guard(t.lock);
    owner = t.queues[q.threadId].lock();
  }
  Windows& w = WindowTable();
  std::lock_guard<std::shared_mutex> guard(w.lock);
  size_t index;
  if (w.freeSlots.size() > kReuseAfter || (w.slots.size() >= kMaxSlots && !w.freeSlots.empty())) {
    index = w.freeSlots.front();
    w.freeSlots.pop_front();
  } else if (w.slots.size() < kMaxSlots) {
    index = w.slots.size();
    w.slots.emplace_back();
  } else {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return 0;
  }
  WindowSlot& slot = w.slots[index];
  slot.alive = true;
  slot.target = target;
  slot.owner = owner;
  return (static_cast<HWND>(slot.generation) << 16) | static_cast<HWND>(index + 1);
}

BOOL UnregisterWindow(HWND hwnd) {
  size_t i = 0;
  std::shared_ptr<Queue> owner;
  {
    Windows& w = WindowTable();
    std::lock_guard<std::shared_mutex> guard(w.lock);
    WindowSlot* slot = LiveSlot(w, hwnd, &i);
    if (!slot) return FALSE;
    owner = slot->owner.lock();
    FreeSlot(w, i);
  }
  if (owner) {
    std::lock_guard<std::mutex> guard(owner->lock);
    auto& posted = owner->posted;
    posted.erase(std::remove_if(posted.begin(), posted.end(), [&](const MSG& m) { return m.hwnd == hwnd; }),
                 posted.end());
    auto& timers = owner->timers;
    timers.erase(std::remove_if(timers.begin(), timers.end(), [&](const Timer& t) { return t.hwnd == hwnd; }),
                 timers.end());
    owner->timerCount = timers.size();
  }
  return TRUE;
}

BOOL IsWindow(HWND hwnd) { return FindWindow(hwnd, nullptr, nullptr) ? TRUE : FALSE; }

DWORD GetWindowThreadProcessId(HWND hwnd, DWORD* processId) {
  std::shared_ptr<Queue> owner;
  if (!FindWindow(hwnd, &owner, nullptr)) return 0;
  if (processId) *processId = static_cast<DWORD>(::getpid());
  return owner->threadId;
}

IMessageTarget* GetWindowTarget(HWND hwnd) {
  std::shared_ptr<Queue> owner;
  IMessageTarget* target = nullptr;
  if (!FindWindow(hwnd, &owner, &target) || owner.get() != &MyQueue()) return nullptr;
  return target;
}

BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (hwnd == 0) return Enqueue(MyQueue(), 0, msg, wParam, lParam) ? TRUE : FALSE;
  std::shared_ptr<Queue> owner;
  if (!FindWindow(hwnd, &owner, nullptr)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return Enqueue(*owner, hwnd, msg, wParam, lParam) ? TRUE : FALSE;
}

BOOL PostThreadMessage(DWORD threadId, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto q = QueueOfThread(threadId);
  if (!q || !Enqueue(*q, 0, msg, wParam, lParam)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return TRUE;
}

void PostQuitMessage(int exitCode) {
  Enqueue(MyQueue(), 0, WM_QUIT, static_cast<WPARAM>(exitCode), 0);
}

LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  std::shared_ptr<Queue> owner;
  IMessageTarget* target = nullptr;
  if (!FindWindow(hwnd, &owner, &target)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  Queue& mine = MyQueue();
  if (owner.get() == &mine) return target ? target->HandleMessage(msg, wParam, lParam) : 0;

  auto s = std::make_shared<SentMessage>();
  s->hwnd = hwnd;
  s->msg = msg;
  s->wParam = wParam;
  s->lParam = lParam;
  {
    std::lock_guard<std::mutex> guard(owner->lock);
    if (owner->dead) return 0;
    owner->sent.push_back(s);
    owner->sentCount = owner->sent.size();
  }
  Wake(*owner);
  owner.reset();
  // Posts that arrive meanwhile stay queued (and their wake hook has run); only messages sent
  // to this thread are answered while it waits, as on the original platform.
  SyncObject* done = s->done.get();
  for (;;) {
    AnswerAllSent(mine);
    int r = WaitQueue(mine, &done, 1, INFINITE);
    if (r == 0) break;
    if (r == vrlm::sync::kFailed) return 0;
  }
  return s->result;
}

BOOL PeekMessage(MSG* msg, HWND hwnd, UINT lo, UINT hi, UINT removeMsg) {
  Queue& q = MyQueue();
  AnswerAllSent(q);
  MakeDueTimers(q);
  MSG m;
  if (!TakeAndMark(q, &m, hwnd, lo, hi, (removeMsg & PM_REMOVE) != 0)) return FALSE;
  if (msg) *msg = m;
  return TRUE;
}

BOOL GetMessage(MSG* msg, HWND hwnd, UINT lo, UINT hi) {
  Queue& q = MyQueue();
  for (;;) {
    AnswerAllSent(q);
    DWORD untilTimer = MakeDueTimers(q);
    MSG m;
    if (TakeAndMark(q, &m, hwnd, lo, hi, true)) {
      if (msg) *msg = m;
      return m.message == WM_QUIT ? FALSE : TRUE;
    }
    WaitQueue(q, nullptr, 0, untilTimer);
  }
}

BOOL WaitMessage() {
  Queue& q = MyQueue();
  for (;;) {
    AnswerAllSent(q);
    DWORD untilTimer = MakeDueTimers(q);
    {
      std::lock_guard<std::mutex> guard(q.lock);
      if (!q.posted.empty()) return TRUE;
    }
    WaitQueue(q, nullptr, 0, untilTimer);
  }
}

DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE* handles, DWORD timeoutMs) {
  if (count > MAXIMUM_WAIT_OBJECTS || (count > 0 && handles == nullptr)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return WAIT_FAILED;
  }
  vrlm::sync::HeldObjects held;
  if (!held.Take(handles, count)) return WAIT_FAILED;
  SyncObject* const* objects = held.Objects();
  Queue& q = MyQueue();
  const ULONGLONG start = GetTickCount64();
  for (;;) {
    AnswerAllSent(q);
    DWORD untilTimer = MakeDueTimers(q);
    {
      std::lock_guard<std::mutex> guard(q.lock);
      if (!q.posted.empty()) return WAIT_OBJECT_0 + count;
    }
    DWORD wait = untilTimer;
    if (timeoutMs != INFINITE) {
      ULONGLONG elapsed = GetTickCount64() - start;
      DWORD left = elapsed >= timeoutMs ? 0 : static_cast<DWORD>(timeoutMs - elapsed);
      wait = std::min(wait, left);
    }
    int r = WaitQueue(q, objects, count, wait);
    if (r == vrlm::sync::kFailed) return WAIT_FAILED;
    if (r >= 0 && static_cast<DWORD>(r) < count) return WAIT_OBJECT_0 + static_cast<DWORD>(r);
    if (r == vrlm::sync::kTimeout && timeoutMs != INFINITE && GetTickCount64() - start >= timeoutMs) {
      // A timer may have come due exactly now; the caller's pump picks it up.
      return WAIT_TIMEOUT;
    }
  }
}

LRESULT DispatchMessage(const MSG* msg) {
  if (!msg || msg->hwnd == 0) return 0;
  IMessageTarget* target = GetWindowTarget(msg->hwnd);
  return target ? target->HandleMessage(msg->message, msg->wParam, msg->lParam) : 0;
}

BOOL TranslateMessage(const MSG*) { return FALSE; }

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs) {
  std::shared_ptr<Queue> owner;
  Queue* q = nullptr;
  if (hwnd == 0) {
    q = &MyQueue();
  } else {
    if (!FindWindow(hwnd, &owner, nullptr)) {
      SetLastError(ERROR_INVALID_HANDLE);
      return 0;
    }
    q = owner.get();
  }
  UINT_PTR result = id;
  {
    std::lock_guard<std::mutex> guard(q->lock);
    if (hwnd == 0) result = ++q->nextThreadTimerId;
    ULONGLONG elapse = std::max<UINT>(elapseMs, 1);
    auto it = std::find_if(q->timers.begin(), q->timers.end(),
                           [&](const Timer& t) { return t.hwnd == hwnd && t.id == result; });
    if (it == q->timers.end()) {
      Timer t;
      t.hwnd = hwnd;
      t.id = result;
      q->timers.push_back(t);
      q->timerCount = q->timers.size();
      it = q->timers.end() - 1;
    }
    it->elapse = elapse;
    it->due = GetTickCount64() + elapse;
  }
  Wake(*q);
  return result == 0 ? 1 : result;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
  std::shared_ptr<Queue> owner;
  Queue* q = nullptr;
  if (hwnd == 0) {
    q = &MyQueue();
  } else {
    if (!FindWindow(hwnd, &owner, nullptr)) return FALSE;
    q = owner.get();
  }
  std::lock_guard<std::mutex> guard(q->lock);
  auto it = std::find_if(q->timers.begin(), q->timers.end(),
                         [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
  if (it == q->timers.end()) return FALSE;
  q->timers.erase(it);
  q->timerCount = q->timers.size();
  auto& posted = q->posted;
  posted.erase(std::remove_if(posted.begin(), posted.end(),
                              [&](const MSG& m) { return m.message == WM_TIMER && m.hwnd == hwnd && m.wParam == id; }),
               posted.end());
  return TRUE;
}

void SetWakeHook(WakeHook hook) { SetQueueHook(&Queue::wakeHook, std::move(hook)); }

void SetThreadMessageHook(ThreadMessageHook hook) { SetQueueHook(&Queue::threadHook, std::move(hook)); }

DWORD RunDueWork() {
  Queue& q = MyQueue();
  AnswerAllSent(q);
  MakeDueTimers(q);
  size_t count;
  {
    std::lock_guard<std::mutex> guard(q.lock);
    count = q.posted.size();
  }
  // Only what is queued now: work that handlers post meanwhile waits for the next call, so a
  // handler that posts to itself cannot keep this call from returning.
  for (size_t i = 0; i < count; ++i) {
    AnswerAllSent(q);
    MSG m;
    if (!TakeAndMark(q, &m, 0, 0, 0, true)) break;
    if (m.hwnd != 0) {
      DispatchMessage(&m);
    } else {
      std::shared_ptr<ThreadMessageHook> hook;
      {
        std::lock_guard<std::mutex> guard(q.lock);
        hook = q.threadHook;
      }
      if (hook && *hook) (*hook)(m);
    }
  }
  AnswerAllSent(q);
  DWORD untilTimer = MakeDueTimers(q);
  std::lock_guard<std::mutex> guard(q.lock);
  return q.posted.empty() ? untilTimer : 0;
}
