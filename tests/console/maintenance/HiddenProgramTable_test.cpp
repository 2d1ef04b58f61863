// The hidden program table walked as a whole: every program once in the buffer at the offset its
// item sizes give, every row reachable, every map slot used by one row, every text there.
#include "console/maintenance/HiddenProgramTable.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>

#include "console/core/ClsDataBlockStore.h"
#include "console/core/ClsTextTable.h"

namespace fs = std::filesystem;

namespace {

// The table is loaded once and shared by the tests below. The load result is kept in a static too,
// so a failed load is reported in each test that asks for the texts, not only in the first.
CClsTextTable& English() {
  static CClsTextTable table(CClsTextTable::DefaultSystemMetrics());
  static const bool loaded = table.Load((fs::path(VRLM_SOURCE_DIR) / "console/res/English/Language.ini").string()) == 1;
  EXPECT_TRUE(loaded);
  return table;
}

}  // namespace

TEST(HiddenProgramTable, ProgramsLieBackToBackInTheBufferAsTheirItemSizesSay) {
  CClsDataBlockStore store;
  ASSERT_TRUE(store.SelectSizeTable(3));
  std::map<int, int> offsetOf;
  int offset = 0;
  // A program's offset is the sum of the item sizes before it, so the order of kHiddenPrograms
  // fixes the buffer layout. Moving a program or changing an item size shifts the offsets of the
  // programs after it. The item id is 0x10000000 plus the program number: 617 gives 0x10000269.
  for (int program : kHiddenPrograms) {
    offsetOf[program] = offset;
    offset += store.GetItemSize(0x10000000u + static_cast<DWORD>(program));
  }
  EXPECT_EQ(offset, kHiddenBufferSize);
  // A program listed twice would take one map entry, and the counts would differ.
  EXPECT_EQ(offsetOf.size(), kHiddenPrograms.size());
  std::set<int> shown;
  for (const SHiddenRow& row : HiddenRows()) {
    ASSERT_TRUE(offsetOf.count(row.program)) << row.program;
    const int size = store.GetItemSize(0x10000000u + static_cast<DWORD>(row.program));
    EXPECT_GE(row.offset, offsetOf[row.program]) << row.program;
    // A row covers four bytes, which must all lie inside its own program's block.
    EXPECT_LE(row.offset + 4, offsetOf[row.program] + size) << row.program;
    if (row.selectCell) {
      EXPECT_TRUE(shown.insert(row.program).second) << "one selection per program: " << row.program;
    }
    // Compares addresses, so the lookup must return this very row; two rows with the same page and
    // row number would fail here.
    EXPECT_EQ(FindHiddenRow(row.page, row.row), &row);
  }
  EXPECT_EQ(shown.size(), kHiddenPrograms.size()) << "every program has its selection";
  // 617 and 913 show their first entries one per row, the rest of their blocks is kept.
  EXPECT_EQ(FindHiddenRow(1, 8)->offset, 120 + 28);
  EXPECT_EQ(FindHiddenRow(1, 12)->offset, 220 + 8);
  EXPECT_EQ(FindHiddenRow(0, 31), nullptr);
}

TEST(HiddenProgramTable, EachMapSlotHasOneRowAndEveryTextIsThere) {
  CClsTextTable& texts = English();
  std::set<int> slots;
  for (const SHiddenRow& row : HiddenRows()) {
    if (row.mapSlot >= 0) {
      EXPECT_TRUE(slots.insert(row.mapSlot).second) << row.program << " " << row.row;
    }
    for (UINT text : {row.caption, row.subCaption})
      if (text != 0) {
        EXPECT_TRUE(texts.HasText(text)) << text;
      }
    // Collected over all runs of one row, so overlapping runs are caught: values 1 to 3 and 3 to 4
    // both hold 3.
    std::set<int> values;
    for (const SHiddenOptions& run : row.options) {
      for (int i = 0; i < run.count; ++i) {
        EXPECT_TRUE(values.insert(run.firstValue + i).second) << row.program;
        if (run.firstText != 0) {
          EXPECT_TRUE(texts.HasText(run.firstText + static_cast<UINT>(i))) << run.firstText + i;
        }
      }
    }
    if (row.kind == EHiddenKind::Character) {
      EXPECT_EQ(values.size(), 16u);
    }
    if (row.kind == EHiddenKind::Number) {
      EXPECT_GT(row.maxValue, 0);
    }
  }
  EXPECT_EQ(static_cast<int>(slots.size()), kHiddenMapSlots);
  // Together with the count above, this rules out gaps: slots 0, 1 and 3 would have the right
  // count for three slots, but 3 is above the largest allowed, 2.
  EXPECT_EQ(*slots.rbegin(), kHiddenMapSlots - 1);
}

// Every text number the maintenance sources name (five-digit literals of the console's range)
// has an English text.
TEST(HiddenProgramTable, EveryTextTheMaintenanceDialogsNameIsThere) {
  CClsTextTable& texts = English();
  // Matches 10000 to 13999 standing alone. The character in front may be no hex digit or x, and no
  // digit may follow, so parts of longer numbers stay out.
  const std::regex number("[^0-9A-Fa-fx]((1[0-3][0-9]{3}))[^0-9]");
  int seen = 0;
  for (const auto& entry : fs::directory_iterator(fs::path(VRLM_SOURCE_DIR) / "console/maintenance")) {
    if (entry.path().extension() != ".cpp") continue;
    std::ifstream in(entry.path());
    std::string line;
    for (int lineNo = 1; std::getline(in, line); ++lineNo) {
      // Lines with hex values are left out unless they also mention AppText. Other numbers of this
      // range in the sources, even in comments, are taken for text numbers.
      if (line.find("0x") != std::string::npos && line.find("AppText") == std::string::npos) continue;
      for (std::sregex_iterator it(line.begin(), line.end(), number), end; it != end; ++it) {
        const UINT n = static_cast<UINT>(std::stoul((*it)[1].str()));
        ++seen;
        EXPECT_TRUE(texts.HasText(n)) << entry.path().filename().string() << ":" << lineNo << " " << n;
      }
    }
  }
  // Without a lower bound, a pattern that no longer matched anything would let the test pass
  // unnoticed.
  EXPECT_GT(seen, 150);
}
