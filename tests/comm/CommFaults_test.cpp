// Faults injected by the PBX simulator, one occurrence at a time (the Nth frame of a kind, for
// N = 1, 2, ... until no fault fires): every run either ends as without the fault or reports
// one of the library's result codes, and never hangs.
#include "tests/comm/CommTestSupport.h"

#include "comm/ClsFrameCodec.h"
#include "platform/serial/PtyPair.h"

#include <atomic>
#include <thread>

using namespace commtest;

namespace {

const char* FaultName(EPbxSimFault f) {
  switch (f) {
    case EPbxSimFault::Drop: return "drop";
    case EPbxSimFault::Corrupt: return "corrupt";
    case EPbxSimFault::BadCheck: return "bad check";
    case EPbxSimFault::BadLength: return "bad length";
    case EPbxSimFault::WrongBlockNumber: return "wrong block number";
    case EPbxSimFault::WrongBlockKind: return "wrong block kind";
    case EPbxSimFault::Refuse: return "refuse";
    case EPbxSimFault::NoAnswer: return "no answer";
    case EPbxSimFault::ReportCheckError: return "PBX check-error report";
    case EPbxSimFault::ReportLengthError: return "PBX length-error report";
    default: return "other";
  }
}

}  // namespace

class CommFaults : public CCommFixture {
 protected:
  void SetUp() override {
    CCommFixture::SetUp();
    // Shorter answer time-outs (5 s of the scaled clock) keep the time-out paths quick.
    SetDword(kCommKey, "CommTimeOutRs232c", 500);
  }
};

// Show blocks arriving broken are asked for again (error report or acknowledge) and the data
// comes complete.
TEST_F(CommFaults, ShowBlockFaultsAreRecovered) {
  SPbxSimConfig config;
  config.lines = ManyLines(40);
  StartSim(config);
  ASSERT_EQ(Connect(Rs232c()), 0);
  const std::vector<std::string> all = sim_->GetLines();
  for (EPbxSimFault kind : {EPbxSimFault::Corrupt, EPbxSimFault::BadCheck, EPbxSimFault::BadLength,
                            EPbxSimFault::WrongBlockNumber, EPbxSimFault::WrongBlockKind, EPbxSimFault::Drop}) {
    for (int nth = 1;; ++nth) {
      sim_->SetFaults({{kind, 0x02, 0x13, nth, 1, 1}});
      sim_->ResetCounters();
      std::vector<std::string> lines;
      const int r = Show({}, lines);
      const int fired = sim_->GetCounters().faultsFired;
      EXPECT_EQ(r, 0) << FaultName(kind) << " at block " << nth;
      EXPECT_EQ(lines, all) << FaultName(kind) << " at block " << nth;
      if (fired == 0) break;
      ASSERT_LT(nth, 40);
    }
  }
}

// Faults on single answers and on the console's frames: recovered by a resend, or the request
// ends with the step's result code.
TEST_F(CommFaults, AnswerFaultsAreRecoveredOrReported) {
  struct {
    EPbxSimFault kind;
    BYTE cls;
    BYTE cmd;
    int value;
    int edit;    // result of an edit under the fault
    int memory;  // result of a memory read under the fault
  } cases[] = {
      // First, while the PBX has sent no answer of these kinds yet: the console's frame is lost,
      // the PBX has nothing to send again, the check-error reports after each time-out go
      // unanswered and the time-out is reported.
      {EPbxSimFault::NoAnswer, PBXSIM_ANY, PBXSIM_ANY, 1, 73, 130},
      {EPbxSimFault::Drop, 0x02, 0x02, 1, 0, 0},
      {EPbxSimFault::Corrupt, 0x05, 0x02, 1, 0, 0},
      {EPbxSimFault::BadCheck, PBXSIM_ANY, PBXSIM_ANY, 1, 0, 0},
      {EPbxSimFault::BadLength, PBXSIM_ANY, PBXSIM_ANY, 1, 0, 0},
      {EPbxSimFault::Refuse, PBXSIM_ANY, PBXSIM_ANY, 1, 68, 125},
      {EPbxSimFault::ReportCheckError, PBXSIM_ANY, PBXSIM_ANY, 1, 0, 0},
      {EPbxSimFault::ReportLengthError, PBXSIM_ANY, PBXSIM_ANY, 1, 0, 0},
  };
  StartSim({});
  ASSERT_EQ(Connect(Rs232c()), 0);
  for (const auto& c : cases) {
    sim_->SetFaults({{c.kind, c.cls, c.cmd, 1, 1, c.value}});
    ASSERT_TRUE(comm_->DemandEditData(win_.Handle(), {"001S05/EDITED/"}, 0));
    EXPECT_EQ(Finish(WM_COMM_EDITDATA_ANSWER, [&](int& r) { comm_->AnswerEditData(r); }), c.edit)
        << FaultName(c.kind);
    sim_->SetFaults({{c.kind, c.cls, c.cmd, 1, 1, c.value}});
    BYTE data[COMM_MEMORY_DATA_SIZE];
    ASSERT_TRUE(comm_->DemandMemoryRead(win_.Handle(), 0x40, 8));
    EXPECT_EQ(Finish(WM_COMM_MEMORYREAD_ANSWER, [&](int& r) { comm_->AnswerMemoryRead(r, data); }), c.memory)
        << FaultName(c.kind);
    if (c.memory == 0) {
      EXPECT_EQ(data[0], 0x40) << FaultName(c.kind);
    }
  }
}

// During the logon: a lost answer is asked for again, a lost wake answer ends the connect.
TEST_F(CommFaults, LogonFaults) {
  struct {
    const char* name;
    SPbxSimFault fault;
    int result;
  } cases[] = {
      {"password answer dropped", {EPbxSimFault::Drop, 0x00, 0x02, 1, 1, 1}, 0},
      {"version answer with bad check", {EPbxSimFault::BadCheck, 0x03, 0x02, 1, 1, 1}, 0},
      {"version answer dropped", {EPbxSimFault::Drop, 0x03, 0x02, 1, 1, 1}, 0},
      {"PBX reports the password frame", {EPbxSimFault::ReportCheckError, 0x00, 0x01, 1, 1, 1}, 0},
      {"PBX reports every password frame", {EPbxSimFault::ReportLengthError, 0x00, 0x01, 1, 0, 1}, 56},
      {"wake answer dropped", {EPbxSimFault::Drop, 0x00, 0x00, 1, 1, 1}, 54},
      {"version never answered", {EPbxSimFault::NoAnswer, 0x03, 0x01, 1, 0, 1}, 66},
  };
  for (const auto& c : cases) {
    SPbxSimConfig config;
    config.faults = {c.fault};
    StartSim(config);
    EXPECT_EQ(Connect(Rs232c()), c.result) << c.name;
    comm_->DemandDisConnect(win_.Handle(), 1);
    sim_->Stop();
  }
}

// A download whose blocks meet faults: resent, or ended with the download's result code.
TEST_F(CommFaults, DownloadFaults) {
  StartSim({});
  ASSERT_EQ(Connect(Rs232c()), 0);
  std::vector<BYTE> image(600);
  for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<BYTE>(i * 31);
  WORD sum = 0;
  for (BYTE b : image) sum = static_cast<WORD>(sum + b);
  for (EPbxSimFault kind : {EPbxSimFault::BadCheck, EPbxSimFault::WrongBlockNumber, EPbxSimFault::Drop}) {
    for (int nth = 1;; ++nth) {
      sim_->SetFaults({{kind, 0x01, 0x04, nth, 1, 1}});
      sim_->ResetCounters();
      ASSERT_TRUE(comm_->DemandDownLoad(win_.Handle(), 0, static_cast<DWORD>(image.size()), image.data(), sum));
      SPosted p;
      ASSERT_TRUE(win_.WaitFor(WM_COMM_DOWNLOAD_ANSWER, p)) << FaultName(kind) << " " << nth;
      int r = -1;
      comm_->AnswerDownLoad(r);
      EXPECT_EQ(r, 0) << FaultName(kind) << " at block " << nth;
      EXPECT_EQ(sim_->GetDownloadImage(), std::vector<std::uint8_t>(image.begin(), image.end()));
      if (sim_->GetCounters().faultsFired == 0) break;
      ASSERT_LT(nth, 10);
    }
  }
}

TEST_F(CommFaults, WithoutRetriesTheFirstPbxReportEndsTheRequest) {
  SetDword(kCommKey, "CommRetryMax", 0);
  StartSim({});
  ASSERT_EQ(Connect(Rs232c()), 0);
  sim_->SetFaults({{EPbxSimFault::ReportCheckError, 0x02, 0x01, 1, 1, 1}});
  ASSERT_TRUE(comm_->DemandEditData(win_.Handle(), {"001S00/X/"}, 0));
  EXPECT_EQ(Finish(WM_COMM_EDITDATA_ANSWER, [&](int& r) { comm_->AnswerEditData(r); }), 70);
  EXPECT_EQ(sim_->GetReceivedCount(0x02, 0x01), 1);
}

TEST_F(CommFaults, ModemCarrierLostDuringARequest) {
  StartSim({}, true);
  ASSERT_EQ(Connect(Modem()), 0);
  sim_->SetFaults({{EPbxSimFault::NoCarrier, 0x02, 0x11, 1, 1, 1}});
  std::vector<std::string> lines;
  EXPECT_EQ(Show({}, lines), 175);
  comm_->DemandDisConnect(win_.Handle(), 1);
  EXPECT_EQ(sim_->GetCounters().escapes, 0);
}

// An answer that is refused every time it comes (for its length or its check byte) is asked for
// again at most CommRetryMax times, and the request ends with the refusal's own code, not with
// the time-out after a flood of reports.
TEST_F(CommFaults, AnswerRefusedEveryTimeEndsAfterTheRetries) {
  SetDword(kCommKey, "CommTimeOutRs232c", 3000);  // the retries end well inside the time-out
  struct {
    const char* name;
    EPbxSimFault kind;
    BYTE cls;
    BYTE cmd;
    int result;
  } cases[] = {
      {"version answer of a bad length", EPbxSimFault::BadLength, 0x03, 0x02, 64},
      {"edit answer with a bad check byte", EPbxSimFault::BadCheck, 0x02, 0x02, 72},
      {"memory read answer of a bad length", EPbxSimFault::BadLength, 0x05, 0x02, 128},
  };
  StartSim({});
  for (const auto& c : cases) {
    ASSERT_EQ(Connect(Rs232c()), 0) << c.name;
    sim_->SetFaults({{c.kind, c.cls, c.cmd, 1, 0, 1}});
    sim_->ResetCounters();
    int r = -1;
    if (c.cls == 0x03) {
      ASSERT_TRUE(comm_->DemandVersion(win_.Handle()));
      SPosted p;
      ASSERT_TRUE(win_.WaitFor(WM_COMM_CONNECT_ANSWER, p)) << c.name;
      SVersionInfo v;
      comm_->AnswerConnect(r, v);
    } else if (c.cls == 0x02) {
      ASSERT_TRUE(comm_->DemandEditData(win_.Handle(), {"001S05/EDITED/"}, 0));
      r = Finish(WM_COMM_EDITDATA_ANSWER, [&](int& x) { comm_->AnswerEditData(x); });
    } else {
      BYTE data[COMM_MEMORY_DATA_SIZE];
      ASSERT_TRUE(comm_->DemandMemoryRead(win_.Handle(), 0x40, 8));
      r = Finish(WM_COMM_MEMORYREAD_ANSWER, [&](int& x) { comm_->AnswerMemoryRead(x, data); });
    }
    EXPECT_EQ(r, c.result) << c.name;
    const SPbxSimCounters n = sim_->GetCounters();
    EXPECT_EQ(n.lengthReports + n.checkReports, 3) << c.name;
    sim_->SetFaults({});
    comm_->DemandDisConnect(win_.Handle(), 1);
  }
  // A memory read of length 0 could never be answered validly: refused before anything is sent.
  ASSERT_EQ(Connect(Rs232c()), 0);
  sim_->ResetCounters();
  EXPECT_EQ(comm_->DemandMemoryRead(win_.Handle(), 0x40, 0), 0);
  EXPECT_TRUE(win_.Quiet(0.2));
  EXPECT_EQ(sim_->GetReceivedCount(0x05, 0x01), 0);
}

// The PBX reports the console's frame and leaves the start of a broken frame on the line: the
// receive buffer is emptied before the resend, so the answer to the resend is read at once and
// not appended to the leftover (which would hold it until the time-out).
TEST_F(CommFaults, LeftoverOfAReportedExchangeIsNotTakenForTheNextAnswer) {
  SetDword(kCommKey, "CommTimeOutRs232c", 3000);
  StartSim({});
  ASSERT_EQ(Connect(Rs232c()), 0);
  sim_->SetFaults({{EPbxSimFault::ReportWithLeftover, 0x02, 0x01, 1, 1, 1}});
  sim_->ResetCounters();
  ASSERT_TRUE(comm_->DemandEditData(win_.Handle(), {"001S05/EDITED/"}, 0));
  EXPECT_EQ(Finish(WM_COMM_EDITDATA_ANSWER, [&](int& r) { comm_->AnswerEditData(r); }), 0);
  EXPECT_EQ(sim_->GetCounters().faultsFired, 1);
  EXPECT_EQ(sim_->GetReceivedCount(0x02, 0x01), 2);
  EXPECT_EQ(sim_->GetCounters().checkReports, 0);  // no time-out came between
}

// A PBX frame whose length byte is 1 to 4 is shorter than any frame, yet it is one: it reaches
// the frame checks, which refuse it as the answer awaited. The console asks again with its
// length-error reports and ends with that answer's bad-length code after the retries, not with
// "no answer in time" after a time-out per try. The PBX here is the test itself, after the
// simulator did the logon on the same line.
TEST_F(CommFaults, AFrameShorterThanAnyIsRefusedByTheFrameChecks) {
  CPtyPair line;
  ASSERT_EQ(line.Open(), ERROR_SUCCESS);
  sim_ = std::make_unique<CPbxSim>(SPbxSimConfig{});
  ASSERT_EQ(sim_->StartOnPort(line.Master()), PBXSIM_OK);
  setenv("VRLM_COM9", line.SlavePath().c_str(), 1);
  comm_ = std::make_unique<CClsCommunication>();
  ASSERT_EQ(Connect(Rs232c()), 0);
  sim_->Stop();

  const CommFrame shortBlock{0x04, 0x02, 0x13, 0xE6};  // a show block's class and command, check right
  ASSERT_TRUE(comm_->DemandShowData(win_.Handle(), {}, 0));
  std::vector<CommFrame> received;
  std::atomic<bool> ended{false};
  std::thread pbx([&] {
    ISerialPort& port = line.Master();
    std::vector<BYTE> in;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!ended && std::chrono::steady_clock::now() < until) {
      BYTE b[256];
      DWORD got = 0;
      if (port.Read(b, sizeof b, &got, 100) == ERROR_SUCCESS) in.insert(in.end(), b, b + got);
      while (!in.empty() && in[0] >= 1 && in.size() >= in[0]) {
        const CommFrame f(in.begin(), in.begin() + in[0]);
        in.erase(in.begin(), in.begin() + in[0]);
        received.push_back(f);
        DWORD written = 0;
        if (f[1] == 0x02 && f[2] == 0x11) {
          const CommFrame accepted = CClsFrameCodec::BuildFrame(0x02, 0x12, std::vector<BYTE>{0}.data(), 1);
          port.Write(accepted.data(), static_cast<DWORD>(accepted.size()), &written, 1000);
        }
        port.Write(shortBlock.data(), static_cast<DWORD>(shortBlock.size()), &written, 1000);
      }
    }
  });
  int r = -1;
  for (;;) {
    SPosted p;
    if (!win_.WaitFor(WM_COMM_SHOWDATA_ANSWER, p)) break;
    std::vector<std::string> lines;
    comm_->AnswerShowData(r, lines, static_cast<long>(p.lParam));
    if (p.wParam != 0 || r != 0) break;
  }
  ended = true;
  pbx.join();
  EXPECT_EQ(r, 90);
  // The show request, then one length-error report naming the show block per retry.
  const CommFrame report = CClsFrameCodec::BuildLengthErr(0x02, 0x13);
  ASSERT_EQ(received.size(), 4u);
  for (std::size_t i = 1; i < received.size(); ++i) EXPECT_EQ(received[i], report) << i;
}
