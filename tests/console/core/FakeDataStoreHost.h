// Test double of what the system data store needs of the application beyond the application
// services: records the message boxes, answers the question and the version selection as a
// test sets them, and holds the connected PBX's identity and the data version object.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "console/core/ClsDataStoreHost.h"
#include "console/core/ClsDataVersion.h"
#include "console/core/ClsPbxIdentity.h"

class FakeDataStoreHost : public CClsDataStoreHost {
 public:
  std::string GetDefaultSystemDataPath() const override { return defaultPath; }
  int RemoveRecentFile(const std::string& path) override {
    removedRecent.push_back(path);
    return 1;
  }
  int IsCustomizeNodeShown(int nodeId) const override { return shownNodes.count(nodeId) != 0 ? 1 : 0; }
  int ShowMessage(const SStoreMessage& message) override {
    messages.push_back(message);
    return message.buttons == 4 ? questionAnswer : kStoreIdOk;
  }
  int SelectVersion(const std::vector<int>& path) override {
    offeredPaths.push_back(path);
    if (selectAnswer < 0) return path.empty() ? 0 : path.back();  // the preselected highest
    return selectAnswer;
  }
  const CClsPbxIdentity& GetPbxIdentity() const override { return pbx; }
  CClsDataVersion& GetDataVersion() override { return version; }
  void OnDataVersionApplied() override { ++versionApplied; }

  // Codes of the boxes shown so far, in order ("" for a box without a code).
  std::vector<std::string> Codes() const {
    std::vector<std::string> codes;
    for (const SStoreMessage& m : messages) codes.push_back(m.code);
    return codes;
  }

  std::string defaultPath;
  std::vector<std::string> removedRecent;
  std::set<int> shownNodes;
  std::vector<SStoreMessage> messages;
  int questionAnswer = kStoreIdYes;
  int selectAnswer = -1;
  std::vector<std::vector<int>> offeredPaths;
  CClsPbxIdentity pbx;
  CClsDataVersion version{this, "3.000"};
  int versionApplied = 0;
};
