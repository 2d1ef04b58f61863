// Test doubles of the connection side: a scripted communication link (it records the demands;
// the test posts the answers) and an application host with plain fields.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "comm/ClsCommunication.h"
#include "console/connect/ClsCommLink.h"
#include "console/connect/ClsConnectHost.h"
#include "console/core/ClsDataVersion.h"
#include "console/core/ClsPbxIdentity.h"
#include "platform/base/MessageQueue.h"

// Lets a test play the library and the console step by step, without a device. The link's demands
// record what was asked and return at once; nothing is answered until the test posts a message, by
// PostBlock, PostEditAnswer or itself. The two helpers post to lastWnd, the window of the latest
// demand, so a demand has to come first. The code under test then fetches the result with the
// matching Answer call. The host hands out this link unless realLink is set, and keeps what it is
// told in public fields for the test to read.
class FakeLink : public CClsCommLink {
 public:
  struct SShow {
    std::vector<std::string> lines;
    int param = 0;
  };
  struct SEdit {
    std::vector<std::string> lines;
    int param = 0;
  };

  int DemandConnect(HWND wnd, const SConnectInfo& info, int initialiseOnly) override {
    // Recorded even when acceptConnect makes the demand fail, unlike refused show and edit
    // demands.
    connects.push_back(info);
    lastWnd = wnd;
    lastInitOnly = initialiseOnly;
    return acceptConnect;
  }
  int AnswerConnect(int& result, SVersionInfo& info) override {
    // The return value says that an answer was fetched; `result` carries the outcome. Both
    // scripted values stay in place for the next connect.
    result = connectResult;
    info = version;
    return 1;
  }
  int DemandDisConnect(HWND, int) override {
    ++disconnects;
    return 1;
  }
  void CommWinHandleClear() override { ++clears; }
  int DemandShowData(HWND wnd, const std::vector<std::string>& lines, int param) override {
    lastWnd = wnd;
    // Counts from 1, and 0 refuses none. With 2, the first demand is taken and the second refused;
    // a refused one is not recorded, so later ones are refused too until the test changes the
    // field.
    if (refuseShowAt == static_cast<int>(shows.size()) + 1) return 0;
    shows.push_back({lines, param});
    return 1;
  }
  int DemandStopShowData() override {
    ++stops;
    return acceptStop;
  }
  int AnswerShowData(int& result, std::vector<std::string>& lines, long) override {
    result = 0;
    lines.clear();
    // Blocks leave in the order posted, one for each fetch. An empty queue gives result 0 and no
    // lines.
    if (!blocks.empty()) {
      result = blocks.front().first;
      lines = blocks.front().second;
      blocks.pop_front();
    }
    return 1;
  }
  int DemandEditData(HWND wnd, const std::vector<std::string>& lines, BYTE param) override {
    lastWnd = wnd;
    // Works as refuseShowAt does, but edits that PostEditAnswer moves up from `following` count as
    // well.
    if (refuseEditAt == static_cast<int>(edits.size()) + 1) return 0;
    edits.push_back({lines, param});
    return 1;
  }
  // Taken only with acceptFollowing and while an edit awaits its answer.
  int DemandEditDataNext(HWND wnd, const std::vector<std::string>& lines, BYTE param) override {
    lastWnd = wnd;
    // One edit can wait at a time, and only behind a running one. With one edit sent and no answer
    // posted, 0 >= 1 is false and it is taken; once that answer is posted, 1 >= 1 refuses it.
    if (!acceptFollowing || following.has_value() || answersPosted >= edits.size()) return 0;
    following = SEdit{lines, param};
    return 1;
  }
  int AnswerEditData(int& result) override {
    // With no scripted result left, an edit counts as a success, 0.
    result = editResults.empty() ? 0 : editResults.front();
    if (!editResults.empty()) editResults.pop_front();
    ++answersFetched;
    return 1;
  }
  // Posts the answer of the oldest edit not answered yet (its result the next unused one of
  // editResults), as the library does: an edit waiting behind it is started first when the
  // answer is a success, and dropped unsent when it is not.
  void PostEditAnswer() {
    // Posted answers not fetched yet still have their results at the front of editResults, so this
    // one's lies behind them. With results {0, 5} and two posts before any fetch, the second has
    // ahead = 1 and takes 5. The difference is unsigned, so fetches must not outnumber posts.
    const std::size_t ahead = answersPosted - answersFetched;
    const int result = ahead < editResults.size() ? editResults[ahead] : 0;
    ++answersPosted;
    if (following) {
      // Moving it to edits makes it the running edit, so another one may wait behind it.
      if (result == 0) edits.push_back(*following);
      following.reset();
    }
    PostMessage(lastWnd, WM_COMM_EDITDATA_ANSWER, 0, 0);
  }

  // Queues one answer block of a show request and posts its message (wParam 1 more, 2 last).
  void PostBlock(int result, std::vector<std::string> lines, bool last) {
    blocks.emplace_back(result, std::move(lines));
    PostMessage(lastWnd, WM_COMM_SHOWDATA_ANSWER, last ? 2 : 1, 0);
  }

  int acceptConnect = 1;
  int connectResult = 0;
  SVersionInfo version;
  // -1 until the first connect demand.
  int lastInitOnly = -1;
  std::vector<SConnectInfo> connects;
  int disconnects = 0;
  int clears = 0;
  HWND lastWnd = 0;
  std::vector<SShow> shows;
  std::vector<SEdit> edits;
  int refuseShowAt = 0;
  int refuseEditAt = 0;
  int stops = 0;
  int acceptStop = 1;
  std::deque<std::pair<int, std::vector<std::string>>> blocks;
  std::deque<int> editResults;
  bool acceptFollowing = false;
  std::optional<SEdit> following;
  std::size_t answersPosted = 0;
  std::size_t answersFetched = 0;
};

class FakeConnectHost : public CClsConnectHost {
 public:
  FakeConnectHost() : dataVersion(nullptr, "3.000") {}
  // Level 1 is the installer; any other level gets the user code.
  std::string GetProgrammerCode(int level) const override {
    return level == 1 ? installerCode : userCode;
  }
  int SetProgrammerCode(int level, const std::string& code) override {
    (level == 1 ? installerCode : userCode) = code;
    // Not a count but the scripted return value: the code above is stored even when this reports a
    // failure.
    return codeWrites;
  }
  void SetLevel(int l) override { level = l; }
  int GetMode() const override { return mode; }
  void SetMode(int m) override { mode = m; }
  int GetInstallMode() const override { return installMode; }
  int GetModel() const override { return model; }
  int GetPbxType() const override { return pbxType; }
  void SetConnectionKind(int kind) override { connectionKind = kind; }
  SConnectInfo GetConnectInfo() const override { return connectInfo; }
  void SetConnectInfo(const SConnectInfo& info) override { connectInfo = info; }
  std::string GetProfilePath() const override { return profilePath; }
  std::string GetCommPath() const override { return commPath; }
  std::string GetLastCommPath() const override { return lastCommPath; }
  std::string GetSystemDataPath() const override { return systemDataPath; }
  int LoadSystemDataFile(const std::string& path) override {
    // Noted before the scripted result is returned, so a failed load is listed too.
    loadedFiles.push_back(path);
    return loadResult;
  }
  CClsPbxIdentity& GetPbxIdentity() override { return identity; }
  CClsDataVersion& GetDataVersion() override { return dataVersion; }
  int ShowMessage(const SStoreMessage& message) override {
    // Recorded before the callback, which may run a modal loop in which the test already looks at
    // the messages.
    messages.push_back(message);
    return onMessage ? onMessage(message) : answer;
  }
  std::string GetText(UINT number) const override {
    const auto it = texts.find(number);
    // Makes the text number visible to a test: 12056 becomes "T12056".
    return it != texts.end() ? it->second : "T" + std::to_string(number);
  }
  CClsCommLink& GetLink() override { return realLink != nullptr ? *realLink : link; }

  std::string installerCode = "INST";
  std::string userCode = "USER";
  int codeWrites = 1;
  int level = 0;
  int mode = 1;
  int installMode = 0;
  int model = 0;
  int pbxType = 1;
  // Starts at a value that differs from the 0 stored when a connect is refused, so a test can tell
  // that it was written.
  int connectionKind = -1;
  SConnectInfo connectInfo{};
  std::string profilePath, commPath, lastCommPath, systemDataPath;
  std::vector<std::string> loadedFiles;
  int loadResult = 1;
  CClsPbxIdentity identity;
  CClsDataVersion dataVersion;
  std::vector<SStoreMessage> messages;
  int answer = 1;
  std::function<int(const SStoreMessage&)> onMessage;  // e.g. a real modal box; else `answer`
  std::map<UINT, std::string> texts;  // texts other than "T<number>"
  FakeLink link;
  // Not owned: whoever sets it must keep the link alive as long as the host may hand it out.
  CClsCommLink* realLink = nullptr;  // the real library's link in end-to-end tests
};
