// The software install under a fault at every frame and every step, against the simulated PBX:
// answers lost, the link lost for a while, a block refused, a download start refused, the image
// found damaged, a restart that takes longer than the console waits. After each case the install
// has ended, recovered or reported and resumed at the next connect, with the site's data on the
// PBX again; the backup file is there until its restore was checked.
#include <gtest/gtest.h>

#include "tests/console/maintenance/InstallTestSupport.h"

namespace {

namespace fs = std::filesystem;
using installtest::PumpUntil;

class InstallFaults : public installtest::InstallFixture {
 protected:
  // A smaller site: the loops run a whole install per frame.
  static SPbxSimConfig SmallSite() {
    SPbxSimConfig config = SiteConfig();
    config.lines = {"001S00/Reception/", "001S01/Sales/", "002S/1234/", "008S/03/", "103S/3/"};
    return config;
  }
  void SetUp() override {
    InstallFixture::SetUp();
    Online(SmallSite());
    site = Items(sim_->GetLines());
    ASSERT_FALSE(site.empty());
    AnswerQuestionsYes();
    user.romPath = WriteRom();
  }
  // One install with the fault; false when the fault did not fire (the loop is through).
  bool RunWith(const SPbxSimFault& fault, const std::string& what) {
    sim_->SetFaults({fault});
    sim_->ResetCounters();
    messages_.clear();
    user.errorLines.clear();
    const bool ended = InstallToTheEnd([this] { return sim_->GetCounters().updates >= 1; });
    const SPbxSimCounters c = sim_->GetCounters();
    EXPECT_TRUE(ended) << what;
    EXPECT_GE(c.updates, 1) << what;
    EXPECT_EQ(Items(sim_->GetLines()), site) << what;
    EXPECT_FALSE(fs::exists(BackupPath())) << what;
    if (!ended) return false;  // no use going on
    // What the installer was shown: a fault that cost a run was reported, never silent.
    const bool told = !user.errorLines.empty() ||
                      std::any_of(messages_.begin(), messages_.end(), [](const SStoreMessage& m) { return m.icon == 16 || m.icon == 48; });
    if (runs > 1) {
      EXPECT_TRUE(told) << what << ": " << runs << " runs";
    }
    runs = 0;
    sim_->SetFaults({});
    return c.faultsFired > 0;
  }

  std::map<DWORD, std::vector<BYTE>> site;
};

}  // namespace

// Every frame of the PBX in turn is lost on its way: the console asks again, or the step fails,
// is reported and is retried.
TEST_F(InstallFaults, EachAnswerLost) {
  for (int nth = 1;; ++nth) {
    if (!RunWith({EPbxSimFault::Drop, PBXSIM_ANY, PBXSIM_ANY, nth, 1, 1}, "answer " + std::to_string(nth) + " lost")) break;
    ASSERT_LT(nth, 200);
  }
}

// The link is lost in every step for longer than the console's resends last (40 s of the
// clock), so the step fails; the installer's Retry, or the next connect, carries the install on.
TEST_F(InstallFaults, TheLinkLostInEachStep) {
  struct {
    const char* step;
    std::uint8_t frameClass, command;
    int nth;
  } steps[] = {
      {"the boot version", 0x03, 0x04, 1},     {"the backup's read", 0x02, 0x13, 2},
      {"the reset", 0x04, 0x02, 1},            {"the reconnect", 0x00, 0x02, 1},
      {"the download start", 0x01, 0x02, 1},   {"the download", 0x01, 0x04, 3},
      {"the download's end", 0x01, 0x06, 1},   {"the reconnect after the update", 0x00, 0x02, 2},
      {"the restore", 0x02, 0x02, 2},          {"the restore's check", 0x02, 0x12, 2},
  };
  for (const auto& s : steps) {
    EXPECT_TRUE(RunWith({EPbxSimFault::LinkLost, s.frameClass, s.command, s.nth, 1, 400}, std::string("link lost in ") + s.step))
        << s.step << ": the fault did not fire";
  }
}

// The steps of the update: a refused download start, each block refused, the image found
// damaged, each restart taking longer than the console waits for it; each error dialog with the
// text of its fault.
TEST_F(InstallFaults, FaultsOfTheUpdateSteps) {
  struct {
    const char* what;
    SPbxSimFault fault;
    UINT errorText;  // the error dialog's first line
  } cases[] = {
      {"download start refused", {EPbxSimFault::Refuse, 0x01, 0x02, 1, 1, 2}, 12388},
      {"first block refused", {EPbxSimFault::Refuse, 0x01, 0x04, 1, 1, 3}, 12387},
      {"last block refused", {EPbxSimFault::Refuse, 0x01, 0x04, 5, 1, 3}, 12387},
      {"image found damaged", {EPbxSimFault::WrongSum, 0x01, 0x05, 1, 1, 1}, 12389},
      {"restart into the download state too slow", {EPbxSimFault::SlowRestart, PBXSIM_ANY, PBXSIM_ANY, 1, 1, 500}, 12387},
      {"restart with the new software too slow", {EPbxSimFault::SlowRestart, PBXSIM_ANY, PBXSIM_ANY, 2, 1, 500}, 12387},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(RunWith(c.fault, c.what)) << c.what << ": the fault did not fire";
    EXPECT_NE(std::find(user.errorLines.begin(), user.errorLines.end(), T(c.errorText)), user.errorLines.end()) << c.what;
  }
}
