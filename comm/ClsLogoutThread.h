// Worker thread of the communication library that writes the communication log
// (its one thread message: WM_COMM_LOG).
#pragma once

#include "comm/ClsRequestMachine.h"
#include "comm/CommMessages.h"
#include "platform/base/WorkerThread.h"

class CClsLogoutThread : public WorkerThread {
 public:
  explicit CClsLogoutThread(CClsRequestMachine& machine) : m_machine(machine) {}
  ~CClsLogoutThread() override { Stop(); }

 protected:
  void OnThreadMessage(UINT msg, WPARAM wParam, LPARAM lParam) override {
    (void)wParam;
    (void)lParam;
    if (msg == WM_COMM_LOG) m_machine.OnLog();
  }

 private:
  CClsRequestMachine& m_machine;
};
