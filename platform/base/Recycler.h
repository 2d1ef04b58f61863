// Objects of one kind kept for reuse, so that traffic that takes and frees one an operation stops
// reaching the heap once it runs.
//
// A freed object goes to the freeing thread's own spare when that is empty, and the thread's next
// Take finds it there without a lock (an operation that ends on the thread that began it). Else it
// goes to a shared list of at most `kKept`, else back to the heap. At a thread's end its spare goes
// to the shared list; calls the thread makes after that (from destructors that run later) use the
// shared list only.
#pragma once

#include <cstddef>
#include <mutex>
#include <utility>
#include <vector>

template <typename T, std::size_t kKept>
class CRecycler {
 public:
  // A kept object as it was given back (the caller sets it up again), or nullptr when none is kept.
  static T* Take() {
    if (T* p = std::exchange(t_thread.spare, nullptr)) return p;
    SShared& shared = Shared();
    std::lock_guard<std::mutex> lk(shared.lock);
    if (shared.free.empty()) return nullptr;
    T* p = shared.free.back();
    shared.free.pop_back();
    return p;
  }

  // Gives back an object made with `new` that nothing uses any more.
  static void Give(T* p) {
    SThread& t = t_thread;
    if (!t.spare && !t.ended) {
      if (!t.armed) {
        t_end.armed = true;  // its end hands the spare on to the shared list
        t.armed = true;
      }
      t.spare = p;
      return;
    }
    Keep(p);
  }

 private:
  struct SShared {
    std::mutex lock;
    std::vector<T*> free;
  };
  static SShared& Shared() {
    static SShared* shared = new SShared;  // never destroyed: threads may outlive statics
    return *shared;
  }
  static void Keep(T* p) {
    {
      SShared& shared = Shared();
      std::lock_guard<std::mutex> lk(shared.lock);
      if (shared.free.size() < kKept) {
        shared.free.push_back(p);
        return;
      }
    }
    delete p;
  }

  struct SThread {  // trivially destructible: usable until the thread is gone
    T* spare = nullptr;
    bool armed = false;  // the end below is registered
    bool ended = false;  // the thread's end has begun: nothing more is kept
  };
  struct SThreadEnd {
    bool armed = false;
    ~SThreadEnd() {
      SThread& t = t_thread;
      t.ended = true;
      if (T* p = std::exchange(t.spare, nullptr)) Keep(p);
    }
  };
  static thread_local SThread t_thread;
  static thread_local SThreadEnd t_end;
};

template <typename T, std::size_t kKept>
thread_local typename CRecycler<T, kKept>::SThread CRecycler<T, kKept>::t_thread;
template <typename T, std::size_t kKept>
thread_local typename CRecycler<T, kKept>::SThreadEnd CRecycler<T, kKept>::t_end;
