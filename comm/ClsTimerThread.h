// Worker thread of the communication library that watches the answer time-out of the current step
// (its one thread message: WM_COMM_TIMER).
#pragma once

#include "comm/ClsRequestMachine.h"
#include "comm/CommMessages.h"
#include "platform/base/WorkerThread.h"

class CClsTimerThread : public WorkerThread {
 public:
  explicit CClsTimerThread(CClsRequestMachine& machine) : m_machine(machine) {}
  ~CClsTimerThread() override { Stop(); }

 protected:
  void OnThreadMessage(UINT msg, WPARAM wParam, LPARAM lParam) override {
    (void)wParam;
    (void)lParam;
    if (msg == WM_COMM_TIMER) m_machine.OnTimer(static_cast<int>(wParam), lParam);
  }

 private:
  CClsRequestMachine& m_machine;
};
