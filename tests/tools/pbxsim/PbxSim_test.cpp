// The simulator seen from a small hand-written console side: logon, show in blocks, edit,
// download, service requests, frame checks, every fault of the plan, the modem and the USB unit.
#include "tools/pbxsim/PbxSim.h"

#include "platform/serial/SerialPort.h"
#include "platform/serial/VirtualPort.h"
#include "tests/tools/pbxsim/PbxSimPeer.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <algorithm>

namespace {

// Index 0 is 000S, 1 to 8 are the 001S lines and the rest follow; the show test relies on these
// positions. 001S03 has no text, and SN77*E01 has a star in the header itself.
const std::vector<std::string> kLines = {
    "000S/D420,V01/", "001S00/Reception/", "001S01/Sales/", "001S02/Service/", "001S03/",
    "001S04/Workshop/", "001S05/Garage/", "001S06/Kitchen/", "001S07/Office 7/", "103S/3/",
    "SN77*E01/1,2/"};

// Length, password and CR. The length byte counts the password alone, without the CR.
Bytes PasswordFrame(const std::string& password) {
  Bytes params{static_cast<std::uint8_t>(password.size())};
  params.insert(params.end(), password.begin(), password.end());
  params.push_back(0x0D);
  return MakeFrame(0x00, 0x01, params);
}

// Class 0x02 carries the line texts: command 0x01 is an edit and 0x11 a show. The parameter byte
// comes before the text, and each line or request in the text ends with a CR.
Bytes TextFrame(std::uint8_t command, std::uint8_t parameter, const std::string& text) {
  Bytes params{parameter};
  params.insert(params.end(), text.begin(), text.end());
  return MakeFrame(0x02, command, params);
}

// Low byte first, for memory addresses and download offsets: 0x012345 becomes 45 23 01 00.
Bytes Le32(std::uint32_t value) {
  return {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
          static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
}

// Takes its first argument by value, so calls can be nested to build a parameter list without
// changing the parts.
Bytes Cat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A simulator on a pty with the console on a serial port. Tests take Config, change what they
// need, call Start and usually LogOn; later changes go through SetConfig or SetFaults on the
// running simulator.
class PbxSimTest : public ::testing::Test {
 protected:
  // 100 ms is how long an unfinished frame may stay open before it is reported, which the bad
  // frame test waits for.
  static SPbxSimConfig Config() {
    SPbxSimConfig config;
    config.lines = kLines;
    config.modemGuardMs = 50;
    config.partialFrameMs = 100;
    return config;
  }

  void Start(const SPbxSimConfig& config) {
    sim = std::make_unique<CPbxSim>(config);
    std::string path;
    ASSERT_EQ(sim->StartOnPty(path), PBXSIM_OK);
    SerialSettings settings;
    settings.baudRate = 115200;
    ASSERT_EQ(port.Open(path, settings), ERROR_SUCCESS);
    peer = std::make_unique<CPbxSimPeer>(port);
  }

  // Leaves the peer's buffer without pending answers: both replies are read here, so the next
  // Expect sees the reply to the test's own request. 1234 is accepted because Config leaves the
  // password at its default.
  void LogOn() {
    ASSERT_TRUE(peer->Wake());
    ASSERT_FALSE(peer->Expect(0x00, 0x00).empty());
    ASSERT_TRUE(peer->Send(PasswordFrame("1234")));
    const Bytes answer = peer->Expect(0x00, 0x02);
    ASSERT_EQ(answer.size(), 5u);
    ASSERT_EQ(answer[3], 0x00);
  }

  // Collects a block answer (show or trace), acknowledging every block; the text of all blocks.
  Bytes CollectBlocks(std::uint8_t frameClass, std::uint8_t command, std::uint8_t ackCommand, int* blocks) {
    Bytes all;
    *blocks = 0;
    // Relies on the PBX holding back the next block until the last one is acknowledged. A missing
    // or foreign frame ends the loop with an empty result.
    for (;;) {
      const Bytes block = peer->Expect(frameClass, command);
      if (block.empty()) return {};
      EXPECT_TRUE(SumOk(block));
      // Blocks count from 0, the number sent low byte first. The shift binds tighter than the |,
      // so no parentheses are needed.
      EXPECT_EQ(block[4] | block[5] << 8, *blocks);
      const int kind = block[3];
      // Kind 0 is a single block, 1 the first of several, 2 a middle one and 3 the last. So the
      // opening block must be 0 or 1 and a later one 2 or 3; the inner choices turn a wrong kind
      // into a mismatch.
      EXPECT_EQ(kind, *blocks == 0 ? (kind == 0 ? 0 : 1) : (kind == 3 ? 3 : 2));
      // Skips LEN, class, command, kind and the two number bytes, and leaves out the check byte.
      all.insert(all.end(), block.begin() + 6, block.end() - 1);
      // Status 0 with the number just received, copied byte for byte. This has to go out for the
      // last block too, so that the answer is closed.
      EXPECT_TRUE(peer->SendFrame(frameClass, ackCommand, {0x00, block[4], block[5]}));
      ++*blocks;
      if (kind == 0 || kind == 3) return all;
    }
  }

  void TearDown() override {
    port.Close();
    if (sim) sim->Stop();
  }

  CSerialPort port;
  std::unique_ptr<CPbxSim> sim;
  std::unique_ptr<CPbxSimPeer> peer;
};

TEST_F(PbxSimTest, WakePasswordAndVersionLogOnAndRequestsBeforeLogonAreIgnored) {
  SPbxSimConfig config = Config();
  config.pbxKind = 2;
  // Comes back as byte 4 of the version answer.
  config.model = 9;
  Start(config);

  ASSERT_TRUE(peer->SendFrame(0x03, 0x01));  // version before any wake: not answered
  ASSERT_TRUE(peer->Wake());
  // The wake's answer being the first frame to arrive shows that the version request got none. The
  // last byte is the PBX kind set above.
  EXPECT_EQ(peer->Expect(0x00, 0x00), (MakeFrame(0x00, 0x00, {0x00, 0x02})));

  ASSERT_TRUE(peer->Send(PasswordFrame("9999")));
  EXPECT_EQ(peer->Expect(0x00, 0x02), (MakeFrame(0x00, 0x02, {0x01})));
  ASSERT_TRUE(peer->SendFrame(0x03, 0x01));  // refused password: still not logged on
  ASSERT_TRUE(peer->Send(PasswordFrame("1234")));
  // The same proof again: had the version request after the refused password been answered, that
  // frame would stand here.
  EXPECT_EQ(peer->Expect(0x00, 0x02), (MakeFrame(0x00, 0x02, {0x00})));

  ASSERT_TRUE(peer->SendFrame(0x03, 0x01));
  const Bytes version = peer->Expect(0x03, 0x02);
  ASSERT_GT(version.size(), 18u);
  EXPECT_TRUE(SumOk(version));
  EXPECT_EQ(version[3], 0x00);
  EXPECT_EQ(version[4], 9);
  // Byte 3 is the status, byte 4 the model, 5 to 16 the version text, and the rest up to the check
  // byte the detail.
  EXPECT_EQ(std::string(version.begin() + 5, version.begin() + 17), "VRLMD420V010");
  EXPECT_EQ(std::string(version.begin() + 17, version.end() - 1), "D420-01.000");

  ASSERT_TRUE(peer->SendFrame(0x03, 0x03));
  const Bytes boot = peer->Expect(0x03, 0x04);
  ASSERT_GT(boot.size(), 4u);
  // The boot version answer has no model byte, so its text starts at 4.
  EXPECT_EQ(std::string(boot.begin() + 4, boot.end() - 1), "BOOT-01.00");

  const SPbxSimCounters counters = sim->GetCounters();
  // The two version requests sent while not logged on.
  EXPECT_EQ(counters.ignoredFrames, 2);
  EXPECT_EQ(counters.logons, 1);
  EXPECT_EQ(counters.passwordRefusals, 1);
  // The two wake bytes are no frame, so they are counted under a class and command of their own.
  EXPECT_EQ(sim->GetReceivedCount(PBXSIM_WAKE_CLASS, PBXSIM_WAKE_COMMAND), 1);
}

TEST_F(PbxSimTest, WakeStatusFollowsTheSuccessKindOrTheRefusal) {
  Start(Config());
  struct SCase {
    int successKind;
    int wakeStatus;
    std::uint8_t expected;
    bool passwordAnswered;
  };
  // A wakeStatus of -1 leaves the status to the success kind: 0, 1 and 2 give 0x00, 0x01 and 0x10.
  // 0xF0 and 0xF1 refuse the wake.
  const SCase cases[] = {{0, -1, 0x00, true}, {1, -1, 0x01, true}, {2, -1, 0x10, true},
                         {0, 0xF0, 0xF0, false}, {0, 0xF1, 0xF1, false}};
  for (const SCase& c : cases) {
    // Changes a copy of the running configuration and puts it back, so the simulator goes on
    // without a new start.
    SPbxSimConfig config = sim->GetConfig();
    config.successKind = c.successKind;
    config.wakeStatus = c.wakeStatus;
    sim->SetConfig(config);
    ASSERT_TRUE(peer->Wake());
    const Bytes wake = peer->Expect(0x00, 0x00);
    ASSERT_EQ(wake.size(), 6u);
    EXPECT_EQ(wake[3], c.expected);
    // After a refused wake the PBX takes no password: the next frame is the next wake's answer.
    ASSERT_TRUE(peer->Send(PasswordFrame("1234")));
    ASSERT_TRUE(peer->Wake());
    Bytes next;
    ASSERT_TRUE(peer->Receive(next));
    // Command 0x02 is the password's answer, 0x00 the second wake's. Either way a frame comes, so
    // the refused case is shown without waiting for a timeout.
    EXPECT_EQ(next[2], c.passwordAnswered ? 0x02 : 0x00) << "success kind " << c.successKind;
    // The second wake was answered as well; its frame is read here, or the next round would take
    // it for its own.
    if (c.passwordAnswered) peer->Expect(0x00, 0x00);
  }
}

TEST_F(PbxSimTest, ShowAnswersTheNamedLinesInAcknowledgedBlocks) {
  SPbxSimConfig config = Config();
  config.blockSize = 30;
  Start(config);
  LogOn();

  ASSERT_TRUE(peer->Send(TextFrame(0x11, 0x00, "001S*\r")));
  // A show gets two kinds of reply: this status first, then the blocks with the text.
  EXPECT_EQ(peer->Expect(0x02, 0x12), (MakeFrame(0x02, 0x12, {0x00})));
  int blocks = 0;
  const Bytes text = CollectBlocks(0x02, 0x13, 0x14, &blocks);
  std::string expected;
  // Indexes 1 to 8 are the 001S lines. With a CR each they come to 121 characters, so blocks of 30
  // must split them.
  for (int i = 1; i <= 8; ++i) expected += kLines[static_cast<std::size_t>(i)] + "\r";
  EXPECT_EQ(std::string(text.begin(), text.end()), expected);
  EXPECT_GE(blocks, 4);

  // Several requests in one text, a "*" that the header holds, and every line for an empty text.
  ASSERT_TRUE(peer->Send(TextFrame(0x11, 0x00, "103S\rSN77*E*\r000S\r")));
  peer->Expect(0x02, 0x12);
  const Bytes some = CollectBlocks(0x02, 0x13, 0x14, &blocks);
  // The order asked for, not the stored one: 000S is first in the store and last here.
  EXPECT_EQ(std::string(some.begin(), some.end()), "103S/3/\rSN77*E01/1,2/\r000S/D420,V01/\r");
  ASSERT_TRUE(peer->Send(TextFrame(0x11, 0x01, "")));
  peer->Expect(0x02, 0x12);
  const Bytes all = CollectBlocks(0x02, 0x13, 0x14, &blocks);
  // One CR per line, so counting them counts the lines.
  EXPECT_EQ(std::count(all.begin(), all.end(), 0x0D), static_cast<long>(kLines.size()));
  EXPECT_EQ(sim->GetCounters().lastShowParameter, 1);

  // A request that names nothing is refused.
  ASSERT_TRUE(peer->Send(TextFrame(0x11, 0x00, "777S\r")));
  EXPECT_EQ(peer->Expect(0x02, 0x12), (MakeFrame(0x02, 0x12, {0x01})));
}

// On a paced line each byte reaches the port as its own wire time ends, as a UART hands them
// on: a block comes in many reads, and no byte is there before the request and the bytes up to
// it have crossed the line.
TEST_F(PbxSimTest, APacedLineHandsOnEachByteNoEarlierThanItsWireTime) {
  Start(Config());
  LogOn();
  SPbxSimConfig paced = sim->GetConfig();
  // Set after the logon, so that the clock below measures just the show.
  paced.lineBytesPerSecond = 2000;  // 500 µs a byte
  sim->SetConfig(paced);

  const Bytes request = TextFrame(0x11, 0x00, "001S*\r");
  using Clock = std::chrono::steady_clock;
  // Taken before the request is sent, so its own wire time is part of the bound.
  const auto sent = Clock::now();
  ASSERT_TRUE(peer->Send(request));
  Bytes got;
  int reads = 0;
  std::size_t answerSize = 0;  // the show answer and the first block, once its length byte is in
  // The show answer is 5 bytes long, so got[5] is the LEN of the first block and 5 + got[5] the
  // total expected. Until that byte is in, the size stays 0 and the loop goes on.
  while (answerSize == 0 || got.size() < answerSize) {
    std::uint8_t chunk[512];
    DWORD count = 0;
    // Reads the port directly and not through the peer, whose buffer would hide how many reads the
    // bytes took.
    ASSERT_EQ(port.Read(chunk, sizeof chunk, &count, 5000), ERROR_SUCCESS);
    const auto elapsedUs = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - sent).count();
    got.insert(got.end(), chunk, chunk + count);
    ++reads;
    // The 11 bytes of the request and the bytes received so far, at 500 µs each: ten bytes in hand
    // mean at least 21 x 500 = 10500 µs since the send. There is no upper bound, so a slow machine
    // does not fail this.
    EXPECT_GE(elapsedUs, static_cast<long long>(request.size() + got.size()) * 500) << got.size() << " bytes";
    if (got.size() > 5) answerSize = 5 + got[5];
  }
  // Nothing follows the first block, as it has not been acknowledged.
  EXPECT_EQ(got.size(), answerSize);
  EXPECT_EQ(Bytes(got.begin(), got.begin() + 5), (MakeFrame(0x02, 0x12, {0x00})));
  EXPECT_GE(got[5], 40);
  EXPECT_GT(reads, 4);
}

TEST_F(PbxSimTest, ShowRepeatsARefusedOrReportedBlockAndStopsWhenAsked) {
  SPbxSimConfig config = Config();
  config.blockSize = 20;
  Start(config);
  LogOn();
  ASSERT_TRUE(peer->Send(TextFrame(0x11, 0x00, "001S*\r")));
  peer->Expect(0x02, 0x12);
  const Bytes first = peer->Expect(0x02, 0x13);
  ASSERT_FALSE(first.empty());

  ASSERT_TRUE(peer->SendFrame(0x02, 0x14, {0x01, 0xFF, 0xFF}));  // number refused, none taken
  // 0xFFFF says that no block has been taken yet, so block 0 comes again, the same byte for byte.
  EXPECT_EQ(peer->Expect(0x02, 0x13), first);
  ASSERT_TRUE(peer->SendFrame(0xF0, 0xFE, {0x02, 0x13}));  // the console's check-error report
  // The parameters of a report name the class and command of the frame that arrived damaged. It
  // repeats the block just as a refusing acknowledgement does.
  EXPECT_EQ(peer->Expect(0x02, 0x13), first);
  ASSERT_TRUE(peer->SendFrame(0x02, 0x14, {0x00, 0x00, 0x00}));
  const Bytes second = peer->Expect(0x02, 0x13);
  ASSERT_FALSE(second.empty());
  EXPECT_EQ(second[4], 1);
  ASSERT_TRUE(peer->SendFrame(0x02, 0x14, {0x02, 0x00, 0x00}));  // kind refused: block 1 again
  // The refusal carries number 0, the last block taken, so the one after it is sent again.
  EXPECT_EQ(peer->Expect(0x02, 0x13), second);

  ASSERT_TRUE(peer->SendFrame(0x02, 0x14, {0x10, 0x01, 0x00}));  // stop
  // A marker: if the stop had been missed, a block of class 0x02 could come before this version
  // answer.
  ASSERT_TRUE(peer->SendFrame(0x03, 0x01));
  Bytes next;
  ASSERT_TRUE(peer->Receive(next));
  EXPECT_EQ(next[1], 0x03) << "no further block after a stop";
}

TEST_F(PbxSimTest, EditReplacesTheLineOfTheSameHeader) {
  Start(Config());
  LogOn();
  // Three lines in one edit: a header that exists, a new one, and a command program that acts but
  // leaves no line.
  ASSERT_TRUE(peer->Send(TextFrame(0x01, 0x02, "001S01/New name/\r500S/2/\r599S//\r")));
  EXPECT_EQ(peer->Expect(0x02, 0x02), (MakeFrame(0x02, 0x02, {0x00})));
  std::string line;
  ASSERT_TRUE(sim->GetLine("001S01", line));
  EXPECT_EQ(line, "001S01/New name/");
  ASSERT_TRUE(sim->GetLine("500S", line));
  EXPECT_EQ(line, "500S/2/");
  EXPECT_FALSE(sim->GetLine("599S", line)) << "a command program is not stored";
  // The replaced line adds nothing and the command program is not kept, so just 500S counts.
  EXPECT_EQ(sim->GetLines().size(), kLines.size() + 1);
  EXPECT_EQ(sim->GetCounters().lastEditParameter, 2);

  // The edited line is what a show answers; a request with a line without header changes nothing.
  ASSERT_TRUE(peer->Send(TextFrame(0x11, 0x00, "001S01\r")));
  peer->Expect(0x02, 0x12);
  const Bytes block = peer->Expect(0x02, 0x13);
  EXPECT_EQ(std::string(block.begin() + 6, block.end() - 1), "001S01/New name/\r");
  // Closes the show before the next request.
  ASSERT_TRUE(peer->SendFrame(0x02, 0x14, {0x00, 0x00, 0x00}));
  ASSERT_TRUE(peer->Send(TextFrame(0x01, 0x00, "103S/9/\rnonsense\r")));
  EXPECT_EQ(peer->Expect(0x02, 0x02), (MakeFrame(0x02, 0x02, {0x01})));
  ASSERT_TRUE(sim->GetLine("103S", line));
  EXPECT_EQ(line, "103S/3/");
}

TEST_F(PbxSimTest, DownloadTakesTheBlocksAndChecksTheSum) {
  Start(Config());
  LogOn();
  // 241 bytes make two full blocks and a third with a single byte, the shortest last block.
  Bytes image(241);
  std::uint16_t sum = 0;
  for (std::size_t i = 0; i < image.size(); ++i) {
    image[i] = static_cast<std::uint8_t>(i * 7 + 1);
    sum = static_cast<std::uint16_t>(sum + image[i]);
  }
  // The first round ends with the right sum, the second with one too high; the blocks are the
  // same.
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(peer->SendFrame(0x01, 0x01, {0x05}));
    EXPECT_EQ(peer->Expect(0x01, 0x02), (MakeFrame(0x01, 0x02, {0x00})));
    for (std::uint16_t block = 0; block < 3; ++block) {
      const std::size_t offset = block * 120u;
      const Bytes data(image.begin() + static_cast<std::ptrdiff_t>(offset),
                       image.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(offset + 120, 241)));
      ASSERT_TRUE(peer->Send(MakeFrame(0x01, 0x03, Cat(Cat({static_cast<std::uint8_t>(block), 0}, Le32(static_cast<std::uint32_t>(offset))), data))));
      // The answer repeats the block number, so the console can tell which block it belongs to.
      EXPECT_EQ(peer->Expect(0x01, 0x04), (MakeFrame(0x01, 0x04, {0x00, static_cast<std::uint8_t>(block), 0x00})));
    }
    // The sum is sent as its complement, low byte first. Adding 1 to it in the second round is
    // enough to make the check fail.
    const std::uint16_t sent = static_cast<std::uint16_t>(~(round == 0 ? sum : sum + 1));
    ASSERT_TRUE(peer->SendFrame(0x01, 0x05, {static_cast<std::uint8_t>(sent & 0xFF), static_cast<std::uint8_t>(sent >> 8)}));
    EXPECT_EQ(peer->Expect(0x01, 0x06)[3], round == 0 ? 0x00 : 0x02);
  }
  EXPECT_EQ(sim->GetDownloadImage(), image);
  // The refused end is counted as a sum error and not as an ended download.
  EXPECT_EQ(sim->GetCounters().downloadsEnded, 1);
  EXPECT_EQ(sim->GetCounters().downloadSumErrors, 1);
  EXPECT_EQ(sim->GetCounters().lastDownloadParameter, 5);

  // A block out of sequence is refused with status 1.
  ASSERT_TRUE(peer->SendFrame(0x01, 0x01, {0x00}));
  peer->Expect(0x01, 0x02);
  ASSERT_TRUE(peer->Send(MakeFrame(0x01, 0x03, Cat(Cat({2, 0}, Le32(240)), {0xAA}))));
  // Block 2 comes where block 0 is due. The refusal names the number that was sent, not the one
  // expected.
  EXPECT_EQ(peer->Expect(0x01, 0x04), (MakeFrame(0x01, 0x04, {0x01, 0x02, 0x00})));
}

TEST_F(PbxSimTest, MemoryImageTakesWhatItsRegionsAllow) {
  Start(Config());
  LogOn();
  // Parameters are the address (4 bytes, low first), the length and then the data.
  ASSERT_TRUE(peer->Send(MakeFrame(0x05, 0x03, Cat(Le32(0x012345), {4, 0xDE, 0xAD, 0xBE, 0xEF}))));
  EXPECT_EQ(peer->Expect(0x05, 0x04), (MakeFrame(0x05, 0x04, {0x00})));
  ASSERT_TRUE(peer->Send(MakeFrame(0x05, 0x01, Cat(Le32(0x012344), {6}))));
  EXPECT_EQ(peer->Expect(0x05, 0x02),
            MakeFrame(0x05, 0x02, Cat(Cat({0x00}, Le32(0x012344)), {6, 0x44, 0xDE, 0xAD, 0xBE, 0xEF, 0x49})));
  // The same bytes seen from inside the simulator, without a frame.
  EXPECT_EQ(sim->ReadMemory(0x012345, 2), (Bytes{0xDE, 0xAD}));

  // Refused, each with status 1: too long, program memory written, registers read, a range
  // that leaves the RAM, memory that is not there.
  const std::vector<Bytes> refused = {
      MakeFrame(0x05, 0x01, Cat(Le32(0), {97})),
      MakeFrame(0x05, 0x03, Cat(Le32(0x100010), {1, 0x55})),
      MakeFrame(0x05, 0x01, Cat(Le32(0x200000), {1})),
      MakeFrame(0x05, 0x01, Cat(Le32(0x07FFF0), {32})),
      MakeFrame(0x05, 0x03, Cat(Le32(0x900000), {1, 0x55})),
  };
  for (const Bytes& frame : refused) {
    ASSERT_TRUE(peer->Send(frame));
    // The answer's command is the request's plus one: 0x01 gives 0x02, 0x03 gives 0x04.
    const Bytes answer = peer->Expect(0x05, frame[2] == 0x01 ? 0x02 : 0x04);
    ASSERT_GT(answer.size(), 4u);
    EXPECT_EQ(answer[3], 0x01) << static_cast<int>(frame[2]);
  }
  // Program memory reads, registers take writes.
  ASSERT_TRUE(peer->Send(MakeFrame(0x05, 0x01, Cat(Le32(0x17FFFF), {1}))));
  // Reading the region whose write was refused above.
  EXPECT_EQ(peer->Expect(0x05, 0x02)[3], 0x00);
  ASSERT_TRUE(peer->Send(MakeFrame(0x05, 0x03, Cat(Le32(0x2000FF), {1, 0x55}))));
  // The reverse for the registers: they take a write, while the read above was refused.
  EXPECT_EQ(peer->Expect(0x05, 0x04)[3], 0x00);
  // Five frames were refused, of which this counter takes four.
  EXPECT_EQ(sim->GetCounters().memoryRefusals, 4);
  // The refused write of 0x55 left the byte at its first value, the low byte of the address.
  EXPECT_EQ(sim->ReadMemory(0x100010, 1), (Bytes{0x10}));

  ASSERT_TRUE(peer->SendFrame(0x05, 0x05));
  EXPECT_EQ(peer->Expect(0x05, 0x06), (MakeFrame(0x05, 0x06, {0x00})));
  int blocks = 0;
  // The trace uses the block form of the show, under class 0x05 and with commands 0x07 and 0x08.
  EXPECT_EQ(CollectBlocks(0x05, 0x07, 0x08, &blocks), sim->GetTraceData());
  EXPECT_EQ(blocks, 3);  // 300 bytes in blocks of 120
}

// A reset is answered, then the PBX restarts: it hears nothing for the restart time and then
// waits for a wake and a logon. Kind 1 restores the data it started with; kind 16 (before a
// download) restarts it into its download state (PbxSimDownload_test); an unknown kind is refused.
TEST_F(PbxSimTest, ResetsRestartThePbxAndKindOneRestoresItsData) {
  SPbxSimConfig config = Config();
  // Long enough for the wake and the 100 ms wait below to fall well inside the restart.
  config.restartMs = 1000;
  Start(config);
  // line103 is the 103S line after the reset. Kind 1 brings back the 3 it started with, the other
  // kinds keep the 8 of the edit.
  struct {
    std::uint8_t kind;
    std::uint8_t status;
    bool restarts;
    const char* line103;
  } cases[] = {{0, 0x00, true, "103S/8/"}, {1, 0x00, true, "103S/3/"}, {16, 0x00, true, "103S/8/"},
               {5, 0x01, false, "103S/8/"}};
  for (const auto& c : cases) {
    LogOn();
    // Changes the line before the reset so that a restore can be seen. In the last round the PBX
    // is in its download state, which refuses edits, and 8 is still there from the round before;
    // so the edit's status is not checked.
    ASSERT_TRUE(peer->Send(TextFrame(0x01, 0x00, "103S/8/\r")));
    peer->Expect(0x02, 0x02);
    const int restarts = sim->GetCounters().restarts;
    ASSERT_TRUE(peer->SendFrame(0x04, 0x01, {c.kind}));
    EXPECT_EQ(peer->Expect(0x04, 0x02), (MakeFrame(0x04, 0x02, {c.status}))) << int{c.kind};
    std::string line;
    // The data is already restored when the answer is out, not just after the restart.
    ASSERT_TRUE(sim->GetLine("103S", line));
    EXPECT_EQ(line, c.line103) << int{c.kind};
    EXPECT_EQ(sim->IsRestarting(), c.restarts) << int{c.kind};
    if (c.restarts) {
      ASSERT_TRUE(peer->Wake());  // still restarting: no answer
      // The wake is lost, not kept for later: the next round has to send its own.
      EXPECT_TRUE(peer->Expect(0x00, 0x00, 100).empty());
      for (int i = 0; i < 500 && sim->IsRestarting(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      EXPECT_FALSE(sim->IsRestarting());
      EXPECT_EQ(sim->GetCounters().restarts, restarts + 1);
      ASSERT_TRUE(peer->SendFrame(0x03, 0x01));  // logged off by the restart: not answered
      EXPECT_TRUE(peer->Expect(0x03, 0x02, 100).empty());
    } else {
      ASSERT_TRUE(peer->SendFrame(0x03, 0x01));  // still logged on
      EXPECT_FALSE(peer->Expect(0x03, 0x02).empty()) << int{c.kind};
    }
  }
  // The refused kind is recorded as the last one but not counted among the resets.
  EXPECT_EQ(sim->GetCounters().lastResetKind, 5);
  EXPECT_EQ(sim->GetCounters().resets, 3);
}

// The command programs act when their edit is answered: the clears bring back the lines of their
// area as the PBX started with them, a country setting sets its model and restarts the PBX, and a
// command the PBX does not take refuses the whole edit.
TEST_F(PbxSimTest, CommandProgramsClearTheirAreasAndSetTheCountry) {
  SPbxSimConfig config = Config();
  config.lines = {"001S00/Reception/", "103S/3/", "400C1/2/", "600E01/5/", "P01BC01/1,2/", "D01BD01/7/",
                  "700P1/4/"};
  Start(config);
  LogOn();
  // Runs parallel to config.lines: the same headers in the same order with other values, so index
  // i names one line in both lists.
  const std::vector<std::string> changed = {"001S00/Other/", "103S/9/", "400C1/9/", "600E01/9/",
                                            "P01BC01/9,9/", "D01BD01/9/", "700P1/9/"};
  // The bits tell which clears an edit held: A 1, S 2, C 4, E 8, D 16, P 32 and X 64. Two clears
  // in one edit are joined, so 999S with 999D gives 18.
  struct {
    const char* request;
    std::vector<std::string> restored;  // headers back at their start value
    int bits;
  } cases[] = {{"999C//\r", {"400C1"}, 4},
               {"999S//\r999D//\r", {"103S", "D01BD01"}, 2 | 16},
               {"999E//\r", {"600E01", "P01BC01"}, 8},
               {"999X//\r999P//\r", {"001S00", "700P1"}, 64 | 32},
               {"999A//\r", {"001S00", "103S", "400C1", "600E01", "P01BC01", "D01BD01", "700P1"}, 1}};
  for (const auto& c : cases) {
    sim->SetLines(config.lines);  // what a restore brings back
    // SetLine changes the current data but not what a clear restores, which is what makes the two
    // distinguishable below.
    for (const std::string& line : changed) sim->SetLine(line);
    ASSERT_TRUE(peer->Send(TextFrame(0x01, 0x00, c.request)));
    EXPECT_EQ(peer->Expect(0x02, 0x02)[3], 0x00) << c.request;
    for (std::size_t i = 0; i < changed.size(); ++i) {
      const std::string header = changed[i].substr(0, changed[i].find('/'));
      // Checks the lines outside the cleared area too; they must keep the changed value.
      const bool restored = std::find(c.restored.begin(), c.restored.end(), header) != c.restored.end();
      std::string line;
      ASSERT_TRUE(sim->GetLine(header, line));
      EXPECT_EQ(line, restored ? config.lines[i] : changed[i]) << c.request;
    }
    EXPECT_EQ(sim->GetCounters().lastDataClear, c.bits) << c.request;
  }
  // Counted once per edit, although two of the five edits held two clears.
  EXPECT_EQ(sim->GetCounters().dataClears, 5);

  // Refused whole: the data line beside the unknown command is not stored.
  for (const char* request : {"999Q//\r103S/4/\r", "995S/7/\r"}) {
    ASSERT_TRUE(peer->Send(TextFrame(0x01, 0x00, request)));
    EXPECT_EQ(peer->Expect(0x02, 0x02)[3], 0x01) << request;
  }
  std::string line;
  ASSERT_TRUE(sim->GetLine("103S", line));
  // The value the last clear of the loop, 999A, brought back.
  EXPECT_EQ(line, "103S/3/");

  ASSERT_TRUE(peer->Send(TextFrame(0x01, 0x00, "599S//\r808S//\r")));
  EXPECT_EQ(peer->Expect(0x02, 0x02)[3], 0x00);
  ASSERT_TRUE(peer->Send(TextFrame(0x01, 0x00, "995S/2/\r")));
  EXPECT_EQ(peer->Expect(0x02, 0x02)[3], 0x00);
  // The edit has a single answer; the restart that follows it sends none of its own.
  EXPECT_TRUE(peer->Expect(0x02, 0x02, 100).empty());
  LogOn();  // the country setting restarted the PBX
  ASSERT_TRUE(peer->SendFrame(0x03, 0x01));
  // Country 2 has set model 8.
  EXPECT_EQ(peer->Expect(0x03, 0x02)[4], 8);
  ASSERT_TRUE(peer->SendFrame(0x04, 0x03, {0x07}));  // a model setting changes it without a restart
  EXPECT_EQ(peer->Expect(0x04, 0x04), (MakeFrame(0x04, 0x04, {0x00})));
  ASSERT_TRUE(peer->SendFrame(0x04, 0x03, {27}));  // no such model
  EXPECT_EQ(peer->Expect(0x04, 0x04), (MakeFrame(0x04, 0x04, {0x01})));
  ASSERT_TRUE(peer->SendFrame(0x03, 0x01));
  // The refused 27 left model 7 in place.
  EXPECT_EQ(peer->Expect(0x03, 0x02)[4], 7);
  const SPbxSimCounters counters = sim->GetCounters();
  EXPECT_EQ(counters.ogmClears, 1);
  EXPECT_EQ(counters.voiceCardInits, 1);
  EXPECT_EQ(counters.countrySettings, 1);
  EXPECT_EQ(counters.lastCountry, 2);
  EXPECT_EQ(counters.restarts, 1);
  // Counts just the accepted setting, while lastModel below also records the refused one.
  EXPECT_EQ(counters.modelSettings, 1);
  EXPECT_EQ(counters.lastModel, 27);
}

// A refused request is answered with the fault's status and changes nothing.
TEST_F(PbxSimTest, ARefusedRequestDoesNothingOfIt) {
  SPbxSimConfig config = Config();
  // The wake is the first received frame and the password the second, so the logon passes. A count
  // of 0 means no end, and 7 is the status the refusals carry.
  config.faults = {{EPbxSimFault::RefuseRequest, PBXSIM_ANY, PBXSIM_ANY, 3, 0, 7}};  // from the third frame on
  Start(config);
  LogOn();  // wake and password
  // A request with the command of its answer; the answer's class is that of the request, frame[1].
  const std::vector<std::pair<Bytes, std::uint8_t>> requests = {
      {MakeFrame(0x04, 0x01, {0x01}), 0x02},
      {MakeFrame(0x04, 0x03, {0x05}), 0x04},
      {MakeFrame(0x05, 0x03, Cat(Le32(0x100), {1, 0x55})), 0x04},
      {MakeFrame(0x05, 0x01, Cat(Le32(0x100), {1})), 0x02},
      {TextFrame(0x01, 0x00, "103S/9/\r"), 0x02},
  };
  for (const auto& [frame, answer] : requests) {
    ASSERT_TRUE(peer->Send(frame));
    const Bytes got = peer->Expect(frame[1], answer);
    ASSERT_GT(got.size(), 4u) << int{frame[2]};
    EXPECT_EQ(got[3], 7) << int{frame[2]};
  }
  std::string line;
  ASSERT_TRUE(sim->GetLine("103S", line));
  EXPECT_EQ(line, "103S/3/");
  // Untouched memory at 0x100 reads as its low address byte, 0x00, not the 0x55 of the refused
  // write.
  EXPECT_EQ(sim->ReadMemory(0x100, 1), (Bytes{0x00}));
  const SPbxSimCounters counters = sim->GetCounters();
  // Nothing was carried out behind the refusals; the four counters are summed since each has to be
  // 0.
  EXPECT_EQ(counters.resets + counters.modelSettings + counters.memoryWrites + counters.edits, 0);
  EXPECT_FALSE(sim->IsRestarting());
}

// The logon password is the one program 002 holds once an edit stored one; a restore to
// default brings back the configured one.
TEST_F(PbxSimTest, TheLogonPasswordFollowsProgram002) {
  Start(Config());
  LogOn();
  // A text that cannot serve as a password is stored without replacing the one in use.
  ASSERT_TRUE(peer->Send(TextFrame(0x01, 0x00, "002S/Fax/\r")));  // no password: kept
  peer->Expect(0x02, 0x02);
  ASSERT_TRUE(peer->Send(TextFrame(0x01, 0x00, "002S/56789/\r")));
  peer->Expect(0x02, 0x02);
  // Returns the outcome where the fixture's LogOn would fail the test, because a refusal is
  // expected here.
  auto logOn = [&](const char* password) {
    peer->Wake();
    peer->Expect(0x00, 0x00);
    peer->Send(PasswordFrame(password));
    const Bytes answer = peer->Expect(0x00, 0x02);
    return answer.size() == 5 && answer[3] == 0x00;
  };
  EXPECT_FALSE(logOn("1234"));
  EXPECT_TRUE(logOn("56789"));
  // Kind 1 restores the data, and with it the configured password takes over from program 002.
  ASSERT_TRUE(peer->SendFrame(0x04, 0x01, {0x01}));
  peer->Expect(0x04, 0x02);
  EXPECT_TRUE(logOn("1234"));
}

TEST_F(PbxSimTest, BadConsoleFramesAreReportedAndReportsGetTheLastFrameAgain) {
  Start(Config());
  LogOn();
  Bytes badCheck = MakeFrame(0x03, 0x01, {0x00});
  // One flipped bit spoils the check while LEN stays right, so the report is 0xFE, the check
  // error.
  badCheck.back() ^= 0x01;
  ASSERT_TRUE(peer->Send(badCheck));
  EXPECT_EQ(peer->Expect(0xF0, 0xFE), (MakeFrame(0xF0, 0xFE, {0x03, 0x01})));
  // Here LEN and check agree with each other, but the frame is a byte too long for its command:
  // 0xFD, the length error.
  ASSERT_TRUE(peer->Send(MakeFrame(0x03, 0x01, {0x00, 0x00})));  // LEN 6 where 5 belongs
  EXPECT_EQ(peer->Expect(0xF0, 0xFD), (MakeFrame(0xF0, 0xFD, {0x03, 0x01})));
  // Three of the five bytes announced. Once partialFrameMs has passed, the rest is given up and a
  // length error reported, and the next request is read as a new frame.
  ASSERT_TRUE(peer->Send({0x05, 0x03, 0x01}));  // never completed
  EXPECT_EQ(peer->Expect(0xF0, 0xFD), (MakeFrame(0xF0, 0xFD, {0x03, 0x01})));

  ASSERT_TRUE(peer->SendFrame(0x03, 0x01));
  const Bytes version = peer->Expect(0x03, 0x02);
  // The report names the version answer, which is then sent again unchanged.
  ASSERT_TRUE(peer->SendFrame(0xF0, 0xFD, {0x03, 0x02}));
  EXPECT_EQ(peer->Expect(0x03, 0x02), version);

  ASSERT_EQ(sim->SendAliveCheck(), PBXSIM_OK);
  EXPECT_EQ(peer->Expect(0xF0, 0x01), (MakeFrame(0xF0, 0x01, {0x00})));
  // The console's answer to the alive check gets no reply, so there is nothing to wait for here.
  ASSERT_TRUE(peer->SendFrame(0xF0, 0x02));
  ASSERT_TRUE(peer->SendFrame(0x03, 0x03));
  // Frames are handled in order, so once this answer is in, the alive answer before it has been
  // counted.
  peer->Expect(0x03, 0x04);
  const SPbxSimCounters counters = sim->GetCounters();
  // The spoiled check, the wrong length and the frame that was not completed.
  EXPECT_EQ(counters.badFrames, 3);
  EXPECT_EQ(counters.resends, 1);
  EXPECT_EQ(counters.aliveAnswers, 1);

  SPbxSimConfig config = sim->GetConfig();
  config.aliveCheckIntervalMs = 20;  // while idle and logged on, the PBX checks on its own
  sim->SetConfig(config);
  EXPECT_EQ(peer->Expect(0xF0, 0x01), (MakeFrame(0xF0, 0x01, {0x00})));
}

TEST_F(PbxSimTest, EachFaultOfThePlanFiresAsConfigured) {
  Start(Config());
  LogOn();
  const Bytes version = MakeFrame(0x03, 0x01, {0x00});
  // Sends `request`, then the boot-version request as a marker; the frames that came before the
  // marker's answer.
  auto exchange = [&](const Bytes& request) {
    std::vector<Bytes> frames;
    EXPECT_TRUE(peer->Send(request));
    EXPECT_TRUE(peer->SendFrame(0x03, 0x03));
    Bytes frame;
    // Ends at the marker's answer, so a silent case does not have to wait for a timeout. The limit
    // of 8 stops a simulator that keeps sending.
    while (frames.size() < 8 && peer->Receive(frame)) {
      if (frame.size() > 2 && frame[1] == 0x03 && frame[2] == 0x04) break;
      frames.push_back(frame);
    }
    return frames;
  };
  using Frames = std::vector<Bytes>;
  // seen judges the frames that came before the marker's answer.
  struct SCase {
    const char* name;
    SPbxSimFault fault;
    Bytes request;
    std::function<bool(const Frames&)> seen;
  };
  // Tells a whole version answer from a damaged one by its size, class, command and sum.
  const auto isVersion = [](const Bytes& f) { return f.size() > 18 && f[1] == 0x03 && f[2] == 0x02 && SumOk(f); };
  // Writes the value the line already has, so the edits that do get stored leave 103S unchanged
  // for the check after the loop.
  const Bytes edit = TextFrame(0x01, 0, "103S/3/\r");
  const Bytes show = TextFrame(0x11, 0, "103S\r");
  // Class and command name either the PBX's answer (drop, corrupt, bad length) or the console's
  // request (no answer, the reports, refuse edit). The version answer is 29 bytes long and cut to
  // 18 for a bad length; the edit answer, of fixed size 5, grows to 6. Both keep a right sum, so
  // just the length gives them away. Fields left out take their defaults.
  const SCase cases[] = {
      {"drop", {EPbxSimFault::Drop, 0x03, 0x02}, version, [](const Frames& f) { return f.empty(); }},
      {"corrupt", {EPbxSimFault::Corrupt, 0x03, 0x02}, version,
       [](const Frames& f) { return f.size() == 1 && f[0][2] == 0x02 && !SumOk(f[0]); }},
      {"bad check", {EPbxSimFault::BadCheck, 0x03, 0x02}, version,
       [](const Frames& f) { return f.size() == 1 && f[0][2] == 0x02 && !SumOk(f[0]); }},
      {"bad length, variable", {EPbxSimFault::BadLength, 0x03, 0x02}, version,
       [](const Frames& f) { return f.size() == 1 && f[0].size() == 18 && SumOk(f[0]); }},
      {"bad length, fixed", {EPbxSimFault::BadLength, 0x02, 0x02}, edit,
       [](const Frames& f) { return f.size() == 1 && f[0][2] == 0x02 && f[0].size() == 6 && SumOk(f[0]); }},
      {"wrong block number", {EPbxSimFault::WrongBlockNumber, 0x02, 0x13}, show,
       [](const Frames& f) { return f.size() == 2 && f[1][2] == 0x13 && f[1][4] == 1 && SumOk(f[1]); }},
      {"wrong block kind", {EPbxSimFault::WrongBlockKind, 0x02, 0x13}, show,
       [](const Frames& f) { return f.size() == 2 && f[1][2] == 0x13 && f[1][3] == 2 && SumOk(f[1]); }},
      {"refuse", {EPbxSimFault::Refuse, 0x02, 0x02, 1, 1, 3}, edit,
       [](const Frames& f) { return f.size() == 1 && f[0] == MakeFrame(0x02, 0x02, {0x03}); }},
      {"refuse edit", {EPbxSimFault::RefuseEdit, 0x02, 0x01, 1, 1, 2}, TextFrame(0x01, 0, "103S/7/\r"),
       [](const Frames& f) { return f.size() == 1 && f[0] == MakeFrame(0x02, 0x02, {0x02}); }},
      {"no answer", {EPbxSimFault::NoAnswer, 0x03, 0x01}, version, [](const Frames& f) { return f.empty(); }},
      {"report check error", {EPbxSimFault::ReportCheckError, 0x03, 0x01}, version,
       [](const Frames& f) { return f.size() == 1 && f[0] == MakeFrame(0xF0, 0xFE, {0x03, 0x01}); }},
      {"report length error", {EPbxSimFault::ReportLengthError, 0x03, 0x01}, version,
       [](const Frames& f) { return f.size() == 1 && f[0] == MakeFrame(0xF0, 0xFD, {0x03, 0x01}); }},
  };
  for (const SCase& c : cases) {
    // Installing a plan starts its counting afresh, which is why faultsFired is 1 after each case.
    sim->SetFaults({c.fault});
    EXPECT_TRUE(c.seen(exchange(c.request))) << c.name;
    EXPECT_EQ(sim->GetCounters().faultsFired, 1) << c.name;
    // For the faults on the version answer. The report names the frame, so that answer comes again
    // although the marker's has gone out since, and undamaged, because the fault was for one hit.
    if (c.fault.frameClass == 0x03 && c.fault.command == 0x02) {
      ASSERT_TRUE(peer->SendFrame(0xF0, 0xFE, {0x03, 0x02}));  // a report gets the good frame
      EXPECT_TRUE(isVersion(peer->Expect(0x03, 0x02))) << c.name;
    }
  }
  std::string line;
  ASSERT_TRUE(sim->GetLine("103S", line));
  EXPECT_EQ(line, "103S/3/") << "a refused edit stores nothing";
  // In both cases the edit was carried out and just its answer altered. RefuseEdit acts before the
  // storing and so is not counted.
  EXPECT_EQ(sim->GetCounters().edits, 2) << "the edits of the bad length and the refuse cases";

  // Counting: the second and third answers of a kind are hit, the others not.
  sim->SetFaults({{EPbxSimFault::Drop, 0x03, 0x02, 2, 2}});
  // Starting at the second match and lasting two, the fault drops answers 2 and 3 of the five.
  for (bool answered : {true, false, false, true, true}) {
    const Frames frames = exchange(version);
    EXPECT_EQ(frames.size() == 1 && isVersion(frames[0]), answered);
  }
  EXPECT_EQ(sim->GetCounters().faultsFired, 2);
}

// A console side with a bounded wait for the messages of the USB unit.
struct SUsbHost {
  // Guards messages, which the unit's callback fills through Take while the test empties it
  // through Next.
  std::mutex lock;
  std::condition_variable ready;
  std::vector<Bytes> messages;

  void Take(const std::uint8_t* data, std::size_t length) {
    std::lock_guard<std::mutex> guard(lock);
    messages.emplace_back(data, data + length);
    ready.notify_all();
  }
  Bytes Next() {
    std::unique_lock<std::mutex> guard(lock);
    // The condition is tested before the wait as well, so a message that came earlier is not
    // missed, and a false wake-up does not end the wait.
    ready.wait_for(guard, std::chrono::seconds(5), [this] { return !messages.empty(); });
    // Empty after 5 s without a message, so a silent unit fails a comparison and does not hang the
    // test.
    if (messages.empty()) return {};
    Bytes message = messages.front();
    messages.erase(messages.begin());
    return message;
  }
};

TEST(PbxSimUsbTest, UsbUnitTakesOneFramePerMessage) {
  SPbxSimConfig config;
  config.lines = kLines;
  CPbxSim sim(config);
  SUsbHost host;
  // A delivery before the start is refused. The temporary bytes live until the call has returned.
  EXPECT_EQ(sim.UsbDeliver(Bytes{0x08, 0x0D}.data(), 2), PBXSIM_ERR_NOT_RUNNING);
  // The callback refers to host, so the unit has to be stopped before host goes out of scope.
  ASSERT_EQ(sim.StartUsbUnit([&](const std::uint8_t* d, std::size_t n) { host.Take(d, n); }), PBXSIM_OK);
  const Bytes wake{0x08, 0x0D};
  ASSERT_EQ(sim.UsbDeliver(wake.data(), wake.size()), PBXSIM_OK);
  EXPECT_EQ(host.Next(), (MakeFrame(0x00, 0x00, {0x00, 0x01})));
  const Bytes password = PasswordFrame("1234");
  ASSERT_EQ(sim.UsbDeliver(password.data(), password.size()), PBXSIM_OK);
  EXPECT_EQ(host.Next(), (MakeFrame(0x00, 0x02, {0x00})));
  const Bytes truncated(password.begin(), password.end() - 1);  // the message shorter than its LEN
  ASSERT_EQ(sim.UsbDeliver(truncated.data(), truncated.size()), PBXSIM_OK);
  // LEN says 10 and the message has 9 bytes. A message is taken as one whole frame, so the unit
  // does not wait for the missing byte as the serial side would.
  EXPECT_EQ(host.Next()[2], 0xFE);  // its check fails first
  sim.Stop();
  EXPECT_EQ(sim.UsbDeliver(wake.data(), wake.size()), PBXSIM_ERR_NOT_RUNNING);
}

TEST(PbxSimFdTest, ServesAnOpenDescriptorAndKeepsItsDataAcrossStarts) {
  int ends[2];
  // Two connected descriptors: the simulator serves one and the console reads and writes the
  // other.
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
  SPbxSimConfig config;
  config.lines = kLines;
  CPbxSim sim(config);
  ASSERT_EQ(sim.StartOnFd(ends[0]), PBXSIM_OK);
  // A second start is refused while the first runs, even on the same descriptor.
  EXPECT_EQ(sim.StartOnFd(ends[0]), PBXSIM_ERR_RUNNING);
  CSerialPort console;
  ASSERT_EQ(console.Adopt(ends[1]), ERROR_SUCCESS);
  CPbxSimPeer peer(console);
  ASSERT_TRUE(peer.Wake());
  EXPECT_EQ(peer.Expect(0x00, 0x00), (MakeFrame(0x00, 0x00, {0x00, 0x01})));
  sim.SetLine("103S/7/");
  sim.Stop();
  // Stop left the descriptor open, so the same one can be served again.
  ASSERT_EQ(sim.StartOnFd(ends[0]), PBXSIM_OK);
  std::string line;
  ASSERT_TRUE(sim.GetLine("103S", line));
  // The line set during the first run, not the 103S/3/ of the configuration.
  EXPECT_EQ(line, "103S/7/");
  sim.Stop();
  // The simulator did not take this descriptor over, so the test closes it. The other end was
  // handed to the console with Adopt.
  close(ends[0]);
}

// The simulator behind its modem, on a pair of virtual ports in place of a pty. Command speaks to
// the modem in text, the peer's frames reach the PBX once a call stands, and Carrier reads the
// line that shows whether it does.
class PbxSimModemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SPbxSimConfig config;
    config.lines = kLines;
    config.modemGuardMs = 50;
    // The text that follows CONNECT in the answer to a dial.
    config.modemConnectSpeed = "9600";
    sim = std::make_unique<CPbxSim>(config);
    ASSERT_EQ(sim->StartOnVirtualPort(pair, 0, true), PBXSIM_OK);
    // The console has to hold DTR up during a call; dropping it hangs up, as the last test shows.
    console.SetDtr(true);
  }
  void TearDown() override { sim->Stop(); }

  bool Carrier() {
    DWORD status = 0;
    console.GetModemStatus(&status);
    return (status & MS_RLSD_ON) != 0;
  }
  // Returns the next result line in the buffer, so an earlier answer must have been read before
  // another command is sent.
  std::string Command(const std::string& line) {
    peer.SendText(line + "\r");
    return peer.ReceiveText();
  }

  // Declared first because console and peer refer to its B side, and sim last so that it is
  // destroyed before the ports.
  CVirtualPortPair pair;
  ISerialPort& console = pair.B();
  CPbxSimPeer peer{pair.B()};
  std::unique_ptr<CPbxSim> sim;
};

TEST_F(PbxSimModemTest, DialConnectEscapeAndHangUp) {
  // Two commands in one line get one answer.
  EXPECT_EQ(Command("AT&FS10=150"), "OK");
  // Without the leading AT the line is no command.
  EXPECT_EQ(Command("HELLO"), "ERROR");
  EXPECT_EQ(Command("ATO"), "NO CARRIER");  // on-hook: no call to go back to
  EXPECT_FALSE(Carrier());
  EXPECT_EQ(Command("ATDT0123456"), "CONNECT 9600");
  EXPECT_TRUE(Carrier());

  ASSERT_TRUE(peer.Wake());  // data mode: the PBX answers
  EXPECT_FALSE(peer.Expect(0x00, 0x00).empty());
  // Sent without a CR. The modem takes it as the escape after its guard time of 50 ms and goes to
  // command mode while the call stays up.
  ASSERT_TRUE(peer.SendText("+++"));
  EXPECT_EQ(peer.ReceiveText(), "OK");
  EXPECT_TRUE(Carrier());
  EXPECT_EQ(Command("ATO"), "CONNECT 9600");
  ASSERT_TRUE(peer.Send(PasswordFrame("1234")));  // the call, and the PBX's state, stood
  // The password is taken without a second wake: the one sent before the escape still counts.
  EXPECT_EQ(peer.Expect(0x00, 0x02)[3], 0x00);

  ASSERT_TRUE(peer.SendText("+++"));
  EXPECT_EQ(peer.ReceiveText(), "OK");
  EXPECT_EQ(Command("ATH0"), "OK");
  EXPECT_FALSE(Carrier());
  EXPECT_EQ(Command("ATH1"), "OK");  // off-hook on a line held open, then online
  EXPECT_EQ(Command("ATO"), "CONNECT 9600");
  ASSERT_EQ(sim->DropCarrier(), PBXSIM_OK);
  EXPECT_EQ(peer.ReceiveText(), "NO CARRIER");
  EXPECT_FALSE(Carrier());

  const SPbxSimCounters counters = sim->GetCounters();
  // ATH1 with ATO also led to CONNECT, but it is not a dial.
  EXPECT_EQ(counters.dials, 1);
  EXPECT_EQ(counters.escapes, 2);
  // The ATH0 and the dropped carrier.
  EXPECT_EQ(counters.hangups, 2);
}

TEST_F(PbxSimModemTest, ModemFaultsAnswerErrorSilenceOrNoCarrier) {
  // Each kind of fault counts its own matches. Commands are counted including those already hit by
  // another fault, so the first ATZ fails, the second stays silent and ATE0, the third, passes.
  // The last entry waits for the password frame.
  sim->SetFaults({{EPbxSimFault::ModemError, PBXSIM_ANY, PBXSIM_ANY, 1},
                  {EPbxSimFault::ModemSilent, PBXSIM_ANY, PBXSIM_ANY, 2},
                  {EPbxSimFault::DialNoCarrier, PBXSIM_ANY, PBXSIM_ANY, 1},
                  {EPbxSimFault::NoCarrier, 0x00, 0x01}});
  EXPECT_EQ(Command("ATZ"), "ERROR");
  peer.SendText("ATZ\r");  // silent; the next command's answer is the first to come
  EXPECT_EQ(Command("ATE0"), "OK");
  EXPECT_EQ(Command("ATDP5"), "NO CARRIER");
  // The dial fault was for the first dial alone.
  EXPECT_EQ(Command("ATDP5"), "CONNECT 9600");
  ASSERT_TRUE(peer.Wake());
  EXPECT_FALSE(peer.Expect(0x00, 0x00).empty());
  ASSERT_TRUE(peer.Send(PasswordFrame("1234")));  // the carrier drops as the password arrives
  EXPECT_EQ(peer.ReceiveText(), "NO CARRIER");
  EXPECT_FALSE(Carrier());
  // Four entries, each fired once.
  EXPECT_EQ(sim->GetCounters().faultsFired, 4);
}

TEST_F(PbxSimModemTest, AResetDropsTheCallAfterItsAnswer) {
  EXPECT_EQ(Command("ATD"), "CONNECT 9600");
  ASSERT_TRUE(peer.Wake());
  EXPECT_FALSE(peer.Expect(0x00, 0x00).empty());
  ASSERT_TRUE(peer.Send(PasswordFrame("1234")));
  EXPECT_EQ(peer.Expect(0x00, 0x02)[3], 0x00);
  ASSERT_TRUE(peer.SendFrame(0x04, 0x01, {0x00}));
  // The answer still crosses the line, and only then does the carrier go; in the other order the
  // console would not learn that the reset was taken.
  EXPECT_EQ(peer.Expect(0x04, 0x02), (MakeFrame(0x04, 0x02, {0x00})));
  EXPECT_EQ(peer.ReceiveText(), "NO CARRIER");
  EXPECT_FALSE(Carrier());
  EXPECT_EQ(Command("ATD"), "CONNECT 9600");  // after the restart a new call reaches it
  ASSERT_TRUE(peer.Wake());
  EXPECT_FALSE(peer.Expect(0x00, 0x00).empty());
}

TEST_F(PbxSimModemTest, ConsoleDroppingDtrHangsUp) {
  EXPECT_EQ(Command("ATD"), "CONNECT 9600");
  EXPECT_TRUE(Carrier());
  console.SetDtr(false);
  // The modem reports the end of the call as text although the console itself ended it.
  EXPECT_EQ(peer.ReceiveText(), "NO CARRIER");
  EXPECT_FALSE(Carrier());
}

}  // namespace
