// The communication library end to end: its real threads and serial device over a pty against
// the PBX simulator (RS-232C and the modem dialogue).
#include "tests/comm/CommTestSupport.h"

#include "comm/ClsRequestMachine.h"
#include "platform/serial/VirtualPort.h"

#include <fstream>
#include <iterator>
#include <numeric>

using namespace commtest;

// Drives the communication library through its public calls and checks what the simulated PBX saw
// and what reached the caller's window. A request starts with a Demand call. Once accepted, it
// normally ends in a message posted to the window, after which the matching Answer call fetches
// the result. A refused Demand returns 0 and posts nothing, and its result code is fetched the
// same way. The fixture's simulator, library object and window are shared by the steps of a test,
// so a connect has to succeed before other requests are accepted, and the simulator's counters add
// up until it is started anew.
class CommEndToEnd : public CCommFixture {};

// The success kind set in the simulator comes back as the connect result, so 0, 1 and 2 all count
// as success and a caller must not treat a non-zero result as failure by itself.
TEST_F(CommEndToEnd, ConnectOverRs232cWithEachSuccessKind) {
  for (int kind : {0, 1, 2}) {
    SPbxSimConfig config;
    config.successKind = kind;
    config.pbxKind = 1;
    StartSim(config);
    SVersionInfo v;
    EXPECT_EQ(Connect(Rs232c(), &v), kind);
    EXPECT_EQ(v.PbxType, 1);
    EXPECT_EQ(v.VersionText, "VRLMD420V010");
    EXPECT_EQ(v.VersionDetail, "D420-01.000");
    EXPECT_EQ(sim_->GetCounters().logons, 1);
    comm_->DemandDisConnect(win_.Handle(), 1);
    // Read with no wait in between: over RS-232C the PBX must have had the disconnect by the time
    // DemandDisConnect returns. The modem hang-up differs and needs a pause first.
    EXPECT_EQ(sim_->GetCounters().disconnects, 1) << "kind " << kind;
    sim_->Stop();
  }
}

TEST_F(CommEndToEnd, ConnectOverModemWithEachSuccessKindAndHangUp) {
  for (int kind : {0, 1, 2}) {
    SPbxSimConfig config;
    config.successKind = kind;
    StartSim(config, true);
    SVersionInfo v;
    // The number holds a hyphen, a space and a line break followed by ATH0. A carriage return ends
    // a modem command, so the connect can succeed only if the text after it does not run as a
    // command of its own.
    EXPECT_EQ(Connect(Modem("01-23 45\r\nATH0"), &v), kind);
    EXPECT_EQ(v.VersionText, "VRLMD420V010");
    EXPECT_GE(sim_->GetCounters().dials, 1);
    comm_->DemandDisConnect(win_.Handle(), 1);
    // The hang-up (escape, on-hook) runs on the library's threads and posts nothing.
    EXPECT_TRUE(win_.Quiet(1.0));
    // The counters are copied only after the quiet second, since the hang-up is still running when
    // DemandDisConnect returns.
    const SPbxSimCounters c = sim_->GetCounters();
    EXPECT_EQ(c.escapes, 1) << "kind " << kind;
    EXPECT_GE(c.hangups, 1) << "kind " << kind;
    sim_->Stop();
  }
}

TEST_F(CommEndToEnd, AConnectRightAfterADisconnectWaitsForTheHangUpAndDialsAgain) {
  StartSim({}, true);
  ASSERT_EQ(Connect(Modem()), 0);
  // The modem takes its time over the escape: the hang-up still runs when the connect comes.
  SPbxSimConfig slow = sim_->GetConfig();
  // Raised only now, on the running simulator, so that the first connect keeps its normal timing
  // and just the escape of the coming hang-up is stretched.
  slow.modemGuardMs = 2000;
  sim_->SetConfig(slow);
  comm_->DemandDisConnect(win_.Handle(), 1);
  // Nothing waits between the disconnect and this connect. The library itself has to hold the new
  // dial back until the old hang-up is through.
  EXPECT_EQ(Connect(Modem()), 0);
  const SPbxSimCounters c = sim_->GetCounters();
  EXPECT_EQ(c.escapes, 1);
  EXPECT_GE(c.hangups, 1);
  // One dial and one logon per connect, 1 + 1 = 2. A count of 1 would mean that the second connect
  // had reused the old call.
  EXPECT_EQ(c.dials, 2);
  EXPECT_EQ(c.logons, 2);
  comm_->DemandDisConnect(win_.Handle(), 1);
}

TEST_F(CommEndToEnd, RefusedLogons) {
  // A wakeStatus of -1 lets the logon get as far as the password, which then fails with 55. The
  // statuses 0xF0 and 0xF1 end it earlier, with codes of their own, 50 and 51.
  struct {
    const char* name;
    int wakeStatus;
    const char* password;
    int result;
  } cases[] = {
      {"wrong password", -1, "9999", 55},
      {"PBX refuses F0", 0xF0, "1234", 50},
      {"PBX refuses F1", 0xF1, "1234", 51},
  };
  for (const auto& c : cases) {
    SPbxSimConfig config;
    config.wakeStatus = c.wakeStatus;
    StartSim(config);
    SVersionInfo v;
    EXPECT_EQ(Connect(Rs232c(c.password), &v), c.result) << c.name;
    EXPECT_TRUE(v.VersionText.empty()) << c.name;
    // The connection is down again: a request is refused with 175.
    EXPECT_EQ(comm_->DemandBootVersion(win_.Handle()), 0) << c.name;
    // Starts at 0 so that the 175 must come from AnswerBootVersion, which returns 0 for the
    // refused request but still hands out the result code.
    int r = 0;
    EXPECT_EQ(comm_->AnswerBootVersion(r, v), 0);
    EXPECT_EQ(r, 175) << c.name;
    sim_->Stop();
  }
}

// The library does not judge the PBX kind: the logon succeeds with result 0 and PbxType carries
// the 2. Comparing it with the kind wanted is left to the caller.
TEST_F(CommEndToEnd, PbxOfTheOtherKindIsReportedForTheCallerToRefuse) {
  SPbxSimConfig config;
  config.pbxKind = 2;
  StartSim(config);
  SVersionInfo v;
  EXPECT_EQ(Connect(Rs232c(), &v), 0);
  EXPECT_EQ(v.PbxType, 2);
  comm_->DemandDisConnect(win_.Handle(), 1);
}

TEST_F(CommEndToEnd, ShowEditAndShowAllDataAcrossManyBlocks) {
  SPbxSimConfig config;
  config.lines = ManyLines(400);
  StartSim(config);
  ASSERT_EQ(Connect(Rs232c()), 0);

  std::vector<std::string> lines;
  EXPECT_EQ(Show({"103S07\r"}, lines), 0);
  EXPECT_EQ(lines, (std::vector<std::string>{"103S07/VALUE-0157/ABCDEFGHIJ/"}));

  // Takes the return value of AnswerEditData, which is 1 for an edit that ran, while the result
  // code passed through r is 0.
  int written = 0;
  ASSERT_TRUE(comm_->DemandEditData(win_.Handle(), {"103S07/CHANGED/"}, 0));
  EXPECT_EQ(Finish(WM_COMM_EDITDATA_ANSWER, [&](int& r) { written = comm_->AnswerEditData(r); }), 0);
  EXPECT_EQ(written, 1);
  std::string stored;
  EXPECT_TRUE(sim_->GetLine("103S07", stored));
  EXPECT_EQ(stored, "103S07/CHANGED/");

  int blocks = 0;
  EXPECT_EQ(Show({}, lines, &blocks), 0);
  EXPECT_EQ(lines, sim_->GetLines());
  EXPECT_GT(blocks, 50);
  // The simulator also counted the single block of the one-line show above, hence the minus 1: if
  // the full show took 60 blocks, its counter stands at 61.
  EXPECT_EQ(blocks, sim_->GetCounters().showBlocks - 1);
  int r = -1;
  // The lines still hold the full show here, so the empty list afterwards proves that the call
  // clears them even when it finds no block.
  EXPECT_EQ(comm_->AnswerShowData(r, lines, 99999), 0);  // no block starts there
  EXPECT_TRUE(lines.empty());
}

// An edit queued behind the running one goes out as that one's answer comes in: both answers
// reach the window, in order, each with its result; behind an answer that fails, the queued
// edit is dropped unsent.
TEST_F(CommEndToEnd, AnEditQueuedBehindTheRunningOneFollowsItsAnswerUnlessItFails) {
  SPbxSimConfig config;
  config.lines = ManyLines(100);
  config.answerDelayMs = 1000;  // of the scaled clock: time to queue behind each edit
  StartSim(config);
  ASSERT_EQ(Connect(Rs232c()), 0);
  EXPECT_EQ(comm_->DemandEditDataNext(win_.Handle(), {"100S01/B/"}, 2), 0);  // no edit runs

  ASSERT_TRUE(comm_->DemandEditData(win_.Handle(), {"100S00/A/"}, 1));
  // A queued edit must come from the window whose edit is running; any other handle is turned away
  // with 0.
  EXPECT_EQ(comm_->DemandEditDataNext(win_.Handle() + 1, {"100S01/B/"}, 2), 0);  // another window's
  ASSERT_EQ(comm_->DemandEditDataNext(win_.Handle(), {"100S01/B/"}, 2), 1);
  // Just one edit can wait at a time. The place is free again once the waiting edit has gone out,
  // which is why the same line is accepted after the first answer below.
  EXPECT_EQ(comm_->DemandEditDataNext(win_.Handle(), {"100S02/X/"}, 2), 0);  // one follows already
  EXPECT_EQ(Finish(WM_COMM_EDITDATA_ANSWER, [&](int& res) { comm_->AnswerEditData(res); }), 0);
  ASSERT_EQ(comm_->DemandEditDataNext(win_.Handle(), {"100S02/C/"}, 3), 1);  // behind the second
  EXPECT_EQ(Finish(WM_COMM_EDITDATA_ANSWER, [&](int& res) { comm_->AnswerEditData(res); }), 0);
  EXPECT_EQ(Finish(WM_COMM_EDITDATA_ANSWER, [&](int& res) { comm_->AnswerEditData(res); }), 0);
  EXPECT_TRUE(win_.Quiet(0.2));
  std::string stored;
  for (const char* line : {"100S00/A/", "100S01/B/", "100S02/C/"}) {
    EXPECT_TRUE(sim_->GetLine(std::string(line, 6), stored));
    EXPECT_EQ(stored, line);
  }
  // Three accepted edits, three received: the DemandEditDataNext calls that returned 0 sent
  // nothing.
  EXPECT_EQ(sim_->GetCounters().edits, 3);

  // The PBX refuses the next edit: the one queued behind it never goes out.
  sim_->SetFaults({{EPbxSimFault::Refuse, 0x02, 0x02, 1, 1, 1}});
  ASSERT_TRUE(comm_->DemandEditData(win_.Handle(), {"100S03/D/"}, 1));
  ASSERT_EQ(comm_->DemandEditDataNext(win_.Handle(), {"100S04/E/"}, 3), 1);
  EXPECT_EQ(Finish(WM_COMM_EDITDATA_ANSWER, [&](int& res) { comm_->AnswerEditData(res); }), 68);
  EXPECT_TRUE(win_.Quiet(0.5));
  // The refused edit still counts as received, 3 + 1 = 4. A 5 would mean that the queued edit had
  // gone out after the failure.
  EXPECT_EQ(sim_->GetCounters().edits, 4);
  EXPECT_TRUE(sim_->GetLine("100S04", stored));
  // The line keeps its initial value, a second proof that the edit behind the refused one never
  // reached the PBX.
  EXPECT_EQ(stored, "100S04/VALUE-0004/ABCDEFGHIJ/");
  comm_->DemandDisConnect(win_.Handle(), 1);
}

TEST_F(CommEndToEnd, CommandTextLimitAndRequestUnderWay) {
  SPbxSimConfig config;
  config.lines = ManyLines(200);
  config.answerDelayMs = 200;  // of the scaled clock: the show takes about half a second
  StartSim(config);
  ASSERT_EQ(Connect(Rs232c()), 0);
  int r = -1;
  // The lines are measured together: 100 + 28 = 128 characters are refused, although neither line
  // is that long.
  EXPECT_EQ(comm_->DemandEditData(win_.Handle(), {std::string(100, 'A'), std::string(28, 'B')}, 0), 0);
  // Unlike a refusal with 175, where the Answer call returns 0, this one returns 1 and sets r to
  // 0. A caller has to look at both values to tell the cases apart.
  EXPECT_EQ(comm_->AnswerEditData(r), 1);
  EXPECT_EQ(r, 0);  // refused for its length: result 0

  // While a show runs, also between its blocks, another request is refused with 175.
  ASSERT_TRUE(comm_->DemandShowData(win_.Handle(), {}, 0));
  EXPECT_EQ(comm_->DemandMemoryRead(win_.Handle(), 0x100, 4), 0);
  EXPECT_EQ(comm_->AnswerMemoryRead(r, nullptr), 0);
  EXPECT_EQ(r, 175);
  SPosted p;
  ASSERT_TRUE(win_.WaitFor(WM_COMM_SHOWDATA_ANSWER, p));
  ASSERT_TRUE(win_.WaitFor(WM_COMM_SHOWDATA_ANSWER, p));
  // The second block carries wParam 1 and the show goes on; 2 marks its end, which the loop below
  // waits for.
  EXPECT_EQ(p.wParam, 1u);
  EXPECT_EQ(comm_->DemandReset(win_.Handle(), 0), 0);
  // A stop ends the show at the next block with result 1.
  EXPECT_EQ(comm_->DemandStopShowData(), 1);
  // Blocks that were posted before the stop took effect may still be in the window's queue, so
  // messages are skipped until the one with wParam 2.
  for (;;) {
    ASSERT_TRUE(win_.WaitFor(WM_COMM_SHOWDATA_ANSWER, p));
    if (p.wParam == 2) break;
  }
  std::vector<std::string> lines;
  // The lParam of a show message tells AnswerShowData which block to fetch, so it must come from
  // the message being answered.
  EXPECT_EQ(comm_->AnswerShowData(r, lines, static_cast<long>(p.lParam)), 1);
  EXPECT_EQ(r, 1);
  // The 400-line show takes more than 50 blocks, so 200 such lines need roughly half of that.
  // Fewer than 20 shows that the stop cut the show short.
  EXPECT_LT(sim_->GetCounters().showBlocks, 20);
  // The next request runs normally.
  EXPECT_EQ(Show({"100S01\r"}, lines), 0);
  EXPECT_EQ(lines.size(), 1u);
}

TEST_F(CommEndToEnd, DownloadOf241BytesInThreeBlocks) {
  StartSim({});
  ASSERT_EQ(Connect(Rs232c()), 0);
  std::vector<BYTE> image(241);
  // The values wrap at 256 but do not repeat within 241 bytes, because 7 is odd: index 36 gives
  // 255 and index 37 gives 262, stored as 6. A lost or misplaced block therefore changes the
  // image.
  for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<BYTE>(i * 7 + 3);
  // The sum cannot exceed 241 x 255 = 61455, so it fits the 16 bits of a WORD and the cast loses
  // nothing.
  const WORD sum = static_cast<WORD>(std::accumulate(image.begin(), image.end(), 0u));
  ASSERT_TRUE(comm_->DemandDownLoad(win_.Handle(), 5, 241, image.data(), sum));
  SPosted p;
  std::vector<WPARAM> progress;
  for (;;) {
    // Takes whatever message comes next instead of waiting for one kind, so a message other than
    // progress or the answer fails the test.
    ASSERT_TRUE(win_.Next(p));
    if (p.message == WM_COMM_DOWNLOAD_PROGRESS) {
      progress.push_back(p.wParam);
      EXPECT_EQ(p.lParam, 241);
      continue;
    }
    ASSERT_EQ(p.message, WM_COMM_DOWNLOAD_ANSWER);
    break;
  }
  int r = -1;
  EXPECT_EQ(comm_->AnswerDownLoad(r), 1);
  EXPECT_EQ(r, 0);
  // The 241 bytes go out as 120 + 120 + 1. Progress is posted after the two full blocks; the last
  // byte brings the answer instead of a third progress message.
  EXPECT_EQ(progress, (std::vector<WPARAM>{120, 240}));
  EXPECT_EQ(sim_->GetDownloadImage(), std::vector<std::uint8_t>(image.begin(), image.end()));
  const SPbxSimCounters c = sim_->GetCounters();
  EXPECT_EQ(c.downloadBlocks, 3);
  EXPECT_EQ(c.downloadsEnded, 1);
  EXPECT_EQ(c.lastDownloadParameter, 5);
  // The download before has ended and the line is up, so the refusal is due to the length of 0.
  EXPECT_EQ(comm_->DemandDownLoad(win_.Handle(), 5, 0, image.data(), sum), 0);
}

TEST_F(CommEndToEnd, MemoryTraceResetModelAndBootVersion) {
  StartSim({});
  ASSERT_EQ(Connect(Rs232c()), 0);
  const BYTE data[5] = {9, 8, 7, 6, 5};
  ASSERT_TRUE(comm_->DemandMemoryWrite(win_.Handle(), 0x2000, 5, data));
  EXPECT_EQ(Finish(WM_COMM_MEMORYWRITE_ANSWER, [&](int& r) { comm_->AnswerMemoryWrite(r); }), 0);
  EXPECT_EQ(sim_->ReadMemory(0x2000, 5), (std::vector<std::uint8_t>{9, 8, 7, 6, 5}));

  BYTE read[COMM_MEMORY_DATA_SIZE];
  // Filled with a value that none of the checks below expects, so a read that leaves the buffer
  // untouched cannot pass.
  std::memset(read, 0xEE, sizeof read);
  ASSERT_TRUE(comm_->DemandMemoryRead(win_.Handle(), 0x1FFE, 96));
  EXPECT_EQ(Finish(WM_COMM_MEMORYREAD_ANSWER, [&](int& r) { comm_->AnswerMemoryRead(r, read); }), 0);
  // The read starts two bytes below the written area: index 2 is address 0x2000, which holds 9,
  // and index 6 is 0x2004, which holds 5.
  EXPECT_EQ(read[2], 9);
  EXPECT_EQ(read[6], 5);
  EXPECT_EQ(read[0], 0xFE);  // unwritten bytes read as the low byte of their address
  // 96 bytes were accepted above, so 97 is the first length too many. Negative lengths are refused
  // too, for reads and writes.
  EXPECT_EQ(comm_->DemandMemoryRead(win_.Handle(), 0, 97), 0);
  EXPECT_EQ(comm_->DemandMemoryRead(win_.Handle(), 0, -1), 0);
  EXPECT_EQ(comm_->DemandMemoryWrite(win_.Handle(), 0, -5, data), 0);

  std::vector<BYTE> trace(COMM_TRACE_BUFFER_SIZE);
  DWORD count = 0;
  ASSERT_TRUE(comm_->DemandTraceData(win_.Handle()));
  EXPECT_EQ(Finish(WM_COMM_TRACEDATA_ANSWER, [&](int& r) { comm_->AnswerTraceData(r, trace.data(), &count); }), 0);
  const std::vector<std::uint8_t> expected = sim_->GetTraceData();
  // Must end the test on a mismatch, because the comparison below walks the expected length
  // through the trace buffer.
  ASSERT_EQ(count, expected.size());
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), trace.begin()));

  ASSERT_TRUE(comm_->DemandReset(win_.Handle(), 1));
  EXPECT_EQ(Finish(WM_COMM_RESET_ANSWER, [&](int& r) { comm_->AnswerReset(r); }), 0);
  EXPECT_EQ(sim_->GetCounters().lastResetKind, 1);
  // The PBX restarts after a reset: the console connects again.
  comm_->DemandDisConnect(win_.Handle(), 0);
  ASSERT_EQ(Connect(Rs232c()), 0);
  ASSERT_TRUE(comm_->DemandModelSetting(win_.Handle(), 7));
  EXPECT_EQ(Finish(WM_COMM_MODELSETTING_ANSWER, [&](int& r) { comm_->AnswerModelSetting(r); }), 0);
  EXPECT_EQ(sim_->GetCounters().lastModel, 7);
  SVersionInfo v;
  ASSERT_TRUE(comm_->DemandBootVersion(win_.Handle()));
  EXPECT_EQ(Finish(WM_COMM_BOOTVERSION_ANSWER, [&](int& r) { comm_->AnswerBootVersion(r, v); }), 0);
  EXPECT_EQ(v.VersionDetail, "BOOT-01.00");

  comm_->DemandDisConnect(win_.Handle(), 1);
  // Two disconnects were asked for, but the PBX counted one: the call with 0 after the reset sent
  // it none, the call with 1 did.
  EXPECT_EQ(sim_->GetCounters().disconnects, 1);
  EXPECT_EQ(comm_->DemandReset(win_.Handle(), 0), 0);
}

TEST_F(CommEndToEnd, RefusalsBeforeAnyLine) {
  // A fresh library object with no simulator behind it, so the refusals below come from the
  // library alone.
  comm_ = std::make_unique<CClsCommunication>();
  int r = 0;
  EXPECT_EQ(comm_->DemandEditData(win_.Handle(), {"000S/"}, 0), 0);
  EXPECT_EQ(comm_->AnswerEditData(r), 0);
  EXPECT_EQ(r, 175);
  SConnectInfo info = Rs232c();
  info.ConnectKind = 3;
  EXPECT_EQ(comm_->DemandConnect(win_.Handle(), info, 0), 0);
  SVersionInfo v;
  EXPECT_EQ(comm_->AnswerConnect(r, v), 0);
  EXPECT_EQ(r, 175);
  // A refused connect fills the numeric version fields with 0xFFFF, so a caller can tell them from
  // values a PBX reported.
  EXPECT_EQ(v.PbxType, 0xFFFF);
  EXPECT_EQ(v.VersionCode, 0xFFFF);
  struct {
    const char* name;
    const char* port;
    BYTE baud;
    int result;
  } cases[] = {
      {"baud index outside the list", "COM9", 19, 205},
      {"a file that is no serial device", "/etc/passwd", 17, 203},
      {"a port that does not exist", "COM77", 17, 203},
  };
  // Points COM9 at a device that exists but is no serial line. The first case still yields 205 and
  // not 203, so a bad baud index is reported ahead of an unsuitable device.
  setenv("VRLM_COM9", "/dev/null", 1);
  for (const auto& c : cases) {
    info = Rs232c();
    std::strncpy(info.PortName, c.port, sizeof info.PortName - 1);
    info.BaudRateIndex = c.baud;
    EXPECT_EQ(comm_->DemandConnect(win_.Handle(), info, 0), 0) << c.name;
    EXPECT_EQ(comm_->AnswerConnect(r, v), 0) << c.name;
    EXPECT_EQ(r, c.result) << c.name;
  }
  EXPECT_TRUE(win_.Quiet(0.2));
}

TEST_F(CommEndToEnd, ModemDialogueFailures) {
  // The first two cases also set a modem fault, but a modem error would give 175, as in the third.
  // Their 216 and 215 show that the missing number or string is noticed before the modem's reply
  // matters.
  struct {
    const char* name;
    EPbxSimFault fault;
    bool initOnly;
    const char* number;
    const char* init;
    int result;
  } cases[] = {
      {"no telephone number", EPbxSimFault::ModemError, false, "", "ATZ", 216},
      {"initialise only without a string", EPbxSimFault::ModemError, true, "", "", 215},
      {"init answered ERROR", EPbxSimFault::ModemError, false, "123", "ATZ", 175},
      {"dial answered NO CARRIER", EPbxSimFault::DialNoCarrier, false, "123", "ATZ", 175},
      {"init not answered", EPbxSimFault::ModemSilent, false, "123", "ATZ", 209},
  };
  for (const auto& c : cases) {
    SPbxSimConfig config;
    config.faults = {{c.fault, PBXSIM_ANY, PBXSIM_ANY, 1, 1, 1}};
    StartSim(config, true);
    SConnectInfo info = Modem(c.number);
    std::strcpy(info.ModemInitString, c.init);
    // A case may be refused at once or fail later during the dialogue. Only an accepted connect
    // posts a message, so waiting after a refusal would run into the time-out.
    if (comm_->DemandConnect(win_.Handle(), info, c.initOnly ? 1 : 0)) {
      SPosted p;
      ASSERT_TRUE(win_.WaitFor(WM_COMM_CONNECT_ANSWER, p, 60)) << c.name;
    }
    int r = -1;
    SVersionInfo v;
    comm_->AnswerConnect(r, v);
    EXPECT_EQ(r, c.result) << c.name;
    comm_->DemandDisConnect(win_.Handle(), 0);
    sim_->Stop();
  }
}

// With 1 as its last argument DemandConnect stops after the modem's initialisation: result 0, no
// dial. The line stays usable, and the full connect that follows needs no disconnect in between.
TEST_F(CommEndToEnd, ModemInitialiseOnlyThenDialOnTheSameLine) {
  StartSim({}, true);
  SConnectInfo info = Modem();
  ASSERT_TRUE(comm_->DemandConnect(win_.Handle(), info, 1));
  SPosted p;
  ASSERT_TRUE(win_.WaitFor(WM_COMM_CONNECT_ANSWER, p));
  int r = -1;
  SVersionInfo v;
  comm_->AnswerConnect(r, v);
  EXPECT_EQ(r, 0);
  EXPECT_EQ(sim_->GetCounters().dials, 0);
  EXPECT_EQ(Connect(info, &v), 0);
  EXPECT_EQ(sim_->GetCounters().dials, 1);
  EXPECT_EQ(sim_->GetCounters().logons, 1);
}

TEST_F(CommEndToEnd, CarrierLostBetweenRequestsIsReportedOnce) {
  StartSim({}, true);
  comm_->CommSetMainWnd(win_.Handle());
  ASSERT_EQ(Connect(Modem()), 0);
  // Clears the window of the finished connect, so the loss of the carrier has just the main window
  // set above to go to.
  comm_->CommWinHandleClear();
  ASSERT_EQ(sim_->DropCarrier(), PBXSIM_OK);
  SPosted p;
  ASSERT_TRUE(win_.Next(p, 30));
  EXPECT_EQ(p.wParam, 175u);  // to the main window, with the result
  // The close skips the escape on a line that failed.
  comm_->DemandDisConnect(win_.Handle(), 1);
  EXPECT_TRUE(win_.Quiet(0.5));
  EXPECT_EQ(sim_->GetCounters().escapes, 0);
}

TEST_F(CommEndToEnd, AliveCheckBetweenRequestsIsAnswered) {
  StartSim({});
  ASSERT_EQ(Connect(Rs232c()), 0);
  ASSERT_EQ(sim_->SendAliveCheck(), PBXSIM_OK);
  // The answer to an alive check posts nothing, so the counter is polled instead, for at most 300
  // x 10 ms = 3 seconds.
  for (int i = 0; i < 300 && sim_->GetCounters().aliveAnswers == 0; ++i) usleep(10000);
  EXPECT_EQ(sim_->GetCounters().aliveAnswers, 1);
  EXPECT_TRUE(win_.Quiet(0.1));
  std::vector<std::string> lines;
  EXPECT_EQ(Show({"001S00\r"}, lines), 0);
  EXPECT_EQ(lines.size(), 1u);
  // One that arrives while an answer is awaited is dropped; the request goes on.
  SPbxSimConfig slow = sim_->GetConfig();
  slow.answerDelayMs = 2000;  // of the scaled clock
  sim_->SetConfig(slow);
  ASSERT_TRUE(comm_->DemandEditData(win_.Handle(), {"001S00/NEW/"}, 0));
  ASSERT_EQ(sim_->SendAliveCheck(), PBXSIM_OK);
  EXPECT_EQ(Finish(WM_COMM_EDITDATA_ANSWER, [&](int& r) { comm_->AnswerEditData(r); }), 0);
  // Still 1 from the first check: the second one got no answer, neither at once nor after the edit
  // had finished.
  EXPECT_EQ(sim_->GetCounters().aliveAnswers, 1);
}

TEST_F(CommEndToEnd, AfterAGeneralFailureNothingIsPostedUntilTheNextConnect) {
  StartSim({});
  ASSERT_EQ(Connect(Rs232c()), 0);
  // The PBX's check-error report about a download data frame names class 1 command 3, which
  // the library does not take as one about the data blocks: the download ends with 175.
  sim_->SetFaults({{EPbxSimFault::ReportCheckError, 0x01, 0x03, 1, 1, 1}});
  std::vector<BYTE> image(10, 1);
  ASSERT_TRUE(comm_->DemandDownLoad(win_.Handle(), 0, 10, image.data(), 10));
  int r = -1;
  EXPECT_EQ(Finish(WM_COMM_DOWNLOAD_ANSWER, [&](int& res) { comm_->AnswerDownLoad(res); }), 175);
  sim_->SetFaults({{EPbxSimFault::Refuse, 0x02, 0x02, 1, 1, 1}});
  ASSERT_TRUE(comm_->DemandEditData(win_.Handle(), {"001S00/X/"}, 0));
  EXPECT_TRUE(win_.Quiet(1.0));
  // The edit did run and its result, 68, can be fetched; what is missing after the general failure
  // is the message. A caller that waits for one would wait in vain until it connects again.
  EXPECT_EQ(comm_->AnswerEditData(r), 0);
  EXPECT_EQ(r, 68);
  comm_->DemandDisConnect(win_.Handle(), 1);
  // Connect waits for its posted answer, so success here also shows that posting has resumed.
  EXPECT_EQ(Connect(Rs232c()), 0);
}

TEST_F(CommEndToEnd, CommunicationLogMasksThePasswordAndRollsOver) {
  const std::string logs = dir_.Path() + "/logs";
  std::filesystem::create_directories(logs);
  SetDword(kLogKey, "CommLogFlg", 1);
  SetString(kLogKey, "CommLogPath", logs);
  // A small limit makes one logon and disconnect fill more than one file, which the count of files
  // below relies on.
  SetDword(kLogKey, "CommLogLen", 100);
  SetDword(kLogKey, "CommLogDiskLen", 0);
  StartSim({});
  ASSERT_EQ(Connect(Rs232c()), 0);
  comm_->DemandDisConnect(win_.Handle(), 1);
  comm_.reset();  // the log thread writes what is queued and ends
  std::vector<std::vector<BYTE>> records;
  std::size_t files = 0;
  for (const auto& e : std::filesystem::directory_iterator(logs)) {
    ++files;
    std::ifstream in(e.path(), std::ios::binary);
    std::vector<BYTE> bytes((std::istreambuf_iterator<char>(in)), {});
    // A record is 16 leading bytes, the type at offset 16, the data length at 17, three more
    // bytes, then the data: 21 + n bytes in all. The masked logon frame with n = 10 takes 31.
    for (std::size_t at = 0; at + 21 <= bytes.size();) {
      const std::size_t n = bytes[at + 17];
      ASSERT_LE(at + 21 + n, bytes.size());
      // Leaves out the 16 leading bytes and keeps type, length, three bytes and data, so that
      // records can be compared with fixed values.
      records.emplace_back(bytes.begin() + static_cast<std::ptrdiff_t>(at + 16),
                           bytes.begin() + static_cast<std::ptrdiff_t>(at + 21 + n));
      at += 21 + n;
    }
  }
  EXPECT_GT(files, 1u);
  // type 0 (sent), length 10, zeros, then the frame with '*' for the password and check byte.
  const std::vector<BYTE> masked{0, 10, 0, 0, 0, 0x0A, 0x00, 0x01, 0x04, 0x2A, 0x2A, 0x2A, 0x2A, 0x0D, 0x2A};
  EXPECT_NE(std::find(records.begin(), records.end(), masked), records.end());
  // An unmasked frame for comparison. Its last byte is the check byte, the complement of the sum
  // of the others: 0x05 + 0x03 + 0x01 + 0x00 = 0x09, complement 0xF6. In the logon frame that byte
  // depends on the password, so it is masked too.
  const std::vector<BYTE> version{0, 5, 0, 0, 0, 0x05, 0x03, 0x01, 0x00, 0xF6};
  EXPECT_NE(std::find(records.begin(), records.end(), version), records.end());
  for (const auto& rec : records) {
    const std::string text(rec.begin(), rec.end());
    EXPECT_EQ(text.find("1234"), std::string::npos);
  }
}

TEST_F(CommEndToEnd, ShowAndEditRefuseTheJoinedLinesAtTheTextLimitAlike) {
  StartSim(SPbxSimConfig{});
  ASSERT_EQ(Connect(Rs232c()), 0);
  // One character short of the limit plus one more makes exactly the limit, which is already
  // refused; the longest text that can pass is shorter than kCommandTextLimit.
  const std::vector<std::string> atLimit = {std::string(comm::kCommandTextLimit - 1, 'A'), "B"};
  EXPECT_EQ(comm_->DemandShowData(win_.Handle(), atLimit, 0), 0);
  EXPECT_EQ(comm_->DemandEditData(win_.Handle(), atLimit, 0), 0);
  EXPECT_EQ(comm_->DemandShowData(win_.Handle(), {std::string(comm::kCommandTextLimit, 'A')}, 0), 0);
}

TEST_F(CommEndToEnd, Rs232cNeedsDsrAndTheModemDoesNot) {
  CVirtualPortPair pair;
  pair.SetModemStatus(0, MS_CTS_ON);  // the line shows no DSR
  comm_ = std::make_unique<CClsCommunication>();
  // The library works on end A of the pair while the test plays the modem on end B, so what is
  // sent can be read directly.
  comm_->Machine()->SetTestPort(&pair.A());
  int r = -1;
  SVersionInfo v;
  EXPECT_EQ(comm_->DemandConnect(win_.Handle(), Rs232c(), 0), 0);
  EXPECT_EQ(comm_->AnswerConnect(r, v), 0);
  EXPECT_EQ(r, 204);
  // The modem line opens and sends its initialisation; nobody answers it.
  ASSERT_TRUE(comm_->DemandConnect(win_.Handle(), Modem(), 0));
  BYTE buf[64] = {};
  DWORD got = 0;
  ASSERT_EQ(pair.B().Read(buf, sizeof buf, &got, 20000), ERROR_SUCCESS);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), got), "ATZ\r");
  SPosted p;
  ASSERT_TRUE(win_.WaitFor(WM_COMM_CONNECT_ANSWER, p));
  comm_->AnswerConnect(r, v);
  EXPECT_EQ(r, 209);
}

TEST_F(CommEndToEnd, WrongPasswordOverTheModemHangsUpBeforeTheAnswer) {
  StartSim({}, true);
  SConnectInfo info = Modem();
  std::strcpy(info.Password, "4321");
  EXPECT_EQ(Connect(info), 55);
  // Read straight after the connect's answer with no pause, so the escape and the hang-up must be
  // complete before the 55 is posted.
  const SPbxSimCounters c = sim_->GetCounters();
  EXPECT_EQ(c.passwordRefusals, 1);
  EXPECT_EQ(c.escapes, 1);
  EXPECT_GE(c.hangups, 1);
  // The line is closed: the next connect dials again.
  EXPECT_EQ(Connect(Modem()), 0);
  EXPECT_EQ(sim_->GetCounters().dials, 2);
}
