// Thread messages between the communication library's worker threads.
#pragma once

#include "platform/base/MessageIds.h"

constexpr UINT WM_COMM_SEND = WM_USER + 125;     // send thread: wParam step
constexpr UINT WM_COMM_RECEIVE = WM_USER + 126;  // receive thread: wParam step (0: arrival), lParam result
constexpr UINT WM_COMM_TIMER = WM_USER + 127;    // receive thread: the time-out's deadline moved earlier
constexpr UINT WM_COMM_CLOSE = WM_USER + 129;    // receive thread: close the devices handed over
constexpr UINT WM_COMM_LOG = WM_USER + 128;      // log thread: one queued record
