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

class CClsDevice;

// Marks the calling thread, for the life of the object, as one of the link's own: the library's
// worker threads, a device's reader and writer, the USB access library's receive thread while it
// calls back. A request handler that runs on such a thread writes the frames it queues itself;
// `device` is the device whose thread it is (none for the library's workers), which that thread
// must never close itself (a thread cannot wait for its own end).
class CLinkThread {
 public:
  explicit CLinkThread(const CClsDevice* device);
  ~CLinkThread();
  CLinkThread(const CLinkThread&) = delete;
  CLinkThread& operator=(const CLinkThread&) = delete;
  static bool Current();
  static const CClsDevice* Device();

 private:
  bool m_wasLink;
  const CClsDevice* m_wasDevice;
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
  // Writes the bytes at once when the line takes them without waiting and nothing is queued
  // before them; else queues them (or the rest) for the writer. Never blocks; 0 or a result code.
  virtual int Send(const BYTE* data, std::size_t count);
  // True when Send never blocks its caller (a caller's thread may then write itself).
  virtual bool SendsAtOnce() const { return true; }
  virtual void ClearReassembly();
  virtual bool IsUsb() const { return false; }
  // True on one of this device's own threads (see CLinkThread).
  bool OnOwnThread() const { return CLinkThread::Device() == this; }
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
  std::condition_variable m_closeDone;
  bool m_writing = false;   // a write to the port runs (the writer's or a direct one)
  bool m_closingNow = false;  // a Close runs; another Close waits for its end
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
