// The PBX simulator's data (tools/pbxsim/data/system-lines.txt): every line is a reply line that
// its item takes, and reading them all, as "read all the data" does, fills every item that has
// a request.
//
// The file is written from plausible sample blocks by this test's generator:
//   VRLM_WRITE_SYSTEM_LINES=$PWD/tools/pbxsim/data/system-lines.txt
//   build/tests/console/connect/connect_SystemLinesFixture_test --gtest_also_run_disabled_tests
//     --gtest_filter='*WriteSystemLines*'
// (the variable set for the second command).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "SampleBlocks.h"
#include "console/connect/ClsProgramLines.h"
#include "console/core/ClsDataBlockStore.h"

namespace {

std::string FixturePath() { return VRLM_SYSTEM_LINES; }

std::vector<std::string> ReadFixture(const std::string& path = FixturePath()) {
  std::vector<std::string> lines;
  std::ifstream in(path, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') {
      line.pop_back();
    }
    if (!line.empty() && line[0] != '#') {
      lines.push_back(line);
    }
  }
  return lines;
}

std::string HeaderOf(const std::string& line) { return line.substr(0, line.find('/')); }

// The test data, and the site data the console starts with and the demonstration simulator holds.
const char* const kDataFiles[] = {VRLM_SYSTEM_LINES, VRLM_SITE_LINES};

TEST(SystemLinesFixture, EveryLineIsTakenByItsItem) {
 for (const char* path : kDataFiles) {
  SCOPED_TRACE(path);
  const std::vector<std::string> lines = ReadFixture(path);
  ASSERT_GT(lines.size(), 7000u) << path;
  CClsDataBlockStore store;
  store.SelectSizeTable(2);
  std::set<std::string> headers;
  for (const std::string& line : lines) {
    SCOPED_TRACE(line);
    EXPECT_TRUE(headers.insert(HeaderOf(line)).second) << "header twice";
    int i1 = 0;
    int i2 = 0;
    const DWORD id = CClsProgramLines::ItemIdOfHeader(HeaderOf(line), i1, i2);
    ASSERT_NE(id, CClsProgramLines::kNoItem);
    const std::vector<DWORD> requested{id};
    EXPECT_EQ(CClsProgramLines::TakeReplyLine(line, store, false, &requested, 0), CClsProgramLines::REPLY_TAKEN);
  }
 }
}

// What an installer sees first: the extensions numbered by the default plan, numbers and codes
// in digits (the test data holds words there to exercise the readers).
TEST(SystemLinesFixture, SiteDataReadsAsASite) {
  CClsDataBlockStore store;
  store.SelectSizeTable(2);
  for (const std::string& line : ReadFixture(VRLM_SITE_LINES)) {
    ASSERT_NE(CClsProgramLines::TakeReplyLine(line, store, true, nullptr, 0), CClsProgramLines::REPLY_REFUSED) << line;
  }
  BYTE numbers[100] = {};
  ASSERT_EQ(store.GetItem(ProgramItemId(9), numbers, sizeof numbers), 1);
  for (int jack = 1; jack <= 24; ++jack) {
    const std::string number(reinterpret_cast<const char*>(numbers + 4 * jack), 3);
    EXPECT_EQ(number, std::to_string(100 + jack)) << "jack " << jack;
  }
  for (const std::string& line : ReadFixture(VRLM_SITE_LINES)) {
    if (line.rfind("009", 0) == 0) {
      const std::string value = line.substr(line.find('/') + 1);
      EXPECT_EQ(value.find_first_not_of("0123456789/"), std::string::npos) << line;
    }
  }
}

TEST(SystemLinesFixture, ReadingAllTheDataFillsEveryRequestedItem) {
  for (int major : {1, 2}) {
    SCOPED_TRACE(major);
    CClsDataBlockStore store;
    store.SelectSizeTable(major);
    for (const std::string& line : ReadFixture()) {
      const int r = CClsProgramLines::TakeReplyLine(line, store, true, nullptr, 0);
      // The smaller table refuses only the lines of the items it does not have.
      if (r == CClsProgramLines::REPLY_REFUSED) {
        int i1 = 0;
        int i2 = 0;
        EXPECT_EQ(store.GetItemSize(CClsProgramLines::ItemIdOfHeader(HeaderOf(line), i1, i2)), 0) << line;
      }
    }
    ForEachItemId(store.GetSizeTable(), [&](DWORD id, int) {
      if (!CClsProgramLines::GetRequestText(id).empty() && id != ProgramItemId(0)) {
        EXPECT_EQ(store.HasItem(id), 1) << std::hex << id;
      }
    });
  }
}

// A line cut short anywhere, or with one character replaced, is taken or refused; a refused
// line leaves its item exactly as it was.
TEST(SystemLinesFixture, DamagedLinesAreTakenOrRefusedCleanly) {
  CClsDataBlockStore store;
  store.SelectSizeTable(2);
  const std::vector<std::string> lines = ReadFixture();
  for (const std::string& line : lines) {
    CClsProgramLines::TakeReplyLine(line, store, false, nullptr, 0);
  }
  std::vector<BYTE> before;
  std::vector<BYTE> after;
  const auto check = [&](const std::string& damaged) {
    int i1 = 0;
    int i2 = 0;
    const DWORD id = CClsProgramLines::ItemIdOfHeader(HeaderOf(damaged), i1, i2);
    const int size = id == CClsProgramLines::kNoItem ? 0 : store.GetItemSize(id);
    before.assign(static_cast<std::size_t>(size), 0);
    after.assign(static_cast<std::size_t>(size), 0);
    const int had = size > 0 ? store.GetItem(id, before.data(), size) : 0;
    if (CClsProgramLines::TakeReplyLine(damaged, store, false, nullptr, 0) == CClsProgramLines::REPLY_REFUSED && size > 0) {
      EXPECT_EQ(store.GetItem(id, after.data(), size), had) << damaged;
      EXPECT_EQ(after, before) << damaged;
    }
  };
  for (std::size_t i = 0; i < lines.size(); i += 7) {
    const std::string& line = lines[i];
    for (std::size_t cut = 0; cut < line.size(); ++cut) {
      check(line.substr(0, cut));
      for (char c : {',', '/', '9', '*', 'Z', '_'}) {
        std::string damaged = line;
        damaged[cut] = c;
        check(damaged);
      }
    }
  }
}

// Writes the fixture: the lines of every item with a request, one line per header (the last
// one where a writer gives two, as 130S/0/ then 130S/3/), lines of other items left out
// (006's SN78S/0/).
void WriteLines(const char* path) {
  ASSERT_NE(path, nullptr);
  CClsDataBlockStore store;
  store.SelectSizeTable(2);
  std::vector<std::string> out;
  ForEachItemId(store.GetSizeTable(), [&](DWORD id, int size) {
    if (CClsProgramLines::GetRequestText(id).empty()) {
      return;
    }
    std::vector<BYTE> block = sample_blocks::Make(id, size, 2026, true);
    std::vector<std::string> lines;
    if (id == 0x10030013u) {
      lines.push_back("SN78S/0/");  // never written, only read
    } else if (id == ProgramItemId(996)) {
      lines.push_back("996S/VRLMD420V010/");
    } else if (id == ProgramItemId(0)) {
      lines.push_back("000S/0000000,00000/");
    } else {
      ASSERT_EQ(store.SetItem(id, block.data(), size), 1);
      ASSERT_EQ(CClsProgramLines::FormatEdit(id, lines, nullptr, store, 0), 1) << std::hex << id;
    }
    std::map<std::string, std::string> last;
    std::vector<std::string> order;
    for (const std::string& line : lines) {
      int i1 = 0;
      int i2 = 0;
      if (CClsProgramLines::ItemIdOfHeader(HeaderOf(line), i1, i2) != id) {
        continue;
      }
      if (last.emplace(HeaderOf(line), line).second) {
        order.push_back(HeaderOf(line));
      } else {
        last[HeaderOf(line)] = line;
      }
    }
    for (const std::string& header : order) {
      out.push_back(last[header]);
    }
  });
  const std::string tmp = std::string(path) + ".tmp";
  {
    std::ofstream file(tmp, std::ios::binary | std::ios::trunc);
    file << "# The PBX's program lines for every item that has a show request, one reply line per\n"
            "# line as the PBX sends it. Written by tests/console/connect/SystemLinesFixture_test.cpp.\n";
    for (const std::string& line : out) {
      file << line << '\n';
    }
    file.flush();
    ASSERT_TRUE(file.good());
  }
  ASSERT_EQ(std::rename(tmp.c_str(), path), 0);
}

TEST(SystemLinesFixture, DISABLED_WriteSystemLines) { WriteLines(std::getenv("VRLM_WRITE_SYSTEM_LINES")); }

}  // namespace
