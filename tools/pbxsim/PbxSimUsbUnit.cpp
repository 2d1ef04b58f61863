// The simulated USB PBX as a loadable unit: plugged into this process's USB bus when the USB
// road is asked for a simulated main unit (VRLM_USB_BUS=sim), so that the console reaches a
// PBX over USB with none attached. The PBX data is the file VRLM_USB_SIM_FIXTURE names, else the
// simulator's default fixture; VRLM_USB_SIM_OPTIONS holds options of the pbxsim program
// (separated by blanks, so values without blanks), so that the USB PBX can be the same PBX as a
// simulator on a serial line, identity and password included.
#include "tools/pbxsim/PbxSim.h"
#include "tools/pbxsim/PbxSimOptions.h"
#include "tools/pbxsim/PbxSimUsb.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct SUnit {
  std::unique_ptr<CPbxSim> sim;
  std::shared_ptr<CPbxSimUsb> device;
  ~SUnit() {
    if (device) device->Unplug();
    if (sim) sim->Stop();
  }
};

SUnit& Unit() {
  static SUnit unit;
  return unit;
}

}  // namespace

// 0 when the unit is plugged in and its driver started it; 1 otherwise.
extern "C" __attribute__((visibility("default"))) int PbxSimUsbUnitStart() {
  static std::mutex lock;
  std::lock_guard<std::mutex> lk(lock);
  SUnit& u = Unit();
  if (u.device) return 0;
  CPbxSimOptions options;
  std::vector<std::string> args;
  if (const char* text = std::getenv("VRLM_USB_SIM_OPTIONS")) {
    std::istringstream words(text);
    for (std::string word; words >> word;) args.push_back(word);
  }
  std::string error;
  if (!options.Parse(args, error)) {
    std::fprintf(stderr, "simulated USB PBX: VRLM_USB_SIM_OPTIONS: %s\n", error.c_str());
    return 1;
  }
  SPbxSimConfig config = options.config;
  if (const char* fixture = std::getenv("VRLM_USB_SIM_FIXTURE")) config.linesPath = fixture;
  u.sim = std::make_unique<CPbxSim>(config);
  auto device = std::make_shared<CPbxSimUsb>();
  if (device->AttachPbx(*u.sim) != PBXSIM_OK) return 1;
  NTSTATUS started = STATUS_UNSUCCESSFUL;
  if (!device->PlugIn(&started) || started != STATUS_SUCCESS) {
    device->Unplug();
    return 1;
  }
  u.device = device;
  return 0;
}
