// The whole USB road: the console's connection side and the real communication library, which
// loads the USB access library from the system folder, which reaches the main unit's driver on
// the kernel stand-in, which drives the simulated USB PBX on the simulated bus.
#include "tests/comm/CommTestSupport.h"
#include "tests/driver/DriverTestSupport.h"

#include <sys/mman.h>

#include <map>

#include "console/connect/ClsCommunicationLink.h"
#include "console/connect/ClsConnectSequence.h"
#include "console/connect/ClsDataGetter.h"
#include "console/connect/ClsProgramLines.h"
#include "console/connect/ClsProgrammerCodes.h"
#include "console/connect/ClsTransferRunner.h"
#include "console/core/ClsDataBlockStore.h"
#include "tests/console/connect/ConnectFakes.h"
#include "tests/console/connect/EndToEndSupport.h"
#include "tests/console/connect/TransferTestSupport.h"

using namespace commtest;

namespace {

const bool kTable = [] {
  setenv("VRLM_USB_BUS", "none", 1);  // only the simulated devices of the test
  static const std::string name = "vrlm-usbe2e-" + std::to_string(getpid());
  setenv("VRLM_USB_TABLE", name.c_str(), 1);
  std::atexit([] { shm_unlink(("/" + name).c_str()); });
  return true;
}();

constexpr DWORD P(int program) { return 0x10000000u + static_cast<DWORD>(program); }
constexpr int kPortUsb = 1;

class CConnectWindow : public IMessageTarget {
 public:
  explicit CConnectWindow(CClsConnectSequence& sequence) : m_sequence(sequence) { m_wnd = RegisterWindow(this); }
  ~CConnectWindow() override { UnregisterWindow(m_wnd); }
  LRESULT HandleMessage(UINT msg, WPARAM, LPARAM) override {
    if (msg == WM_COMM_CONNECT_ANSWER) outcome = m_sequence.OnAnswer(m_wnd);
    return 0;
  }
  int Connect(const SConnectInfo& info) {
    outcome = -1;
    const int started = m_sequence.Start(m_wnd, info);
    if (started != CONNECT_STARTED) return started;
    if (!transfertest::PumpUntil([&] { return outcome != -1; }, {}, 30.0)) return -1;
    return outcome;
  }
  HWND m_wnd = 0;
  int outcome = -1;

 private:
  CClsConnectSequence& m_sequence;
};

using endtoend::BlockOf;

class UsbEndToEnd : public CCommFixture {
 protected:
  void SetUp() override {
    CCommFixture::SetUp();
    ASSERT_TRUE(kTable);
    std::filesystem::copy_file(VRLM_USB_LIBRARY, dir_.Path() + "/system/libVRQDNUSB.so",
                               std::filesystem::copy_options::overwrite_existing);
    LmUsbMuLoad();
    SPbxSimConfig config;
    config.versionDetail = "3.000";
    config.linesPath = VRLM_SYSTEM_LINES;
    sim_ = std::make_unique<CPbxSim>(config);
    SPbxSimUsbConfig usb;
    usb.instance = drivertest::NextInstance();
    unit_ = std::make_shared<CPbxSimUsb>(usb);
    ASSERT_EQ(unit_->AttachPbx(*sim_), PBXSIM_OK);
    NTSTATUS started = STATUS_UNSUCCESSFUL;
    ASSERT_NE(unit_->PlugIn(&started), nullptr);
    ASSERT_EQ(started, STATUS_SUCCESS);
    comm_ = std::make_unique<CClsCommunication>();
    link_ = std::make_unique<CClsCommunicationLink>(*comm_);
    host_.realLink = link_.get();
    host_.dataVersion.SetDataVersionText("3.000");
    ports_ = DefaultPortSettings();
  }
  void TearDown() override {
    if (comm_) comm_->DemandDisConnect(0, 1);
    link_.reset();
    comm_.reset();
    unit_->Unplug();
    sim_.reset();
  }
  int LogOnAndConnect() {
    host_.SetLevel(CClsProgrammerCodes::CheckProgrammerCode("INST", host_.userCode, host_.installerCode));
    CClsConnectSequence sequence(host_, kLogonConnectTexts);
    CConnectWindow window(sequence);
    return window.Connect(CClsConnectSequence::BuildFromPorts("1234", kPortUsb, ports_));
  }
  int Read(CClsDataBlockStore& store, bool all, std::vector<DWORD> ids, int& code) {
    CClsTransferRunner runner(*link_, nullptr);
    SDataGettingRequest request;
    request.store = &store;
    request.allData = all ? TRUE : FALSE;
    request.ids = std::move(ids);
    return runner.RunDataGetting(request, code);
  }

  // A read of all the data; a failure may already be handed over with the first answer (the
  // one that only says the blocks begin), so every answer's result counts. A line that broke
  // after the connect's answer was read reports so once, with a second connect answer: the
  // library posts nothing after that report (not even the answer of a request it took later),
  // so the report ends the read as the failure it is.
  int ShowAll(std::vector<std::string>& lines) {
    lines.clear();
    if (!comm_->DemandShowData(win_.Handle(), {}, 0)) return -2;
    for (;;) {
      SPosted p;
      if (!win_.Next(p)) return -1;
      if (p.message == WM_COMM_CONNECT_ANSWER) return COMM_ERR_COMMUNICATION;
      if (p.message != WM_COMM_SHOWDATA_ANSWER) continue;
      int result = -3;
      std::vector<std::string> got;
      const int ok = comm_->AnswerShowData(result, got, p.wParam == 0 ? 0 : static_cast<long>(p.lParam));
      if (ok && p.wParam != 0) lines.insert(lines.end(), got.begin(), got.end());
      if (p.wParam == 2 || result != 0) return result;
    }
  }

  std::shared_ptr<CPbxSimUsb> unit_;
  FakeConnectHost host_;
  std::unique_ptr<CClsCommunicationLink> link_;
  SCommPortSettings ports_;
};

}  // namespace

TEST_F(UsbEndToEnd, ConnectLogOnShowEditAndDisconnect) {
  ASSERT_EQ(LogOnAndConnect(), CONNECT_SUCCEEDED);
  EXPECT_EQ(host_.mode, 5);
  EXPECT_STREQ(host_.identity.GetRomVersion(), "VRLMD420V010");
  EXPECT_TRUE(host_.messages.empty());
  EXPECT_EQ(sim_->GetCounters().logons, 1);
  EXPECT_GE(sim_->GetCounters().versions, 1);

  CClsDataBlockStore store;
  store.SelectSizeTable(2);
  int code = -1;
  const std::vector<DWORD> ids = {P(103), P(2), P(1)};
  ASSERT_EQ(Read(store, false, ids, code), kTransferDone) << code;
  for (DWORD id : ids) EXPECT_EQ(store.HasItem(id), 1) << std::hex << id;

  CClsDataBlockStore changed;
  changed.SelectSizeTable(2);
  for (DWORD id : ids) {
    const std::vector<BYTE> b = BlockOf(store, id);
    EXPECT_EQ(changed.SetItem(id, b.data(), static_cast<int>(b.size())), 1);
  }
  for (const char* line : {"103S/12/", "002S/Fax 21/", "001S05/Lobby/"}) {
    ASSERT_EQ(CClsProgramLines::TakeReplyLine(line, changed, false, &ids, 0), CClsProgramLines::REPLY_TAKEN);
  }
  std::vector<std::vector<BYTE>> blocks;
  ASSERT_EQ(endtoend::WriteItems(*link_, store, changed, ids, blocks, code), kTransferDone) << code;
  std::string line;
  ASSERT_TRUE(sim_->GetLine("001S05", line));
  EXPECT_EQ(line, "001S05/Lobby/");
  ASSERT_TRUE(sim_->GetLine("002S", line));
  EXPECT_EQ(line, "002S/Fax 21/");

  comm_->DemandDisConnect(0, 1);
  EXPECT_TRUE(transfertest::PumpUntil([&] { return sim_->GetCounters().disconnects == 1; }, {}, 10.0));
}

TEST_F(UsbEndToEnd, AWholeTransferFromThePbx) {
  ASSERT_EQ(LogOnAndConnect(), CONNECT_SUCCEEDED);
  CClsDataBlockStore store;
  store.SelectSizeTable(2);
  int code = -1;
  ASSERT_EQ(Read(store, true, {}, code), kTransferDone) << code;
  EXPECT_GT(store.GetCount(), 300);
  EXPECT_EQ(sim_->GetCounters().lastShowParameter, 1);
  // Every block the PBX sent came over the segment road and back whole.
  EXPECT_GT(sim_->GetCounters().showBlocks, 100);
  EXPECT_EQ(sim_->GetCounters().badFrames, 0);
}

TEST_F(UsbEndToEnd, UnplugDuringATransferEndsWithTheCommunicationErrorAndWholeItemsOnly) {
  ASSERT_EQ(LogOnAndConnect(), CONNECT_SUCCEEDED);
  CClsDataBlockStore reference;
  reference.SelectSizeTable(2);
  int code = -1;
  ASSERT_EQ(Read(reference, true, {}, code), kTransferDone);

  CClsDataBlockStore store;
  store.SelectSizeTable(2);
  CClsDataGetter getter(*link_, 5, 0);
  SDataGettingRequest request;
  request.store = &store;
  request.allData = TRUE;
  getter.Setup(request);
  bool unplugged = false;
  getter.onProgress = [&](int position) {
    if (position > 200 && !unplugged) {
      unplugged = true;
      unit_->Unplug();
    }
  };
  ASSERT_EQ(getter.Start(), 1);
  ASSERT_TRUE(transfertest::PumpUntil([&] { return getter.IsFinished(); }, {}, 60.0));
  EXPECT_TRUE(unplugged);
  EXPECT_EQ(getter.GetResult(), kTransferFailed);
  EXPECT_EQ(getter.GetResultCode(), COMM_ERR_COMMUNICATION);  // the library's general failure
  EXPECT_GT(store.GetCount(), 0);
  EXPECT_LT(store.GetCount(), reference.GetCount());
  for (int i = 0; i < store.GetCount(); ++i) {
    const DWORD id = store.GetIdAt(i);
    EXPECT_EQ(BlockOf(store, id), BlockOf(reference, id)) << std::hex << id;
  }
  // The device is gone: a new connection finds no PBX.
  comm_->DemandDisConnect(0, 1);
  EXPECT_NE(LogOnAndConnect(), CONNECT_SUCCEEDED);
}

// One fault of the bulk pipes at a time (the Nth transfer, N = 1, 2, ... until none fires):
// every run of connect and read either ends as without the fault or with one of the library's
// result codes, and never hangs.
TEST_F(UsbEndToEnd, PipeFaultsEndInTheDataOrACleanError) {
  sim_->SetLines(ManyLines(12));
  const std::vector<std::string> all = sim_->GetLines();
  SConnectInfo info = Rs232c();
  info.ConnectKind = 0;
  link_.reset();
  // HoldOut: the unit stops taking data at the nth write; the write ends by its time-out.
  for (EPbxSimUsbFault kind : {EPbxSimUsbFault::StallIn, EPbxSimUsbFault::StallOut, EPbxSimUsbFault::CorruptIn,
                               EPbxSimUsbFault::HoldOut}) {
    int failures = 0;
    for (int nth = 1;; ++nth) {
      // Each run with a library of its own: nothing of an earlier run reaches this one.
      comm_.reset();
      while (!win_.Quiet(0.02)) {
      }
      comm_ = std::make_unique<CClsCommunication>();
      unit_->SetFault(kind, nth);
      std::vector<std::string> lines;
      int r = Connect(info);
      if (r >= 0 && r <= 2) r = ShowAll(lines);
      ASSERT_NE(r, -1) << int(kind) << " at " << nth;  // no answer at all: a hang
      if (r == 0) EXPECT_EQ(lines, all) << int(kind) << " at " << nth;
      else ++failures;
      comm_->DemandDisConnect(0, 1);
      if (unit_->FaultsFired() == 0) break;
      ASSERT_LT(nth, 400) << int(kind);
    }
    EXPECT_GT(failures, 0) << int(kind);
  }
}
