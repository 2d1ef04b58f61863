// An in-process pair of connected ports with scriptable modem lines and injectable faults, for
// tests of the serial device and the PBX simulator without any terminal.
//
// Porting notes:
// - Bytes written on one side are read on the other, in order; nothing here models the baud
//   rate (Configure records the settings only, see Settings()).
// - Modem lines: each side's DTR and RTS show on the other side as DSR and CTS unless a status
//   was scripted with SetModemStatus (then exactly that is reported, and a change raises the
//   matching EV_ events).
// - Faults: FailNextWrites/FailNextReads make the next n calls fail with the given code;
//   InjectLineErrors adds CE_ bits (and raises EV_ERR / EV_BREAK); HangUp makes every later call
//   of both sides fail with ERROR_IO_DEVICE.
// - Time-outs, Cancel and ClearCancel behave as CSerialPort's.
#pragma once

#include "platform/serial/SerialPort.h"

#include <memory>

class CVirtualPortPair {
 public:
  CVirtualPortPair();
  ~CVirtualPortPair();
  CVirtualPortPair(const CVirtualPortPair&) = delete;
  CVirtualPortPair& operator=(const CVirtualPortPair&) = delete;

  ISerialPort& Side(int side);  // 0 or 1
  ISerialPort& A() { return Side(0); }
  ISerialPort& B() { return Side(1); }

  void SetModemStatus(int side, DWORD msBits);  // MS_* bits the side reports
  void ClearModemScript(int side);              // back to DTR/RTS of the other side
  void FailNextWrites(int side, int count, LONG error = ERROR_WRITE_FAULT);
  void FailNextReads(int side, int count, LONG error = ERROR_READ_FAULT);
  void InjectLineErrors(int side, DWORD ceBits);
  void HangUp();
  SerialSettings Settings(int side) const;
  bool Dtr(int side) const;
  bool Rts(int side) const;

  struct Shared;

 private:
  std::shared_ptr<Shared> shared_;
  std::unique_ptr<ISerialPort> sides_[2];
};
