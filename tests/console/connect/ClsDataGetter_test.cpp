// The data-getting logic against a scripted link: requests cut at 127 characters, the pause
// between requests, cancel, failures, the guards, and the show-command log.
#include <gtest/gtest.h>

#include <fstream>
#include <numeric>
#include <sstream>

#include "console/connect/ClsDataGetter.h"
#include "console/connect/ClsProgramLines.h"
#include "console/connect/ClsTransferLog.h"
#include "console/core/ClsDataBlockStore.h"
#include "console/core/ItemSizeTable.h"
#include "console/core/StoreTestEnv.h"
#include "tests/console/connect/ConnectFakes.h"
#include "tests/console/connect/TransferTestSupport.h"

using namespace transfertest;

namespace {

constexpr DWORD P(int program) { return 0x10000000u + static_cast<DWORD>(program); }

struct Fixture {
  Fixture() {
    EXPECT_TRUE(kClockScaled);
    store.SelectSizeTable(2);
  }
  // Runs the getter; `respond` is called once per new show request (its index from 0).
  bool Run(CClsDataGetter& getter, const std::function<void(std::size_t)>& respond,
           const std::function<void()>& tick = {}) {
    std::size_t answered = 0;
    return PumpUntil([&] { return getter.IsFinished(); },
                     [&] {
                       while (answered < link.shows.size()) respond(answered++);
                       if (tick) tick();
                     });
  }
  FakeLink link;
  CClsDataBlockStore store;
};

std::size_t Length(const std::vector<std::string>& texts) {
  return std::accumulate(texts.begin(), texts.end(), std::size_t{0},
                         [](std::size_t n, const std::string& t) { return n + t.size(); });
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  std::string text = s.str();
  std::erase(text, '\r');  // the log is a text file with CR LF line ends
  return text;
}

}  // namespace

TEST(ClsDataGetter, TheExpectedLinesTable) {
  EXPECT_EQ(CClsDataGetter::ExpectedLinesCount(), 359);
  EXPECT_EQ(CClsDataGetter::ExpectedLines(P(1)), 100);
  EXPECT_EQ(CClsDataGetter::ExpectedLines(P(124)), 0);
  EXPECT_EQ(CClsDataGetter::ExpectedLines(0x10010001u), 288);
  EXPECT_EQ(CClsDataGetter::ExpectedLines(0x10040007u), 0);
}

TEST(ClsDataGetter, OneScreenIsReadInRequestsOfAtMost127Characters) {
  Fixture f;
  std::vector<DWORD> ids;
  std::string expected;
  for (int program : {100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 113, 114,
                      115, 116, 117, 118, 119, 120, 121, 122, 123, 125, 126, 127, 128, 130, 131}) {
    ids.push_back(P(program));
    expected += CClsProgramLines::GetRequestText(P(program)) + "\r";
  }
  ids.push_back(P(1));  // "001S*"
  expected += "001S*\r";
  CClsDataGetter getter(f.link, 5, 0);
  SDataGettingRequest request;
  request.store = &f.store;
  request.ids = ids;
  ASSERT_EQ(getter.Setup(request), 1);
  std::vector<int> progress;
  getter.onProgress = [&](int p) { progress.push_back(p); };
  ASSERT_EQ(getter.Start(), 1);
  ASSERT_TRUE(f.Run(getter, [&](std::size_t) { f.link.PostBlock(0, {}, true); }));
  EXPECT_EQ(getter.GetResult(), kTransferDone);
  ASSERT_GE(f.link.shows.size(), 2u);
  std::string sent;
  for (const auto& show : f.link.shows) {
    EXPECT_LE(Length(show.lines), 127u);
    EXPECT_EQ(show.param, 0);
    for (const auto& t : show.lines) sent += t;
  }
  EXPECT_EQ(sent, expected);  // every text once, in the caller's order
  // A request is as full as the next text allows.
  for (std::size_t i = 0; i + 1 < f.link.shows.size(); ++i) {
    EXPECT_GT(Length(f.link.shows[i].lines) + f.link.shows[i + 1].lines.front().size(), 127u);
  }
  EXPECT_EQ(progress.back(), 1000);
  // A text that alone passes 127 characters is never taken (it would be sent as nothing for ever).
  std::size_t next = 0;
  EXPECT_TRUE(CClsDataGetter::TakeRequest({std::string(128, 'x')}, next).empty());
  EXPECT_EQ(next, 0u);
}

TEST(ClsDataGetter, RepliesAreStoredWholeAndProgressNeverDividesByZero) {
  Fixture f;
  // 0x10040007 has a request but no expected lines: the progress total is 0.
  CClsDataGetter getter(f.link, 6, 0);
  SDataGettingRequest request;
  request.store = &f.store;
  request.ids = {0x10040007u};
  getter.Setup(request);
  std::vector<int> progress;
  getter.onProgress = [&](int p) { progress.push_back(p); };
  ASSERT_EQ(getter.Start(), 1);
  ASSERT_TRUE(f.Run(getter, [&](std::size_t) { f.link.PostBlock(0, {"PPW4S/1/"}, true); }));
  EXPECT_EQ(getter.GetResult(), kTransferDone);
  EXPECT_EQ(progress, (std::vector<int>{1000}));

  CClsDataGetter reader(f.link, 5, 0);
  request.ids = {P(1), P(3)};
  reader.Setup(request);
  ASSERT_EQ(reader.Start(), 1);
  const auto lines001 = LinesOf("001S");
  ASSERT_EQ(lines001.size(), 100u);
  ASSERT_TRUE(f.Run(reader, [&](std::size_t) {
    f.link.PostBlock(0, std::vector<std::string>(lines001.begin(), lines001.begin() + 60), false);
    auto rest = std::vector<std::string>(lines001.begin() + 60, lines001.end());
    rest.push_back("003D1/10/");
    rest.push_back("003D2/09/");
    rest.push_back("nonsense");
    f.link.PostBlock(0, rest, true);
  }));
  EXPECT_EQ(reader.GetResult(), kTransferDone);
  EXPECT_EQ(f.store.HasItem(P(1)), 1);
  EXPECT_EQ(f.store.HasItem(P(3)), 1);
}

TEST(ClsDataGetter, CancelAndFaultsKeepTheWholeItemsOnly) {
  const auto lines001 = LinesOf("001S");
  struct {
    const char* name;
    int when;  // 0 cancel while the first request runs, 1 cancel in the pause, 2 a link fault,
               // 3 the second request refused
    int result;
    int code;
    bool has001, has003, has100;
  } cases[] = {
      {"cancel while reading", 0, kTransferCancelled, 1, true, false, false},
      {"cancel between requests", 1, kTransferCancelled, 1, true, true, false},
      {"link fault", 2, kTransferFailed, 175, true, false, false},
      {"refused request", 3, kTransferFailed, 175, true, true, false},
  };
  for (const auto& c : cases) {
    Fixture f;
    // Enough texts for two requests: 001 and 003 in the first, 100.. in the second.
    std::vector<DWORD> ids = {P(1), P(3)};
    for (int program = 100; program <= 123; ++program) ids.push_back(P(program));
    if (c.when == 3) f.link.refuseShowAt = 2;
    bool cancelled = false;
    CClsDataGetter getter(f.link, 5, 0);
    SDataGettingRequest request;
    request.store = &f.store;
    request.ids = ids;
    getter.Setup(request);
    ASSERT_EQ(getter.Start(), 1);
    ASSERT_TRUE(f.Run(getter, [&](std::size_t index) {
      if (index > 0) {
        f.link.PostBlock(0, {"100S/1/"}, true);
        return;
      }
      // 001 whole, then the first line of 003 (the item under way), then the end or the fault.
      std::vector<std::string> block = lines001;
      block.push_back("003D1/10/");
      if (c.when == 0) {
        f.link.PostBlock(0, block, false);
        getter.Cancel();
        f.link.PostBlock(1, {}, true);
      } else if (c.when == 2) {
        f.link.PostBlock(0, block, false);
        f.link.PostBlock(175, {}, true);
      } else {
        block.push_back("003D2/09/");
        f.link.PostBlock(0, block, true);
      }
    }, [&] {
      // Cancel in the pause after the first request: no stop is demanded, the next tick ends it.
      if (c.when == 1 && f.link.shows.size() == 1 && f.link.blocks.empty() && !cancelled) {
        getter.Cancel();
        cancelled = true;
      }
    })) << c.name;
    EXPECT_EQ(f.link.stops, c.when == 0 ? 1 : 0) << c.name;
    EXPECT_EQ(getter.GetResult(), c.result) << c.name;
    EXPECT_EQ(getter.GetResultCode(), c.code) << c.name;
    EXPECT_EQ(f.store.HasItem(P(1)) == 1, c.has001) << c.name;
    EXPECT_EQ(f.store.HasItem(P(3)) == 1, c.has003) << c.name;
    EXPECT_EQ(f.store.HasItem(P(100)) == 1, c.has100) << c.name;
  }
}

TEST(ClsDataGetter, GuardsAndTheLog) {
  StoreTestDir dir;
  Fixture f;
  {
    CClsDataGetter offline(f.link, 4, 0);
    SDataGettingRequest request;
    EXPECT_EQ(offline.Setup(request), 0);  // no store
    request.store = &f.store;
    request.ids = {P(2)};
    offline.Setup(request);
    EXPECT_EQ(offline.Start(), 0);
    EXPECT_EQ(offline.GetResult(), kTransferFailed);
    EXPECT_EQ(offline.GetResultCode(), -1);
    EXPECT_TRUE(f.link.shows.empty());
  }
  CClsDataGetter getter(f.link, 5, 0);
  SDataGettingRequest request;
  request.store = &f.store;
  request.ids = {P(2), 0x10030012u, 0x10040006u, P(103)};
  request.logPath = dir.File("TestShwCommand.txt");
  getter.Setup(request);
  ASSERT_EQ(getter.Start(), 1);
  ASSERT_TRUE(f.Run(getter, [&](std::size_t) {
    f.link.PostBlock(0, {"002S/Fax 20/", "SN77*E02/1,Lin/", "PP7E01/Offi/", "103S/16/"}, true);
  }));
  EXPECT_EQ(getter.GetResult(), kTransferDone);
  const std::string log = ReadText(request.logPath);
  EXPECT_NE(log.find("002S\n"), std::string::npos) << log;  // the request as sent
  EXPECT_NE(log.find("002S/******/"), std::string::npos);
  EXPECT_NE(log.find("SN77*E02/*****/"), std::string::npos);
  EXPECT_NE(log.find("PP7E01/****/"), std::string::npos);
  EXPECT_NE(log.find("103S/16/"), std::string::npos);
  EXPECT_EQ(log.find("Fax 20"), std::string::npos);
  EXPECT_EQ(log.find("Offi"), std::string::npos);
  EXPECT_EQ(log.find("Lin"), std::string::npos);
}

// The logs' masking rule (one rule, kept by the communication library) names exactly the lines
// of the password items: checked against the header of every line that the writers produce.
TEST(ClsTransferLog, MaskedHeadersAreThoseOfThePasswordItems) {
  CClsDataBlockStore store;
  store.SelectSizeTable(2);
  int masked = 0;
  ForEachItemId(store.GetSizeTable(), [&](DWORD id, int size) {
    std::vector<BYTE> block(static_cast<std::size_t>(size), 0);
    for (std::size_t i = 0; i + 4 <= block.size(); i += 4) block[i] = 1;  // kinds and texts that are written
    ASSERT_EQ(store.SetItem(id, block.data(), size), 1);
    std::vector<std::string> lines;
    CClsProgramLines::FormatEdit(id, lines, nullptr, store, 0);
    for (const std::string& line : lines) {
      int index1 = -1;
      int index2 = -1;
      const DWORD named = CClsProgramLines::ItemIdOfHeader(line.substr(0, line.find('/')), index1, index2);
      const bool password = CClsTransferLog::IsPasswordItem(named) != 0;
      EXPECT_EQ(CClsTransferLog::MaskLine(line) != line, password) << line;
      masked += password ? 1 : 0;
    }
  });
  EXPECT_EQ(masked, 1 + 24 + 24 + 4 * 8);  // 002, the 24 entries of SN77 and of PP7, 381 to 384
}
