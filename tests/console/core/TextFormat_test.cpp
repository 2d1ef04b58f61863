// The checked formatter: matching texts are formatted, any other text is shown as it stands.
#include "console/core/TextFormat.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

TEST(TextFormat, MatchingConversionsAreFormatted) {
  EXPECT_EQ(FormatText("Resource No = %d", 1), "Resource No = 1");
  EXPECT_EQ(FormatText("%s\n\n(%sH)", "Failed.", "012F6101"), "Failed.\n\n(012F6101H)");
  EXPECT_EQ(FormatText("00%02X%04X", 0x74u, 175), "0074" "00AF");
  EXPECT_EQ(FormatText("%d.%s - %d.%s", 1, "System", 3, "Timers"), "1.System - 3.Timers");
  EXPECT_EQ(FormatText("%5.1f%%", 12.345), " 12.3%");
  EXPECT_EQ(FormatText("%-4s|%c|%ld|%I64u|%lu", "ab", 'x', -7L, 5ull, 9ul), "ab  |x|-7|5|9");
  EXPECT_EQ(FormatText("100%% done"), "100% done");
  EXPECT_EQ(FormatText("%.2s", "abcdef"), "ab");
  EXPECT_EQ(FormatText("%X|%d|%llX", -1, 0xFFFFFFFFu, -1LL), "FFFFFFFF|-1|FFFFFFFFFFFFFFFF");  // 32-bit unless ll
}

TEST(TextFormat, MismatchedTextsStandAsTheyAre) {
  struct Case {
    std::string format;
    std::string expected;
  } cases[] = {
      {"%s", "%s [5]"},                      // a text asked, a number given
      {"%d", "%d [abc]"},                    // a number asked, a text given
      {"%d %d", "%d %d [1]"},                // too few arguments
      {"plain", "plain [1]"},                // surplus argument
      {"%n", "%n [1]"},                      // never written through
      {"%*d", "%*d [1]"},                    // width from an argument
      {"%p", "%p [1]"},
      {"%99999d", "%99999d [1]"},            // width beyond three digits
      {"%", "% [1]"},
      {"%l", "%l [1]"},
  };
  for (const Case& c : cases) {
    const bool textArg = c.format == "%d";
    std::string got = textArg ? FormatText(c.format, "abc")
                      : c.format == "%s" ? FormatText(c.format, 5)
                                         : FormatText(c.format, 1);
    EXPECT_EQ(got, c.expected) << c.format;
  }
  EXPECT_EQ(FormatText("%s%s%s%s%s"), "%s%s%s%s%s");  // no arguments: as it stands
}

TEST(TextFormat, ArbitraryBytesNeverCrash) {
  std::mt19937 rng(7);
  const char alphabet[] = "%%%dsxcnp*.-+ #0123456789lhI64\xff\n";
  for (int round = 0; round < 20000; ++round) {
    std::string f;
    const int len = static_cast<int>(rng() % 24);
    for (int i = 0; i < len; ++i) f.push_back(alphabet[rng() % (sizeof alphabet - 1)]);
    std::string out = FormatText(f, 42, "text", 2.5);
    EXPECT_LT(out.size(), 8000u);
  }
}
