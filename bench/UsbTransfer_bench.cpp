// The whole system data read over the simulated USB road (communication library, USB access
// library, the main unit's driver on the kernel stand-in, the simulated bus and USB PBX), against
// the same transfer's bytes copied straight through a pipe with the same exchange: each block one
// way and its 7-byte acknowledge back. Each round runs both, one after the other; reported: the
// times of the median round and the median and least of the rounds' ratios.
//
// VRLM_USB_BENCH_LINES sets the number of program lines (default 1000).
#include "comm/ClsCommunication.h"
#include "bench/BenchSupport.h"
#include "driver/LmUsbMu.h"
#include "platform/base/MessageQueue.h"
#include "platform/base/Sync.h"
#include "tools/pbxsim/PbxSim.h"
#include "tools/pbxsim/PbxSimUsb.h"

#include <benchmark/benchmark.h>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

using benchsupport::CWindow;
using benchsupport::Lines;

bool FullRead(int fd, std::vector<char>& b) {
  std::size_t at = 0;
  while (at < b.size()) {
    const ssize_t n = read(fd, b.data() + at, b.size() - at);
    if (n <= 0) return false;
    at += static_cast<std::size_t>(n);
  }
  return true;
}

// The blocks one way, each acknowledged with 7 bytes the other way.
double ThroughPipes(const std::vector<std::size_t>& blocks) {
  int down[2], up[2];
  if (pipe(down) != 0 || pipe(up) != 0) return 0;
  const auto start = std::chrono::steady_clock::now();
  std::thread pbx([&] {
    std::vector<char> ack(7);
    for (std::size_t size : blocks) {
      std::vector<char> b(size, 'x');
      if (write(down[1], b.data(), b.size()) != static_cast<ssize_t>(b.size()) || !FullRead(up[0], ack)) break;
    }
  });
  std::vector<char> ack(7, 'a');
  for (std::size_t size : blocks) {
    std::vector<char> b(size);
    if (!FullRead(down[0], b) || write(up[1], ack.data(), ack.size()) != 7) break;
  }
  pbx.join();
  const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  for (int fd : {down[0], down[1], up[0], up[1]}) close(fd);
  return took;
}

void ReadAllDataOverUsb(benchmark::State& state) {
  std::size_t count = 1000;
  if (const char* env = std::getenv("VRLM_USB_BENCH_LINES")) count = std::strtoul(env, nullptr, 10);
  char folder[] = "/tmp/vrlm-usb-bench-XXXXXX";
  if (!mkdtemp(folder)) {
    state.SkipWithError("no temp folder");
    return;
  }
  const std::string dir = folder;
  const std::string table = "vrlm-usbbench-" + std::to_string(getpid());
  setenv("VRLM_REGISTRY_DIR", dir.c_str(), 1);
  setenv("VRLM_SYSTEM_DIR", VRLM_USB_LIBRARY_DIR, 1);
  setenv("VRLM_USB_TABLE", table.c_str(), 1);
  setenv("VRLM_USB_BUS", "none", 1);
  {
    SPbxSimConfig config;
    config.lines = Lines(count);
    CPbxSim sim(config);
    LmUsbMuLoad();
    auto unit = std::make_shared<CPbxSimUsb>();
    NTSTATUS started = STATUS_UNSUCCESSFUL;
    if (unit->AttachPbx(sim) != PBXSIM_OK || !unit->PlugIn(&started) || started != STATUS_SUCCESS) {
      state.SkipWithError("the simulated USB PBX did not start");
    } else {
      CWindow win;
      CClsCommunication comm;
      SConnectInfo info;
      std::strcpy(info.Password, "1234");
      info.ConnectKind = 0;
      MSG msg;
      int result = -1;
      SVersionInfo v;
      if (!comm.DemandConnect(win.Handle(), info, 0) || !win.WaitFor(WM_COMM_CONNECT_ANSWER, msg, 60) ||
          !comm.AnswerConnect(result, v) || result > 2) {
        state.SkipWithError("no connection");
      } else {
        std::vector<double> usbTimes, pipeTimes, ratios;
        std::size_t got = 0;
        for (auto _ : state) {
          std::vector<std::size_t> blocks;
          got = 0;
          const auto start = std::chrono::steady_clock::now();
          if (!comm.DemandShowData(win.Handle(), {}, 0)) {
            state.SkipWithError("show refused");
            break;
          }
          bool ok = true;
          for (;;) {
            if (!win.WaitFor(WM_COMM_SHOWDATA_ANSWER, msg, 600)) {
              ok = false;
              break;
            }
            if (msg.wParam == 0) continue;
            std::vector<std::string> block;
            comm.AnswerShowData(result, block, static_cast<long>(msg.lParam));
            std::size_t bytes = 7;  // the block's frame around its text
            for (const auto& l : block) bytes += l.size() + 1;
            blocks.push_back(bytes);
            got += block.size();
            if (msg.wParam == 2 || result != 0) break;
          }
          const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
          if (!ok || got != count) {
            state.SkipWithError("incomplete read");
            break;
          }
          const double piped = ThroughPipes(blocks);
          usbTimes.push_back(took);
          pipeTimes.push_back(piped);
          if (piped > 0) ratios.push_back(took / piped);
          state.SetIterationTime(took);
        }
        if (!ratios.empty() && ratios.size() == usbTimes.size()) {
          std::vector<double> sorted = ratios;
          std::sort(sorted.begin(), sorted.end());
          const double median = sorted[sorted.size() / 2];
          const std::size_t at = static_cast<std::size_t>(std::find(ratios.begin(), ratios.end(), median) - ratios.begin());
          state.counters["lines"] = static_cast<double>(got);
          state.counters["usb_s"] = usbTimes[at];
          state.counters["pipe_s"] = pipeTimes[at];
          state.counters["ratio"] = median;
          state.counters["ratio_min"] = sorted.front();
          std::printf("whole transfer over USB %.4f s, its bytes through a pipe %.4f s: ratio %.2f (least %.2f, %zu rounds)\n",
                      usbTimes[at], pipeTimes[at], median, sorted.front(), sorted.size());
        }
        comm.DemandDisConnect(win.Handle(), 1);
      }
    }
    unit->Unplug();
    sim.Stop();
  }
  shm_unlink(("/" + table).c_str());
  std::filesystem::remove_all(dir);
}

}  // namespace

BENCHMARK(ReadAllDataOverUsb)->UseManualTime()->Iterations(9)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
