/*
 * Pins the packing order: red takes the lowest byte, MAKELONG's first argument the low word.
 */
#include "platform/base/Types.h"

#include <gtest/gtest.h>

TEST(Types, ColourAndWordPacking) {
  EXPECT_EQ(RGB(0x12, 0x34, 0x56), 0x00563412u);
  EXPECT_EQ(GetGValue(RGB(1, 2, 3)), 2);
  EXPECT_EQ(LOWORD(0xABCD1234u), 0x1234);
  EXPECT_EQ(HIWORD(0xABCD1234u), 0xABCD);
  EXPECT_EQ(MAKELONG(0x1234, 0xABCD), 0xABCD1234u);
}
