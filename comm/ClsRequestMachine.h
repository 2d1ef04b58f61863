// The request machine behind CClsCommunication: the steps of every request, their time-outs and
// retries, the connect, modem and disconnect sequences, and who runs them: an answer is handled,
// and the next frame written, on the thread that read it (a device's reader, the USB access
// library's receive thread); the receive thread takes what a device reports by message, the
// time-out (a deadline it sleeps to) and the closing of a device; the send thread writes what a
// caller's request starts when the device would block its thread; the log thread writes the log.
#pragma once

#include "comm/ClsCommLog.h"
#include "comm/ClsCommunication.h"
#include "comm/ClsDevice.h"
#include "comm/ClsFrameCodec.h"
#include "comm/CommDefs.h"
#include "comm/CommTypes.h"
#include "platform/base/Sync.h"
#include "platform/base/Types.h"

#include <atomic>
#include <deque>
#include <utility>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class CClsSendThread;
class CClsRecvThread;
class CClsLogoutThread;

// Settings of the COMM key (polls of 10 ms, ms, count).
struct SCommSettings {
  DWORD timeOutRs232c = 3000;
  DWORD timeOutUsb = 3000;
  DWORD timeOutModem = 3000;
  DWORD retryMax = 3;
  DWORD retryBT = 1000;
  std::string usbHardId;
};

class CClsRequestMachine : public IDeviceOwner {
 public:
  CClsRequestMachine();
  ~CClsRequestMachine() override;
  CClsRequestMachine(const CClsRequestMachine&) = delete;
  CClsRequestMachine& operator=(const CClsRequestMachine&) = delete;

  // ---- The interface of CClsCommunication.
  int CommSetMainWnd(HWND wnd);
  void CommWinHandleClear();
  int DemandConnect(HWND wnd, const SConnectInfo& info, int initialiseOnly);
  int AnswerConnect(int& result, SVersionInfo& info, bool bootVersion);
  int DemandDisConnect(int sendFrame);
  int DemandVersion(HWND wnd);
  int DemandBootVersion(HWND wnd);
  int DemandEditData(HWND wnd, const std::vector<std::string>& lines, BYTE param);
  int DemandEditDataNext(HWND wnd, const std::vector<std::string>& lines, BYTE param);
  int DemandShowData(HWND wnd, const std::vector<std::string>& lines, int param);
  int DemandStop(bool show);
  int AnswerShowData(int& result, std::vector<std::string>& lines, long firstLine);
  int DemandDownLoad(HWND wnd, int param, DWORD length, const BYTE* image, WORD sum);
  int DemandMemoryWrite(HWND wnd, DWORD address, int length, const BYTE* data);
  int DemandMemoryRead(HWND wnd, DWORD address, int length);
  int AnswerMemoryRead(int& result, BYTE* data);
  int DemandTraceData(HWND wnd);
  int AnswerTraceData(int& result, BYTE* buffer, DWORD* count);
  int DemandReset(HWND wnd, int kind);
  int DemandModelSetting(HWND wnd, BYTE model);
  int AnswerPlain(int& result);  // edit, download, memory write, reset, model setting

  // ---- Worker thread entry points.
  void OnSend();
  void OnReceive(WPARAM step, LPARAM error);
  // Runs an expired time-out; the ms until the deadline (INFINITE when none runs). The receive
  // thread sleeps that long unless a message comes.
  DWORD OnTimerDue();
  void OnCloseDevices();  // closes the devices that a handler on their own thread let go
  void OnLog();

  // ---- IDeviceOwner.
  void DeviceDeliver(const BYTE* data, std::size_t count, int error) override;
  bool DeviceInModemStep() const override;
  void DeviceLineFailed() override;
  void DeviceLog(int type, const BYTE* data, std::size_t count, DWORD value) override;
  void DeviceUsbEvent(int kind, BYTE event, DWORD value) override;

  // Test hook: the serial and modem devices use this port instead of opening one by name.
  void SetTestPort(ISerialPort* port);

  // The USB device's receive callback reaches the machine through the process-wide instance.
  static CClsRequestMachine* Instance();
  CClsCommLog& Log() { return m_log; }
  const SCommSettings& Settings() const { return m_settings; }

 private:
  using Lock = std::unique_lock<std::mutex>;
  struct SPendingFrame {
    int step;
    CommFrame frame;
  };

  // Common refusal rules of the Demand methods; true when the request may start.
  bool DemandCheck(Lock& lk);
  void StartRequest(HWND wnd, UINT message);
  // Starts the edit queued behind the request that just ended (DemandEditDataNext) when that
  // request was the edit it follows and ended with success; else drops it. Its frame is queued
  // for the caller's flush, ahead of the answer that Notify queued.
  void StartFollowingEdit(Lock& lk);
  int Begin(Lock& lk, int step);  // the first step of a request; 0 when it could not start
  // Pauses with the lock released (the frames queued before it go out first); false when
  // another request took over meanwhile.
  [[nodiscard]] bool Pause(Lock& lk, DWORD ms);
  // A pause only to let a device or a thread settle: what follows runs whoever holds the
  // request by then.
  void Settle(Lock& lk, DWORD ms);

  // What a device thread or the receive thread reports: an arrival (step 0), a device failure
  // (step 0, error), a failed send of `step`.
  void HandleEvent(Lock& lk, int step, int error);
  // Writes the queued frames, in order, with the lock released (one thread at a time).
  void FlushSends();
  // Has the queued frames written: by this thread when it is one of the link's own or the device
  // writes without blocking, else by the send thread.
  void KickSends(Lock& lk);
  // Closes a device with the lock released; a handler on the device's own thread hands the
  // close to the receive thread instead (a thread cannot wait for its own end).
  void CloseDevice(Lock& lk, std::shared_ptr<CClsDevice> device);

  // Step operations.
  bool CommSendStep(Lock& lk, int step, DWORD polls, bool fresh = false);
  bool CommSendReport(Lock& lk, bool checkError, BYTE cls, BYTE cmd, DWORD polls);
  bool CommTimmerThreadStart(Lock& lk, int step, DWORD polls);
  void CommTimmerThreadEnd();
  void CommMsgQueInit(int kind) { m_codec.MsgQueInit(kind); }
  int CommRetryCntCheck(Lock& lk);  // 1 resend, 0 retries used up, -1 the request was replaced
  int CommRecvData(Lock& lk, int step);
  int CommTimeOutRetry(Lock& lk, int step);
  int CommErrDisconnect(Lock& lk, bool sendFrame);
  void CommSendDisConnect(Lock& lk, bool sendFrame);
  void CommDiscconectDevice(Lock& lk);
  void CloseDeviceNow(Lock& lk);
  int SetDeviceRoot(Lock& lk);
  int EndRequest(Lock& lk, int result);
  int FailRequest(Lock& lk, int how, int result);
  int StartModemDialogue(Lock& lk);
  int ModemStepDone(Lock& lk, int step);
  int HangUpDone(Lock& lk, int result);
  // Waits, with the lock released, while the hang-up that a disconnect started runs; true when
  // no request runs any more.
  bool WaitForHangUp(Lock& lk);
  int BlockDone(Lock& lk, int step);
  void Notify(Lock& lk);
  void NotifyWith(Lock& lk, UINT message, WPARAM wParam, LPARAM lParam);
  DWORD StepTimeout(int step) const;
  void PostReceive(int step, int result);
  void LoadSettings();

  SCommSettings m_settings;
  CClsFrameCodec m_codec;
  CClsCommLog m_log;

  std::mutex m_lock;  // guards everything below
  std::shared_ptr<CClsDevice> m_device;
  ISerialPort* m_testPort = nullptr;
  struct SPost {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
  };
  std::deque<SPendingFrame> m_sendQueue;  // frames built by the steps, not yet written
  std::vector<SPost> m_posts;             // answers to post once the frames are out
  std::vector<SPost> m_postsOut;          // the answers the writer posts (FlushSends' own)
  bool m_sending = false;                 // a thread is writing the queue
  CommFrame m_sendingFrame;               // the frame being written (the writer's own)
  std::vector<std::shared_ptr<CClsDevice>> m_closing;  // closes handed to the receive thread
  CClsFrameCodec::SDecoded m_decoded;     // the answer the handler runs on
  CommFrame m_headRoom;                   // the room of the last frame handled (HandleEvent)
  HWND m_requestWnd = 0;
  HWND m_mainWnd = 0;
  UINT m_message = 0;
  WPARAM m_wParam = 0;
  LPARAM m_lParam = 0;
  std::atomic<int> m_connState{0};
  std::atomic<int> m_result{0};   // result of the running step
  int m_answerResult = 0;          // result of the last notification, handed over by Answer
  int m_lastEndResult = 0;         // result the last request ended with
  std::atomic<int> m_step{0};
  SConnectInfo m_info{};
  int m_initialiseOnly = 0;
  DWORD m_connTimeout = 3000;
  bool m_errorLatch = false;
  bool m_modemInitialised = false;
  std::atomic<bool> m_modemFailed{false};
  bool m_requestRunning = false;
  unsigned m_requestGen = 0;
  int m_retryCount = 0;
  // Error disconnect on a modem line: the hang-up runs first, then the result is posted.
  bool m_hangUpPending = false;
  bool m_hangUpPosts = false;
  int m_hangUpResult = 0;

  // Time-out: a deadline on the tick count that the receive thread sleeps to. It is woken only
  // when an arming moves the deadline before the one it sleeps to; a cancel just sets the state.
  int m_timerState = 0;
  int m_timerStep = 0;
  ULONGLONG m_deadline = 0;
  ULONGLONG m_recvSleepsTo = ~0ULL;

  // The edit queued behind the running one (DemandEditDataNext), and the answers of success
  // posted with a following edit started behind them that their window has not fetched yet:
  // AnswerPlain hands these out first, in the order they were posted.
  struct SNextEdit {
    bool queued = false;
    HWND wnd = 0;
    unsigned gen = 0;  // the request that it follows
    std::string text;
    BYTE param = 0;
  };
  SNextEdit m_nextEdit;
  int m_answersAhead = 0;

  // Bad frame named by the next error report.
  BYTE m_errClass = 0;
  BYTE m_errCmd = 0;
  BYTE m_ackStatus = 0;

  // Request data.
  std::string m_commandText;
  BYTE m_commandParam = 0;
  // The show answer's lines, one after the other, and where each ends: a block's lines are
  // appended without a string of their own each.
  std::string m_answerText;
  std::vector<std::size_t> m_answerLineEnds;
  std::vector<std::pair<long, int>> m_showMap;  // first line -> line count of each block, in order
  bool m_stopShow = false;
  bool m_stopTrace = false;
  bool m_stopping = false;  // the block being acknowledged is the last (stop flag)
  BYTE m_downloadParam = 0;
  WORD m_downloadSum = 0;
  std::vector<BYTE> m_image;
  std::vector<CommFrame> m_downloadFrames;
  std::size_t m_downloadIndex = 0;
  DWORD m_memoryAddress = 0;
  int m_memoryLength = 0;
  BYTE m_memoryData[comm::kMemoryMax] = {};
  std::vector<BYTE> m_trace;
  BYTE m_resetKind = 0;
  BYTE m_model = 0;
  SVersionInfo m_version;

  std::unique_ptr<CClsSendThread> m_sendThread;
  std::unique_ptr<CClsRecvThread> m_recvThread;
  std::unique_ptr<CClsLogoutThread> m_logThread;
};
