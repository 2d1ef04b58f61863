// The PBX simulator: its serving thread, the transports (port, pseudo-terminal, descriptor, USB
// unit), the modem front end, the emulated line speed and the answer delay around the PBX core.
#include "tools/pbxsim/PbxSim.h"

#include "platform/base/Clock.h"
#include "platform/base/Trace.h"
#include "platform/base/WorkerThread.h"
#include "platform/serial/PtyPair.h"
#include "platform/serial/SerialPort.h"
#include "platform/serial/VirtualPort.h"
#include "tools/pbxsim/PbxSimCore.h"
#include "tools/pbxsim/PbxSimModem.h"

#include <semaphore.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <atomic>
#include <chrono>
#include <deque>
#include <fstream>
#include <mutex>

#ifndef PBXSIM_DATA_DIR
#define PBXSIM_DATA_DIR "tools/pbxsim/data"
#endif

namespace {

constexpr std::size_t kUsbQueueMax = 1024;
constexpr std::size_t kUsbMessageMax = 4096;
constexpr std::size_t kUsbRoomKept = 4;  // rooms of served messages kept for the next ones
constexpr std::int64_t kPollUs = 10000;  // real time between looks at the line

std::int64_t NowUs() {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

std::int64_t ScaledUs(int ms) { return ms <= 0 ? 0 : ScaledMicroseconds(static_cast<DWORD>(ms)); }

// Scaled milliseconds that last about `realUs` of real time (the port calls take scaled ones).
DWORD PortTimeoutMs(std::int64_t realUs) {
  const double scale = GetClockScale();
  const double ms = static_cast<double>(realUs) / 1000.0 / (scale > 0 ? scale : 1.0);
  return static_cast<DWORD>(std::clamp(ms, 1.0, 60000.0));
}

PbxSimBytes DefaultTrace() {
  PbxSimBytes bytes(300);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>((i * 13 + 5) & 0xFF);
  return bytes;
}

bool FileExists(const std::string& path) { return std::ifstream(path).good(); }

}  // namespace

struct CPbxSim::SImpl : public WorkerThread {
  enum class ELink { None, Port, Usb };
  struct SChunk {
    PbxSimBytes bytes;
    bool answer = false;      // a PBX frame (answer delay applies), else modem text
    std::int64_t readyUs = 0; // not before: the request that it answers has crossed the line
  };

  mutable std::mutex lock;  // guards everything below but the USB queue
  SPbxSimConfig config;
  CPbxSimFaults faults;
  CPbxSimCore core{faults};
  CPbxSimModem modem{faults};
  bool loaded = false;
  std::atomic<ELink> link{ELink::None};  // changed under the lock; a USB delivery reads it without
  ISerialPort* port = nullptr;
  std::unique_ptr<CPtyPair> pty;
  std::unique_ptr<CSerialPort> adopted;
  CVirtualPortPair* pair = nullptr;
  int consoleSide = -1;
  bool consoleDtr = false;
  bool useModem = false;
  std::function<void(const std::uint8_t*, std::size_t)> toHost;
  std::int64_t inFreeUs = 0;
  std::int64_t outFreeUs = 0;
  int lineBps = 0;       // the serving thread's copies of the settings that pace the line
  int answerDelayMs = 0;
  std::atomic<bool> aliveWanted{false};
  std::atomic<bool> restartWanted{false};
  std::atomic<bool> dropWanted{false};

  // The host's messages: the queue under its lock, and a count of posts that the serving thread
  // sleeps on. A semaphore, not a condition: a post wakes the thread only when it sleeps, and the
  // woken thread takes no lock back on its way out of the wait (which would cost one more system
  // call at its unlock on every message).
  std::mutex usbLock;
  sem_t usbPosted;
  std::deque<PbxSimBytes> usbQueue;
  // The room of messages served, for the next ones delivered: a message costs no new buffer, and
  // none is freed on another thread than the one that took it.
  std::vector<PbxSimBytes> usbRoom;
  // The list of the core's frames of the last message, kept for the next (serving thread only).
  std::vector<PbxSimBytes> framesRoom;

  SImpl() { sem_init(&usbPosted, 0, 0); }
  ~SImpl() override {
    Stop();
    sem_destroy(&usbPosted);
  }

  void WakeForUsb() { sem_post(&usbPosted); }

  // Waits up to `us` for a post (or a stop); then the next message, if any, into `message`
  // (empty when none came), whose room goes back for the messages to come.
  void NextUsbMessage(std::int64_t us, PbxSimBytes& message) {
    timespec until{};
    clock_gettime(CLOCK_MONOTONIC, &until);
    until.tv_nsec += static_cast<long>(us % 1000000) * 1000;
    until.tv_sec += static_cast<time_t>(us / 1000000 + until.tv_nsec / 1000000000);
    until.tv_nsec %= 1000000000;
    while (sem_clockwait(&usbPosted, CLOCK_MONOTONIC, &until) != 0 && errno == EINTR) {
    }
    std::lock_guard<std::mutex> guard(usbLock);
    if (usbQueue.empty()) {
      message.clear();
      return;
    }
    if (message.capacity() != 0 && usbRoom.size() < kUsbRoomKept) usbRoom.push_back(std::move(message));
    message = std::move(usbQueue.front());
    usbQueue.pop_front();
  }

  int EnsureLoaded() {
    if (loaded) return PBXSIM_OK;
    std::vector<std::string> lines = config.lines;
    if (lines.empty()) {
      CPbxSimLines file;
      std::string error;
      const std::string path = config.linesPath.empty() ? CPbxSim::DefaultLinesPath() : config.linesPath;
      if (!file.LoadFile(path, error)) {
        VRLM_TRACE("pbxsim", "%s", error.c_str());
        return PBXSIM_ERR_FIXTURE;
      }
      lines = file.All();
    }
    core.Lines().Set(lines);
    core.SetDefaultLines(lines);
    loaded = true;
    return PBXSIM_OK;
  }

  int Begin(ELink kind, bool withModem) {
    if (IsRunning() || link != ELink::None) return PBXSIM_ERR_RUNNING;
    if (config.blockSize < 1 || config.blockSize > 125 || config.successKind < 0 || config.successKind > 2 ||
        config.password.size() > 7) {
      return PBXSIM_ERR_ARGUMENT;
    }
    const int loadResult = EnsureLoaded();
    if (loadResult != PBXSIM_OK) return loadResult;
    link = kind;
    useModem = withModem && kind == ELink::Port;
    core.ResetLink();
    modem.Reset();
    modem.Configure(config.modemConnectSpeed, config.modemGuardMs, config.modemEcho);
    inFreeUs = outFreeUs = 0;
    return PBXSIM_OK;
  }

  int Launch() {
    if (!Start()) {
      link = ELink::None;
      return PBXSIM_ERR_LINK;
    }
    return PBXSIM_OK;
  }

  // Waits in real time, ending early when a stop is asked for. A sleep wakes late by up to a
  // thread's wake-up time (tens of microseconds, more on an idle machine), so with `exact` the
  // last 200 µs are spent yielding rather than sleeping: where a byte that ends a frame is due,
  // lateness would add up over the frames of a paced transfer. Without it, the sleep may end
  // late but never early (bytes inside a frame, which the receiver cannot use before the last).
  void SleepUntil(std::int64_t untilUs, bool exact = true) {
    while (!StopRequested()) {
      const std::int64_t now = NowUs();
      const std::int64_t left = untilUs - now;
      if (left <= 0) return;
      if (exact && left <= 250) {
        std::this_thread::yield();
        continue;
      }
      const std::int64_t wakeUs = std::min(untilUs - (exact ? 200 : 0), now + 5000);  // a stop is seen within 5 ms
      const timespec at{static_cast<time_t>(wakeUs / 1000000), static_cast<long>(wakeUs % 1000000) * 1000};
      clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr);
    }
  }

  std::int64_t WireUs(std::size_t bytes) const {
    return lineBps > 0 ? static_cast<std::int64_t>(bytes) * 1000000 / lineBps : 0;
  }

  void TakeSettings() {  // under the lock
    lineBps = std::max(0, config.lineBytesPerSecond);
    answerDelayMs = config.answerDelayMs;
  }

  void ModemStatusToConsole() {
    if (pair == nullptr || consoleSide < 0) return;
    DWORD bits = MS_CTS_ON | MS_DSR_ON;
    if (modem.Carrier()) bits |= MS_RLSD_ON;
    pair->SetModemStatus(consoleSide, bits);
  }

  // Under the lock: what the modem gave, through to the PBX and back.
  void TakeModemOutput(SPbxSimModemOutput& mout, std::int64_t now, std::int64_t readyUs, std::vector<SChunk>& chunks) {
    if (!mout.toLine.empty()) chunks.push_back(SChunk{std::move(mout.toLine), false, readyUs});
    if (mout.connected || mout.dropped) {
      core.ResetLink();
      ModemStatusToConsole();
    }
    if (!mout.toPbx.empty()) {
      SPbxSimOutput out;
      core.OnBytes(mout.toPbx.data(), mout.toPbx.size(), now, out);
      TakeCoreOutput(out, now, readyUs, chunks);
    }
  }

  void TakeCoreOutput(SPbxSimOutput& out, std::int64_t now, std::int64_t readyUs, std::vector<SChunk>& chunks) {
    const bool lineUp = !useModem || modem.DataMode();
    if (lineUp) {
      for (PbxSimBytes& frame : out.frames) chunks.push_back(SChunk{std::move(frame), true, readyUs});
    }
    // A restarting PBX drops its modem's call; other lines just go silent until it is back.
    if ((out.dropCarrier || (out.linkDown && modem.Carrier())) && useModem) {
      SPbxSimModemOutput mout;
      modem.DropCarrier(mout);
      TakeModemOutput(mout, now, readyUs, chunks);
    }
  }

  // Under the lock (as OnTimers, in the same hold): bytes or a message that came at `now`.
  void OnInput(const std::uint8_t* data, std::size_t length, std::int64_t now, std::vector<SChunk>& chunks) {
    std::int64_t readyUs = now;
    if (lineBps > 0) {
      inFreeUs = std::max(inFreeUs, now) + WireUs(length);
      readyUs = inFreeUs;
    }
    if (link == ELink::Usb) {
      SPbxSimOutput out;
      out.frames.swap(framesRoom);
      core.OnMessage(data, length, now, out);
      TakeCoreOutput(out, now, readyUs, chunks);
      out.frames.clear();
      out.frames.swap(framesRoom);
    } else if (useModem) {
      SPbxSimModemOutput mout;
      modem.OnBytes(data, length, now, core.AtFrameBoundary(), mout);
      TakeModemOutput(mout, now, readyUs, chunks);
    } else {
      SPbxSimOutput out;
      core.OnBytes(data, length, now, out);
      TakeCoreOutput(out, now, readyUs, chunks);
    }
  }

  void OnTimers(std::vector<SChunk>& chunks) {  // under the lock
    const std::int64_t now = NowUs();
    if (useModem) {
      SPbxSimModemOutput mout;
      modem.OnTick(now, mout);
      if (dropWanted.exchange(false)) modem.DropCarrier(mout);
      if (pair != nullptr && consoleSide >= 0) {
        const bool dtr = pair->Dtr(consoleSide);
        if (consoleDtr && !dtr) modem.DropCarrier(mout);  // the console let DTR go: hang up
        consoleDtr = dtr;
      }
      TakeModemOutput(mout, now, now, chunks);
    }
    SPbxSimOutput out;
    core.OnTick(now, out);
    if (aliveWanted.exchange(false)) core.SendAliveCheck(out);
    if (restartWanted.exchange(false)) core.BeginRestart(now, out);
    TakeCoreOutput(out, now, now, chunks);
  }

  // Puts a chunk on the line: it starts when the line is free and the request it answers has
  // crossed it (plus the PBX's answer delay), and each byte reaches the port when its own wire
  // time is over, as a UART hands the receiver its bytes one by one: never earlier, and the last
  // one no later than needed, with the receiver awake from the bytes before it.
  void Send(SChunk& chunk) {
    std::int64_t start = chunk.readyUs;
    if (chunk.answer) start += ScaledUs(answerDelayMs);
    start = std::max({start, outFreeUs, NowUs()});
    const std::size_t size = chunk.bytes.size();
    const std::int64_t end = start + WireUs(size);
    if (lineBps > 0) outFreeUs = end;
    if (link == ELink::Usb) {
      SleepUntil(end);
      if (!StopRequested() && toHost) toHost(chunk.bytes.data(), size);
      return;
    }
    if (lineBps <= 0) {
      SleepUntil(start);  // the answer delay of an unpaced line
      if (StopRequested()) return;
    }
    std::size_t sent = 0;
    while (sent < size) {
      // The bytes whose wire time is over by now (all of them on an unpaced line).
      std::size_t due = size;
      if (lineBps > 0) {
        const std::int64_t elapsed = NowUs() - start;
        due = elapsed <= 0 ? 0 : std::min<std::size_t>(size, static_cast<std::size_t>(elapsed * lineBps / 1000000));
      }
      if (due == sent) {
        SleepUntil(start + WireUs(sent + 1), sent + 1 == size);
        if (StopRequested()) return;
        continue;
      }
      DWORD written = 0;
      const LONG result = port->Write(chunk.bytes.data() + sent, static_cast<DWORD>(due - sent), &written,
                                      PortTimeoutMs(1000000));
      if (result != ERROR_SUCCESS) {
        VRLM_TRACE("pbxsim", "write failed: %ld", static_cast<long>(result));
        return;
      }
      sent = due;
    }
  }

  DWORD Run() override {
    std::uint8_t buffer[1024];
    std::vector<SChunk> chunks;
    PbxSimBytes message;
    while (!StopRequested()) {
      chunks.clear();
      const std::uint8_t* input = nullptr;
      std::size_t inputLength = 0;
      if (link == ELink::Usb) {
        NextUsbMessage(kPollUs, message);
        if (!message.empty()) {
          input = message.data();
          inputLength = message.size();
        }
      } else {
        DWORD got = 0;
        const LONG result = port->Read(buffer, sizeof buffer, &got, PortTimeoutMs(kPollUs));
        if (result == ERROR_SUCCESS && got > 0) {
          input = buffer;
          inputLength = got;
        } else if (result != ERROR_TIMEOUT) {
          SleepUntil(NowUs() + kPollUs);  // a hung-up or failing line: look again later
        }
      }
      {
        // What came and the timers in one hold of the lock.
        const std::int64_t inputUs = input ? NowUs() : 0;
        std::lock_guard<std::mutex> guard(lock);
        TakeSettings();
        if (input) OnInput(input, inputLength, inputUs, chunks);
        OnTimers(chunks);
      }
      for (SChunk& chunk : chunks) Send(chunk);
    }
    return 0;
  }
};

CPbxSim::CPbxSim(SPbxSimConfig config) : m_impl(std::make_unique<SImpl>()) {
  m_impl->config = config;
  m_impl->faults.Set(config.faults);
  m_impl->core.Configure(config);
  m_impl->core.SetTraceData(config.traceData.empty() ? DefaultTrace() : config.traceData);
}

CPbxSim::~CPbxSim() { Stop(); }

std::vector<SPbxSimMemoryRegion> CPbxSim::DefaultMemoryRegions() {
  return {{0x000000, 0x080000, true, true}, {0x100000, 0x080000, true, false}, {0x200000, 0x000100, false, true}};
}

std::string CPbxSim::DefaultLinesPath() {
  const std::string dir = PBXSIM_DATA_DIR;
  const std::string full = dir + "/system-lines.txt";
  return FileExists(full) ? full : dir + "/basic-lines.txt";
}

int CPbxSim::StartOnPty(std::string& slavePath, bool modem) {
  std::lock_guard<std::mutex> guard(m_impl->lock);
  const int begin = m_impl->Begin(SImpl::ELink::Port, modem);
  if (begin != PBXSIM_OK) return begin;
  auto pty = std::make_unique<CPtyPair>();
  if (pty->Open() != ERROR_SUCCESS) {
    m_impl->link = SImpl::ELink::None;
    return PBXSIM_ERR_OPEN;
  }
  m_impl->port = &pty->Master();
  slavePath = pty->SlavePath();
  m_impl->pty = std::move(pty);
  return m_impl->Launch();
}

int CPbxSim::StartOnFd(int fd, bool modem) {
  std::lock_guard<std::mutex> guard(m_impl->lock);
  if (fd < 0) return PBXSIM_ERR_ARGUMENT;
  const int begin = m_impl->Begin(SImpl::ELink::Port, modem);
  if (begin != PBXSIM_OK) return begin;
  const int own = ::dup(fd);
  auto port = std::make_unique<CSerialPort>();
  if (own < 0 || port->Adopt(own) != ERROR_SUCCESS) {
    if (own >= 0 && !port->IsOpen()) ::close(own);
    m_impl->link = SImpl::ELink::None;
    return PBXSIM_ERR_OPEN;
  }
  m_impl->port = port.get();
  m_impl->adopted = std::move(port);
  return m_impl->Launch();
}

int CPbxSim::StartOnPort(ISerialPort& port, bool modem) {
  std::lock_guard<std::mutex> guard(m_impl->lock);
  const int begin = m_impl->Begin(SImpl::ELink::Port, modem);
  if (begin != PBXSIM_OK) return begin;
  if (!port.IsOpen()) {
    m_impl->link = SImpl::ELink::None;
    return PBXSIM_ERR_OPEN;
  }
  port.ClearCancel();
  m_impl->port = &port;
  return m_impl->Launch();
}

int CPbxSim::StartOnVirtualPort(CVirtualPortPair& pair, int side, bool modem) {
  if (side != 0 && side != 1) return PBXSIM_ERR_ARGUMENT;
  std::lock_guard<std::mutex> guard(m_impl->lock);
  const int begin = m_impl->Begin(SImpl::ELink::Port, modem);
  if (begin != PBXSIM_OK) return begin;
  ISerialPort& port = pair.Side(side);
  port.ClearCancel();
  port.SetDtr(true);
  port.SetRts(true);
  m_impl->port = &port;
  if (modem) {
    m_impl->pair = &pair;
    m_impl->consoleSide = 1 - side;
    m_impl->consoleDtr = pair.Dtr(1 - side);
    m_impl->ModemStatusToConsole();
  }
  return m_impl->Launch();
}

int CPbxSim::StartUsbUnit(std::function<void(const std::uint8_t*, std::size_t)> toHost) {
  std::lock_guard<std::mutex> guard(m_impl->lock);
  if (!toHost) return PBXSIM_ERR_ARGUMENT;
  const int begin = m_impl->Begin(SImpl::ELink::Usb, false);
  if (begin != PBXSIM_OK) return begin;
  m_impl->toHost = std::move(toHost);
  {
    std::lock_guard<std::mutex> usb(m_impl->usbLock);
    m_impl->usbQueue.clear();
  }
  return m_impl->Launch();
}

int CPbxSim::UsbDeliver(const std::uint8_t* data, std::size_t length) {
  if (data == nullptr || length == 0 || length > kUsbMessageMax) return PBXSIM_ERR_ARGUMENT;
  if (m_impl->link != SImpl::ELink::Usb || !m_impl->IsRunning()) return PBXSIM_ERR_NOT_RUNNING;
  {
    std::lock_guard<std::mutex> usb(m_impl->usbLock);
    if (m_impl->usbQueue.size() >= kUsbQueueMax) return PBXSIM_ERR_LINK;
    PbxSimBytes message;
    if (!m_impl->usbRoom.empty()) {
      message = std::move(m_impl->usbRoom.back());
      m_impl->usbRoom.pop_back();
    }
    message.assign(data, data + length);
    m_impl->usbQueue.push_back(std::move(message));
  }
  // After the lock is let go: the serving thread does not wake only to wait for it.
  m_impl->WakeForUsb();
  return PBXSIM_OK;
}

void CPbxSim::Stop() {
  m_impl->RequestStop();
  m_impl->WakeForUsb();
  m_impl->Join();
  std::lock_guard<std::mutex> guard(m_impl->lock);
  if (m_impl->pty) m_impl->pty->Close();
  m_impl->pty.reset();
  m_impl->adopted.reset();
  if (m_impl->pair != nullptr && m_impl->consoleSide >= 0) m_impl->pair->ClearModemScript(m_impl->consoleSide);
  m_impl->pair = nullptr;
  m_impl->consoleSide = -1;
  m_impl->port = nullptr;
  m_impl->toHost = nullptr;
  m_impl->link = SImpl::ELink::None;
}

bool CPbxSim::IsRunning() const { return m_impl->IsRunning(); }

SPbxSimConfig CPbxSim::GetConfig() const {
  std::lock_guard<std::mutex> guard(m_impl->lock);
  SPbxSimConfig config = m_impl->core.Config();
  config.lines = m_impl->config.lines;
  config.linesPath = m_impl->config.linesPath;
  config.faults = m_impl->faults.Get();
  config.traceData = m_impl->core.TraceData();
  return config;
}

void CPbxSim::SetConfig(const SPbxSimConfig& config) {
  std::lock_guard<std::mutex> guard(m_impl->lock);
  const std::vector<std::string> lines = m_impl->config.lines;
  const std::string path = m_impl->config.linesPath;
  m_impl->config = config;
  m_impl->config.lines = lines;
  m_impl->config.linesPath = path;
  m_impl->config.blockSize = std::clamp(config.blockSize, 1, 125);
  m_impl->core.Configure(m_impl->config);
  m_impl->modem.Configure(config.modemConnectSpeed, config.modemGuardMs, config.modemEcho);
  m_impl->faults.Set(config.faults);
  if (!config.traceData.empty()) m_impl->core.SetTraceData(config.traceData);
}

void CPbxSim::SetFaults(const std::vector<SPbxSimFault>& faults) {
  std::lock_guard<std::mutex> guard(m_impl->lock);
  m_impl->faults.Set(faults);
}

std::vector<std::string> CPbxSim::GetLines() const {
  std::lock_guard<std::mutex> guard(m_impl->lock);
  m_impl->EnsureLoaded();
  return m_impl->core.Lines().All();
}

bool CPbxSim::GetLine(const std::string& header, std::string& line) const {
  std::lock_guard<std::mutex> guard(m_impl->lock);
  m_impl->EnsureLoaded();
  return m_impl->core.Lines().Get(header, line);
}

void CPbxSim::SetLine(const std::string& line) {
  std::lock_guard<std::mutex> guard(m_impl->lock);
  m_impl->EnsureLoaded();
  m_impl->core.Lines().Put(line);
}

void CPbxSim::SetLines(const std::vector<std::string>& lines) {
  std::lock_guard<std::mutex> guard(m_impl->lock);
  m_impl->core.Lines().Set(lines);
  m_impl->core.SetDefaultLines(lines);
  m_impl->loaded = true;
}

std::vector<std::uint8_t> CPbxSim::ReadMemory(std::uint32_t address, std::size_t length) const {
  std::lock_guard<std::mutex> guard(m_impl->lock);
  return m_impl->core.ReadMemory(address, std::min<std::size_t>(length, 1u << 20));
}

void CPbxSim::WriteMemory(std::uint32_t address, const std::vector<std::uint8_t>& bytes) {
  std::lock_guard<std::mutex> guard(m_impl->lock);
  m_impl->core.WriteMemory(address, bytes.data(), bytes.size());
}

std::vector<std::uint8_t> CPbxSim::GetTraceData() const {
  std::lock_guard<std::mutex> guard(m_impl->lock);
  return m_impl->core.TraceData();
}

void CPbxSim::SetTraceData(const std::vector<std::uint8_t>& bytes) {
  std::lock_guard<std::mutex> guard(m_impl->lock);
  m_impl->core.SetTraceData(bytes);
}

std::vector<std::uint8_t> CPbxSim::GetDownloadImage() const {
  std::lock_guard<std::mutex> guard(m_impl->lock);
  return m_impl->core.DownloadImage();
}

SPbxSimCounters CPbxSim::GetCounters() const {
  std::lock_guard<std::mutex> guard(m_impl->lock);
  SPbxSimCounters counters = m_impl->core.Counters();
  counters.faultsFired = m_impl->faults.Fired();
  counters.modemCommands = m_impl->modem.Commands();
  counters.dials = m_impl->modem.Dials();
  counters.escapes = m_impl->modem.Escapes();
  counters.hangups = m_impl->modem.Hangups();
  return counters;
}

int CPbxSim::GetReceivedCount(std::uint8_t frameClass, std::uint8_t command) const {
  std::lock_guard<std::mutex> guard(m_impl->lock);
  return m_impl->core.ReceivedCount(frameClass, command);
}

std::vector<std::vector<std::uint8_t>> CPbxSim::GetReceivedFrames() const {
  std::lock_guard<std::mutex> guard(m_impl->lock);
  const auto& received = m_impl->core.ReceivedFrames();
  return std::vector<std::vector<std::uint8_t>>(received.begin(), received.end());
}

void CPbxSim::ResetCounters() {
  std::lock_guard<std::mutex> guard(m_impl->lock);
  m_impl->core.ResetCounters();
  m_impl->modem.ResetCounts();
}

int CPbxSim::Restart() {
  if (!m_impl->IsRunning()) return PBXSIM_ERR_NOT_RUNNING;
  m_impl->restartWanted = true;
  return PBXSIM_OK;
}

bool CPbxSim::InDownloadState() const {
  std::lock_guard<std::mutex> guard(m_impl->lock);
  return m_impl->core.InDownloadState();
}

bool CPbxSim::IsRestarting() const {
  std::lock_guard<std::mutex> guard(m_impl->lock);
  return m_impl->core.Restarting() || m_impl->restartWanted;
}

int CPbxSim::SendAliveCheck() {
  if (!m_impl->IsRunning()) return PBXSIM_ERR_NOT_RUNNING;
  m_impl->aliveWanted = true;
  return PBXSIM_OK;
}

int CPbxSim::DropCarrier() {
  std::lock_guard<std::mutex> guard(m_impl->lock);
  if (!m_impl->IsRunning() || !m_impl->useModem) return PBXSIM_ERR_NOT_RUNNING;
  m_impl->dropWanted = true;
  return PBXSIM_OK;
}
