// CClsCommunication: the exported face of the communication library; every call goes to the
// request machine, and no exception leaves the library.
#include "comm/ClsCommunication.h"

#include "comm/ClsRequestMachine.h"

#include <new>

namespace {
// Runs one call into the request machine and turns any exception into 0, the same value most calls
// give when there is no machine. The callable runs before Guard returns, so the lambdas below may
// capture their parameters by reference. It must return something that converts to int.
template <typename Fn>
int Guard(Fn&& fn) noexcept {
  try {
    return fn();
  } catch (...) {
    return 0;
  }
}
}  // namespace

// An exception while the machine is made leaves the object usable but empty: each method tests
// m_machine first and gives its fixed answer without it.
CClsCommunication::CClsCommunication() {
  try {
    m_machine = std::make_unique<CClsRequestMachine>();
  } catch (...) {
    m_machine.reset();
  }
}

CClsCommunication::~CClsCommunication() = default;

int CClsCommunication::CommSetMainWnd(HWND mainWnd) {
  return m_machine ? Guard([&] { return m_machine->CommSetMainWnd(mainWnd); }) : 0;
}

// The lambda returns a 0 that nobody reads, because Guard needs an int from it.
void CClsCommunication::CommWinHandleClear() {
  if (m_machine) Guard([&] {
      m_machine->CommWinHandleClear();
      return 0;
    });
}

// Only starts the request. The outcome is fetched with AnswerConnect once the window has received
// WM_COMM_CONNECT_ANSWER, as the benchmark does.
int CClsCommunication::DemandConnect(HWND wnd, SConnectInfo info, int initialiseOnly) {
  return m_machine ? Guard([&] { return m_machine->DemandConnect(wnd, info, initialiseOnly); }) : 0;
}

// `result` is set before the machine is tested, so the caller never reads an old value. A result
// of 0 therefore proves nothing by itself: with no machine both it and the return value are 0, so
// test the return value first.
int CClsCommunication::AnswerConnect(int& result, SVersionInfo& info) {
  result = 0;
  return m_machine ? Guard([&] { return m_machine->AnswerConnect(result, info, false); }) : 0;
}

// Without a machine the answer is 1, unlike the other calls, but an exception still gives 0. The
// window handle is not used.
int CClsCommunication::DemandDisConnect(HWND /*wnd*/, int sendFrame) {
  return m_machine ? Guard([&] { return m_machine->DemandDisConnect(sendFrame); }) : 1;
}

int CClsCommunication::DemandVersion(HWND wnd) {
  return m_machine ? Guard([&] { return m_machine->DemandVersion(wnd); }) : 0;
}

// Version answers share the machine's AnswerConnect; the last argument is false here and true for
// the boot version.
int CClsCommunication::AnswerVersion(int& result, SVersionInfo& info) {
  result = 0;
  return m_machine ? Guard([&] { return m_machine->AnswerConnect(result, info, false); }) : 0;
}

int CClsCommunication::DemandBootVersion(HWND wnd) {
  return m_machine ? Guard([&] { return m_machine->DemandBootVersion(wnd); }) : 0;
}

int CClsCommunication::AnswerBootVersion(int& result, SVersionInfo& info) {
  result = 0;
  return m_machine ? Guard([&] { return m_machine->AnswerConnect(result, info, true); }) : 0;
}

int CClsCommunication::DemandEditData(HWND wnd, const std::vector<std::string>& lines, BYTE param) {
  return m_machine ? Guard([&] { return m_machine->DemandEditData(wnd, lines, param); }) : 0;
}

int CClsCommunication::DemandEditDataNext(HWND wnd, const std::vector<std::string>& lines, BYTE param) {
  return m_machine ? Guard([&] { return m_machine->DemandEditDataNext(wnd, lines, param); }) : 0;
}

int CClsCommunication::AnswerEditData(int& result) {
  result = 0;
  return m_machine ? Guard([&] { return m_machine->AnswerPlain(result); }) : 0;
}

int CClsCommunication::DemandShowData(HWND wnd, const std::vector<std::string>& lines, int param) {
  return m_machine ? Guard([&] { return m_machine->DemandShowData(wnd, lines, param); }) : 0;
}

// Show and trace are stopped through the same DemandStop: true stops the show, false the trace.
int CClsCommunication::DemandStopShowData() {
  return m_machine ? Guard([&] { return m_machine->DemandStop(true); }) : 0;
}

// Called once for each block: the benchmark passes the message's lParam as `firstLine` and goes on
// until wParam is 2 or `result` is not 0.
int CClsCommunication::AnswerShowData(int& result, std::vector<std::string>& lines, long firstLine) {
  result = 0;
  return m_machine ? Guard([&] { return m_machine->AnswerShowData(result, lines, firstLine); }) : 0;
}

int CClsCommunication::DemandDownLoad(HWND wnd, int param, DWORD length, const BYTE* image, WORD sum) {
  return m_machine ? Guard([&] { return m_machine->DemandDownLoad(wnd, param, length, image, sum); }) : 0;
}

// Download, edit, memory write, reset and model setting all fetch their outcome through
// AnswerPlain, which hands back a result and no data.
int CClsCommunication::AnswerDownLoad(int& result) {
  result = 0;
  return m_machine ? Guard([&] { return m_machine->AnswerPlain(result); }) : 0;
}

int CClsCommunication::DemandMemoryWrite(HWND wnd, DWORD address, int length, const BYTE* data) {
  return m_machine ? Guard([&] { return m_machine->DemandMemoryWrite(wnd, address, length, data); }) : 0;
}

int CClsCommunication::AnswerMemoryWrite(int& result) {
  result = 0;
  return m_machine ? Guard([&] { return m_machine->AnswerPlain(result); }) : 0;
}

int CClsCommunication::DemandMemoryRead(HWND wnd, DWORD address, int length) {
  return m_machine ? Guard([&] { return m_machine->DemandMemoryRead(wnd, address, length); }) : 0;
}

// No size comes with `data`; the length was given earlier, to DemandMemoryRead.
int CClsCommunication::AnswerMemoryRead(int& result, BYTE* data) {
  result = 0;
  return m_machine ? Guard([&] { return m_machine->AnswerMemoryRead(result, data); }) : 0;
}

int CClsCommunication::DemandTraceData(HWND wnd) {
  return m_machine ? Guard([&] { return m_machine->DemandTraceData(wnd); }) : 0;
}

int CClsCommunication::DemandStopTraceData() {
  return m_machine ? Guard([&] { return m_machine->DemandStop(false); }) : 0;
}

// Only `result` is preset here. Without a machine, `buffer` and `*count` keep what the caller had
// in them.
int CClsCommunication::AnswerTraceData(int& result, BYTE* buffer, DWORD* count) {
  result = 0;
  return m_machine ? Guard([&] { return m_machine->AnswerTraceData(result, buffer, count); }) : 0;
}

int CClsCommunication::DemandReset(HWND wnd, int kind) {
  return m_machine ? Guard([&] { return m_machine->DemandReset(wnd, kind); }) : 0;
}

int CClsCommunication::AnswerReset(int& result) {
  result = 0;
  return m_machine ? Guard([&] { return m_machine->AnswerPlain(result); }) : 0;
}

int CClsCommunication::DemandModelSetting(HWND wnd, BYTE model) {
  return m_machine ? Guard([&] { return m_machine->DemandModelSetting(wnd, model); }) : 0;
}

int CClsCommunication::AnswerModelSetting(int& result) {
  result = 0;
  return m_machine ? Guard([&] { return m_machine->AnswerPlain(result); }) : 0;
}
