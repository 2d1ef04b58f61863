// Entry point of every test program: gives the tests the folders of the tree (unless the caller
// set them already) and runs GUI tests on Qt's offscreen platform, so that a test binary behaves
// the same run from CTest, from a shell or from a debugger.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "TempFolder.h"

int main(int argc, char** argv) {
  // Without a runtime folder from the desktop, Qt makes one in the temporary folder and leaves
  // it there: the tests get their own, removed when they end.
  std::optional<TempFolder> runtime;
  if (std::getenv("XDG_RUNTIME_DIR") == nullptr) {
    runtime.emplace("vrlm-test-run");
    ::setenv("XDG_RUNTIME_DIR", runtime->String().c_str(), 1);
  }
  ::setenv("VRLM_SOURCE_DIR", VRLM_TEST_SOURCE_DIR, 0);
  ::setenv("VRLM_BINARY_DIR", VRLM_TEST_BINARY_DIR, 0);
  ::setenv("VRLM_TEST_DATA", VRLM_TEST_SOURCE_DIR "/tests/data", 0);
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
