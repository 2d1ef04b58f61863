// Masked edit classes and filters: the keystroke test, the text filter and the caret place.
#include "console/core/EditMask.h"

#include <gtest/gtest.h>

using M = CEditMask;

TEST(EditMask, KeystrokeTest) {
  struct Case {
    UINT mask;
    char c;
    bool ctrl;
    bool passes;
  } cases[] = {
      {0x001, 'a', false, false}, {0x001, '5', false, true}, {0x001, '\b', false, true},
      {0x001, 'v', true, true},   {0x000, 'z', false, true}, {0x003, 'c', false, true},
      {0x003, 'g', false, false}, {0x3AD, '-', false, true}, {0x3AD, ']', false, true},
      {0x040, ',', false, false}, {0x040, '.', false, true}, {0x400, '~', false, true},
      {0x025, 'p', false, true},  {0x025, '#', false, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(M::KeyPasses(c.mask, static_cast<unsigned char>(c.c), c.ctrl, '.'), c.passes)
        << std::hex << c.mask << " '" << c.c << "'";
}

TEST(EditMask, TextFilter) {
  struct Case {
    UINT mask;
    unsigned model;
    std::string in;
    std::string out;
  } cases[] = {
      {0x001, 0, "12ab3", "123"},
      {0x003, 0, "abc", "ABC"},
      {0x003, 0, "0x1f", "01F"},
      {0x010, 0, "X1x", "xx"},
      {0x3AD, 0, "-1-2", "1-2"},          // minus not at the start
      {0x3AD, 0, "[1]f*#p", "1]F*#P"},    // brackets not at the start; f and p upper-case
      {0x041, 0, "1.2.3", "1.23"},        // a second separator is dropped
      {0x000, 0, "any text", "any text"},
      {0x400, 21, "\xE1\xF2", "\xE1"},    // Greek: final sigma has no PBX letter; alpha stays small
      {0x400, 0, "a,b~", "a,b"},          // a comma converts (to 1C); a tilde has no counterpart
  };
  for (const Case& c : cases) EXPECT_EQ(M::FilterText(c.mask, c.in, c.model, '.'), c.out) << std::hex << c.mask << " " << c.in;
}

TEST(EditMask, CaretAfterFilter) {
  EXPECT_EQ(M::CaretAfterFilter("12ab3", "123"), 2);  // where the first letter stood
  EXPECT_EQ(M::CaretAfterFilter("ab", "AB"), 1);      // behind the first re-cased character
  EXPECT_EQ(M::CaretAfterFilter("-1", "1"), 0);
  EXPECT_EQ(M::CaretAfterFilter("12", "12"), 2);
}
