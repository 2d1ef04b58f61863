// Start-up shared by the window layer's tests.
#pragma once

#include <string>

// Makes the QApplication (offscreen under CTest) and loads console/res once.
void EnsureUi();
std::string UiTestResourceDir();
