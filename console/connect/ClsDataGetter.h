// The logic of the data-getting dialog: reads items from the connected PBX into a store, by
// show requests of at most 127 characters (one screen) or one request for all the system data,
// with progress, cancel and the show-command log. It is a window of the message layer: the
// library posts its answers to GetWindow(), and its timers run there. The dialog (or a runner
// that pumps messages) starts it and waits for the finished callback.
//
// Replies are collected in a staging store and handed to the target store item by item once
// an item is complete (a line of another item arrived, or its request ended): a cancel or a
// link fault leaves the items read whole and never a half-read one.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "console/core/ClsDataBlockStore.h"
#include "console/core/ClsDataTransfer.h"
#include "platform/base/MessageQueue.h"

class CClsCommLink;

class CClsDataGetter : public IMessageTarget {
 public:
  static constexpr int kMaxRequestLength = 127;
  static constexpr int kExpectedLinesTotal = 7669;

  // appMode: the application mode at opening (only 5 and 6 may read); model for the texts.
  CClsDataGetter(CClsCommLink& link, int appMode, int model);
  ~CClsDataGetter() override;
  CClsDataGetter(const CClsDataGetter&) = delete;
  CClsDataGetter& operator=(const CClsDataGetter&) = delete;

  // 0 when the request has no store.
  int Setup(const SDataGettingRequest& request);
  std::function<void(int position)> onProgress;  // 0..1000, each time the shown value grows
  std::function<void(int result)> onFinished;    // kTransferDone / Cancelled / Failed

  // The opening: builds the work list and arms the first request (100 ms). Returns 0 when it
  // ended at once (mode outside 5 and 6: result kTransferFailed, code -1).
  int Start();
  // The user's cancel (ignored without a shown dialog, with no-cancel or when requested).
  void Cancel();

  bool IsFinished() const { return m_finished; }
  int GetResult() const { return m_endResult; }
  int GetResultCode() const { return m_resultCode; }
  int GetPosition() const { return m_position; }
  HWND GetWindow() const { return m_wnd; }
  // Items whose request text alone passes 127 characters: refused, not read.
  const std::vector<DWORD>& GetRefusedIds() const { return m_refused; }

  // The expected reply lines of an item (0 when the table has none), and the table's size.
  static int ExpectedLines(DWORD id);
  static int ExpectedLinesCount();
  // Cuts the texts (each ending in CR) into requests of at most 127 characters from `next`;
  // moves `next` past what was taken; a text over 127 alone is never taken (callers filter).
  static std::vector<std::string> TakeRequest(const std::vector<std::string>& texts,
                                              std::size_t& next);

  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  void SendRequest();
  void OnAnswer(WPARAM wParam, LPARAM lParam);
  void TakeLine(const std::string& line, bool& refused);
  void CommitItem(DWORD id);
  void CommitCompleted();
  void CommitAll();
  void DropStaged();
  void AddProgress(int taken);
  void Finish(int result);

  CClsCommLink& m_link;
  int m_appMode;
  int m_model;
  HWND m_wnd = 0;
  SDataGettingRequest m_request;
  CClsDataBlockStore m_staging;
  std::vector<DWORD> m_staged;      // items in staging, in arrival order
  std::vector<DWORD> m_completed;   // staged items whose lines are all in
  DWORD m_current = 0;              // the item whose lines arrive now (0 none)
  std::vector<std::string> m_work;  // request texts, each ending in CR
  std::vector<DWORD> m_refused;
  std::size_t m_next = 0;
  bool m_more = false;
  bool m_running = false;           // a show request is under way
  long long m_total = 0;
  int m_position = 0;
  int m_shownPosition = 0;
  long long m_remainder = 0;
  bool m_cancelRequested = false;
  bool m_finished = false;
  int m_endResult = 0;
  int m_resultCode = -1;
};
