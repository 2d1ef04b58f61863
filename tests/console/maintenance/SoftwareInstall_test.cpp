// The software install end to end against the simulated PBX, as an installer runs it from the
// Utility menu: the ROM file chosen and checked, the PBX's data saved and checked, the reset into
// the download state, the download with its progress, the restart with the new software, the
// reconnect, the data written back and checked; and the refusals that come before anything is
// sent.
#include <gtest/gtest.h>

#include "console/shell/ShellCommands.h"
#include "tests/console/core/StoreTestEnv.h"
#include "tests/console/maintenance/InstallTestSupport.h"

namespace {

using installtest::PumpUntil;
namespace fs = std::filesystem;

class SoftwareInstall : public installtest::InstallFixture {};

}  // namespace

TEST_F(SoftwareInstall, InstallsTheNewSoftwareAndWritesTheSitesDataBack) {
  SPbxSimConfig config = SiteConfig();
  config.lineBytesPerSecond = 8000;  // the download takes a moment, so that its progress shows
  Online(config);
  const auto site = Items(sim_->GetLines());
  ASSERT_GT(site.size(), 20u);
  AnswerQuestionsYes();
  user.romPath = WriteRom();
  user.Begin();
  ASSERT_TRUE(ChooseCommand(ID_CMD_SOFTWARE_INSTALL));
  ASSERT_TRUE(PumpUntil([&] { return user.RunEnded(); }, 60.0));
  user.End();

  const SPbxSimCounters c = sim_->GetCounters();
  EXPECT_EQ(c.updates, 1);
  EXPECT_EQ(c.lastResetKind, 16);
  EXPECT_EQ(c.downloadBlocks, 5);
  EXPECT_EQ(sim_->GetConfig().versionText, "VRLMD420V031");
  EXPECT_EQ(sim_->GetConfig().versionDetail, "3.10");
  // The site's data is on the PBX again, its password with it.
  EXPECT_EQ(Items(sim_->GetLines()), site);
  std::string password;
  ASSERT_TRUE(sim_->GetLine("002S", password));
  EXPECT_EQ(password, "002S/1234/");
  EXPECT_FALSE(fs::exists(BackupPath())) << "the backup goes once its restore was checked";
  EXPECT_EQ(StoredInstallMode(), 1);
  EXPECT_TRUE(Stops().empty());

  // What the installer saw: the old version, the new one, the progress, the end.
  ASSERT_EQ(user.currentVersions.size(), 1u);
  EXPECT_NE(user.currentVersions[0].find("3.000"), std::string::npos) << user.currentVersions[0];
  ASSERT_EQ(user.newVersions.size(), 1u);
  EXPECT_EQ(user.newVersions[0], T(12333) + " 3.10");
  for (const char* step : {"40 %", "80 %"}) {
    EXPECT_NE(std::find(user.percents.begin(), user.percents.end(), step), user.percents.end()) << step;
  }
  ASSERT_FALSE(messages_.empty());
  EXPECT_EQ(messages_.back().icon, 64);
  EXPECT_NE(messages_.back().text.find("3.10"), std::string::npos) << messages_.back().text;
  EXPECT_STREQ(app_->GetPbxIdentity().GetFirmwareVersion(), "3.10");
  EXPECT_GE(app_->GetMode(), 5);
}

// Damaged files, files for another PBX and software this console cannot handle are refused at
// the choice, each with its message; nothing goes to the PBX and its data is not even read.
TEST_F(SoftwareInstall, BadRomFilesAreRefusedBeforeAnythingIsSent) {
  Online(SiteConfig());
  AnswerQuestionsYes();
  using romtest::SRomFixture;
  auto with = [](auto change) {
    SRomFixture rom;
    change(rom);
    return rom;
  };
  struct {
    const char* name;
    SRomFixture rom;
    int icon;
    const char* code;
  } cases[] = {
      {"length-past-end.s", with([](SRomFixture& r) { r.imageLength = 100000; }), 48, "012F3306"},
      {"wrong-sum.s", with([](SRomFixture& r) { r.image[300] ^= 0x10; r.imageSum = romtest::SumOf(SRomFixture{}.image); }), 48, "012F3307"},
      {"long-version.s", with([](SRomFixture& r) { r.versionField = std::vector<std::uint8_t>(66, '7'); }), 48, "012F3305"},
      {"non-ascii-version.s", with([](SRomFixture& r) { r.versionField = std::vector<std::uint8_t>{'3', '.', 0xB2, 0}; }), 48, "012F3305"},
      {"other-pbx.s", with([](SRomFixture& r) { r.kindText = "LM530 ROM File"; }), 48, "012F3305"},
      {"other-model.s", with([](SRomFixture& r) { r.model = 9; }), 48, "012F3305"},
      {"boot-program.s", with([](SRomFixture& r) { r.bootFlag = 1; }), 48, "012F3305"},
      {"newer-data.s", with([](SRomFixture& r) { r.versionText = "4.00"; }), 16, ""},
  };
  for (const auto& c : cases) user.tryFirst.push_back(WriteRom(c.rom, c.name));
  const std::string shortFile = dir_ + "/short.s";
  WriteAllBytes(shortFile, std::vector<BYTE>(91, 0));
  user.tryFirst.push_back(shortFile);
  user.Begin();
  ASSERT_TRUE(ChooseCommand(ID_CMD_SOFTWARE_INSTALL));
  ASSERT_TRUE(PumpUntil([&] { return user.RunEnded(); }, 60.0));

  ASSERT_EQ(messages_.size(), std::size(cases) + 1);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(messages_[i].icon, cases[i].icon) << cases[i].name;
    EXPECT_EQ(messages_[i].code, cases[i].code) << cases[i].name;
  }
  EXPECT_EQ(messages_.back().code, "01023304") << "a file shorter than its header";
  EXPECT_NE(messages_[0].text.find("LMD420"), std::string::npos) << messages_[0].text;
  EXPECT_EQ(user.newVersions.size(), 0u);
  const SPbxSimCounters c = sim_->GetCounters();
  EXPECT_EQ(sim_->GetReceivedCount(0x01, 0x01), 0) << "no download started";
  EXPECT_EQ(c.resets, 0);
  EXPECT_EQ(c.shows, 0) << "the data is read only once a file is taken";
  EXPECT_EQ(StoredInstallMode(), 1);
  EXPECT_GE(app_->GetMode(), 5) << "a cancelled choice leaves the connection";
}

// The file chosen is read again before it is sent: one changed meanwhile is refused, and the
// PBX, not reset yet, keeps its software and data.
TEST_F(SoftwareInstall, AFileChangedAfterItWasChosenIsNotSent) {
  Online(SiteConfig());
  AnswerQuestionsYes();
  user.romPath = WriteRom();
  user.onDataGetting = [this] {
    romtest::SRomFixture other;
    other.versionText = "3.11";
    WriteRom(other);
  };
  user.Begin();
  ASSERT_TRUE(ChooseCommand(ID_CMD_SOFTWARE_INSTALL));
  ASSERT_TRUE(PumpUntil([&] { return user.RunEnded(); }, 60.0));
  ASSERT_FALSE(messages_.empty());
  EXPECT_EQ(messages_.back().code, "012F3308");
  const SPbxSimCounters c = sim_->GetCounters();
  EXPECT_EQ(c.shows, 1) << "the backup was read";
  EXPECT_EQ(c.resets, 0);
  EXPECT_EQ(sim_->GetReceivedCount(0x01, 0x01), 0);
  EXPECT_TRUE(fs::exists(BackupPath())) << "the backup stays";
  EXPECT_EQ(StoredInstallMode(), 1);
  EXPECT_EQ(app_->GetMode(), 2) << "an install that failed ends the connection";
}

// A restore that cannot go on, stopped by the installer: the console asks, saves a copy of the
// backup where asked (a copy that fails is reported and it asks again), keeps the backup and
// keeps the restore due, so that the next connect writes the data back.
TEST_F(SoftwareInstall, AStoppedRestoreKeepsTheBackupAndTheNextConnectOffersIt) {
  Online(SiteConfig());
  const auto site = Items(sim_->GetLines());
  AnswerQuestionsYes();
  user.romPath = WriteRom();
  user.retriesLeft = 0;
  // The first place cannot take a file (a link into /proc), the second can.
  const std::string unwritable = dir_ + "/Unwritable.vzd";
  fs::create_symlink("/proc/version", unwritable);
  const std::string copy = dir_ + "/Copy.vzd";
  user.saveCopies = {unwritable, copy};
  sim_->SetFaults({{EPbxSimFault::RefuseEdit, 0x02, 0x01, 1, 0, 1}});  // the PBX takes no data
  user.Begin();
  ASSERT_TRUE(ChooseCommand(ID_CMD_SOFTWARE_INSTALL));
  ASSERT_TRUE(PumpUntil([&] { return user.RunEnded(); }, 60.0));

  EXPECT_EQ(sim_->GetCounters().updates, 1);
  EXPECT_TRUE(Items(sim_->GetLines()).empty()) << "the PBX has its factory data";
  std::vector<std::string> codes;
  for (const SStoreMessage& m : messages_) codes.push_back(m.code);
  EXPECT_NE(std::find(codes.begin(), codes.end(), "01023601"), codes.end()) << "the failed copy is reported";
  ASSERT_TRUE(fs::exists(BackupPath()));
  EXPECT_EQ(ReadAllBytes(copy), ReadAllBytes(BackupPath()));
  EXPECT_EQ(StoredInstallMode(), 5) << "the restore is still due";
  EXPECT_EQ(app_->GetMode(), 2);

  // The next connect writes the data back.
  sim_->SetFaults({});
  user.Rearm();
  ASSERT_TRUE(ChooseCommand(ID_CMD_CONNECT));
  ASSERT_TRUE(PumpUntil([&] { return user.RunEnded(); }, 60.0));
  EXPECT_EQ(Items(sim_->GetLines()), site);
  EXPECT_FALSE(fs::exists(BackupPath()));
  EXPECT_EQ(StoredInstallMode(), 1);
}

// A communication failure reported to the console while the ROM file is chosen closes the
// choice; the run ends and nothing was sent.
TEST_F(SoftwareInstall, ACommunicationFailureClosesTheRunsWindows) {
  Online(SiteConfig());
  AnswerQuestionsYes();
  user.idle = true;
  apptest::WhenModal<CDlgInstallSelect>([this](CDlgInstallSelect&) {
    Frame().PostMessage(WM_USER + 494, 0xAF, 0x1A2F);  // as the library's failure reaches the frame
  });
  ASSERT_TRUE(ChooseCommand(ID_CMD_SOFTWARE_INSTALL));
  user.Begin();
  ASSERT_TRUE(PumpUntil([&] { return user.RunEnded(); }, 30.0));
  EXPECT_TRUE(PumpUntil([&] { return app_->GetMode() == 2; }, 10.0));
  EXPECT_EQ(sim_->GetCounters().resets, 0);
  EXPECT_EQ(sim_->GetReceivedCount(0x01, 0x01), 0);
  EXPECT_EQ(StoredInstallMode(), 1);
  ASSERT_FALSE(Stops().empty());
  EXPECT_EQ(Stops().back().code, "00AF1A2F");
}

// A boot program from the hidden service message (the About box's keyword posts it): its
// version is asked for and shown, the file must be a boot program, and no data is touched.
TEST_F(SoftwareInstall, ABootProgramIsInstalledWithoutTouchingTheData) {
  Online(SiteConfig());
  AnswerQuestionsYes();
  romtest::SRomFixture boot;
  boot.bootFlag = 1;
  boot.versionText = "1.20";
  boot.image = romtest::SimImage("BOOT-01.20", "", 400);
  user.tryFirst = {WriteRom({}, "Main.s")};  // main software: refused as a boot program
  user.romPath = WriteRom(boot, "Boot.s");
  user.Begin();
  Frame().PostMessage(WM_HIDDEN_INSTALL, 0, 0);
  ASSERT_TRUE(PumpUntil([&] { return user.RunEnded(); }, 30.0));

  EXPECT_EQ(user.refusals, 1);
  ASSERT_EQ(user.currentVersions.size(), 1u);
  EXPECT_EQ(user.currentVersions[0], T(12404) + " BOOT-01.00");
  EXPECT_EQ(sim_->GetConfig().bootVersion, "BOOT-01.20");
  const SPbxSimCounters c = sim_->GetCounters();
  EXPECT_EQ(c.lastDownloadParameter, 1);
  EXPECT_EQ(c.shows + c.edits + c.resets, 0);
  ASSERT_FALSE(messages_.empty());
  EXPECT_EQ(messages_.back().text, T(12415));
  EXPECT_EQ(StoredInstallMode(), 1);
  EXPECT_FALSE(fs::exists(BackupPath()));

  // While a restore is due, a boot program is refused at once.
  app_->SetInstallMode(5);
  const std::size_t before = messages_.size();
  Frame().PostMessage(WM_HIDDEN_INSTALL, 0, 0);
  ASSERT_TRUE(PumpUntil([&] { return messages_.size() > before; }, 30.0));
  EXPECT_EQ(messages_.back().text, T(12417));
  EXPECT_EQ(StoredInstallMode(), 5);
}
