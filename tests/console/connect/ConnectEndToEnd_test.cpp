// The connection side end to end: the real communication library, its threads and serial
// device over a pty (and the modem dialogue) against the PBX simulator: logon and connect,
// refusals, and whole transfers of the system data in both directions with cancel and faults.
#include "tests/comm/CommTestSupport.h"

#include <map>

#include "console/connect/ClsCommunicationLink.h"
#include "console/connect/ClsConnectFiles.h"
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

// Drives the connect sequence and the transfer classes over the real library and a simulated PBX.
// Start must come first: it brings up the simulator and the library, builds link_ on that library
// and gives it to the fake host, so the code under test reaches the simulator through GetLink().
// LogOnAndConnect then has to succeed before a transfer over link_ can. Answers reach a window as
// messages, so waiting means pumping messages until a condition holds or the time runs out. What
// arrived is checked at three places: the host's fields, the simulator's counters and lines, and
// the data block stores.
constexpr DWORD P(int program) { return 0x10000000u + static_cast<DWORD>(program); }

// A window that takes the connect answer for the sequence, as the dialogs do.
class CConnectWindow : public IMessageTarget {
 public:
  explicit CConnectWindow(CClsConnectSequence& sequence) : m_sequence(sequence) {
    m_wnd = RegisterWindow(this);
  }
  // Unregistering here keeps a late answer message from reaching a destroyed window.
  ~CConnectWindow() override { UnregisterWindow(m_wnd); }
  LRESULT HandleMessage(UINT msg, WPARAM, LPARAM) override {
    // OnAnswer's return value is the outcome; storing anything but -1 ends the wait in Connect.
    if (msg == WM_COMM_CONNECT_ANSWER) outcome = m_sequence.OnAnswer(m_wnd);
    return 0;
  }
  // Starts the request and waits for its outcome.
  int Connect(const SConnectInfo& info) {
    // Cleared before each request: with the outcome of an earlier Connect still here, the wait
    // below would end at once.
    outcome = -1;
    const int started = m_sequence.Start(m_wnd, info);
    // A request that did not start brings no answer to wait for, so its code goes straight back.
    if (started != CONNECT_STARTED) return started;
    // -1 means no answer yet, and is also what the caller gets when the time runs out.
    if (!transfertest::PumpUntil([&] { return outcome != -1; }, {}, 30.0)) return -1;
    return outcome;
  }
  HWND m_wnd = 0;
  int outcome = -1;

 private:
  CClsConnectSequence& m_sequence;
};

class ConnectEndToEnd : public CCommFixture {
 protected:
  void Start(SPbxSimConfig config, bool modem = false) {
    // The same version text as host_.dataVersion gets below, so the simulator and the host agree.
    config.versionDetail = "3.000";
    config.linesPath = VRLM_SYSTEM_LINES;
    StartSim(config, modem);
    // The link is built on *comm_, so it has to be made anew after each StartSim; the test that
    // runs over both port kinds relies on this.
    link_ = std::make_unique<CClsCommunicationLink>(*comm_);
    host_.realLink = link_.get();
    host_.dataVersion.SetDataVersionText("3.000");
    ports_ = DefaultPortSettings();
    SetField(ports_.Rs232c.PortName, "COM9");
    SetField(ports_.Modem.Port.PortName, "COM9");
    SetField(ports_.Modem.PhoneNumber, "0-123 456");
  }
  // Logs on at the installer level and connects over the port settings.
  int LogOnAndConnect(int portKind, const char* password = "1234") {
    // INST is the fake host's installer code, so the check yields the installer level, 1.
    host_.SetLevel(CClsProgrammerCodes::CheckProgrammerCode("INST", host_.userCode, host_.installerCode));
    CClsConnectSequence sequence(host_, kLogonConnectTexts);
    // Declared after the sequence it refers to, so it is destroyed first.
    CConnectWindow window(sequence);
    return window.Connect(CClsConnectSequence::BuildFromPorts(password, portKind, ports_));
  }
  // With `all` set the callers pass no ids; otherwise `ids` names the items to read. `code`
  // receives the runner's detail code besides the returned outcome.
  int Read(CClsDataBlockStore& store, bool all, std::vector<DWORD> ids, int& code) {
    CClsTransferRunner runner(*link_, nullptr);
    SDataGettingRequest request;
    request.store = &store;
    request.allData = all ? TRUE : FALSE;
    request.ids = std::move(ids);
    return runner.RunDataGetting(request, code);
  }

  FakeConnectHost host_;
  std::unique_ptr<CClsCommunicationLink> link_;
  SCommPortSettings ports_;
};

using endtoend::BlockOf;

// Every item that has a show request and lines at the simulator, but those that a read of all
// the data leaves out.
std::vector<DWORD> ItemsWithRequests(const CClsDataBlockStore& table) {
  // The map's keys serve as a sorted set: the many lines of one table, such as 001S00 and 001S05,
  // give one id.
  std::map<DWORD, int> ids;
  for (const std::string& line : transfertest::FixtureLines()) {
    int i1 = 0, i2 = 0;
    // The header is the part before the first "/": "001S05/Lobby/" gives "001S05". The two indexes
    // are required by the call but not used here.
    const DWORD id = CClsProgramLines::ItemIdOfHeader(line.substr(0, line.find('/')), i1, i2);
    if (id != CClsProgramLines::kNoItem && table.GetItemSize(id) > 0 &&
        !CClsProgramLines::GetRequestText(id).empty() && id != P(0) && id != P(599) &&
        id != P(808) && id != P(995) && id != P(999)) {  // the PBX's own, not stored
      ids[id] = 1;
    }
  }
  std::vector<DWORD> out;
  for (const auto& [id, one] : ids) out.push_back(id);
  return out;
}

}  // namespace

TEST_F(ConnectEndToEnd, LogOnAtInstallerLevelAndConnectOverRs232cAndModem) {
  for (bool modem : {false, true}) {
    Start(SPbxSimConfig{}, modem);
    EXPECT_EQ(LogOnAndConnect(modem ? 2 : 0), CONNECT_SUCCEEDED) << modem;
    EXPECT_EQ(host_.level, 1);
    EXPECT_EQ(host_.mode, 5);
    // The host's kind is one above the port kind passed in: 0 gives 1, and 2 gives 3.
    EXPECT_EQ(host_.connectionKind, modem ? 3 : 1);
    EXPECT_STREQ(host_.identity.GetRomVersion(), "VRLMD420V010");
    EXPECT_TRUE(host_.messages.empty());
    EXPECT_EQ(sim_->GetCounters().logons, 1);
    if (modem) {
      EXPECT_GE(sim_->GetCounters().dials, 1);
    }
    // The round's connection, simulator and library are taken down here, since the next Start sets
    // up new ones in the same fixture.
    comm_->DemandDisConnect(0, 1);
    sim_->Stop();
    comm_.reset();
  }
}

TEST_F(ConnectEndToEnd, AWrongPasswordLetsTheUserTypeItAgain) {
  Start(SPbxSimConfig{});
  CClsConnectSequence sequence(host_, kLoginPbxConnectTexts);
  CConnectWindow window(sequence);
  EXPECT_EQ(window.Connect(CClsConnectSequence::BuildFromPorts("9999", 0, ports_)), CONNECT_PASSWORD);
  ASSERT_EQ(host_.messages.size(), 1u);
  // The fake host has no text of its own for 12056, so it returns "T" and the number.
  EXPECT_EQ(host_.messages[0].text, "T12056");
  EXPECT_EQ(host_.messages[0].code, "00373402");
  // The same sequence and window are used again, which shows that a refused password leaves the
  // sequence ready for another start.
  EXPECT_EQ(window.Connect(CClsConnectSequence::BuildFromPorts("1234", 0, ports_)), CONNECT_SUCCEEDED);
  EXPECT_EQ(host_.mode, 5);
  EXPECT_EQ(sim_->GetCounters().passwordRefusals, 1);
}

TEST_F(ConnectEndToEnd, APbxOfTheOtherKindIsRefused) {
  SPbxSimConfig config;
  // The fake host's pbxType is 1, so a simulator of kind 2 does not match it.
  config.pbxKind = 2;
  Start(config);
  EXPECT_EQ(LogOnAndConnect(0), CONNECT_REJECTED);
  ASSERT_EQ(host_.messages.size(), 1u);
  EXPECT_EQ(host_.messages[0].text, "T11933");
  EXPECT_EQ(host_.messages[0].code, "01213508");
  EXPECT_EQ(host_.mode, 1);
  // The field starts at -1, so 0 proves that the sequence wrote it on the refusal.
  EXPECT_EQ(host_.connectionKind, 0);
  // The connection was taken down again.
  EXPECT_TRUE(transfertest::PumpUntil([&] { return sim_->GetCounters().disconnects == 1; }, {}, 10.0));
}

TEST_F(ConnectEndToEnd, ReadAllChangeAFewWriteBackAndReadAgain) {
  Start(SPbxSimConfig{});
  ASSERT_EQ(LogOnAndConnect(0), CONNECT_SUCCEEDED);
  CClsDataBlockStore store;
  // A size table must be chosen before items are stored or sized. Table 2 is the larger: item 441,
  // for example, has no size in table 1.
  store.SelectSizeTable(2);
  int code = -1;
  ASSERT_EQ(Read(store, true, {}, code), kTransferDone) << code;
  const std::vector<DWORD> items = ItemsWithRequests(store);
  // Guards the loop below, which would pass without checking anything if the list were empty.
  ASSERT_GT(items.size(), 300u);
  for (DWORD id : items) EXPECT_EQ(store.HasItem(id), 1) << std::hex << id;
  EXPECT_EQ(sim_->GetCounters().lastShowParameter, 1);

  // New values for three items, made from reply lines as a screen would set them.
  CClsDataBlockStore changed;
  changed.SelectSizeTable(2);
  for (DWORD id : {P(103), P(2), P(1)}) {
    // The whole block is copied first because a reply line replaces a single entry: 001S05 changes
    // the 32 bytes from offset 160, and the other entries must keep the values read.
    const std::vector<BYTE> b = BlockOf(store, id);
    EXPECT_EQ(changed.SetItem(id, b.data(), static_cast<int>(b.size())), 1);
  }
  const std::vector<DWORD> ids = {P(103), P(2), P(1)};
  for (const char* line : {"103S/12/", "002S/Fax 21/", "001S05/Lobby/"}) {
    // Passing `ids` as the request list makes a line of any other item be refused.
    ASSERT_EQ(CClsProgramLines::TakeReplyLine(line, changed, false, &ids, 0), CClsProgramLines::REPLY_TAKEN);
  }
  std::vector<std::vector<BYTE>> blocks;
  ASSERT_EQ(endtoend::WriteItems(*link_, store, changed, ids, blocks, code), kTransferDone) << code;
  std::string line;
  ASSERT_TRUE(sim_->GetLine("103S", line));
  EXPECT_EQ(line, "103S/12/");
  ASSERT_TRUE(sim_->GetLine("001S05", line));
  EXPECT_EQ(line, "001S05/Lobby/");
  ASSERT_TRUE(sim_->GetLine("002S", line));
  EXPECT_EQ(line, "002S/Fax 21/");

  CClsDataBlockStore again;
  again.SelectSizeTable(2);
  ASSERT_EQ(Read(again, false, ids, code), kTransferDone) << code;
  // blocks[i] belongs to ids[i], as WriteItems appends the blocks in the order of ids.
  for (std::size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(BlockOf(again, ids[i]), blocks[i]) << i;
}

TEST_F(ConnectEndToEnd, CancelAndALinkFaultLeaveOnlyWholeItems) {
  SPbxSimConfig config;
  Start(config);
  ASSERT_EQ(LogOnAndConnect(0), CONNECT_SUCCEEDED);
  CClsDataBlockStore reference;
  reference.SelectSizeTable(2);
  int code = -1;
  ASSERT_EQ(Read(reference, true, {}, code), kTransferDone);
  // An item stored from part of its lines would differ from the complete read, so equal blocks
  // show that it is whole. Items missing from the store are no error here.
  auto wholeItemsOnly = [&](const CClsDataBlockStore& store, const char* what) {
    for (int i = 0; i < store.GetCount(); ++i) {
      const DWORD id = store.GetIdAt(i);
      EXPECT_EQ(BlockOf(store, id), BlockOf(reference, id)) << what << " " << std::hex << id;
    }
  };

  // Cancel during a read of all the data, a third of the way.
  {
    CClsDataBlockStore store;
    store.SelectSizeTable(2);
    // The getter is used directly because Read keeps its runner to itself and offers no way to
    // cancel.
    CClsDataGetter getter(*link_, 5, 0);
    SDataGettingRequest request;
    request.store = &store;
    request.allData = TRUE;
    getter.Setup(request);
    getter.onProgress = [&](int position) {
      // Cancel is called from inside the getter's own progress report, and again for any later
      // report above 300.
      if (position > 300) getter.Cancel();
    };
    ASSERT_EQ(getter.Start(), 1);
    ASSERT_TRUE(transfertest::PumpUntil([&] { return getter.IsFinished(); }, {}, 60.0));
    EXPECT_EQ(getter.GetResult(), kTransferCancelled);
    // The two bounds show that the cancel fell in the middle: some items were already stored, but
    // fewer than a complete read gives.
    EXPECT_GT(store.GetCount(), 10);
    EXPECT_LT(store.GetCount(), reference.GetCount());
    wholeItemsOnly(store, "cancel");
  }
  // The link fails in the middle of a read: the show blocks stop coming.
  {
    SPbxSimFault fault;
    fault.kind = EPbxSimFault::Drop;
    fault.frameClass = 0x02;
    fault.command = 0x13;
    fault.nth = 20;
    fault.times = 0;
    // Set only now, so that the reference read and the cancelled read ran without it. Earlier show
    // blocks still get through, which is why the store is expected to hold some items.
    sim_->SetFaults({fault});
    CClsDataBlockStore store;
    store.SelectSizeTable(2);
    EXPECT_EQ(Read(store, true, {}, code), kTransferFailed);
    EXPECT_NE(code, 0);
    EXPECT_GT(store.GetCount(), 0);
    wholeItemsOnly(store, "fault");
  }
}
