// Internal numbers of the communication library: request steps, timer states, list-emptying
// kinds and the worker threads' message numbers. Not part of the exported interface.
#pragma once

#include "platform/base/Types.h"

namespace comm {

// Request steps (CommStep). 17 is not used; 29 is a PBX alive check that arrived while an
// answer time-out runs (no step handles it).
enum Step : int {
  kStepNone = 0,
  kStepMdmInitialize = 1,
  kStepMdmOffHook = 2,
  kStepMdmDial = 3,
  kStepMdmInit = 4,
  kStepMdmOnline = 5,
  kStepMdmEscape = 6,
  kStepMdmOnHook = 7,
  kStepWake = 8,
  kStepPassword = 9,
  kStepVersion = 10,
  kStepBootVersion = 11,
  kStepDisconnect = 12,
  kStepDownloadStart = 13,
  kStepDownloadData = 14,
  kStepDownloadEnd = 15,
  kStepEdit = 16,
  kStepShow = 18,
  kStepShowAck = 19,
  kStepModel = 20,
  kStepReset = 21,
  kStepMemoryRead = 22,
  kStepMemoryWrite = 23,
  kStepTrace = 24,
  kStepTraceAck = 25,
  kStepAliveAnswer = 26,
  kStepLengthErr = 27,
  kStepCheckErr = 28,
  kStepAliveDuringTimeout = 29,
};

constexpr bool IsModemStep(int step) { return step >= kStepMdmInitialize && step <= kStepMdmOnHook; }

// Time-out state of the current step (the deadline itself is the receive thread's to sleep to).
enum TimerState : int { kTimerIdle = 0, kTimerRunning = 1, kTimerExpired = 2, kTimerSendOnly = 3 };

// CommMsgQueInit kinds.
enum QueueInit : int {
  kQueAll = 0,
  kQueHeads = 1,
  kQueSendHead = 2,
  kQueRecvHead = 3,
  kQueSendAll = 4,
  kQueRecvAll = 5,
};

// Connection state.
enum ConnState : int { kConnNone = 0, kConnUp = 1, kConnModemSetup = 2 };

// Connection kinds of SConnectInfo::ConnectKind.
enum ConnectKind : int { kKindUsb = 0, kKindRs232c = 1, kKindModem = 2 };

// Longest frame or modem text that the lists keep.
constexpr std::size_t kMaxFrame = 255;
// Receive reassembly buffer of the serial devices.
constexpr std::size_t kReassemblySize = 1024;
// Show and edit command text limit (exclusive).
constexpr std::size_t kCommandTextLimit = 128;
constexpr int kMemoryMax = 96;
constexpr std::size_t kTraceBufferSize = 65536;
constexpr std::size_t kDownloadBlock = 120;

}  // namespace comm
