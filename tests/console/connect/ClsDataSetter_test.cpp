// The data-setting logic against a scripted link: send groups and their order, the group
// position parameter, requests of at most 127 characters, failures, guards and the log.
#include <gtest/gtest.h>

#include <fstream>
#include <numeric>
#include <sstream>

#include "console/connect/ClsDataSetter.h"
#include "console/connect/ClsProgramLines.h"
#include "console/core/ClsDataBlockStore.h"
#include "console/core/StoreTestEnv.h"
#include "tests/console/connect/ConnectFakes.h"
#include "tests/console/connect/TransferTestSupport.h"

using namespace transfertest;

namespace {

// Turns a three-digit program number into an item id by adding it to 0x10000000, so P(103) is
// 0x10000067.
constexpr DWORD P(int program) { return 0x10000000u + static_cast<DWORD>(program); }

// The simulator's data read into a store: the source of the blocks that are written.
struct Fixture {
  // Both stores select table 2, so a block sized by the source has the length the target expects.
  // Only the source takes the fixture lines; the target stays empty until a test fills it.
  Fixture() {
    EXPECT_TRUE(kClockScaled);
    source.SelectSizeTable(2);
    target.SelectSizeTable(2);
    for (const std::string& line : FixtureLines()) {
      CClsProgramLines::TakeReplyLine(line, source, true, nullptr, 0);
    }
  }
  // The buffer takes its length from the source's size table. A request holds only the bare data()
  // pointer, so callers keep the returned vector in a local that lives until the run has ended.
  std::vector<BYTE> Block(DWORD id) const {
    std::vector<BYTE> b(static_cast<std::size_t>(source.GetItemSize(id)));
    source.GetItem(id, b.data(), static_cast<int>(b.size()));
    return b;
  }
  // Answers every edit sent; `oneAtATime` waits for the window to fetch each answer before the
  // next is posted, else the answers come as fast as the edits go out.
  bool Run(CClsDataSetter& setter, bool oneAtATime = false) {
    // The first function ends the pump and the second plays the PBX between messages. A false
    // return means that the setter never finished.
    return PumpUntil([&] { return setter.IsFinished(); }, [&] {
      // With two edits out, one answer posted and none fetched, the one-at-a-time mode posts
      // nothing this round, while the other mode posts the second answer at once.
      while (link.answersPosted < link.edits.size() && (!oneAtATime || link.answersFetched == link.answersPosted)) {
        link.PostEditAnswer();
      }
    });
  }
  // A setter is built on this link after the fixture, so it is destroyed before the link goes
  // away.
  FakeLink link;
  CClsDataBlockStore source;
  CClsDataBlockStore target;
};

// Looks at the first line only, so a request counts under the program it begins with. The request
// must hold at least one line.
std::string Prefix(const FakeLink::SEdit& e) { return e.lines.front().substr(0, 3); }

// Counts every character of a request, the closing carriage return of each line included, which is
// the sum held against the limit of 127.
std::size_t Length(const std::vector<std::string>& lines) {
  return std::accumulate(lines.begin(), lines.end(), std::size_t{0},
                         [](std::size_t n, const std::string& t) { return n + t.size(); });
}

}  // namespace

TEST(ClsDataSetter, SendGroups) {
  EXPECT_EQ(CClsDataSetter::SendGroupOf(P(999), false), 10);
  EXPECT_EQ(CClsDataSetter::SendGroupOf(P(3), false), 1);
  // This id has bits set above its low 16, which P() does not give for a three-digit program, and
  // it has a group of its own.
  EXPECT_EQ(CClsDataSetter::SendGroupOf(0x10030013u, false), 2);
  EXPECT_EQ(CClsDataSetter::SendGroupOf(P(625), false), 9);
  // Group 0 does not mean first: in the next test 001 goes out behind groups 1 and 3.
  EXPECT_EQ(CClsDataSetter::SendGroupOf(P(1), false), 0);
}

// The ids are handed over as 1, 9, 3 and must leave as 3, 9, 1, so the order seen on the link can
// come only from the send groups.
TEST(ClsDataSetter, OneScreenGoesOutInGroupOrderWithGroupPositions) {
  Fixture f;
  const std::vector<BYTE> b1 = f.Block(P(1)), b9 = f.Block(P(9)), b3 = f.Block(P(3));
  CClsDataSetter setter(f.link, 5, 0);
  SDataSettingRequest request;
  request.store = &f.target;  // no stored copies: every entry is written
  request.ids = {P(1), P(9), P(3)};
  // Runs parallel to ids: the block at index i belongs to the id at index i.
  request.blocks = {b1.data(), b9.data(), b3.data()};
  ASSERT_EQ(setter.Setup(request), 1);
  std::vector<int> progress;
  // Set before Start so that no early progress value is missed.
  setter.onProgress = [&](int p) { progress.push_back(p); };
  // Start gives 1 when a transfer is under way and 0 when it ends at once, as the guard cases
  // below show.
  ASSERT_EQ(setter.Start(), 1);
  ASSERT_TRUE(f.Run(setter));
  EXPECT_EQ(setter.GetResult(), kTransferDone);
  ASSERT_EQ(static_cast<int>(f.link.edits.size()), setter.GetRequestCount());
  // 003 (group 1), then 009 (group 3, several requests: 1, 2 ... 3), then 001 (group 0, all 0).
  std::vector<std::string> order;
  for (const auto& e : f.link.edits) {
    EXPECT_LE(Length(e.lines), 127u);
    for (const auto& line : e.lines) EXPECT_EQ(line.back(), '\r');
    // Keeps a prefix only when it changes: 003, 009, 009, 009, 001 becomes 003, 009, 001. A
    // program whose requests were split by another one would show up twice and fail the
    // comparison.
    if (order.empty() || order.back() != Prefix(e)) order.push_back(Prefix(e));
  }
  EXPECT_EQ(order, (std::vector<std::string>{"003", "009", "001"}));
  EXPECT_EQ(f.link.edits[0].param, 0);  // 003 fits one request
  std::vector<int> params9;
  for (const auto& e : f.link.edits) {
    if (Prefix(e) == "009") params9.push_back(e.param);
  }
  // Three requests are the least that show a first, a middle and a last position.
  ASSERT_GE(params9.size(), 3u);
  EXPECT_EQ(params9.front(), 1);
  EXPECT_EQ(params9.back(), 3);
  // Checks everything between the ends; with three requests that is index 1 alone. Writing i + 1 <
  // size avoids subtracting from an unsigned size.
  for (std::size_t i = 1; i + 1 < params9.size(); ++i) EXPECT_EQ(params9[i], 2);
  for (const auto& e : f.link.edits) {
    if (Prefix(e) == "001") {
      // The position parameter stays 0 for group 0, however many requests 001 takes.
      EXPECT_EQ(e.param, 0);
    }
  }
  EXPECT_EQ(progress.back(), 1000);
  // Repeated values are allowed, but progress must not fall back.
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
}

// With the library taking the next request behind the running one, the same requests go out in
// the same order with the same progress (answers that come in before the window has read the
// one before them included), and a failed answer leaves the request behind it unsent.
TEST(ClsDataSetter, RequestsWaitingInTheLibraryKeepTheOrderAndStopAtAFailure) {
  // Holds copies of what a run produced, because the fixture and the setter are gone when the
  // lambda returns.
  struct SRun {
    std::vector<FakeLink::SEdit> edits;
    std::vector<int> progress;
    int result = 0;
    int code = 0;
  };
  auto run = [](bool following, std::deque<int> results, bool oneAtATime) {
    // A new fixture for each run gives an empty target and a link with fresh counters, so the runs
    // can be compared.
    Fixture f;
    const std::vector<BYTE> b1 = f.Block(P(1)), b9 = f.Block(P(9)), b3 = f.Block(P(3));
    f.link.acceptFollowing = following;
    // One result for each answer in turn; the runs with an empty list end as done, so no entry
    // stands for success.
    f.link.editResults = std::move(results);
    CClsDataSetter setter(f.link, 5, 0);
    SDataSettingRequest request;
    request.store = &f.target;
    request.ids = {P(1), P(9), P(3)};
    request.blocks = {b1.data(), b9.data(), b3.data()};
    setter.Setup(request);
    SRun r;
    setter.onProgress = [&](int p) { r.progress.push_back(p); };
    // EXPECT rather than ASSERT, since ASSERT returns without a value and this lambda returns an
    // SRun.
    EXPECT_EQ(setter.Start(), 1);
    EXPECT_TRUE(f.Run(setter, oneAtATime));
    r.edits = f.link.edits;
    r.result = setter.GetResult();
    r.code = setter.GetResultCode();
    return r;
  };
  // The baseline: the link takes no request behind the running one.
  const SRun plain = run(false, {}, false);
  ASSERT_GT(plain.edits.size(), 3u);
  for (bool oneAtATime : {false, true}) {
    const SRun chained = run(true, {}, oneAtATime);
    EXPECT_EQ(chained.result, kTransferDone);
    // Must stop the test on a mismatch, because the loop below indexes both lists with one
    // counter.
    ASSERT_EQ(chained.edits.size(), plain.edits.size());
    for (std::size_t i = 0; i < plain.edits.size(); ++i) {
      EXPECT_EQ(chained.edits[i].lines, plain.edits[i].lines) << i;
      EXPECT_EQ(chained.edits[i].param, plain.edits[i].param) << i;
    }
    EXPECT_EQ(chained.progress, plain.progress);
  }

  // The first answer succeeds and the second fails with 73. The baseline has more than three
  // requests, so stopping at two edits shows that the rest were held back.
  const SRun failed = run(true, {0, 73}, true);
  EXPECT_EQ(failed.result, kTransferFailed);
  EXPECT_EQ(failed.code, 73);
  EXPECT_EQ(failed.edits.size(), 2u);  // the one waiting behind the failed answer never went out
}

TEST(ClsDataSetter, AllDataSkipsTheSendOnlyItemsAnd999) {
  Fixture f;
  CClsDataSetter setter(f.link, 6, 0);
  SDataSettingRequest request;
  // No blocks are given here, so the data comes from the store itself and it has to be the filled
  // source.
  request.store = &f.source;
  request.allData = TRUE;
  // Of these five ids only 103 and 3 may go out, and 003 goes first although it is listed last.
  request.allIds = {P(0), P(999), P(599), P(103), P(3)};
  setter.Setup(request);
  ASSERT_EQ(setter.Start(), 1);
  ASSERT_TRUE(f.Run(setter));
  EXPECT_EQ(setter.GetResult(), kTransferDone);
  ASSERT_EQ(f.link.edits.size(), 2u);
  EXPECT_EQ(Prefix(f.link.edits[0]), "003");
  EXPECT_EQ(Prefix(f.link.edits[1]), "103");
}

TEST(ClsDataSetter, FailuresAndGuards) {
  struct {
    const char* name;
    int mode;
    // Number of the edit the link refuses, counted from 1; 0 refuses none.
    int refuseAt;
    int answerResult;
    bool unknownId;
    int result;
    int code;
  } cases[] = {
      {"offline", 4, 0, 0, false, kTransferFailed, -1},
      {"unknown id", 5, 0, 0, true, kTransferFailed, -1},
      {"refused request", 5, 1, 0, false, kTransferFailed, 175},
      {"failed answer", 5, 0, 73, false, kTransferFailed, 73},
  };
  for (const auto& c : cases) {
    Fixture f;
    const std::vector<BYTE> b3 = f.Block(P(3));
    CClsDataSetter setter(f.link, c.mode, 0);
    f.link.refuseEditAt = c.refuseAt;
    // A zero is not queued, so the link answers as it does in the tests that succeed.
    if (c.answerResult != 0) f.link.editResults.push_back(c.answerResult);
    SDataSettingRequest request;
    request.store = &f.target;
    request.ids = {c.unknownId ? 0x20000000u : P(3)};
    request.blocks = {b3.data()};
    setter.Setup(request);
    // Some guards end the transfer inside Start, with nothing left to pump. The result and code
    // are checked the same way on both paths.
    if (setter.Start() != 0) {
      ASSERT_TRUE(f.Run(setter)) << c.name;
    }
    EXPECT_EQ(setter.GetResult(), c.result) << c.name;
    EXPECT_EQ(setter.GetResultCode(), c.code) << c.name;
  }
  // A one-screen write whose formatter gives nothing: nothing to send.
  Fixture f;
  const std::vector<BYTE> b3 = f.Block(P(3));
  // The target now holds the very bytes that are to be written, so no entry differs and Start
  // gives 0 without an edit.
  EXPECT_EQ(f.target.SetItem(P(3), b3.data(), static_cast<int>(b3.size())), 1);
  CClsDataSetter unchanged(f.link, 5, 0);
  SDataSettingRequest request;
  request.store = &f.target;
  request.ids = {P(3)};
  request.blocks = {b3.data()};
  unchanged.Setup(request);
  EXPECT_EQ(unchanged.Start(), 0);
  EXPECT_EQ(unchanged.GetResultCode(), -1);
  EXPECT_TRUE(f.link.edits.empty());
}

TEST(ClsDataSetter, TheEditLogMasksPasswords) {
  StoreTestDir dir;
  Fixture f;
  const std::vector<BYTE> b2 = f.Block(P(2)), b103 = f.Block(P(103));
  CClsDataSetter setter(f.link, 5, 0);
  SDataSettingRequest request;
  request.store = &f.target;
  request.ids = {P(2), P(103)};
  request.blocks = {b2.data(), b103.data()};
  request.logPath = dir.File("TestEdtCommand.txt");
  setter.Setup(request);
  ASSERT_EQ(setter.Start(), 1);
  ASSERT_TRUE(f.Run(setter));
  std::ifstream in(request.logPath);
  std::stringstream s;
  s << in.rdbuf();
  const std::string log = s.str();
  ASSERT_FALSE(f.link.edits.empty());
  // Taken from what really went over the link, so the test does not depend on the fixture's
  // password.
  std::string sent002;
  for (const auto& e : f.link.edits) {
    for (const auto& line : e.lines) {
      if (line.rfind("002", 0) == 0) sent002 = line;
    }
  }
  ASSERT_FALSE(sent002.empty()) << f.link.edits[0].lines.front() << " / " << f.link.edits.size();
  // Cuts out what lies between the first and the last slash: in 002S/1234/ they stand at 4 and 9,
  // so 9 - 4 - 1 = 4 characters remain, 1234.
  const std::string data = sent002.substr(sent002.find('/') + 1, sent002.rfind('/') - sent002.find('/') - 1);
  // Searching for an empty text always succeeds, so without this check the next one would fail for
  // the wrong reason.
  ASSERT_FALSE(data.empty());
  EXPECT_EQ(log.find(data), std::string::npos) << log;
  // The masked line must still tell which program was sent.
  EXPECT_NE(log.find("002"), std::string::npos);
  EXPECT_NE(log.find("103"), std::string::npos);
}
