// A tiny console side for the simulator's tests: frames and modem texts over a port.
#pragma once

#include "platform/serial/SerialPort.h"

#include <cstdint>
#include <string>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

// A frame with its LEN and check byte.
inline Bytes MakeFrame(std::uint8_t frameClass, std::uint8_t command, const Bytes& params) {
  Bytes frame;
  frame.reserve(params.size() + 4);
  frame.push_back(0);
  frame.push_back(frameClass);
  frame.push_back(command);
  for (std::uint8_t b : params) frame.push_back(b);
  frame.push_back(0);
  frame[0] = static_cast<std::uint8_t>(frame.size());
  unsigned sum = 0;
  for (std::size_t i = 0; i + 1 < frame.size(); ++i) sum += frame[i];
  frame.back() = static_cast<std::uint8_t>(~sum & 0xFF);
  return frame;
}

inline bool SumOk(const Bytes& frame) {
  unsigned sum = 0;
  for (std::uint8_t b : frame) sum += b;
  return (sum & 0xFF) == 0xFF;
}

inline Bytes TextBytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

class CPbxSimPeer {
 public:
  explicit CPbxSimPeer(ISerialPort& port) : m_port(port) {}

  bool Send(const Bytes& bytes) {
    DWORD written = 0;
    return m_port.Write(bytes.data(), static_cast<DWORD>(bytes.size()), &written, 2000) == ERROR_SUCCESS;
  }
  bool SendText(const std::string& text) { return Send(TextBytes(text)); }
  bool SendFrame(std::uint8_t frameClass, std::uint8_t command, const Bytes& params = {0x00}) {
    return Send(MakeFrame(frameClass, command, params));
  }
  bool Wake() { return Send({0x08, 0x0D}); }

  // The next frame by its LEN byte; false when none came within the wait.
  bool Receive(Bytes& frame, DWORD waitMs = 5000) {
    while (m_buffer.empty() || m_buffer.size() < m_buffer[0]) {
      if (!Fill(waitMs)) return false;
    }
    frame.assign(m_buffer.begin(), m_buffer.begin() + m_buffer[0]);
    m_buffer.erase(m_buffer.begin(), m_buffer.begin() + m_buffer[0]);
    return true;
  }
  // The next frame, which must be of this class and command.
  Bytes Expect(std::uint8_t frameClass, std::uint8_t command, DWORD waitMs = 5000) {
    Bytes frame;
    if (!Receive(frame, waitMs) || frame.size() < 3 || frame[1] != frameClass || frame[2] != command) return {};
    return frame;
  }
  // Modem text up to and with the next "\r\n" that closes a non-empty result line.
  std::string ReceiveText(DWORD waitMs = 5000) {
    for (;;) {
      const std::string text(m_buffer.begin(), m_buffer.end());
      std::size_t from = 0;
      while (true) {
        const std::size_t end = text.find("\r\n", from);
        if (end == std::string::npos) break;
        if (end > from) {
          m_buffer.erase(m_buffer.begin(), m_buffer.begin() + static_cast<std::ptrdiff_t>(end + 2));
          return text.substr(from, end - from);
        }
        from = end + 2;
      }
      if (!Fill(waitMs)) return "";
    }
  }

 private:
  bool Fill(DWORD waitMs) {
    std::uint8_t chunk[512];
    DWORD got = 0;
    if (m_port.Read(chunk, sizeof chunk, &got, waitMs) != ERROR_SUCCESS || got == 0) return false;
    m_buffer.insert(m_buffer.end(), chunk, chunk + got);
    return true;
  }

  ISerialPort& m_port;
  Bytes m_buffer;
};
