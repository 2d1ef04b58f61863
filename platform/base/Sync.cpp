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
#include <map>
#include <shared_mutex>
#include <thread>

namespace vrlm::sync {

namespace {
// The handle table of the public events: looked up by every set, reset and wait, changed only by
// create and close, so lookups share the lock.
struct HandleTable {
  std::shared_mutex lock;
  std::map<HANDLE, std::shared_ptr<SyncObject>> objects;
  HANDLE next = 0x1000;
};
HandleTable& Table() {
  static auto* table = new HandleTable;  // never destroyed: used by thread-exit code
  return *table;
}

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
using Woken = std::vector<std::shared_ptr<Waiter>>;
Woken WaitersOf(const SyncObject& object) { return object.waiters; }
void WakeAll(const Woken& waiters) {
  for (const auto& waiter : waiters) WakeWaiter(*waiter);
}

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
  Woken waiters;
  {
    std::lock_guard<std::mutex> guard(object.lock);
    object.signaled = true;
    waiters = WaitersOf(object);
  }
  WakeAll(waiters);
}

void Unsignal(SyncObject& object) {
  std::lock_guard<std::mutex> guard(object.lock);
  object.signaled = false;
}

int WaitObjects(SyncObject* const* objects, size_t count, bool all, long long timeoutUs) {
  auto look = [&](const std::shared_ptr<Waiter>& waiter) {
    return all ? LookAll(objects, count, waiter) : LookAny(objects, count, waiter);
  };
  int result = look(nullptr);
  if (result != kTimeout || timeoutUs == 0) return result;

  auto shared = std::make_shared<Waiter>();
  Waiter& waiter = *shared;
  result = look(shared);
  // The deadline on the monotonic clock (that of std::chrono::steady_clock).
  timespec deadline{};
  clock_gettime(CLOCK_MONOTONIC, &deadline);
  if (timeoutUs > 0) {
    const long long ns = deadline.tv_nsec + (timeoutUs % 1000000) * 1000;
    deadline.tv_sec += static_cast<time_t>(timeoutUs / 1000000 + ns / 1000000000);
    deadline.tv_nsec = static_cast<long>(ns % 1000000000);
  }
  while (result == kTimeout) {
    // A post left by a signal of an earlier look only makes one look more.
    const bool timedOut = !SleepOn(waiter, timeoutUs < 0 ? nullptr : &deadline);
    result = look(nullptr);
    if (timedOut) break;
  }
  Unregister(objects, count, shared);
  return result;
}

std::shared_ptr<SyncObject> FromHandle(HANDLE handle) {
  HandleTable& table = Table();
  std::shared_lock<std::shared_mutex> guard(table.lock);
  auto it = table.objects.find(handle);
  return it == table.objects.end() ? nullptr : it->second;
}

}  // namespace vrlm::sync

using namespace vrlm::sync;

HANDLE CreateEvent(BOOL manualReset, BOOL initialState) {
  auto object = MakeEvent(manualReset != FALSE, initialState != FALSE);
  HandleTable& table = Table();
  std::lock_guard<std::shared_mutex> guard(table.lock);
  HANDLE handle = table.next++;
  table.objects.emplace(handle, std::move(object));
  return handle;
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
    auto it = table.objects.find(handle);
    if (it == table.objects.end()) {
      SetLastError(ERROR_INVALID_HANDLE);
      return FALSE;
    }
    object = std::move(it->second);
    table.objects.erase(it);
  }
  Woken waiters;
  {
    std::lock_guard<std::mutex> guard(object->lock);
    object->closed = true;
    waiters = WaitersOf(*object);
  }
  WakeAll(waiters);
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
  std::vector<std::shared_ptr<SyncObject>> held;
  std::vector<SyncObject*> objects;
  for (DWORD i = 0; i < count; ++i) {
    auto object = FromHandle(handles[i]);
    if (!object) {
      SetLastError(ERROR_INVALID_HANDLE);
      return WAIT_FAILED;
    }
    objects.push_back(object.get());
    held.push_back(std::move(object));
  }
  int result = WaitObjects(objects.data(), objects.size(), waitAll != FALSE,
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
