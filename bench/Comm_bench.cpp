// The whole system data read from, and written to, the PBX simulator through the communication
// library over a line emulated at 115200 and 9600 baud (8-N-1: ten bits a byte). Reported: the
// measured time and its ratio to the wire time of the bytes that crossed the line in both
// directions ("ratio"), and the console's own turnaround an exchange ("turnaround_ms"): the
// time above that of a bare client that speaks the same frames on the same line (a loop that
// reads a frame by its length byte and writes the next), divided by the exchanges. The console
// and the bare client each have a simulator of their own and run in turns, round by round, so
// that both meet the same load; the figures are the medians of the rounds. The bare client's own
// ratio is what the emulated line costs above its wire time (the simulator's wake-ups and the
// pseudo-terminal), so the console's time over the bare client's ("over_bare") is the console's
// share.
// Also measured on each side's own port, so that neither the line's emulation nor the wake of
// the side's reader is in it: the time from reading an answer to writing the next frame (the
// median of a round's exchanges; "reply_ms" of the console, "bare_reply_ms" of the bare client).
// Beside them: one thread hand-off on this machine after an exchange's idle time ("handoff_ms"),
// what an exchange would cost more if the next frame waited for the requesting window (the
// console hands each answer to that window on another thread only after the next frame is out:
// on read the acknowledge, on write the edit that waited in the library).
//
// The simulator runs as its own program (tools/pbxsim/pbxsim beside this build), started on a
// pseudo-terminal with the emulated line speed. VRLM_COMM_BENCH_LINES sets the number of
// program lines (default 1000 at 115200 and 100 at 9600 baud, a few seconds each),
// VRLM_COMM_BENCH_ROUNDS the rounds (default 3); VRLM_PBXSIM names the simulator program when it is elsewhere.
#include "comm/ClsCommunication.h"
#include "comm/ClsFrameCodec.h"
#include "comm/ClsRequestMachine.h"
#include "bench/BenchSupport.h"
#include "platform/base/MessageQueue.h"
#include "platform/base/Sync.h"
#include "platform/serial/SerialPort.h"

#include <benchmark/benchmark.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using benchsupport::CWindow;
using benchsupport::Lines;
using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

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

// A port that notes when a read returned bytes and when a write began: the time from the last
// read before a write to that write is how long the side on this port took to answer what came
// in (its own turnaround, the wake of its reader and the line's emulation left out). Writes
// with no read before them (the first of a run) are not counted.
class CTimedPort : public ISerialPort {
 public:
  explicit CTimedPort(ISerialPort& inner) : inner_(inner) {}
  bool IsOpen() const override { return inner_.IsOpen(); }
  void Close() override { inner_.Close(); }
  LONG Configure(const SerialSettings& settings) override { return inner_.Configure(settings); }
  LONG Read(void* buffer, DWORD size, DWORD* got, DWORD timeoutMs) override {
    const LONG rc = inner_.Read(buffer, size, got, timeoutMs);
    if (rc == ERROR_SUCCESS && got && *got > 0) lastRead_.store(Clock::now().time_since_epoch().count());
    return rc;
  }
  LONG Write(const void* data, DWORD size, DWORD* written, DWORD timeoutMs) override {
    const auto read = lastRead_.exchange(0);
    if (read != 0) {
      const auto gap = Clock::now().time_since_epoch().count() - read;
      std::lock_guard<std::mutex> lk(lock_);
      gaps_.push_back(std::chrono::duration<double, std::milli>(Clock::duration(gap)).count());
    }
    return inner_.Write(data, size, written, timeoutMs);
  }
  LONG WaitEvent(DWORD mask, DWORD* events, DWORD timeoutMs) override { return inner_.WaitEvent(mask, events, timeoutMs); }
  LONG GetModemStatus(DWORD* status) override { return inner_.GetModemStatus(status); }
  LONG SetDtr(bool on) override { return inner_.SetDtr(on); }
  LONG SetRts(bool on) override { return inner_.SetRts(on); }
  LONG ClearErrors(DWORD* errors) override { return inner_.ClearErrors(errors); }
  LONG Purge(DWORD flags) override { return inner_.Purge(flags); }
  void Cancel() override { inner_.Cancel(); }
  void ClearCancel() override { inner_.ClearCancel(); }

  // The read-to-write times (ms) since the last call.
  std::vector<double> Take() {
    std::lock_guard<std::mutex> lk(lock_);
    std::vector<double> taken;
    taken.swap(gaps_);
    lastRead_.store(0);
    return taken;
  }

 private:
  ISerialPort& inner_;
  std::atomic<Clock::rep> lastRead_{0};
  std::mutex lock_;
  std::vector<double> gaps_;
};

// The reference: a bare client on the same line that speaks the same frames and does nothing
// else (no threads, no checks beyond the length byte).
class CBareClient {
 public:
  bool Open(const std::string& device, int baud) {
    SerialSettings s;
    s.baudRate = static_cast<DWORD>(baud);
    return port_.Open(device, s) == ERROR_SUCCESS;
  }
  bool Write(const CommFrame& f) {
    DWORD written = 0;
    return timed_.Write(f.data(), static_cast<DWORD>(f.size()), &written, 5000) == ERROR_SUCCESS &&
           written == f.size();
  }
  // The next frame, cut by its length byte.
  bool Read(CommFrame& f) {
    for (;;) {
      if (!buffer_.empty() && buffer_[0] >= 1 && buffer_.size() >= buffer_[0]) {
        f.assign(buffer_.begin(), buffer_.begin() + buffer_[0]);
        buffer_.erase(buffer_.begin(), buffer_.begin() + buffer_[0]);
        return true;
      }
      BYTE b[1024];
      DWORD got = 0;
      if (timed_.Read(b, sizeof b, &got, 10000) != ERROR_SUCCESS) return false;
      buffer_.insert(buffer_.end(), b, b + got);
    }
  }
  bool LogOn() {
    CommFrame f;
    const CommFrame wake = CClsFrameCodec::BuildWake();
    DWORD written = 0;
    if (port_.Write(wake.data(), static_cast<DWORD>(wake.size()), &written, 5000) != ERROR_SUCCESS) return false;
    return Read(f) && Write(CClsFrameCodec::BuildPassword("1234", 8)) && Read(f);
  }
  void Close() {
    Write(CClsFrameCodec::BuildDisconnect());
    port_.Close();
  }
  CTimedPort& Timed() { return timed_; }

 private:
  CSerialPort port_;
  CTimedPort timed_{port_};
  std::vector<BYTE> buffer_;
};

// The show of all data by the bare client: blocks acknowledged until the last.
bool BareRead(CBareClient& c, std::size_t& blocks) {
  CommFrame f;
  if (!c.Write(CClsFrameCodec::BuildShow(0, "")) || !c.Read(f)) return false;
  blocks = 0;
  for (;;) {
    if (!c.Read(f) || f.size() < 7) return false;
    ++blocks;
    if (!c.Write(CClsFrameCodec::BuildShowAck(0, static_cast<WORD>(f[4] | f[5] << 8)))) return false;
    if (f[3] == 0 || f[3] == 3) return true;
  }
}

bool BareWrite(CBareClient& c, const std::vector<std::string>& texts) {
  CommFrame f;
  for (const auto& t : texts) {
    if (!c.Write(CClsFrameCodec::BuildEdit(0, t)) || !c.Read(f)) return false;
  }
  return true;
}

// The program lines joined into edit texts as the data-setting dialog sends them: as many whole
// lines as stay under the frame's 128 bytes.
std::vector<std::vector<std::string>> EditGroups(const std::vector<std::string>& lines) {
  std::vector<std::vector<std::string>> groups;
  std::size_t size = 0;
  for (const auto& l : lines) {
    if (groups.empty() || size + l.size() >= 128) {
      groups.emplace_back();
      size = 0;
    }
    groups.back().push_back(l);
    size += l.size();
  }
  return groups;
}

// One thread hand-off as the machine gives it: a thread that has slept for `idle` seconds (an
// exchange's wire time) is woken; the median of `count` wake-ups, from the notify to the woken
// thread running: what an exchange would cost more if its next frame waited for such a wake.
double HandOffSeconds(double idle, int count) {
  std::mutex lock;
  std::condition_variable wanted;
  bool go = false;
  bool done = false;
  Clock::time_point sent;
  std::vector<double> took;
  std::thread woken([&] {
    for (int i = 0; i < count; ++i) {
      std::unique_lock<std::mutex> lk(lock);
      wanted.wait(lk, [&] { return go; });
      go = false;
      took.push_back(Since(sent));
      done = true;
      wanted.notify_all();
    }
  });
  for (int i = 0; i < count; ++i) {
    std::this_thread::sleep_for(std::chrono::duration<double>(idle));
    std::unique_lock<std::mutex> lk(lock);
    go = true;
    done = false;
    sent = Clock::now();
    wanted.notify_all();
    wanted.wait(lk, [&] { return done; });
  }
  woken.join();
  std::sort(took.begin(), took.end());
  return took.empty() ? 0 : took[took.size() / 2];
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// One benchmark run: a simulator with `count` lines at `baud` for the console and one for the bare
// client, both connected before the first round; then rounds of the console's `console` and the
// bare client's `bare`, one after the other, so that both meet the same load of the machine.
// VRLM_COMM_BENCH_ROUNDS sets the rounds (default 3); the figures are medians over them.
using ConsoleRun = std::function<bool(CClsCommunication&, CWindow&, double& wire, std::size_t& exchanges)>;
using BareRun = std::function<bool(CBareClient&)>;

void Run(benchmark::State& state, const char* what, const ConsoleRun& console, const BareRun& bare,
         const std::vector<std::string>& lines, int baud) {
  std::string pattern = "/tmp/vrlm-comm-bench-XXXXXX";
  if (!mkdtemp(pattern.data())) {
    state.SkipWithError("no temp folder");
    return;
  }
  const std::string dir = pattern;
  setenv("VRLM_REGISTRY_DIR", dir.c_str(), 1);
  {
    std::ofstream f(dir + "/lines.txt");
    for (const auto& l : lines) f << l << "\n";
  }
  int rounds = 3;
  if (const char* env = std::getenv("VRLM_COMM_BENCH_ROUNDS")) rounds = std::max(1, std::atoi(env));
  std::vector<double> measured, bareTimes, turnaround, reply, bareReply, overBare;
  double wire = 0;
  std::size_t exchanges = 0;
  {
    CSimProcess sim(dir + "/lines.txt", baud / 10);
    CSimProcess bareSim(dir + "/lines.txt", baud / 10);
    CBareClient client;
    if (sim.Device().empty() || bareSim.Device().empty()) {
      state.SkipWithError("the simulator did not start");
    } else if (!client.Open(bareSim.Device(), baud) || !client.LogOn()) {
      state.SkipWithError("the bare client did not connect");
    } else {
      // The console's port is opened here and handed to the library, timed as the bare client's.
      CSerialPort consolePort;
      SerialSettings settings;
      settings.baudRate = static_cast<DWORD>(baud);
      consolePort.Open(sim.Device(), settings);
      CTimedPort consoleTimed(consolePort);
      CWindow win;
      CClsCommunication comm;
      if (comm.Machine()) comm.Machine()->SetTestPort(&consoleTimed);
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
        for (auto _ : state) {
          for (int r = 0; r < rounds; ++r) {
            consoleTimed.Take();
            client.Timed().Take();
            const auto start = Clock::now();
            if (!console(comm, win, wire, exchanges)) {
              state.SkipWithError("the console's run did not complete");
              break;
            }
            const double took = Since(start);
            const auto bareStart = Clock::now();
            if (!bare(client)) {
              state.SkipWithError("the bare client's run did not complete");
              break;
            }
            const double bareTook = Since(bareStart);
            measured.push_back(took);
            bareTimes.push_back(bareTook);
            turnaround.push_back((took - bareTook) * 1000.0 / static_cast<double>(std::max<std::size_t>(exchanges, 1)));
            overBare.push_back(took / bareTook);
            reply.push_back(Median(consoleTimed.Take()));
            bareReply.push_back(Median(client.Timed().Take()));
          }
          state.SetIterationTime(Median(measured));
        }
        comm.DemandDisConnect(win.Handle(), 1);
      }
      client.Close();
    }
  }
  if (wire > 0 && !measured.empty() && measured.size() == bareTimes.size()) {
    const double m = Median(measured);
    const double b = Median(bareTimes);
    const double t = Median(turnaround);
    const double handOff = HandOffSeconds(wire / static_cast<double>(std::max<std::size_t>(exchanges, 1)), 30) * 1000.0;
    state.counters["lines"] = static_cast<double>(lines.size());
    state.counters["wire_s"] = wire;
    state.counters["measured_s"] = m;
    state.counters["bare_s"] = b;
    state.counters["ratio"] = m / wire;
    state.counters["over_bare"] = Median(overBare);
    state.counters["turnaround_ms"] = t;
    state.counters["handoff_ms"] = handOff;
    state.counters["reply_ms"] = Median(reply);
    state.counters["bare_reply_ms"] = Median(bareReply);
    std::printf("%s at %d baud: %.4f s over %.4f s of wire: ratio %.4f; the bare client %.4f s (ratio %.4f); "
                "console turnaround %.4f ms an exchange (least %.4f, %zu rounds); one thread hand-off here %.4f ms\n",
                what, baud, m, wire, m / wire, b, b / wire, t, *std::min_element(turnaround.begin(), turnaround.end()),
                measured.size(), handOff);
    std::printf("%s at %d baud: %.4f x the bare client's time (rounds %.4f to %.4f); answer read to next frame "
                "written %.4f ms (rounds %.4f to %.4f), the bare client %.4f ms\n",
                what, baud, Median(overBare), *std::min_element(overBare.begin(), overBare.end()),
                *std::max_element(overBare.begin(), overBare.end()), Median(reply),
                *std::min_element(reply.begin(), reply.end()), *std::max_element(reply.begin(), reply.end()),
                Median(bareReply));
  }
  std::filesystem::remove_all(dir);
}

std::size_t LineCount(int baud) {
  std::size_t count = baud >= 100000 ? 1000 : 100;
  if (const char* env = std::getenv("VRLM_COMM_BENCH_LINES")) count = std::strtoul(env, nullptr, 10);
  return count;
}

void ReadAllData(benchmark::State& state) {
  const int baud = static_cast<int>(state.range(0));
  const std::vector<std::string> lines = Lines(LineCount(baud));
  auto console = [&](CClsCommunication& comm, CWindow& win, double& wire, std::size_t& exchanges) {
    std::size_t inBytes = 5;  // the show answer
    std::size_t blocks = 0;
    std::size_t got = 0;
    if (!comm.DemandShowData(win.Handle(), {}, 0)) return false;
    MSG msg;
    int result = 0;
    for (;;) {
      if (!win.WaitFor(WM_COMM_SHOWDATA_ANSWER, msg, 600)) return false;
      if (msg.wParam == 0) continue;
      std::vector<std::string> block;
      comm.AnswerShowData(result, block, static_cast<long>(msg.lParam));
      for (const auto& l : block) inBytes += l.size() + 1;
      inBytes += 7;
      ++blocks;
      got += block.size();
      if (msg.wParam == 2 || result != 0) break;
    }
    // The console's frames: the show request (5 bytes, empty text) and an acknowledge of 7
    // bytes per block but the last, whose acknowledge is written as the run ends: neither the
    // console's run nor the bare client's waits for it to cross the line.
    const std::size_t outBytes = 5 + 7 * (blocks > 0 ? blocks - 1 : 0);
    wire = static_cast<double>(inBytes + outBytes) * 10.0 / baud;
    exchanges = blocks;
    return got == lines.size();
  };
  auto bare = [](CBareClient& c) {
    std::size_t blocks = 0;
    return BareRead(c, blocks);
  };
  Run(state, "whole-data read", console, bare, lines, baud);
}

void WriteAllData(benchmark::State& state) {
  const int baud = static_cast<int>(state.range(0));
  const std::vector<std::string> lines = Lines(LineCount(baud));
  const auto groups = EditGroups(lines);
  std::vector<std::string> texts;
  for (const auto& g : groups) {
    std::string t;
    for (const auto& l : g) t += l;
    texts.push_back(t);
  }
  // As the data-setting dialog sends them: each request queued in the library behind the one
  // under way, so that it goes out as that one's answer comes in; sent after the answer when the
  // library could not take it.
  auto console = [&](CClsCommunication& comm, CWindow& win, double& wire, std::size_t& exchanges) {
    std::size_t bytes = 0;
    MSG msg;
    bool following = false;
    for (std::size_t i = 0; i < groups.size(); ++i) {
      if (!following && !comm.DemandEditData(win.Handle(), groups[i], 0)) return false;
      following = i + 1 < groups.size() && comm.DemandEditDataNext(win.Handle(), groups[i + 1], 0) != 0;
      if (!win.WaitFor(WM_COMM_EDITDATA_ANSWER, msg, 600)) return false;
      int result = -1;
      comm.AnswerEditData(result);
      if (result != 0) return false;
      bytes += texts[i].size() + 5 + 5;  // the edit frame and its answer
    }
    wire = static_cast<double>(bytes) * 10.0 / baud;
    exchanges = groups.size();
    return true;
  };
  auto bare = [&](CBareClient& c) { return BareWrite(c, texts); };
  Run(state, "whole-data write", console, bare, lines, baud);
}

}  // namespace

BENCHMARK(ReadAllData)->Arg(115200)->Arg(9600)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(WriteAllData)->Arg(115200)->Arg(9600)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
