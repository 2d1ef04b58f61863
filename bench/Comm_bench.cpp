// The whole system data read from the PBX simulator through the communication library over a
// line emulated at 115200 and 9600 baud (8-N-1: ten bits a byte). Reported: the measured time
// and its ratio to the wire time of the bytes that crossed the line in both directions.
//
// The simulator runs as its own program (tools/pbxsim/pbxsim beside this build), started on a
// pseudo-terminal with the emulated line speed. VRLM_COMM_BENCH_LINES sets the number of
// program lines (default 1000 at 115200 and 100 at 9600 baud, a few seconds each);
// VRLM_PBXSIM names the simulator program when it is elsewhere.
#include "comm/ClsCommunication.h"
#include "bench/BenchSupport.h"
#include "platform/base/MessageQueue.h"
#include "platform/base/Sync.h"

#include <benchmark/benchmark.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using benchsupport::CWindow;
using benchsupport::Lines;

// The simulator program on a pty, ended by SIGTERM to its own process id.
class CSimProcess {
 public:
  CSimProcess(const std::string& fixture, int bytesPerSecond) {
    std::string program;
    if (const char* env = std::getenv("VRLM_PBXSIM")) {
      program = env;
    } else {
      const auto self = std::filesystem::read_symlink("/proc/self/exe");
      program = (self.parent_path().parent_path() / "tools" / "pbxsim" / "pbxsim").string();
    }
    int out[2];
    if (pipe(out) != 0) return;
    const std::string speed = std::to_string(bytesPerSecond);
    pid_ = fork();
    if (pid_ == 0) {
      dup2(out[1], STDOUT_FILENO);
      close(out[0]);
      close(out[1]);
      execl(program.c_str(), program.c_str(), "--pty", "--line-speed", speed.c_str(), "--fixture", fixture.c_str(),
            static_cast<char*>(nullptr));
      _exit(127);
    }
    close(out[1]);
    FILE* in = fdopen(out[0], "r");
    char line[256] = {};
    if (in && std::fgets(line, sizeof line, in)) {
      device_ = line;
      while (!device_.empty() && (device_.back() == '\n' || device_.back() == '\r')) device_.pop_back();
    }
    if (in) std::fclose(in);
  }
  ~CSimProcess() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      int status = 0;
      waitpid(pid_, &status, 0);
    }
  }
  const std::string& Device() const { return device_; }

 private:
  pid_t pid_ = -1;
  std::string device_;
};

void ReadAllData(benchmark::State& state) {
  const int baud = static_cast<int>(state.range(0));
  std::size_t count = baud >= 100000 ? 1000 : 100;
  if (const char* env = std::getenv("VRLM_COMM_BENCH_LINES")) count = std::strtoul(env, nullptr, 10);

  char folder[] = "/tmp/vrlm-comm-bench-XXXXXX";
  if (!mkdtemp(folder)) {
    state.SkipWithError("no temp folder");
    return;
  }
  const std::string dir = folder;
  setenv("VRLM_REGISTRY_DIR", dir.c_str(), 1);
  const std::vector<std::string> lines = Lines(count);
  {
    std::ofstream f(dir + "/lines.txt");
    for (const auto& l : lines) f << l << "\n";
  }
  {
    CSimProcess sim(dir + "/lines.txt", baud / 10);
    if (sim.Device().empty()) {
      state.SkipWithError("the simulator did not start");
    } else {
      setenv("VRLM_COM9", sim.Device().c_str(), 1);
      CWindow win;
      CClsCommunication comm;
      SConnectInfo info;
      std::strcpy(info.Password, "1234");
      info.ConnectKind = 1;
      std::strcpy(info.PortName, "COM9");
      info.BaudRateIndex = baud >= 100000 ? 17 : 11;
      MSG msg;
      int result = -1;
      SVersionInfo v;
      if (!comm.DemandConnect(win.Handle(), info, 0) || !win.WaitFor(WM_COMM_CONNECT_ANSWER, msg, 120) ||
          !comm.AnswerConnect(result, v)) {
        state.SkipWithError("no connection");
      } else {
        double wire = 0, measured = 0;
        std::size_t got = 0;
        for (auto _ : state) {
          std::size_t inBytes = 5;  // the show answer
          std::size_t blocks = 0;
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
            for (const auto& l : block) inBytes += l.size() + 1;
            inBytes += 7;
            ++blocks;
            got += block.size();
            if (msg.wParam == 2 || result != 0) break;
          }
          const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
          if (!ok || got != lines.size()) {
            state.SkipWithError("incomplete read");
            break;
          }
          // The console's frames: the show request (5 bytes, empty text) and an acknowledge of
          // 7 bytes per block.
          const std::size_t outBytes = 5 + 7 * blocks;
          wire += static_cast<double>(inBytes + outBytes) * 10.0 / baud;
          measured += took;
          state.SetIterationTime(took);
        }
        if (wire > 0) {
          state.counters["lines"] = static_cast<double>(got);
          state.counters["wire_s"] = wire / static_cast<double>(state.iterations());
          state.counters["measured_s"] = measured / static_cast<double>(state.iterations());
          state.counters["ratio"] = measured / wire;
        }
        comm.DemandDisConnect(win.Handle(), 1);
      }
    }
  }
  std::filesystem::remove_all(dir);
}

}  // namespace

BENCHMARK(ReadAllData)->Arg(115200)->Arg(9600)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
