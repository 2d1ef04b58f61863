// Serial-port device: open and set-up from the connection record, reader and writer threads,
// and the reassembly of received bytes into frames and modem texts.
#include "comm/ClsDevice.h"

#include "comm/ClsFrameCodec.h"
#include "comm/CommDefs.h"
#include "platform/base/Clock.h"
#include "platform/base/Trace.h"
#include "platform/serial/SerialPort.h"

#include <algorithm>
#include <atomic>

using namespace comm;

namespace {
// One port is open per process.
std::atomic<bool> g_portOpen{false};

constexpr DWORD kReadWaitMs = 500;
constexpr DWORD kWriteWaitMs = 5000;

bool EndsInCrLf(const std::vector<BYTE>& b) {
  return b.size() >= 2 && b[b.size() - 2] == '\r' && b.back() == '\n';
}

bool OnlyLineEnds(const std::vector<BYTE>& b) {
  return std::all_of(b.begin(), b.end(), [](BYTE c) { return c == '\r' || c == '\n'; });
}
// DSR read up to five times, 10 ms apart: a line that only flickers is not taken as lost.
bool DsrOn(ISerialPort& port) {
  for (int i = 0; i < 5; ++i) {
    DWORD status = 0;
    if (port.GetModemStatus(&status) == ERROR_SUCCESS && (status & MS_DSR_ON)) return true;
    Sleep(10);
  }
  return false;
}

thread_local bool t_link = false;
thread_local const CClsDevice* t_linkDevice = nullptr;

}  // namespace

CLinkThread::CLinkThread(const CClsDevice* device) : m_wasLink(t_link), m_wasDevice(t_linkDevice) {
  t_link = true;
  t_linkDevice = device;
}

CLinkThread::~CLinkThread() {
  t_link = m_wasLink;
  t_linkDevice = m_wasDevice;
}

bool CLinkThread::Current() { return t_link; }

const CClsDevice* CLinkThread::Device() { return t_linkDevice; }

CClsDevice::CClsDevice(IDeviceOwner& owner, bool modemLine) : m_owner(owner), m_modemLine(modemLine) {
  m_checkDsr = !modemLine;
}

CClsDevice::~CClsDevice() { CClsDevice::Close(); }

bool CClsDevice::IsOpen() const {
  std::lock_guard<std::mutex> lk(m_lock);
  return m_open;
}

int CClsDevice::Open(const SConnectInfo& info, int /*initialiseOnly*/) {
  ClearReassembly();
  std::unique_lock<std::mutex> lk(m_lock);
  if (m_open) return COMM_ERR_PORT_IN_USE;
  // A baud-rate index outside the 19-entry list is a set-up error, never a guess.
  if (info.BaudRateIndex >= kBaudRateCount) return COMM_ERR_PORT_SETTINGS;
  SerialSettings s;
  s.baudRate = kBaudRates[info.BaudRateIndex];
  s.dataBits = info.DataBits ? 8 : 7;
  s.parity = (info.Parity >= 1 && info.Parity <= 4) ? info.Parity : NOPARITY;
  s.parityCheck = true;
  s.stopBits = info.StopBits == 1 ? TWOSTOPBITS : info.StopBits == 2 ? ONE5STOPBITS : ONESTOPBIT;
  s.rtsCtsFlow = info.FlowControl == 1;
  s.dtrOn = true;

  ISerialPort* port = nullptr;
  if (m_external) {
    port = m_external;
    port->ClearCancel();
  } else {
    if (g_portOpen.exchange(true)) return COMM_ERR_PORT_IN_USE;
    std::size_t n = 0;
    while (n < sizeof info.PortName && info.PortName[n] != 0) ++n;
    const std::string name(info.PortName, n);
    auto serial = std::make_unique<CSerialPort>();
    // The name goes through the serial layer's mapping: only serial devices open.
    const LONG rc = serial->Open(name, s);
    if (rc != ERROR_SUCCESS) {
      g_portOpen = false;
      VRLM_TRACE("comm", "port open failed (%ld)", static_cast<long>(rc));
      if (rc == ERROR_ALREADY_INITIALIZED) return COMM_ERR_PORT_IN_USE;
      if (rc == ERROR_NOT_SUPPORTED || rc == ERROR_INVALID_PARAMETER) return COMM_ERR_PORT_SETTINGS;
      return COMM_ERR_PORT_OPEN;
    }
    m_port = std::move(serial);
    port = m_port.get();
  }
  if (m_external && port->Configure(s) != ERROR_SUCCESS) return COMM_ERR_PORT_SETTINGS;
  if (m_checkDsr) {
    if (!DsrOn(*port)) {
      if (m_port) {
        m_port->Close();
        m_port.reset();
        g_portOpen = false;
      }
      return COMM_ERR_LINE;
    }
  }
  if (port->SetDtr(true) != ERROR_SUCCESS) {
    if (m_port) {
      m_port->Close();
      m_port.reset();
      g_portOpen = false;
    }
    return COMM_ERR_PORT_BUFFERS;
  }
  m_active = port;
  m_stop = false;
  m_writeQueue.clear();
  try {
    m_reader = std::thread(&CClsDevice::ReaderMain, this);
    m_writer = std::thread(&CClsDevice::WriterMain, this);
  } catch (...) {
    m_stop = true;
    lk.unlock();
    StopThreads();
    lk.lock();
    if (m_port) {
      m_port->Close();
      m_port.reset();
      g_portOpen = false;
    }
    m_active = nullptr;
    return COMM_ERR_PORT_THREADS;
  }
  m_open = true;
  lk.unlock();
  Sleep(1000);
  return 0;
}

void CClsDevice::StopThreads() {
  {
    std::lock_guard<std::mutex> lk(m_lock);
    m_stop = true;
    if (m_active) m_active->Cancel();
  }
  m_writeWanted.notify_all();
  if (m_reader.joinable()) m_reader.join();
  if (m_writer.joinable()) m_writer.join();
}

int CClsDevice::Close() {
  {
    // A close that another thread runs is waited for: the port is shut when this returns.
    std::unique_lock<std::mutex> lk(m_lock);
    m_closeDone.wait(lk, [&] { return !m_closingNow; });
    if (!m_open) return COMM_ERR_COMMUNICATION;
    m_open = false;
    m_closingNow = true;
  }
  StopThreads();
  std::unique_lock<std::mutex> lk(m_lock);
  // A direct write of another thread ends at once (the port is cancelled); it must be out of
  // the port before the port goes.
  m_writeWanted.wait(lk, [&] { return !m_writing; });
  int rc = 0;
  if (m_active) {
    m_active->ClearCancel();
    if (m_active->SetDtr(false) != ERROR_SUCCESS) rc = COMM_ERR_COMMUNICATION;
    m_active->Purge(PURGE_TXABORT | PURGE_RXABORT | PURGE_TXCLEAR | PURGE_RXCLEAR);
  }
  if (m_port) {
    m_port->Close();
    m_port.reset();
    g_portOpen = false;
  }
  m_active = nullptr;
  m_writeQueue.clear();
  m_closingNow = false;
  lk.unlock();
  m_closeDone.notify_all();
  return rc;
}

int CClsDevice::Send(const BYTE* data, std::size_t count) {
  if (!data || count == 0) return 0;
  count = std::min<std::size_t>(count, kReassemblySize);
  std::unique_lock<std::mutex> lk(m_lock);
  if (!m_open) return COMM_ERR_COMMUNICATION;
  if (!m_writeQueue.empty() || m_writing) {
    m_writeQueue.emplace_back(data, data + count);
    m_writeWanted.notify_one();
    return 0;
  }
  // Nothing before it: written on this thread, as far as the line takes it without waiting;
  // the writer thread carries the rest.
  m_writing = true;
  ISerialPort* port = m_active;
  lk.unlock();
  DWORD written = 0;
  const LONG rc = port->Write(data, static_cast<DWORD>(count), &written, 0);
  lk.lock();
  m_writing = false;
  if (rc == ERROR_TIMEOUT && written < count) {
    m_writeQueue.emplace_front(data + written, data + count);
  } else if (rc != ERROR_SUCCESS) {
    // A write that does not complete stops the draining; the request ends by its time-out.
    m_writeQueue.clear();
  }
  // The writer only when something is left for it, and a Close that waits for this write: a
  // frame that went out whole wakes no one.
  if (!m_writeQueue.empty() || m_closingNow) m_writeWanted.notify_all();
  return 0;
}

void CClsDevice::ClearReassembly() {
  std::lock_guard<std::mutex> lk(m_reassemblyLock);
  m_reassembly.clear();
}

void CClsDevice::WriterMain() {
  CLinkThread link(this);
  std::unique_lock<std::mutex> lk(m_lock);
  for (;;) {
    m_writeWanted.wait(lk, [&] { return m_stop || (!m_writeQueue.empty() && !m_writing); });
    if (m_stop) return;
    std::vector<BYTE> node = std::move(m_writeQueue.front());
    m_writeQueue.pop_front();
    ISerialPort* port = m_active;
    m_writing = true;
    lk.unlock();
    DWORD written = 0;
    const LONG rc = port->Write(node.data(), static_cast<DWORD>(node.size()), &written, kWriteWaitMs);
    lk.lock();
    m_writing = false;
    if (rc != ERROR_SUCCESS || written != node.size()) {
      // A write that does not complete stops the draining; the request ends by its time-out.
      m_writeQueue.clear();
    }
  }
}

void CClsDevice::ReaderMain() {
  CLinkThread link(this);
  ISerialPort* port = nullptr;
  {
    std::lock_guard<std::mutex> lk(m_lock);
    port = m_active;
  }
  BYTE buf[kReassemblySize];
  for (;;) {
    {
      std::lock_guard<std::mutex> lk(m_lock);
      if (m_stop) return;
    }
    DWORD got = 0;
    const LONG rc = port->Read(buf, sizeof buf, &got, kReadWaitMs);
    if (rc == ERROR_SUCCESS && got > 0) {
      Reassemble(buf, got);
      continue;
    }
    if (rc == ERROR_TIMEOUT) {
      if (m_checkDsr) {
        // DSR lost on a connected line.
        if (!DsrOn(*port)) {
          m_owner.DeviceLog(3, nullptr, 0, COMM_ERR_LINE);
          m_owner.DeviceDeliver(nullptr, 0, COMM_ERR_COMMUNICATION);
          return;
        }
      }
      continue;
    }
    {
      std::lock_guard<std::mutex> lk(m_lock);
      if (m_stop) return;
    }
    // A failed read (hang-up, device gone): reported once, and the reader ends.
    m_owner.DeviceLog(3, nullptr, 0, static_cast<DWORD>(rc));
    m_owner.DeviceDeliver(nullptr, 0, COMM_ERR_COMMUNICATION);
    return;
  }
}

void CClsDevice::Reassemble(const BYTE* data, std::size_t count) {
  std::unique_lock<std::mutex> lk(m_reassemblyLock);
  if (m_reassembly.size() + count > kReassemblySize) {
    // The buffer is bounded: what cannot be a frame in progress is dropped, and the step's
    // error report or time-out asks the PBX again.
    VRLM_TRACE("comm", "reassembly overflow: %zu bytes dropped", m_reassembly.size());
    m_reassembly.clear();
    if (count > kReassemblySize) {
      data += count - kReassemblySize;
      count = kReassemblySize;
    }
  }
  m_reassembly.insert(m_reassembly.end(), data, data + count);
  std::vector<std::vector<BYTE>> ready;
  while (!m_reassembly.empty()) {
    if (m_modemLine) {
      bool text = m_owner.DeviceInModemStep();
      if (!text && m_reassembly[0] == '\r') {
        if (m_reassembly.size() == 1) break;  // CR LF of a modem message, or a frame of 13 bytes
        text = m_reassembly[1] == '\n';
      }
      if (text) {
        // A modem text: whole when it ends in CR LF and holds more than line ends (a bare
        // leading CR LF waits for the rest of the answer).
        if (EndsInCrLf(m_reassembly) && !OnlyLineEnds(m_reassembly)) {
          ready.push_back(std::move(m_reassembly));
          m_reassembly.clear();
        }
        break;
      }
      // A PBX frame never begins with CR LF (no class is 0x0A), so a frame that happens to end
      // in CR LF is still cut by its length byte.
    }
    const std::size_t len = m_reassembly[0];
    if (len == 0) {
      // A length byte of 0 delimits nothing: the buffer cannot be cut into frames; dropped.
      VRLM_TRACE("comm", "length byte 0: %zu bytes dropped", m_reassembly.size());
      m_reassembly.clear();
      break;
    }
    // A length of 1 to 4 is shorter than any frame, but it still delimits one: it is delivered,
    // and the frame checks refuse it with the bad-length (or bad-check) code of the answer
    // awaited, which has the PBX send its answer again.
    if (m_reassembly.size() < len) break;  // waits for more
    ready.emplace_back(m_reassembly.begin(), m_reassembly.begin() + static_cast<std::ptrdiff_t>(len));
    m_reassembly.erase(m_reassembly.begin(), m_reassembly.begin() + static_cast<std::ptrdiff_t>(len));
  }
  lk.unlock();
  // Every complete frame is handed over at once, a second one in the same read too.
  for (auto& f : ready) Deliver(f.data(), f.size());
}

void CClsDevice::Deliver(const BYTE* data, std::size_t count) {
  if (count > kMaxFrame) count = kMaxFrame - 1;  // a longer text is cut to 254 bytes
  m_owner.DeviceLog(1, data, count, 0);
  if (m_modemLine && CClsFrameCodec::FindModemFailure(data, count)) {
    m_owner.DeviceLineFailed();
    m_owner.DeviceDeliver(nullptr, 0, COMM_ERR_LINE);
    return;
  }
  m_owner.DeviceDeliver(data, count, 0);
}
