// With no PBX attached, the USB road can be asked for a simulated main unit: the communication
// library connects over USB to the simulated USB PBX that the driver's system start plugs in,
// the PBX that the options of the simulator program make it.
#include "tests/comm/CommTestSupport.h"

#include <sys/mman.h>

#include <fstream>

using namespace commtest;

namespace {

const bool kEnvironment = [] {
  static const std::string name = "vrlm-usbsim-" + std::to_string(getpid());
  setenv("VRLM_USB_TABLE", name.c_str(), 1);
  setenv("VRLM_USB_BUS", "sim", 1);
  setenv("VRLM_USB_SIM_UNIT", VRLM_USB_SIM_UNIT, 1);
  // The options the start command gives the simulator on the serial line: the USB PBX is the
  // same PBX.
  std::ifstream options(VRLM_SITE_OPTIONS);
  std::string line;
  std::getline(options, line);
  setenv("VRLM_USB_SIM_OPTIONS", line.c_str(), 1);
  std::atexit([] { shm_unlink(("/" + name).c_str()); });
  return true;
}();

class UsbSimUnit : public CCommFixture {};

}  // namespace

TEST_F(UsbSimUnit, TheConsoleReachesASimulatedUsbPbx) {
  ASSERT_TRUE(kEnvironment);
  std::filesystem::copy_file(VRLM_USB_LIBRARY, dir_.Path() + "/system/libVRQDNUSB.so",
                             std::filesystem::copy_options::overwrite_existing);
  comm_ = std::make_unique<CClsCommunication>();
  SConnectInfo info = Rs232c();
  info.ConnectKind = 0;
  SVersionInfo version;
  EXPECT_EQ(Connect(info, &version), 0);
  EXPECT_EQ(version.VersionDetail, "3.000") << "the identity of the simulator on the serial line";
  std::vector<std::string> lines;
  EXPECT_EQ(Show({}, lines), 0);  // all of the default fixture
  EXPECT_FALSE(lines.empty());
  comm_->DemandDisConnect(0, 1);
}
