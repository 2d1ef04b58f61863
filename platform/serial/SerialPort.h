// Serial ports (COM1..COMn) on termios, behind a port interface that the in-process virtual
// port and the pseudo-terminal's master side share.
//
// Porting notes:
// - Names: "COM<n>" maps to $VRLM_COM<n> when set, else to the path set with SetComPortPath,
//   else to /dev/ttyS<n-1>. A device path may be given directly too. Whatever the name, the
//   resolved path (symbolic links followed) must lie under /dev/tty*, /dev/pts/, /dev/serial/
//   or /dev/rfcomm*, be a character device and open as a terminal (isatty + tcgetattr): outside
//   input never opens an arbitrary file. Refused: ERROR_ACCESS_DENIED; missing:
//   ERROR_FILE_NOT_FOUND; held by another program (TIOCEXCL): ERROR_ACCESS_DENIED.
// - Open replaces CreateFile("\\.\COMn") + SetCommState + SetCommTimeouts + SetupComm: the port
//   opens non-blocking, exclusive, raw, with the given settings. Baud rates: the 19 of
//   kBaudRates (others too) set through termios2 (BOTHER); when the line does not take the rate
//   (read back differs by more than 2 %), Open fails with ERROR_NOT_SUPPORTED.
// - Parity mark and space use CMSPAR; parityCheck switches on INPCK. Stop bits "one and a half"
//   are set as two (termios has no 1.5). Flow control: RTS/CTS (CRTSCTS) or none with RTS held
//   on; no XON/XOFF. DTR is raised at open when dtrOn.
// - Read: waits (poll) up to the time-out for the first byte, then returns what has arrived
//   (the original's "read interval 1 ms" set-up). Write: writes all bytes or times out. Time-outs
//   in ms of the scaled clock (Clock.h); 0 = do not wait, INFINITE = for ever.
// - WaitEvent replaces WaitCommEvent: EV_RXCHAR from poll, EV_CTS/EV_DSR/EV_RLSD/EV_RING from
//   modem-line changes (looked at every 10 ms), EV_ERR/EV_BREAK from the line-error counters.
// - GetModemStatus: TIOCMGET. A line without modem lines (a pseudo-terminal) reports CTS, DSR
//   and DCD on, like a fully wired cable, so an RS-232C open over the PBX simulator sees DSR.
// - ClearErrors (ClearCommError): line errors since the last call, from TIOCGICOUNT (0 where
//   the driver keeps no counters).
// - Purge: tcflush of the input (RXCLEAR, RXABORT) and output (TXCLEAR, TXABORT) buffers;
//   ending blocking calls of other threads is Cancel's work.
// - Cancel: ends every blocking Read/Write/WaitEvent of any thread, now and until ClearCancel,
//   with ERROR_OPERATION_ABORTED (an eventfd in every poll). Close cancels too. Unlike the
//   original's CancelIo, the cancel stays until cleared, so a reader loop cannot miss it.
// - A hang-up (the other side of a pty closed, a USB adapter removed) gives ERROR_IO_DEVICE.
// - Thread use: one reader and one writer may use a port at once; Open/Close from one thread,
//   Close only after the threads using the port were stopped (Cancel ends their waits).
#pragma once

#include "platform/base/ErrorCodes.h"
#include "platform/base/Types.h"

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

// The baud-rate table of the connection settings (index 0..18).
inline constexpr DWORD kBaudRates[19] = {75,    110,   135,   150,   300,    600,    1200,
                                         1800,  2400,  4800,  7200,  9600,   14400,  19200,
                                         38400, 56000, 57600, 115200, 128000};
constexpr int kBaudRateCount = 19;

constexpr BYTE NOPARITY = 0;
constexpr BYTE ODDPARITY = 1;
constexpr BYTE EVENPARITY = 2;
constexpr BYTE MARKPARITY = 3;
constexpr BYTE SPACEPARITY = 4;
constexpr BYTE ONESTOPBIT = 0;
constexpr BYTE ONE5STOPBITS = 1;
constexpr BYTE TWOSTOPBITS = 2;

// Comm events (WaitEvent masks).
constexpr DWORD EV_RXCHAR = 0x0001;
constexpr DWORD EV_CTS = 0x0008;
constexpr DWORD EV_DSR = 0x0010;
constexpr DWORD EV_RLSD = 0x0020;
constexpr DWORD EV_BREAK = 0x0040;
constexpr DWORD EV_ERR = 0x0080;
constexpr DWORD EV_RING = 0x0100;
// Modem status bits.
constexpr DWORD MS_CTS_ON = 0x0010;
constexpr DWORD MS_DSR_ON = 0x0020;
constexpr DWORD MS_RING_ON = 0x0040;
constexpr DWORD MS_RLSD_ON = 0x0080;
// Line errors.
constexpr DWORD CE_RXOVER = 0x0001;
constexpr DWORD CE_OVERRUN = 0x0002;
constexpr DWORD CE_RXPARITY = 0x0004;
constexpr DWORD CE_FRAME = 0x0008;
constexpr DWORD CE_BREAK = 0x0010;
// Purge flags.
constexpr DWORD PURGE_TXABORT = 0x0001;
constexpr DWORD PURGE_RXABORT = 0x0002;
constexpr DWORD PURGE_TXCLEAR = 0x0004;
constexpr DWORD PURGE_RXCLEAR = 0x0008;

struct SerialSettings {
  DWORD baudRate = 9600;
  BYTE dataBits = 8;          // 5..8
  BYTE parity = NOPARITY;     // NOPARITY .. SPACEPARITY
  BYTE stopBits = ONESTOPBIT; // ONESTOPBIT, ONE5STOPBITS, TWOSTOPBITS
  bool parityCheck = false;
  bool rtsCtsFlow = false;    // CTS output flow control and RTS handshake
  bool dtrOn = true;
};

// What every port offers (real, pseudo-terminal master, virtual).
class ISerialPort {
 public:
  virtual ~ISerialPort() = default;
  virtual bool IsOpen() const = 0;
  virtual void Close() = 0;
  virtual LONG Configure(const SerialSettings& settings) = 0;
  // ERROR_SUCCESS with *got >= 1, ERROR_TIMEOUT with *got 0, or a failure.
  virtual LONG Read(void* buffer, DWORD size, DWORD* got, DWORD timeoutMs) = 0;
  // ERROR_SUCCESS when all were written, ERROR_TIMEOUT with *written < size, or a failure.
  virtual LONG Write(const void* data, DWORD size, DWORD* written, DWORD timeoutMs) = 0;
  // ERROR_SUCCESS with *events (subset of mask), ERROR_TIMEOUT, or a failure.
  virtual LONG WaitEvent(DWORD mask, DWORD* events, DWORD timeoutMs) = 0;
  virtual LONG GetModemStatus(DWORD* status) = 0;
  virtual LONG SetDtr(bool on) = 0;
  virtual LONG SetRts(bool on) = 0;
  virtual LONG ClearErrors(DWORD* errors) = 0;
  virtual LONG Purge(DWORD flags) = 0;
  virtual void Cancel() = 0;
  virtual void ClearCancel() = 0;
};

struct SerialPortInfo {
  std::string name;  // "COM<n>" when a COM name maps to it, else the device path
  std::string path;  // device path
};

class CSerialPort : public ISerialPort {
 public:
  CSerialPort();
  ~CSerialPort() override;
  CSerialPort(const CSerialPort&) = delete;
  CSerialPort& operator=(const CSerialPort&) = delete;

  // name: "COM<n>" or a device path. ERROR_ALREADY_INITIALIZED when open already.
  LONG Open(const std::string& name, const SerialSettings& settings);
  // Takes over an open terminal descriptor as it is (used for a pseudo-terminal's master side);
  // Configure is then not applied to it, modem lines read as wired.
  LONG Adopt(int fd);
  const std::string& Path() const { return path_; }

  bool IsOpen() const override { return fd_ >= 0; }
  void Close() override;
  LONG Configure(const SerialSettings& settings) override;
  LONG Read(void* buffer, DWORD size, DWORD* got, DWORD timeoutMs) override;
  LONG Write(const void* data, DWORD size, DWORD* written, DWORD timeoutMs) override;
  LONG WaitEvent(DWORD mask, DWORD* events, DWORD timeoutMs) override;
  LONG GetModemStatus(DWORD* status) override;
  LONG SetDtr(bool on) override;
  LONG SetRts(bool on) override;
  LONG ClearErrors(DWORD* errors) override;
  LONG Purge(DWORD flags) override;
  void Cancel() override;
  void ClearCancel() override;

 private:
  enum class Wait { Ready, Timeout, Cancelled, Failed };
  Wait PollFor(short events, long long deadlineUs);
  DWORD CurrentLineErrors();

  int fd_ = -1;
  int cancelFd_ = -1;
  bool adopted_ = false;
  bool hasModemLines_ = true;
  std::string path_;
  std::atomic<bool> cancelled_{false};
  std::mutex errorLock_;
  DWORD pendingErrors_ = 0;
  bool countersKnown_ = false;
  long long lastFrame_ = 0, lastOverrun_ = 0, lastParity_ = 0, lastBreak_ = 0, lastBufOverrun_ = 0;
};

// Name mapping and listing.
void SetComPortPath(int number, const std::string& path);  // the setting; "" removes it
std::string ResolveComPortPath(const std::string& name);    // "" when the name is not valid
// Checks a path as Open would (prefix, character device, terminal); ERROR_SUCCESS or the refusal.
LONG CheckSerialDevicePath(const std::string& path, std::string* resolved = nullptr);
// Ports that are present and really open as serial lines: /dev/ttyS*, ttyUSB*, ttyACM* and the
// COM mappings from the environment and the setting.
std::vector<SerialPortInfo> ListSerialPorts();
