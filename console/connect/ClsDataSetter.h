// The logic of the data-setting dialog: formats the items' edit lines, sorts them into the
// eleven send groups, cuts each group into requests of at most 127 characters and sends them in
// the fixed group order with the group-position parameter (0 whole, 1 first, 2 middle, 3 last),
// with progress and the edit-command log. A window of the message layer like CClsDataGetter.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "console/core/ClsDataTransfer.h"
#include "platform/base/MessageQueue.h"

class CClsCommLink;

class CClsDataSetter : public IMessageTarget {
 public:
  static constexpr int kMaxRequestLength = 127;
  static constexpr int kGroupCount = 11;

  CClsDataSetter(CClsCommLink& link, int appMode, int model);
  ~CClsDataSetter() override;
  CClsDataSetter(const CClsDataSetter&) = delete;
  CClsDataSetter& operator=(const CClsDataSetter&) = delete;

  int Setup(const SDataSettingRequest& request);
  std::function<void(int position)> onProgress;
  std::function<void(int result)> onFinished;

  // Builds the groups and arms the first request; 0 when it ended at once (mode outside 5 and
  // 6, nothing to send, or an item refused: result kTransferFailed, code -1).
  int Start();

  bool IsFinished() const { return m_finished; }
  int GetResult() const { return m_endResult; }
  int GetResultCode() const { return m_resultCode; }
  int GetPosition() const { return m_position; }
  HWND GetWindow() const { return m_wnd; }
  int GetRequestCount() const { return m_requestCount; }
  // Items one of whose edit lines alone passes 127 characters.
  const std::vector<DWORD>& GetRefusedIds() const { return m_refused; }

  // The send group of an item (10, 1..9 or 0) and the order in which groups go out.
  static int SendGroupOf(DWORD id, bool allData);
  static constexpr std::array<int, kGroupCount> kSendOrder = {10, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0};

  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  // One request: its lines, its group-position parameter, and whether requests remain after it.
  struct SRequest {
    std::vector<std::string> lines;
    BYTE param = 0;
    bool more = false;
  };
  int BuildGroups();
  SRequest TakeNext();  // cuts the next request from the groups
  void SendNext();
  void QueueFollowing();  // takes the request after the running one and hands it to the library
  void Started(const SRequest& r);  // a request went out: its log entry
  void Finish(int result);
  bool AnyLeft() const;

  CClsCommLink& m_link;
  int m_appMode;
  int m_model;
  HWND m_wnd = 0;
  SDataSettingRequest m_request;
  std::array<std::vector<std::string>, kGroupCount> m_groups;  // by group number; lines end in CR
  std::vector<DWORD> m_refused;
  int m_requestCount = 0;
  int m_answered = 0;
  std::size_t m_nextLine = 0;
  bool m_groupStarted = false;  // the group being sent had an earlier request
  bool m_more = false;  // requests remain after the running one
  SRequest m_next;            // the request after the running one, once taken
  bool m_nextTaken = false;
  bool m_following = false;   // m_next waits in the library behind the running request
  int m_position = 0;
  long long m_remainder = 0;
  bool m_finished = false;
  int m_endResult = 0;
  int m_resultCode = -1;
};
