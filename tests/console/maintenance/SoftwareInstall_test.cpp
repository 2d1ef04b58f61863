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
