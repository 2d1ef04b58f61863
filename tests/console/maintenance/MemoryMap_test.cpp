// The memory map and the requests that a memory read or write is cut into: the regions the map
// file gives, the walk of a read through them, the bytes a write sends; and the installed map
// against the memory image of the PBX simulator.
#include "console/maintenance/ClsMemoryMap.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tools/pbxsim/PbxSim.h"

namespace {

CClsMemoryMap MapOf(const std::vector<std::string>& lines) {
  CClsMemoryMap map;
  for (const std::string& line : lines) map.AddLine(line);
  return map;
}

struct SRange {
  DWORD address;
  int count;
  bool operator==(const SRange&) const = default;
};

std::vector<SRange> Ranges(const std::vector<SMemoryChunk>& chunks) {
  std::vector<SRange> ranges;
  for (const SMemoryChunk& c : chunks) ranges.push_back({c.address, c.count});
  return ranges;
}

}  // namespace

TEST(MemoryMap, LinesThatAreNoRegionAreSkipped) {
  const CClsMemoryMap map = MapOf({"0;524287;4", "# comment", "", "1;2", "x;1;2", "10;-1;2", "7;8;9;10",
                                   " 16 ; 15 ; 2 ", "1234567890123;1;2", "5;5;100"});
  ASSERT_EQ(map.Regions().size(), 3u);
  EXPECT_EQ(map.Regions()[1].start, 7);
  EXPECT_EQ(map.Regions()[2].extent, 15);
  EXPECT_EQ(map.Regions()[2].kind, 2);
  CClsMemoryMap missing;
  EXPECT_FALSE(missing.Load("/nonexistent/MemoryMap.txt"));
}

TEST(MemoryMap, AReadIsCutIntoRequestsOfReadableBytes) {
  // 0x100 to 0x2FF read and write, 0x300 to 0x30F write only, 0x310 to 0x31F read only, then a
  // gap, and a region listed before the one it follows.
  const CClsMemoryMap map = MapOf({"256;511;4", "768;15;3", "784;15;2", "0;15;4", "1024;15;2"});
  struct {
    long long first, last;
    std::vector<SRange> expected;
  } cases[] = {
      {0x100, 0x100 + 0xC0 - 1, {{0x100, 96}, {0x160, 96}}},
      {0x100, 0x100 + 0xC1 - 1, {{0x100, 96}, {0x160, 96}, {0x1C0, 1}}},
      {0x2F0, 0x31F, {{0x2F0, 16}, {0x310, 16}}},            // the write-only bytes end a chunk
      {0x200, 0x3FF, {{0x200, 96}, {0x260, 96}, {0x2C0, 64}, {0x310, 16}}},  // stops at the gap
      {0x320, 0x40F, {}},                                      // starts in the gap
      {0x1FF, 0x1FF, {{0x1FF, 1}}},
      {0x0, 0x20F, {{0x0, 16}}},  // the region of 0 comes after the one it precedes: not gone back to
  };
  for (const auto& c : cases) {
    std::map<DWORD, int> kinds;
    EXPECT_EQ(Ranges(map.PlanRead(c.first, c.last, kinds)), c.expected) << std::hex << c.first << "-" << c.last;
  }
  std::map<DWORD, int> kinds;
  map.PlanRead(0x2FE, 0x311, kinds);
  EXPECT_EQ(kinds.size(), 4u);  // 2FE and 2FF of kind 4, 310 and 311 of kind 2; 300-30F are not read
  EXPECT_EQ(kinds[0x2FF], 4);
  EXPECT_EQ(kinds[0x310], 2);
}

TEST(MemoryMap, AWriteSendsTheWritableBytesThatHoldATwoDigitText) {
  const std::map<DWORD, int> kinds = {{0x10, 4}, {0x11, 4}, {0x12, 2}, {0x13, 4}, {0x14, 4}, {0x15, 3}};
  const std::vector<SMemoryChunk> chunks =
      PlanMemoryWrite(0x10, {"0A", "FF", "12", "", "7", "99", "zz", "01"}, kinds);
  ASSERT_EQ(chunks.size(), 2u);
  EXPECT_EQ(Ranges(chunks), (std::vector<SRange>{{0x10, 2}, {0x14, 2}}));
  EXPECT_EQ(chunks[0].data[0], 0x0A);
  EXPECT_EQ(chunks[0].data[1], 0xFF);
  EXPECT_EQ(chunks[1].data[0], 0x07);
  EXPECT_EQ(chunks[1].data[1], 0x99);
  EXPECT_EQ(chunks[0].data[2], 0) << "zero-padded";

  std::map<DWORD, int> wide;
  std::vector<std::string> texts;
  for (DWORD a = 0; a < 200; ++a) {
    wide[a] = 4;
    texts.push_back("5A");
  }
  EXPECT_EQ(Ranges(PlanMemoryWrite(0, texts, wide)), (std::vector<SRange>{{0, 96}, {96, 96}, {192, 8}}));
  for (const char* bad : {"", "1G", "123", "-1"}) EXPECT_EQ(ParseHexByte(bad), -1) << bad;
  EXPECT_EQ(ParseHexByte("a"), 10);
}

// The map the console installs names what the simulated PBX's memory image allows.
TEST(MemoryMap, TheInstalledMapIsTheSimulatorsMemoryImage) {
  CClsMemoryMap map;
  ASSERT_TRUE(map.Load((std::filesystem::path(VRLM_SOURCE_DIR) / "console/res/MemoryMap.txt").string()));
  const std::vector<SPbxSimMemoryRegion> image = CPbxSim::DefaultMemoryRegions();
  ASSERT_EQ(map.Regions().size(), image.size());
  for (std::size_t i = 0; i < image.size(); ++i) {
    const SMemoryRegion& r = map.Regions()[i];
    EXPECT_EQ(r.start, image[i].start);
    EXPECT_EQ(r.extent + 1, image[i].size);
    const int kind = image[i].readable && image[i].writable ? 4 : image[i].readable ? 2 : 3;
    EXPECT_EQ(r.kind, kind) << i;
  }
}
