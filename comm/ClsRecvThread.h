// Worker thread of the communication library that decodes what arrived and runs the step handlers
// (its one thread message: WM_COMM_RECEIVE).
#pragma once

#include "comm/ClsRequestMachine.h"
#include "comm/CommMessages.h"
#include "platform/base/WorkerThread.h"

class CClsRecvThread : public WorkerThread {
 public:
  explicit CClsRecvThread(CClsRequestMachine& machine) : m_machine(machine) {}
  ~CClsRecvThread() override { Stop(); }

 protected:
  void OnThreadMessage(UINT msg, WPARAM wParam, LPARAM lParam) override {
    (void)wParam;
    (void)lParam;
    if (msg == WM_COMM_RECEIVE) m_machine.OnReceive(wParam, lParam);
  }

 private:
  CClsRequestMachine& m_machine;
};
