// Screens that the snap tool can render besides the dialog templates: other folders register a
// builder by name (a grid with merged headers, a settings screen, ...).
//
// A library that registers screens adds itself to the snap tool with
//   set_property(GLOBAL APPEND PROPERTY VRLM_SNAP_SCREENS <its target>)
// in its CMakeLists.txt (the tool links it whole, so static registrations run), and registers
// at start-up with a static VRLM_SNAP_SCREEN("name", builder) in one of its sources.
#pragma once

#include <functional>
#include <string>
#include <vector>

class CWnd;

// Builds the screen inside host (a plain top-level window of the layer, hidden, 800 x 600;
// the builder may resize it) and returns the window to render (host itself or a child of it),
// or nullptr when it cannot be built. The window is destroyed after the picture is taken.
using SnapBuilder = std::function<CWnd*(CWnd* host)>;

// A screen that shows a dialog of the resources names its template id (0 for none).
bool RegisterSnapScreen(const std::string& name, SnapBuilder builder, unsigned templateId = 0);
const SnapBuilder* FindSnapScreen(const std::string& name);
std::vector<std::string> SnapScreenNames();
unsigned SnapScreenTemplate(const std::string& name);

// Windows a builder made besides the one it returns (the main frame a screen opens in, under
// the dialog that is drawn): they are closed with it, by CloseSnapWindows, so that no frame of
// one screen is left open under the next one or at exit.
void KeepSnapWindow(CWnd* window);
// Destroys every kept window that is still open.
void CloseSnapWindows();

// The resource folder the tool was given (builders read its English texts).
void SetSnapResourceFolder(const std::string& folder);
const std::string& SnapResourceFolder();

#define VRLM_SNAP_CONCAT2(a, b) a##b
#define VRLM_SNAP_CONCAT(a, b) VRLM_SNAP_CONCAT2(a, b)
#define VRLM_SNAP_SCREEN(name, builder) \
  static const bool VRLM_SNAP_CONCAT(vrlm_snap_registered_, __LINE__) = RegisterSnapScreen(name, builder)
#define VRLM_SNAP_DIALOG(templateId, name, builder) \
  static const bool VRLM_SNAP_CONCAT(vrlm_snap_registered_, __LINE__) = RegisterSnapScreen(name, builder, templateId)
