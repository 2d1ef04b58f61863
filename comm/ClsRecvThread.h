// Worker thread of the communication library that handles what the devices report by message
// (device failures, failed sends: WM_COMM_RECEIVE), runs the answer time-out (it sleeps to the
// deadline; WM_COMM_TIMER wakes it when the deadline moves earlier) and closes the devices that a
// handler on their own thread let go (WM_COMM_CLOSE).
#pragma once

#include "comm/ClsDevice.h"
#include "comm/ClsRequestMachine.h"
#include "comm/CommMessages.h"
#include "platform/base/WorkerThread.h"

class CClsRecvThread : public WorkerThread {
 public:
  explicit CClsRecvThread(CClsRequestMachine& machine) : m_machine(machine) {}
  ~CClsRecvThread() override { Stop(); }

 protected:
  DWORD Run() override {
    CLinkThread link(nullptr);
    MSG msg;
    for (;;) {
      while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT || StopRequested()) return 0;
        if (msg.message == WM_COMM_RECEIVE) m_machine.OnReceive(msg.wParam, msg.lParam);
        if (msg.message == WM_COMM_CLOSE) m_machine.OnCloseDevices();
      }
      if (StopRequested()) return 0;
      const DWORD wait = m_machine.OnTimerDue();
      MsgWaitForMultipleObjects(0, nullptr, wait);
    }
  }

 private:
  CClsRequestMachine& m_machine;
};
