// Serial ports on termios: name mapping, the serial-device check, settings, time-out I/O with
// cancellation (poll + eventfd), modem lines, line errors and the port listing.
#include "platform/serial/SerialPort.h"

#include "platform/base/Clock.h"
#include "platform/serial/SerialSpeed.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/serial.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <set>

namespace {

long long NowUs() {
  return std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

long long Deadline(DWORD timeoutMs) {
  long long us = ScaledMicroseconds(timeoutMs);
  return us < 0 ? -1 : NowUs() + us;
}

std::mutex& MapLock() {
  static auto* lock = new std::mutex;
  return *lock;
}
std::map<int, std::string>& ComMap() {
  static auto* map = new std::map<int, std::string>;
  return *map;
}

// "COM<n>" -> n (1..256), else 0.
int ComNumber(const std::string& name) {
  if (name.size() < 4 || name.size() > 6) return 0;
  if ((name[0] | 0x20) != 'c' || (name[1] | 0x20) != 'o' || (name[2] | 0x20) != 'm') return 0;
  int n = 0;
  for (size_t i = 3; i < name.size(); ++i) {
    if (name[i] < '0' || name[i] > '9') return 0;
    n = n * 10 + (name[i] - '0');
  }
  return (n >= 1 && n <= 256) ? n : 0;
}

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

bool AllowedDevice(const std::string& real) {
  if (real == "/dev/tty" || real == "/dev/console") return false;
  return StartsWith(real, "/dev/tty") || StartsWith(real, "/dev/pts/") || StartsWith(real, "/dev/serial/") ||
         StartsWith(real, "/dev/rfcomm");
}

// Present as a serial line: opens and answers tcgetattr; a ttyS must have a UART behind it.
bool PortPresent(const std::string& path) {
  std::string real;
  if (CheckSerialDevicePath(path, &real) != ERROR_SUCCESS) return false;
  int fd = ::open(real.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  termios t{};
  bool ok = ::isatty(fd) && ::tcgetattr(fd, &t) == 0;
  if (ok && StartsWith(real, "/dev/ttyS")) {
    serial_struct info{};
    ok = ::ioctl(fd, TIOCGSERIAL, &info) == 0 && info.type != PORT_UNKNOWN;
  }
  ::close(fd);
  return ok;
}

}  // namespace

void SetComPortPath(int number, const std::string& path) {
  std::lock_guard<std::mutex> guard(MapLock());
  if (path.empty()) {
    ComMap().erase(number);
  } else {
    ComMap()[number] = path;
  }
}

std::string ResolveComPortPath(const std::string& nameIn) {
  std::string name = nameIn;
  if (StartsWith(name, "\\\\.\\")) name = name.substr(4);  // the original's device prefix
  if (int n = ComNumber(name)) {
    std::string var = "VRLM_COM" + std::to_string(n);
    if (const char* env = std::getenv(var.c_str()); env && *env) return env;
    {
      std::lock_guard<std::mutex> guard(MapLock());
      auto it = ComMap().find(n);
      if (it != ComMap().end()) return it->second;
    }
    return "/dev/ttyS" + std::to_string(n - 1);
  }
  if (!name.empty() && name[0] == '/') return name;
  return "";
}

LONG CheckSerialDevicePath(const std::string& path, std::string* resolved) {
  if (path.empty()) return ERROR_FILE_NOT_FOUND;
  char buf[4096];
  if (!::realpath(path.c_str(), buf)) return errno == ENOENT ? ERROR_FILE_NOT_FOUND : ERROR_ACCESS_DENIED;
  std::string real = buf;
  if (!AllowedDevice(real)) return ERROR_ACCESS_DENIED;
  struct stat st {};
  if (::stat(real.c_str(), &st) != 0) return ERROR_FILE_NOT_FOUND;
  if (!S_ISCHR(st.st_mode)) return ERROR_ACCESS_DENIED;
  if (resolved) *resolved = real;
  return ERROR_SUCCESS;
}

std::vector<SerialPortInfo> ListSerialPorts() {
  std::vector<SerialPortInfo> ports;
  std::set<std::string> seen;
  for (int n = 1; n <= 32; ++n) {
    std::string name = "COM" + std::to_string(n);
    std::string path = ResolveComPortPath(name);
    std::string real;
    if (CheckSerialDevicePath(path, &real) != ERROR_SUCCESS || seen.count(real) || !PortPresent(real)) continue;
    seen.insert(real);
    ports.push_back({name, path});
  }
  DIR* dir = ::opendir("/dev");
  if (!dir) return ports;
  std::vector<std::string> found;
  while (dirent* e = ::readdir(dir)) {
    std::string n = e->d_name;
    if (StartsWith(n, "ttyS") || StartsWith(n, "ttyUSB") || StartsWith(n, "ttyACM")) found.push_back("/dev/" + n);
  }
  ::closedir(dir);
  std::sort(found.begin(), found.end());
  for (const auto& path : found) {
    if (seen.count(path) || !PortPresent(path)) continue;
    seen.insert(path);
    ports.push_back({path, path});
  }
  return ports;
}

CSerialPort::CSerialPort() = default;

CSerialPort::~CSerialPort() { Close(); }

LONG CSerialPort::Open(const std::string& name, const SerialSettings& settings) {
  if (fd_ >= 0) return ERROR_ALREADY_INITIALIZED;
  std::string path = ResolveComPortPath(name);
  if (path.empty()) return ERROR_FILE_NOT_FOUND;
  std::string real;
  LONG check = CheckSerialDevicePath(path, &real);
  if (check != ERROR_SUCCESS) return check;
  int fd = ::open(real.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return ErrorFromErrno(errno);
  termios t{};
  if (!::isatty(fd) || ::tcgetattr(fd, &t) != 0) {
    ::close(fd);
    return ERROR_ACCESS_DENIED;
  }
  // One holder at a time: an advisory lock among our programs, TIOCEXCL against the rest.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::ioctl(fd, TIOCEXCL) != 0) {
    ::close(fd);
    return ERROR_ACCESS_DENIED;
  }
  int cancelFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (cancelFd < 0) {
    ::ioctl(fd, TIOCNXCL);
    ::close(fd);
    return ErrorFromErrno(errno);
  }
  fd_ = fd;
  cancelFd_ = cancelFd;
  adopted_ = false;
  cancelled_ = false;
  path_ = real;
  int bits = 0;
  hasModemLines_ = ::ioctl(fd_, TIOCMGET, &bits) == 0;
  LONG r = Configure(settings);
  if (r != ERROR_SUCCESS) {
    Close();
    return r;
  }
  SetDtr(settings.dtrOn);
  if (!settings.rtsCtsFlow) SetRts(true);
  ::tcflush(fd_, TCIOFLUSH);
  std::lock_guard<std::mutex> guard(errorLock_);
  pendingErrors_ = 0;
  countersKnown_ = false;
  return ERROR_SUCCESS;
}

LONG CSerialPort::Adopt(int fd) {
  if (fd_ >= 0) return ERROR_ALREADY_INITIALIZED;
  if (fd < 0) return ERROR_INVALID_HANDLE;
  int cancelFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (cancelFd < 0) return ErrorFromErrno(errno);
  int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
  fd_ = fd;
  cancelFd_ = cancelFd;
  adopted_ = true;
  hasModemLines_ = false;
  cancelled_ = false;
  path_.clear();
  return ERROR_SUCCESS;
}

void CSerialPort::Close() {
  if (fd_ < 0) return;
  Cancel();
  if (!adopted_) ::ioctl(fd_, TIOCNXCL);  // else the next open of a kept pty slave is refused
  ::close(fd_);
  ::close(cancelFd_);
  fd_ = -1;
  cancelFd_ = -1;
  path_.clear();
}

LONG CSerialPort::Configure(const SerialSettings& s) {
  if (fd_ < 0) return ERROR_INVALID_HANDLE;
  if (adopted_) return ERROR_SUCCESS;
  if (s.dataBits < 5 || s.dataBits > 8 || s.parity > SPACEPARITY || s.stopBits > TWOSTOPBITS || s.baudRate == 0) {
    return ERROR_INVALID_PARAMETER;
  }
  termios t{};
  if (::tcgetattr(fd_, &t) != 0) return ErrorFromErrno(errno);
  ::cfmakeraw(&t);
  t.c_cflag |= CLOCAL | CREAD;
  t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
  static constexpr tcflag_t kSize[] = {CS5, CS6, CS7, CS8};
  t.c_cflag |= kSize[s.dataBits - 5];
  switch (s.parity) {
    case ODDPARITY: t.c_cflag |= PARENB | PARODD; break;
    case EVENPARITY: t.c_cflag |= PARENB; break;
    case MARKPARITY: t.c_cflag |= PARENB | CMSPAR | PARODD; break;
    case SPACEPARITY: t.c_cflag |= PARENB | CMSPAR; break;
    default: break;
  }
  if (s.stopBits != ONESTOPBIT) t.c_cflag |= CSTOPB;
  if (s.rtsCtsFlow) t.c_cflag |= CRTSCTS;
  t.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY | INPCK | IGNPAR | PARMRK);
  if (s.parityCheck && s.parity != NOPARITY) t.c_iflag |= INPCK;
  t.c_cc[VMIN] = 1;  // see Read: empty is EAGAIN, 0 is a hang-up
  t.c_cc[VTIME] = 0;
  if (::tcsetattr(fd_, TCSANOW, &t) != 0) return ErrorFromErrno(errno);
  unsigned actual = 0;
  int err = vrlm::serial::SetLineSpeed(fd_, s.baudRate, &actual);
  if (err != 0) return err == EINVAL ? ERROR_NOT_SUPPORTED : ErrorFromErrno(err);
  long long diff = static_cast<long long>(actual) - static_cast<long long>(s.baudRate);
  if (diff < 0) diff = -diff;
  if (diff * 50 > static_cast<long long>(s.baudRate)) return ERROR_NOT_SUPPORTED;  // off by > 2 %
  return ERROR_SUCCESS;
}

CSerialPort::Wait CSerialPort::PollFor(short events, long long deadlineUs) {
  for (;;) {
    if (cancelled_) return Wait::Cancelled;
    pollfd fds[2] = {{fd_, events, 0}, {cancelFd_, POLLIN, 0}};
    int timeout = -1;
    if (deadlineUs >= 0) {
      long long left = deadlineUs - NowUs();
      if (left <= 0) return Wait::Timeout;
      timeout = static_cast<int>(std::min<long long>((left + 999) / 1000, 0x7FFFFFFF));
    }
    int n = ::poll(fds, 2, timeout);
    if (n < 0) {
      if (errno == EINTR) continue;
      return Wait::Failed;
    }
    if (cancelled_ || (fds[1].revents & POLLIN)) return Wait::Cancelled;
    if (fds[0].revents != 0) return Wait::Ready;
    if (n == 0 && deadlineUs >= 0 && NowUs() >= deadlineUs) return Wait::Timeout;
  }
}

LONG CSerialPort::Read(void* buffer, DWORD size, DWORD* got, DWORD timeoutMs) {
  if (got) *got = 0;
  if (fd_ < 0) return ERROR_INVALID_HANDLE;
  if (!buffer || size == 0) return ERROR_INVALID_PARAMETER;
  long long deadline = Deadline(timeoutMs);
  for (;;) {
    if (cancelled_) return ERROR_OPERATION_ABORTED;
    ssize_t n = ::read(fd_, buffer, size);
    if (n > 0) {
      if (got) *got = static_cast<DWORD>(n);
      return ERROR_SUCCESS;
    }
    // With VMIN 1 a non-blocking read gives EAGAIN when empty and 0 when the line hung up;
    // a descriptor set up elsewhere may give 0 when empty, so the hang-up is confirmed by poll.
    if (n == 0) {
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR))) return ERROR_IO_DEVICE;
    }
    if (n < 0 && errno != EAGAIN && errno != EINTR) return errno == EIO ? ERROR_IO_DEVICE : ErrorFromErrno(errno);
    if (timeoutMs == 0) return ERROR_TIMEOUT;
    switch (PollFor(POLLIN, deadline)) {
      case Wait::Ready: {
        pollfd p{fd_, POLLIN, 0};
        ::poll(&p, 1, 0);
        if ((p.revents & (POLLHUP | POLLERR)) && !(p.revents & POLLIN)) return ERROR_IO_DEVICE;
        break;
      }
      case Wait::Timeout: return ERROR_TIMEOUT;
      case Wait::Cancelled: return ERROR_OPERATION_ABORTED;
      case Wait::Failed: return ERROR_IO_DEVICE;
    }
  }
}

LONG CSerialPort::Write(const void* data, DWORD size, DWORD* written, DWORD timeoutMs) {
  if (written) *written = 0;
  if (fd_ < 0) return ERROR_INVALID_HANDLE;
  if (!data && size > 0) return ERROR_INVALID_PARAMETER;
  const char* p = static_cast<const char*>(data);
  DWORD done = 0;
  long long deadline = Deadline(timeoutMs);
  while (done < size) {
    if (cancelled_) break;
    ssize_t n = ::write(fd_, p + done, size - done);
    if (n > 0) {
      done += static_cast<DWORD>(n);
      continue;
    }
    if (n < 0 && errno != EAGAIN && errno != EINTR) {
      if (written) *written = done;
      return errno == EIO ? ERROR_IO_DEVICE : ErrorFromErrno(errno);
    }
    Wait w = PollFor(POLLOUT, deadline);
    if (w == Wait::Timeout) {
      if (written) *written = done;
      return ERROR_TIMEOUT;
    }
    if (w == Wait::Cancelled) break;
    if (w == Wait::Failed) {
      if (written) *written = done;
      return ERROR_IO_DEVICE;
    }
  }
  if (written) *written = done;
  return done == size ? ERROR_SUCCESS : ERROR_OPERATION_ABORTED;
}

DWORD CSerialPort::CurrentLineErrors() {
  serial_icounter_struct c{};
  if (fd_ < 0 || adopted_ || ::ioctl(fd_, TIOCGICOUNT, &c) != 0) return 0;
  std::lock_guard<std::mutex> guard(errorLock_);
  DWORD errors = 0;
  if (countersKnown_) {
    if (c.frame != lastFrame_) errors |= CE_FRAME;
    if (c.overrun != lastOverrun_) errors |= CE_OVERRUN;
    if (c.parity != lastParity_) errors |= CE_RXPARITY;
    if (c.brk != lastBreak_) errors |= CE_BREAK;
    if (c.buf_overrun != lastBufOverrun_) errors |= CE_RXOVER;
  }
  countersKnown_ = true;
  lastFrame_ = c.frame;
  lastOverrun_ = c.overrun;
  lastParity_ = c.parity;
  lastBreak_ = c.brk;
  lastBufOverrun_ = c.buf_overrun;
  pendingErrors_ |= errors;
  return pendingErrors_;
}

LONG CSerialPort::WaitEvent(DWORD mask, DWORD* events, DWORD timeoutMs) {
  if (events) *events = 0;
  if (fd_ < 0) return ERROR_INVALID_HANDLE;
  long long deadline = Deadline(timeoutMs);
  DWORD startStatus = 0;
  GetModemStatus(&startStatus);
  const bool lines = (mask & (EV_CTS | EV_DSR | EV_RLSD | EV_RING | EV_ERR | EV_BREAK)) != 0;
  for (;;) {
    DWORD ev = 0;
    if (mask & EV_RXCHAR) {
      int avail = 0;
      if (::ioctl(fd_, FIONREAD, &avail) == 0 && avail > 0) ev |= EV_RXCHAR;
    }
    if (lines) {
      DWORD status = 0;
      GetModemStatus(&status);
      DWORD changed = status ^ startStatus;
      if (changed & MS_CTS_ON) ev |= EV_CTS;
      if (changed & MS_DSR_ON) ev |= EV_DSR;
      if (changed & MS_RLSD_ON) ev |= EV_RLSD;
      if ((changed & MS_RING_ON) && !(status & MS_RING_ON)) ev |= EV_RING;  // end of a ring
      DWORD errors = CurrentLineErrors();
      if (errors & (CE_FRAME | CE_OVERRUN | CE_RXPARITY | CE_RXOVER)) ev |= EV_ERR;
      if (errors & CE_BREAK) ev |= EV_BREAK;
    }
    ev &= mask;
    if (ev) {
      if (events) *events = ev;
      return ERROR_SUCCESS;
    }
    // Line changes are looked at every 10 ms; data wakes the poll at once.
    long long slice = lines ? NowUs() + 10000 : deadline;
    if (deadline >= 0 && (slice < 0 || slice > deadline)) slice = deadline;
    Wait w = PollFor((mask & EV_RXCHAR) ? POLLIN : 0, slice);
    if (w == Wait::Cancelled) return ERROR_OPERATION_ABORTED;
    if (w == Wait::Failed) return ERROR_IO_DEVICE;
    if (w == Wait::Ready) {
      pollfd p{fd_, POLLIN, 0};
      ::poll(&p, 1, 0);
      if ((p.revents & (POLLHUP | POLLERR)) && !(p.revents & POLLIN)) return ERROR_IO_DEVICE;
    }
    if (deadline >= 0 && NowUs() >= deadline) return ERROR_TIMEOUT;
  }
}

LONG CSerialPort::GetModemStatus(DWORD* status) {
  if (!status) return ERROR_INVALID_PARAMETER;
  *status = 0;
  if (fd_ < 0) return ERROR_INVALID_HANDLE;
  if (!hasModemLines_) {
    *status = MS_CTS_ON | MS_DSR_ON | MS_RLSD_ON;
    return ERROR_SUCCESS;
  }
  int bits = 0;
  if (::ioctl(fd_, TIOCMGET, &bits) != 0) return ErrorFromErrno(errno);
  if (bits & TIOCM_CTS) *status |= MS_CTS_ON;
  if (bits & TIOCM_DSR) *status |= MS_DSR_ON;
  if (bits & TIOCM_RNG) *status |= MS_RING_ON;
  if (bits & TIOCM_CAR) *status |= MS_RLSD_ON;
  return ERROR_SUCCESS;
}

LONG CSerialPort::SetDtr(bool on) {
  if (fd_ < 0) return ERROR_INVALID_HANDLE;
  if (!hasModemLines_) return ERROR_SUCCESS;
  int bit = TIOCM_DTR;
  return ::ioctl(fd_, on ? TIOCMBIS : TIOCMBIC, &bit) == 0 ? ERROR_SUCCESS : ErrorFromErrno(errno);
}

LONG CSerialPort::SetRts(bool on) {
  if (fd_ < 0) return ERROR_INVALID_HANDLE;
  if (!hasModemLines_) return ERROR_SUCCESS;
  int bit = TIOCM_RTS;
  return ::ioctl(fd_, on ? TIOCMBIS : TIOCMBIC, &bit) == 0 ? ERROR_SUCCESS : ErrorFromErrno(errno);
}

LONG CSerialPort::ClearErrors(DWORD* errors) {
  if (fd_ < 0) return ERROR_INVALID_HANDLE;
  DWORD e = CurrentLineErrors();
  std::lock_guard<std::mutex> guard(errorLock_);
  pendingErrors_ = 0;
  if (errors) *errors = e;
  return ERROR_SUCCESS;
}

LONG CSerialPort::Purge(DWORD flags) {
  if (fd_ < 0) return ERROR_INVALID_HANDLE;
  bool in = (flags & (PURGE_RXCLEAR | PURGE_RXABORT)) != 0;
  bool out = (flags & (PURGE_TXCLEAR | PURGE_TXABORT)) != 0;
  int which = in && out ? TCIOFLUSH : in ? TCIFLUSH : out ? TCOFLUSH : -1;
  if (which >= 0 && ::tcflush(fd_, which) != 0) return ErrorFromErrno(errno);
  return ERROR_SUCCESS;
}

void CSerialPort::Cancel() {
  cancelled_ = true;
  if (cancelFd_ >= 0) {
    uint64_t one = 1;
    ssize_t n = ::write(cancelFd_, &one, sizeof one);
    (void)n;
  }
}

void CSerialPort::ClearCancel() {
  cancelled_ = false;
  if (cancelFd_ >= 0) {
    uint64_t value = 0;
    ssize_t n = ::read(cancelFd_, &value, sizeof value);
    (void)n;
  }
}
