// Start-up of the window layer for the tests of the common controls and the message box: an
// offscreen application, the console's resource scripts, and a dialog made from a script text.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QImage>
#include <QWidget>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/ui/Dialog.h"
#include "platform/ui/ResourceScript.h"
#include "platform/ui/UiPlatform.h"

namespace ui_test {

inline std::filesystem::path SourceDir() {
  if (const char* dir = std::getenv("VRLM_SOURCE_DIR")) return dir;
  if (const char* data = std::getenv("VRLM_TEST_DATA")) return std::filesystem::path(data).parent_path().parent_path();
  return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().parent_path().parent_path();
}

inline std::filesystem::path OutputDir() {
  std::filesystem::path dir = std::getenv("VRLM_BINARY_DIR") ? std::getenv("VRLM_BINARY_DIR") : ".";
  dir /= "snaps/core";
  std::filesystem::create_directories(dir);
  return dir;
}

// Once per test program: the offscreen application and the resources of console/res.
inline void StartUi() {
  static bool started = [] {
    static int argc = 1;
    static char name[] = "core_ui_test";
    static char* argv[] = {name, nullptr};
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    if (!UiStartup(argc, argv)) return false;
    LoadResourceFolder((SourceDir() / "console/res").string());
    return true;
  }();
  ASSERT_TRUE(started);
}

// Adds a dialog template given as script text to the program's resources.
inline void AddScript(const std::string& text) {
  AppResources().ParseText(text, "test.rc", (SourceDir() / "console/res").string());
}

// Runs the event loop until nothing is left to do.
inline void Pump() {
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

inline QImage Grab(CWnd& wnd) { return wnd.GetWidget() ? wnd.GetWidget()->grab().toImage() : QImage(); }

}  // namespace ui_test
