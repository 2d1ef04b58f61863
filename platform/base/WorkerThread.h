// Worker threads with their own message queue, stopped cooperatively and always joined.
//
// Porting notes:
// - Stands in for the class library's worker-thread class with a thread message map: derive,
//   override OnThreadMessage (the message map's one handler) or Run (a loop of its own).
// - Start: std::thread; returns only after the thread's queue exists, so PostThreadMessage to
//   ThreadId() right after Start is never lost (the original needed a wait for that). There is
//   no "create suspended"; start the thread when it should run. Launch and WaitStarted are
//   Start in two halves, so that several threads started together wait for each other's start
//   once, side by side, not one after the other.
// - Stop: never a kill. RequestStop sets the stop flag, signals StopEvent() and posts WM_QUIT;
//   the default Run ends at WM_QUIT, a custom Run must watch StopRequested()/StopEvent().
//   Join waits for the end and returns the exit code (Run's result). The destructor requests a
//   stop and joins, so a derived class whose Run uses its own members must call Stop() in its
//   own destructor (the derived part is gone by the time the base destructor runs).
// - Exit codes: Run's return value; the original's "terminate with exit code n" becomes
//   RequestStop + Join.
#pragma once

#include "platform/base/MessageQueue.h"
#include "platform/base/Sync.h"
#include "platform/base/Types.h"

#include <atomic>
#include <thread>

class WorkerThread {
 public:
  WorkerThread();
  virtual ~WorkerThread();
  WorkerThread(const WorkerThread&) = delete;
  WorkerThread& operator=(const WorkerThread&) = delete;

  BOOL Start();                 // FALSE when already running or the thread could not start
  BOOL Launch();                // Start without the wait for the thread's queue
  void WaitStarted();           // that wait (at once when the thread was not launched)
  void RequestStop();           // from any thread, also from the worker itself
  DWORD Join();                 // waits for the end (not from the worker itself); exit code
  DWORD Stop() { RequestStop(); return Join(); }
  bool IsRunning() const { return running_.load(); }
  bool StopRequested() const { return stop_.load(); }
  HANDLE StopEvent() const { return stopEvent_.Handle(); }  // manual reset
  DWORD ThreadId() const { return threadId_.load(); }     // 0 before Start
  BOOL PostThreadMessage(UINT msg, WPARAM wParam, LPARAM lParam);

 protected:
  // Called on the worker before Run; FALSE ends the thread at once with exit code 0.
  virtual BOOL InitInstance() { return TRUE; }
  // The default loop: GetMessage until WM_QUIT, each message to OnThreadMessage (window
  // messages of windows owned by this thread are dispatched to them).
  virtual DWORD Run();
  virtual void OnThreadMessage(UINT msg, WPARAM wParam, LPARAM lParam) {}
  virtual void ExitInstance() {}

 private:
  void Main();

  std::thread thread_;
  std::atomic<bool> running_{false};
  std::atomic<bool> stop_{false};
  std::atomic<DWORD> threadId_{0};
  DWORD exitCode_ = 0;
  Event stopEvent_{true, false};
  Event started_{true, false};
};
