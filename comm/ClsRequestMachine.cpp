// The request machine: Demand checks, step send operations, the step handlers with their
// retries and time-outs, the connect, modem and disconnect sequences and the worker threads.
//
// A chain of edits (DemandEditDataNext) does not wait for its window between requests: the
// handler that ends an edit with success starts the one queued behind it, on the thread that
// read the answer, and its frame is written before that answer is posted. Every answer still
// reaches the window, in order; a failed one drops the edit behind it unsent.
//
// Locking: m_lock guards the machine's state. Handlers run with the lock held, on the thread
// that read the answer (a device's reader, the USB access library's receive thread) or on the
// receive thread (time-outs, device failures, failed sends), and release it only for the fixed
// pauses. Since device threads take the lock, a device is never opened, closed or destroyed
// with the lock held (its close waits for its threads), and a handler on a device's own thread
// hands that device's close to the receive thread. Frames are written with the lock released,
// one thread at a time, in the order the steps queued them.
#include "comm/ClsRequestMachine.h"

#include "comm/ClsLogoutThread.h"
#include "comm/ClsModemDevice.h"
#include "comm/ClsRecvThread.h"
#include "comm/ClsRegKey.h"
#include "comm/ClsRs232cDevice.h"
#include "comm/ClsSendThread.h"
#include "comm/ClsUsbDevice.h"
#include "comm/CommMessages.h"
#include "platform/base/Clock.h"
#include "platform/base/MessageQueue.h"
#include "platform/base/Trace.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>

using namespace comm;

#ifndef VRLM_USB_HARDWARE_ID
#define VRLM_USB_HARDWARE_ID "USB\\VID_0A5A&PID_0420"
#endif

namespace {

constexpr const char* kCommKey = "Software\\Orvanta\\VR-LMD420 Maintenance Console\\COMM";
constexpr const char* kLogKey = "Software\\Orvanta\\VR-LMD420 Maintenance Console\\LOG";

// Fixed time-outs (polls of 10 ms) of the steps that do not use the connection's; 0 = the
// connection time-out, kNoTimeout = none.
constexpr DWORD kNoTimeout = 0xFFFFFFFFu;

enum class Fail : BYTE { End, ErrDisc, ErrDiscFrame };

// One row per step that awaits an answer: its time-out, the results that resend it, the
// refusals that end it with their own code, and how a failure ends the request.
struct SStepDesc {
  BYTE step;
  DWORD polls;
  WORD timeoutResult;
  WORD badLength;
  WORD badCheck;
  std::array<WORD, 5> resend;
  std::array<WORD, 2> ends;
  Fail failure;      // failures of the connect steps always disconnect
  Fail refusal;      // how the `ends` codes end the request
  Fail exhausted;    // resends used up
  bool exhausted175; // resends used up end with 175 instead of the step's code
};

constexpr std::array<SStepDesc, 20> kSteps{{
    {kStepMdmInitialize, 1000, 208, 0, 0, {}, {}, Fail::End, Fail::End, Fail::End, false},
    {kStepMdmOffHook, 1000, 210, 0, 0, {}, {}, Fail::End, Fail::End, Fail::End, false},
    {kStepMdmDial, 6000, 212, 0, 0, {}, {}, Fail::End, Fail::End, Fail::End, false},
    {kStepMdmInit, 1000, 209, 0, 0, {}, {}, Fail::End, Fail::End, Fail::End, false},
    {kStepMdmOnline, 6000, 211, 0, 0, {}, {}, Fail::End, Fail::End, Fail::End, false},
    {kStepMdmEscape, 1000, 213, 0, 0, {}, {}, Fail::End, Fail::End, Fail::End, false},
    {kStepMdmOnHook, 1000, 214, 0, 0, {}, {}, Fail::End, Fail::End, Fail::End, false},
    {kStepWake, 0, 54, 52, 53, {}, {50, 51}, Fail::ErrDisc, Fail::ErrDisc, Fail::ErrDisc, false},
    {kStepPassword, 0, 60, 58, 59, {56, 57}, {55}, Fail::ErrDisc, Fail::ErrDiscFrame, Fail::ErrDiscFrame, false},
    {kStepVersion, 0, 66, 64, 65, {62, 63}, {61}, Fail::ErrDisc, Fail::ErrDiscFrame, Fail::ErrDiscFrame, false},
    {kStepBootVersion, 0, 162, 160, 161, {}, {157}, Fail::End, Fail::End, Fail::End, false},
    {kStepDownloadStart, 3000, 102, 100, 101, {98, 99}, {96, 97}, Fail::End, Fail::End, Fail::End, false},
    {kStepDownloadData, 0, 111, 109, 110, {103, 104, 106, 107, 108}, {105}, Fail::End, Fail::End, Fail::End, true},
    {kStepDownloadEnd, 0, 118, 116, 117, {114, 115}, {112, 113}, Fail::End, Fail::End, Fail::End, false},
    {kStepEdit, 0, 73, 71, 72, {69, 70}, {68}, Fail::End, Fail::End, Fail::End, false},
    {kStepShow, 0, 87, 85, 86, {}, {82}, Fail::End, Fail::End, Fail::End, false},
    {kStepShowAck, 0, 92, 90, 91, {88, 89}, {}, Fail::End, Fail::End, Fail::End, false},
    {kStepModel, 0, 156, 154, 155, {}, {151}, Fail::End, Fail::End, Fail::End, false},
    {kStepReset, 0, 150, 148, 149, {146, 147}, {145}, Fail::End, Fail::End, Fail::End, false},
    {kStepMemoryRead, 0, 130, 128, 129, {126, 127}, {125}, Fail::End, Fail::End, Fail::End, false},
}};
constexpr std::array<SStepDesc, 4> kStepsMore{{
    {kStepMemoryWrite, 0, 124, 122, 123, {}, {119}, Fail::End, Fail::End, Fail::End, false},
    {kStepTrace, 0, 136, 134, 135, {}, {131}, Fail::End, Fail::End, Fail::End, false},
    {kStepTraceAck, 0, 141, 139, 140, {137, 138}, {}, Fail::End, Fail::End, Fail::End, false},
    {kStepAliveAnswer, kNoTimeout, 0, 163, 164, {}, {}, Fail::End, Fail::End, Fail::End, false},
}};

const SStepDesc* FindStep(int step) {
  for (const auto& d : kSteps) {
    if (d.step == step) return &d;
  }
  for (const auto& d : kStepsMore) {
    if (d.step == step) return &d;
  }
  return nullptr;
}

template <std::size_t N>
bool In(const std::array<WORD, N>& codes, int r) {
  return r != 0 && std::find(codes.begin(), codes.end(), static_cast<WORD>(r)) != codes.end();
}

// The code of a modem step that could not be started.
int ModemStartFailure(int step) {
  switch (step) {
    case kStepMdmInitialize: return 217;
    case kStepMdmOffHook: return 219;
    case kStepMdmDial: return 220;
    case kStepMdmInit: return 221;
    case kStepMdmOnline: return 218;
    case kStepMdmEscape: return 223;
    case kStepMdmOnHook: return 222;
    default: return COMM_ERR_COMMUNICATION;
  }
}

bool IsConnectStep(int step) { return step >= kStepWake && step <= kStepVersion; }

constexpr ULONGLONG kNever = ~0ULL;

std::atomic<CClsRequestMachine*> g_instance{nullptr};

bool ReadDiskLen(DWORD* value) {
  CClsRegKey key;
  if (!key.Open(HKEY_LOCAL_MACHINE, kLogKey)) return false;
  return key.ReadDword("CommLogDiskLen", *value);
}

// The lines of a program's command joined into the one text a frame carries; false when the
// text reaches the frame's limit (the demand is refused then).
bool JoinCommandLines(const std::vector<std::string>& lines, std::string& text) {
  for (const auto& l : lines) {
    text += l;
    if (text.size() >= kCommandTextLimit) return false;
  }
  return true;
}

}  // namespace

CClsRequestMachine* CClsRequestMachine::Instance() { return g_instance.load(); }

CClsRequestMachine::CClsRequestMachine() {
  m_trace.reserve(kTraceBufferSize);
  LoadSettings();
  m_sendThread = std::make_unique<CClsSendThread>(*this);
  m_recvThread = std::make_unique<CClsRecvThread>(*this);
  m_logThread = std::make_unique<CClsLogoutThread>(*this);
  // Started side by side: each one's start is waited for once they all run.
  m_sendThread->Launch();
  m_recvThread->Launch();
  m_logThread->Launch();
  m_sendThread->WaitStarted();
  m_recvThread->WaitStarted();
  m_logThread->WaitStarted();
  g_instance.store(this);
}

CClsRequestMachine::~CClsRequestMachine() {
  std::shared_ptr<CClsDevice> device;
  {
    Lock lk(m_lock);
    m_requestWnd = 0;
    m_mainWnd = 0;
    m_errorLatch = true;  // nothing more is posted
    m_timerState = kTimerIdle;
    ++m_requestGen;
    device = std::move(m_device);
    m_connState = kConnNone;
  }
  if (device) device->Close();
  device.reset();
  m_sendThread->Stop();
  m_recvThread->Stop();
  m_logThread->Stop();
  OnCloseDevices();  // a close handed over that the receive thread did not reach
  CClsRequestMachine* self = this;
  g_instance.compare_exchange_strong(self, nullptr);
}

void CClsRequestMachine::LoadSettings() {
  SCommSettings s;
  CClsRegKey key;
  if (key.Open(HKEY_LOCAL_MACHINE, kCommKey)) {
    DWORD a = 0, b = 0, c = 0;
    // The three time-outs take their defaults together.
    if (key.ReadDword("CommTimeOutRs232c", a) && key.ReadDword("CommTimeOutUsb", b) &&
        key.ReadDword("CommTimeOutModem", c)) {
      s.timeOutRs232c = a;
      s.timeOutUsb = b;
      s.timeOutModem = c;
    }
    DWORD v = 0;
    if (key.ReadDword("CommRetryMax", v)) s.retryMax = v;
    if (key.ReadDword("CommRetryBT", v)) s.retryBT = v;
    std::string id;
    if (key.ReadString("CommUSBHardId", id) && !id.empty()) s.usbHardId = id;
  }
  if (s.usbHardId.empty()) s.usbHardId = VRLM_USB_HARDWARE_ID;
  m_settings = s;

  SCommLogSettings log;
  CClsRegKey logKey;
  if (logKey.Open(HKEY_LOCAL_MACHINE, kLogKey)) {
    DWORD flag = 0, len = 0;
    std::string path;
    if (logKey.ReadDword("CommLogFlg", flag) && logKey.ReadString("CommLogPath", path) &&
        logKey.ReadDword("CommLogLen", len) && !path.empty()) {
      log.on = flag != 0;
      log.path = path;
      log.maxLength = len;
    }
  }
  m_log.Configure(log);
}

// ---------------------------------------------------------------------------------------------
// Helpers

bool CClsRequestMachine::Pause(Lock& lk, DWORD ms) {
  const unsigned gen = m_requestGen;
  KickSends(lk);
  lk.unlock();
  Sleep(ms);
  lk.lock();
  return gen == m_requestGen;
}

void CClsRequestMachine::Settle(Lock& lk, DWORD ms) {
  KickSends(lk);
  lk.unlock();
  Sleep(ms);
  lk.lock();
}

DWORD CClsRequestMachine::StepTimeout(int step) const {
  const SStepDesc* d = FindStep(step);
  if (!d || d->polls == kNoTimeout) return 0;
  return d->polls ? d->polls : m_connTimeout;
}

void CClsRequestMachine::PostReceive(int step, int result) {
  m_recvThread->PostThreadMessage(WM_COMM_RECEIVE, static_cast<WPARAM>(step), static_cast<LPARAM>(result));
}

void CClsRequestMachine::Notify(Lock& lk) {
  NotifyWith(lk, m_message, m_wParam, m_lParam);
  StartFollowingEdit(lk);
}

void CClsRequestMachine::NotifyWith(Lock& /*lk*/, UINT message, WPARAM wParam, LPARAM lParam) {
  m_answerResult = m_result.load();
  if (m_errorLatch) return;
  if (message < WM_USER + 110 || message > WM_USER + 124) message = WM_USER + 110;
  // Posted when the lock is let go, after the frames that the handler queued have been written:
  // the next exchange does not wait for the requester's thread.
  if (m_requestWnd) {
    m_posts.push_back({m_requestWnd, message, wParam, lParam});
  } else if (m_mainWnd) {
    m_posts.push_back({m_mainWnd, message, static_cast<WPARAM>(m_result.load()), 0});
  }
  VRLM_TRACE("comm", "notify msg=%u result=%d w=%lu l=%ld", message - WM_USER, m_result.load(),
             static_cast<unsigned long>(wParam), static_cast<long>(lParam));
  if (m_result == COMM_ERR_COMMUNICATION) m_errorLatch = true;
}

// ---------------------------------------------------------------------------------------------
// Time-out timer

bool CClsRequestMachine::CommTimmerThreadStart(Lock& lk, int step, DWORD polls) {
  if (polls == 0) return true;
  if (m_connState == kConnNone) {
    m_timerState = kTimerIdle;
    Settle(lk, 30);
    return false;
  }
  if (m_timerState == kTimerRunning) {
    const bool disconnect = m_timerStep == kStepDisconnect;
    m_timerState = kTimerIdle;
    Settle(lk, 30);
    if (!disconnect) return false;
  }
  m_timerState = kTimerRunning;
  m_timerStep = step;
  m_deadline = GetTickCount64() + static_cast<ULONGLONG>(polls) * 10;
  // The receive thread sleeps to the deadline it saw last; only an earlier one wakes it.
  if (m_deadline < m_recvSleepsTo) {
    m_recvSleepsTo = m_deadline;
    m_recvThread->PostThreadMessage(WM_COMM_TIMER, static_cast<WPARAM>(step), 0);
  }
  return true;
}

void CClsRequestMachine::CommTimmerThreadEnd() { m_timerState = kTimerIdle; }

DWORD CClsRequestMachine::OnTimerDue() {
  Lock lk(m_lock);
  DWORD wait = INFINITE;
  for (;;) {
    if (m_timerState != kTimerRunning) {
      m_recvSleepsTo = kNever;
      break;
    }
    const ULONGLONG now = GetTickCount64();
    if (now < m_deadline) {
      m_recvSleepsTo = m_deadline;
      wait = static_cast<DWORD>(std::min<ULONGLONG>(m_deadline - now, 0x7FFFFFFF));
      break;
    }
    // Expired: the step's time-out result (unless one is set) and its handler.
    m_timerState = kTimerExpired;
    const int step = m_timerStep;
    const SStepDesc* d = FindStep(step);
    if (m_result == 0) m_result = d ? d->timeoutResult : COMM_ERR_COMMUNICATION;
    VRLM_TRACE("comm", "time-out step=%d result=%d", step, m_result.load());
    if (m_connState != kConnNone && CommRecvData(lk, step)) Notify(lk);
  }
  lk.unlock();
  FlushSends();
  return wait;
}

// ---------------------------------------------------------------------------------------------
// Sending

bool CClsRequestMachine::CommSendStep(Lock& lk, int step, DWORD polls, bool fresh) {
  const bool report = step == kStepLengthErr || step == kStepCheckErr;
  m_result = 0;
  if (!report) m_step = step;
  if (step == kStepWake) m_connState = kConnUp;  // the connection is up from the wake on
  if (polls && (m_retryCount == 0 || fresh)) {
    if (!CommTimmerThreadStart(lk, m_step, polls)) {
      m_result = IsModemStep(step) ? ModemStartFailure(step) : COMM_ERR_COMMUNICATION;
      return false;
    }
  }
  CommFrame frame;
  switch (step) {
    case kStepMdmInitialize:
    case kStepMdmOffHook:
    case kStepMdmDial:
    case kStepMdmInit:
    case kStepMdmOnline:
    case kStepMdmEscape:
    case kStepMdmOnHook: {
      const std::string text = CClsFrameCodec::BuildModemCommand(step, m_info);
      frame.assign(text.begin(), text.end());
      break;
    }
    case kStepWake:
      m_codec.ResetWake();
      frame = CClsFrameCodec::BuildWake();
      break;
    case kStepPassword:
      frame = CClsFrameCodec::BuildPassword(m_info.Password, sizeof m_info.Password);
      break;
    case kStepVersion: frame = CClsFrameCodec::BuildVersion(); break;
    case kStepBootVersion: frame = CClsFrameCodec::BuildBootVersion(); break;
    case kStepDisconnect: frame = CClsFrameCodec::BuildDisconnect(); break;
    case kStepDownloadStart: frame = CClsFrameCodec::BuildDownloadStart(m_downloadParam); break;
    case kStepDownloadData:
      if (m_downloadFrames.empty()) {
        m_downloadFrames = CClsFrameCodec::BuildDownloadData(m_image.data(), static_cast<DWORD>(m_image.size()));
        m_downloadIndex = 0;
      }
      if (m_downloadIndex < m_downloadFrames.size()) frame = m_downloadFrames[m_downloadIndex];
      break;
    case kStepDownloadEnd: frame = CClsFrameCodec::BuildDownloadEnd(m_downloadSum); break;
    case kStepEdit: frame = CClsFrameCodec::BuildEdit(m_commandParam, m_commandText); break;
    case kStepShow:
      m_codec.StartMultiBlock();
      frame = CClsFrameCodec::BuildShow(m_commandParam, m_commandText);
      break;
    case kStepShowAck: frame = CClsFrameCodec::BuildShowAck(m_ackStatus, m_codec.LastBlockNumber()); break;
    case kStepModel: frame = CClsFrameCodec::BuildModel(m_model); break;
    case kStepReset: frame = CClsFrameCodec::BuildReset(m_resetKind); break;
    case kStepMemoryRead:
      frame = CClsFrameCodec::BuildMemoryRead(m_memoryAddress, static_cast<BYTE>(m_memoryLength));
      break;
    case kStepMemoryWrite:
      frame = CClsFrameCodec::BuildMemoryWrite(m_memoryAddress, m_memoryData, static_cast<BYTE>(m_memoryLength));
      break;
    case kStepTrace:
      m_codec.StartMultiBlock();
      frame = CClsFrameCodec::BuildTrace();
      break;
    case kStepTraceAck: frame = CClsFrameCodec::BuildTraceAck(m_ackStatus, m_codec.LastBlockNumber()); break;
    case kStepAliveAnswer: frame = CClsFrameCodec::BuildAliveAnswer(); break;
    case kStepLengthErr: frame = CClsFrameCodec::BuildLengthErr(m_errClass, m_errCmd); break;
    case kStepCheckErr: frame = CClsFrameCodec::BuildCheckErr(m_errClass, m_errCmd); break;
    default:
      break;
  }
  if (frame.empty()) {
    // An unknown step (or nothing left to send): a failure of the step.
    m_result = COMM_ERR_COMMUNICATION;
    PostReceive(m_step, COMM_ERR_COMMUNICATION);
    return true;
  }
  // The frame is built here, under the lock, so that what goes out is the state of this step
  // even when the caller starts the next request before it is written. It is written when the
  // lock is let go: by the thread that runs the handler, or through KickSends.
  m_sendQueue.push_back({step, std::move(frame)});
  return true;
}

bool CClsRequestMachine::CommSendReport(Lock& lk, bool checkError, BYTE cls, BYTE cmd, DWORD polls) {
  m_errClass = cls;
  m_errCmd = cmd;
  return CommSendStep(lk, checkError ? kStepCheckErr : kStepLengthErr, polls, polls != 0);
}

void CClsRequestMachine::OnSend() { FlushSends(); }

void CClsRequestMachine::KickSends(Lock& lk) {
  if (m_sendQueue.empty() && m_posts.empty()) return;
  if (CLinkThread::Current() || (m_device && m_device->SendsAtOnce())) {
    lk.unlock();
    FlushSends();
    lk.lock();
    return;
  }
  if (!m_sendQueue.empty()) m_sendThread->PostThreadMessage(WM_COMM_SEND, 0, 0);
  std::vector<SPost> posts;
  posts.swap(m_posts);
  for (const SPost& p : posts) ::PostMessage(p.hwnd, p.message, p.wParam, p.lParam);
}

void CClsRequestMachine::FlushSends() {
  Lock lk(m_lock);
  // One writer at a time keeps the order of the queue and of the answers; a thread that finds
  // another writing leaves its frames and answers to it.
  if (m_sending) return;
  m_sending = true;
  for (;;) {
    if (m_sendQueue.empty()) {
      if (m_posts.empty()) break;
      // Swapped with the writer's own list: both keep their room for the next answers.
      m_postsOut.swap(m_posts);
      lk.unlock();
      for (const SPost& p : m_postsOut) ::PostMessage(p.hwnd, p.message, p.wParam, p.lParam);
      m_postsOut.clear();
      lk.lock();
      continue;
    }
    SPendingFrame pending = std::move(m_sendQueue.front());
    m_sendQueue.pop_front();
    std::shared_ptr<CClsDevice> device = m_device;
    const bool report = pending.step == kStepLengthErr || pending.step == kStepCheckErr;
    // Written from the writer's own copy (its room kept from frame to frame); the frame itself
    // goes to the outgoing list.
    CommFrame& out = m_sendingFrame;
    out.assign(pending.frame.begin(), pending.frame.end());
    if (report) {
      m_codec.PushOutgoingFront(std::move(pending.frame));
    } else {
      m_codec.PushOutgoing(std::move(pending.frame));
    }
    const bool connected = m_connState != kConnNone;
    lk.unlock();

    if (m_log.Queue(CClsCommLog::kTypeSent, out.data(), out.size(), 0)) {
      m_logThread->PostThreadMessage(WM_COMM_LOG, 0, 0);
    }
    VRLM_TRACE("comm", "send step=%d len=%zu", pending.step, out.size());
    int rc = COMM_ERR_COMMUNICATION;
    if (device && connected) rc = device->Send(out.data(), out.size());
    device.reset();  // a device is let go on this thread only while the lock is not held

    lk.lock();
    if (pending.step >= kStepAliveAnswer && pending.step <= kStepCheckErr && m_timerState != kTimerRunning) {
      m_timerState = kTimerSendOnly;
    }
    if (rc != 0) {
      if (m_result == 0) m_result = rc;
      PostReceive(report ? m_step.load() : pending.step, m_result);
    }
  }
  m_sending = false;
}

// ---------------------------------------------------------------------------------------------
// Retries, ends and disconnects

int CClsRequestMachine::CommRetryCntCheck(Lock& lk) {
  ++m_retryCount;
  // During download data the data block stays queued; only what arrived is dropped.
  CommMsgQueInit(m_step == kStepDownloadData ? kQueRecvAll : kQueAll);
  if (m_retryCount > static_cast<int>(m_settings.retryMax)) {
    m_retryCount = 0;
    CommMsgQueInit(kQueHeads);
    return 0;
  }
  return Pause(lk, m_settings.retryBT) ? 1 : -1;
}

int CClsRequestMachine::EndRequest(Lock& lk, int result) {
  // A cancelled time-out is a state, seen by the receive thread under the lock: the end needs no
  // pause for it before the answer is posted.
  m_result = result;
  CommTimmerThreadEnd();
  CommMsgQueInit(kQueAll);
  m_retryCount = 0;
  m_requestRunning = false;
  m_lastEndResult = result;
  return 1;
}

int CClsRequestMachine::FailRequest(Lock& lk, int how, int result) {
  m_result = result;
  switch (static_cast<Fail>(how)) {
    case Fail::ErrDisc: return CommErrDisconnect(lk, false);
    case Fail::ErrDiscFrame: return CommErrDisconnect(lk, true);
    case Fail::End:
    default: return EndRequest(lk, result);
  }
}

void CClsRequestMachine::CommSendDisConnect(Lock& lk, bool sendFrame) {
  CommMsgQueInit(kQueAll);
  const int keep = m_result;
  m_step = kStepDisconnect;
  if (sendFrame && m_device) {
    CommSendStep(lk, kStepDisconnect, 0);
    m_result = keep;
    Settle(lk, 1000);
  }
  m_result = keep;
}

void CClsRequestMachine::CloseDevice(Lock& lk, std::shared_ptr<CClsDevice> device) {
  if (!device) return;
  KickSends(lk);  // what the step queued for the line goes out before it closes
  if (device->OnOwnThread()) {
    m_closing.push_back(device);
    m_recvThread->PostThreadMessage(WM_COMM_CLOSE, 0, 0);
    return;
  }
  lk.unlock();
  device->Close();
  lk.lock();
}

void CClsRequestMachine::OnCloseDevices() {
  std::vector<std::shared_ptr<CClsDevice>> closing;
  {
    Lock lk(m_lock);
    closing.swap(m_closing);
  }
  for (auto& device : closing) device->Close();
}

void CClsRequestMachine::CloseDeviceNow(Lock& lk) {
  std::shared_ptr<CClsDevice> device = m_device;
  const bool modem = device && device->IsModemLine();
  m_connState = kConnNone;
  m_modemInitialised = false;
  CloseDevice(lk, device);
  if (device && !modem) Settle(lk, 1000);
  m_connState = kConnNone;
}

int CClsRequestMachine::CommErrDisconnect(Lock& lk, bool sendFrame) {
  CommTimmerThreadEnd();
  CommMsgQueInit(kQueHeads);
  m_retryCount = 0;
  if (m_result == 0) m_result = COMM_ERR_COMMUNICATION;
  const int keep = m_result;
  const bool modem = m_device && m_device->IsModemLine();
  if (modem && !m_modemFailed) {
    // The first error disconnect of a modem line hangs up (escape, on-hook); the end of the
    // hang-up posts the result.
    m_modemFailed = true;
    m_hangUpPending = true;
    m_hangUpResult = keep;
    CommSendDisConnect(lk, sendFrame);
    if (CommSendStep(lk, kStepMdmEscape, StepTimeout(kStepMdmEscape))) return 0;
    return HangUpDone(lk, 0);
  }
  CommSendDisConnect(lk, sendFrame);
  CloseDeviceNow(lk);
  CommTimmerThreadEnd();
  m_result = keep;
  m_requestRunning = false;
  m_lastEndResult = keep;
  return 1;
}

int CClsRequestMachine::HangUpDone(Lock& lk, int failure) {
  CommTimmerThreadEnd();
  CommMsgQueInit(kQueAll);
  CloseDeviceNow(lk);
  m_requestRunning = false;
  m_retryCount = 0;
  if (m_hangUpPending) {
    m_hangUpPending = false;
    m_result = m_hangUpResult;
    m_lastEndResult = m_hangUpResult;
    return 1;
  }
  if (failure) {
    m_result = failure;
    return 1;
  }
  return 0;
}

void CClsRequestMachine::CommDiscconectDevice(Lock& lk) {
  const bool modem = m_device && m_device->IsModemLine();
  if (!modem || m_modemFailed || m_connState == kConnNone) {
    CloseDeviceNow(lk);
    return;
  }
  // Hang-up: escape, then on-hook; each "OK" drops the list heads. Runs on the receive thread.
  m_hangUpPending = false;
  m_requestRunning = true;
  ++m_requestGen;
  if (!CommSendStep(lk, kStepMdmEscape, StepTimeout(kStepMdmEscape))) {
    if (HangUpDone(lk, 0)) Notify(lk);
  }
}

int CClsRequestMachine::SetDeviceRoot(Lock& lk) {
  if (m_connState != kConnNone && m_device) {
    CommSendDisConnect(lk, false);
    CloseDeviceNow(lk);
  }
  std::shared_ptr<CClsDevice> old = std::move(m_device);
  std::shared_ptr<CClsDevice> fresh;
  switch (m_info.ConnectKind) {
    case kKindUsb: fresh = std::make_shared<CClsUsbDevice>(*this); break;
    case kKindModem: fresh = std::make_shared<CClsModemDevice>(*this); break;
    default: fresh = std::make_shared<CClsRs232cDevice>(*this); break;
  }
  if (m_testPort) fresh->UsePort(m_testPort);
  const SConnectInfo info = m_info;
  const int initialiseOnly = m_initialiseOnly;
  // Closed (a close in progress elsewhere is waited for), let go and opened without the lock:
  // the device threads take it.
  lk.unlock();
  if (old) old->Close();
  old.reset();
  const int rc = fresh->Open(info, initialiseOnly);
  lk.lock();
  m_device = std::move(fresh);
  return rc;
}

// ---------------------------------------------------------------------------------------------
// Receiving and the step handlers

void CClsRequestMachine::OnReceive(WPARAM wStep, LPARAM lParam) {
  {
    Lock lk(m_lock);
    HandleEvent(lk, static_cast<int>(wStep), static_cast<int>(lParam));
  }
  FlushSends();
}

void CClsRequestMachine::HandleEvent(Lock& lk, int step, int error) {
  if (error && m_log.IsOn()) {
    lk.unlock();
    if (m_log.Queue(CClsCommLog::kTypeEvent, nullptr, 0, static_cast<DWORD>(error))) {
      m_logThread->PostThreadMessage(WM_COMM_LOG, 1, error);
    }
    lk.lock();
  }
  if (m_connState == kConnNone) {
    CommMsgQueInit(kQueRecvAll);
    return;
  }
  if (step != 0) {
    // A failed send of `step`; late reports of an earlier step are dropped.
    if (step != m_step) return;
    if (m_result == 0) m_result = error;
    if (CommRecvData(lk, step)) Notify(lk);
    return;
  }
  if (error) {
    // The device failed.
    m_result = COMM_ERR_COMMUNICATION;
    if (m_timerState == kTimerIdle && !m_requestRunning) {
      // Between requests: reported at once.
      m_lastEndResult = COMM_ERR_COMMUNICATION;
      Notify(lk);
      return;
    }
    if (CommRecvData(lk, m_step)) Notify(lk);
    return;
  }
  // The frame is taken into the room of the one before (kept under the lock, given back on
  // every way out), so that a block costs the codec no new buffer.
  struct SHeadRoom {
    CommFrame& room;
    CommFrame frame;
    explicit SHeadRoom(CommFrame& r) : room(r) { frame.swap(room); }
    ~SHeadRoom() { room.swap(frame); }
    SHeadRoom(const SHeadRoom&) = delete;
    SHeadRoom& operator=(const SHeadRoom&) = delete;
  } head(m_headRoom);
  if (!m_codec.TakeReceivedHead(head.frame)) return;
  const CommFrame& f = head.frame;
  const int current = m_step;
  if (IsModemStep(current)) {
    m_decoded = CClsFrameCodec::DecodeModem(f.data(), f.size(), current);
  } else {
    const int answered = CClsFrameCodec::Classify(f.data(), f.size(), current, m_timerState);
    if (m_result == COMM_ERR_COMMUNICATION) {
      if (CommRecvData(lk, current)) Notify(lk);
      return;
    }
    const bool aliveAnswerable = answered == kStepAliveAnswer &&
                                 (m_timerState != kTimerIdle || !m_requestRunning);
    if (answered != current && !aliveAnswerable) return;  // answers another step: dropped
    CClsFrameCodec::SContext ctx;
    ctx.currentStep = current;
    ctx.memoryAddress = m_memoryAddress;
    ctx.memoryLength = m_memoryLength;
    ctx.sentBlock = m_downloadIndex < m_downloadFrames.size()
                        ? static_cast<WORD>(m_downloadFrames[m_downloadIndex][3] | (m_downloadFrames[m_downloadIndex][4] << 8))
                        : 0;
    ctx.traceCount = m_trace.size();
    ctx.lineCount = m_answerLineEnds.size();
    if (f.size() >= 3 && f[1] == 0xF0 && (f[2] == 0xFD || f[2] == 0xFE) && m_device && !m_device->IsUsb()) {
      // The PBX's error report: what is left of the bad exchange in the reassembly buffer
      // must not become the start of the answer to the resend.
      m_device->ClearReassembly();
    }
    m_codec.Decode(f.data(), f.size(), answered, ctx, m_decoded);
    if (m_decoded.reportError) {
      m_errClass = m_decoded.errClass;
      m_errCmd = m_decoded.errCmd;
    }
    if (answered == kStepAliveAnswer) {
      // The PBX's alive check is answered beside the request; the request keeps its result.
      const int before = m_result;
      m_result = m_decoded.result;
      if (CommRecvData(lk, kStepAliveAnswer)) {
        Notify(lk);
      } else {
        m_result = before;
      }
      return;
    }
  }
  switch (m_timerState) {
    case kTimerRunning:
    case kTimerSendOnly:
      if (m_result == 0) m_result = m_decoded.result;
      if (CommRecvData(lk, current)) Notify(lk);
      break;
    default:
      // Idle: nothing awaited. Expired: the time-out's own message runs the handler.
      break;
  }
}

int CClsRequestMachine::CommRecvData(Lock& lk, int step) {
  const int r = m_result;
  VRLM_TRACE("comm", "handler step=%d result=%d", step, r);
  if (IsModemStep(step)) return ModemStepDone(lk, step);
  const SStepDesc* d = FindStep(step);
  if (!d) return 0;  // steps 12, 27 to 29: nothing handles their answers
  const bool connect = IsConnectStep(step);
  const bool success = connect ? (r >= 0 && r <= 2) : r == 0;

  if (step == kStepAliveAnswer) {
    if (r != 0) {
      if (r == d->badLength || r == d->badCheck) {
        CommMsgQueInit(kQueHeads);
        if (!CommSendReport(lk, r == d->badCheck, m_errClass, m_errCmd, 0)) return EndRequest(lk, COMM_ERR_COMMUNICATION);
      }
      return 0;
    }
    const int keepStep = m_step;
    if (!Pause(lk, 250)) return 0;
    m_retryCount = 0;
    if (!CommSendStep(lk, kStepAliveAnswer, 0)) return EndRequest(lk, 224);
    m_step = keepStep;  // the alive answer does not change the step of a request
    if (!Pause(lk, 250)) return 0;
    CommMsgQueInit(kQueSendHead);
    return 0;
  }

  if (success) {
    switch (step) {
      case kStepWake:
        m_version.PbxType = m_decoded.pbxType;
        CommTimmerThreadEnd();
        CommMsgQueInit(kQueHeads);
        m_retryCount = 0;
        if (!Pause(lk, 300)) return 0;
        if (!CommSendStep(lk, kStepPassword, m_connTimeout)) return CommErrDisconnect(lk, false);
        return 0;
      case kStepPassword:
        CommTimmerThreadEnd();
        m_retryCount = 0;
        if (!Pause(lk, 300)) return 0;
        if (!CommSendStep(lk, kStepVersion, m_connTimeout)) return CommErrDisconnect(lk, false);
        return 0;
      case kStepVersion: {
        m_version.VersionCode = m_decoded.versionCode;
        m_version.VersionText = m_decoded.text;
        m_version.VersionDetail = m_decoded.detail;
        CommTimmerThreadEnd();
        if (!Pause(lk, 300)) return 0;
        return EndRequest(lk, r);
      }
      case kStepBootVersion:
        m_version.VersionDetail = m_decoded.text;
        return EndRequest(lk, 0);
      case kStepShow:
      case kStepTrace:
        // The command is taken: wait for the first block with the connection time-out.
        CommTimmerThreadEnd();
        m_retryCount = 0;
        m_codec.AcceptCommand(step);
        if (step == kStepShow) {
          m_answerText.clear();
          m_answerLineEnds.clear();
          m_showMap.clear();
        }
        m_step = step == kStepShow ? kStepShowAck : kStepTraceAck;
        if (!CommTimmerThreadStart(lk, m_step, m_connTimeout)) return EndRequest(lk, COMM_ERR_COMMUNICATION);
        m_result = 0;
        m_answerResult = 0;
        if (step == kStepShow) {
          NotifyWith(lk, m_message, 0, 0);
          return 0;
        }
        return 0;
      case kStepShowAck:
      case kStepTraceAck:
        return BlockDone(lk, step);
      case kStepDownloadStart:
        CommTimmerThreadEnd();
        m_retryCount = 0;
        m_downloadFrames.clear();
        if (!CommSendStep(lk, kStepDownloadData, m_connTimeout)) return EndRequest(lk, COMM_ERR_COMMUNICATION);
        return 0;
      case kStepDownloadData: {
        CommTimmerThreadEnd();
        m_retryCount = 0;
        ++m_downloadIndex;
        if (m_downloadIndex < m_downloadFrames.size()) {
          if (!CommSendStep(lk, kStepDownloadData, m_connTimeout)) return EndRequest(lk, COMM_ERR_COMMUNICATION);
          const DWORD sent = static_cast<DWORD>(std::min<std::size_t>(m_downloadIndex * kDownloadBlock, m_image.size()));
          NotifyWith(lk, WM_COMM_DOWNLOAD_PROGRESS, sent, static_cast<LPARAM>(m_image.size()));
          return 0;
        }
        if (!CommSendStep(lk, kStepDownloadEnd, m_connTimeout)) return EndRequest(lk, COMM_ERR_COMMUNICATION);
        return 0;
      }
      case kStepMemoryRead:
        std::memset(m_memoryData, 0, sizeof m_memoryData);
        std::copy(m_decoded.data.begin(), m_decoded.data.begin() + std::min<std::size_t>(m_decoded.data.size(), kMemoryMax),
                  m_memoryData);
        return EndRequest(lk, 0);
      default:  // edit, download end, model, reset, memory write
        return EndRequest(lk, 0);
    }
  }
  if (step == kStepWake && (r == 168 || r == 172)) return FailRequest(lk, static_cast<int>(Fail::ErrDiscFrame), r);
  if (step == kStepWake && (r == d->timeoutResult || r == COMM_ERR_COMMUNICATION)) {
    return FailRequest(lk, static_cast<int>(Fail::ErrDisc), r);
  }
  if (In(d->ends, r)) return FailRequest(lk, static_cast<int>(d->refusal), r);
  if (In(d->resend, r)) {
    if (step == kStepShowAck || step == kStepTraceAck) m_ackStatus = m_decoded.ackStatus;
    const int rc = CommRetryCntCheck(lk);
    if (rc < 0) return 0;
    if (rc == 0) {
      return FailRequest(lk, static_cast<int>(d->exhausted), d->exhausted175 ? COMM_ERR_COMMUNICATION : r);
    }
    if (!CommSendStep(lk, step, StepTimeout(step))) return FailRequest(lk, static_cast<int>(d->failure), COMM_ERR_COMMUNICATION);
    return 0;
  }
  if (r == d->badLength || r == d->badCheck) {
    // The PBX is asked for its answer again; the step's time-out goes on. The reports count
    // against the same retry limit as the PBX's own: an answer that is always refused (a
    // version answer without its detail, say) ends with its own code instead of being asked
    // for again until the time-out.
    CommMsgQueInit(kQueHeads);
    const BYTE errClass = m_errClass;
    const BYTE errCmd = m_errCmd;
    const int rc = CommRetryCntCheck(lk);
    if (rc < 0) return 0;
    if (rc == 0) return FailRequest(lk, static_cast<int>(d->exhausted), r);
    if (step == kStepShowAck || step == kStepTraceAck) m_ackStatus = 0;
    if (!CommSendReport(lk, r == d->badCheck, errClass, errCmd, 0)) {
      return FailRequest(lk, static_cast<int>(d->failure), COMM_ERR_COMMUNICATION);
    }
    return 0;
  }
  if (r == d->timeoutResult) return CommTimeOutRetry(lk, step);
  return FailRequest(lk, static_cast<int>(d->failure), COMM_ERR_COMMUNICATION);
}

int CClsRequestMachine::BlockDone(Lock& lk, int step) {
  const bool show = step == kStepShowAck;
  const CClsFrameCodec::SDecoded& d = m_decoded;
  const long first = static_cast<long>(m_answerLineEnds.size());
  if (show) {
    const std::size_t base = m_answerText.size();
    m_answerText += d.lineText;
    for (const std::size_t end : d.lineEnds) m_answerLineEnds.push_back(base + end);
    // Blocks come in line order: the map grows at its end.
    if (!m_showMap.empty() && m_showMap.back().first == first) {
      m_showMap.back().second = static_cast<int>(d.lineEnds.size());
    } else {
      m_showMap.emplace_back(first, static_cast<int>(d.lineEnds.size()));
    }
  } else {
    m_trace.insert(m_trace.end(), d.data.begin(), d.data.end());
  }
  const bool stop = show ? m_stopShow : m_stopTrace;
  const bool last = !d.moreBlocks || stop;
  m_ackStatus = stop ? 0x10 : 0;
  m_retryCount = 0;
  CommTimmerThreadEnd();
  if (last) {
    if (!CommSendStep(lk, step, 0)) return EndRequest(lk, COMM_ERR_COMMUNICATION);
    const int result = stop ? COMM_RESULT_STOPPED : 0;
    if (!EndRequest(lk, result)) return 0;
    m_wParam = show ? 2 : 0;
    m_lParam = show ? first : 0;
    return 1;
  }
  if (!CommSendStep(lk, step, m_connTimeout)) return EndRequest(lk, COMM_ERR_COMMUNICATION);
  if (show) NotifyWith(lk, m_message, 1, first);
  return 0;
}

int CClsRequestMachine::CommTimeOutRetry(Lock& lk, int step) {
  if (!Pause(lk, 30)) return 0;
  if (m_device && !m_device->IsUsb()) m_device->ClearReassembly();
  const int timeoutResult = m_result;
  const int rc = CommRetryCntCheck(lk);
  if (rc < 0) return 0;
  const Fail failure = IsConnectStep(step) ? Fail::ErrDiscFrame : Fail::End;
  if (rc == 0) return FailRequest(lk, static_cast<int>(failure), timeoutResult);
  BYTE cls = 0, cmd = 0;
  if (!CClsFrameCodec::AwaitedAnswer(step, cls, cmd)) return FailRequest(lk, static_cast<int>(failure), timeoutResult);
  const DWORD polls = step == kStepDownloadStart ? 3000 : m_connTimeout;
  if (!CommSendReport(lk, true, cls, cmd, polls)) return CommErrDisconnect(lk, false);
  return 0;
}

int CClsRequestMachine::ModemStepDone(Lock& lk, int step) {
  const int r = m_result;
  if (step == kStepMdmEscape || step == kStepMdmOnHook) {
    if (r == 0 && step == kStepMdmEscape) {
      CommMsgQueInit(kQueHeads);
      CommTimmerThreadEnd();
      if (CommSendStep(lk, kStepMdmOnHook, StepTimeout(kStepMdmOnHook))) return 0;
      return HangUpDone(lk, 222);
    }
    if (r == 0) {
      CommMsgQueInit(kQueHeads);
      return HangUpDone(lk, 0);
    }
    return HangUpDone(lk, step == kStepMdmOnHook ? 222 : 0);
  }
  if (r != 0) {
    // Any failed modem step closes the device and ends the request with its code.
    CommTimmerThreadEnd();
    CloseDeviceNow(lk);
    return EndRequest(lk, r);
  }
  CommTimmerThreadEnd();
  CommMsgQueInit(kQueHeads);
  switch (step) {
    case kStepMdmInitialize:
      m_modemInitialised = true;
      return EndRequest(lk, 0);
    case kStepMdmOffHook:
      if (!Pause(lk, 1000)) return 0;
      if (!CommSendStep(lk, kStepMdmOnline, StepTimeout(kStepMdmOnline))) {
        CloseDeviceNow(lk);
        return EndRequest(lk, 218);
      }
      return 0;
    case kStepMdmInit:
      if (!Pause(lk, 1000)) return 0;
      if (!CommSendStep(lk, kStepMdmDial, StepTimeout(kStepMdmDial))) {
        CloseDeviceNow(lk);
        return EndRequest(lk, 220);
      }
      return 0;
    case kStepMdmDial:
    case kStepMdmOnline:
      m_modemInitialised = true;
      if (!Pause(lk, 1000)) return 0;
      if (!CommSendStep(lk, kStepWake, m_connTimeout)) {
        CloseDeviceNow(lk);
        return EndRequest(lk, COMM_ERR_COMMUNICATION);
      }
      return 0;
    default:
      return 0;
  }
}

int CClsRequestMachine::StartModemDialogue(Lock& lk) {
  m_connState = kConnModemSetup;
  if (m_device) m_device->ClearReassembly();
  int step = 0;
  int missing = 0;
  if (m_initialiseOnly) {
    if (m_info.ModemInitString[0] == 0) missing = COMM_ERR_NO_INIT_STRING;
    step = kStepMdmInitialize;
  } else if (m_modemInitialised) {
    step = m_info.PhoneNumber[0] ? kStepMdmDial : kStepMdmOffHook;
  } else {
    if (m_info.PhoneNumber[0] == 0) missing = COMM_ERR_NO_PHONE_NUMBER;
    step = kStepMdmInit;
  }
  if (missing || !CommSendStep(lk, step, StepTimeout(step))) {
    const int result = missing ? missing : m_result.load();
    CloseDeviceNow(lk);
    if (EndRequest(lk, result)) Notify(lk);
  }
  return 1;
}

// ---------------------------------------------------------------------------------------------
// The interface

int CClsRequestMachine::CommSetMainWnd(HWND wnd) {
  Lock lk(m_lock);
  m_mainWnd = wnd;
  return 1;
}

void CClsRequestMachine::CommWinHandleClear() {
  Lock lk(m_lock);
  m_requestWnd = 0;
  m_nextEdit = SNextEdit{};  // its window is forgotten: no edit starts on its behalf
}

bool CClsRequestMachine::DemandCheck(Lock& lk) {
  // Another request under way, also in the pauses between its steps: refused with 175. The
  // refusal is handed to the caller's Answer; the running request's own result is not touched.
  if (m_requestRunning || (m_timerState == kTimerRunning && m_timerStep != kStepDisconnect)) {
    m_answerResult = COMM_ERR_COMMUNICATION;
    return false;
  }
  m_result = 0;
  m_answerResult = 0;
  // A request of the caller's own: what a chain of edits left is over.
  m_nextEdit = SNextEdit{};
  m_answersAhead = 0;
  if (m_connState == kConnNone) {
    m_result = m_answerResult = COMM_ERR_COMMUNICATION;
    return false;
  }
  if (m_timerState != kTimerIdle) {
    const bool running = m_timerState == kTimerRunning;
    CommTimmerThreadEnd();
    if (running) Settle(lk, 30);
  }
  CommMsgQueInit(kQueAll);
  m_retryCount = 0;
  if (m_device && !m_device->IsUsb()) m_device->ClearReassembly();
  if (m_connState != kConnUp) return false;
  return true;
}

void CClsRequestMachine::StartRequest(HWND wnd, UINT message) {
  m_requestWnd = wnd;
  m_message = message;
  // The end of a show request is wParam 2 (lParam the last block's first line, or 0).
  m_wParam = message == WM_COMM_SHOWDATA_ANSWER ? 2 : 0;
  m_lParam = 0;
  m_requestRunning = true;
  ++m_requestGen;
}

void CClsRequestMachine::StartFollowingEdit(Lock& lk) {
  if (!m_nextEdit.queued) return;
  SNextEdit next = std::move(m_nextEdit);
  m_nextEdit = SNextEdit{};
  if (next.gen != m_requestGen || m_requestRunning || m_message != WM_COMM_EDITDATA_ANSWER || m_answerResult != 0 ||
      m_errorLatch || m_requestWnd == 0 || m_requestWnd != next.wnd) {
    return;  // the edit before it failed, or its window was replaced: it is dropped unsent
  }
  // The answer just posted is owed to the window ahead of this edit's own.
  const int ahead = m_answersAhead + 1;
  if (DemandCheck(lk)) {
    m_commandText = std::move(next.text);
    m_commandParam = next.param;
    StartRequest(next.wnd, WM_COMM_EDITDATA_ANSWER);
    if (CommSendStep(lk, kStepEdit, StepTimeout(kStepEdit))) {
      m_answersAhead = ahead;
      VRLM_TRACE("comm", "following edit started");
      return;
    }
    m_requestRunning = false;
  }
  // It could not start: its answer, in turn, says so with 175 (a refused request of the window's).
  m_answersAhead = ahead;
  m_answerResult = COMM_ERR_COMMUNICATION;
  m_posts.push_back({next.wnd, WM_COMM_EDITDATA_ANSWER, 0, 0});
}

int CClsRequestMachine::Begin(Lock& lk, int step) {
  if (CommSendStep(lk, step, StepTimeout(step))) {
    KickSends(lk);
    return 1;
  }
  m_requestRunning = false;
  m_result = m_answerResult = COMM_ERR_COMMUNICATION;
  return 0;
}

bool CClsRequestMachine::WaitForHangUp(Lock& lk) {
  // Bounded by the time-outs of its two steps, which end it whatever the modem does.
  const ULONGLONG limit = GetTickCount64() + (StepTimeout(kStepMdmEscape) + StepTimeout(kStepMdmOnHook)) * 10ull + 1000;
  while (m_requestRunning && m_requestWnd == 0 && (m_step == kStepMdmEscape || m_step == kStepMdmOnHook)) {
    if (GetTickCount64() > limit) return false;
    Settle(lk, 20);
  }
  return !m_requestRunning;
}

int CClsRequestMachine::DemandConnect(HWND wnd, const SConnectInfo& info, int initialiseOnly) {
  Lock lk(m_lock);
  // The hang-up of the last connection may still run on the receive thread (a disconnect of a
  // modem line returns before it ends): the connect waits for the line to be free.
  if (m_requestRunning) WaitForHangUp(lk);
  if (m_requestRunning) {
    m_answerResult = COMM_ERR_COMMUNICATION;
    return 0;
  }
  m_result = 0;
  m_answerResult = 0;
  CommMsgQueInit(kQueAll);
  m_version = SVersionInfo{};
  m_retryCount = 0;
  m_errorLatch = false;
  m_nextEdit = SNextEdit{};
  m_answersAhead = 0;
  m_requestWnd = wnd;
  m_message = WM_COMM_CONNECT_ANSWER;
  m_wParam = m_lParam = 0;
  m_info = info;
  m_info.Password[sizeof m_info.Password - 1] = 0;
  m_info.ModemInitString[sizeof m_info.ModemInitString - 1] = 0;
  m_info.PhoneNumber[sizeof m_info.PhoneNumber - 1] = 0;
  m_info.PortName[sizeof m_info.PortName - 1] = 0;
  m_initialiseOnly = initialiseOnly;
  m_modemFailed = false;
  ++m_requestGen;
  switch (info.ConnectKind) {
    case kKindUsb: m_connTimeout = m_settings.timeOutUsb; break;
    case kKindRs232c: m_connTimeout = m_settings.timeOutRs232c; break;
    case kKindModem: m_connTimeout = m_settings.timeOutModem; break;
    default:
      m_result = m_answerResult = COMM_ERR_COMMUNICATION;
      return 0;
  }
  bool reuse = false;
  if (info.ConnectKind == kKindModem) {
    if (!Pause(lk, 1500)) return 0;  // another request took over: this one dials no more
    if (m_connState == kConnUp) {
      m_result = m_answerResult = COMM_ERR_COMMUNICATION;
      Settle(lk, 5000);
      return 0;
    }
    if (initialiseOnly) {
      m_modemInitialised = false;
    } else if (m_modemInitialised && m_connState == kConnModemSetup && m_device && m_device->IsModemLine() &&
               m_device->IsOpen()) {
      reuse = true;
    }
  }
  m_requestRunning = true;
  if (!reuse) {
    const int rc = SetDeviceRoot(lk);
    if (rc != 0) {
      std::shared_ptr<CClsDevice> failed = std::move(m_device);
      m_connState = kConnNone;
      m_requestRunning = false;
      m_result = m_answerResult = rc;
      lk.unlock();
      failed.reset();  // its open failed: nothing runs, but it is let go without the lock
      return 0;
    }
  }
  if (info.ConnectKind == kKindModem) {
    StartModemDialogue(lk);
    KickSends(lk);
    return 1;
  }
  if (!CommSendStep(lk, kStepWake, m_connTimeout)) {
    CloseDeviceNow(lk);
    m_requestRunning = false;
    m_answerResult = m_result;
    return 0;
  }
  KickSends(lk);
  return 1;
}

int CClsRequestMachine::AnswerConnect(int& result, SVersionInfo& info, bool bootVersion) {
  Lock lk(m_lock);
  result = m_answerResult;
  m_answerResult = 0;
  m_result = 0;
  info.PbxType = m_version.PbxType;
  info.VersionCode = m_version.VersionCode;
  const bool ok = bootVersion ? result == 0 : (result >= 0 && result <= 2);
  if (ok) {
    info.VersionText = m_version.VersionText;
    info.VersionDetail = m_version.VersionDetail;
  }
  return ok ? 1 : 0;
}

int CClsRequestMachine::DemandDisConnect(int sendFrame) {
  Lock lk(m_lock);
  m_requestWnd = 0;
  m_nextEdit = SNextEdit{};
  CommMsgQueInit(kQueAll);
  m_retryCount = 0;
  if (m_connState == kConnNone) {
    CloseDevice(lk, m_device);
    return 1;
  }
  CommTimmerThreadEnd();
  m_requestRunning = false;
  ++m_requestGen;
  CommSendDisConnect(lk, sendFrame != 0 && m_lastEndResult < COMM_ERR_COMMUNICATION && m_connState == kConnUp);
  CommDiscconectDevice(lk);
  KickSends(lk);
  return 1;
}

int CClsRequestMachine::DemandVersion(HWND wnd) {
  Lock lk(m_lock);
  if (!DemandCheck(lk)) return 0;
  StartRequest(wnd, WM_COMM_CONNECT_ANSWER);
  return Begin(lk, kStepVersion);
}

int CClsRequestMachine::DemandBootVersion(HWND wnd) {
  Lock lk(m_lock);
  if (!DemandCheck(lk)) return 0;
  StartRequest(wnd, WM_COMM_BOOTVERSION_ANSWER);
  return Begin(lk, kStepBootVersion);
}

int CClsRequestMachine::DemandEditData(HWND wnd, const std::vector<std::string>& lines, BYTE param) {
  Lock lk(m_lock);
  if (!DemandCheck(lk)) return 0;
  std::string text;
  if (!JoinCommandLines(lines, text)) return 0;
  m_commandText = std::move(text);
  m_commandParam = param;
  StartRequest(wnd, WM_COMM_EDITDATA_ANSWER);
  return Begin(lk, kStepEdit);
}

int CClsRequestMachine::DemandEditDataNext(HWND wnd, const std::vector<std::string>& lines, BYTE param) {
  Lock lk(m_lock);
  if (wnd == 0 || !m_requestRunning || m_message != WM_COMM_EDITDATA_ANSWER || m_requestWnd != wnd ||
      m_nextEdit.queued || m_connState != kConnUp) {
    return 0;
  }
  std::string text;
  if (!JoinCommandLines(lines, text)) return 0;
  m_nextEdit.queued = true;
  m_nextEdit.wnd = wnd;
  m_nextEdit.gen = m_requestGen;
  m_nextEdit.text = std::move(text);
  m_nextEdit.param = param;
  return 1;
}

int CClsRequestMachine::DemandShowData(HWND wnd, const std::vector<std::string>& lines, int param) {
  Lock lk(m_lock);
  if (!DemandCheck(lk)) return 0;
  std::string text;
  if (!JoinCommandLines(lines, text)) return 0;
  m_commandText = std::move(text);
  m_commandParam = static_cast<BYTE>(param & 0xFF);
  m_answerText.clear();
  m_answerLineEnds.clear();
  m_showMap.clear();
  m_stopShow = false;
  StartRequest(wnd, WM_COMM_SHOWDATA_ANSWER);
  return Begin(lk, kStepShow);
}

int CClsRequestMachine::DemandStop(bool show) {
  Lock lk(m_lock);
  if (m_connState != kConnUp) return 0;
  (show ? m_stopShow : m_stopTrace) = true;
  return 1;
}

int CClsRequestMachine::AnswerShowData(int& result, std::vector<std::string>& lines, long firstLine) {
  Lock lk(m_lock);
  result = m_answerResult;
  m_answerResult = 0;
  m_result = 0;
  lines.clear();
  const auto it = std::lower_bound(m_showMap.begin(), m_showMap.end(), firstLine,
                                   [](const std::pair<long, int>& e, long line) { return e.first < line; });
  if (it == m_showMap.end() || it->first != firstLine || it->second <= 0 || firstLine < 0) return 0;
  const std::size_t from = static_cast<std::size_t>(firstLine);
  const std::size_t to = std::min(m_answerLineEnds.size(), from + static_cast<std::size_t>(it->second));
  if (from >= to) return 0;
  lines.reserve(to - from);
  for (std::size_t i = from; i < to; ++i) {
    const std::size_t begin = i == 0 ? 0 : m_answerLineEnds[i - 1];
    lines.emplace_back(m_answerText, begin, m_answerLineEnds[i] - begin);
  }
  return (result == 0 || result == 1) ? 1 : 0;
}

int CClsRequestMachine::DemandDownLoad(HWND wnd, int param, DWORD length, const BYTE* image, WORD sum) {
  Lock lk(m_lock);
  if (!DemandCheck(lk)) return 0;
  if (length == 0 || image == nullptr) return 0;
  m_image.assign(image, image + length);
  m_downloadFrames.clear();
  m_downloadIndex = 0;
  m_downloadParam = static_cast<BYTE>(param & 0xFF);
  m_downloadSum = sum;
  StartRequest(wnd, WM_COMM_DOWNLOAD_ANSWER);
  return Begin(lk, kStepDownloadStart);
}

int CClsRequestMachine::DemandMemoryWrite(HWND wnd, DWORD address, int length, const BYTE* data) {
  Lock lk(m_lock);
  if (!DemandCheck(lk)) return 0;
  if (length < 0 || length > kMemoryMax || (length > 0 && data == nullptr)) return 0;
  m_memoryAddress = address;
  m_memoryLength = length;
  std::memset(m_memoryData, 0, sizeof m_memoryData);
  if (length > 0) std::memcpy(m_memoryData, data, static_cast<std::size_t>(length));
  StartRequest(wnd, WM_COMM_MEMORYWRITE_ANSWER);
  return Begin(lk, kStepMemoryWrite);
}

int CClsRequestMachine::DemandMemoryRead(HWND wnd, DWORD address, int length) {
  Lock lk(m_lock);
  if (!DemandCheck(lk)) return 0;
  // A read of length 0 is refused before anything is sent: its answer can never be valid.
  if (length <= 0 || length > kMemoryMax) return 0;
  m_memoryAddress = address;
  m_memoryLength = length;
  std::memset(m_memoryData, 0, sizeof m_memoryData);
  StartRequest(wnd, WM_COMM_MEMORYREAD_ANSWER);
  return Begin(lk, kStepMemoryRead);
}

int CClsRequestMachine::AnswerMemoryRead(int& result, BYTE* data) {
  Lock lk(m_lock);
  result = m_answerResult;
  m_answerResult = 0;
  m_result = 0;
  if (result == 0 && data) std::memcpy(data, m_memoryData, sizeof m_memoryData);
  return result == 0 ? 1 : 0;
}

int CClsRequestMachine::DemandTraceData(HWND wnd) {
  Lock lk(m_lock);
  if (!DemandCheck(lk)) return 0;
  m_trace.clear();
  m_showMap.clear();
  m_stopTrace = false;
  StartRequest(wnd, WM_COMM_TRACEDATA_ANSWER);
  return Begin(lk, kStepTrace);
}

int CClsRequestMachine::AnswerTraceData(int& result, BYTE* buffer, DWORD* count) {
  Lock lk(m_lock);
  result = m_answerResult;
  m_answerResult = 0;
  m_result = 0;
  const std::size_t n = std::min(m_trace.size(), kTraceBufferSize);
  if (buffer && n) std::memcpy(buffer, m_trace.data(), n);
  if (count) *count = static_cast<DWORD>(n);
  return (result == 0 || result == 1) ? 1 : 0;
}

int CClsRequestMachine::DemandReset(HWND wnd, int kind) {
  Lock lk(m_lock);
  if (!DemandCheck(lk)) return 0;
  m_resetKind = static_cast<BYTE>(kind & 0xFF);
  StartRequest(wnd, WM_COMM_RESET_ANSWER);
  return Begin(lk, kStepReset);
}

int CClsRequestMachine::DemandModelSetting(HWND wnd, BYTE model) {
  Lock lk(m_lock);
  if (!DemandCheck(lk)) return 0;
  m_model = model;
  StartRequest(wnd, WM_COMM_MODELSETTING_ANSWER);
  return Begin(lk, kStepModel);
}

int CClsRequestMachine::AnswerPlain(int& result) {
  Lock lk(m_lock);
  if (m_answersAhead > 0) {
    // An answer of success with a following edit behind it; the running edit's result stays.
    --m_answersAhead;
    result = 0;
    return 1;
  }
  result = m_answerResult;
  m_answerResult = 0;
  m_result = 0;
  return result == 0 ? 1 : 0;
}

// ---------------------------------------------------------------------------------------------
// Devices and the log

void CClsRequestMachine::DeviceDeliver(const BYTE* data, std::size_t count, int error) {
  if (error) {
    // A device error while the request already failed is not reported again.
    if (m_result == COMM_ERR_COMMUNICATION) return;
  } else {
    if (!data || count == 0) return;
    m_codec.PushReceived(data, count);
  }
  // Handled here, on the thread that read it, and the next frame written from here too.
  {
    Lock lk(m_lock);
    HandleEvent(lk, 0, error);
  }
  FlushSends();
}

bool CClsRequestMachine::DeviceInModemStep() const { return IsModemStep(m_step.load()); }

void CClsRequestMachine::DeviceLineFailed() { m_modemFailed = true; }

void CClsRequestMachine::DeviceLog(int type, const BYTE* data, std::size_t count, DWORD value) {
  if (m_log.Queue(type, data, count, value)) m_logThread->PostThreadMessage(WM_COMM_LOG, static_cast<WPARAM>(type), value);
}

void CClsRequestMachine::DeviceUsbEvent(int kind, BYTE event, DWORD value) {
  if (m_log.QueueUsbEvent(kind, event, value)) m_logThread->PostThreadMessage(WM_COMM_LOG, 3, value);
}

void CClsRequestMachine::OnLog() { m_log.WriteOne(&ReadDiskLen); }

void CClsRequestMachine::SetTestPort(ISerialPort* port) {
  Lock lk(m_lock);
  m_testPort = port;
}
