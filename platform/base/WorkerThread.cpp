// Worker threads: own queue, cooperative stop, always joined.
#include "platform/base/WorkerThread.h"

// Runs a thread through InitInstance, Run and ExitInstance and lets other threads post to it or
// end it. RequestStop only asks, while Join waits and collects the exit code. Launch refuses while
// an earlier thread is unjoined, even a finished one, so Join or Stop must come before a restart.
WorkerThread::WorkerThread() = default;

WorkerThread::~WorkerThread() { Stop(); }

BOOL WorkerThread::Start() {
  if (!Launch()) return FALSE;
  WaitStarted();
  return TRUE;
}

BOOL WorkerThread::Launch() {
  if (thread_.joinable()) return FALSE;
  stop_ = false;
  stopEvent_.Reset();
  started_.Reset();
  // Set before the thread exists: set afterwards, it could overwrite the false that a short-lived
  // Main has already stored.
  running_ = true;
  try {
    thread_ = std::thread([this] { Main(); });
  } catch (...) {
    running_ = false;
    return FALSE;
  }
  return TRUE;
}

void WorkerThread::WaitStarted() {
  if (thread_.joinable()) started_.Wait(INFINITE);
}

void WorkerThread::Main() {
  threadId_ = GetCurrentThreadId();  // creates this thread's queue
  // Comes before InitInstance, so Start returns TRUE even when InitInstance then fails.
  started_.Set();
  DWORD code = 0;
  if (InitInstance()) code = Run();
  ExitInstance();
  exitCode_ = code;
  running_ = false;
}

void WorkerThread::RequestStop() {
  stop_ = true;
  stopEvent_.Set();
  DWORD id = threadId_.load();
  if (id != 0) ::PostThreadMessage(id, WM_QUIT, 0, 0);
}

DWORD WorkerThread::Join() {
  if (!thread_.joinable()) return exitCode_;
  if (thread_.get_id() == std::this_thread::get_id()) return 0;  // a thread cannot join itself
  thread_.join();
  // From here on PostThreadMessage returns FALSE until the next launch.
  threadId_ = 0;
  return exitCode_;
}

BOOL WorkerThread::PostThreadMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  DWORD id = threadId_.load();
  return id != 0 ? ::PostThreadMessage(id, msg, wParam, lParam) : FALSE;
}

DWORD WorkerThread::Run() {
  MSG msg;
  while (!StopRequested() && GetMessage(&msg, 0, 0, 0)) {
    if (msg.hwnd != 0) {
      DispatchMessage(&msg);
    } else {
      OnThreadMessage(msg.message, msg.wParam, msg.lParam);
    }
  }
  return 0;
}
