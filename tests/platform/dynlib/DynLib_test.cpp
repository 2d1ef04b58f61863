/*
 * Loads a small probe library, calls a function bound by name, and checks that failures leave both
 * an error code and a text.
 */
#include "platform/dynlib/DynLib.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string ProbePath() { return VRLM_PROBE_LIBRARY; }

TEST(DynLib, LoadsByAbsolutePathBindsByNameAndFrees) {
  HMODULE m = LoadLibrary(ProbePath().c_str());
  ASSERT_NE(m, 0u) << DynLibErrorText();
  auto twice = GetProcAddressAs<int (*)(int)>(m, "ProbeTwice");
  ASSERT_NE(twice, nullptr);
  EXPECT_EQ(twice(21), 42);
  EXPECT_EQ(GetProcAddress(m, "NoSuchFunction"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
  // The text names the function that was not found.
  EXPECT_NE(DynLibErrorText().find("NoSuchFunction"), std::string::npos);
  EXPECT_TRUE(FreeLibrary(m));
  // A freed handle is refused from then on, for freeing and for lookups alike.
  EXPECT_FALSE(FreeLibrary(m));
  EXPECT_EQ(GetProcAddress(m, "ProbeTwice"), nullptr);
}

TEST(DynLib, RefusesRelativeNamesAndReportsMissingLibraries) {
  // Relative names are refused as bad paths, which is a different error from an absolute path with
  // no library behind it.
  EXPECT_EQ(LoadLibrary("libvrlm_probe.so"), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BAD_PATHNAME));
  EXPECT_EQ(LoadLibrary("..\\lib\\x.so"), 0u);
  EXPECT_EQ(LoadLibrary("/nonexistent/VRQDNUSB.so"), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
  EXPECT_FALSE(DynLibErrorText().empty());
}

}  // namespace
