// Show requests of every item against the request table, and the items named by reply headers.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "console/connect/ClsProgramLines.h"
#include "console/connect/ProgramLineTable.h"
#include "console/core/ItemSizeTable.h"

namespace {

using Ranges = std::vector<std::pair<int, int>>;

// The request table of the program command lines, program ranges by request form.
const std::map<std::string, Ranges>& RequestTable() {
  static const std::map<std::string, Ranges> table = {
      {"S", {{0, 0}, {2, 2}, {5, 6}, {8, 8}, {10, 10}, {100, 101}, {103, 123}, {125, 128}, {130, 131},
             {141, 143}, {145, 145}, {150, 155}, {190, 190}, {200, 208}, {210, 215}, {301, 301},
             {312, 312}, {359, 359}, {362, 363}, {366, 366}, {500, 500}, {503, 511}, {513, 515},
             {517, 527}, {530, 531}, {800, 803}, {805, 807}, {903, 903}, {905, 908}, {911, 912},
             {914, 915}, {921, 924}, {926, 927}, {929, 929}, {950, 951}, {953, 962}, {964, 981},
             {996, 996}}},
      {"S*", {{1, 1}, {7, 7}, {11, 13}, {161, 189}, {300, 300}, {302, 306}, {309, 311}, {351, 358},
              {360, 361}, {364, 364}, {390, 390}, {501, 501}, {512, 512}, {540, 549}, {901, 902},
              {992, 992}}},
      {"E*", {{102, 102}, {147, 147}, {389, 389}, {516, 516}, {600, 622}, {625, 630}, {904, 904},
              {909, 909}, {925, 925}, {963, 963}}},
      {"C*", {{146, 146}, {350, 350}, {381, 388}, {400, 442}, {900, 900}, {910, 910}, {913, 913},
              {920, 920}, {928, 928}}},
      {"P*", {{700, 712}}},
  };
  return table;
}

std::string Number(int program) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%03d", program);
  return buf;
}

// Every program with a size or a description gets the request of the table, or none.
TEST(ProgramLineRequest, NumberedProgramsFollowTheRequestTable) {
  std::map<int, std::string> expected;
  for (const auto& [form, ranges] : RequestTable()) {
    for (const auto& [first, last] : ranges) {
      for (int p = first; p <= last; ++p) {
        expected[p] = Number(p) + form;
      }
    }
  }
  expected[3] = "003D1\r003D2";
  expected[4] = "004D1\r004D2";
  expected[9] = "009S00\r009S*";
  for (int p = 0; p <= 999; ++p) {
    const DWORD id = ProgramItemId(p);
    SCOPED_TRACE(p);
    const auto it = expected.find(p);
    const bool item = ItemSizeOf(2, id) > 0;
    if (it == expected.end()) {
      // Programs without a request: the four commands and the numbers that are no item.
      EXPECT_EQ(CClsProgramLines::GetRequestText(id), "");
      EXPECT_TRUE(!item || p == 599 || p == 808 || p == 995 || p == 999);
    } else {
      EXPECT_EQ(CClsProgramLines::GetRequestText(id), it->second);
      EXPECT_TRUE(item || p == 920 || p == 928) << "request for a number that is no item";
    }
  }
}

TEST(ProgramLineRequest, FamiliesHaveTheirOwnRequests) {
  const std::vector<std::pair<DWORD, std::string>> families = {
      {0x10010000u, "P*BC*"},   {0x10010001u, "P*BF*"},   {0x10010002u, "P*BM01"},
      {0x10020000u, "D*BD*"},   {0x10020001u, "D*BF*"},   {0x10030000u, "SN70E*"},
      {0x10030001u, "SN71E*"},  {0x10030002u, ""},        {0x10030003u, "SN719E*"},
      {0x10030004u, "SN72E*"},  {0x10030005u, "SN730E*"}, {0x10030006u, "SN731E*"},
      {0x10030007u, "SN732E*"}, {0x10030008u, "SN733E*"}, {0x10030009u, "SN734E*"},
      {0x1003000Au, "SN735E*"}, {0x1003000Bu, "SN736E*"}, {0x1003000Cu, "SN737E*"},
      {0x1003000Du, "SN737S"},  {0x1003000Eu, "SN738E*"}, {0x1003000Fu, "SN74E*"},
      {0x10030010u, "SN76E*"},  {0x10030011u, "SNRLE*"},  {0x10030012u, "SN77*E*"},
      {0x10030013u, "SN78S"},   {0x10040000u, "PP#1E*"},  {0x10040001u, "PP1E*"},
      {0x10040002u, "PP2E*"},   {0x10040003u, "PP3E*"},   {0x10040004u, "PP4E*"},
      {0x10040005u, "PP5E*"},   {0x10040006u, "PP7E*"},   {0x10040007u, "PPW4S"},
      {0x10040008u, "PPW7E*"},  {0x10040009u, ""},        {0x10050000u, ""},
  };
  for (const auto& [id, request] : families) {
    EXPECT_EQ(CClsProgramLines::GetRequestText(id), request) << std::hex << id;
  }
}

struct SHeaderCase {
  const char* header;
  DWORD id;
  int index1;
  int index2;
};

TEST(ProgramLineRequest, HeadersNameTheirItemAndIndexes) {
  const DWORD none = CClsProgramLines::kNoItem;
  const SHeaderCase cases[] = {
      {"102E03", ProgramItemId(102), 3, -1}, {"001S07", ProgramItemId(1), 7, -1},
      {"003D1", ProgramItemId(3), 1, -1},    {"009S00", ProgramItemId(9), 0, -1},
      {"350C8", ProgramItemId(350), 8, -1},  {"103S", ProgramItemId(103), -1, -1},
      {"001S*", ProgramItemId(1), -1, -1},   {"545S12", ProgramItemId(545), 1, 2},
      {"545S3", ProgramItemId(545), 3, -1},  {"541S07", ProgramItemId(541), 0, 7},
      {"545S123", ProgramItemId(545), -1, -1},
      {"501S12", ProgramItemId(501), 12, -1},  // only 540-549 have double indexes
      {"D01BD05", 0x10020000u, 1, 5},        {"D02BF16", 0x10020001u, 2, 16},
      {"P01BC05", 0x10010000u, 1, 5},        {"P03BM01", 0x10010002u, 3, 1},
      {"P24BF12", 0x10010001u, 24, 12},      {"PxxBC05", 0x10010000u, -1, 5},
      {"PP#1E05", 0x10040000u, 5, -1},       {"PP3E24", 0x10040003u, 24, -1},
      {"PPW4S", 0x10040007u, -1, -1},        {"PPW7E01", 0x10040008u, 1, -1},
      {"SN70E01", 0x10030000u, 1, -1},       {"SN71E02", 0x10030001u, 2, -1},
      {"SN719E03", 0x10030003u, 3, -1},      {"SN737E04", 0x1003000Cu, 4, -1},
      {"SN737S", 0x1003000Du, -1, -1},       {"SN77*E05", 0x10030012u, 5, -1},
      {"SN78S", 0x10030013u, -1, -1},        {"SNRLE06", 0x10030011u, 6, -1},
      {"SN99E01", none, -1, -1},             {"PPX", none, -1, -1},
      {"P01XX05", none, -1, -1},             {"D01XX05", none, -1, -1},
      {"X01", none, -1, -1},                 {"", none, -1, -1},
      {"12", none, -1, -1},                  {"1A3S01", none, -1, -1},
  };
  for (const SHeaderCase& c : cases) {
    int i1 = 99;
    int i2 = 99;
    EXPECT_EQ(CClsProgramLines::ItemIdOfHeader(c.header, i1, i2), c.id) << c.header;
    EXPECT_EQ(i1, c.index1) << c.header;
    EXPECT_EQ(i2, c.index2) << c.header;
  }
}

TEST(ProgramLineRequest, GroupsByHundredAndFamily) {
  EXPECT_EQ(CClsProgramLines::GroupOf(ProgramItemId(0)), CClsProgramLines::GROUP_000);
  EXPECT_EQ(CClsProgramLines::GroupOf(ProgramItemId(199)), CClsProgramLines::GROUP_100);
  EXPECT_EQ(CClsProgramLines::GroupOf(ProgramItemId(999)), CClsProgramLines::GROUP_900);
  EXPECT_EQ(CClsProgramLines::GroupOf(0x10010002u), CClsProgramLines::GROUP_BUTTONS);
  EXPECT_EQ(CClsProgramLines::GroupOf(0x10020001u), CClsProgramLines::GROUP_BUTTONS);
  EXPECT_EQ(CClsProgramLines::GroupOf(0x10030013u), CClsProgramLines::GROUP_SN);
  EXPECT_EQ(CClsProgramLines::GroupOf(0x10040008u), CClsProgramLines::GROUP_PP);
  EXPECT_EQ(CClsProgramLines::GroupOf(0x10040009u), CClsProgramLines::GROUP_NONE);
  EXPECT_EQ(CClsProgramLines::GroupOf(0x100003E8u), CClsProgramLines::GROUP_NONE);
  // A reader of one group refuses another group's item.
  std::vector<BYTE> block(4, 0);
  EXPECT_EQ(CClsProgramLines::ParseReplyGroup(CClsProgramLines::GROUP_100, ProgramItemId(103), {"5"}, -1, -1, block, 0), 1);
  EXPECT_EQ(CClsProgramLines::ParseReplyGroup(CClsProgramLines::GROUP_000, ProgramItemId(103), {"6"}, -1, -1, block, 0), 0);
  EXPECT_EQ(block[0], 5);
}

}  // namespace
