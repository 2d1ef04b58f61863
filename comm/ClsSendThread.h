// Worker thread of the communication library that writes the frames of a request that a caller's
// thread started, when the device would block that thread (its one thread message: WM_COMM_SEND).
#pragma once

#include "comm/ClsDevice.h"
#include "comm/ClsRequestMachine.h"
#include "comm/CommMessages.h"
#include "platform/base/WorkerThread.h"

class CClsSendThread : public WorkerThread {
 public:
  explicit CClsSendThread(CClsRequestMachine& machine) : m_machine(machine) {}
  ~CClsSendThread() override { Stop(); }

 protected:
  BOOL InitInstance() override {
    m_link = std::make_unique<CLinkThread>(nullptr);
    return TRUE;
  }
  void ExitInstance() override { m_link.reset(); }
  void OnThreadMessage(UINT msg, WPARAM wParam, LPARAM lParam) override {
    (void)wParam;
    (void)lParam;
    if (msg == WM_COMM_SEND) m_machine.OnSend();
  }

 private:
  CClsRequestMachine& m_machine;
  std::unique_ptr<CLinkThread> m_link;
};
