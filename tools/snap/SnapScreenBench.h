// The bench a settings screen of the snap tool opens on: the fake application services with the
// English texts, the application, and a fake screen host holding a builder's example items, with
// the main frame of the layer that the screen opens in.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/UiPlatform.h"
#include "tests/console/core/FakeAppServices.h"
#include "tests/console/shell/TestScreen.h"


// What one builder keeps between its pictures; a builder holds its own, static.
struct SnapScreenBench {
  std::unique_ptr<FakeAppServices> services;
  std::unique_ptr<CWinApp> app;
  std::unique_ptr<fwtest::FakeScreenHost> host;
};

// How the services present the PBX to a screen.
struct SnapScreenLook {
  int model = 0;
  int pbxType = 1;
  // Pictures the services scale (the keys of a console) follow the display, as in the console.
  bool scaleWithDisplay = false;
  // Shows the frame and lays out its client area after the screen's own step.
  bool showFrame = false;
};

// Makes the services (once), loads the English texts and sets the model and PBX kind of `look`.
void PrepareSnapServices(SnapScreenBench& bench, const SnapScreenLook& look);

// Opens screen `screenId` in a new main frame of `width` x `height` layout lengths over a new fake
// host that `fill` stocks with items, binding `viewClass` to the id unless it is nullptr. Then
// `afterOpen` (if given) takes the screen's view for the screen's own step; it returns false when
// that cannot be done. Returns the main frame, or nullptr when the screen cannot be opened.
using SnapScreenFill = std::function<void(fwtest::FakeScreenHost&)>;
using SnapScreenStep = std::function<bool(CWnd& view)>;
CMDIFrameWnd* OpenSnapScreen(SnapScreenBench& bench, int screenId, const CRuntimeClass* viewClass, int width,
                             int height, const SnapScreenLook& look, const SnapScreenFill& fill,
                             const SnapScreenStep& afterOpen = {});

// The view of an open screen, nullptr when it is not open.
CWnd* FindSnapScreenView(int screenId);

// Lets the window system deliver what is pending, `rounds` times.
void SettleSnapWindows(int rounds = 5);

// Writes a four-byte number into an item block at `offset`.
void PutSnapNumber(std::vector<BYTE>& block, int offset, std::int32_t value);

// The example jacks 1 to 8: extension numbers 101 to 108 and their names, in the number and
// name items of the layout the extension screens read.
void FillSnapExampleJacks(std::vector<BYTE>& numbers, std::vector<BYTE>& names);
