// Every item of both data versions: a varied block written as edit lines (all the data) and read
// back into an empty store gives the same block; written again for one screen against itself it
// gives no line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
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

// Texts of every length a block may hold, also those a line cannot carry as they stand (empty,
// shorter than a field that wants them full or exact): whatever the writer makes of them reads
// back, and the block read back is written as the same lines again.
TEST(ProgramLineWriterForms, EveryLineWrittenReadsBack) {
  using namespace program_lines;
  CClsDataBlockStore source;
  source.SelectSizeTable(2);
  int texts = 0;
  for (int length : {0, 1, 3, 4}) {
    ForEachItemId(source.GetSizeTable(), [&](DWORD id, int size) {
      if (!sample_blocks::RoundTrips(id)) {
        return;
      }
      const SProgram* row = FindProgram(id);
      std::vector<BYTE> block = sample_blocks::Make(id, size, 7);
      bool hasText = false;
      auto fill = [&](std::size_t at, std::size_t width) {
        std::memset(block.data() + at, 0, width);
        std::memset(block.data() + at, 'T', std::min<std::size_t>(static_cast<std::size_t>(length), width));
        hasText = true;
      };
      if (row->hook == EHook::Prog009) {
        for (std::size_t k = 1; k <= 24; ++k) fill(4 * k, 4);
      } else if (row->hook == EHook::None) {
        for (int k = 0; k < row->count && static_cast<std::size_t>(k + 1) * row->width <= block.size(); ++k) {
          for (int i = 0; i < row->fieldCount; ++i) {
            const SField& f = row->fields[i];
            if (f.kind == EField::Text || f.kind == EField::TextReq || f.kind == EField::TextExact ||
                f.kind == EField::TextFive) {
              fill(static_cast<std::size_t>(k) * row->width + f.offset, f.width);
            }
          }
        }
      }
      // 000 is never written back to the PBX, and a field behind an empty one cannot be read.
      if (!hasText || id == ProgramItemId(0)) {
        return;
      }
      SCOPED_TRACE(testing::Message() << "item 0x" << std::hex << id << std::dec << ", texts of " << length);
      ASSERT_EQ(source.SetItem(id, block.data(), size), 1);
      std::vector<std::string> lines;
      ASSERT_EQ(CClsProgramLines::FormatEdit(id, lines, nullptr, source, 0), 1);
      CClsDataBlockStore target;
      target.SelectSizeTable(2);
      for (const std::string& line : lines) {
        EXPECT_EQ(CClsProgramLines::TakeReplyLine(line, target, true, nullptr, 0), CClsProgramLines::REPLY_TAKEN)
            << line;
      }
      std::vector<std::string> again;
      ASSERT_EQ(CClsProgramLines::FormatEdit(id, again, nullptr, target, 0), 1);
      EXPECT_EQ(again, lines);
      ++texts;
    });
  }
  EXPECT_GT(texts, 4 * 40);
}

// The writer's forms of texts that cannot go out as they stand, and what each stands for when
// the PBX answers with it: the entry's text cleared, never the store's old value kept.
TEST(ProgramLineWriterForms, TextsThatCannotGoOutAsTheyStandReadBackCleared) {
  using program_lines::SetNum;
  struct {
    const char* name;
    DWORD id;
    int kind;          // kind or number at `at`, -1 none
    std::size_t at;    // the entry
    std::size_t text;  // offset of its text in the entry
    std::string value;
    std::string line;  // the entry's line
  } cases[] = {
      {"009 empty", ProgramItemId(9), -1, 12, 0, "", "009S03//"},
      {"002 empty", ProgramItemId(2), -1, 0, 0, "", "002S//"},
      {"155 empty", ProgramItemId(155), -1, 0, 0, "", "155S//"},
      {"625 empty", ProgramItemId(625), -1, 0, 0, "", "625E01//"},
      {"SN70 kind 1 short", 0x10030000u, 1, 0, 4, "AB", "SN70E01/1/"},
      {"SN71 kind 2 empty", 0x10030001u, 2, 0, 4, "", "SN71E01/2,/"},
      {"SN76 number 5 empty", 0x10030010u, 5, 0, 4, "", "SN76E01/5,/"},
      {"SN77 kind 1 empty", 0x10030012u, 1, 0, 4, "", "SN77*E01/1,/"},
      {"007 short", ProgramItemId(7), -1, 0, 0, "ABCD", "007S0/^,^,^,^/"},
      {"310 short", ProgramItemId(310), -1, 0, 0, "AB", "310S01//"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CClsDataBlockStore source;
    source.SelectSizeTable(2);
    const int size = source.GetItemSize(c.id);
    std::vector<BYTE> block(static_cast<std::size_t>(size), 0);
    if (c.kind >= 0) SetNum(block, c.at, c.kind);
    std::memcpy(block.data() + c.at + c.text, c.value.data(), c.value.size());
    ASSERT_EQ(source.SetItem(c.id, block.data(), size), 1);
    std::vector<std::string> lines;
    ASSERT_EQ(CClsProgramLines::FormatEdit(c.id, lines, nullptr, source, 0), 1);
    ASSERT_NE(std::find(lines.begin(), lines.end(), c.line), lines.end());

    // A store holding another text for the entry: the PBX's answer clears it.
    CClsDataBlockStore target;
    target.SelectSizeTable(2);
    std::vector<BYTE> old = block;
    std::memcpy(old.data() + c.at + c.text, "OLD", 3);
    ASSERT_EQ(target.SetItem(c.id, old.data(), size), 1);
    EXPECT_EQ(CClsProgramLines::TakeReplyLine(c.line, target, false, nullptr, 0), CClsProgramLines::REPLY_TAKEN);
    std::vector<BYTE> back(static_cast<std::size_t>(size));
    ASSERT_EQ(target.GetItem(c.id, back.data(), size), 1);
    EXPECT_EQ(back[c.at + c.text], 0);
    if (c.kind >= 0) {
      EXPECT_EQ(program_lines::GetNum(back, c.at), c.kind);
    }
  }
}

// What no writer writes is refused, so that nothing is read that the next write would drop or
// change; the store keeps the entry as it was.
TEST(ProgramLineWriterForms, LinesNoWriterWritesAreRefused) {
  const char* refused[] = {
      "P01BC01/19/",       // a telephone-button kind above 18
      "P01BC01/04,7/",     // a value behind a kind written alone
      "P01BM01/04/",       // a kind BM01 never writes
      "D01BD01/01,05/",    // a kind a console key never writes
      "540S25/1,03/",      // a sub-entry of an entry not of kind 3
      "540S2/4/",          // an entry kind the writer refuses
      "501S4/9/",          // likewise
      "SN71E02/2/",        // a text the writer always writes, left out
      "009S03",            // no data part at all
  };
  CClsDataBlockStore store;
  store.SelectSizeTable(2);
  for (const char* line : refused) {
    EXPECT_EQ(CClsProgramLines::TakeReplyLine(line, store, false, nullptr, 0), CClsProgramLines::REPLY_REFUSED) << line;
  }
  EXPECT_EQ(store.GetCount(), 0);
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

// What a reply line may hold but an edit line cannot carry (a quote, trailing blanks, an empty
// text with fields behind it, an entry that was never read) is written so that the line reads
// back and writes the same line again.
TEST(ProgramLineRoundTrip, TextsAndEntriesAnEditLineCannotCarryWriteWhatReadsBack) {
  const struct {
    std::vector<std::string> replies;
    std::vector<std::string> written;  // the first lines written
  } cases[] = {
      {{"000S/ ,SSBCD/"}, {"000S/ ,SSBCD/"}},              // empty first text, second kept
      {{"002S/\"A\"\"B\"/"}, {"002S/AB/"}},               // a quote is not carried
      {{"011S00/\"F \"/"}, {"011S00/F/"}},                  // nor trailing blanks
      {{"921S/\"  \"/"}, {"921S//"}},
      {{"102E04/9/"}, {"102E04/9/"}},                      // entry 03 never read: not written
      {{"D01BF01/\"1S    \"/"}, {"D01BF01/1S/"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.replies.front());
    int index1 = -1;
    int index2 = -1;
    const std::string& first = c.replies.front();
    const DWORD id = CClsProgramLines::ItemIdOfHeader(first.substr(0, first.find('/')), index1, index2);
    CClsDataBlockStore read;
    read.SelectSizeTable(2);
    for (const std::string& line : c.replies) {
      ASSERT_EQ(CClsProgramLines::TakeReplyLine(line, read, false, nullptr, 0), CClsProgramLines::REPLY_TAKEN);
    }
    std::vector<std::string> lines;
    ASSERT_EQ(CClsProgramLines::FormatEdit(id, lines, nullptr, read, 0), 1);
    // Items of many entries write every entry: the first lines are the ones read.
    ASSERT_GE(lines.size(), c.written.size());
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(c.written.size())), c.written);
    CClsDataBlockStore again;
    again.SelectSizeTable(2);
    for (const std::string& line : lines) {
      EXPECT_EQ(CClsProgramLines::TakeReplyLine(line, again, false, nullptr, 0), CClsProgramLines::REPLY_TAKEN) << line;
    }
    std::vector<std::string> second;
    ASSERT_EQ(CClsProgramLines::FormatEdit(id, second, nullptr, again, 0), 1);
    EXPECT_EQ(second, lines);
  }
}

}  // namespace
