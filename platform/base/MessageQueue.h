// Window handles, per-thread message queues, posted and sent messages, timers and the pump
// interface that the window layer binds to its event loop.
//
// Porting notes (what each call maps to here, and where it differs from the original platform):
// - A "window" is any object implementing IMessageTarget, registered with RegisterWindow on the
//   thread that owns it. The HWND is a number from a handle table (index + generation), never a
//   pointer: a handle of a destroyed window fails everywhere (IsWindow FALSE, PostMessage FALSE,
//   SendMessage 0) and is not handed out again for a long time.
// - Each thread gets its queue on first use (any call below made on it). Thread ids are small
//   numbers of this layer (GetCurrentThreadId), not the kernel's tid. A queue ends with its
//   thread; pending sent messages to it are then answered with 0, posts to it fail.
// - PostMessage/PostThreadMessage: std::mutex-guarded deque of the owner's queue; FIFO per queue.
//   There is no queue quota. Each queue has its own lock and wake event; the tables of threads
//   and windows are shared by lookups (a post) and taken whole only when a thread or window
//   comes or goes.
// - SendMessage: a direct call on the owning thread. From another thread the message is queued
//   as "sent" and the sender blocks; while blocked it answers messages sent to its own queue, so
//   two threads sending to each other do not deadlock. The owner answers sent messages whenever
//   it pumps (GetMessage, PeekMessage, RunDueWork, MsgWaitForMultipleObjects, a nested modal
//   loop) and while it itself waits in SendMessage. Sent messages go before posted ones.
// - SetTimer/KillTimer: per (window, id); elapse in ms of the scaled clock (Clock.h). Due timers
//   put one WM_TIMER (wParam = id) into the owner's queue, coalesced as on the original platform
//   (at most one pending per timer). Timers fire inside nested loops too. A timer with window 0
//   belongs to the calling thread and gets a fresh id (as the original); TIMERPROC is not offered.
// - GetMessage/PeekMessage: filter by window (0 = all) and message range (0,0 = all);
//   PeekMessage with PM_NOREMOVE leaves the message. WM_QUIT ends GetMessage (returns 0).
// - DispatchMessage: calls the target's handler when the window is alive and owned by the calling
//   thread; thread messages (window 0) are not dispatched (returns 0), as on the original.
// - Pump binding (window layer): SetWakeHook installs, for the calling thread's queue, a callback
//   that is called from any thread whenever new work arrives (post, send, timer change, quit).
//   The callback must only schedule; it must not pump. RunDueWork then runs everything due now
//   on the owning thread (sent, posted incl. thread messages via the thread hook, timers) and
//   returns the ms until the next timer (INFINITE when none). It is re-entrant (nested loops).
#pragma once

#include "platform/base/MessageIds.h"
#include "platform/base/Types.h"

#include <functional>

// A window as the message machinery sees it.
class IMessageTarget {
 public:
  virtual ~IMessageTarget() = default;
  virtual LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) = 0;
};

struct MSG {
  HWND hwnd = 0;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  DWORD time = 0;  // GetTickCount at posting
  POINT pt{};
};

constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;

// Threads.
DWORD GetCurrentThreadId();

// Window handles. RegisterWindow binds the target to the calling thread; the target must stay
// alive until UnregisterWindow (call it on the owning thread, e.g. in the destructor). Timers of
// the window are killed and its pending posted messages dropped at unregistering.
HWND RegisterWindow(IMessageTarget* target);
BOOL UnregisterWindow(HWND hwnd);
BOOL IsWindow(HWND hwnd);
DWORD GetWindowThreadProcessId(HWND hwnd, DWORD* processId = nullptr);  // owner thread id, 0 if dead
IMessageTarget* GetWindowTarget(HWND hwnd);  // owner thread only; nullptr otherwise

// Messages.
BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL PostThreadMessage(DWORD threadId, UINT msg, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL GetMessage(MSG* msg, HWND hwnd, UINT msgFilterMin, UINT msgFilterMax);
BOOL PeekMessage(MSG* msg, HWND hwnd, UINT msgFilterMin, UINT msgFilterMax, UINT removeMsg);
LRESULT DispatchMessage(const MSG* msg);
BOOL TranslateMessage(const MSG* msg);  // keyboard translation is the window layer's: no-op
BOOL WaitMessage();                      // blocks until the calling thread's queue has work

// Timers.
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs);
BOOL KillTimer(HWND hwnd, UINT_PTR id);

// Pump binding for an event loop that is not GetMessage (the window layer's).
using WakeHook = std::function<void()>;
void SetWakeHook(WakeHook hook);  // for the calling thread's queue; empty hook removes it
// Called by RunDueWork for messages posted to the thread itself (window 0), e.g. WM_QUIT.
using ThreadMessageHook = std::function<void(const MSG&)>;
void SetThreadMessageHook(ThreadMessageHook hook);
DWORD RunDueWork();  // runs all due work of the calling thread; ms until the next timer or INFINITE
