// A pseudo-terminal pair for tests and the PBX simulator: the simulator keeps the master side,
// a console opens the slave path like a serial port.
//
// Porting notes:
// - openpty(3) with the slave set raw; the master is offered as an ISerialPort (CSerialPort
//   adopting the descriptor). The pair keeps a descriptor of the slave open itself, so the
//   master does not see a hang-up (EIO) while no console has the slave open.
// - Line settings made on the slave (baud rate, parity) do not change how bytes pass; they can
//   be read back with SlaveSettings for tests. The kernel's pty driver keeps the baud rate, stop
//   bits and flow-control flags as set but always reports 8 data bits without parity.
#pragma once

#include "platform/serial/SerialPort.h"

#include <string>

class CPtyPair {
 public:
  CPtyPair() = default;
  ~CPtyPair();
  CPtyPair(const CPtyPair&) = delete;
  CPtyPair& operator=(const CPtyPair&) = delete;

  LONG Open();   // ERROR_SUCCESS or the failure
  void Close();
  bool IsOpen() const { return master_.IsOpen(); }
  const std::string& SlavePath() const { return slavePath_; }
  ISerialPort& Master() { return master_; }
  // Baud rate and c_cflag of the slave as a console set them (for checks in tests).
  LONG SlaveSettings(DWORD* baudRate, unsigned* cflag) const;
  // Drops the pair's own slave descriptor, so the master sees a hang-up once the console closes.
  void ReleaseSlave();

 private:
  CSerialPort master_;
  int slaveFd_ = -1;
  std::string slavePath_;
};
