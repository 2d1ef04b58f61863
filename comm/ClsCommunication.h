// The communication library's exported interface: CClsCommunication runs every exchange with
// the PBX as a Demand (returns at once) and an Answer (collects the result after the posted
// answer message WM_USER+110 to +123 arrived).
#pragma once

#include "comm/CommTypes.h"
#include "platform/base/MessageIds.h"
#include "platform/base/Types.h"

#include <memory>
#include <string>
#include <vector>

#if defined(__GNUC__)
#define VRLMCOMM_API __attribute__((visibility("default")))
#else
#define VRLMCOMM_API
#endif

class CClsRequestMachine;

// Answer messages, posted to the requesting window (or, after CommWinHandleClear, to the main
// window with the result code in wParam). WM_USER+111, +112 and +114 are not used.
constexpr UINT WM_COMM_CONNECT_ANSWER = WM_USER + 110;
constexpr UINT WM_COMM_BOOTVERSION_ANSWER = WM_USER + 113;
constexpr UINT WM_COMM_EDITDATA_ANSWER = WM_USER + 115;
constexpr UINT WM_COMM_SHOWDATA_ANSWER = WM_USER + 116;
constexpr UINT WM_COMM_DOWNLOAD_PROGRESS = WM_USER + 117;
constexpr UINT WM_COMM_DOWNLOAD_ANSWER = WM_USER + 118;
constexpr UINT WM_COMM_MEMORYWRITE_ANSWER = WM_USER + 119;
constexpr UINT WM_COMM_MEMORYREAD_ANSWER = WM_USER + 120;
constexpr UINT WM_COMM_TRACEDATA_ANSWER = WM_USER + 121;
constexpr UINT WM_COMM_RESET_ANSWER = WM_USER + 122;
constexpr UINT WM_COMM_MODELSETTING_ANSWER = WM_USER + 123;

// Sizes of the caller's buffers for AnswerMemoryRead and AnswerTraceData.
constexpr int COMM_MEMORY_DATA_SIZE = 96;
constexpr int COMM_TRACE_BUFFER_SIZE = 65536;

// The one object through which the console talks to the PBX. A Demand method returns nonzero
// when the request was started and 0 when it was refused (nothing is posted then); one request
// runs at a time. Every method may be called from the caller's thread while the library's
// threads run; none blocks on the PBX.
class VRLMCOMM_API CClsCommunication {
 public:
  CClsCommunication();   // starts the worker threads and reads the settings
  ~CClsCommunication();  // disconnects, stops and joins the threads
  CClsCommunication(const CClsCommunication&) = delete;
  CClsCommunication& operator=(const CClsCommunication&) = delete;

  int CommSetMainWnd(HWND mainWnd);
  void CommWinHandleClear();

  int DemandConnect(HWND wnd, SConnectInfo info, int initialiseOnly);
  int AnswerConnect(int& result, SVersionInfo& info);
  int DemandDisConnect(HWND wnd, int sendFrame);

  int DemandVersion(HWND wnd);
  int AnswerVersion(int& result, SVersionInfo& info);
  int DemandBootVersion(HWND wnd);
  int AnswerBootVersion(int& result, SVersionInfo& info);

  // Command lines are joined without separators; 128 bytes or more refuse the request.
  int DemandEditData(HWND wnd, const std::vector<std::string>& lines, BYTE param);
  // The edit request that follows the running edit of the same window (lines and parameter as
  // DemandEditData): the library starts it the moment the running one ends with success, on the
  // thread that read that answer and before posting it, so that the line does not wait for the
  // window. It is dropped unsent when the running edit ends otherwise, or by CommWinHandleClear,
  // DemandDisConnect or another Demand. Its answer follows the running one's, a
  // WM_COMM_EDITDATA_ANSWER of its own (175 when it could not start), and AnswerEditData hands
  // the results out in that order. 0 when no edit of `wnd` runs or one already follows it
  // (nothing is queued then: DemandEditData after the answer sends it).
  int DemandEditDataNext(HWND wnd, const std::vector<std::string>& lines, BYTE param);
  int AnswerEditData(int& result);
  int DemandShowData(HWND wnd, const std::vector<std::string>& lines, int param);
  int DemandStopShowData();
  // The lines of the answer block whose first line is `firstLine` (lParam of the block's
  // WM_COMM_SHOWDATA_ANSWER).
  int AnswerShowData(int& result, std::vector<std::string>& lines, long firstLine);

  // The image stays the caller's and must live until WM_COMM_DOWNLOAD_ANSWER.
  int DemandDownLoad(HWND wnd, int param, DWORD length, const BYTE* image, WORD sum);
  int AnswerDownLoad(int& result);

  int DemandMemoryWrite(HWND wnd, DWORD address, int length, const BYTE* data);
  int AnswerMemoryWrite(int& result);
  int DemandMemoryRead(HWND wnd, DWORD address, int length);
  int AnswerMemoryRead(int& result, BYTE* data);  // data: COMM_MEMORY_DATA_SIZE bytes

  int DemandTraceData(HWND wnd);
  int DemandStopTraceData();
  // buffer: COMM_TRACE_BUFFER_SIZE bytes; count (when given) receives the bytes collected.
  int AnswerTraceData(int& result, BYTE* buffer, DWORD* count = nullptr);

  int DemandReset(HWND wnd, int kind);
  int AnswerReset(int& result);
  int DemandModelSetting(HWND wnd, BYTE model);
  int AnswerModelSetting(int& result);

  // The request machine behind the interface (internal; tests reach it for their hooks).
  CClsRequestMachine* Machine() { return m_machine.get(); }

 private:
  std::unique_ptr<CClsRequestMachine> m_machine;
};
