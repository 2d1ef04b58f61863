// The waiting core shared by the events of Sync.h and the message queues (not a public face).
#pragma once

#include "platform/base/Types.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

namespace vrlm::sync {

struct Waiter {
  std::condition_variable cv;
};

// An event; every field is guarded by Lock().
struct SyncObject {
  bool manualReset = false;
  bool signaled = false;
  bool closed = false;
  std::vector<Waiter*> waiters;
};

std::mutex& Lock();

constexpr int kTimeout = -1;
constexpr int kFailed = -2;

std::shared_ptr<SyncObject> MakeEvent(bool manualReset, bool initialState);
void Signal(SyncObject& object);
void Unsignal(SyncObject& object);
// Index of the object that released the wait (all: 0), kTimeout or kFailed. timeoutUs < 0 waits
// for ever.
int WaitObjects(SyncObject* const* objects, size_t count, bool all, long long timeoutUs);

// Handle table of the public events.
std::shared_ptr<SyncObject> FromHandle(HANDLE handle);

}  // namespace vrlm::sync
