// Pseudo-terminal pairs: master for the simulator or a test, slave path for the console.
#include "platform/serial/PtyPair.h"

#include "platform/serial/SerialSpeed.h"

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

CPtyPair::~CPtyPair() { Close(); }

LONG CPtyPair::Open() {
  if (IsOpen()) return ERROR_ALREADY_INITIALIZED;
  int master = -1, slave = -1;
  char name[256] = {};
  termios raw{};
  ::cfmakeraw(&raw);
  raw.c_cflag |= CLOCAL | CREAD;
  if (::openpty(&master, &slave, name, &raw, nullptr) != 0) return ErrorFromErrno(errno);
  ::fcntl(master, F_SETFD, FD_CLOEXEC);
  ::fcntl(slave, F_SETFD, FD_CLOEXEC);
  LONG r = master_.Adopt(master);
  if (r != ERROR_SUCCESS) {
    ::close(master);
    ::close(slave);
    return r;
  }
  slaveFd_ = slave;
  slavePath_ = name;
  return ERROR_SUCCESS;
}

void CPtyPair::Close() {
  master_.Close();
  ReleaseSlave();
  slavePath_.clear();
}

void CPtyPair::ReleaseSlave() {
  if (slaveFd_ >= 0) ::close(slaveFd_);
  slaveFd_ = -1;
}

LONG CPtyPair::SlaveSettings(DWORD* baudRate, unsigned* cflag) const {
  if (slaveFd_ < 0) return ERROR_INVALID_HANDLE;
  unsigned baud = 0;
  int err = vrlm::serial::GetLineSettings(slaveFd_, &baud, cflag);
  if (err != 0) return ErrorFromErrno(err);
  if (baudRate) *baudRate = baud;
  return ERROR_SUCCESS;
}
