// Events, multi-object waits, the handle table of events and the named mutex.
#include "platform/base/Sync.h"

#include "platform/base/Clock.h"
#include "platform/base/ErrorCodes.h"
#include "platform/base/MessageQueue.h"
#include "platform/base/SyncInternal.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <map>
#include <thread>

namespace vrlm::sync {

std::mutex& Lock() {
  static auto* lock = new std::mutex;  // never destroyed: used by thread-exit code
  return *lock;
}

namespace {
struct HandleTable {
  std::map<HANDLE, std::shared_ptr<SyncObject>> objects;
  HANDLE next = 0x1000;
};
HandleTable& Table() {  // guarded by Lock()
  static auto* table = new HandleTable;
  return *table;
}
}  // namespace

std::shared_ptr<SyncObject> MakeEvent(bool manualReset, bool initialState) {
  auto object = std::make_shared<SyncObject>();
  object->manualReset = manualReset;
  object->signaled = initialState;
  return object;
}

void Signal(SyncObject& object) {
  std::lock_guard<std::mutex> guard(Lock());
  object.signaled = true;
  for (Waiter* waiter : object.waiters) waiter->cv.notify_all();
}

void Unsignal(SyncObject& object) {
  std::lock_guard<std::mutex> guard(Lock());
  object.signaled = false;
}

int WaitObjects(SyncObject* const* objects, size_t count, bool all, long long timeoutUs) {
  std::unique_lock<std::mutex> lock(Lock());
  auto check = [&]() -> int {
    for (size_t i = 0; i < count; ++i) {
      if (objects[i]->closed) return kFailed;
    }
    if (all) {
      for (size_t i = 0; i < count; ++i) {
        if (!objects[i]->signaled) return kTimeout;
      }
      for (size_t i = 0; i < count; ++i) {
        if (!objects[i]->manualReset) objects[i]->signaled = false;
      }
      return 0;
    }
    for (size_t i = 0; i < count; ++i) {
      if (objects[i]->signaled) {
        if (!objects[i]->manualReset) objects[i]->signaled = false;
        return static_cast<int>(i);
      }
    }
    return kTimeout;
  };
  int result = check();
  if (result != kTimeout || timeoutUs == 0) return result;

  Waiter waiter;
  for (size_t i = 0; i < count; ++i) objects[i]->waiters.push_back(&waiter);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::microseconds(timeoutUs);
  for (;;) {
    if (timeoutUs < 0) {
      waiter.cv.wait(lock);
    } else if (waiter.cv.wait_until(lock, deadline) == std::cv_status::timeout) {
      result = check();
      break;
    }
    result = check();
    if (result != kTimeout) break;
  }
  for (size_t i = 0; i < count; ++i) {
    auto& list = objects[i]->waiters;
    list.erase(std::remove(list.begin(), list.end(), &waiter), list.end());
  }
  return result;
}

std::shared_ptr<SyncObject> FromHandle(HANDLE handle) {
  std::lock_guard<std::mutex> guard(Lock());
  auto& table = Table().objects;
  auto it = table.find(handle);
  return it == table.end() ? nullptr : it->second;
}

}  // namespace vrlm::sync

using namespace vrlm::sync;

HANDLE CreateEvent(BOOL manualReset, BOOL initialState) {
  auto object = MakeEvent(manualReset != FALSE, initialState != FALSE);
  std::lock_guard<std::mutex> guard(Lock());
  HANDLE handle = Table().next++;
  Table().objects.emplace(handle, std::move(object));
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
  std::lock_guard<std::mutex> guard(Lock());
  auto& table = Table().objects;
  auto it = table.find(handle);
  if (it == table.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  it->second->closed = true;
  for (Waiter* waiter : it->second->waiters) waiter->cv.notify_all();
  table.erase(it);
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
