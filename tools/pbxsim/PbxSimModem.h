// The Hayes modem in front of the simulated PBX: AT command lines and their verbose results,
// dial and CONNECT, the "+++" escape with its guard time, hang-up and a dropped carrier.
#pragma once

#include "tools/pbxsim/PbxSimFaults.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct SPbxSimModemOutput {
  std::vector<std::uint8_t> toLine;  // result texts (and echo) for the console
  std::vector<std::uint8_t> toPbx;   // data-mode bytes for the PBX
  bool connected = false;            // a call came up: the PBX waits for a wake again
  bool dropped = false;              // the carrier went
};

class CPbxSimModem {
 public:
  explicit CPbxSimModem(CPbxSimFaults& faults) : m_faults(faults) {}

  void Configure(const std::string& connectSpeed, int guardMs, bool echo);
  // `pbxAtBoundary`: the PBX holds no partial frame, so "+" bytes there may be an escape.
  void OnBytes(const std::uint8_t* data, std::size_t length, std::int64_t nowUs, bool pbxAtBoundary,
               SPbxSimModemOutput& out);
  void OnTick(std::int64_t nowUs, SPbxSimModemOutput& out);
  void DropCarrier(SPbxSimModemOutput& out);
  void Reset();  // power-on state: on-hook, command mode, no carrier

  bool DataMode() const { return m_dataMode; }
  bool Carrier() const { return m_carrier; }
  int Commands() const { return m_commands; }
  int Dials() const { return m_dials; }
  int Escapes() const { return m_escapes; }
  int Hangups() const { return m_hangups; }
  void ResetCounts() { m_commands = m_dials = m_escapes = m_hangups = 0; }

 private:
  void CommandByte(std::uint8_t b, SPbxSimModemOutput& out);
  void Execute(const std::string& line, SPbxSimModemOutput& out);
  void Result(const std::string& text, SPbxSimModemOutput& out);
  void HangUp(SPbxSimModemOutput& out);
  void Connect(bool newCall, SPbxSimModemOutput& out);

  CPbxSimFaults& m_faults;
  std::string m_speed = "115200";
  int m_guardMs = 1000;
  bool m_echoDefault = false;
  bool m_echo = false;
  bool m_offHook = false;
  bool m_carrier = false;
  bool m_dataMode = false;
  std::string m_line;
  int m_plus = 0;  // "+" bytes held back in data mode as a possible escape
  std::int64_t m_plusUs = 0;
  std::map<int, int> m_registers;
  int m_commands = 0;
  int m_dials = 0;
  int m_escapes = 0;
  int m_hangups = 0;
};
