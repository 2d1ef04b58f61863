// The irregular programs and the edge cases of the command lines: reply lines read into a
// store, edit lines written from blocks, refused lines leaving the store as it was.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "console/connect/ClsProgramLines.h"
#include "console/connect/ProgramLineTable.h"
#include "console/core/ClsDataBlockStore.h"

namespace {

using program_lines::GetNum;
using program_lines::SetNum;
using Lines = std::vector<std::string>;

constexpr DWORD P(int program) { return ProgramItemId(program); }
constexpr DWORD kBC = 0x10010000u;
constexpr DWORD kPBF = 0x10010001u;
constexpr DWORD kBD = 0x10020000u;
constexpr DWORD kSN70 = 0x10030000u;
constexpr DWORD kSN71 = 0x10030001u;
constexpr DWORD kSN78S = 0x10030013u;
constexpr DWORD kPP1 = 0x10040001u;
constexpr DWORD kPP3 = 0x10040003u;

class ProgramLines : public ::testing::Test {
 protected:
  void SetUp() override { store.SelectSizeTable(2); }

  // One screen reading its items (no request list: every item is taken).
  int Read(const std::string& line, int model = 0) {
    return CClsProgramLines::TakeReplyLine(line, store, false, nullptr, model);
  }
  std::vector<BYTE> Block(DWORD id) {
    std::vector<BYTE> b(static_cast<std::size_t>(store.GetItemSize(id)), 0);
    store.GetItem(id, b.data(), static_cast<int>(b.size()));
    return b;
  }
  void Store(DWORD id, const std::vector<BYTE>& b) { ASSERT_EQ(store.SetItem(id, b.data(), static_cast<int>(b.size())), 1); }
  std::vector<BYTE> Zero(DWORD id) { return std::vector<BYTE>(static_cast<std::size_t>(store.GetItemSize(id)), 0); }
  // All the data: every entry of the stored item.
  Lines WriteAll(DWORD id, int model = 0) {
    Lines lines;
    EXPECT_EQ(CClsProgramLines::FormatEdit(id, lines, nullptr, store, model), 1);
    return lines;
  }
  // One screen: the entries of `block` that differ from the stored item.
  Lines WriteScreen(DWORD id, const std::vector<BYTE>& block, int expected = 1) {
    Lines lines;
    EXPECT_EQ(CClsProgramLines::FormatEdit(id, lines, block.data(), store, 0), expected);
    return lines;
  }
  // The item written with all its entries from `block`.
  Lines WriteBlock(DWORD id, const std::vector<BYTE>& block) {
    Store(id, block);
    return WriteAll(id);
  }

  static constexpr int kTaken = CClsProgramLines::REPLY_TAKEN;
  static constexpr int kRefused = CClsProgramLines::REPLY_REFUSED;
  CClsDataBlockStore store;
};

// ---- Common rules ----------------------------------------------------------------------------

TEST_F(ProgramLines, TwoRequestsFillTheTwoHalvesOfOneBlock) {
  EXPECT_EQ(CClsProgramLines::GetRequestText(P(3)), "003D1\r003D2");
  EXPECT_EQ(Read("003D1/05/"), kTaken);
  EXPECT_EQ(Read("003D2/17/"), kTaken);
  const auto b = Block(P(3));
  EXPECT_EQ(GetNum(b, 0), 5);
  EXPECT_EQ(GetNum(b, 4), 17);
  EXPECT_EQ(WriteAll(P(3)), (Lines{"003D1/05/", "003D2/17/"}));
}

TEST_F(ProgramLines, TextEntryIsClearedThenStored) {
  auto b = Zero(P(1));
  std::memset(b.data() + 7 * 32, 'X', 32);
  Store(P(1), b);
  EXPECT_EQ(Read("001S07/ABC/"), kTaken);
  auto got = Block(P(1));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(got.data()) + 7 * 32), "ABC");
  EXPECT_EQ(std::count(got.begin() + 7 * 32 + 3, got.begin() + 8 * 32, 0), 29);
  EXPECT_EQ(Read("001S07//"), kTaken);
  got = Block(P(1));
  EXPECT_EQ(std::count(got.begin() + 7 * 32, got.begin() + 8 * 32, 0), 32);
  // 000 cuts its two texts to their 7 and 5 bytes; both are required.
  EXPECT_EQ(Read("000S/ABCDEFGHI,VWXYZ12/"), kTaken);
  got = Block(P(0));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(got.data()), 12), "ABCDEFGVWXYZ");
  EXPECT_EQ(Read("000S/AB/"), kRefused);
}

TEST_F(ProgramLines, DataPartEndsAtTheFirstEmptyFieldAndKeepsQuotedFields) {
  EXPECT_EQ(CClsProgramLines::SplitDataPart("x,,y"), (Lines{"x"}));
  EXPECT_EQ(CClsProgramLines::SplitDataPart(""), Lines{});
  EXPECT_EQ(CClsProgramLines::SplitDataPart("1,\"a,\"\"b\",2"), (Lines{"1", "a,\"b", "2"}));
  // 800 needs five numbers: the third empty field hides the last two.
  EXPECT_EQ(Read("800S/1,2,,4,5/"), kRefused);
  // A quoted field may hold "," and a doubled quote: one text of 4 characters.
  EXPECT_EQ(Read("902S1/5,\"X,\"\"Y\"/"), kTaken);
  const auto b = Block(P(902));
  EXPECT_EQ(GetNum(b, 0), 5);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.data()) + 4, 4), "X,\"Y");
  // Also when the data part begins with the quoted field: nothing behind its quote is lost.
  EXPECT_EQ(Read("902S2/\"7\",CD/"), kTaken);
  EXPECT_EQ(GetNum(Block(P(902)), 8), 7);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(Block(P(902)).data()) + 12, 2), "CD");
  EXPECT_EQ(Read("001S02/\"A,B\"/"), kTaken);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(Block(P(1)).data()) + 64), "A,B");
  // What follows a second "/" is not read; a line without the closing "/" is still read.
  EXPECT_EQ(Read("103S/7/8/"), kTaken);
  EXPECT_EQ(GetNum(Block(P(103)), 0), 7);
  // Leading zeros are digits like any other.
  EXPECT_EQ(Read("105S/0000000000012/"), kTaken);
  EXPECT_EQ(GetNum(Block(P(105)), 0), 12);
  EXPECT_EQ(Read("104S/9\r"), kTaken);
  EXPECT_EQ(GetNum(Block(P(104)), 0), 9);
}

TEST_F(ProgramLines, AllDataSetsCommandsAsideAndOneScreenTakesOnlyItsItems) {
  for (const char* line : {"999S//", "599S//", "808S//", "995S/3/", "000S/ABC,DE/"}) {
    EXPECT_EQ(CClsProgramLines::TakeReplyLine(line, store, true, nullptr, 0), CClsProgramLines::REPLY_IGNORED) << line;
  }
  EXPECT_EQ(store.GetCount(), 0);
  // One screen: the commands have no reply line.
  for (const char* line : {"999S//", "599S//", "808S//", "995S/3/"}) {
    EXPECT_EQ(Read(line), kRefused) << line;
  }
  const std::vector<DWORD> requested{P(103)};
  EXPECT_EQ(CClsProgramLines::TakeReplyLine("104S/1/", store, false, &requested, 0), kRefused);
  EXPECT_EQ(CClsProgramLines::TakeReplyLine("103S/1/", store, false, &requested, 0), kTaken);
  EXPECT_EQ(store.GetCount(), 1);
}

// Lines from the PBX are outside input: what does not fit its item is refused and the store
// keeps the item as it was.
TEST_F(ProgramLines, LinesThatDoNotFitTheirItemAreRefused) {
  auto b = Zero(P(1));
  std::memcpy(b.data(), "KEEP", 4);
  Store(P(1), b);
  Store(P(350), Zero(P(350)));
  const char* refused[] = {
      "001S100/X/",                                  // entry 100 of 00-99
      "001S/X/",                                     // no index for a table
      "001S00/" "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456/",  // 33 characters for a text of 32
      "350C0/5/", "350C9/5/",                        // entries 1-8
      "103S1/5/",                                    // an index for a one-value program
      "103S/-1/", "103S/ 1/", "103S/1a/", "103S/2147483648/", "103S//",
      "921S/ABCD/",                                  // 3 bytes
      "403C1/A,B,C,D,E,F,G,H,I/",                    // nine slots of eight
      "403C1/ABC/",                                  // a slot holds 2 characters
      "920C1/5/", "928C1/5/", "PPW4S/ABC/",          // requests without an item
      "102E05/1/", "P25BC01/02,07/", "P01BC13/02,07/", "D03BD01/02,07/", "PP3E25/1/",
      "541S1/", "545S123/1/", "XYZ/1/", "/1/", "",
  };
  for (const char* line : refused) {
    EXPECT_EQ(Read(line), kRefused) << line;
  }
  EXPECT_EQ(Block(P(1)), b);
  EXPECT_EQ(Block(P(350)), Zero(P(350)));
  EXPECT_EQ(store.HasItem(P(103)), 0);
  // An item of the larger table only, read with the smaller one.
  CClsDataBlockStore v1;
  v1.SelectSizeTable(1);
  EXPECT_EQ(CClsProgramLines::TakeReplyLine("441C1/5/", v1, false, nullptr, 0), kRefused);
  EXPECT_EQ(CClsProgramLines::TakeReplyLine("441C1/5/", store, false, nullptr, 0), kTaken);
}

TEST_F(ProgramLines, WritersGiveZeroForItemsTheyCannotWrite) {
  Lines lines;
  // Not in the store (all data), no size in the table in force, read only, unknown.
  EXPECT_EQ(CClsProgramLines::FormatEdit(P(103), lines, nullptr, store, 0), 0);
  CClsDataBlockStore v1;
  v1.SelectSizeTable(1);
  const std::vector<BYTE> b(32, 0);
  EXPECT_EQ(CClsProgramLines::FormatEdit(P(441), lines, b.data(), v1, 0), 0);
  EXPECT_EQ(CClsProgramLines::FormatEdit(P(996), lines, b.data(), store, 0), 0);
  EXPECT_EQ(CClsProgramLines::FormatEdit(P(124), lines, b.data(), store, 0), 0);
  EXPECT_EQ(CClsProgramLines::FormatEditGroup(CClsProgramLines::GROUP_500, P(441), lines, b.data(), store, 0), 0);
  EXPECT_TRUE(lines.empty());
}

TEST_F(ProgramLines, OneScreenSendsOnlyTheChangedEntries) {
  auto b = Zero(P(306));
  Store(P(306), b);
  EXPECT_TRUE(WriteScreen(P(306), b).empty());
  std::memcpy(b.data() + 12 * 4, "NEW", 3);
  EXPECT_EQ(WriteScreen(P(306), b), (Lines{"306S05/NEW/"}));
  // Bytes the line does not carry do not count: 161 carries 10 of its 12.
  auto c = Zero(P(161));
  Store(P(161), c);
  c[10] = 1;
  EXPECT_TRUE(WriteScreen(P(161), c).empty());
  // No stored copy: every entry.
  EXPECT_EQ(WriteScreen(P(147), Zero(P(147))).size(), 24u);
}

TEST_F(ProgramLines, TextsCannotBreakTheirLine) {
  auto b = Zero(P(1));
  std::memcpy(b.data(), "A,B/C\rD\nE", 9);
  EXPECT_EQ(WriteBlock(P(1), b)[0], "001S00/ABCDE/");
  auto c = Zero(P(902));
  SetNum(c, 0, 4);
  std::memcpy(c.data() + 4, ",/,/", 4);
  EXPECT_EQ(WriteBlock(P(902), c)[0], "902S1/4,/");
}

TEST_F(ProgramLines, OnlyDisplayTextsPassTheCharacterConversion) {
  // Model 2 (Cyrillic): the capital Cyrillic D (C4) is the PBX's 97 and back.
  const int cyrillic = 2;
  EXPECT_EQ(Read("011S01/A\x97/", cyrillic), kTaken);
  EXPECT_EQ(Block(P(11))[16 + 1], 0xC4);
  EXPECT_EQ(WriteAll(P(11), cyrillic)[1], "011S01/A\x97/");
  EXPECT_EQ(Read("604E02/\x97/", cyrillic), kTaken);
  EXPECT_EQ(Block(P(604))[10], 0xC4);
  EXPECT_EQ(Read("921S/\x97\x97/", cyrillic), kTaken);
  EXPECT_EQ(Block(P(921))[0], 0xC4);
  // Every other text travels as it stands.
  EXPECT_EQ(Read("001S01/A\x97/", cyrillic), kTaken);
  EXPECT_EQ(Block(P(1))[32 + 1], 0x97);
  EXPECT_EQ(Read("625E01/\x97/", cyrillic), kTaken);
  EXPECT_EQ(Block(P(625))[0], 0x97);
}

// ---- 000 to 199 ------------------------------------------------------------------------------

TEST_F(ProgramLines, FlagTextsOf100And107) {
  EXPECT_EQ(Read("100S/1010_0110/"), kTaken);
  const auto b = Block(P(100));
  const int flags[] = {1, 0, 1, 0, 0, 1, 1, 0};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(GetNum(b, 4u * i), flags[i]) << i;
  }
  EXPECT_EQ(WriteAll(P(100)), (Lines{"100S/1010_0110/"}));
  EXPECT_EQ(Read("107S/110011/"), kTaken);
  EXPECT_EQ(WriteAll(P(107)), (Lines{"107S/110011/"}));
  EXPECT_EQ(Read("100S//"), kRefused);
}

TEST_F(ProgramLines, Program130WritesZeroFirst) {
  auto b = Zero(P(130));
  SetNum(b, 0, 3);
  EXPECT_EQ(WriteBlock(P(130), b), (Lines{"130S/0/", "130S/3/"}));
  EXPECT_EQ(WriteBlock(P(131), Zero(P(131))), (Lines{"131S/0/"}));
}

TEST_F(ProgramLines, Program006WithOneAlsoResetsSN78S) {
  auto b = Zero(P(6));
  SetNum(b, 0, 1);
  EXPECT_EQ(WriteBlock(P(6), b), (Lines{"006S/1/", "SN78S/0/"}));
  SetNum(b, 0, 2);
  EXPECT_EQ(WriteBlock(P(6), b), (Lines{"006S/2/"}));
}

TEST_F(ProgramLines, Program007KeepsOnlyFiveCharacterTexts) {
  EXPECT_EQ(Read("007S2/ABCDE,FGHI,KLMNO,PQRST/"), kTaken);
  const auto b = Block(P(7));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.data()) + 40, 20),
            std::string("ABCDE\0\0\0\0\0KLMNOPQRST", 20));
  EXPECT_EQ(WriteAll(P(7))[2], "007S2/ABCDE,^,KLMNO,PQRST/");
  EXPECT_EQ(Read("007S2/ABCDE,FGHIJ,KLMNO/"), kRefused);
}

// Times (007), dial strings (012) and option characters (978, 979) are codes: a value that holds
// what no edit line carries would go back to the PBX as another value, so its line is refused and
// the store keeps the entry. A value in quotes that a line carries is read as usual.
TEST_F(ProgramLines, CodeFieldsRefuseWhatAnEditLineCannotCarry) {
  auto b = Zero(P(12));
  std::memcpy(b.data(), "555", 3);
  Store(P(12), b);
  const char* refused[] = {
      "007S0/\"09\"\"00\",05001,12001,01001/",  // a quote inside a time
      "012S0/\"12\"\"34\"/",                   // inside a dial string
      "012S0/\"1,2\"/",                         // a separator inside one
      "012S0/\"12/",                             // a quote left open takes in the "/"
      "978S/\"\"\"\"/",                         // a quote as the option character
      "979S/\",\"/",                             // a separator as the option character
  };
  for (const char* line : refused) {
    EXPECT_EQ(Read(line), kRefused) << line;
  }
  EXPECT_EQ(Block(P(12)), b);
  EXPECT_EQ(store.HasItem(P(7)), 0);
  EXPECT_EQ(store.HasItem(P(978)), 0);
  EXPECT_EQ(store.HasItem(P(979)), 0);

  EXPECT_EQ(Read("012S0/\"1234\"/"), kTaken);
  EXPECT_EQ(WriteAll(P(12))[0], "012S0/1234/");
  EXPECT_EQ(Read("979S/\"#\"/"), kTaken);
  EXPECT_EQ(WriteAll(P(979)), (Lines{"979S/#/"}));
}

// A header of a program without entries is its number and letter alone.
TEST_F(ProgramLines, HeadersWithBytesBehindTheLetterAreRefused) {
  for (const char* line : {"978Sxyz/A/", "978S-/A/", "005S 1/3/", "001S00x/A/"}) {
    EXPECT_EQ(Read(line), kRefused) << line;
  }
  EXPECT_EQ(store.GetCount(), 0);
  EXPECT_EQ(Read("978S/A/"), kTaken);
}

TEST_F(ProgramLines, Program009HasANumberAndTextsOfFour) {
  EXPECT_EQ(Read("009S00/3/"), kTaken);
  EXPECT_EQ(Read("009S24/WXYZ/"), kTaken);
  EXPECT_EQ(Read("009S01//"), kTaken);  // the writer's line of an empty text
  EXPECT_EQ(Read("009S01"), kRefused);
  EXPECT_EQ(Read("009S25/A/"), kRefused);
  auto b = Block(P(9));
  EXPECT_EQ(GetNum(b, 0), 3);
  std::memcpy(b.data() + 4, "ABCD", 4);  // no room for a terminator: at most 4 bytes
  Store(P(9), b);
  const Lines lines = WriteAll(P(9));
  ASSERT_EQ(lines.size(), 25u);
  EXPECT_EQ(lines[0], "009S00/3/");
  EXPECT_EQ(lines[1], "009S01/ABCD/");
  EXPECT_EQ(lines[24], "009S24/WXYZ/");
}

TEST_F(ProgramLines, Program102TakesOnlyEntries03And04) {
  EXPECT_EQ(Read("102E03/7/"), kTaken);
  EXPECT_EQ(Read("102E04/9/"), kTaken);
  EXPECT_EQ(Read("102E05/1/"), kRefused);
  const auto b = Block(P(102));
  EXPECT_EQ(GetNum(b, 0), 3);
  EXPECT_EQ(GetNum(b, 4), 7);
  EXPECT_EQ(GetNum(b, 8), 4);
  EXPECT_EQ(GetNum(b, 12), 9);
  EXPECT_EQ(WriteAll(P(102)), (Lines{"102E03/7/", "102E04/9/"}));
}

TEST_F(ProgramLines, DigitStringsOf162) {
  auto b = Zero(P(162));
  b[96] = 0x55;
  Store(P(162), b);
  EXPECT_EQ(Read("162S0/3052/"), kTaken);
  EXPECT_EQ(Read("162S1//"), kTaken);  // a missing digit string leaves the entry unchanged
  const auto got = Block(P(162));
  EXPECT_EQ(GetNum(got, 0), 3);
  EXPECT_EQ(GetNum(got, 4), 0);
  EXPECT_EQ(GetNum(got, 8), 5);
  EXPECT_EQ(GetNum(got, 12), 2);
  for (int i = 4; i < 24; ++i) {
    EXPECT_EQ(GetNum(got, 4u * i), 0);
  }
  EXPECT_EQ(got[96], 0x55);
  EXPECT_EQ(WriteAll(P(162))[0], "162S0/305200000000000000000000/");
}

// ---- 200 to 399 ------------------------------------------------------------------------------

TEST_F(ProgramLines, Program310TakesOnlyFourCharacters) {
  auto b = Zero(P(310));
  std::memcpy(b.data() + 16, "WXYZ", 4);
  Store(P(310), b);
  EXPECT_EQ(Read("310S05/ABC/"), kRefused);
  EXPECT_EQ(Block(P(310)), b);
  EXPECT_EQ(Read("310S05//"), kTaken);
  EXPECT_EQ(Block(P(310)), Zero(P(310)));
}

TEST_F(ProgramLines, Program364WritesZeroAsStar) {
  auto b = Zero(P(364));
  SetNum(b, 4, 9);
  Store(P(364), b);
  EXPECT_EQ(Read("364S02/*/"), kTaken);
  EXPECT_EQ(GetNum(Block(P(364)), 4), 0);
  EXPECT_EQ(WriteAll(P(364))[1], "364S02/*/");
  EXPECT_EQ(Read("364S02/+/"), kRefused);
}

TEST_F(ProgramLines, ZeroPaddedNumbersAndIndexes) {
  auto b = Zero(P(306));
  const Lines lines = WriteBlock(P(306), b);
  ASSERT_EQ(lines.size(), 80u);
  EXPECT_EQ(lines.front(), "306S01//");
  EXPECT_EQ(lines.back(), "306S80//");
  auto n = Zero(P(615));
  SetNum(n, 0, 5);
  EXPECT_EQ(WriteBlock(P(615), n)[0], "615E01/05/");
  auto m = Zero(P(950));
  SetNum(m, 0, 7);
  EXPECT_EQ(WriteBlock(P(950), m), (Lines{"950S/007/"}));
  auto k = Zero(P(420));
  SetNum(k, 8, 7);
  EXPECT_EQ(WriteBlock(P(420), k)[2], "420C3/07/");
}

// ---- 400 to 599 ------------------------------------------------------------------------------

TEST_F(ProgramLines, FlagGroupsOf405) {
  EXPECT_EQ(Read("405C2/1111_0000,0000_1111,1010_1010/"), kTaken);
  const auto b = Block(P(405));
  const int flags[24] = {1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 0, 1, 0, 1, 0, 1, 0};
  for (int i = 0; i < 24; ++i) {
    EXPECT_EQ(GetNum(b, 96 + 4u * i), flags[i]) << i;
  }
  EXPECT_EQ(WriteAll(P(405))[1], "405C2/1111_0000,0000_1111,1010_1010/");
  EXPECT_EQ(Read("405C2/1111_0000,0000_1111/"), kRefused);
  EXPECT_EQ(Block(P(405)), b);
}

TEST_F(ProgramLines, DigitGroupsOf411) {
  EXPECT_EQ(Read("411C1/0123_3210,0000_1111,2222_3333/"), kTaken);
  EXPECT_EQ(WriteAll(P(411))[0], "411C1/0123_3210,0000_1111,2222_3333/");
  EXPECT_EQ(Read("411C1/0123_3210,0000_1111,2222_333/"), kRefused);  // 23 digits
  EXPECT_EQ(Read("411C1/0123_3214,0000_1111,2222_3333/"), kRefused);  // a 4
}

TEST_F(ProgramLines, SlotTextsOf403) {
  auto b = Zero(P(403));
  b[2] = 0x77;  // bytes 2-3 of a slot are not carried
  Store(P(403), b);
  EXPECT_EQ(Read("403C1/AB,C/"), kTaken);
  const auto got = Block(P(403));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(got.data()), 6), std::string("AB\x77\0C\0", 6));
  EXPECT_EQ(WriteAll(P(403))[0], "403C1/AB,C/");
  EXPECT_EQ(WriteAll(P(403))[1], "403C2//");
}

TEST_F(ProgramLines, KindsOf414) {
  EXPECT_EQ(Read("414C3/1,5/"), kTaken);
  auto b = Block(P(414));
  EXPECT_EQ(GetNum(b, 16), 1);
  EXPECT_EQ(GetNum(b, 20), 5);
  EXPECT_EQ(WriteAll(P(414))[2], "414C3/1,05/");
  EXPECT_EQ(Read("414C3/4/"), kTaken);
  b = Block(P(414));
  EXPECT_EQ(GetNum(b, 16), 4);
  EXPECT_EQ(GetNum(b, 20), 0);
  EXPECT_EQ(Read("414C3/2/"), kRefused);
  EXPECT_EQ(Read("414C3/2,7/"), kTaken);
  EXPECT_EQ(WriteAll(P(414))[2], "414C3/2,7/");
}

TEST_F(ProgramLines, KindsOf501) {
  EXPECT_EQ(Read("501S3/3,05/"), kRefused);
  EXPECT_EQ(Read("501S3/3,05,7/"), kTaken);
  auto b = Block(P(501));
  EXPECT_EQ(GetNum(b, 36), 3);
  EXPECT_EQ(GetNum(b, 40), 5);
  EXPECT_EQ(GetNum(b, 44), 7);
  EXPECT_EQ(WriteAll(P(501))[3], "501S3/3,05,7/");
  // One screen: a new second number sends the entry's line.
  SetNum(b, 44, 8);
  EXPECT_EQ(WriteScreen(P(501), b), (Lines{"501S3/3,05,8/"}));
  // A kind out of range cannot be written back: refused when read, and a block holding one is
  // not written.
  EXPECT_EQ(Read("501S4/9/"), kRefused);
  EXPECT_EQ(GetNum(Block(P(501)), 48), 0);
  SetNum(b, 48, 9);
  Store(P(501), b);
  Lines lines;
  EXPECT_EQ(CClsProgramLines::FormatEdit(P(501), lines, nullptr, store, 0), 0);
  EXPECT_TRUE(lines.empty());
}

TEST_F(ProgramLines, KindsOf506And523And521) {
  EXPECT_EQ(Read("506S/2,9/"), kTaken);
  EXPECT_EQ(WriteAll(P(506)), (Lines{"506S/2,9/"}));
  EXPECT_EQ(Read("506S/1,9/"), kTaken);
  EXPECT_EQ(GetNum(Block(P(506)), 4), 0);
  EXPECT_EQ(WriteAll(P(506)), (Lines{"506S/1/"}));
  EXPECT_EQ(Read("523S/3/"), kRefused);
  EXPECT_EQ(Read("523S/3,4/"), kTaken);
  EXPECT_EQ(WriteAll(P(523)), (Lines{"523S/3,4/"}));
  EXPECT_EQ(Read("521S/3,4/"), kTaken);
  EXPECT_EQ(WriteAll(P(521)), (Lines{"521S/03,4/"}));
  EXPECT_EQ(Read("521S/3/"), kRefused);
}

TEST_F(ProgramLines, EntriesAndSubEntriesOf540To549) {
  auto b = Zero(P(540));
  std::memset(b.data() + 120 + 240, 0x11, 120);  // sub-entries 20-29
  Store(P(540), b);
  EXPECT_EQ(Read("540S2/1,05/"), kTaken);
  auto got = Block(P(540));
  EXPECT_EQ(GetNum(got, 24), 1);
  EXPECT_EQ(GetNum(got, 28), 5);
  EXPECT_EQ(std::count(got.begin() + 360, got.begin() + 480, 0), 120);
  // Only an entry of kind 3 has sub-entries: those of another entry are never written back.
  EXPECT_EQ(Read("540S25/1,03/"), kRefused);
  EXPECT_EQ(Read("540S2/4,05/"), kRefused);
  EXPECT_EQ(Read("540S2/3,05,7/"), kTaken);
  EXPECT_EQ(Read("540S25/3,03/"), kRefused);  // sub-entry kinds 0 to 2
  EXPECT_EQ(Read("540S25/1,03/"), kTaken);
  got = Block(P(540));
  EXPECT_EQ(GetNum(got, 420), 1);
  EXPECT_EQ(GetNum(got, 424), 3);
  EXPECT_EQ(Read("540S25/1/"), kRefused);

  // All the data: entry 2 of kind 3, the others of kind 0: 20 lines.
  auto c = Zero(P(541));
  SetNum(c, 24, 3);
  SetNum(c, 28, 4);
  SetNum(c, 32, 12);
  SetNum(c, 120 + 25 * 12, 1);
  SetNum(c, 120 + 25 * 12 + 4, 3);
  const Lines lines = WriteBlock(P(541), c);
  ASSERT_EQ(lines.size(), 20u);
  EXPECT_EQ(lines[0], "541S0/0/");
  EXPECT_EQ(lines[2], "541S2/3,04,12/");
  EXPECT_EQ(lines[3], "541S20/0/");
  EXPECT_EQ(lines[8], "541S25/1,03/");
  EXPECT_EQ(lines[12], "541S29/0/");
  EXPECT_EQ(lines[13], "541S3/0/");

  // One screen: only the changed sub-entry, whether or not its entry's line goes out.
  SetNum(c, 120 + 27 * 12, 2);
  SetNum(c, 120 + 27 * 12 + 4, 9);
  EXPECT_EQ(WriteScreen(P(541), c), (Lines{"541S27/2,09/"}));
  // A sub-entry kind out of range under a kind-3 entry: the item is not written.
  SetNum(c, 120 + 21 * 12, 3);
  WriteScreen(P(541), c, 0);
}

TEST_F(ProgramLines, CommandsAreAlwaysWritten) {
  Store(P(599), Zero(P(599)));
  EXPECT_EQ(WriteScreen(P(599), Zero(P(599))), (Lines{"599S//"}));
  EXPECT_EQ(WriteScreen(P(808), Zero(P(808))), (Lines{"808S//"}));
  auto v = Zero(P(995));
  SetNum(v, 0, 2);
  Store(P(995), v);
  EXPECT_EQ(WriteScreen(P(995), v), (Lines{"995S/2/"}));
  auto f = Zero(P(999));
  SetNum(f, 4, 1);
  SetNum(f, 12, 1);
  EXPECT_EQ(WriteScreen(P(999), f), (Lines{"999S//", "999E//"}));
  SetNum(f, 0, 1);
  EXPECT_EQ(WriteScreen(P(999), f), (Lines{"999A//"}));
  EXPECT_TRUE(WriteScreen(P(999), Zero(P(999))).empty());
}

// ---- 600 to 999 ------------------------------------------------------------------------------

TEST_F(ProgramLines, FlagGroupsOf700) {
  EXPECT_EQ(Read("700P2/1111_0000,0000_0000,0000_0001/"), kTaken);
  const auto b = Block(P(700));
  int set = 0;
  for (int i = 0; i < 24; ++i) {
    set += GetNum(b, 96 + 4u * i);
  }
  EXPECT_EQ(set, 5);
  EXPECT_EQ(GetNum(b, 96 + 92), 1);
  EXPECT_EQ(WriteAll(P(700))[1], "700P2/1111_0000,0000_0000,0000_0001/");
  EXPECT_EQ(Read("700P1/1111_0000,0000_0000/"), kRefused);
}

TEST_F(ProgramLines, BinaryNumbersOf992) {
  EXPECT_EQ(Read("992S3/0000000000000101/"), kTaken);
  EXPECT_EQ(GetNum(Block(P(992)), 12), 5);
  EXPECT_EQ(WriteAll(P(992))[3], "992S3/0000000000000101/");
  EXPECT_EQ(Read("992S0/101/"), kTaken);
  EXPECT_EQ(GetNum(Block(P(992)), 0), 5);
  EXPECT_EQ(Read("992S10/1/"), kRefused);
  auto b = Zero(P(992));
  SetNum(b, 0, 0x30005);  // only the low 16 bits have a place in the line
  EXPECT_EQ(WriteBlock(P(992), b)[0], "992S0/0000000000000101/");
}

TEST_F(ProgramLines, TextsOf600sAnd900s) {
  auto b = Zero(P(625));
  std::memcpy(b.data() + 24, "ABCDEFGH", 8);
  Store(P(625), b);
  EXPECT_EQ(Read("625E03/AB/"), kTaken);
  const auto got = Block(P(625));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(got.data()) + 24, 10), std::string("AB\0\0\0\0\0\0\0\0", 10));
  EXPECT_EQ(Read("625E01//"), kTaken);  // the writer's line of an empty text
  EXPECT_EQ(Read("625E01"), kRefused);
  EXPECT_EQ(Read("604E01//"), kTaken);
  EXPECT_EQ(Read("978S/XY/"), kTaken);
  EXPECT_EQ(Block(P(978))[0], 'X');
  EXPECT_EQ(WriteAll(P(978)), (Lines{"978S/X/"}));
  auto t = Zero(P(903));
  std::memcpy(t.data() + 4, "WXYZ", 4);
  Store(P(903), t);
  EXPECT_EQ(Read("903S/5/"), kTaken);
  EXPECT_EQ(GetNum(Block(P(903)), 0), 5);
  EXPECT_EQ(Block(P(903))[4], 0);
  EXPECT_EQ(Read("996S/PBX-SOFTWARE-01/"), kTaken);
}

// ---- Buttons, SN and PP ----------------------------------------------------------------------

TEST_F(ProgramLines, TelephoneButtons) {
  EXPECT_EQ(Read("P03BC05/03,ABC/"), kTaken);
  auto b = Block(kBC);
  EXPECT_EQ(GetNum(b, 784), 3);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.data()) + 788), "ABC");
  EXPECT_EQ(Read("P03BC05/02,07/"), kTaken);
  b = Block(kBC);
  EXPECT_EQ(GetNum(b, 784), 2);
  EXPECT_EQ(GetNum(b, 788), 7);
  EXPECT_EQ(b[792], 0);
  EXPECT_EQ(Read("P01BC01/05/"), kTaken);
  EXPECT_EQ(Read("P01BC02/04,X/"), kRefused);  // kind 4 is written alone
  EXPECT_EQ(Read("P01BC02/19/"), kRefused);    // never written
  EXPECT_EQ(Read("P01BC02/04/"), kTaken);
  EXPECT_EQ(Read("P01BC04/02,X/"), kTaken);    // a value that is no number stays zero
  const Lines lines = WriteAll(kBC);
  ASSERT_EQ(lines.size(), 288u);
  EXPECT_EQ(lines[0], "P01BC01/05/");
  EXPECT_EQ(lines[1], "P01BC02/04/");
  EXPECT_EQ(lines[2], "P01BC03/00,0/");
  EXPECT_EQ(lines[2 * 12 + 4], "P03BC05/02,07/");
  EXPECT_EQ(Read("P01BC01/"), kRefused);
}

TEST_F(ProgramLines, ConsoleKeysAndButtonTexts) {
  auto b = Zero(kBD);
  SetNum(b, 0, 4);   // never written on a console
  SetNum(b, 28, 6);
  SetNum(b, 32, 3);
  const Lines lines = WriteBlock(kBD, b);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "D01BD02/06,03/");
  auto t = Zero(kPBF);
  std::memcpy(t.data() + 4, "XY", 2);
  Store(kPBF, t);
  EXPECT_EQ(Read("P02BF03//"), kTaken);
  const auto got = Block(kPBF);
  EXPECT_EQ(GetNum(got, (12 + 2) * 28), 3);
  EXPECT_EQ(WriteAll(kPBF)[0], "P01BF01/XY/");
  // A text line is always taken: a text longer than the 24 value bytes is cut to them.
  EXPECT_EQ(Read("P01BF02/ABCDEFGHIJKLMNOPQRSTUVWXYZ/"), kTaken);
  EXPECT_EQ(WriteAll(kPBF)[1], "P01BF02/ABCDEFGHIJKLMNOPQRSTUVWX/");
  EXPECT_EQ(Read("P03BM01/02,09/"), kTaken);
  EXPECT_EQ(GetNum(Block(0x10010002u), 2 * 28 + 4), 9);
}

TEST_F(ProgramLines, ProgramsSN70AndSN71) {
  auto b = Zero(kSN70);
  SetNum(b, 0, 1);
  std::memcpy(b.data() + 4, "AB", 2);
  EXPECT_EQ(WriteBlock(kSN70, b)[0], "SN70E01/1/");
  std::memcpy(b.data() + 4, "WXYZ", 4);
  EXPECT_EQ(WriteBlock(kSN70, b)[0], "SN70E01/1,WXYZ/");
  EXPECT_EQ(Read("SN71E02/2/"), kRefused);
  EXPECT_EQ(Read("SN71E02/4/"), kTaken);
  // One screen: a kind above 4 in both blocks stops the item.
  auto s = Zero(kSN71);
  SetNum(s, 0, 7);
  Store(kSN71, s);
  WriteScreen(kSN71, s, 0);
}

TEST_F(ProgramLines, SN78SGoesOutOnlyFromOneScreenWhenSetToAValue) {
  auto b = Zero(kSN78S);
  SetNum(b, 0, 3);
  Store(kSN78S, b);
  EXPECT_TRUE(WriteAll(kSN78S).empty());
  EXPECT_TRUE(WriteScreen(kSN78S, Zero(kSN78S)).empty());
  auto c = Zero(kSN78S);
  SetNum(c, 0, 5);
  EXPECT_EQ(WriteScreen(kSN78S, c), (Lines{"SN78S/5/"}));
  CClsDataBlockStore empty;
  empty.SelectSizeTable(2);
  Lines lines;
  EXPECT_EQ(CClsProgramLines::FormatEdit(kSN78S, lines, c.data(), empty, 0), 1);
  EXPECT_TRUE(lines.empty());
}

TEST_F(ProgramLines, ProgramsPP1AndPP3) {
  EXPECT_EQ(Read("PP3E05/2,7/"), kTaken);
  const auto b = Block(kPP3);
  for (int n = 1; n <= 8; ++n) {
    EXPECT_EQ(GetNum(b, 4 * 32 + 4u * (n - 1)), n == 2 || n == 7 ? 1 : 0) << n;
  }
  EXPECT_EQ(WriteAll(kPP3)[4], "PP3E05/2,7/");
  EXPECT_EQ(WriteAll(kPP3)[0], "PP3E01//");
  EXPECT_EQ(Read("PP3E05/9,3/"), kTaken);  // a number outside 1-8 sets nothing
  EXPECT_EQ(WriteAll(kPP3)[4], "PP3E05/3/");
  EXPECT_EQ(Read("PP3E05//"), kTaken);
  EXPECT_EQ(WriteAll(kPP3)[4], "PP3E05//");
  EXPECT_EQ(Read("PP1E04/1,9/"), kTaken);
  EXPECT_EQ(GetNum(Block(kPP1), 24), 1);
  EXPECT_EQ(GetNum(Block(kPP1), 28), 0);
  EXPECT_EQ(Read("PP1E04/2/"), kRefused);
  EXPECT_EQ(Read("PP1E04/2,6/"), kTaken);
  EXPECT_EQ(WriteAll(kPP1)[3], "PP1E04/2,6/");
}

}  // namespace
