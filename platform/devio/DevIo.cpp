// User-side device calls on the kernel stand-in's I/O manager.
#include "platform/devio/DevIo.h"

#include "platform/base/Recycler.h"
#include "platform/base/Sync.h"

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace {

struct SFile {
  SUserFile* file = nullptr;
  bool overlapped = false;
};

// One request in progress. Two holders: the request until its end has been reported, and the
// call that waits for it (the synchronous call itself, or GetOverlappedResult). Ended ones are
// kept for the next requests: a read or write takes none from the heap once the traffic runs.
struct SPending {
  std::mutex lock;
  std::condition_variable ended;
  // Set after the result; a call that finds it set reads the result without the lock. A call
  // that waits counts itself in `waiting` under the lock before it looks at `done`, and the end
  // looks at `waiting` after it set `done`: one of the two sees the other, so the end takes the
  // lock and wakes only when a call waits.
  std::atomic<bool> done{false};
  std::atomic<int> waiting{0};
  NTSTATUS status = STATUS_PENDING;
  ULONG_PTR information = 0;
  OVERLAPPED* ov = nullptr;  // an overlapped call's, else none
  HANDLE event = 0;          // the event of the overlapped call
  std::atomic<int> holders{0};
};

using CPendingRecycler = CRecycler<SPending, 32>;

SPending* TakePending(OVERLAPPED* ov, HANDLE event) {
  SPending* p = CPendingRecycler::Take();
  if (!p) p = new SPending;
  p->done = false;
  p->status = STATUS_PENDING;
  p->information = 0;
  p->ov = ov;
  p->event = event;
  p->holders = 2;
  return p;
}

void LetGo(SPending* p) {
  if (p->holders.fetch_sub(1) == 1) CPendingRecycler::Give(p);
}

// The request's end: its result for the waiting call, the overlapped call's event set.
void RequestEnded(void* context, NTSTATUS st, ULONG_PTR info) {
  auto* p = static_cast<SPending*>(context);
  const HANDLE event = p->event;
  p->status = st;
  p->information = info;
  if (p->ov) {
    p->ov->Internal = static_cast<ULONG_PTR>(st);
    p->ov->InternalHigh = info;
  }
  p->done.store(true);  // last: a call that sees it reads the rest
  if (p->waiting.load() > 0) {
    // The one call or GetOverlappedResult that waits: the lock orders this wake after its wait began.
    { std::lock_guard<std::mutex> lk(p->lock); }
    p->ended.notify_one();
  }
  if (event) SetEvent(event);
  LetGo(p);
}

std::mutex g_lock;
std::map<HANDLE, std::shared_ptr<SFile>> g_files;
std::map<HDEVINFO, std::vector<std::string>> g_sets;
HANDLE g_nextHandle = 0x10000;
HDEVINFO g_nextSet = 0x20000;

// Bumped at every close (under g_lock): the files a thread found last stay valid until then.
// Handles are never given twice, so a handle seen again is the same file. A few are kept: a
// thread mostly works on a pipe pair (reads on one, writes on the other).
std::atomic<unsigned> g_closes{0};
struct SLastFiles {
  static constexpr std::size_t kKept = 4;
  HANDLE handle[kKept] = {};
  std::shared_ptr<SFile> file[kKept];
  unsigned closes = 0;
  std::size_t next = 0;
};
struct SFilesThread {  // trivially destructible: usable until the thread is gone
  SLastFiles* last = nullptr;  // made at the thread's first look-up
  bool ended = false;          // the thread's end has begun: nothing more is kept
};
thread_local SFilesThread t_files;
struct SFilesThreadEnd {
  bool armed = false;
  ~SFilesThreadEnd() {
    SFilesThread& t = t_files;
    t.ended = true;
    delete std::exchange(t.last, nullptr);
  }
};
thread_local SFilesThreadEnd t_filesEnd;

std::shared_ptr<SFile> FindInTable(HANDLE h) {
  std::lock_guard<std::mutex> lk(g_lock);
  auto it = g_files.find(h);
  return it == g_files.end() ? nullptr : it->second;
}

std::shared_ptr<SFile> Find(HANDLE h) {
  SFilesThread& t = t_files;
  if (t.ended) return FindInTable(h);
  if (!t.last) {
    t_filesEnd.armed = true;  // its end lets the list go
    t.last = new SLastFiles;
  }
  SLastFiles& last = *t.last;
  if (last.closes == g_closes.load(std::memory_order_acquire)) {
    for (std::size_t i = 0; i < SLastFiles::kKept; ++i) {
      if (last.handle[i] == h && last.file[i]) return last.file[i];
    }
  }
  std::lock_guard<std::mutex> lk(g_lock);
  const unsigned closes = g_closes.load(std::memory_order_relaxed);
  if (last.closes != closes) {
    last = SLastFiles{};
    last.closes = closes;
  }
  auto it = g_files.find(h);
  if (it == g_files.end()) return nullptr;
  last.handle[last.next] = h;
  last.file[last.next] = it->second;
  last.next = (last.next + 1) % SLastFiles::kKept;
  return it->second;
}

// Waits for the request's end (`lk` holds its lock).
void WaitEnd(SPending* p, std::unique_lock<std::mutex>& lk) {
  p->waiting.fetch_add(1);
  p->ended.wait(lk, [&] { return p->done.load(); });
  p->waiting.fetch_sub(1);
}

// Runs one request: synchronous handles wait for its end; overlapped ones return at once.
BOOL Run(HANDLE h, UCHAR major, DWORD code, const void* input, DWORD inputLength, void* output, DWORD outputLength,
         DWORD* transferred, OVERLAPPED* ov) {
  if (transferred) *transferred = 0;
  std::shared_ptr<SFile> f = Find(h);
  if (!f) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (f->overlapped && !ov) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  HANDLE event = ov ? ov->hEvent : 0;
  if (ov) {
    ov->Internal = static_cast<ULONG_PTR>(STATUS_PENDING);
    ov->InternalHigh = 0;
    if (event) ResetEvent(event);
  }
  SPending* p = TakePending(f->overlapped ? ov : nullptr, f->overlapped ? event : 0);
  IoUserRequest(f->file, major, code, input, inputLength, output, outputLength, &RequestEnded, p);
  if (!p->done.load(std::memory_order_acquire)) {
    std::unique_lock<std::mutex> lk(p->lock);
    if (f->overlapped) {
      if (!p->done) {
        // Held until GetOverlappedResult has seen the end.
        ov->pending = p;
        SetLastError(ERROR_IO_PENDING);
        return FALSE;
      }
    } else {
      WaitEnd(p, lk);
    }
  }
  const NTSTATUS status = p->status;
  const ULONG_PTR information = p->information;
  LetGo(p);
  if (transferred) *transferred = static_cast<DWORD>(information);
  if (!NT_SUCCESS(status)) {
    SetLastError(static_cast<DWORD>(ErrorFromStatus(status)));
    return FALSE;
  }
  return TRUE;
}

}  // namespace

LONG ErrorFromStatus(NTSTATUS status) {
  switch (status) {
    case STATUS_SUCCESS: return ERROR_SUCCESS;
    case STATUS_INVALID_PARAMETER: return ERROR_INVALID_PARAMETER;
    case STATUS_OBJECT_NAME_NOT_FOUND: return ERROR_FILE_NOT_FOUND;
    case STATUS_CANCELLED: return ERROR_OPERATION_ABORTED;
    case STATUS_DEVICE_NOT_CONNECTED: return ERROR_DEVICE_NOT_CONNECTED;
    case STATUS_DEVICE_OFF_LINE: return ERROR_NOT_READY;
    case STATUS_DELETE_PENDING: return ERROR_ACCESS_DENIED;
    case STATUS_IO_TIMEOUT: return ERROR_SEM_TIMEOUT;
    case STATUS_INSUFFICIENT_RESOURCES: return ERROR_NOT_ENOUGH_MEMORY;
    case STATUS_INVALID_DEVICE_REQUEST: return ERROR_INVALID_FUNCTION;
    default: return ERROR_GEN_FAILURE;
  }
}

HDEVINFO SetupDiGetClassDevs(const GUID* guid, const char*, HWND, DWORD flags) {
  if (!guid || !(flags & DIGCF_DEVICEINTERFACE)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  std::vector<std::string> paths = IoEnabledInterfaces(*guid);
  std::lock_guard<std::mutex> lk(g_lock);
  const HDEVINFO set = g_nextSet++;
  g_sets[set] = std::move(paths);
  return set;
}

BOOL SetupDiEnumDeviceInterfaces(HDEVINFO set, void*, const GUID* guid, DWORD index, SP_DEVICE_INTERFACE_DATA* data) {
  std::lock_guard<std::mutex> lk(g_lock);
  auto it = g_sets.find(set);
  if (it == g_sets.end() || !data || !guid) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (index >= it->second.size()) {
    SetLastError(ERROR_NO_MORE_ITEMS);
    return FALSE;
  }
  data->InterfaceClassGuid = *guid;
  data->Reserved = index;
  return TRUE;
}

BOOL SetupDiGetDeviceInterfaceDetail(HDEVINFO set, SP_DEVICE_INTERFACE_DATA* data,
                                     SP_DEVICE_INTERFACE_DETAIL_DATA* detail, DWORD detailSize, DWORD* required,
                                     void*) {
  std::lock_guard<std::mutex> lk(g_lock);
  auto it = g_sets.find(set);
  if (it == g_sets.end() || !data || data->Reserved >= it->second.size()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const std::string& path = it->second[data->Reserved];
  const DWORD needed = static_cast<DWORD>(sizeof(DWORD) + path.size() + 1);
  if (required) *required = needed;
  if (!detail || detailSize < needed || path.size() + 1 > sizeof detail->DevicePath) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  std::memcpy(detail->DevicePath, path.c_str(), path.size() + 1);
  return TRUE;
}

BOOL SetupDiDestroyDeviceInfoList(HDEVINFO set) {
  std::lock_guard<std::mutex> lk(g_lock);
  return g_sets.erase(set) ? TRUE : FALSE;
}

HANDLE CreateFile(const char* path, DWORD, DWORD, void*, DWORD disposition, DWORD flags, HANDLE) {
  if (!path || disposition != OPEN_EXISTING) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  SUserFile* file = nullptr;
  const NTSTATUS st = IoUserCreate(path, &file);
  if (!NT_SUCCESS(st) || !file) {
    SetLastError(static_cast<DWORD>(ErrorFromStatus(st)));
    return INVALID_HANDLE_VALUE;
  }
  auto f = std::make_shared<SFile>();
  f->file = file;
  f->overlapped = (flags & FILE_FLAG_OVERLAPPED) != 0;
  std::lock_guard<std::mutex> lk(g_lock);
  const HANDLE h = g_nextHandle++;
  g_files[h] = f;
  return h;
}

BOOL ReadFile(HANDLE file, void* buffer, DWORD length, DWORD* read, OVERLAPPED* ov) {
  return Run(file, IRP_MJ_READ, 0, nullptr, 0, buffer, length, read, ov);
}

BOOL WriteFile(HANDLE file, const void* buffer, DWORD length, DWORD* written, OVERLAPPED* ov) {
  return Run(file, IRP_MJ_WRITE, 0, buffer, length, nullptr, 0, written, ov);
}

BOOL DeviceIoControl(HANDLE file, DWORD code, const void* input, DWORD inputLength, void* output, DWORD outputLength,
                     DWORD* returned, OVERLAPPED* ov) {
  return Run(file, IRP_MJ_DEVICE_CONTROL, code, input, inputLength, output, outputLength, returned, ov);
}

BOOL GetOverlappedResult(HANDLE, OVERLAPPED* ov, DWORD* transferred, BOOL wait) {
  if (transferred) *transferred = 0;
  if (!ov) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (ov->pending) {
    auto* p = static_cast<SPending*>(ov->pending);
    if (!p->done.load(std::memory_order_acquire)) {
      std::unique_lock<std::mutex> lk(p->lock);
      if (!p->done && !wait) {
        SetLastError(ERROR_IO_INCOMPLETE);
        return FALSE;
      }
      WaitEnd(p, lk);
    }
    ov->pending = nullptr;
    LetGo(p);
  }
  const NTSTATUS st = static_cast<NTSTATUS>(ov->Internal);
  if (transferred) *transferred = static_cast<DWORD>(ov->InternalHigh);
  if (!NT_SUCCESS(st)) {
    SetLastError(static_cast<DWORD>(ErrorFromStatus(st)));
    return FALSE;
  }
  return TRUE;
}

BOOL CancelIo(HANDLE file) {
  std::shared_ptr<SFile> f = Find(file);
  if (!f) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  IoUserCancel(f->file);
  return TRUE;
}

BOOL CloseDeviceFile(HANDLE file) {
  std::shared_ptr<SFile> f;
  {
    std::lock_guard<std::mutex> lk(g_lock);
    auto it = g_files.find(file);
    if (it == g_files.end()) {
      SetLastError(ERROR_INVALID_HANDLE);
      return FALSE;
    }
    f = it->second;
    g_files.erase(it);
    g_closes.fetch_add(1, std::memory_order_release);
  }
  IoUserClose(f->file);
  return TRUE;
}
