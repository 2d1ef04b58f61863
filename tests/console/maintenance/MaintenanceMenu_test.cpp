// The Utility menu's maintenance commands end to end against the simulated PBX: resets that
// restart it, the data clears, the DISA message clear and voice card initialise, the country
// setting; each chosen from the menu, its question answered, its outcome reported once.
#include <gtest/gtest.h>

#include "console/shell/ShellCommands.h"
#include "tests/console/maintenance/MaintenanceTestSupport.h"

namespace {

using maintest::PumpUntil;

class MaintenanceMenu : public maintest::MaintenanceFixture {};

}  // namespace

TEST_F(MaintenanceMenu, ANormalResetRestartsThePbxAndTheConsoleConnectsAgainAfterIt) {
  SPbxSimConfig config;
  config.restartMs = 2000;
  Online(config);
  answers_ = {IDYES};
  ASSERT_TRUE(ChooseCommand(ID_CMD_RESET_NORMAL));
  ASSERT_TRUE(PumpUntil([&] { return sim_->GetCounters().resets == 1 && app_->GetMode() == 2; }));
  EXPECT_EQ(sim_->GetCounters().lastResetKind, 0);
  EXPECT_TRUE(Stops().empty());
}
