// The USB access library against the main unit's driver and bare simulated devices: open, close
// and enumeration rules, the shared table's dead owners and lock, sending and receiving.
#include "tests/driver/DriverTestSupport.h"

#include "usb/UsbIds.h"
#include "usb/UsbLibrary.h"
#include "usb/UsbSegment.h"

#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

using namespace drivertest;

namespace {

// Receive polls run at a twentieth; the table is this test process's own.
const bool kEnvironment = [] {
  setenv("VRLM_USB_BUS", "none", 1);  // only the simulated devices of the test
  setenv("VRLM_CLOCK_SCALE", "0.05", 1);
  static const std::string name = "vrlm-usbtest-" + std::to_string(getpid());
  setenv("VRLM_USB_TABLE", name.c_str(), 1);
  std::atexit([] { shm_unlink(("/" + name).c_str()); });
  return true;
}();

const char* const kMainUnit = kUsbHardwareIds[3];
const char* const kSecondId = kUsbHardwareIds[1];

using Bytes = std::vector<std::uint8_t>;

struct SCallbacks {
  std::mutex lock;
  std::condition_variable changed;
  std::vector<Bytes> messages;
  std::vector<int> errors;
  void Clear() {
    std::lock_guard<std::mutex> lk(lock);
    messages.clear();
    errors.clear();
  }
  template <typename Pred>
  bool WaitFor(Pred pred) {
    std::unique_lock<std::mutex> lk(lock);
    return changed.wait_for(lk, std::chrono::seconds(10), pred);
  }
};
SCallbacks g_cb;

void OnReceive(int, const unsigned char* data, int length, int error, int) {
  {
    std::lock_guard<std::mutex> lk(g_cb.lock);
    if (error) g_cb.errors.push_back(error);
    else g_cb.messages.emplace_back(data, data + length);
  }
  g_cb.changed.notify_all();
}

Bytes Message(std::size_t n) {
  Bytes m(n);
  for (std::size_t i = 0; i < n; ++i) m[i] = static_cast<std::uint8_t>(i * 3 + 1);
  return m;
}

std::vector<Bytes> Segments(const Bytes& m, std::size_t p) {
  std::vector<Bytes> out(UsbSegmentCount(m.size(), p), Bytes(p));
  for (std::size_t i = 0; i < out.size(); ++i) UsbBuildSegment(m.data(), m.size(), p, i, out[i].data());
  return out;
}

SPbxSimUsbConfig WithSerial(const char* serial) {
  SPbxSimUsbConfig c;
  c.serial = serial;
  return c;
}

int SlotsInUse() { return UsbLibrary().table.Shared()->count; }

// A child process that lives until it is killed; or one that is already gone.
pid_t LiveChild() {
  const pid_t pid = fork();
  if (pid == 0) {
    pause();
    _exit(0);
  }
  return pid;
}
pid_t DeadPid() {
  const pid_t pid = fork();
  if (pid == 0) _exit(0);
  waitpid(pid, nullptr, 0);
  return pid;
}

// Puts a slot into the shared table as another process would have left it.
void HoldSlot(int n, pid_t owner, const char* id) {
  CUsbSlotTable& t = UsbLibrary().table;
  ASSERT_TRUE(t.Lock());
  SUsbSharedSlot& s = t.Shared()->slots[n];
  s.Number = n;
  s.OwnerProcessId = owner;
  CopyField(s.HardwareId, id);
  CopyField(s.Manufacturer, "Orvanta");
  CopyField(s.Name, "VR-LMD420_0009");
  t.Shared()->inUse[n] = 1;
  ++t.Shared()->count;
  t.Unlock();
}

class VrqdnUsb : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(kEnvironment && kClockScaled);
    ASSERT_TRUE(UsbLibrary().table.Attached());
    ASSERT_EQ(SlotsInUse(), 0);
    g_cb.Clear();
  }
  void TearDown() override { EXPECT_EQ(SlotsInUse(), 0); }
};

}  // namespace

TEST_F(VrqdnUsb, EnumerationListsDevicesSortedAndHeldOnesFromTheTable) {
  int count = -1;
  char** makers = nullptr;
  char** names = nullptr;
  EXPECT_EQ(VRQDNUSB_EnumPBX("USB\\VID_0A5A&PID_9999", &count, &makers, &names), 1);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(VRQDNUSB_EnumPBX(kMainUnit, nullptr, &makers, &names), 1);
  EXPECT_EQ(VRQDNUSB_EnumPBX(kMainUnit, &count, &makers, &names), 0);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(makers, nullptr);
  EXPECT_EQ(names, nullptr);

  CPlugged b(WithSerial("0002")), a(WithSerial("0001")), c(WithSerial(""));
  ASSERT_EQ(b.PlugIn(), STATUS_SUCCESS);
  ASSERT_EQ(a.PlugIn(), STATUS_SUCCESS);
  ASSERT_EQ(c.PlugIn(), STATUS_SUCCESS);
  const std::vector<std::string> expected = {"VR-LMD420", "VR-LMD420_0001", "VR-LMD420_0002"};
  for (bool holdOne : {false, true}) {
    int handle = 0;
    char name[128] = "VR-LMD420_0002";
    if (holdOne) {
      ASSERT_EQ(VRQDNUSB_Open(kMainUnit, OnReceive, &handle, nullptr, name), 0);
    }
    ASSERT_EQ(VRQDNUSB_EnumPBX(kMainUnit, &count, &makers, &names), 0);
    ASSERT_EQ(count, 3);
    for (int i = 0; i < 3; ++i) {
      EXPECT_STREQ(makers[i], "Orvanta");
      EXPECT_EQ(names[i], expected[static_cast<std::size_t>(i)]) << holdOne;
    }
    VRQDNUSB_EnumPBXClean(count, makers, names);
    VRQDNUSB_EnumPBXClean(count, makers, names);  // a second clean of the same arrays does nothing
    if (holdOne) {
      EXPECT_EQ(VRQDNUSB_Close(handle), 0);
    }
  }
}

TEST_F(VrqdnUsb, OpenAndCloseRules) {
  CPlugged a(WithSerial("0001"));
  ASSERT_EQ(a.PlugIn(), STATUS_SUCCESS);
  int handle = -1;
  char reserved[128] = "VRQDNUSB_V11ONLY";
  EXPECT_EQ(VRQDNUSB_Open(kMainUnit, OnReceive, &handle, nullptr, reserved), 1);
  char absent[128] = "VR-LMD420_7777";
  EXPECT_EQ(VRQDNUSB_Open(kMainUnit, OnReceive, &handle, nullptr, absent), 1);
  EXPECT_EQ(handle, 0);
  EXPECT_EQ(VRQDNUSB_Open(kMainUnit, nullptr, &handle, nullptr, nullptr), 1);
  EXPECT_EQ(VRQDNUSB_Open(kUsbHardwareIds[2], OnReceive, &handle, nullptr, nullptr), 1);  // needs a name
  for (int h : {0, 128, -1}) {
    EXPECT_EQ(VRQDNUSB_Close(h), 1) << h;
    EXPECT_EQ(VRQDNUSB_SendData(h, reinterpret_cast<const unsigned char*>("x"), 1), 1) << h;
  }

  // Without a wanted name any device of the id, and its name comes back.
  char name[128] = {};
  ASSERT_EQ(VRQDNUSB_Open(kMainUnit, OnReceive, &handle, nullptr, name), 0);
  EXPECT_EQ(handle, 1);
  EXPECT_STREQ(name, "VR-LMD420_0001");
  EXPECT_EQ(SlotsInUse(), 1);
  // The device is held: a second open finds nothing to open.
  int second = 0;
  EXPECT_EQ(VRQDNUSB_Open(kMainUnit, OnReceive, &second, nullptr, nullptr), 1);
  const unsigned char one = 1;
  EXPECT_EQ(VRQDNUSB_SendData(handle, &one, 0), 10);
  EXPECT_EQ(VRQDNUSB_SendData(handle, &one, 20481), 10);
  EXPECT_EQ(VRQDNUSB_SendData(2, &one, 1), 2);
  EXPECT_EQ(VRQDNUSB_Close(handle), 0);
  EXPECT_EQ(SlotsInUse(), 0);
  EXPECT_EQ(VRQDNUSB_SendData(handle, &one, 1), 2);
  EXPECT_EQ(VRQDNUSB_Close(handle), 0);  // a closed slot closes again without harm

  // Half open: the OUT pipe is taken, so the open fails and leaves the slot and device free.
  for (const char* pipe : {"\\if0pipe0", "\\if0pipe1"}) {
    HANDLE held = a.Open(pipe);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_EQ(VRQDNUSB_Open(kMainUnit, OnReceive, &handle, nullptr, nullptr), pipe[8] == '0' ? 1 : 4) << pipe;
    EXPECT_EQ(handle, 0);
    EXPECT_EQ(SlotsInUse(), 0);
    CloseDeviceFile(held);
    HANDLE device = a.Open();
    EXPECT_NE(device, INVALID_HANDLE_VALUE) << pipe;
    CloseDeviceFile(device);
  }
}

TEST_F(VrqdnUsb, SlotsOfDeadOwnersAreFreedAndLiveHoldersOfTheSecondIdRefuse) {
  CPlugged a;
  ASSERT_EQ(a.PlugIn(), STATUS_SUCCESS);
  // A live holder of the second id refuses an open of that id; once it died, its slot goes.
  const pid_t live = LiveChild();
  HoldSlot(5, live, kSecondId);
  int handle = 0;
  EXPECT_EQ(VRQDNUSB_Open(kSecondId, OnReceive, &handle, nullptr, nullptr), 3);
  kill(live, SIGKILL);
  waitpid(live, nullptr, 0);
  EXPECT_EQ(VRQDNUSB_Open(kSecondId, OnReceive, &handle, nullptr, nullptr), 1);  // no such device here
  EXPECT_EQ(UsbLibrary().table.Shared()->inUse[5], 0);

  // A dead owner's slot is taken by the next open.
  HoldSlot(1, DeadPid(), kMainUnit);
  int count = 0;
  char** makers = nullptr;
  char** names = nullptr;
  ASSERT_EQ(VRQDNUSB_EnumPBX(kMainUnit, &count, &makers, &names), 0);
  EXPECT_EQ(count, 1);  // the present device only; the dead owner's entry is gone
  VRQDNUSB_EnumPBXClean(count, makers, names);
  HoldSlot(1, DeadPid(), kMainUnit);
  ASSERT_EQ(VRQDNUSB_Open(kMainUnit, OnReceive, &handle, nullptr, nullptr), 0);
  EXPECT_EQ(handle, 1);
  EXPECT_EQ(SlotsInUse(), 1);
  EXPECT_EQ(VRQDNUSB_Close(handle), 0);
}

TEST_F(VrqdnUsb, TheTableLockOfADeadHolderIsTakenOver) {
#if defined(__SANITIZE_THREAD__)
  // The thread checker cannot follow a lock taken over from a process that died holding it.
  GTEST_SKIP();
#endif
  CUsbSlotTable& t = UsbLibrary().table;
  const pid_t pid = fork();
  if (pid == 0) {
    pthread_mutex_lock(&t.Shared()->mutex);
    _exit(0);  // dies holding it
  }
  waitpid(pid, nullptr, 0);
  ASSERT_TRUE(t.Lock());
  t.Unlock();
  int count = 0;
  char** makers = nullptr;
  char** names = nullptr;
  EXPECT_EQ(VRQDNUSB_EnumPBX(kMainUnit, &count, &makers, &names), 0);
}

TEST_F(VrqdnUsb, MessagesGoOutAsSegmentsAndComeBackWhole) {
  for (std::uint16_t p : {64, 512}) {
    SPbxSimUsbConfig config;
    config.packetSize = p;
    CPlugged a(config);
    ASSERT_EQ(a.PlugIn(), STATUS_SUCCESS);
    int handle = 0;
    ASSERT_EQ(VRQDNUSB_Open(kMainUnit, OnReceive, &handle, nullptr, nullptr), 0);
    for (std::size_t length : {std::size_t{1}, std::size_t{63}, std::size_t{600}, kUsbMaxMessageLength}) {
      const std::size_t before = a.device->OutBytes().size();
      const Bytes m = Message(length);
      ASSERT_EQ(VRQDNUSB_SendData(handle, m.data(), static_cast<int>(length)), 0) << length;
      const Bytes out = a.device->OutBytes();
      Bytes expected;
      for (const Bytes& s : Segments(m, p)) expected.insert(expected.end(), s.begin(), s.end());
      EXPECT_EQ(Bytes(out.begin() + static_cast<std::ptrdiff_t>(before), out.end()), expected) << p << "/" << length;
    }
    // Writes carry batches of whole segments of at most the transfer size.
    for (const auto& t : a.device->Transfers()) {
      EXPECT_LE(t.asked, 256u);
      EXPECT_EQ(t.asked % std::min<std::uint32_t>(p, 256u), 0u);
    }
    // Received: whole messages; segment errors are reported and receiving goes on.
    const Bytes m = Message(3000);
    for (const Bytes& s : Segments(m, p)) a.device->QueueIn(s);
    Bytes single = Segments(Message(5), p)[0];
    Bytes middle = Segments(Message(3000), p)[1];
    a.device->QueueIn(single);
    a.device->QueueIn(middle);
    for (const Bytes& s : Segments(m, p)) a.device->QueueIn(s);
    ASSERT_TRUE(g_cb.WaitFor([] { return g_cb.messages.size() >= 3; }));
    EXPECT_EQ(g_cb.messages[0], m);
    EXPECT_EQ(g_cb.messages[1], Message(5));
    EXPECT_EQ(g_cb.messages[2], m);
    EXPECT_EQ(g_cb.errors, std::vector<int>{120});
    EXPECT_EQ(VRQDNUSB_Close(handle), 0);
    g_cb.Clear();
  }
}

TEST_F(VrqdnUsb, AReadFailureEndsReceivingAndLaterSendsGiveEight) {
  // A short packet while the device still works: 7. An unplugged device with a name: 6.
  for (bool unplug : {false, true}) {
    CPlugged a;
    ASSERT_EQ(a.PlugIn(), STATUS_SUCCESS);
    int handle = 0;
    ASSERT_EQ(VRQDNUSB_Open(kMainUnit, OnReceive, &handle, nullptr, nullptr), 0);
    // The unplug meets the read in progress (which ends after the driver learnt of the removal);
    // a read begun after the device left but before the driver knew would still see it working.
    while (a.device->PendingTransfers() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (unplug) a.device->Unplug();
    else a.device->QueueIn(Bytes(10, 0));
    ASSERT_TRUE(g_cb.WaitFor([] { return !g_cb.errors.empty(); }));
    EXPECT_EQ(g_cb.errors, std::vector<int>{unplug ? 6 : 7});
    const unsigned char one = 1;
    const int sent = VRQDNUSB_SendData(handle, &one, 1);
    EXPECT_TRUE(sent == 8 || sent == 2) << sent;  // 2 once the thread has freed the slot
    EXPECT_EQ(VRQDNUSB_Close(handle), 0);
    EXPECT_EQ(SlotsInUse(), 0);
    g_cb.Clear();
  }
}

TEST_F(VrqdnUsb, APacketSizeTheBatchCannotHoldIsNotSent) {
  SPbxSimUsbConfig config;
  config.packetSize = 4096;  // more than the 2048 bytes a batch holds
  CPlugged a(config);
  ASSERT_EQ(a.PlugIn(), STATUS_SUCCESS);
  int handle = 0;
  ASSERT_EQ(VRQDNUSB_Open(kMainUnit, OnReceive, &handle, nullptr, nullptr), 0);
  const Bytes m = Message(10);
  EXPECT_EQ(VRQDNUSB_SendData(handle, m.data(), 10), 8);
  EXPECT_TRUE(a.device->OutBytes().empty());
  EXPECT_EQ(VRQDNUSB_Close(handle), 0);
}

// The pipes are told apart by their direction, whatever the endpoints' numbers and their order
// in the descriptor: a message goes out on the OUT pipe and one comes back on the IN pipe.
TEST_F(VrqdnUsb, PipesAreTakenByTheirDirection) {
  struct {
    const char* name;
    bool inFirst;
    std::uint8_t in, out;
  } layouts[] = {
      {"OUT 1 then IN 2", false, 0, 0},
      {"IN 1 then OUT 2", true, 0, 0},
      {"OUT 2 then IN 1", false, 1, 2},
      {"IN 2 then OUT 1", true, 2, 1},
  };
  for (const auto& l : layouts) {
    SPbxSimUsbConfig config;
    config.inFirst = l.inFirst;
    config.inEndpointNumber = l.in;
    config.outEndpointNumber = l.out;
    CPlugged a(config);
    ASSERT_EQ(a.PlugIn(), STATUS_SUCCESS) << l.name;
    int handle = 0;
    ASSERT_EQ(VRQDNUSB_Open(kMainUnit, OnReceive, &handle, nullptr, nullptr), 0) << l.name;
    const Bytes m = Message(100);
    EXPECT_EQ(VRQDNUSB_SendData(handle, m.data(), static_cast<int>(m.size())), 0) << l.name;
    Bytes expected;
    for (const Bytes& s : Segments(m, 64)) expected.insert(expected.end(), s.begin(), s.end());
    EXPECT_EQ(a.device->OutBytes(), expected) << l.name;
    for (const Bytes& s : Segments(m, 64)) a.device->QueueIn(s);
    ASSERT_TRUE(g_cb.WaitFor([] { return !g_cb.messages.empty(); })) << l.name;
    EXPECT_EQ(g_cb.messages[0], m) << l.name;
    EXPECT_EQ(VRQDNUSB_Close(handle), 0);
    g_cb.Clear();
  }
}

// A unit that stops taking data ends the write with an error instead of holding the send (and
// with it the close) for ever; a close during such a write ends it at once.
TEST_F(VrqdnUsb, AWriteTheUnitDoesNotTakeEndsWithItsError) {
  CPlugged a;
  ASSERT_EQ(a.PlugIn(), STATUS_SUCCESS);
  int handle = 0;
  ASSERT_EQ(VRQDNUSB_Open(kMainUnit, OnReceive, &handle, nullptr, nullptr), 0);
  a.device->SetFault(EPbxSimUsbFault::HoldOut, 1);
  const Bytes m = Message(10);
  EXPECT_EQ(VRQDNUSB_SendData(handle, m.data(), 10), 8);  // the device still reports working
  EXPECT_EQ(a.device->PendingTransfers(), 1);            // the read; the held write was cancelled

  int sent = -1;
  std::thread sender([&] { sent = VRQDNUSB_SendData(handle, m.data(), 10); });
  while (a.device->PendingTransfers() < 2) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(VRQDNUSB_Close(handle), 0);
  sender.join();
  EXPECT_EQ(sent, 8);
  EXPECT_EQ(SlotsInUse(), 0);
  EXPECT_TRUE(a.device->OutBytes().empty());
}
