// Worker thread of the communication library that sends the frames of the request steps
// (its one thread message: WM_COMM_SEND).
#pragma once

#include "comm/ClsRequestMachine.h"
#include "comm/CommMessages.h"
#include "platform/base/WorkerThread.h"

class CClsSendThread : public WorkerThread {
 public:
  explicit CClsSendThread(CClsRequestMachine& machine) : m_machine(machine) {}
  ~CClsSendThread() override { Stop(); }

 protected:
  void OnThreadMessage(UINT msg, WPARAM wParam, LPARAM lParam) override {
    (void)wParam;
    (void)lParam;
    if (msg == WM_COMM_SEND) m_machine.OnSend();
  }

 private:
  CClsRequestMachine& m_machine;
};
