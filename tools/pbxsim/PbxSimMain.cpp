// pbxsim: serves the simulated PBX on a new pseudo-terminal until SIGTERM or SIGINT. The first
// line on standard output is the device path for the console to open.
#include "tools/pbxsim/PbxSim.h"
#include "tools/pbxsim/PbxSimOptions.h"

#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  CPbxSimOptions options;
  std::string error;
  if (!options.Parse(std::vector<std::string>(argv + 1, argv + argc), error)) {
    std::fprintf(stderr, "pbxsim: %s\n%s", error.c_str(), CPbxSimOptions::Usage().c_str());
    return 2;
  }
  if (options.help) {
    std::fputs(CPbxSimOptions::Usage().c_str(), stdout);
    return 0;
  }

  // The signals are taken by sigwait below; blocked before any thread starts, so no thread of
  // the simulator is interrupted by them.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGTERM);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGHUP);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  std::signal(SIGPIPE, SIG_IGN);

  CPbxSim sim(options.config);
  std::string device;
  const int result = sim.StartOnPty(device, options.modem);
  if (result != PBXSIM_OK) {
    std::fprintf(stderr, "pbxsim: could not start (%d)%s\n", result,
                 result == PBXSIM_ERR_FIXTURE ? ": the line fixture cannot be read" : "");
    return 1;
  }
  std::printf("%s\n", device.c_str());
  std::fflush(stdout);

  int signal = 0;
  sigwait(&stopSignals, &signal);
  sim.Stop();
  return 0;
}
