// The simulator's PBX data: which headers a show request names, the store by header, the fixture.
#include "tools/pbxsim/PbxSimLines.h"

#include "tools/pbxsim/PbxSim.h"

#include <gtest/gtest.h>

#include <set>

// A "*" in a request stands for one or more digits, or for a literal "*" in the header. So "0*1"
// names 0771 with the run 77 but not 01, where nothing is left for the star, and "**" needs at
// least two characters. An empty request names no header here, although Answer takes an empty text
// as a request for the whole store.
TEST(PbxSimLinesTest, RequestNamesHeaders) {
  struct SCase {
    const char* request;
    const char* header;
    bool named;
  };
  const SCase cases[] = {
      {"103S", "103S", true},        {"103S", "103S1", false},      {"001S*", "001S07", true},
      {"001S*", "001S", false},      {"001S*", "001SA", false},     {"102E*", "102E03", true},
      {"P*BC*", "P01BC05", true},    {"P*BC*", "P01BF05", false},   {"SN77*E*", "SN77*E01", true},
      {"SN71E*", "SN719E01", false}, {"SN719E*", "SN719E01", true}, {"003D1", "003D2", false},
      {"", "", false},               {"0*1", "0771", true},         {"0*1", "01", false},
      {"**", "12", true},            {"**", "1", false},            {"*", "*", true},
      // Many stars against a long header that almost matches: read once, not tried run by run.
      {"**************X", "1234567890123456789012345678901234567890", false},
      {"**************0", "1234567890123456789012345678901234567890", true},
  };
  for (const SCase& c : cases) {
    EXPECT_EQ(CPbxSimLines::RequestNames(c.request, c.header), c.named) << c.request << " " << c.header;
  }
}

// Setting a header again replaces its text but keeps its first place, so 001S00/C/ stays in front;
// a text without a header is dropped.
TEST(PbxSimLinesTest, StoreKeepsOneLinePerHeaderInOrder) {
  CPbxSimLines lines;
  lines.Set({"001S00/A/", "103S/1/", "001S01/B/", "001S00/C/", "no header"});
  EXPECT_EQ(lines.All(), (std::vector<std::string>{"001S00/C/", "103S/1/", "001S01/B/"}));
  EXPECT_TRUE(lines.Put("200S/5/"));
  EXPECT_FALSE(lines.Put("/empty header/"));
  // The answer follows the order of the requests, and the store's order within one request.
  EXPECT_EQ(lines.Answer("001S*\r103S\r"), (std::vector<std::string>{"001S00/C/", "001S01/B/", "103S/1/"}));
  // 001S01 is named by both requests but comes once, at the first that names it.
  EXPECT_EQ(lines.Answer("001S01\r001S*\r"), (std::vector<std::string>{"001S01/B/", "001S00/C/"}));
  EXPECT_EQ(lines.Answer("").size(), 4u);
  EXPECT_TRUE(lines.Answer("999S\r").empty());
}

TEST(PbxSimLinesTest, AreasOfTheDataClearAndTheirRestore) {
  // The area is not simply the letter in the header: 003D1 belongs to S, and P01BC01 to E. An
  // empty header falls to S.
  const std::pair<const char*, char> cases[] = {
      {"001S07", 'X'}, {"002S", 'S'},   {"103S", 'S'},     {"003D1", 'S'},    {"400C1", 'C'},   {"913C2", 'C'},
      {"600E01", 'E'}, {"700P1", 'P'},  {"P01BC01", 'E'},  {"P24BM01", 'E'},  {"PP7E01", 'E'},  {"PP#1E01", 'E'},
      {"SN77*E01", 'E'}, {"SN719S", 'S'}, {"D01BD01", 'D'}, {"D02BF16", 'D'}, {"", 'S'},
  };
  for (const auto& [header, area] : cases) EXPECT_EQ(CPbxSimLines::AreaOf(header), area) << header;

  CPbxSimLines lines;
  lines.Set({"400C1/9/", "103S/9/", "400C2/9/", "400C9/9/"});
  // Within area C the given lines replace what is there: 400C9, absent from them, goes and 400C3
  // comes in. The 103S line given is of another area and is passed over.
  lines.RestoreArea('C', {"400C1/1/", "103S/3/", "400C2/2/", "400C3/3/"});
  EXPECT_EQ(lines.All(), (std::vector<std::string>{"400C1/1/", "103S/9/", "400C2/2/", "400C3/3/"}));
}

TEST(PbxSimLinesTest, ShippedFixturesLoadWithUniqueHeaders) {
  const std::string defaultPath = CPbxSim::DefaultLinesPath();
  // Keeps the slash. Without one, rfind gives npos, and npos + 1 wraps to 0, which leaves an empty
  // folder.
  const std::string dir = defaultPath.substr(0, defaultPath.rfind('/') + 1);
  for (const std::string& path : {dir + "basic-lines.txt", defaultPath}) {
    CPbxSimLines lines;
    std::string error;
    ASSERT_TRUE(lines.LoadFile(path, error)) << error;
    EXPECT_GT(lines.Size(), 10u) << path;
    std::set<std::string> headers;
    for (const std::string& line : lines.All()) {
      // The insert reports false for a header seen before in this file.
      EXPECT_TRUE(headers.insert(CPbxSimLines::HeaderOf(line)).second) << path << ": " << line;
      EXPECT_LE(line.size(), 124u) << "a line must fit a show block with its CR: " << line;
    }
    EXPECT_FALSE(lines.LoadFile(path + ".missing", error));
  }
}
