// Events, multi-object waits, the handle table of events and the named mutex.
#include "platform/base/Sync.h"

#include "platform/base/Clock.h"
#include "platform/base/ErrorCodes.h"
#include "platform/base/MessageQueue.h"
#include "platform/base/SyncInternal.h"

#include <fcntl.h>
#include <semaphore.h>
#include <time.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <shared_mutex>
#include <thread>

namespace vrlm::sync {

namespace {
// The handle table of the public events: looked up by every set, reset and wait, changed only by
// create and close, so lookups share the lock. A handle is a slot's place and the slot's
// generation, which every close moves on: a closed handle finds its slot of another generation
// (or empty) and fails, and the table stays as large as the events open at once.
constexpr unsigned kIndexBits = 24;
constexpr HANDLE kIndexMask = (HANDLE{1} << kIndexBits) - 1;
struct HandleSlot {
  std::shared_ptr<SyncObject> object;
  HANDLE generation = 1;
};
struct HandleTable {
  std::shared_mutex lock;
  std::vector<HandleSlot> slots;
  std::vector<std::size_t> free;
};
HandleTable& Table() {
  static auto* table = new HandleTable;  // never destroyed: used by thread-exit code
  return *table;
}

// The slot of an open handle (the table's lock held), or null.
HandleSlot* SlotOf(HandleTable& table, HANDLE handle) {
  const HANDLE place = handle & kIndexMask;
  if (place == 0 || place > table.slots.size()) return nullptr;
  HandleSlot& slot = table.slots[place - 1];
  if (!slot.object || slot.generation != handle >> kIndexBits) return nullptr;
  return &slot;
}

// A thread's waiter, kept from wait to wait (a post left by a signal of an earlier wait only
// makes one look more). A wait within a wait of the same thread, or one at the thread's exit,
// makes its own.
thread_local bool tWaiterGone = false;
struct WaiterCache {
  std::shared_ptr<Waiter> waiter;
  bool busy = false;
  ~WaiterCache() { tWaiterGone = true; }
};
thread_local WaiterCache tWaiterCache;

// Wakes one waiter; called without any event's lock.
void WakeWaiter(Waiter& waiter) { sem_post(&waiter.posted); }

// Sleeps until the waiter is posted or, with `until`, until that time has come: false at the time.
bool SleepOn(Waiter& waiter, const timespec* until) {
  for (;;) {
    const int rc = until ? sem_clockwait(&waiter.posted, CLOCK_MONOTONIC, until) : sem_wait(&waiter.posted);
    if (rc == 0) return true;
    if (errno != EINTR) return false;
  }
}

// Every waiter of an object, taken under its lock, to be woken once it is let go. Each waiter has
// a semaphore of its own, so this is one post a waiter; an auto-reset event still goes to one of
// them only, since the waiters take it under the object's lock.
// The first few are held in place, so a set with a waiter or two takes nothing from the heap.
class Woken {
 public:
  void Take(const SyncObject& object) {
    for (const auto& waiter : object.waiters) {
      if (count_ < kInPlace) {
        inPlace_[count_++] = waiter;
      } else {
        more_.push_back(waiter);
      }
    }
  }
  void WakeAll() const {
    for (std::size_t i = 0; i < count_; ++i) WakeWaiter(*inPlace_[i]);
    for (const auto& waiter : more_) WakeWaiter(*waiter);
  }

 private:
  static constexpr std::size_t kInPlace = 4;
  std::shared_ptr<Waiter> inPlace_[kInPlace];
  std::size_t count_ = 0;
  std::vector<std::shared_ptr<Waiter>> more_;
};

// Takes one object when it is signalled (its lock held): kFailed closed, 1 taken, 0 not.
int TakeLocked(SyncObject& object) {
  if (object.closed) return kFailed;
  if (!object.signaled) return 0;
  if (!object.manualReset) object.signaled = false;
  return 1;
}

// One look at the objects: the index taken, kFailed or kTimeout (nothing yet). With `waiter`, it
// is added to every object looked at, under that object's lock, so no signal can fall between
// the look and the registration.
int LookAny(SyncObject* const* objects, size_t count, const std::shared_ptr<Waiter>& waiter) {
  for (size_t i = 0; i < count; ++i) {
    std::lock_guard<std::mutex> guard(objects[i]->lock);
    const int r = TakeLocked(*objects[i]);
    if (r == kFailed) return kFailed;
    if (r == 1) return static_cast<int>(i);
    if (waiter && std::find(objects[i]->waiters.begin(), objects[i]->waiters.end(), waiter) == objects[i]->waiters.end()) {
      objects[i]->waiters.push_back(waiter);
    }
  }
  return kTimeout;
}

// All at once or none: the objects' locks are taken in address order.
int LookAll(SyncObject* const* objects, size_t count, const std::shared_ptr<Waiter>& waiter) {
  std::vector<SyncObject*> sorted(objects, objects + count);
  std::sort(sorted.begin(), sorted.end());
  sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
  for (SyncObject* o : sorted) o->lock.lock();
  int result = 0;
  for (SyncObject* o : sorted) {
    if (o->closed) result = kFailed;
  }
  if (result == 0) {
    for (SyncObject* o : sorted) {
      if (!o->signaled) result = kTimeout;
    }
  }
  if (result == 0) {
    for (SyncObject* o : sorted) {
      if (!o->manualReset) o->signaled = false;
    }
  }
  if (result == kTimeout && waiter) {
    for (SyncObject* o : sorted) {
      if (std::find(o->waiters.begin(), o->waiters.end(), waiter) == o->waiters.end()) o->waiters.push_back(waiter);
    }
  }
  for (auto it = sorted.rbegin(); it != sorted.rend(); ++it) (*it)->lock.unlock();
  return result;
}

// True when one of the objects looks set (read without their locks: a hint only).
bool AnySetHint(SyncObject* const* objects, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    if (objects[i]->signaled.load(std::memory_order_acquire)) return true;
  }
  return false;
}

// A look at every object that also takes the waiter off each: the index taken (the first set
// one), kFailed or kTimeout.
int LookAnyLeaving(SyncObject* const* objects, size_t count, const std::shared_ptr<Waiter>& waiter) {
  int result = kTimeout;
  for (size_t i = 0; i < count; ++i) {
    std::lock_guard<std::mutex> guard(objects[i]->lock);
    auto& list = objects[i]->waiters;
    list.erase(std::remove(list.begin(), list.end(), waiter), list.end());
    if (result != kTimeout) continue;
    const int r = TakeLocked(*objects[i]);
    if (r == kFailed) result = kFailed;
    if (r == 1) result = static_cast<int>(i);
  }
  return result;
}

void Unregister(SyncObject* const* objects, size_t count, const std::shared_ptr<Waiter>& waiter) {
  for (size_t i = 0; i < count; ++i) {
    std::lock_guard<std::mutex> guard(objects[i]->lock);
    auto& list = objects[i]->waiters;
    list.erase(std::remove(list.begin(), list.end(), waiter), list.end());
  }
}

}  // namespace

std::shared_ptr<SyncObject> MakeEvent(bool manualReset, bool initialState) {
  auto object = std::make_shared<SyncObject>();
  object->manualReset = manualReset;
  object->signaled = initialState;
  return object;
}

void Signal(SyncObject& object) {
  // Already set: every waiter registered since it was last clear was woken by the set that set
  // it, and a later one found it set, so there is nothing to do.
  if (object.signaled.load(std::memory_order_acquire)) return;
  Woken waiters;
  {
    std::lock_guard<std::mutex> guard(object.lock);
    object.signaled = true;
    waiters.Take(object);
  }
  waiters.WakeAll();
}

void Unsignal(SyncObject& object) {
  if (!object.signaled.load(std::memory_order_acquire)) return;  // clear already
  std::lock_guard<std::mutex> guard(object.lock);
  object.signaled = false;
}

int WaitObjects(SyncObject* const* objects, size_t count, bool all, long long timeoutUs) {
  auto look = [&](const std::shared_ptr<Waiter>& waiter) {
    return all ? LookAll(objects, count, waiter) : LookAny(objects, count, waiter);
  };
  // The first look without a waiter is only a shortcut for an object already set: a wait that
  // will sleep goes straight to the look that registers it.
  if (timeoutUs == 0 || all || AnySetHint(objects, count)) {
    const int result = look(nullptr);
    if (result != kTimeout || timeoutUs == 0) return result;
  }

  WaiterCache* cache = tWaiterGone ? nullptr : &tWaiterCache;
  if (cache && cache->busy) cache = nullptr;
  std::shared_ptr<Waiter> shared;
  if (cache) {
    if (!cache->waiter) cache->waiter = std::make_shared<Waiter>();
    shared = cache->waiter;
    cache->busy = true;
  } else {
    shared = std::make_shared<Waiter>();
  }
  Waiter& waiter = *shared;
  int result = look(shared);
  // The deadline on the monotonic clock (that of std::chrono::steady_clock).
  timespec deadline{};
  if (timeoutUs > 0) {
    clock_gettime(CLOCK_MONOTONIC, &deadline);
    const long long ns = deadline.tv_nsec + (timeoutUs % 1000000) * 1000;
    deadline.tv_sec += static_cast<time_t>(timeoutUs / 1000000 + ns / 1000000000);
    deadline.tv_nsec = static_cast<long>(ns % 1000000000);
  }
  bool registered = true;
  while (result == kTimeout) {
    // A post left by a signal of an earlier look only makes one look more.
    const bool timedOut = !SleepOn(waiter, timeoutUs < 0 ? nullptr : &deadline);
    if (all) {
      result = LookAll(objects, count, nullptr);
      if (timedOut) break;
      continue;
    }
    // Any: the look after a wake also leaves every object, one lock each; a wake that found
    // nothing registers again.
    result = LookAnyLeaving(objects, count, shared);
    registered = false;
    if (result != kTimeout || timedOut) break;
    result = LookAny(objects, count, shared);
    registered = true;
  }
  if (registered) Unregister(objects, count, shared);
  if (cache) cache->busy = false;
  return result;
}

bool HeldObjects::Take(const HANDLE* handles, DWORD count) {
  std::shared_ptr<SyncObject>* held = inPlace_;
  if (count > kInPlace) {
    more_.resize(count);
    held = more_.data();
  }
  for (DWORD i = 0; i < count; ++i) {
    held[i] = FromHandle(handles[i]);
    if (!held[i]) {
      SetLastError(ERROR_INVALID_HANDLE);
      return false;
    }
    objects_[i] = held[i].get();
  }
  return true;
}

std::shared_ptr<SyncObject> FromHandle(HANDLE handle) {
  HandleTable& table = Table();
  std::shared_lock<std::shared_mutex> guard(table.lock);
  const HandleSlot* slot = SlotOf(table, handle);
  return slot ? slot->object : nullptr;
}

}  // namespace vrlm::sync

using namespace vrlm::sync;

HANDLE CreateEvent(BOOL manualReset, BOOL initialState) {
  auto object = MakeEvent(manualReset != FALSE, initialState != FALSE);
  HandleTable& table = Table();
  std::lock_guard<std::shared_mutex> guard(table.lock);
  std::size_t index = 0;
  if (!table.free.empty()) {
    index = table.free.back();
    table.free.pop_back();
  } else {
    if (table.slots.size() >= kIndexMask - 1) {
      SetLastError(ERROR_NOT_ENOUGH_MEMORY);
      return 0;
    }
    index = table.slots.size();
    table.slots.emplace_back();
  }
  HandleSlot& slot = table.slots[index];
  slot.object = std::move(object);
  return slot.generation << kIndexBits | static_cast<HANDLE>(index + 1);
}

namespace {

// Sets or clears an event; FALSE with ERROR_INVALID_HANDLE for a handle that is not open.
BOOL ChangeEvent(HANDLE event, void (*change)(SyncObject&)) {
  auto object = FromHandle(event);
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  change(*object);
  return TRUE;
}

}  // namespace

BOOL SetEvent(HANDLE event) { return ChangeEvent(event, Signal); }

BOOL ResetEvent(HANDLE event) { return ChangeEvent(event, Unsignal); }

BOOL CloseHandle(HANDLE handle) {
  std::shared_ptr<SyncObject> object;
  {
    HandleTable& table = Table();
    std::lock_guard<std::shared_mutex> guard(table.lock);
    HandleSlot* slot = SlotOf(table, handle);
    if (!slot) {
      SetLastError(ERROR_INVALID_HANDLE);
      return FALSE;
    }
    object = std::move(slot->object);
    slot->object.reset();
    ++slot->generation;
    table.free.push_back(static_cast<std::size_t>(slot - table.slots.data()));
  }
  Woken waiters;
  {
    std::lock_guard<std::mutex> guard(object->lock);
    object->closed = true;
    waiters.Take(*object);
  }
  waiters.WakeAll();
  return TRUE;
}

DWORD WaitForSingleObject(HANDLE handle, DWORD timeoutMs) {
  return WaitForMultipleObjects(1, &handle, FALSE, timeoutMs);
}

DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD timeoutMs) {
  if (count == 0 || count > MAXIMUM_WAIT_OBJECTS || handles == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return WAIT_FAILED;
  }
  HeldObjects held;
  if (!held.Take(handles, count)) return WAIT_FAILED;
  int result = WaitObjects(held.Objects(), count, waitAll != FALSE,
                           ScaledMicroseconds(timeoutMs));
  if (result == kTimeout) return WAIT_TIMEOUT;
  if (result == kFailed) {
    SetLastError(ERROR_INVALID_HANDLE);
    return WAIT_FAILED;
  }
  return WAIT_OBJECT_0 + static_cast<DWORD>(result);
}

Event::Event(bool manualReset, bool initialState)
    : handle_(CreateEvent(manualReset ? TRUE : FALSE, initialState ? TRUE : FALSE)) {}

Event::~Event() { CloseHandle(handle_); }

NamedMutex::~NamedMutex() { Close(); }

LONG NamedMutex::Create(const std::string& name) {
  Close();
  if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..") {
    return ERROR_INVALID_NAME;
  }
  // Machine-wide: one folder for every user. Read-only descriptors suffice for flock, so a lock
  // file created by another user (mode 0644 after its umask) still works; no symbolic links.
  const char* dirEnv = std::getenv("VRLM_LOCK_DIR");
  std::string folder = (dirEnv && *dirEnv) ? dirEnv : (::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp");
  std::string path = folder + "/vrlm-" + name + ".lock";
  int fd = ::open(path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
  if (fd < 0) return ErrorFromErrno(errno);
  ::fchmod(fd, 0666);  // let other users' processes open it too (fails harmlessly if not ours)
  fd_ = fd;
  return ERROR_SUCCESS;
}

DWORD NamedMutex::Wait(DWORD timeoutMs) {
  if (fd_ < 0) return WAIT_FAILED;
  if (held_) return WAIT_OBJECT_0;
  if (timeoutMs == INFINITE) {
    while (::flock(fd_, LOCK_EX) != 0) {
      if (errno != EINTR) return WAIT_FAILED;
    }
    held_ = true;
    return WAIT_OBJECT_0;
  }
  const auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::microseconds(ScaledMicroseconds(timeoutMs));
  for (;;) {
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
      held_ = true;
      return WAIT_OBJECT_0;
    }
    if (errno != EWOULDBLOCK && errno != EINTR) return WAIT_FAILED;
    if (std::chrono::steady_clock::now() >= deadline) return WAIT_TIMEOUT;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

BOOL NamedMutex::Release() {
  if (fd_ < 0 || !held_) return FALSE;
  ::flock(fd_, LOCK_UN);
  held_ = false;
  return TRUE;
}

void NamedMutex::Close() {
  if (fd_ >= 0) {
    Release();
    ::close(fd_);
    fd_ = -1;
  }
}
