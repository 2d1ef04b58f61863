// The console killed in the middle of a software install: a console in a child process runs the
// install against the simulated PBX and is killed at a step; then the installer starts the
// console again and connects. The backup is there whenever the PBX's data may depend on it, the
// connect offers the step that is due, and at the end the site's data is on the PBX again.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/console/maintenance/InstallTestSupport.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using installtest::PumpUntil;

constexpr const char* kChildRom = "VRLM_INSTALL_CHILD_ROM";
constexpr const char* kChildDir = "VRLM_INSTALL_CHILD_DIR";

class InstallKill : public installtest::InstallFixture {
 protected:
  static SPbxSimConfig SlowSite() {
    SPbxSimConfig config = SiteConfig();
    config.lines = {"001S00/Reception/", "001S01/Sales/", "002S/1234/", "008S/03/", "103S/3/"};
    config.lineBytesPerSecond = 3000;  // each step lasts long enough to be killed in
    return config;
  }

  // Runs the console of InstallKillChild in a child process until `when` holds for the PBX,
  // then kills it. False when the moment never came.
  bool RunChildUntil(const std::string& rom, const std::function<bool(const SPbxSimCounters&)>& when) {
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    const std::string filter = "--gtest_filter=InstallKillChild.Console";
    std::vector<char*> argv = {const_cast<char*>(self.c_str()), const_cast<char*>(filter.c_str()), nullptr};
    setenv(kChildRom, rom.c_str(), 1);
    setenv(kChildDir, dir_.c_str(), 1);
    // The killed child cannot remove its temporary folders: they are made inside this test's.
    const char* tmp = std::getenv("TMPDIR");
    const std::string ownTmp = tmp != nullptr ? tmp : "";
    const std::string childTmp = dir_ + "/child-tmp";
    fs::create_directories(childTmp);
    setenv("TMPDIR", childTmp.c_str(), 1);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    const std::string log = dir_ + "/child.log";
    posix_spawn_file_actions_addopen(&files, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    posix_spawn_file_actions_adddup2(&files, 1, 2);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, self.c_str(), &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    unsetenv(kChildRom);
    unsetenv(kChildDir);
    if (tmp != nullptr)
      setenv("TMPDIR", ownTmp.c_str(), 1);
    else
      unsetenv("TMPDIR");
    if (spawned != 0) return false;
    bool came = false;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    int status = 0;
    while (std::chrono::steady_clock::now() < until) {
      if (when(sim_->GetCounters())) {
        came = true;
        break;
      }
      if (waitpid(child, &status, WNOHANG) == child) return false;  // ended by itself
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    return came;
  }
  std::string ChildLog() const {
    std::ifstream in(dir_ + "/child.log");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
};

// The console in the child: the installation and the PBX are the parent's.
class InstallKillChild : public installtest::InstallFixture {
 protected:
  void SetUp() override {
    if (std::getenv(kChildRom) == nullptr) GTEST_SKIP() << "the console that InstallKill runs and kills";
    ui_test::StartUi();
    SetClockScale(0.02);
    dir_ = std::getenv(kChildDir);
  }
  void TearDown() override {}  // killed before: nothing of the parent's is removed
};

}  // namespace

TEST_F(InstallKillChild, Console) {
  ASSERT_TRUE(Start());
  AnswerQuestionsYes();
  user.romPath = std::getenv(kChildRom);
  user.Begin();
  ASSERT_TRUE(ChooseCommand(ID_CMD_CONNECT));
  ASSERT_TRUE(PumpUntil([&] { return app_->GetMode() >= 5; }, 30.0));
  ASSERT_TRUE(ChooseCommand(ID_CMD_SOFTWARE_INSTALL));
  PumpUntil([] { return false; }, 120.0);  // until the kill
}

TEST_F(InstallKill, AtEachStepTheNextConnectOffersWhatIsDue) {
  StartPbx(SlowSite());
  const auto site = Items(sim_->GetLines());
  const std::string rom = WriteRom();
  struct {
    const char* step;
    std::function<bool(const SPbxSimCounters&)> when;
  } steps[] = {
      {"reading the backup", [](const SPbxSimCounters& c) { return c.showBlocks >= 1; }},
      {"resetting into the download state", [](const SPbxSimCounters& c) { return c.resets >= 1; }},
      {"downloading", [](const SPbxSimCounters& c) { return c.downloadBlocks >= 2; }},
      {"restarting with the new software", [](const SPbxSimCounters& c) { return c.updates >= 1; }},
      {"writing the data back", [](const SPbxSimCounters& c) { return c.updates >= 1 && c.edits >= 2; }},
      {"checking the data written back", [](const SPbxSimCounters& c) { return c.updates >= 1 && c.shows >= 2; }},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.step);
    sim_->ResetCounters();
    ASSERT_TRUE(RunChildUntil(rom, s.when)) << ChildLog();
    const int modeAtKill = StoredInstallMode();
    // From the backup's check on, the PBX's data may depend on the backup: it is there.
    if (modeAtKill == 3 || modeAtKill == 5) {
      EXPECT_TRUE(fs::exists(BackupPath()));
    }

    // The installer starts the console again and connects.
    ASSERT_TRUE(Start());
    AnswerQuestionsYes();
    user.romPath = rom;
    user.Begin();
    user.Rearm();
    PumpUntil([&] { return !sim_->IsRestarting(); }, 10.0);
    const bool due = modeAtKill == 2 || modeAtKill == 3 || modeAtKill == 5 || sim_->InDownloadState();
    ASSERT_TRUE(ChooseCommand(ID_CMD_CONNECT));
    if (due) {
      EXPECT_TRUE(PumpUntil([&] { return user.RunEnded(); }, 60.0)) << "the connect resumes the install";
    } else {
      ASSERT_TRUE(PumpUntil([&] { return app_->GetMode() >= 5; }, 30.0));
    }
    EXPECT_TRUE(InstallToTheEnd([this] { return sim_->GetCounters().updates >= 1; }));
    EXPECT_EQ(Items(sim_->GetLines()), site);
    EXPECT_FALSE(fs::exists(BackupPath()));
    EXPECT_EQ(StoredInstallMode(), 1);

    // The next case starts from a console that is gone, as this one was.
    user.End();
    app_->m_pMainWnd->DestroyWindow();
    app_->m_pMainWnd = nullptr;
    app_.reset();
    messages_.clear();
    runs = 0;
  }
}
