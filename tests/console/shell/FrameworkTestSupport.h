// The framework's test bench: the test screen and its host (TestScreen.h) on a real MDI main
// frame with the screens' document template, offscreen.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "console/core/FakeAppServices.h"
#include "console/core/ui/UiTestSupport.h"
#include "tests/console/shell/TestScreen.h"
#include "tests/support/TempFolder.h"

namespace fwtest {

// The fixture: application services, the host with a main frame 800 x 600, a ScreenInfo.ini in
// a fresh folder, the test screen bound to its id.
class ScreenFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Opens a screen and lets the frame build it; the view, or nullptr.
  CViewTestScreen* Open(int screenId = kTestScreenId, int controlId = 0);
  static void Pump(int ms = 20);
  // Waits (running the loop) until cond holds or about two seconds passed.
  static bool WaitFor(const std::function<bool()>& cond);
  int OpenFrames() const;
  // Runs `act`, answering the message box it shows with the button (1007, 1006 or 1008) and
  // recording its text; returns the text.
  std::string AnswerBox(int button, const std::function<void()>& act);
  std::string Dir() const { return dir_.string(); }
  // Loads the console's language file with some texts replaced (a change of language).
  void LoadLanguageWith(const std::vector<std::pair<UINT, std::string>>& changed);

  // Keys typed into a control as the keyboard sends them, each character in turn: a date or time
  // picker takes them from its first section on, an edit from its start.
  static void TypeKeys(CWnd& control, const std::string& keys);

  FakeAppServices app_;
  std::unique_ptr<CWinApp> winApp_;
  std::unique_ptr<FakeScreenHost> host_;
  TempFolder temp_{"vrlm-fwtest"};
  std::filesystem::path dir_ = temp_.Path();
};

}  // namespace fwtest
