// The whole system data read over the simulated USB road (communication library, USB access
// library, the main unit's driver on the kernel stand-in, the simulated bus and USB PBX), against
// a bare client that reads the same blocks through pipes.
//
// The bare client does the work per block that any client of the USB PBX must do, with the
// threads it needs: a PBX thread frames each block (the frame of the road's PBX, cut into the
// same 64-byte packets) and writes it in one write; a reader thread reads the packets, puts the
// frame back together, checks it, writes the 7-byte acknowledge (one packet) back, and hands the
// block's lines to the window thread (the benchmark's thread), which takes them as the
// requesting window takes the road's answers. Both begin with the show command and its answer.
// So each block crosses the same two thread hand-offs on its way (PBX -> reader -> PBX) and one
// more to the window; what the road takes above the pipes is its own. The bare client's threads
// live for the whole run, as the road's do from connect to disconnect.
//
// Rounds: the first (both runs) warms up and is not counted; then the road and the pipes run one
// after the other, in turns of which goes first, so both meet the same load. Each round runs so
// twice: with the threads free on all cores (as the console runs; the time of a block is then
// mostly that of waking a thread on another core, which the load of the machine moves), and with
// every thread of the process on one core (where a block costs the work of all its threads and
// their switches, which shows our own overhead with little noise). Reported for each: the median
// times, the median, least and highest of the rounds' own ratios, and the thread switches a block.
//
// VRLM_USB_BENCH_LINES sets the number of program lines (default 1000), VRLM_USB_BENCH_ROUNDS the
// counted rounds (default 41); VRLM_USB_BENCH_VERBOSE=1 prints every round.
#include "comm/ClsCommunication.h"
#include "bench/BenchSupport.h"
#include "driver/LmUsbMu.h"
#include "platform/base/MessageQueue.h"
#include "platform/base/Sync.h"
#include "tools/pbxsim/PbxSim.h"
#include "tools/pbxsim/PbxSimUsb.h"
#include "usb/UsbSegment.h"

#include <benchmark/benchmark.h>

#include <sched.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using benchsupport::CWindow;
using benchsupport::Lines;
using Clock = std::chrono::steady_clock;
using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t kPacket = 64;  // the simulated unit's packet size

double Since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Context switches of all the process's threads so far.
double Switches() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_nvcsw + u.ru_nivcsw);
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// A frame as the PBX seals it: its length first, a check byte last (all bytes add up to 0xFF).
Bytes Frame(std::uint8_t frameClass, std::uint8_t command, const Bytes& params) {
  Bytes f(params.size() + 4, 0);
  f[1] = frameClass;
  f[2] = command;
  if (!params.empty()) std::memcpy(f.data() + 3, params.data(), params.size());
  f[0] = static_cast<std::uint8_t>(f.size());
  unsigned sum = 0;
  for (std::size_t i = 0; i + 1 < f.size(); ++i) sum += f[i];
  f.back() = static_cast<std::uint8_t>(~sum);
  return f;
}

bool FrameOk(const std::uint8_t* f, std::size_t n) {
  unsigned sum = 0;
  for (std::size_t i = 0; i < n; ++i) sum += f[i];
  return n >= 4 && f[0] == n && (sum & 0xFFu) == 0xFFu;
}

// A message cut into its packets, written in one write.
bool WritePackets(int fd, const Bytes& message) {
  const std::size_t count = UsbSegmentCount(message.size(), kPacket);
  std::uint8_t packets[kPacket * 8];
  if (count * kPacket > sizeof packets) return false;
  for (std::size_t i = 0; i < count; ++i) UsbBuildSegment(message.data(), message.size(), kPacket, i, packets + i * kPacket);
  return write(fd, packets, count * kPacket) == static_cast<ssize_t>(count * kPacket);
}

// Reads packets until one whole message is put back together.
class CPacketReader {
 public:
  explicit CPacketReader(int fd) : fd_(fd), reassembler_(kPacket) {}
  bool Next(Bytes& message) {
    for (;;) {
      while (used_ >= kPacket) {
        bool whole = false;
        reassembler_.Take(buffer_, [&](const std::uint8_t* d, std::size_t n, int error) {
          if (error == 0) message.assign(d, d + n);
          whole = true;
        });
        used_ -= kPacket;
        std::memmove(buffer_, buffer_ + kPacket, used_);
        if (whole) return !message.empty();
      }
      const ssize_t n = read(fd_, buffer_ + used_, sizeof buffer_ - used_);
      if (n <= 0) return false;
      used_ += static_cast<std::size_t>(n);
    }
  }

 private:
  int fd_;
  CUsbReassembler reassembler_;
  std::uint8_t buffer_[kPacket * 8];
  std::size_t used_ = 0;
};

// The bare client over pipes. Its threads live from its making to its end, as the road's live
// from connect to disconnect, so both meet the same placement on the cores: Read() is the time
// of one whole read of `blocks`.
class CPipeClient {
 public:
  explicit CPipeClient(const std::vector<std::vector<std::string>>& blocks) : blocks_(blocks) {
    if (pipe(down_) != 0) return;
    if (pipe(up_) != 0) {
      close(down_[0]);
      close(down_[1]);
      return;
    }
    open_ = true;
    pbx_ = std::thread([this] { Serve(); });
    reader_ = std::thread([this] { Take(); });
  }
  ~CPipeClient() {
    if (!open_) return;
    close(up_[1]);  // the PBX thread ends, and closes its end: so does the reader
    pbx_.join();
    reader_.join();
    for (int fd : {down_[0], up_[0]}) close(fd);
  }
  CPipeClient(const CPipeClient&) = delete;
  CPipeClient& operator=(const CPipeClient&) = delete;

  // The window thread: sends the command, then takes the blocks as they come; 0 on a failure.
  double Read() {
    if (!open_) return 0;
    {
      std::lock_guard<std::mutex> lk(lock_);
      if (broken_) return 0;
      handed_.clear();
      ended_ = false;
    }
    const auto start = Clock::now();
    std::size_t got = 0;
    if (!WritePackets(up_[1], Frame(0x02, 0x11, {0x00}))) return 0;
    for (bool done = false; !done;) {
      std::unique_lock<std::mutex> lk(lock_);
      ready_.wait(lk, [&] { return !handed_.empty() || broken_; });
      if (broken_) return 0;
      while (!handed_.empty()) {
        std::vector<std::string> block = std::move(handed_.front());
        handed_.pop_front();
        got += block.size();
      }
      done = ended_;
    }
    const double took = Since(start);
    std::size_t want = 0;
    for (const auto& b : blocks_) want += b.size();
    return got == want ? took : 0;
  }

 private:
  // The PBX thread: for each command, the show answer, then each block after the acknowledge of
  // the one before. It closes its write end when it ends, so that the reader ends too.
  void Serve() {
    CPacketReader in(up_[0]);
    Bytes message;
    while (in.Next(message) && FrameOk(message.data(), message.size()) && message[2] == 0x11) {
      if (!WritePackets(down_[1], Frame(0x02, 0x12, {0x00}))) break;
      bool ok = true;
      for (std::size_t i = 0; i < blocks_.size() && ok; ++i) {
        const std::uint8_t kind = blocks_.size() == 1 ? 0 : i == 0 ? 1 : i + 1 == blocks_.size() ? 3 : 2;
        Bytes params{kind, static_cast<std::uint8_t>(i >> 8), static_cast<std::uint8_t>(i)};
        for (const std::string& line : blocks_[i]) {
          params.insert(params.end(), line.begin(), line.end());
          params.push_back(0x0D);
        }
        ok = WritePackets(down_[1], Frame(0x02, 0x13, params)) && in.Next(message) &&
             FrameOk(message.data(), message.size()) && message[2] == 0x14;
      }
      if (!ok) break;
    }
    close(down_[1]);
  }

  // The reader thread: puts each frame back together, checks it, acknowledges a block and hands
  // its lines to the window thread.
  void Take() {
    CPacketReader in(down_[0]);
    Bytes message;
    while (in.Next(message)) {
      if (!FrameOk(message.data(), message.size())) break;
      if (message[2] == 0x12) {
        Hand({}, false);
        continue;
      }
      std::vector<std::string> lines;
      const char* text = reinterpret_cast<const char*>(message.data()) + 6;
      const char* end = reinterpret_cast<const char*>(message.data()) + message.size() - 1;
      while (text < end) {
        const char* cr = static_cast<const char*>(std::memchr(text, 0x0D, static_cast<std::size_t>(end - text)));
        if (!cr) break;
        lines.emplace_back(text, cr);
        text = cr + 1;
      }
      const bool last = message[3] == 0 || message[3] == 3;
      if (!WritePackets(up_[1], Frame(0x02, 0x14, {0x00, message[4], message[5]}))) break;
      Hand(std::move(lines), last);
    }
    {
      std::lock_guard<std::mutex> lk(lock_);
      broken_ = true;
    }
    ready_.notify_one();
  }

  void Hand(std::vector<std::string> lines, bool last) {
    {
      std::lock_guard<std::mutex> lk(lock_);
      handed_.push_back(std::move(lines));
      ended_ = ended_ || last;
    }
    ready_.notify_one();
  }

  const std::vector<std::vector<std::string>>& blocks_;
  int down_[2] = {-1, -1};
  int up_[2] = {-1, -1};
  bool open_ = false;
  std::mutex lock_;
  std::condition_variable ready_;
  std::deque<std::vector<std::string>> handed_;  // the reader's blocks for the window thread
  bool ended_ = false;
  bool broken_ = false;  // the reader has ended
  std::thread pbx_;
  std::thread reader_;
};

// Puts every thread of this process on `cpus` (threads made later inherit the caller's).
void PinProcess(const cpu_set_t& cpus) {
  std::error_code ec;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", ec)) {
    const pid_t tid = static_cast<pid_t>(std::strtol(task.path().filename().c_str(), nullptr, 10));
    sched_setaffinity(tid, sizeof cpus, &cpus);
  }
}

// The rounds of one way of running: times, ratios and thread switches a block.
struct SSeries {
  explicit SSeries(const char* name) : name(name) {}
  void Add(double u, double p, double uSwitches, double pSwitches) {
    usb.push_back(u);
    pipe.push_back(p);
    ratio.push_back(u / p);
    usbSwitches.push_back(uSwitches);
    pipeSwitches.push_back(pSwitches);
  }
  void Report(benchmark::State& state, const std::string& prefix, std::size_t blocks) const {
    const auto [least, most] = std::minmax_element(ratio.begin(), ratio.end());
    state.counters[prefix + "usb_s"] = Median(usb);
    state.counters[prefix + "pipe_s"] = Median(pipe);
    state.counters[prefix + "ratio"] = Median(ratio);
    state.counters[prefix + "ratio_min"] = *least;
    std::printf("%s: whole transfer of %zu blocks over USB %.4f s, through pipes %.4f s (medians): ratio %.2f "
                "(least %.2f, highest %.2f, %zu rounds); thread switches a block %.1f over USB, %.1f through pipes\n",
                name, blocks, Median(usb), Median(pipe), Median(ratio), *least, *most, ratio.size(),
                Median(usbSwitches), Median(pipeSwitches));
  }
  const char* name;
  std::vector<double> usb, pipe, ratio, usbSwitches, pipeSwitches;
};

// One whole read over the road: its time and its blocks' lines (empty on a failure).
double OverUsb(CClsCommunication& comm, CWindow& win, std::vector<std::vector<std::string>>& blocks) {
  blocks.clear();
  MSG msg;
  int result = 0;
  const auto start = Clock::now();
  if (!comm.DemandShowData(win.Handle(), {}, 0)) return 0;
  for (;;) {
    if (!win.WaitFor(WM_COMM_SHOWDATA_ANSWER, msg, 600)) return 0;
    if (msg.wParam == 0) continue;
    std::vector<std::string> block;
    comm.AnswerShowData(result, block, static_cast<long>(msg.lParam));
    blocks.push_back(std::move(block));
    if (msg.wParam == 2 || result != 0) break;
  }
  return result == 0 ? Since(start) : 0;
}

void ReadAllDataOverUsb(benchmark::State& state) {
  std::size_t count = 1000;
  if (const char* env = std::getenv("VRLM_USB_BENCH_LINES")) count = std::strtoul(env, nullptr, 10);
  int rounds = 41;
  if (const char* env = std::getenv("VRLM_USB_BENCH_ROUNDS")) rounds = std::max(1, std::atoi(env));
  const bool verbose = std::getenv("VRLM_USB_BENCH_VERBOSE") != nullptr;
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
        SSeries free("on all cores"), one("on one core");
        std::vector<std::vector<std::string>> blocks, again;
        cpu_set_t all;
        CPU_ZERO(&all);
        sched_getaffinity(0, sizeof all, &all);
        for (auto _ : state) {
          // The warm-up round, which also takes the blocks that the pipes carry.
          std::size_t got = 0;
          const bool read = OverUsb(comm, win, blocks) > 0;
          CPipeClient client(blocks);
          const bool warm = read && client.Read() > 0;
          for (const auto& b : blocks) got += b.size();
          if (!warm || got != count) {
            state.SkipWithError("incomplete read");
            break;
          }
          bool ok = true;
          for (int r = 0; r < rounds && ok; ++r) {
            for (int pinned = 0; pinned < 2 && ok; ++pinned) {
              const bool onOne = (pinned == 1) == (r % 2 == 0);
              if (onOne) {
                cpu_set_t cpu;
                CPU_ZERO(&cpu);
                CPU_SET(std::max(0, sched_getcpu()), &cpu);
                PinProcess(cpu);
              }
              double usb = 0, piped = 0, usbSwitches = 0, pipeSwitches = 0;
              auto road = [&] {
                const double before = Switches();
                usb = OverUsb(comm, win, again);
                usbSwitches = Switches() - before;
              };
              auto pipes = [&] {
                const double before = Switches();
                piped = client.Read();
                pipeSwitches = Switches() - before;
              };
              if (r % 2 == 0) {
                road();
                pipes();
              } else {
                pipes();
                road();
              }
              if (onOne) PinProcess(all);
              ok = usb > 0 && piped > 0 && again == blocks;
              if (!ok) break;
              const double n = static_cast<double>(blocks.size());
              (onOne ? one : free).Add(usb, piped, usbSwitches / n, pipeSwitches / n);
              if (verbose) {
                std::printf("round %2d %s: USB %.4f s, pipes %.4f s, ratio %.2f\n", r + 1, onOne ? "one core" : "all cores",
                            usb, piped, usb / piped);
              }
            }
          }
          if (!ok) {
            state.SkipWithError("incomplete read");
            break;
          }
          state.SetIterationTime(Median(free.usb));
        }
        if (free.ratio.size() == static_cast<std::size_t>(rounds) && one.ratio.size() == free.ratio.size()) {
          state.counters["lines"] = static_cast<double>(count);
          state.counters["blocks"] = static_cast<double>(blocks.size());
          free.Report(state, "", blocks.size());
          one.Report(state, "one_core_", blocks.size());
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

BENCHMARK(ReadAllDataOverUsb)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
