// Every item of both data versions: a varied block written as edit lines (all the data) and read
// back into an empty store gives the same block; written again for one screen against itself it
// gives no line.
#include <gtest/gtest.h>

#include <set>

#include "SampleBlocks.h"
#include "console/connect/ClsProgramLines.h"
#include "console/core/ClsDataBlockStore.h"

namespace {

constexpr DWORD kSN78S = 0x10030013u;

struct SCase {
  int major;
  std::uint32_t seed;
};

class ProgramLineRoundTrip : public ::testing::TestWithParam<SCase> {};

TEST_P(ProgramLineRoundTrip, EveryItemComesBackFromItsLines) {
  const SCase c = GetParam();
  CClsDataBlockStore source;
  source.SelectSizeTable(c.major);
  int items = 0;
  ForEachItemId(source.GetSizeTable(), [&](DWORD id, int size) {
    if (!sample_blocks::RoundTrips(id)) {
      return;
    }
    SCOPED_TRACE(testing::Message() << "item 0x" << std::hex << id);
    const std::vector<BYTE> block = sample_blocks::Make(id, size, c.seed);
    ASSERT_EQ(source.SetItem(id, block.data(), size), 1);

    std::vector<std::string> lines;
    ASSERT_EQ(CClsProgramLines::FormatEdit(id, lines, nullptr, source, 0), 1);
    ASSERT_FALSE(lines.empty());

    CClsDataBlockStore target;
    target.SelectSizeTable(c.major);
    const std::vector<DWORD> requested{id, kSN78S};
    for (const std::string& line : lines) {
      SCOPED_TRACE(line);
      ASSERT_EQ(line.back(), '/');
      EXPECT_EQ(CClsProgramLines::TakeReplyLine(line, target, false, &requested, 0),
                CClsProgramLines::REPLY_TAKEN);
    }
    std::vector<BYTE> back(static_cast<std::size_t>(size));
    ASSERT_EQ(target.GetItem(id, back.data(), size), 1);
    EXPECT_EQ(back, block);

    // The block read back gives the same lines again.
    std::vector<std::string> again;
    ASSERT_EQ(CClsProgramLines::FormatEdit(id, again, nullptr, target, 0), 1);
    EXPECT_EQ(again, lines);

    // One screen, nothing changed: nothing is sent.
    std::vector<std::string> unchanged;
    ASSERT_EQ(CClsProgramLines::FormatEdit(id, unchanged, block.data(), source, 0), 1);
    EXPECT_TRUE(unchanged.empty()) << unchanged.front();
    ++items;
  });
  // 599, 808, 995, 996, 999 and SN78S are the only items not covered.
  EXPECT_EQ(items, ItemCountOf(source.GetSizeTable()) - 6);
}

INSTANTIATE_TEST_SUITE_P(BothVersions, ProgramLineRoundTrip,
                         ::testing::Values(SCase{1, 1}, SCase{1, 2}, SCase{2, 3}, SCase{2, 4}, SCase{2, 5}),
                         [](const ::testing::TestParamInfo<SCase>& info) {
                           return "Version" + std::to_string(info.param.major) + "Seed" + std::to_string(info.param.seed);
                         });

// Every item of the larger table has a description, and every description fits its item.
TEST(ProgramLineTable, EveryItemIsDescribedAndFitsItsBlock) {
  using namespace program_lines;
  ForEachItemId(kItemSizesV2, [&](DWORD id, int size) {
    SCOPED_TRACE(testing::Message() << "item 0x" << std::hex << id);
    const SProgram* row = FindProgram(id);
    ASSERT_NE(row, nullptr);
    if (row->hook == EHook::Buttons || row->hook == EHook::ButtonText) {
      EXPECT_EQ(row->count * row->inner * 28, size);
    } else if (row->hook == EHook::Prog54x) {
      EXPECT_EQ(row->count * row->width + 100 * 12, size);
    } else {
      EXPECT_LE(row->count * row->width, size);
      EXPECT_GE(row->count * row->width + 4, size);  // no entry left undescribed
    }
    for (int i = 0; i < row->fieldCount; ++i) {
      EXPECT_LE(row->fields[i].offset + row->fields[i].width, row->width);
    }
  });
  // Ids with a description but no item: only the three with a request and no size.
  std::set<DWORD> extra;
  for (const SProgram& row : Programs()) {
    for (DWORD id = row.first; id <= row.last; ++id) {
      if (ItemSizeIn(kItemSizesV2, id) == 0) {
        extra.insert(id);
      }
    }
  }
  EXPECT_EQ(extra, (std::set<DWORD>{ProgramItemId(920), ProgramItemId(928), 0x10040007u}));
}

}  // namespace
