// The serial-port device of the PBX link: opens the port of the connection record, runs a reader
// and a writer thread and cuts the received bytes into frames (by their length byte) or modem
// texts (by CR LF). The RS-232C, modem and USB devices derive from it.
#pragma once

#include "comm/CommTypes.h"
#include "platform/base/Types.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class ISerialPort;
class CSerialPort;

// What a device needs of the request machine. Called from the device's own threads; none of
// these takes the machine's lock.
class IDeviceOwner {
 public:
  virtual ~IDeviceOwner() = default;
  // A frame or modem text arrived (error 0, data given), or the device failed (error nonzero).
  virtual void DeviceDeliver(const BYTE* data, std::size_t count, int error) = 0;
  // True while a modem step (1 to 7) runs: received bytes are then one modem text.
  virtual bool DeviceInModemStep() const = 0;
  // The line failed ("NO CARRIER" or "ERROR" on a modem line).
  virtual void DeviceLineFailed() = 0;
  // Communication log: a received frame (type 1) or an event record (type 3, value).
  virtual void DeviceLog(int type, const BYTE* data, std::size_t count, DWORD value) = 0;
  // USB event record (kind 0 before an action, 1 with its result).
  virtual void DeviceUsbEvent(int kind, BYTE event, DWORD value) = 0;
};

class CClsDevice {
 public:
  CClsDevice(IDeviceOwner& owner, bool modemLine);
  virtual ~CClsDevice();
  CClsDevice(const CClsDevice&) = delete;
  CClsDevice& operator=(const CClsDevice&) = delete;

  // 0 or a result code (202 to 207).
  virtual int Open(const SConnectInfo& info, int initialiseOnly);
  virtual int Close();
  // Queues the bytes for the writer; 0 or a result code.
  virtual int Send(const BYTE* data, std::size_t count);
  virtual void ClearReassembly();
  virtual bool IsUsb() const { return false; }
  bool IsModemLine() const { return m_modemLine; }
  bool IsOpen() const;

  // Test hook: the next Open uses this port instead of opening one by name (the port is then
  // the caller's, already open; Close leaves it open).
  void UsePort(ISerialPort* port) { m_external = port; }

  // Cuts received bytes into frames and texts (reader thread; public for the table tests).
  void Reassemble(const BYTE* data, std::size_t count);

 protected:
  IDeviceOwner& m_owner;

 private:
  void ReaderMain();
  void WriterMain();
  void Deliver(const BYTE* data, std::size_t count);
  void StopThreads();

  const bool m_modemLine;
  mutable std::mutex m_lock;  // port, state and write queue
  std::condition_variable m_writeWanted;
  std::deque<std::vector<BYTE>> m_writeQueue;
  std::unique_ptr<CSerialPort> m_port;
  ISerialPort* m_external = nullptr;
  ISerialPort* m_active = nullptr;
  bool m_open = false;
  bool m_stop = false;
  bool m_checkDsr = false;
  std::thread m_reader;
  std::thread m_writer;
  std::vector<BYTE> m_reassembly;  // reader thread only (and ClearReassembly under m_reassemblyLock)
  std::mutex m_reassemblyLock;
};
