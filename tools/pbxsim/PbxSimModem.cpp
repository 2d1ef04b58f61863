// The Hayes modem in front of the simulated PBX: AT command lines and their verbose results,
// dial and CONNECT, the "+++" escape with its guard time, hang-up and a dropped carrier.
//
// Results are verbose, framed CR LF text CR LF ("\r\nOK\r\n"). A command line ends at CR; LF is
// ignored and backspace takes back a character, so the console's wake sequence (08 0D) sent to
// a modem in command mode is an empty line and goes unanswered.
#include "tools/pbxsim/PbxSimModem.h"

#include "platform/base/Clock.h"
#include "platform/base/Trace.h"

#include <cctype>
#include <cstdio>

namespace {

constexpr std::size_t kLineMax = 256;

bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

int ReadNumber(const std::string& text, std::size_t& at) {
  int value = 0;
  while (at < text.size() && IsDigit(text[at])) {
    value = value * 10 + (text[at] - '0');
    if (value > 99999) value = 99999;
    ++at;
  }
  return value;
}

}  // namespace

void CPbxSimModem::Configure(const std::string& connectSpeed, int guardMs, bool echo) {
  m_speed = connectSpeed;
  m_guardMs = guardMs;
  m_echoDefault = echo;
  if (!m_carrier && !m_offHook) m_echo = echo;
}

void CPbxSimModem::Reset() {
  m_offHook = m_carrier = m_dataMode = false;
  m_echo = m_echoDefault;
  m_line.clear();
  m_plus = 0;
  m_registers.clear();
}

void CPbxSimModem::Result(const std::string& text, SPbxSimModemOutput& out) {
  const std::string framed = "\r\n" + text + "\r\n";
  out.toLine.insert(out.toLine.end(), framed.begin(), framed.end());
}

void CPbxSimModem::OnBytes(const std::uint8_t* data, std::size_t length, std::int64_t nowUs, bool pbxAtBoundary,
                           SPbxSimModemOutput& out) {
  for (std::size_t i = 0; i < length; ++i) {
    const std::uint8_t b = data[i];
    if (!m_dataMode) {
      CommandByte(b, out);
      continue;
    }
    // An escape is three "+" on their own, at a frame boundary, then the guard time of silence.
    const bool holdable = b == '+' && m_plus < 3 && pbxAtBoundary && out.toPbx.empty();
    if (holdable) {
      ++m_plus;
      m_plusUs = nowUs;
      continue;
    }
    out.toPbx.insert(out.toPbx.end(), static_cast<std::size_t>(m_plus), static_cast<std::uint8_t>('+'));
    m_plus = 0;
    out.toPbx.push_back(b);
  }
}

void CPbxSimModem::OnTick(std::int64_t nowUs, SPbxSimModemOutput& out) {
  if (m_plus == 0 || !m_dataMode) return;
  const std::int64_t guard = m_guardMs <= 0 ? 0 : ScaledMicroseconds(static_cast<DWORD>(m_guardMs));
  if (nowUs - m_plusUs < guard) return;
  if (m_plus == 3) {
    m_dataMode = false;
    ++m_escapes;
    Result("OK", out);
  } else {
    out.toPbx.insert(out.toPbx.end(), static_cast<std::size_t>(m_plus), static_cast<std::uint8_t>('+'));
  }
  m_plus = 0;
}

void CPbxSimModem::CommandByte(std::uint8_t b, SPbxSimModemOutput& out) {
  if (m_echo) out.toLine.push_back(b);
  if (b == '\n') return;
  if (b == 0x08) {
    if (!m_line.empty()) m_line.pop_back();
    return;
  }
  if (b != '\r') {
    if (m_line.size() <= kLineMax) m_line += static_cast<char>(b);
    return;
  }
  std::string line;
  line.swap(m_line);
  while (!line.empty() && line.front() == ' ') line.erase(line.begin());
  while (!line.empty() && line.back() == ' ') line.pop_back();
  if (line.empty()) return;
  Execute(line, out);
}

void CPbxSimModem::HangUp(SPbxSimModemOutput& out) {
  if (m_carrier) {
    out.dropped = true;
    ++m_hangups;
  }
  m_carrier = m_dataMode = m_offHook = false;
  m_plus = 0;
}

void CPbxSimModem::Connect(bool newCall, SPbxSimModemOutput& out) {
  m_offHook = m_carrier = m_dataMode = true;
  if (newCall) out.connected = true;
  Result("CONNECT " + m_speed, out);
}

void CPbxSimModem::DropCarrier(SPbxSimModemOutput& out) {
  if (!m_carrier) return;
  HangUp(out);
  Result("NO CARRIER", out);
}

void CPbxSimModem::Execute(const std::string& raw, SPbxSimModemOutput& out) {
  ++m_commands;
  VRLM_TRACE("pbxsim", "modem command %s", raw.c_str());
  std::string line;
  for (char c : raw) line += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const bool tooLong = raw.size() > kLineMax;
  const bool isAt = line.size() >= 2 && line.compare(0, 2, "AT") == 0;
  bool isDial = false;  // a D command, not the D of "&D", "\\D" or "%D"
  for (std::size_t i = 2; isAt && i < line.size() && !isDial; ++i) {
    isDial = line[i] == 'D' && line[i - 1] != '&' && line[i - 1] != '\\' && line[i - 1] != '%';
  }
  const unsigned hits = m_faults.OnModemCommand(isDial);
  if (hits & PbxSimFaultBit(EPbxSimFault::ModemSilent)) return;
  if (!isAt || tooLong || (hits & PbxSimFaultBit(EPbxSimFault::ModemError))) {
    Result("ERROR", out);
    return;
  }

  std::size_t at = 2;
  std::string extra;  // answers of register queries, before the final result
  while (at < line.size()) {
    const char c = line[at++];
    if (c == ' ') continue;
    if (c == 'D') {
      // The rest of the line is the dial string (T tone, P pulse, digits and dial characters).
      ++m_dials;
      if (hits & PbxSimFaultBit(EPbxSimFault::DialNoCarrier)) {
        HangUp(out);
        Result(extra + "NO CARRIER", out);
        return;
      }
      if (!extra.empty()) Result(extra.substr(0, extra.size() - 2), out);
      Connect(true, out);
      return;
    }
    if (c == 'S') {
      const int reg = ReadNumber(line, at);
      if (at < line.size() && line[at] == '=') {
        ++at;
        m_registers[reg] = ReadNumber(line, at);
      } else if (at < line.size() && line[at] == '?') {
        ++at;
        char value[8];
        std::snprintf(value, sizeof value, "%03d", m_registers.count(reg) ? m_registers[reg] : 0);
        extra += std::string(value) + "\r\n";
      } else {
        Result("ERROR", out);
        return;
      }
      continue;
    }
    if (c == '&' || c == '\\' || c == '%') {
      if (at >= line.size() || !std::isalpha(static_cast<unsigned char>(line[at]))) {
        Result("ERROR", out);
        return;
      }
      const char what = line[at++];
      ReadNumber(line, at);
      if (c == '&' && what == 'F') {
        HangUp(out);
        m_echo = m_echoDefault;
        m_registers.clear();
      }
      continue;
    }
    if (!std::isalpha(static_cast<unsigned char>(c))) {
      Result("ERROR", out);
      return;
    }
    const int value = ReadNumber(line, at);
    switch (c) {
      case 'H':
        if (value == 0) {
          HangUp(out);
        } else {
          m_offHook = true;
        }
        break;
      case 'O':
        if (m_carrier) {
          if (!extra.empty()) Result(extra.substr(0, extra.size() - 2), out);
          Connect(false, out);
          return;
        }
        if (m_offHook) {  // off-hook on a line held open: the PBX's side answers at once
          if (!extra.empty()) Result(extra.substr(0, extra.size() - 2), out);
          Connect(true, out);
          return;
        }
        Result(extra + "NO CARRIER", out);
        return;
      case 'Z':
        HangUp(out);
        m_echo = m_echoDefault;
        m_registers.clear();
        break;
      case 'E':
        m_echo = value != 0;
        break;
      default:
        break;  // V, Q, X, L, M, B, ...: taken without effect
    }
  }
  Result(extra + "OK", out);
}
