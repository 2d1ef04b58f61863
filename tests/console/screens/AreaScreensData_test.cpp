// The CO line, speed-dial, TRS and ARS screens in the whole console, on a new file's default
// data and online on the simulated PBX's data: each the model offers opens by its id, takes Apply unchanged
// without a word (online: sending nothing) and closes with nothing to ask.
#include <gtest/gtest.h>

#include <span>

#include "console/core/ui/DlgMessageDialog.h"
#include "console/shell/ClsScreenHost.h"
#include "console/shell/ClsWindowManager.h"
#include "console/shell/ScreenProtocol.h"
#include "tests/console/shell/ConsoleAppFixture.h"

namespace {

using apptest::PumpUntil;

constexpr int kScreens[] = {301, 302, 303, 304, 305, 501, 502, 503, 601, 602, 603};
// Not yet: the speed dial refuses the dial strings of both data (words where the screen's check
// takes only dial characters), and the TRS emergency screen sends an edit on an Apply unchanged
// online.
constexpr int kScreensNotYet[] = {401, 504};

class AreaScreensData : public apptest::ConsoleAppFixture {
 protected:
  // Each screen opened, applied unchanged and closed; `online`: the PBX is sent nothing.
  void ApplyEachUnchanged(const char* data, bool online, std::span<const int> screens) {
    for (int id : screens) {
      SCOPED_TRACE(testing::Message() << data << " screen " << id);
      // (the CO DRD and local carrier screens are variants of one entry: one per model)
      if (!CClsScreenHost::Get()->IsScreenOffered(id)) {
        EXPECT_TRUE(id == 304 || id == 305);
        continue;
      }
      ASSERT_EQ(app_->GetParts().OpenScreen(id, 0), 1);
      CWnd* view = nullptr;
      ASSERT_TRUE(PumpUntil([&] {
        CClsScreenHost* host = CClsScreenHost::Get();
        view = host ? CWnd::FromHandle(host->GetWindowManager().FindScreen(id)) : nullptr;
        return view != nullptr;
      }));
      const std::size_t before = messages_.size();
      if (online) sim_->ResetCounters();
      // A screen's own box (a refused value) is answered and told.
      std::vector<std::string> boxes;
      apptest::WhenModal<CDlgMessageDialog>([&boxes](CDlgMessageDialog& box) {
        boxes.push_back(box.GetText());
        box.EndDialog(IDOK);
      });
      view->SendMessage(WM_COMMAND, IDC_SCREEN_APPLY);
      for (const std::string& text : boxes) ADD_FAILURE() << "Apply unchanged was refused: " << text;
      PumpUntil([] { return false; }, 0.2);
      for (std::size_t i = before; i < messages_.size(); ++i)
        ADD_FAILURE() << "Apply unchanged said: " << messages_[i].text << " " << messages_[i].code;
      if (online) {
        EXPECT_EQ(sim_->GetCounters().edits, 0) << "nothing changed: nothing sent";
      }
      EXPECT_EQ(view->SendMessage(WM_SCREEN_QUERYCHANGED), 1) << "nothing left to save";
      view->SendMessage(WM_COMMAND, IDC_SCREEN_CANCEL);
      ASSERT_TRUE(PumpUntil([&] { return CClsScreenHost::Get()->GetWindowManager().FindScreen(id) == 0; }));
    }
  }
  void Both(std::span<const int> screens) {
    StartSim();
    ASSERT_TRUE(Start());
    Frame().OnFileNew();
    ASSERT_TRUE(PumpUntil([&] { return app_->GetMode() == 3; }));
    ApplyEachUnchanged("default", false, screens);
    Frame().OnFileClose();
    Connect();
    ASSERT_TRUE(PumpUntil([&] { return app_->GetMode() == 5; }, 60.0));
    ApplyEachUnchanged("pbx", true, screens);
  }
};

TEST_F(AreaScreensData, EachScreenTakesTheDefaultDataAndThePbxsDataAsTheyAre) { Both(kScreens); }

TEST_F(AreaScreensData, DISABLED_TheSpeedDialAndEmergencyScreensTakeBothDataAsTheyAre) { Both(kScreensNotYet); }

}  // namespace
