// A USB connection through a test build of the USB access library's exports, loaded from the
// system folder as the communication library does it; a missing library and a missing
// function fail the connection with their own results.
#include "tests/comm/CommTestSupport.h"

#include "comm/ClsUsbDevice.h"

#include <dlfcn.h>

using namespace commtest;

namespace {

CPbxSim* g_usbSim = nullptr;

int ToPbx(const unsigned char* data, int length) {
  return g_usbSim && g_usbSim->UsbDeliver(data, static_cast<std::size_t>(length)) == PBXSIM_OK ? 0 : 1;
}

std::string StubPath(const char* variant) {
  return std::string(VRLM_USB_STUB_DIR) + "/" + variant + "/libVRQDNUSB.so";
}

// The test's own handle on the stub; the same library instance that the communication
// library loads from the system folder.
class CStub {
 public:
  explicit CStub(const std::string& path) {
    handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) return;
    connect_ = reinterpret_cast<void (*)(int (*)(const unsigned char*, int))>(dlsym(handle_, "VrlmUsbStubConnect"));
    toHost_ = reinterpret_cast<void (*)(const unsigned char*, int, int)>(dlsym(handle_, "VrlmUsbStubToHost"));
    opens_ = reinterpret_cast<int (*)()>(dlsym(handle_, "VrlmUsbStubOpens"));
  }
  ~CStub() {
    if (connect_) connect_(nullptr);
    if (handle_) dlclose(handle_);
  }
  bool Ok() const { return handle_ && connect_ && toHost_ && opens_; }
  void Connect() { connect_(&ToPbx); }
  void ToHost(const std::uint8_t* data, std::size_t length, int error) { toHost_(data, static_cast<int>(length), error); }
  int Opens() const { return opens_(); }

 private:
  void* handle_ = nullptr;
  void (*connect_)(int (*)(const unsigned char*, int)) = nullptr;
  void (*toHost_)(const unsigned char*, int, int) = nullptr;
  int (*opens_)() = nullptr;
};

}  // namespace

class CommUsb : public CCommFixture {
 protected:
  // Puts the stub variant into the system folder and returns the path there.
  std::string Install(const char* variant) {
    const std::string target = dir_.Path() + "/system/libVRQDNUSB.so";
    std::filesystem::copy_file(StubPath(variant), target, std::filesystem::copy_options::overwrite_existing);
    return target;
  }

  SConnectInfo Usb() const {
    SConnectInfo info = Rs232c();
    info.ConnectKind = 0;
    return info;
  }
};

TEST_F(CommUsb, ConnectShowAndDisconnectThroughTheUsbAccessLibrary) {
  const std::string path = Install("usbstub");
  CStub stub(path);
  ASSERT_TRUE(stub.Ok());
  SPbxSimConfig config;
  config.lines = ManyLines(60);
  config.successKind = 1;
  CPbxSim sim(config);
  g_usbSim = &sim;
  stub.Connect();
  ASSERT_EQ(sim.StartUsbUnit([&](const std::uint8_t* d, std::size_t n) { stub.ToHost(d, n, 0); }), PBXSIM_OK);
  comm_ = std::make_unique<CClsCommunication>();
  SVersionInfo v;
  EXPECT_EQ(Connect(Usb(), &v), 1);
  EXPECT_EQ(v.VersionText, "VRLMD420V010");
  EXPECT_EQ(stub.Opens(), 1);
  std::vector<std::string> lines;
  EXPECT_EQ(Show({}, lines), 0);
  EXPECT_EQ(lines, sim.GetLines());

  // A receive error of the USB library during a request ends it with 175. The PBX stays silent
  // from here on, so the error cannot come after an answer that already ended the request.
  SPbxSimFault silent;
  silent.kind = EPbxSimFault::Drop;
  silent.times = 0;
  sim.SetFaults({silent});
  ASSERT_TRUE(comm_->DemandTraceData(win_.Handle()));
  stub.ToHost(nullptr, 0, 112);
  int r = -1;
  SPosted p;
  ASSERT_TRUE(win_.WaitFor(WM_COMM_TRACEDATA_ANSWER, p));
  comm_->AnswerTraceData(r, nullptr, nullptr);
  EXPECT_EQ(r, 175);
  comm_->DemandDisConnect(win_.Handle(), 0);
  sim.Stop();
  g_usbSim = nullptr;
  EXPECT_EQ(CClsUsbDevice::MapError(112), 194);
}

TEST_F(CommUsb, MissingLibraryOrFunctionFailsTheConnection) {
  comm_ = std::make_unique<CClsCommunication>();
  int r = -1;
  SVersionInfo v;
  // Nothing in the system folder.
  EXPECT_EQ(comm_->DemandConnect(win_.Handle(), Usb(), 0), 0);
  EXPECT_EQ(comm_->AnswerConnect(r, v), 0);
  EXPECT_EQ(r, 199);
  // A library without VRQDNUSB_SendData.
  Install("usbstub_nosend");
  EXPECT_EQ(comm_->DemandConnect(win_.Handle(), Usb(), 0), 0);
  EXPECT_EQ(comm_->AnswerConnect(r, v), 0);
  EXPECT_EQ(r, 200);
  // A library found only by a search path is not used: a relative system folder loads nothing.
  setenv("VRLM_SYSTEM_DIR", "system", 1);
  EXPECT_EQ(comm_->DemandConnect(win_.Handle(), Usb(), 0), 0);
  EXPECT_EQ(comm_->AnswerConnect(r, v), 0);
  EXPECT_EQ(r, 199);
  EXPECT_TRUE(win_.Quiet(0.2));
}
