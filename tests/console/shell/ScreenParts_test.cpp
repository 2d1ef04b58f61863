// The parts of a screen that need no window: typed fields of the item buffer, the grid cells'
// input filter and the 12-hour time codec.
#include <gtest/gtest.h>

#include "console/core/PbxCharConvert.h"
#include "console/shell/GridInputFilter.h"
#include "console/shell/ItemBuffer.h"
#include "console/shell/Time12.h"

namespace {

// Checks the windowless parts of a screen by calling them with small inputs, mostly from tables of
// cases. The buffer tests share one layout from Laid: item A takes 8 bytes and B the 24 after it,
// so B's offset n is byte 8 + n of Data(). The filter tests pair flag bits with the text that must
// remain, and the clock tests convert times both ways.
constexpr DWORD kA = 0x10000001;
constexpr DWORD kB = 0x10000002;

CItemBuffer Laid() {
  CItemBuffer b;
  const DWORD items[] = {kA, kB};
  // Layout asks the callback for the size of each id. EXPECT is used because ASSERT cannot stand
  // in a function that returns a value.
  EXPECT_TRUE(b.Layout(items, [](DWORD id) { return id == kA ? 8 : 24; }));
  return b;
}

TEST(ItemBuffer, ItemsLieBackToBackAndFieldsStayInsideTheirItem) {
  CItemBuffer b = Laid();
  EXPECT_EQ(b.Size(), 32u);
  EXPECT_EQ(b.OffsetOf(kB), 8);
  EXPECT_EQ(b.OffsetOf(0x10000003), -1);
  b.SetNum(kB, 4, 0x01020304);
  EXPECT_EQ(b.Data()[12], 0x04) << "little-endian";
  EXPECT_EQ(b.Data()[15], 0x01);
  EXPECT_EQ(b.GetNum(kB, 4), 0x01020304u);
  // Four bytes from 6 would end at byte 9, while A ends at 7. The write is refused whole, and the
  // read of the same place gives 0.
  b.SetNum(kA, 6, 7);  // would cross into B
  EXPECT_EQ(b.GetNum(kA, 6), 0u);
  EXPECT_EQ(b.Data()[8], 0);
  // B's offset -4 would be byte 4, inside the buffer but in item A, so it is refused as well.
  EXPECT_EQ(b.GetNum(kB, -4), 0u);
  CItemBuffer bad;
  const DWORD items[] = {kA, 0x10000099};
  // One item of size 0 fails the whole layout; A, although valid, is not kept either.
  EXPECT_FALSE(bad.Layout(items, [](DWORD id) { return id == kA ? 8 : 0; }));
  EXPECT_EQ(bad.Size(), 0u);
}

TEST(ItemBuffer, TextsArePaddedCutAndLeftAloneWhenUnchanged) {
  CItemBuffer b = Laid();
  struct Case {
    // The last case gives its length because a plain literal would end at the NUL. It reads back
    // as "A", as the NUL ends the text in the field.
    std::string text;
    std::string read;
  } cases[] = {{"Main", "Main"}, {"ABCDEFGHIJ", "ABCDEFGH"}, {"", ""}, {std::string("A\0B", 3), "A"}};
  for (const Case& c : cases) {
    b.SetText(kB, 0, 8, c.text);
    EXPECT_EQ(b.GetText(kB, 0, 8), c.read);
    EXPECT_EQ(b.Data()[8 + 8], 0) << "the next field is untouched";
  }
  b.SetText(kB, 0, 8, "ABCDEFGH");
  EXPECT_EQ(b.GetText(kB, 0, 8), "ABCDEFGH") << "a full field has no terminator";
  // Filler behind a short text stays when the text did not change, and goes when it did.
  const BYTE filled[] = {'A', 'B', 0, 0xEE, 0xEE, 0, 0, 0};
  std::copy(std::begin(filled), std::end(filled), b.Data() + 8);
  b.SetText(kB, 0, 8, "AB");
  EXPECT_EQ(b.Data()[8 + 3], 0xEE);
  b.SetText(kB, 0, 8, "ABC");
  EXPECT_EQ(b.Data()[8 + 3], 0);
  EXPECT_EQ(b.Data()[8 + 4], 0);
}

TEST(ItemBuffer, DigitsAreOneWordEach) {
  CItemBuffer b = Laid();
  // Each digit is stored as its value in a 4-byte word, so "3129" fills offsets 8, 12, 16 and 20.
  b.SetDigits(kB, 8, 4, "3129");
  EXPECT_EQ(b.GetNum(kB, 8), 3u);
  EXPECT_EQ(b.GetNum(kB, 20), 9u);
  EXPECT_EQ(b.GetDigits(kB, 8, 4), "3129");
  // The x and the digits that are not given read back as 0.
  b.SetDigits(kB, 8, 4, "7x");
  EXPECT_EQ(b.GetDigits(kB, 8, 4), "7000");
  b.SetDigits(kB, 16, 4, "1234");  // 16 bytes from 16 leave item B
  EXPECT_EQ(b.GetDigits(kB, 16, 4), "");
}

TEST(GridInputFilter, EachBitKeepsItsCharactersInItsForm) {
  // '-' and '[' are kept only behind another character: "-5" loses its sign and "5-" does not,
  // "[1]" loses the bracket and "P[1]" keeps it. The decimal separator is kept once, and only the
  // one passed in: with ',' the dot of "1,5.0" goes. The last case lacks bit 0x010, so its x is
  // dropped.
  struct Case {
    UINT flags;
    const char* text;
    char decimal;
    const char* kept;
  } cases[] = {
      {0x001, "12a3", '.', "123"},
      {0x003, "1aFg", '.', "1AF"},
      {0x005, "*1#", '.', "*1"},
      {0x009, "#9*", '.', "#9"},
      {0x011, "X1x", '.', "x1x"},
      {0x021, "p1P", '.', "P1P"},
      {0x041, "1.2.3", '.', "1.23"},
      {0x041, "1,5.0", ',', "1,50"},
      {0x081, "-5", '.', "5"},
      {0x081, "5-", '.', "5-"},
      {0x101, "f1", '.', "F1"},
      {0x201, "[1]", '.', "1]"},
      {0x3AD, "-P[1]x*#F", '.', "P[1]*#F"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FilterCellText(c.text, c.flags, 0, c.decimal), c.kept) << std::hex << c.flags << " " << c.text;
  }
}

TEST(GridInputFilter, WithoutBitsThePbxTableDecidesAndRefusedFirstKeysBecomeBlanks) {
  // A character that the PBX table of the model cannot hold is dropped.
  int dropped = -1;
  // The character is searched for, not fixed, since the table decides. If it accepts all from 33
  // to 255, the checks that need a refused one are skipped.
  for (int c = 33; c < 256 && dropped < 0; ++c) {
    if (ConvertPcToPbxText(0u, std::string(1, static_cast<char>(c))).empty()) dropped = c;
  }
  if (dropped > 0) {
    const std::string text = std::string("a") + static_cast<char>(dropped) + "b";
    EXPECT_EQ(FilterCellText(text, 0, 0, '.'), "ab");
    EXPECT_EQ(FilterFirstChar(static_cast<UINT>(dropped), 0, 0, '.'), 32u);
  }
  EXPECT_EQ(FilterCellText("Main 1", 0, 0, '.'), "Main 1");
  // Control codes such as 8 and 13 pass unchanged although the digit filter would refuse them as
  // text. A refused printable key becomes 32, and an accepted one takes the filter's form: X is
  // typed as x.
  struct Case {
    UINT c, flags, typed;
  } cases[] = {{'a', 0x001, 32}, {'5', 0x001, '5'}, {'X', 0x010, 'x'}, {'-', 0x081, 32}, {1, 0x001, 1}, {8, 0x001, 8},
               {13, 0x001, 13}, {'q', 0, 'q'}};
  for (const Case& c : cases) EXPECT_EQ(FilterFirstChar(c.c, c.flags, 0, '.'), c.typed) << c.c;
  EXPECT_EQ(FilterCellChar('.', 0x041, "1.5", 3, '.'), 0) << "one decimal separator";
}

TEST(Time12, TextsOfTheTwelveHourClockAndTheDayHours) {
  struct Case {
    const char* text;
    bool valid;
    STime12 time;
  } cases[] = {
      {"12000", true, {12, 0, 0}},  {"12001", true, {12, 0, 1}}, {"0930", true, {9, 30, 0}},
      {"11591", true, {11, 59, 1}}, {"0000", false, {}},         {"1300", false, {}},
      {"0960", false, {}},          {"09302", false, {}},        {"093", false, {}},
      {"9:30", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // No valid case reads as 7:07 with half-day 1, so this preset shows whether a refused text
    // touched the time.
    STime12 t{7, 7, 1};
    EXPECT_EQ(ParseTime12(c.text, t), c.valid);
    if (c.valid) {
      EXPECT_EQ(t, c.time);
      // A four-digit text leaves out the half-day digit and reads as 0, so only five-digit texts
      // are compared with the formatted time.
      if (std::string(c.text).size() == 5) {
        EXPECT_EQ(FormatTime12(t), c.text) << "back as read";
      }
    } else {
      EXPECT_EQ(t, (STime12{7, 7, 1})) << "a text that does not read leaves the time alone";
    }
  }
  // Every hour of the day and back: 0:00 is 12 AM, 12:00 is 12 PM.
  for (int h = 0; h < 24; ++h) {
    SCOPED_TRACE(h);
    const STime12 t = Time12Of(h, 5);
    EXPECT_GE(t.hour, 1);
    EXPECT_LE(t.hour, 12);
    EXPECT_EQ(t.halfDay, h >= 12 ? 1 : 0);
    // 13 becomes 1 with half-day 1 and must come back as 13, but 12 keeps its hour and must not
    // come back as 24.
    EXPECT_EQ(Hour24(t), h);
  }
}

}  // namespace
