/*
 * Checks conversion between single-byte code pages, UTF-8 and UTF-16 in both directions, the
 * substitutes for what cannot be converted, and the process-wide code page that CP_ACP stands for.
 */
#include "platform/codepage/CodePage.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Sample {
  UINT codePage;
  std::string bytes;  // in the code page
  std::string utf8;   // the same text
};

// Letters that only these code pages have, at their code page positions.
const Sample kSamples[] = {
    {1250, "\x8A\x9A\xC8\xE8\xD8\xF8\xA3\xB3", "ŠšČčŘřŁł"},
    {1251, "\xC0\xE1\xE2\xA8\xB8\xDF\xFF", "АбвЁёЯя"},
    {1252, "\x80\xE9\xFC\xDF\xD1\x9C", "€éüßÑœ"},
    {1253, "\xC1\xE2\xE3\xD9\xF9\xA2", "ΑβγΩωΆ"},
};

TEST(CodePage, EachCodePageConvertsBothWays) {
  for (const Sample& s : kSamples) {
    SCOPED_TRACE(s.codePage);
    EXPECT_EQ(CodePageToUtf8(s.codePage, s.bytes), s.utf8);
    EXPECT_EQ(Utf8ToCodePage(s.codePage, s.utf8), s.bytes);
    std::u16string wide = CodePageToUtf16(s.codePage, s.bytes);
    EXPECT_EQ(Utf16ToCodePage(s.codePage, wide), s.bytes);
    // Every defined byte survives a round trip.
    for (int b = 0; b < 256; ++b) {
      std::string one(1, static_cast<char>(b));
      // An undefined byte decodes to U+FFFD, which has no way back to that byte.
      if (DecodeByte(s.codePage, static_cast<unsigned char>(b)) == 0xFFFD) continue;
      EXPECT_EQ(Utf8ToCodePage(s.codePage, CodePageToUtf8(s.codePage, one)), one) << b;
    }
  }
}

TEST(CodePage, UndefinedBytesAndUnmappableTextNeverFail) {
  EXPECT_EQ(CodePageToUtf8(1252, "a\x81" "b"), "a\xEF\xBF\xBD" "b");  // 0x81 is undefined in 1252
  EXPECT_EQ(Utf8ToCodePage(1252, "Ж€"), "?\x80");
  // The lead byte C3 lacks its continuation, so it alone becomes '#' and the '(' after it is kept;
  // FF can never occur in UTF-8.
  EXPECT_EQ(Utf8ToCodePage(1251, "x\xC3(\xFF", '#'), "x#(#");  // broken UTF-8
  BOOL usedDefault = FALSE;
  char out[8];
  const char16_t text[] = u"Ωa";
  EXPECT_EQ(WideCharToMultiByte(1250, 0, text, 2, out, sizeof out, nullptr, &usedDefault), 2);
  EXPECT_TRUE(usedDefault);
  EXPECT_EQ(std::string(out, 2), "?a");
  // A null buffer of size 0 only asks for the length needed.
  EXPECT_EQ(MultiByteToWideChar(1253, 0, "\xD9", 1, nullptr, 0), 1);
  // An unsupported code page gives 0.
  EXPECT_EQ(MultiByteToWideChar(437, 0, "a", 1, nullptr, 0), 0);
}

TEST(CodePage, ProcessCodePageIsWhatCpAcpMeans) {
  EXPECT_EQ(GetACP(), 1252u);
  ASSERT_TRUE(SetProcessCodePage(1251));
  EXPECT_EQ(CodePageToUtf8(CP_ACP, "\xC0"), "А");
  // A refused code page leaves the earlier choice in force.
  EXPECT_FALSE(SetProcessCodePage(932));
  EXPECT_EQ(GetProcessCodePage(), 1251u);
  // The setting is shared by the whole process, so it is put back for other tests.
  SetProcessCodePage(1252);
}

}  // namespace
