// The software install end to end against the simulated PBX, as an installer runs it from the
// Utility menu: the ROM file chosen and checked, the PBX's data saved and checked, the reset into
// the download state, the download with its progress, the restart with the new software, the
// reconnect, the data written back and checked; and the refusals that come before anything is
// sent.
#include <gtest/gtest.h>

#include "console/shell/ShellCommands.h"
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
