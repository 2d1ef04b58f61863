// The frame codec: the console's fixed frames, the answer checks and the multi-block rules.
#include "comm/ClsFrameCodec.h"
#include "comm/CommTypes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <numeric>

using namespace comm;

namespace {

// Takes ints so that the tables can mix hex values, characters and counts without a cast each; the
// cast keeps the low eight bits. The bytes are used exactly as listed, with no length or check
// byte added, so malformed frames can be spelled out too.
CommFrame Bytes(std::initializer_list<int> v) {
  CommFrame f;
  for (int b : v) f.push_back(static_cast<BYTE>(b));
  return f;
}

// Wraps the parameters through BuildFrame, which puts the length, class and command in front and
// the check byte behind: n parameters give n + 4 bytes. A table row can therefore be wrong in its
// parameters alone, while its length and check stay right.
CommFrame Answer(BYTE cls, BYTE cmd, std::initializer_list<int> params) {
  CommFrame p = Bytes(params);
  return CClsFrameCodec::BuildFrame(cls, cmd, p.data(), p.size());
}

// The parameters of a block are its kind, its number with the low byte first, then the text. The
// text is copied by its size and not up to a NUL, so a zero byte inside it reaches the decoder.
CommFrame Block(BYTE cls, BYTE cmd, BYTE kind, WORD number, const std::string& text) {
  CommFrame p{kind, LOBYTE(number), HIBYTE(number)};
  p.insert(p.end(), text.begin(), text.end());
  return CClsFrameCodec::BuildFrame(cls, cmd, p.data(), p.size());
}

// Classifies first and decodes with the step that comes out, so a wrong classification shows up as
// a wrong result as well. The timer is taken as idle; the cases that depend on the timer call
// Classify themselves. Only the result code is returned, so tests that need texts or flags call
// the codec directly.
int Decode(CClsFrameCodec& codec, const CommFrame& f, int currentStep = 0,
           CClsFrameCodec::SContext ctx = {}) {
  // Overwrites whatever step the caller's context carries, so that Classify and Decode work from
  // the same current step.
  ctx.currentStep = currentStep;
  const int step = CClsFrameCodec::Classify(f.data(), f.size(), currentStep, kTimerIdle);
  return codec.Decode(f.data(), f.size(), step, ctx).result;
}

}  // namespace

// Compares whole frames byte for byte. Numbers of several bytes go low byte first: address
// 0x12345678 becomes 78 56 34 12. The download end carries its number inverted: 0x1234 becomes
// 0xEDCB, sent as CB ED.
TEST(ClsFrameCodec, FixedRequestFrames) {
  SConnectInfo info;
  std::strcpy(info.Password, "1234");
  struct {
    const char* name;
    CommFrame built;
    CommFrame expected;
  } cases[] = {
      {"wake", CClsFrameCodec::BuildWake(), Bytes({0x08, 0x0D})},
      {"version", CClsFrameCodec::BuildVersion(), Bytes({0x05, 0x03, 0x01, 0x00, 0xF6})},
      {"boot version", CClsFrameCodec::BuildBootVersion(), Bytes({0x05, 0x03, 0x03, 0x00, 0xF4})},
      {"disconnect", CClsFrameCodec::BuildDisconnect(), Bytes({0x05, 0x00, 0x11, 0x00, 0xE9})},
      {"trace", CClsFrameCodec::BuildTrace(), Bytes({0x05, 0x05, 0x05, 0x00, 0xF0})},
      {"alive answer", CClsFrameCodec::BuildAliveAnswer(), Bytes({0x05, 0xF0, 0x02, 0x00, 0x08})},
      {"password", CClsFrameCodec::BuildPassword(info.Password, sizeof info.Password),
       Bytes({0x0A, 0x00, 0x01, 0x04, '1', '2', '3', '4', 0x0D, 0x19})},
      {"show ack", CClsFrameCodec::BuildShowAck(0x10, 0x0102), Bytes({0x07, 0x02, 0x14, 0x10, 0x02, 0x01, 0xCF})},
      {"memory read", CClsFrameCodec::BuildMemoryRead(0x12345678, 96),
       Bytes({0x09, 0x05, 0x01, 0x78, 0x56, 0x34, 0x12, 96, 0x7C})},
      {"download end", CClsFrameCodec::BuildDownloadEnd(0x1234), Bytes({0x06, 0x01, 0x05, 0xCB, 0xED, 0x3B})},
      {"check report", CClsFrameCodec::BuildCheckErr(0x03, 0x02), Bytes({0x06, 0xF0, 0xFE, 0x03, 0x02, 0x06})},
      {"length report", CClsFrameCodec::BuildLengthErr(0x02, 0x13), Bytes({0x06, 0xF0, 0xFD, 0x02, 0x13, 0xF7})},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.built, c.expected) << c.name;
    // The wake frame is just two bytes and carries no check byte, so the sum rule does not apply
    // to it.
    if (c.built.size() > 2) {
      // The check byte brings the sum of the whole frame to 0xFF modulo 256. For the version
      // request, 05 + 03 + 01 + 00 gives 09, and F6 completes it.
      const int sum = std::accumulate(c.built.begin(), c.built.end(), 0) & 0xFF;
      EXPECT_EQ(sum, 0xFF) << c.name;
    }
  }
}

// One byte more than two full blocks, so the split has to produce a last block with a single data
// byte.
TEST(ClsFrameCodec, DownloadOf241BytesIsThreeBlocks) {
  std::vector<BYTE> image(241);
  // Each byte holds its own index, and 240 still fits in a byte, so no value repeats and the first
  // data byte of a frame tells where in the image it came from.
  for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<BYTE>(i);
  const auto frames = CClsFrameCodec::BuildDownloadData(image.data(), 241);
  ASSERT_EQ(frames.size(), 3u);
  const std::size_t sizes[] = {120, 120, 1};
  for (std::size_t i = 0; i < 3; ++i) {
    const CommFrame& f = frames[i];
    // Ten bytes surround the data: length, class, command, two for the block number, four for the
    // offset, and the check byte. A full block is thus 130 bytes and the last one 11.
    ASSERT_EQ(f.size(), sizes[i] + 10);
    EXPECT_EQ(f[0], f.size());
    EXPECT_EQ(f[1], 0x01);
    EXPECT_EQ(f[2], 0x03);
    EXPECT_EQ(f[3] | (f[4] << 8), static_cast<int>(i));
    // The offset counts image bytes, not blocks: 0, 120 and 240.
    EXPECT_EQ(f[5] | (f[6] << 8) | (f[7] << 16) | (f[8] << 24), static_cast<int>(120 * i));
    EXPECT_EQ(f[9], static_cast<BYTE>(120 * i));
  }
}

TEST(ClsFrameCodec, AnswerChecksAndStatuses) {
  // A memory answer holds a status, the address in four bytes with the low one first, a length,
  // and the data. With this context 00 10 00 00 reads as 0x1000 and matches, while 00 20 00 00 is
  // 0x2000 and gives 128.
  CClsFrameCodec::SContext mem;
  mem.memoryAddress = 0x1000;
  mem.memoryLength = 2;
  // The frame is 05 02 02 00 F6; lowering the check to F5 leaves the length byte true, so the
  // check is the one thing wrong.
  CommFrame badSum = Answer(0x02, 0x02, {0});
  badSum.back() = static_cast<BYTE>(badSum.back() - 1);  // bytes sum to 0xFE
  CommFrame longWake = Answer(0x00, 0x00, {0, 1, 0});
  // The length byte is raised by one and the check lowered by one, giving 06 02 02 00 F5. The sum
  // stays 0xFF, so the mismatch between 6 and the five bytes present is what must be noticed.
  CommFrame lenByteLies = Answer(0x02, 0x02, {0});
  lenByteLies[0] = 6;
  lenByteLies.back() = static_cast<BYTE>(lenByteLies.back() - 1);
  // The step is the one in progress when the frame arrives, and it selects the error code: a bad
  // check is 72 during an edit but 91 while a show block is awaited. The frames too short to hold
  // a command still go through the sum: 04 02 13 E6 adds up to 0xFF and gives 90, 03 02 13 does
  // not and gives 91.
  struct {
    const char* name;
    CommFrame frame;
    int step;
    CClsFrameCodec::SContext ctx;
    int result;
  } cases[] = {
      {"check before length", badSum, kStepEdit, {}, 72},
      {"wake too long", longWake, kStepWake, {}, 52},
      {"LEN byte differs from count", lenByteLies, kStepEdit, {}, 71},
      {"wake refused F0", Answer(0x00, 0x00, {0xF0, 1}), kStepWake, {}, 50},
      {"wake refused F1", Answer(0x00, 0x00, {0xF1, 1}), kStepWake, {}, 51},
      {"wake unknown status", Answer(0x00, 0x00, {0x22, 1}), kStepWake, {}, 175},
      {"password wrong", Answer(0x00, 0x02, {1}), kStepPassword, {}, 55},
      {"password unknown status", Answer(0x00, 0x02, {7}), kStepPassword, {}, 59},
      {"version without wake", Answer(0x03, 0x02, {0, 1, 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'x'}),
       kStepVersion, {}, 61},
      {"version too short", Answer(0x03, 0x02, {0, 1, 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L'}),
       kStepVersion, {}, 64},
      {"edit refused", Answer(0x02, 0x02, {1}), kStepEdit, {}, 68},
      {"download start 1", Answer(0x01, 0x02, {1}), kStepDownloadStart, {}, 96},
      {"download start 2", Answer(0x01, 0x02, {2}), kStepDownloadStart, {}, 97},
      {"download data other block", Answer(0x01, 0x04, {0, 5, 0}), kStepDownloadData, {}, 108},
      {"download data ends", Answer(0x01, 0x04, {3, 0, 0}), kStepDownloadData, {}, 105},
      {"memory read other address", Answer(0x05, 0x02, {0, 0x00, 0x20, 0, 0, 2, 7, 8}), kStepMemoryRead, mem, 128},
      {"memory read ok", Answer(0x05, 0x02, {0, 0x00, 0x10, 0, 0, 2, 7, 8}), kStepMemoryRead, mem, 0},
      {"memory read shorter than it says", Answer(0x05, 0x02, {0, 0x00, 0x10, 0, 0, 2, 7}), kStepMemoryRead,
       {0, 0x1000, 2}, 128},
      {"memory read above 96", Answer(0x05, 0x02, {0, 0x00, 0x10, 0, 0, 97, 7}), kStepMemoryRead, {0, 0x1000, 97}, 128},
      {"PBX check report class 4", Answer(0xF0, 0xFE, {0x04, 0x01}), kStepReset, {}, 147},
      {"PBX check report class 6", Answer(0xF0, 0xFE, {0x06, 0x01}), kStepReset, {}, 172},
      {"PBX length report download data", Answer(0xF0, 0xFD, {0x01, 0x04}), kStepDownloadData, {}, 106},
      {"PBX report naming 01 03", Answer(0xF0, 0xFE, {0x01, 0x03}), kStepDownloadData, {}, 172},
      {"PBX report naming password", Answer(0xF0, 0xFD, {0x00, 0x01}), kStepPassword, {}, 56},
      {"PBX report bad length", Answer(0xF0, 0xFE, {0x04, 0x01, 0}), kStepReset, {}, 171},
      {"unknown frame", Answer(0x07, 0x07, {0}), kStepReset, {}, 175},
      // Shorter than any frame: refused by the checks as the answer awaited (a show block).
      {"length byte 4, check right", Bytes({0x04, 0x02, 0x13, 0xE6}), kStepShowAck, {}, 90},
      {"length byte 3, check wrong", Bytes({0x03, 0x02, 0x13}), kStepShowAck, {}, 91},
      {"length byte 2, no class", Bytes({0x02, 0xFD}), kStepShowAck, {}, 90},
      {"length byte 1", Bytes({0x01}), kStepShowAck, {}, 91},
  };
  for (auto& c : cases) {
    // A new codec per case, because the codec remembers the wake answer. Without one, a version
    // answer of 15 parameters gives 61, yet one of 14 gives 64, so the size is judged before the
    // missing wake.
    CClsFrameCodec codec;
    EXPECT_EQ(Decode(codec, c.frame, c.step, c.ctx), c.result) << c.name;
  }
}

// For these answers zero alone means success: both 1 and 0xFF lead to the same refusal code, which
// belongs to the step.
TEST(ClsFrameCodec, StatusOnlyAnswersGiveZeroOrTheirOwnRefusal) {
  struct {
    BYTE cls;
    BYTE cmd;
    int step;
    int refused;
  } cases[] = {{0x02, 0x02, kStepEdit, 68},   {0x02, 0x12, kStepShow, 82},         {0x04, 0x04, kStepModel, 151},
               {0x04, 0x02, kStepReset, 145}, {0x05, 0x04, kStepMemoryWrite, 119}, {0x05, 0x06, kStepTrace, 131}};
  for (const auto& c : cases) {
    CClsFrameCodec codec;
    EXPECT_EQ(Decode(codec, Answer(c.cls, c.cmd, {0}), c.step), 0) << c.step;
    EXPECT_EQ(Decode(codec, Answer(c.cls, c.cmd, {1}), c.step), c.refused) << c.step;
    EXPECT_EQ(Decode(codec, Answer(c.cls, c.cmd, {0xFF}), c.step), c.refused) << c.step;
  }
}

TEST(ClsFrameCodec, WakeKindCarriesToPasswordAndVersion) {
  // One codec serves all three answers, since the kind learned from the wake answer is kept in it.
  // The password and version answers carry status 0 but return 2, so a caller must not treat every
  // nonzero result as a failure.
  CClsFrameCodec codec;
  const CommFrame wake = Answer(0x00, 0x00, {0x10, 0x02});
  auto d = codec.Decode(wake.data(), wake.size(), kStepWake, {});
  EXPECT_EQ(d.result, 2);
  EXPECT_EQ(d.pbxType, 2);
  EXPECT_EQ(Decode(codec, Answer(0x00, 0x02, {0}), kStepPassword), 2);
  const CommFrame v = Answer(0x03, 0x02, {0, 7, 'V', '1', '.', '0', '0', ' ', ' ', ' ', ' ', ' ', ' ', ' ', 'D',
                                          'E', 'T', 'A', 'I', 'L', '-', 'L', 'O', 'N', 'G', 'E', 'R'});
  d = codec.Decode(v.data(), v.size(), kStepVersion, {});
  EXPECT_EQ(d.result, 2);
  EXPECT_EQ(d.versionCode, 7);
  // The text is a fixed field of 12 characters, and its trailing blanks are kept.
  EXPECT_EQ(d.text, "V1.00       ");
  EXPECT_EQ(d.detail, "DETAIL-LONGE");  // the record keeps 12 characters
}

// Kind 0 stands alone, 1 opens a sequence, 2 continues it and 3 ends it; numbers start at 0 and
// rise by one. A wrong number gives 88 with acknowledge status 1, a wrong kind 89 with status 2. A
// refused number does not advance the count: after 0, a second 0 is refused and 1 is then
// accepted.
TEST(ClsFrameCodec, MultiBlockKindsAndNumbers) {
  struct SBlock {
    BYTE kind;
    WORD number;
    std::string text;  // owns its bytes: a NUL inside stays part of the block
    int result;
    BYTE ack;
  };
  struct {
    const char* name;
    std::vector<SBlock> blocks;
  } cases[] = {
      {"single block", {{0, 0, "A\rB\r", 0, 0}}},
      {"first block of kind 2", {{2, 0, "A\r", 89, 2}}},
      {"first block numbered 1", {{1, 1, "A\r", 88, 1}}},
      {"kind 3 after 1", {{1, 0, "A\r", 0, 0}, {3, 1, "B\r", 0, 0}}},
      {"kind 2 after 3", {{1, 0, "A\r", 0, 0}, {3, 1, "B\r", 0, 0}, {2, 2, "C\r", 89, 2}}},
      {"kind 4", {{4, 0, "A\r", 89, 2}}},
      {"repeated number", {{1, 0, "A\r", 0, 0}, {2, 0, "B\r", 88, 1}, {2, 1, "B\r", 0, 0}}},
      {"no carriage return", {{0, 0, "ABC", 90, 0}}},
      {"NUL ends the text", {{0, 0, std::string("\0A\r", 3), 90, 0}}},
  };
  for (const auto& c : cases) {
    // The expected kind and number live in the codec, so each case starts with a fresh one; within
    // a case the blocks share it and their order matters.
    CClsFrameCodec codec;
    codec.StartMultiBlock();
    codec.AcceptCommand(kStepShow);
    std::size_t lines = 0;
    for (const auto& b : c.blocks) {
      const CommFrame f = Block(0x02, 0x13, b.kind, b.number, b.text);
      CClsFrameCodec::SContext ctx;
      // The codec does not count the lines of earlier blocks itself: the caller passes the total
      // so far, and an accepted block reports it back as the index of its first line.
      ctx.lineCount = lines;
      const auto d = codec.Decode(f.data(), f.size(), kStepShowAck, ctx);
      EXPECT_EQ(d.result, b.result) << c.name << " block " << b.number;
      EXPECT_EQ(d.ackStatus, b.ack) << c.name << " block " << b.number;
      if (d.result == 0) {
        EXPECT_EQ(d.firstLine, lines) << c.name;
      }
      lines += d.lineEnds.size();
    }
  }
  CClsFrameCodec codec;
  codec.StartMultiBlock();
  codec.AcceptCommand(kStepShow);
  const CommFrame f = Block(0x02, 0x13, 0, 0, "001 1\r002 2\rtail");
  const auto d = codec.Decode(f.data(), f.size(), kStepShowAck, {});
  // Bytes after the last CR dropped.
  EXPECT_EQ(d.lineText, "001 1002 2");
  EXPECT_EQ(d.lineEnds, (std::vector<std::size_t>{5, 10}));
}

TEST(ClsFrameCodec, AnAnswerDecodedIntoTheOneBeforeKeepsNothingOfIt) {
  // The handler decodes every answer into one reused record: texts, lines, data and flags of
  // the answer before must not show through.
  CClsFrameCodec codec;
  codec.StartMultiBlock();
  codec.AcceptCommand(kStepShow);
  CClsFrameCodec::SDecoded d;
  const CommFrame first = Block(0x02, 0x13, 1, 0, "001 1\r002 2\r");
  codec.Decode(first.data(), first.size(), kStepShowAck, {}, d);
  ASSERT_EQ(d.result, 0);
  EXPECT_TRUE(d.moreBlocks);
  CommFrame bad = Block(0x02, 0x13, 2, 1, "003 3\r");
  // Flipping one bit of the check byte changes the sum by one, so this block fails whatever it
  // contains.
  bad.back() ^= 0x01;
  codec.Decode(bad.data(), bad.size(), kStepShowAck, {}, d);
  EXPECT_EQ(d.result, 91);
  EXPECT_TRUE(d.reportError);
  EXPECT_TRUE(d.lineText.empty());
  EXPECT_TRUE(d.lineEnds.empty());
  EXPECT_FALSE(d.blockAccepted);
  EXPECT_FALSE(d.moreBlocks);
  // Number 1 again: the block with the bad check did not use it up. The text is shorter than that
  // of the first block, so leftover characters or line ends would be visible.
  const CommFrame last = Block(0x02, 0x13, 3, 1, "3\r");
  CClsFrameCodec::SContext ctx;
  // The first block delivered two lines and the damaged one none, so this line gets index 2.
  ctx.lineCount = 2;
  codec.Decode(last.data(), last.size(), kStepShowAck, ctx, d);
  EXPECT_EQ(d.result, 0);
  EXPECT_FALSE(d.reportError);
  EXPECT_EQ(d.lineText, "3");
  EXPECT_EQ(d.lineEnds, (std::vector<std::size_t>{1}));
  EXPECT_EQ(d.firstLine, 2u);
  EXPECT_FALSE(d.moreBlocks);
}

// The first loop pushes and takes one frame at a time, so room is free for reuse at each push; the
// second part queues three before taking any, which checks first in, first out.
TEST(ClsFrameCodec, ReceivedFramesComeOutWholeAndInOrderWhateverRoomTheyReuse) {
  // Long, short, empty-handed and long again: each frame taken is exactly the one pushed, never
  // the tail of a longer one whose room it took.
  CClsFrameCodec codec;
  const CommFrame frames[] = {CommFrame(200, 0xAA), Bytes({1, 2, 3}), CommFrame(120, 0x55), Bytes({9})};
  CommFrame into;
  EXPECT_FALSE(codec.TakeReceivedHead(into));
  for (const CommFrame& f : frames) {
    codec.PushReceived(f.data(), f.size());
    ASSERT_TRUE(codec.TakeReceivedHead(into));
    EXPECT_EQ(into, f);
  }
  codec.PushReceived(frames[0].data(), frames[0].size());
  codec.PushReceived(frames[1].data(), frames[1].size());
  codec.PushReceived(frames[3].data(), frames[3].size());
  for (const int i : {0, 1, 3}) {
    ASSERT_TRUE(codec.TakeReceivedHead(into));
    EXPECT_EQ(into, frames[i]);
  }
  EXPECT_TRUE(codec.ReceivedEmpty());
  EXPECT_FALSE(codec.TakeReceivedHead(into));
  EXPECT_EQ(into, frames[3]);  // untouched when there is none
}

TEST(ClsFrameCodec, TraceBufferLimit) {
  CClsFrameCodec codec;
  codec.StartMultiBlock();
  codec.AcceptCommand(kStepTrace);
  const CommFrame f = Block(0x05, 0x07, 1, 0, std::string(100, 'x'));
  CClsFrameCodec::SContext ctx;
  // Leaves room for 99 bytes when the block brings 100, so it is refused whole with 139.
  ctx.traceCount = kTraceBufferSize - 99;
  EXPECT_EQ(codec.Decode(f.data(), f.size(), kStepTraceAck, ctx).result, 139);
  // Now exactly 100 bytes are free and the same block fits. It is accepted under the same number
  // 0, so the refusal before did not move the sequence on.
  ctx.traceCount = kTraceBufferSize - 100;
  EXPECT_EQ(codec.Decode(f.data(), f.size(), kStepTraceAck, ctx).result, 0);
  // Continues the sequence correctly with kind 2 and number 1, and the default context reports no
  // trace stored, so the 139 comes from a limit on the single block: 100 bytes pass, 126 do not.
  const CommFrame big = Block(0x05, 0x07, 2, 1, std::string(126, 'x'));
  EXPECT_EQ(codec.Decode(big.data(), big.size(), kStepTraceAck, {}).result, 139);
}

// The timer state decides how an alive check is classified: answered in the send-only state, set
// apart while the time-out runs. An error report is not affected by the running timer and goes to
// the step in progress.
TEST(ClsFrameCodec, AliveCheckDuringTimeoutIsUnhandled) {
  const CommFrame alive = Answer(0xF0, 0x01, {0});
  EXPECT_EQ(CClsFrameCodec::Classify(alive.data(), alive.size(), kStepEdit, kTimerRunning), kStepAliveDuringTimeout);
  EXPECT_EQ(CClsFrameCodec::Classify(alive.data(), alive.size(), kStepEdit, kTimerSendOnly), kStepAliveAnswer);
  const CommFrame report = Answer(0xF0, 0xFD, {0x02, 0x01});
  EXPECT_EQ(CClsFrameCodec::Classify(report.data(), report.size(), kStepEdit, kTimerRunning), kStepEdit);
}

// A modem answer counts only as a complete line after a first line feed. Echoes and other lines
// such as RING are passed over, and the speed is the digits after CONNECT, so 9600/ARQ gives 9600.
// NG is accepted for one of the two initialising steps and refused for the other.
TEST(ClsFrameCodec, ModemAnswersAndCommands) {
  struct {
    const char* text;
    int step;
    int result;
    const char* speed;
  } cases[] = {
      {"\r\nOK\r\n", kStepMdmInitialize, 0, ""},
      {"\r\nNG\r\n", kStepMdmInitialize, 0, ""},
      {"\r\nNG\r\n", kStepMdmInit, 175, ""},
      {"ATO\r\r\nCONNECT 9600/ARQ\r\n", kStepMdmOnline, 0, "9600"},
      {"\r\nRING\r\n\r\nCONNECT 2400\r\n", kStepMdmDial, 0, "2400"},
      {"\r\nNO CARRIER\r\n", kStepMdmDial, 175, ""},
      {"\r\nOK", kStepMdmOffHook, 175, ""},
      {"OK\r\n", kStepMdmOnHook, 175, ""},  // no line after a first line feed
  };
  for (const auto& c : cases) {
    const auto* p = reinterpret_cast<const BYTE*>(c.text);
    const auto d = CClsFrameCodec::DecodeModem(p, std::strlen(c.text), c.step);
    EXPECT_EQ(d.result, c.result) << c.text;
    EXPECT_EQ(d.speed, c.speed) << c.text;
  }
  const char* fail = "\r\nNO CARRIER\r\n";
  EXPECT_TRUE(CClsFrameCodec::FindModemFailure(reinterpret_cast<const BYTE*>(fail), std::strlen(fail)));
  const char* err = "\r\nERROR\r\n";
  EXPECT_TRUE(CClsFrameCodec::FindModemFailure(reinterpret_cast<const BYTE*>(err), std::strlen(err)));
  const char* ok = "\r\nOK\r\n";
  EXPECT_FALSE(CClsFrameCodec::FindModemFailure(reinterpret_cast<const BYTE*>(ok), std::strlen(ok)));

  SConnectInfo info;
  std::strcpy(info.ModemInitString, "AT&F");
  // Of this number only digits, #, * and the comma survive: 0-12 34 gives 01234, ATH0;5 gives 05,
  // then #*, follows. Were the carriage return kept, the modem would take the rest as a second
  // command and hang up.
  std::strcpy(info.PhoneNumber, "0-12 34\r\nATH0;5#*,");
  EXPECT_EQ(CClsFrameCodec::BuildModemCommand(kStepMdmInitialize, info), "AT&F\r");
  info.DialType = 0;
  EXPECT_EQ(CClsFrameCodec::BuildModemCommand(kStepMdmDial, info), "ATDT0123405#*,\r");
  info.DialType = 1;
  EXPECT_EQ(CClsFrameCodec::BuildModemCommand(kStepMdmDial, info), "ATDP0123405#*,\r");
  // Neither tone nor pulse: the command then leaves out the phone number as well.
  info.DialType = 5;
  EXPECT_EQ(CClsFrameCodec::BuildModemCommand(kStepMdmDial, info), "ATD\r");
  // The escape sequence goes out without a carriage return, unlike the other commands, as it is no
  // command line.
  EXPECT_EQ(CClsFrameCodec::BuildModemCommand(kStepMdmEscape, info), "+++");
  EXPECT_EQ(CClsFrameCodec::BuildModemCommand(kStepMdmOnHook, info), "ATH0\r");
}
