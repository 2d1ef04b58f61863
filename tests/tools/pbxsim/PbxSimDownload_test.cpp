// The simulator's download state from a small hand-written console side: entered by a reset of
// kind 16, the download frames checked for their order and the sum, the update installed with
// a restart (new versions, factory password and data), and the faults of its steps.
#include "tools/pbxsim/PbxSim.h"

#include "platform/serial/SerialPort.h"
#include "tests/tools/pbxsim/PbxSimPeer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

namespace {

// The 002S line holds the same 1234 that LogOn sends by default, and 103S/3/ is read back later to
// tell kept customer data from the factory's 103S/0/.
const std::vector<std::string> kLines = {"001S00/Reception/", "002S/1234/", "103S/3/"};

// Low byte first, the order of the offset field in a data frame: 120 becomes 78 00 00 00 in hex.
Bytes Le32(std::uint32_t value) {
  return {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
          static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
}

// A main software image as the simulator reads it: its version text and detail first.
Bytes Image(const std::string& text, const std::string& detail, std::size_t size) {
  Bytes image(size);
  // The filler wraps at 256, so byte 0 is 7, byte 1 is 18 and byte 24 is 271 - 256 = 15.
  // Neighbouring blocks therefore differ, and a block stored at the wrong place would show in the
  // comparison with GetDownloadImage.
  for (std::size_t i = 0; i < size; ++i) image[i] = static_cast<std::uint8_t>(i * 11 + 7);
  // Overwrites the head with two fields of 12 bytes, the text at 0 to 11 and the detail at 12 to
  // 23, padded with blanks. "3.100" fills bytes 12 to 16 and blanks follow up to 23. The second
  // bound keeps an image shorter than 24 bytes within its size.
  for (std::size_t i = 0; i < 24 && i < size; ++i) {
    const std::string& field = i < 12 ? text : detail;
    const std::size_t at = i % 12;
    image[i] = at < field.size() ? static_cast<std::uint8_t>(field[at]) : ' ';
  }
  return image;
}

// The byte sum modulo 65536. It runs over the head as well as the filler, so it must be taken from
// the finished image.
std::uint16_t SumOf(const Bytes& image) {
  std::uint16_t sum = 0;
  for (std::uint8_t b : image) sum = static_cast<std::uint16_t>(sum + b);
  return sum;
}

// Parameters are the block number (2 bytes, low first), the offset (4 bytes, low first) and up to
// 120 image bytes. Number and offset are passed separately so that a test can make them disagree.
// The offset must not lie past the end of the image, or the copied range would run backwards.
Bytes DataFrame(std::uint16_t number, std::uint32_t offset, const Bytes& image) {
  Bytes params{static_cast<std::uint8_t>(number & 0xFF), static_cast<std::uint8_t>(number >> 8)};
  const Bytes at = Le32(offset);
  params.insert(params.end(), at.begin(), at.end());
  // Shortens the last block: with 300 bytes, offset 240 ends at 300 and carries 60 bytes, not 120.
  const std::size_t end = std::min<std::size_t>(image.size(), offset + 120u);
  params.insert(params.end(), image.begin() + static_cast<std::ptrdiff_t>(offset),
                image.begin() + static_cast<std::ptrdiff_t>(end));
  return MakeFrame(0x01, 0x03, params);
}

// The end frame carries the one's complement of the sum, low byte first: a sum of 0x1234 is sent
// as 0xEDCB, in the bytes CB ED. The cast cuts the int that ~ yields back to 16 bits.
Bytes EndFrame(std::uint16_t sum) {
  const std::uint16_t sent = static_cast<std::uint16_t>(~sum);
  return MakeFrame(0x01, 0x05, {static_cast<std::uint8_t>(sent & 0xFF), static_cast<std::uint8_t>(sent >> 8)});
}

// Runs a simulator on a pty with the console side on a serial port. Start comes first, then LogOn
// or EnterDownloadState, since a download needs a logged-on console. Download then plays the whole
// exchange and returns the statuses, so one comparison in the test covers all the steps.
class PbxSimDownload : public ::testing::Test {
 protected:
  void Start(std::vector<SPbxSimFault> faults = {}) {
    SPbxSimConfig config;
    config.lines = kLines;
    // The unfaulted restart time. Checks of IsRestarting right after an answer have to fall within
    // these 200 ms.
    config.restartMs = 200;
    // What the PBX holds after an installed update. Both lines differ from those in kLines, so a
    // test can see which set is in force.
    config.factoryLines = {"001S00/", "103S/0/"};
    config.faults = std::move(faults);
    sim = std::make_unique<CPbxSim>(config);
    std::string path;
    // StartOnPty fills in the path, so the simulator must run before the port can be opened.
    ASSERT_EQ(sim->StartOnPty(path), PBXSIM_OK);
    SerialSettings settings;
    settings.baudRate = 115200;
    ASSERT_EQ(port.Open(path, settings), ERROR_SUCCESS);
    // A new peer starts with an empty buffer, so bytes left from an earlier simulator cannot be
    // taken for answers of this one.
    peer = std::make_unique<CPbxSimPeer>(port);
  }
  // Also called by hand between the parts of FaultsOfTheSteps, so it must leave the fixture ready
  // for another Start. The check for null covers a test that ended before a simulator was made.
  void TearDown() override {
    port.Close();
    if (sim) sim->Stop();
  }

  // Wake and logon; the wake answer's status, or -1 when the PBX did not answer.
  int LogOn(const std::string& password = "1234", bool* accepted = nullptr) {
    if (!peer->Wake()) return -1;
    const Bytes wake = peer->Expect(0x00, 0x00, 1000);
    // Six bytes: LEN, class, command, status, PBX kind and check byte. Another length counts as no
    // answer.
    if (wake.size() != 6) return -1;
    // Length, password, CR: "1234" goes out as 04 31 32 33 34 0D in hex.
    Bytes params{static_cast<std::uint8_t>(password.size())};
    params.insert(params.end(), password.begin(), password.end());
    params.push_back(0x0D);
    peer->Send(MakeFrame(0x00, 0x01, params));
    const Bytes answer = peer->Expect(0x00, 0x02);
    // A missing or misshapen answer counts as not accepted, the same as a refusal.
    if (accepted != nullptr) *accepted = answer.size() == 5 && answer[3] == 0;
    // This is the wake's status, not the password's: a refused password still returns 0x00 here.
    // Callers that care about the password pass accepted.
    return wake[3];
  }
  void WaitRestart() {
    // Polls for at most 500 x 10 ms = 5 s, which also covers the 1 s restart of the SlowRestart
    // case.
    for (int i = 0; i < 500 && sim->IsRestarting(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_FALSE(sim->IsRestarting());
  }
  // Reset of kind 16 and the restart into the download state, logged on again.
  void EnterDownloadState() {
    ASSERT_EQ(LogOn(), 0x00);
    ASSERT_TRUE(peer->SendFrame(0x04, 0x01, {16}));
    // The reset is answered before the restart begins, so waiting for this answer makes the next
    // check of IsRestarting meaningful.
    ASSERT_EQ(peer->Expect(0x04, 0x02), MakeFrame(0x04, 0x02, {0x00}));
    EXPECT_TRUE(sim->IsRestarting());
    WaitRestart();
    ASSERT_TRUE(sim->InDownloadState());
    // The restart logged the console off, hence the second logon. Wake status 0x10 is how the PBX
    // tells the console that it is in the download state.
    ASSERT_EQ(LogOn(), 0x10);
  }
  // Start, every block in turn, the end with the sum given; the status of each answer.
  std::vector<int> Download(const Bytes& image, std::uint16_t sum) {
    std::vector<int> statuses;
    // Parameter 0 announces main software; the boot program test sends 1 instead.
    peer->SendFrame(0x01, 0x01, {0x00});
    const Bytes start = peer->Expect(0x01, 0x02);
    // -1 stands for an answer that is missing or of the wrong length, so it cannot be confused
    // with a status the PBX sent.
    statuses.push_back(start.size() == 5 ? start[3] : -1);
    // Number and offset advance together: 300 bytes give blocks 0, 1 and 2 at 0, 120 and 240. With
    // the start and the end that makes five statuses; 130 bytes make four.
    for (std::uint32_t offset = 0, n = 0; offset < image.size(); offset += 120, ++n) {
      peer->Send(DataFrame(static_cast<std::uint16_t>(n), offset, image));
      const Bytes answer = peer->Expect(0x01, 0x04);
      // Seven bytes here, as the answer to a block repeats the two-byte block number after the
      // status.
      statuses.push_back(answer.size() == 7 ? answer[3] : -1);
    }
    peer->Send(EndFrame(sum));
    const Bytes end = peer->Expect(0x01, 0x06);
    statuses.push_back(end.size() == 5 ? end[3] : -1);
    return statuses;
  }

  // The peer keeps a reference to this port, so the port is declared first and destroyed last.
  CSerialPort port;
  std::unique_ptr<CPbxSim> sim;
  std::unique_ptr<CPbxSimPeer> peer;
};

}  // namespace

TEST_F(PbxSimDownload, AnUpdateRestartsThePbxWithTheImagesVersionsFactoryPasswordAndData) {
  Start();
  EnterDownloadState();
  // The download state serves no data requests.
  peer->SendFrame(0x02, 0x11, {0x00, '1', '0', '3', 'S', '\r'});
  // Status 1 is a refusal. The console is logged on at this point, so it is the download state
  // that refuses the show and the edit below.
  EXPECT_EQ(peer->Expect(0x02, 0x12), MakeFrame(0x02, 0x12, {0x01}));
  peer->Send(MakeFrame(0x02, 0x01, {0x00, '1', '0', '3', 'S', '/', '9', '/', '\r'}));
  EXPECT_EQ(peer->Expect(0x02, 0x02), MakeFrame(0x02, 0x02, {0x01}));

  const Bytes image = Image("VRLMD420V020", "3.100", 300);
  // Five zeros: the start, three blocks and the end.
  EXPECT_EQ(Download(image, SumOf(image)), (std::vector<int>{0, 0, 0, 0, 0}));
  EXPECT_EQ(sim->GetDownloadImage(), image);
  EXPECT_TRUE(sim->IsRestarting());
  WaitRestart();
  EXPECT_FALSE(sim->InDownloadState());

  // Starts as true so that the check below passes only if LogOn got as far as the password and
  // wrote false.
  bool accepted = true;
  EXPECT_EQ(LogOn("1234", &accepted), 0x00);
  EXPECT_FALSE(accepted) << "the customer's password is gone with the update";
  // A refused password does not end the conversation; a new wake and another password work on the
  // same line.
  EXPECT_EQ(LogOn("9046", &accepted), 0x00);
  EXPECT_TRUE(accepted);
  peer->SendFrame(0x03, 0x01);
  const Bytes version = peer->Expect(0x03, 0x02);
  // Guards the iterators below: the text takes bytes 5 to 16, the detail runs from byte 17 up to
  // the check byte.
  ASSERT_GT(version.size(), 18u);
  EXPECT_EQ(std::string(version.begin() + 5, version.begin() + 17), "VRLMD420V020");
  // The image held "3.100" with seven blanks after it, and the version answer comes without them.
  EXPECT_EQ(std::string(version.begin() + 17, version.end() - 1), "3.100");
  // The customer's three lines are gone, not merged: the data is exactly the factory lines.
  EXPECT_EQ(sim->GetLines(), (std::vector<std::string>{"001S00/", "103S/0/"}));
  const SPbxSimCounters c = sim->GetCounters();
  EXPECT_EQ(c.updates, 1);
  EXPECT_EQ(c.downloadsEnded, 1);
  EXPECT_EQ(c.downloadBlocks, 3);
}

TEST_F(PbxSimDownload, FramesOutOfOrderAndAWrongSumAreRefusedAndInstallNothing) {
  Start();
  EnterDownloadState();
  const Bytes image = Image("VRLMD420V020", "3.100", 300);
  // The rows are one conversation, not separate cases: each row relies on the state the rows
  // before it left, so they cannot be reordered. Status 1 refuses a block out of order, status 2
  // marks a frame with no download running or a wrong sum. A repeated block is taken with 0, and
  // block 1 at offset 100 fails although its number is right.
  struct {
    const char* what;
    Bytes frame;
    std::uint8_t answerCommand;
    std::uint8_t status;
  } cases[] = {
      {"data before a start", DataFrame(0, 0, image), 0x04, 2},
      {"an end before a start", EndFrame(SumOf(image)), 0x06, 2},
      {"the start", MakeFrame(0x01, 0x01, {0x00}), 0x02, 0},
      {"block 1 first", DataFrame(1, 120, image), 0x04, 1},
      {"block 0", DataFrame(0, 0, image), 0x04, 0},
      {"block 0 again (its answer lost)", DataFrame(0, 0, image), 0x04, 0},
      {"block 2 before block 1", DataFrame(2, 240, image), 0x04, 1},
      {"block 1 at another place", DataFrame(1, 100, image), 0x04, 1},
      {"block 1", DataFrame(1, 120, image), 0x04, 0},
      {"block 2", DataFrame(2, 240, image), 0x04, 0},
      {"the end with a wrong sum", EndFrame(static_cast<std::uint16_t>(SumOf(image) + 1)), 0x06, 2},
      {"data after the end", DataFrame(2, 240, image), 0x04, 2},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(peer->Send(c.frame));
    const Bytes answer = peer->Expect(0x01, c.answerCommand);
    // Stops the test before the status byte is read from an answer that did not come.
    ASSERT_GT(answer.size(), 4u) << c.what;
    EXPECT_EQ(answer[3], c.status) << c.what;
  }
  EXPECT_FALSE(sim->IsRestarting());
  EXPECT_TRUE(sim->InDownloadState()) << "a failed download leaves the PBX waiting for software";
  EXPECT_EQ(sim->GetCounters().updates, 0);
  // The end refused before a start also had status 2 but is not counted here; this is the one end
  // whose sum was compared and found wrong.
  EXPECT_EQ(sim->GetCounters().downloadSumErrors, 1);
  // A new start, whole this time, installs it.
  EXPECT_EQ(Download(image, SumOf(image)).back(), 0);
  // Completing the refused download left nothing behind that hinders a fresh one, and the counter
  // goes from 0 to 1.
  EXPECT_EQ(sim->GetCounters().updates, 1);
}

TEST_F(PbxSimDownload, OutsideTheDownloadStateOnlyABootProgramIsInstalled) {
  Start();
  ASSERT_EQ(LogOn(), 0x00);
  const Bytes image = Image("VRLMD420V020", "3.100", 130);
  // 130 bytes go out as blocks of 120 and 10. The frames are answered with 0 just as in the
  // download state, so the statuses alone do not tell a console whether software was installed.
  EXPECT_EQ(Download(image, SumOf(image)), (std::vector<int>{0, 0, 0, 0}));
  EXPECT_FALSE(sim->IsRestarting());
  EXPECT_EQ(sim->GetCounters().updates, 0);
  // Still the configured version, not the V020 of the image.
  EXPECT_EQ(sim->GetConfig().versionText, "VRLMD420V010");
  std::string line;
  ASSERT_TRUE(sim->GetLine("103S", line));
  // The factory lines would have made this 103S/0/.
  EXPECT_EQ(line, "103S/3/");

  // A boot program: its version from its first 12 bytes, the PBX goes on as it was.
  Bytes boot = Image("BOOT-02.00", "", 200);
  // Parameter 1 announces a boot program. The helper Download sends 0, so the exchange is written
  // out here.
  peer->SendFrame(0x01, 0x01, {0x01});
  EXPECT_EQ(peer->Expect(0x01, 0x02)[3], 0);
  // 200 bytes make two blocks, 120 and 80.
  for (std::uint32_t offset = 0, n = 0; offset < boot.size(); offset += 120, ++n) {
    peer->Send(DataFrame(static_cast<std::uint16_t>(n), offset, boot));
    EXPECT_EQ(peer->Expect(0x01, 0x04)[3], 0);
  }
  peer->Send(EndFrame(SumOf(boot)));
  EXPECT_EQ(peer->Expect(0x01, 0x06)[3], 0);
  EXPECT_FALSE(sim->IsRestarting());
  // The ten characters were padded to 12 in the image; the stored version has lost the two blanks.
  EXPECT_EQ(sim->GetConfig().bootVersion, "BOOT-02.00");
  EXPECT_EQ(sim->GetCounters().updates, 1);
  peer->SendFrame(0x03, 0x01);
  EXPECT_FALSE(peer->Expect(0x03, 0x02).empty()) << "still logged on";
}

// Each fault of the download's steps: the sum found wrong, a link lost for a while in the middle
// of the blocks, a restart that takes longer than the PBX's restart time.
TEST_F(PbxSimDownload, FaultsOfTheSteps) {
  const Bytes image = Image("VRLMD420V020", "3.100", 300);
  {
    // The fields after the kind are class, command, which match to hit first, how many to hit, and
    // a value. Here the first end frame is judged wrong although its sum is right.
    Start({{EPbxSimFault::WrongSum, 0x01, 0x05, 1, 1, 1}});
    EnterDownloadState();
    EXPECT_EQ(Download(image, SumOf(image)).back(), 2);
    EXPECT_TRUE(sim->InDownloadState());
    EXPECT_EQ(sim->GetCounters().updates, 0);
    // Closes the port and stops the simulator so that the next Start begins from nothing. The last
    // part leaves this to the test framework.
    TearDown();
  }
  {
    // Matches the second block answer, so block 0 is still acknowledged. The value counts tenths
    // of a second: 3 is 300 ms here, 10 is 1 s in the slow restart below.
    Start({{EPbxSimFault::LinkLost, 0x01, 0x04, 2, 1, 3}});  // silent for 300 ms at block 1
    EnterDownloadState();
    peer->SendFrame(0x01, 0x01, {0x00});
    peer->Expect(0x01, 0x02);
    peer->Send(DataFrame(0, 0, image));
    EXPECT_EQ(peer->Expect(0x01, 0x04)[3], 0);
    peer->Send(DataFrame(1, 120, image));
    // This wait of 150 ms and the next of 50 ms add up to 200 ms, inside the 300 ms of silence.
    // The sleep of 400 ms after them then passes its end.
    EXPECT_TRUE(peer->Expect(0x01, 0x04, 150).empty());
    peer->Send(DataFrame(1, 120, image));  // still gone
    EXPECT_TRUE(peer->Expect(0x01, 0x04, 50).empty());
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    // Back, and logged off: the download starts again after a logon, still in the download state.
    EXPECT_EQ(LogOn(), 0x10);
    EXPECT_EQ(Download(image, SumOf(image)).back(), 0);
    EXPECT_EQ(sim->GetCounters().updates, 1);
    TearDown();
  }
  {
    Start({{EPbxSimFault::SlowRestart, PBXSIM_ANY, PBXSIM_ANY, 1, 1, 10}});  // the first restart lasts 1 s
    // The steps of EnterDownloadState written out, because that helper waits for the end of the
    // restart and this part must look at its middle.
    ASSERT_EQ(LogOn(), 0x00);
    ASSERT_TRUE(peer->SendFrame(0x04, 0x01, {16}));
    peer->Expect(0x04, 0x02);
    // Half a second lies between the normal 200 ms and the 1 s of the fault, so a restart still
    // running proves the fault took effect.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_TRUE(sim->IsRestarting()) << "past the restart time of 200 ms";
    WaitRestart();
    EXPECT_EQ(LogOn(), 0x10);
  }
}
