// The PBX's side of the maintenance frames: reassembly, frame checks, the logon state machine and
// the answers of every request, with the fault plan applied to what comes in and goes out.
//
// Frame layout (both directions): LEN, class, command, parameters, check; LEN counts the whole
// frame; the check byte is the complement of the 8-bit sum of the bytes before it, so that all
// LEN bytes sum to 0xFF. Numbers are little-endian. The wake sequence 08 0D has neither.
#include "tools/pbxsim/PbxSimCore.h"

#include "platform/base/Clock.h"
#include "platform/base/Trace.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <string_view>

namespace {

constexpr std::size_t kReceivedKept = 4096;
constexpr std::size_t kBlockTextMax = 125;   // text or data bytes of one show or trace block
constexpr std::size_t kCommandTextMax = 127; // edit and show command texts
constexpr std::size_t kDownloadDataMax = 120;
constexpr std::size_t kMemoryMax = 96;
constexpr std::size_t kLinesMax = 65536;      // headers the PBX keeps
constexpr std::size_t kMemoryBytesMax = 1u << 20;  // written memory bytes the PBX keeps
constexpr std::uint8_t kReportLength = 0xFD;
constexpr std::uint8_t kReportCheck = 0xFE;

// How the PBX checks the length of a console frame.
enum class ELen : std::uint8_t {
  Fixed,         // LEN is `fixedLen`
  Password,      // LEN = n + 6, n at byte 3, the password closed by CR
  Text,          // LEN = n + 5, a command text of at most 127 bytes
  DownloadData,  // LEN = n + 10, 1 to 120 data bytes
  MemoryWrite,   // LEN = n + 9, n at byte 7, at most 96 data bytes
};

enum class EReq : std::uint8_t {
  Password, Disconnect, Version, BootVersion, DownloadStart, DownloadData, DownloadEnd, Edit, Show,
  ShowAck, Model, Reset, MemoryRead, MemoryWrite, Trace, TraceAck, AliveAnswer, LengthReport,
  CheckReport,
};

enum class ENeeds : std::uint8_t { Nothing, Wake, Logon };

// The console's frames as the PBX takes them.
struct SRequestDesc {
  std::uint8_t frameClass;
  std::uint8_t command;
  EReq what;
  ELen len;
  std::uint8_t fixedLen;
  ENeeds needs;
};

constexpr std::array<SRequestDesc, 19> kRequests = {{
    {0x00, 0x01, EReq::Password, ELen::Password, 0, ENeeds::Wake},
    {0x00, 0x11, EReq::Disconnect, ELen::Fixed, 5, ENeeds::Nothing},
    {0x03, 0x01, EReq::Version, ELen::Fixed, 5, ENeeds::Logon},
    {0x03, 0x03, EReq::BootVersion, ELen::Fixed, 5, ENeeds::Logon},
    {0x01, 0x01, EReq::DownloadStart, ELen::Fixed, 5, ENeeds::Logon},
    {0x01, 0x03, EReq::DownloadData, ELen::DownloadData, 0, ENeeds::Logon},
    {0x01, 0x05, EReq::DownloadEnd, ELen::Fixed, 6, ENeeds::Logon},
    {0x02, 0x01, EReq::Edit, ELen::Text, 0, ENeeds::Logon},
    {0x02, 0x11, EReq::Show, ELen::Text, 0, ENeeds::Logon},
    {0x02, 0x14, EReq::ShowAck, ELen::Fixed, 7, ENeeds::Logon},
    {0x04, 0x03, EReq::Model, ELen::Fixed, 5, ENeeds::Logon},
    {0x04, 0x01, EReq::Reset, ELen::Fixed, 5, ENeeds::Logon},
    {0x05, 0x01, EReq::MemoryRead, ELen::Fixed, 9, ENeeds::Logon},
    {0x05, 0x03, EReq::MemoryWrite, ELen::MemoryWrite, 0, ENeeds::Logon},
    {0x05, 0x05, EReq::Trace, ELen::Fixed, 5, ENeeds::Logon},
    {0x05, 0x08, EReq::TraceAck, ELen::Fixed, 7, ENeeds::Logon},
    {0xF0, 0x02, EReq::AliveAnswer, ELen::Fixed, 5, ENeeds::Nothing},
    {0xF0, 0xFD, EReq::LengthReport, ELen::Fixed, 6, ENeeds::Nothing},
    {0xF0, 0xFE, EReq::CheckReport, ELen::Fixed, 6, ENeeds::Nothing},
}};

// The PBX's frames as the console checks them: a fixed LEN, or a LEN above a minimum; whether
// bytes 4 and 5 carry a block number and byte 3 a block kind. Drives the BadLength,
// WrongBlockNumber and WrongBlockKind faults.
struct SAnswerDesc {
  std::uint8_t frameClass;
  std::uint8_t command;
  std::uint8_t fixedLen;      // 0: variable
  std::uint8_t aboveLen;      // variable: LEN must be above this
  bool blockNumber;
  bool blockKind;
};

constexpr std::array<SAnswerDesc, 19> kAnswers = {{
    {0x00, 0x00, 6, 0, false, false},   // wake: status, PBX kind
    {0x00, 0x02, 5, 0, false, false},   // password: status
    {0x03, 0x02, 0, 18, false, false},  // version: status, code, text 12, detail
    {0x03, 0x04, 0, 4, false, false},   // boot version: status, text
    {0x01, 0x02, 5, 0, false, false},   // download start
    {0x01, 0x04, 7, 0, true, false},    // download data: status, block number
    {0x01, 0x06, 5, 0, false, false},   // download end
    {0x02, 0x02, 5, 0, false, false},   // edit
    {0x02, 0x12, 5, 0, false, false},   // show
    {0x02, 0x13, 0, 7, true, true},     // show block: kind, number, text
    {0x04, 0x02, 5, 0, false, false},   // reset
    {0x04, 0x04, 5, 0, false, false},   // model setting
    {0x05, 0x02, 0, 10, false, false},  // memory read: status, address, length, data
    {0x05, 0x04, 5, 0, false, false},   // memory write
    {0x05, 0x06, 5, 0, false, false},   // trace
    {0x05, 0x07, 0, 7, true, true},     // trace block: kind, number, data
    {0xF0, 0x01, 5, 0, false, false},   // alive check
    {0xF0, 0xFD, 6, 0, false, false},   // length-error report: class, command
    {0xF0, 0xFE, 6, 0, false, false},   // check-error report: class, command
}};

const SRequestDesc* FindRequest(std::uint8_t frameClass, std::uint8_t command) {
  for (const SRequestDesc& desc : kRequests) {
    if (desc.frameClass == frameClass && desc.command == command) return &desc;
  }
  return nullptr;
}

const SAnswerDesc* FindAnswer(std::uint8_t frameClass, std::uint8_t command) {
  for (const SAnswerDesc& desc : kAnswers) {
    if (desc.frameClass == frameClass && desc.command == command) return &desc;
  }
  return nullptr;
}

std::uint8_t CheckByte(PbxSimFrame frame) {
  unsigned sum = 0;
  for (std::size_t i = 0; i + 1 < frame.size(); ++i) sum += frame[i];
  return static_cast<std::uint8_t>(~sum & 0xFFu);
}

void Seal(PbxSimBytes& frame) {
  frame[0] = static_cast<std::uint8_t>(frame.size());
  frame.back() = CheckByte(frame);
}

bool CheckOk(PbxSimFrame frame) {
  unsigned sum = 0;
  for (std::uint8_t b : frame) sum += b;
  return !frame.empty() && (sum & 0xFFu) == 0xFFu;
}

bool LengthOk(const SRequestDesc& desc, PbxSimFrame frame) {
  const std::size_t n = frame.size();
  if (n < 5 || frame[0] != n) return false;
  switch (desc.len) {
    case ELen::Fixed:
      return n == desc.fixedLen;
    case ELen::Password:
      return n >= 6 && frame[3] + 6u == n && frame[n - 2] == 0x0D;
    case ELen::Text:
      return n - 5 <= kCommandTextMax;
    case ELen::DownloadData:
      return n >= 11 && n - 10 <= kDownloadDataMax;
    case ELen::MemoryWrite:
      return n >= 9 && frame[7] + 9u == n && frame[7] <= kMemoryMax;
  }
  return false;
}

std::uint32_t Read32(PbxSimFrame frame, std::size_t at) {
  return static_cast<std::uint32_t>(frame[at]) | (static_cast<std::uint32_t>(frame[at + 1]) << 8) |
         (static_cast<std::uint32_t>(frame[at + 2]) << 16) | (static_cast<std::uint32_t>(frame[at + 3]) << 24);
}

void Put32(PbxSimBytes& bytes, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void Put16(PbxSimBytes& bytes, std::uint16_t value) {
  bytes.push_back(static_cast<std::uint8_t>(value & 0xFF));
  bytes.push_back(static_cast<std::uint8_t>(value >> 8));
}

// A frame as hex for the trace; a password frame shows its class and command only.
std::string TraceText(PbxSimFrame frame) {
  if (frame.size() > 2 && frame[1] == 0x00 && frame[2] == 0x01) return "00 01 (password, not shown)";
  std::string text;
  char hex[4];
  for (std::uint8_t b : frame) {
    std::snprintf(hex, sizeof hex, "%02X ", b);
    text += hex;
  }
  if (!text.empty()) text.pop_back();
  return text;
}

std::int64_t ScaledUs(int ms) { return ms <= 0 ? 0 : ScaledMicroseconds(static_cast<DWORD>(ms)); }

// The value of a line: the text between its first and second "/".
std::string ValueOf(const std::string& line) {
  const std::size_t first = line.find('/');
  if (first == std::string::npos) return std::string();
  const std::size_t second = line.find('/', first + 1);
  return line.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
}

// A system password as program 002 holds it: 4 to 7 digits.
bool IsPassword(const std::string& text) {
  return text.size() >= 4 && text.size() <= 7 &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Country codes of program 995 and the model/country index each one sets.
struct SCountry {
  int code;
  std::uint8_t model;
};
constexpr std::array<SCountry, 4> kCountries = {{{1, 9}, {2, 8}, {3, 11}, {4, 16}}};

// The data clear letters of program 999 and their area bit; 'A' is the whole data.
struct SClearArea {
  char letter;
  char area;  // CPbxSimLines::AreaOf, 0 for all
  int bit;
};
constexpr std::array<SClearArea, 7> kClearAreas = {{{'A', 0, 1},
                                                     {'S', 'S', 2},
                                                     {'C', 'C', 4},
                                                     {'E', 'E', 8},
                                                     {'D', 'D', 16},
                                                     {'P', 'P', 32},
                                                     {'X', 'X', 64}}};

const SClearArea* FindClearArea(const std::string& header) {
  if (header.size() != 4 || header.compare(0, 3, "999") != 0) return nullptr;
  for (const SClearArea& area : kClearAreas) {
    if (area.letter == header[3]) return &area;
  }
  return nullptr;
}

bool IsCommandOnly(const std::string& header) {
  // Programs that are commands to the PBX rather than data (DISA message clear, voice card
  // initialise, and the like): taken, never stored.
  static constexpr std::array<const char*, 4> kCommands = {"599", "808", "995", "999"};
  for (const char* number : kCommands) {
    if (header.size() >= 3 && header.compare(0, 3, number) == 0) return true;
  }
  return false;
}

}  // namespace

CPbxSimCore::CPbxSimCore(CPbxSimFaults& faults) : m_faults(faults) {}

void CPbxSimCore::Configure(const SPbxSimConfig& config) {
  // A password changed by an edit of program 002 stays until the configured one changes.
  const bool newPassword = !m_configured || config.password != m_config.password;
  SPbxSimConfig copy = config;
  copy.lines.clear();
  copy.faults.clear();
  copy.traceData.clear();
  if (copy.memoryRegions.empty()) copy.memoryRegions = CPbxSim::DefaultMemoryRegions();
  m_config = copy;
  if (newPassword) m_password = config.password;
  m_configured = true;
}

void CPbxSimCore::ResetLink() {
  if (m_state != EState::Restarting) m_state = EState::Asleep;
  m_buffer.clear();
  m_show.active = false;
  m_trace.active = false;
  m_download.DropTransfer();
  m_lastSent.clear();
}

void CPbxSimCore::ResetCounters() {
  m_counters = SPbxSimCounters{};
  m_receivedCounts.clear();
  m_received.clear();
  m_receivedOldest = 0;
}

std::vector<PbxSimBytes> CPbxSimCore::ReceivedFrames() const {
  std::vector<PbxSimBytes> frames(m_received.begin() + static_cast<std::ptrdiff_t>(m_receivedOldest), m_received.end());
  frames.insert(frames.end(), m_received.begin(), m_received.begin() + static_cast<std::ptrdiff_t>(m_receivedOldest));
  return frames;
}

int CPbxSimCore::ReceivedCount(std::uint8_t frameClass, std::uint8_t command) const {
  const auto found = m_receivedCounts.find(static_cast<std::uint16_t>(frameClass << 8 | command));
  return found == m_receivedCounts.end() ? 0 : found->second;
}

PbxSimBytes CPbxSimCore::ReadMemory(std::uint32_t address, std::size_t length) const {
  PbxSimBytes bytes;
  for (std::size_t i = 0; i < length; ++i) {
    const std::uint32_t at = address + static_cast<std::uint32_t>(i);
    const auto found = m_memory.find(at);
    bytes.push_back(found == m_memory.end() ? static_cast<std::uint8_t>(at & 0xFF) : found->second);
  }
  return bytes;
}

void CPbxSimCore::WriteMemory(std::uint32_t address, const std::uint8_t* data, std::size_t length) {
  for (std::size_t i = 0; i < length; ++i) m_memory[address + static_cast<std::uint32_t>(i)] = data[i];
}

// ---- input ------------------------------------------------------------------------------------

void CPbxSimCore::OnBytes(const std::uint8_t* data, std::size_t length, std::int64_t nowUs, SPbxSimOutput& out) {
  if (length == 0) return;
  EndRestartWhenDue(nowUs, out);
  if (m_state == EState::Restarting || Silent(nowUs)) {
    ++m_counters.ignoredFrames;  // a restarting PBX hears nothing
    return;
  }
  m_buffer.insert(m_buffer.end(), data, data + length);
  m_lastByteUs = nowUs;
  while (!m_buffer.empty()) {
    const std::uint8_t len = m_buffer[0];
    if (len == 0x08) {
      if (m_buffer.size() < 2) break;
      if (m_buffer[1] == 0x0D) {
        m_frame.assign(m_buffer.begin(), m_buffer.begin() + 2);
        m_buffer.erase(m_buffer.begin(), m_buffer.begin() + 2);
        TakeFrame(m_frame, nowUs, out);
        continue;
      }
    }
    if (len < 5) {
      // No frame is this short: its extent is unknown, so what came with it goes too.
      if (m_buffer.size() < 3) break;
      ++m_counters.badFrames;
      const std::uint8_t frameClass = m_buffer[1];
      const std::uint8_t command = m_buffer[2];
      m_buffer.clear();
      Report(kReportLength, frameClass, command, out);
      break;
    }
    if (m_buffer.size() < len) break;
    // Taken out first: what the frame does may clear the buffer.
    m_frame.assign(m_buffer.begin(), m_buffer.begin() + len);
    m_buffer.erase(m_buffer.begin(), m_buffer.begin() + len);
    TakeFrame(m_frame, nowUs, out);
  }
}

void CPbxSimCore::OnMessage(const std::uint8_t* data, std::size_t length, std::int64_t nowUs, SPbxSimOutput& out) {
  if (length == 0) return;
  TakeFrame(PbxSimFrame(data, length), nowUs, out);
}

void CPbxSimCore::BeginRestart(std::int64_t nowUs, SPbxSimOutput& out) {
  ResetLink();
  m_state = EState::Restarting;
  int slow = 0;
  const bool slowed = (m_faults.OnRestart(slow) & PbxSimFaultBit(EPbxSimFault::SlowRestart)) != 0;
  const int restartMs = slowed ? slow * 100 : m_config.restartMs;
  m_restartUntilUs = nowUs + ScaledUs(restartMs);
  out.linkDown = true;
  VRLM_TRACE("pbxsim", "restart (%d ms)%s", restartMs, slowed ? " slowed by a fault" : "");
  EndRestartWhenDue(nowUs, out);
}

void CPbxSimCore::EndRestartWhenDue(std::int64_t nowUs, SPbxSimOutput& out) {
  if (m_state != EState::Restarting || nowUs < m_restartUntilUs) return;
  m_state = EState::Asleep;
  m_buffer.clear();  // what came in while it was restarting is gone
  ++m_counters.restarts;
  out.linkUp = true;
  VRLM_TRACE("pbxsim", "restarted");
}

void CPbxSimCore::OnTick(std::int64_t nowUs, SPbxSimOutput& out) {
  EndRestartWhenDue(nowUs, out);
  if (m_state == EState::Restarting || Silent(nowUs)) {
    m_buffer.clear();
    return;
  }
  if (!m_buffer.empty() && nowUs - m_lastByteUs > ScaledUs(m_config.partialFrameMs)) {
    ++m_counters.badFrames;
    const std::uint8_t frameClass = m_buffer.size() > 1 ? m_buffer[1] : PBXSIM_ANY;
    const std::uint8_t command = m_buffer.size() > 2 ? m_buffer[2] : PBXSIM_ANY;
    m_buffer.clear();
    Report(kReportLength, frameClass, command, out);
  }
  if (!m_activityKnown) {
    m_lastActivityUs = nowUs;
    m_activityKnown = true;
  }
  if (m_config.aliveCheckIntervalMs > 0 && m_state == EState::LoggedOn && !m_show.active && !m_trace.active &&
      !m_download.Receiving() && nowUs - m_lastActivityUs >= ScaledUs(m_config.aliveCheckIntervalMs)) {
    SendAliveCheck(out);
    m_lastActivityUs = nowUs;
  }
}

void CPbxSimCore::Record(PbxSimFrame frame) {
  const bool wake = frame.size() == 2 && frame[0] == PBXSIM_WAKE_CLASS && frame[1] == PBXSIM_WAKE_COMMAND;
  const std::uint8_t frameClass = wake ? PBXSIM_WAKE_CLASS : (frame.size() > 1 ? frame[1] : PBXSIM_ANY);
  const std::uint8_t command = wake ? PBXSIM_WAKE_COMMAND : (frame.size() > 2 ? frame[2] : PBXSIM_ANY);
  ++m_receivedCounts[static_cast<std::uint16_t>(frameClass << 8 | command)];
  if (m_received.size() < kReceivedKept) {
    m_received.emplace_back(frame.begin(), frame.end());
    return;
  }
  m_received[m_receivedOldest].assign(frame.begin(), frame.end());
  m_receivedOldest = (m_receivedOldest + 1) % m_received.size();
}

void CPbxSimCore::TakeFrame(PbxSimFrame frame, std::int64_t nowUs, SPbxSimOutput& out) {
  VRLM_TRACE("pbxsim", "in  %s", TraceText(frame).c_str());
  Record(frame);
  m_lastActivityUs = nowUs;
  m_activityKnown = true;
  m_nowUs = nowUs;
  EndRestartWhenDue(nowUs, out);
  if (m_state == EState::Restarting || Silent(nowUs)) {
    ++m_counters.ignoredFrames;  // a restarting PBX, or one whose link is lost, hears nothing
    return;
  }
  const bool wake = frame.size() == 2 && frame[0] == PBXSIM_WAKE_CLASS && frame[1] == PBXSIM_WAKE_COMMAND;
  const std::uint8_t frameClass = wake ? PBXSIM_WAKE_CLASS : (frame.size() > 1 ? frame[1] : PBXSIM_ANY);
  const std::uint8_t command = wake ? PBXSIM_WAKE_COMMAND : (frame.size() > 2 ? frame[2] : PBXSIM_ANY);

  int refuseEdit = -1;
  const unsigned hits = m_faults.OnIncoming(frameClass, command, &refuseEdit);
  m_refuseEdit = (hits & PbxSimFaultBit(EPbxSimFault::RefuseEdit)) ? refuseEdit : -1;
  m_refuseRequest = (hits & PbxSimFaultBit(EPbxSimFault::RefuseRequest)) ? refuseEdit : -1;
  m_wrongSum = (hits & PbxSimFaultBit(EPbxSimFault::WrongSum)) != 0;
  if (hits & PbxSimFaultBit(EPbxSimFault::NoCarrier)) {
    out.dropCarrier = true;
    return;
  }
  if (hits & PbxSimFaultBit(EPbxSimFault::NoAnswer)) return;
  if (hits & PbxSimFaultBit(EPbxSimFault::ReportCheckError)) {
    Report(kReportCheck, frameClass, command, out);
    return;
  }
  if (hits & PbxSimFaultBit(EPbxSimFault::ReportLengthError)) {
    Report(kReportLength, frameClass, command, out);
    return;
  }
  if (hits & PbxSimFaultBit(EPbxSimFault::ReportWithLeftover)) {
    Report(kReportLength, frameClass, command, out);
    // A length byte of 32 and a class and command: a frame that the rest never completes.
    if (!out.frames.empty()) out.frames.back().insert(out.frames.back().end(), {0x20, 0x02, 0x02});
    return;
  }

  if (wake) {
    OnWake(out);
    return;
  }
  if (!CheckOk(frame)) {
    ++m_counters.badFrames;
    Report(kReportCheck, frameClass, command, out);
    return;
  }
  const SRequestDesc* desc = FindRequest(frameClass, command);
  if (desc == nullptr) {
    ++m_counters.unknownFrames;
    return;
  }
  if (!LengthOk(*desc, frame)) {
    ++m_counters.badFrames;
    Report(kReportLength, frameClass, command, out);
    return;
  }
  if ((desc->needs == ENeeds::Logon && m_state != EState::LoggedOn) ||
      (desc->needs == ENeeds::Wake && m_state == EState::Asleep)) {
    ++m_counters.ignoredFrames;
    return;
  }
  // The download state serves no data requests; a reset takes the PBX out of it.
  if (m_download.InState() && desc->what != EReq::Reset && RefuseRequest(frame, 1, out)) return;
  Handle(frame, out);
}

// ---- output -----------------------------------------------------------------------------------

void CPbxSimCore::EmitFrame(std::uint8_t frameClass, std::uint8_t command, PbxSimFrame head, PbxSimFrame tail,
                            SPbxSimOutput& out) {
  // LEN is one byte: parameters beyond 251 bytes are cut.
  constexpr std::size_t kParamsMax = 255 - 4;
  const std::size_t headLength = std::min(head.size(), kParamsMax);
  const std::size_t tailLength = std::min(tail.size(), kParamsMax - headLength);
  PbxSimBytes frame;
  frame.reserve(headLength + tailLength + 4);
  frame.push_back(static_cast<std::uint8_t>(headLength + tailLength + 4));
  frame.push_back(frameClass);
  frame.push_back(command);
  frame.insert(frame.end(), head.begin(), head.begin() + static_cast<std::ptrdiff_t>(headLength));
  frame.insert(frame.end(), tail.begin(), tail.begin() + static_cast<std::ptrdiff_t>(tailLength));
  frame.push_back(0);
  frame.back() = CheckByte(frame);
  Emit(std::move(frame), out);
}

void CPbxSimCore::Emit(PbxSimBytes frame, SPbxSimOutput& out) {
  const std::uint8_t frameClass = frame[1];
  const std::uint8_t command = frame[2];
  m_lastSent[static_cast<std::uint16_t>(frameClass << 8 | command)] = frame;

  int refuseValue = 1;
  int lostValue = 1;
  const unsigned hits = m_faults.OnOutgoing(frameClass, command, refuseValue, &lostValue);
  if (hits == 0) {
    VRLM_TRACE("pbxsim", "out %s", TraceText(frame).c_str());
    out.frames.push_back(std::move(frame));
    return;
  }
  if (hits & PbxSimFaultBit(EPbxSimFault::Drop)) {
    VRLM_TRACE("pbxsim", "out %s (dropped by a fault)", TraceText(frame).c_str());
    return;
  }
  if (hits & PbxSimFaultBit(EPbxSimFault::LinkLost)) {
    VRLM_TRACE("pbxsim", "out %s (the link is lost with it)", TraceText(frame).c_str());
    ResetLink();
    m_state = m_state == EState::Restarting ? m_state : EState::Asleep;
    m_silentUntilUs = m_nowUs + ScaledUs(std::max(1, lostValue) * 100);
    return;
  }
  const SAnswerDesc* desc = FindAnswer(frameClass, command);
  if (hits & PbxSimFaultBit(EPbxSimFault::Refuse)) frame[3] = static_cast<std::uint8_t>(refuseValue);
  if ((hits & PbxSimFaultBit(EPbxSimFault::WrongBlockNumber)) && desc != nullptr && desc->blockNumber) {
    const std::uint16_t number = static_cast<std::uint16_t>((frame[4] | frame[5] << 8) + 1);
    frame[4] = static_cast<std::uint8_t>(number & 0xFF);
    frame[5] = static_cast<std::uint8_t>(number >> 8);
  }
  if ((hits & PbxSimFaultBit(EPbxSimFault::WrongBlockKind)) && desc != nullptr && desc->blockKind) {
    frame[3] = frame[3] <= 1 ? 2 : 0;  // a middle block first, or a first block later: both refused
  }
  if ((hits & PbxSimFaultBit(EPbxSimFault::BadLength)) && desc != nullptr) {
    if (desc->fixedLen != 0) {
      frame.insert(frame.end() - 1, 0);  // one byte too many
    } else if (frame.size() > desc->aboveLen) {
      frame.resize(desc->aboveLen);      // one byte short of the least the console takes
    }
  }
  Seal(frame);
  if (hits & PbxSimFaultBit(EPbxSimFault::Corrupt)) frame[3] ^= 0x01;
  if (hits & PbxSimFaultBit(EPbxSimFault::BadCheck)) frame.back() = static_cast<std::uint8_t>(frame.back() + 1);
  VRLM_TRACE("pbxsim", "out %s (changed by a fault)", TraceText(frame).c_str());
  out.frames.push_back(std::move(frame));
}

void CPbxSimCore::Report(std::uint8_t reportCommand, std::uint8_t frameClass, std::uint8_t command,
                         SPbxSimOutput& out) {
  ++m_counters.reportsSent;
  EmitFrame(0xF0, reportCommand, {frameClass, command}, out);
}

void CPbxSimCore::SendAliveCheck(SPbxSimOutput& out) {
  ++m_counters.aliveChecks;
  EmitFrame(0xF0, 0x01, {0x00}, out);
}

// ---- requests ---------------------------------------------------------------------------------

// A request refused whole (by a RefuseRequest fault, or by the download state): answered with the
// status, nothing done. False for a request whose answer has no status.
bool CPbxSimCore::RefuseRequest(PbxSimFrame frame, std::uint8_t status, SPbxSimOutput& out) {
  switch (FindRequest(frame[1], frame[2])->what) {
    case EReq::Edit: EmitFrame(0x02, 0x02, {status}, out); return true;
    case EReq::Show: EmitFrame(0x02, 0x12, {status}, out); return true;
    case EReq::Reset: EmitFrame(0x04, 0x02, {status}, out); return true;
    case EReq::Model: EmitFrame(0x04, 0x04, {status}, out); return true;
    case EReq::MemoryWrite: EmitFrame(0x05, 0x04, {status}, out); return true;
    case EReq::Trace: EmitFrame(0x05, 0x06, {status}, out); return true;
    case EReq::MemoryRead: {
      PbxSimBytes answer(7, 0x00);  // status, address and length, no data
      answer[0] = status;
      std::copy(frame.begin() + 3, frame.begin() + 8, answer.begin() + 1);
      EmitFrame(0x05, 0x02, answer, out);
      return true;
    }
    default: return false;
  }
}

void CPbxSimCore::Handle(PbxSimFrame frame, SPbxSimOutput& out) {
  const SRequestDesc* desc = FindRequest(frame[1], frame[2]);
  const bool faulted = m_refuseRequest >= 0 && desc->what != EReq::Show;
  if (faulted && RefuseRequest(frame, static_cast<std::uint8_t>(m_refuseRequest), out)) return;
  switch (desc->what) {
    case EReq::Password:
      OnPassword(frame, out);
      break;
    case EReq::Disconnect:
      ++m_counters.disconnects;
      ResetLink();
      break;
    case EReq::Version: {
      ++m_counters.versions;
      PbxSimBytes params{0x00, m_config.model};
      std::string text = m_config.versionText;
      text.resize(12, ' ');
      params.insert(params.end(), text.begin(), text.end());
      std::string detail = m_config.versionDetail.empty() ? std::string(" ") : m_config.versionDetail;
      params.insert(params.end(), detail.begin(), detail.end());
      EmitFrame(0x03, 0x02, params, out);
      break;
    }
    case EReq::BootVersion: {
      ++m_counters.bootVersions;
      PbxSimBytes params{0x00};
      const std::string text = m_config.bootVersion.empty() ? std::string(" ") : m_config.bootVersion;
      params.insert(params.end(), text.begin(), text.end());
      EmitFrame(0x03, 0x04, params, out);
      break;
    }
    case EReq::DownloadStart:
      m_counters.lastDownloadParameter = frame[3];
      EmitFrame(0x01, 0x02, {m_download.OnStart(frame[3])}, out);
      break;
    case EReq::DownloadData:
      OnDownloadData(frame, out);
      break;
    case EReq::DownloadEnd:
      OnDownloadEnd(frame, out);
      break;
    case EReq::Edit:
      OnEdit(frame, out);
      break;
    case EReq::Show:
      OnShow(frame, out);
      break;
    case EReq::ShowAck:
      OnAcknowledge(m_show, frame, out);
      break;
    case EReq::Model:
      OnModel(frame, out);
      break;
    case EReq::Reset:
      OnReset(frame, out);
      break;
    case EReq::MemoryRead:
      OnMemoryRead(frame, out);
      break;
    case EReq::MemoryWrite:
      OnMemoryWrite(frame, out);
      break;
    case EReq::Trace:
      OnTrace(out);
      break;
    case EReq::TraceAck:
      OnAcknowledge(m_trace, frame, out);
      break;
    case EReq::AliveAnswer:
      ++m_counters.aliveAnswers;
      break;
    case EReq::LengthReport:
      ++m_counters.lengthReports;
      OnResend(frame, out);
      break;
    case EReq::CheckReport:
      ++m_counters.checkReports;
      OnResend(frame, out);
      break;
  }
}

void CPbxSimCore::OnWake(SPbxSimOutput& out) {
  ResetLink();
  ++m_counters.wakes;
  static constexpr std::array<std::uint8_t, 3> kSuccess = {0x00, 0x01, 0x10};
  std::uint8_t status = kSuccess[static_cast<std::size_t>(std::clamp(m_config.successKind, 0, 2))];
  if (m_download.InState()) status = 0x10;
  if (m_config.wakeStatus >= 0 && m_config.wakeStatus <= 255) status = static_cast<std::uint8_t>(m_config.wakeStatus);
  if (status == 0x00 || status == 0x01 || status == 0x10) m_state = EState::Woken;
  EmitFrame(0x00, 0x00, {status, m_config.pbxKind}, out);
}

void CPbxSimCore::OnPassword(PbxSimFrame frame, SPbxSimOutput& out) {
  const std::string given(frame.begin() + 4, frame.begin() + 4 + frame[3]);
  const bool accepted = !m_password.empty() && given == m_password;
  if (accepted) {
    m_state = EState::LoggedOn;
    ++m_counters.logons;
  } else {
    ++m_counters.passwordRefusals;
  }
  EmitFrame(0x00, 0x02, {static_cast<std::uint8_t>(accepted ? 0 : 1)}, out);
}

void CPbxSimCore::OnEdit(PbxSimFrame frame, SPbxSimOutput& out) {
  m_counters.lastEditParameter = frame[3];
  if (m_refuseEdit >= 0) {
    EmitFrame(0x02, 0x02, {static_cast<std::uint8_t>(m_refuseEdit)}, out);
    return;
  }
  std::string text(frame.begin() + 4, frame.end() - 1);
  text = text.substr(0, text.find('\0'));
  std::vector<std::string> lines;
  std::string current;
  for (char c : text + '\r') {
    if (c == '\r' || c == '\n') {
      if (!current.empty()) lines.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  // A request with a line that names no program, or a command the PBX does not take, is
  // refused whole: nothing of it is stored or done.
  bool good = !lines.empty();
  std::size_t added = 0;
  for (const std::string& line : lines) {
    const std::string header = CPbxSimLines::HeaderOf(line);
    std::string known;
    good = good && !header.empty();
    if (IsCommandOnly(header)) {
      good = good && CommandLineValid(line);
    } else if (!header.empty() && !m_lines.Get(header, known)) {
      ++added;
    }
  }
  good = good && m_lines.Size() + added <= kLinesMax;
  bool restart = false;
  if (good) {
    std::vector<std::string> commands;
    for (const std::string& line : lines) {
      const std::string header = CPbxSimLines::HeaderOf(line);
      if (IsCommandOnly(header)) {
        commands.push_back(line);
        continue;
      }
      m_lines.Put(line);
      if (header == "002S" && IsPassword(ValueOf(line))) m_password = ValueOf(line);
    }
    ++m_counters.edits;
    m_counters.editLines += static_cast<int>(lines.size());
    restart = ApplyCommandLines(commands);
  }
  EmitFrame(0x02, 0x02, {static_cast<std::uint8_t>(good ? 0 : 1)}, out);
  if (restart) BeginRestart(m_nowUs, out);
}

bool CPbxSimCore::CommandLineValid(const std::string& line) {
  const std::string header = CPbxSimLines::HeaderOf(line);
  if (header == "599S" || header == "808S") return true;
  if (header == "995S") {
    const std::string value = ValueOf(line);
    return std::any_of(kCountries.begin(), kCountries.end(),
                       [&](const SCountry& c) { return value == std::to_string(c.code); });
  }
  return FindClearArea(header) != nullptr;
}

bool CPbxSimCore::ApplyCommandLines(const std::vector<std::string>& lines) {
  bool restart = false;
  bool clearSeen = false;
  for (const std::string& line : lines) {
    const std::string header = CPbxSimLines::HeaderOf(line);
    if (header == "599S") {
      ++m_counters.ogmClears;
    } else if (header == "808S") {
      ++m_counters.voiceCardInits;
    } else if (header == "995S") {
      const int code = std::stoi(ValueOf(line));
      for (const SCountry& country : kCountries) {
        if (country.code == code) m_config.model = country.model;
      }
      ++m_counters.countrySettings;
      m_counters.lastCountry = code;
      restart = true;
    } else if (const SClearArea* area = FindClearArea(header)) {
      if (!clearSeen) {
        clearSeen = true;
        ++m_counters.dataClears;
        m_counters.lastDataClear = 0;
      }
      m_counters.lastDataClear |= area->bit;
      if (area->area == 0) {
        RestoreDefaults();
      } else {
        m_lines.RestoreArea(area->area, m_defaultLines);
      }
    }
  }
  return restart;
}

void CPbxSimCore::RestoreDefaults() {
  if (!m_defaultLines.empty()) m_lines.Set(m_defaultLines);
  m_password = m_config.password;
}

// Every kind taken restarts the PBX after the answer: kinds 0 (normal) and 1 (to default) into
// its normal work, kind 16 (before a software download) into its download state. Other kinds are
// refused.
void CPbxSimCore::OnReset(PbxSimFrame frame, SPbxSimOutput& out) {
  const std::uint8_t kind = frame[3];
  m_counters.lastResetKind = kind;
  if (kind != 0 && kind != 1 && kind != 16) {
    EmitFrame(0x04, 0x02, {0x01}, out);
    return;
  }
  ++m_counters.resets;
  if (kind == 1) RestoreDefaults();
  EmitFrame(0x04, 0x02, {0x00}, out);
  if (kind == 16) {
    m_download.EnterState();
  } else {
    m_download.LeaveState();
  }
  BeginRestart(m_nowUs, out);
}

// New main software runs after the restart: its versions, the factory password and data. A
// boot program is in place at once.
void CPbxSimCore::Install(const CPbxSimDownload::SUpdate& update, SPbxSimOutput& out) {
  ++m_counters.updates;
  VRLM_TRACE("pbxsim", "installed %s %s %s", update.bootProgram ? "boot program" : "software",
             update.versionText.c_str(), update.versionDetail.c_str());
  if (update.bootProgram) {
    if (!update.versionText.empty()) m_config.bootVersion = update.versionText;
    return;
  }
  if (!update.versionText.empty()) m_config.versionText = update.versionText;
  if (!update.versionDetail.empty()) m_config.versionDetail = update.versionDetail;
  m_lines.Set(m_config.factoryLines);
  m_password = m_config.factoryPassword;
  m_download.LeaveState();
  BeginRestart(m_nowUs, out);
}

// The model/country indexes are 0 to 26; another is refused.
void CPbxSimCore::OnModel(PbxSimFrame frame, SPbxSimOutput& out) {
  const std::uint8_t model = frame[3];
  m_counters.lastModel = model;
  if (model > 26) {
    EmitFrame(0x04, 0x04, {0x01}, out);
    return;
  }
  ++m_counters.modelSettings;
  m_config.model = model;
  EmitFrame(0x04, 0x04, {0x00}, out);
}

void CPbxSimCore::OnShow(PbxSimFrame frame, SPbxSimOutput& out) {
  m_counters.lastShowParameter = frame[3];
  std::string_view text(reinterpret_cast<const char*>(frame.data()) + 4, frame.size() - 5);
  text = text.substr(0, text.find('\0'));
  m_lines.AnswerIndexes(text, m_answer);
  m_show.active = false;
  if (m_answer.empty()) {
    EmitFrame(0x02, 0x12, {0x01}, out);
    return;
  }
  // Whole lines per block, each closed by CR: the console drops what follows the last CR of a
  // block, so a line never spans two blocks (one longer than a block is cut).
  const std::size_t cap = static_cast<std::size_t>(std::clamp(m_config.blockSize, 2, static_cast<int>(kBlockTextMax)));
  PbxSimBytes& data = m_show.data;
  data.clear();
  m_show.ends.clear();
  std::size_t blockStart = 0;
  for (const std::size_t index : m_answer) {
    const std::string& line = m_lines.All()[index];
    const std::size_t length = std::min(line.size(), cap - 1);
    if (data.size() - blockStart + length + 1 > cap) {
      m_show.ends.push_back(data.size());
      blockStart = data.size();
    }
    data.insert(data.end(), line.begin(), line.begin() + static_cast<std::ptrdiff_t>(length));
    data.push_back(0x0D);
  }
  if (data.size() > blockStart) m_show.ends.push_back(data.size());
  ++m_counters.shows;
  EmitFrame(0x02, 0x12, {0x00}, out);
  StartBlocks(m_show, 0x02, 0x13, out);
}

void CPbxSimCore::OnTrace(SPbxSimOutput& out) {
  m_trace.active = false;
  if (m_traceData.empty()) {
    EmitFrame(0x05, 0x06, {0x01}, out);
    return;
  }
  const std::size_t cap = static_cast<std::size_t>(std::clamp(m_config.blockSize, 1, static_cast<int>(kBlockTextMax)));
  m_trace.data = m_traceData;
  m_trace.ends.clear();
  for (std::size_t at = 0; at < m_traceData.size(); at += cap) m_trace.ends.push_back(std::min(m_traceData.size(), at + cap));
  ++m_counters.traces;
  EmitFrame(0x05, 0x06, {0x00}, out);
  StartBlocks(m_trace, 0x05, 0x07, out);
}

void CPbxSimCore::StartBlocks(SBlocks& blocks, std::uint8_t frameClass, std::uint8_t command, SPbxSimOutput& out) {
  blocks.active = true;
  blocks.frameClass = frameClass;
  blocks.command = command;
  SendBlock(blocks, 0, out);
}

// Block kinds: 0 the only block, 1 the first of several, 2 a middle one, 3 the last.
void CPbxSimCore::SendBlock(SBlocks& blocks, std::size_t index, SPbxSimOutput& out) {
  const std::size_t count = blocks.Count();
  blocks.sent = index;
  const std::uint8_t kind = count == 1 ? 0 : index == 0 ? 1 : index + 1 == count ? 3 : 2;
  const std::array<std::uint8_t, 3> head = {kind, static_cast<std::uint8_t>(index & 0xFF),
                                            static_cast<std::uint8_t>((index >> 8) & 0xFF)};
  const std::size_t begin = index == 0 ? 0 : blocks.ends[index - 1];
  if (blocks.command == 0x13) ++m_counters.showBlocks; else ++m_counters.traceBlocks;
  EmitFrame(blocks.frameClass, blocks.command, head,
            PbxSimFrame(blocks.data.data() + begin, blocks.ends[index] - begin), out);
}

// The acknowledge carries a status (0 taken, 1 block number refused, 2 kind refused, 0x10 stop)
// and the number of the last block that the console took (0xFFFF none).
void CPbxSimCore::OnAcknowledge(SBlocks& blocks, PbxSimFrame frame, SPbxSimOutput& out) {
  if (!blocks.active) return;
  const std::uint8_t status = frame[3];
  const std::uint16_t taken = static_cast<std::uint16_t>(frame[4] | frame[5] << 8);
  if (status == 0x10) {
    blocks.active = false;
    return;
  }
  const std::uint16_t sentNumber = static_cast<std::uint16_t>(blocks.sent & 0xFFFF);
  if (status == 0 && taken == sentNumber) {
    if (blocks.sent + 1 < blocks.Count()) {
      SendBlock(blocks, blocks.sent + 1, out);
    } else {
      blocks.active = false;
    }
    return;
  }
  // Send again the block after the last one taken, found back from the 16-bit number.
  const std::uint16_t wanted = static_cast<std::uint16_t>(taken + 1);
  const std::size_t back = static_cast<std::uint16_t>(sentNumber - wanted);
  SendBlock(blocks, back <= blocks.sent ? blocks.sent - back : 0, out);
}

void CPbxSimCore::OnDownloadData(PbxSimFrame frame, SPbxSimOutput& out) {
  const std::uint16_t number = static_cast<std::uint16_t>(frame[3] | frame[4] << 8);
  bool repeat = false;
  const std::uint8_t status = m_download.OnData(number, Read32(frame, 5), frame.data() + 9, frame.size() - 10, repeat);
  if (status == CPbxSimDownload::kAccepted && !repeat) ++m_counters.downloadBlocks;
  if (status != CPbxSimDownload::kAccepted) ++m_counters.downloadRefusals;
  PbxSimBytes answer{status};
  Put16(answer, number);
  EmitFrame(0x01, 0x04, answer, out);
}

void CPbxSimCore::OnDownloadEnd(PbxSimFrame frame, SPbxSimOutput& out) {
  const bool receiving = m_download.Receiving();
  bool installed = false;
  CPbxSimDownload::SUpdate update;
  const std::uint8_t status =
      m_download.OnEnd(static_cast<std::uint16_t>(frame[3] | frame[4] << 8), m_wrongSum, installed, update);
  if (status == CPbxSimDownload::kAccepted) {
    ++m_counters.downloadsEnded;
  } else if (receiving) {
    ++m_counters.downloadSumErrors;
  } else {
    ++m_counters.downloadRefusals;
  }
  EmitFrame(0x01, 0x06, {status}, out);
  if (installed) Install(update, out);
}

void CPbxSimCore::OnMemoryRead(PbxSimFrame frame, SPbxSimOutput& out) {
  const std::uint32_t address = Read32(frame, 3);
  const std::uint8_t length = frame[7];
  PbxSimBytes answer;
  const bool allowed = length > 0 && length <= kMemoryMax && MemoryAllows(address, length, false);
  if (length > 0 && length <= kMemoryMax && !allowed) ++m_counters.memoryRefusals;
  if (!allowed) {
    // Refused; one byte of data keeps the answer above the least length the console takes.
    answer.push_back(0x01);
    Put32(answer, address);
    answer.push_back(length);
    answer.push_back(0x00);
  } else {
    ++m_counters.memoryReads;
    answer.push_back(0x00);
    Put32(answer, address);
    answer.push_back(length);
    const PbxSimBytes data = ReadMemory(address, length);
    answer.insert(answer.end(), data.begin(), data.end());
  }
  EmitFrame(0x05, 0x02, answer, out);
}

void CPbxSimCore::OnMemoryWrite(PbxSimFrame frame, SPbxSimOutput& out) {
  const std::uint32_t address = Read32(frame, 3);
  const std::size_t n = frame[7];
  if (!MemoryAllows(address, n, true)) {
    ++m_counters.memoryRefusals;
    EmitFrame(0x05, 0x04, {0x01}, out);
    return;
  }
  if (m_memory.size() + n > kMemoryBytesMax) {
    EmitFrame(0x05, 0x04, {0x01}, out);
    return;
  }
  WriteMemory(address, frame.data() + 8, n);
  ++m_counters.memoryWrites;
  EmitFrame(0x05, 0x04, {0x00}, out);
}

// Every byte of the range must lie in a region that allows the access; regions may abut.
bool CPbxSimCore::MemoryAllows(std::uint32_t address, std::size_t length, bool write) const {
  std::uint64_t at = address;
  const std::uint64_t end = at + length;
  while (at < end) {
    const SPbxSimMemoryRegion* holding = nullptr;
    for (const SPbxSimMemoryRegion& region : m_config.memoryRegions) {
      if (at >= region.start && at < static_cast<std::uint64_t>(region.start) + region.size) holding = &region;
    }
    if (holding == nullptr || !(write ? holding->writable : holding->readable)) return false;
    at = std::min<std::uint64_t>(end, static_cast<std::uint64_t>(holding->start) + holding->size);
  }
  return true;
}

void CPbxSimCore::OnResend(PbxSimFrame frame, SPbxSimOutput& out) {
  const auto found = m_lastSent.find(static_cast<std::uint16_t>(frame[3] << 8 | frame[4]));
  if (found == m_lastSent.end()) return;  // nothing of that kind was sent: nothing to repeat
  ++m_counters.resends;
  Emit(found->second, out);
  // The first block went out right behind the command answer, so the console, still waiting
  // for that answer, dropped it: it follows the repeated answer again.
  if (frame[3] == 0x02 && frame[4] == 0x12 && m_show.active && m_show.sent == 0) SendBlock(m_show, 0, out);
  if (frame[3] == 0x05 && frame[4] == 0x06 && m_trace.active && m_trace.sent == 0) SendBlock(m_trace, 0, out);
}
