/*
 * Drives serial ports without hardware, in two ways. The SerialPort tests open the slave end of a
 * pseudo-terminal as a port and use the pair's master as the device at the other end of the cable,
 * so bytes, settings, timeouts and hang-ups pass through the system's terminal layer. The
 * VirtualPort test uses a pair of connected ports whose lines, errors and faults the test scripts
 * itself. Each test builds its own pair, but COM name mappings and environment variables belong to
 * the whole process and have to be undone.
 */
#include "platform/base/Clock.h"
#include "platform/serial/PtyPair.h"
#include "platform/serial/SerialPort.h"
#include "platform/serial/VirtualPort.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

// Reads exactly n bytes or fails.
std::string ReadAll(ISerialPort& port, size_t n) {
  // A Read that fails or gets nothing for 2000 ms ends the loop, and the short string then fails
  // the caller's comparison instead of hanging the test.
  std::string got;
  char buf[512];
  while (got.size() < n) {
    DWORD count = 0;
    if (port.Read(buf, sizeof buf, &count, 2000) != ERROR_SUCCESS) break;
    got.append(buf, count);
  }
  return got;
}

// Includes NUL, CR, LF, XON, XOFF and the interrupt character, which a terminal in its default
// mode would translate or swallow, so a full round trip needs a raw line.
std::string AllBytes() {
  std::string s;
  for (int i = 0; i < 256; ++i) s += static_cast<char>(i);
  return s;
}

// Flags are termios c_cflag bits. A bit named in neither mask is not checked, so a case states
// just what matters to it.
struct LineCase {
  SerialSettings settings;
  tcflag_t expectSet;
  tcflag_t expectClear;
};

TEST(SerialPort, BytesRoundTripOverAPtyAtTheConfiguredSettings) {
  // Mark and space parity are both PARENB with CMSPAR and differ by PARODD alone. One and a half
  // stop bits expect the same CSTOPB as two. 128000, 56000 and 7200 have no termios speed constant
  // on Linux, so the rate has to be set as a number.
  const LineCase cases[] = {
      {{9600, 8, NOPARITY, ONESTOPBIT, false, false, true}, CS8, PARENB | CSTOPB | CRTSCTS},
      {{128000, 7, EVENPARITY, TWOSTOPBITS, true, true, true}, CS7 | PARENB | CSTOPB | CRTSCTS, PARODD | CMSPAR},
      {{75, 8, MARKPARITY, ONESTOPBIT, false, false, true}, CS8 | PARENB | CMSPAR | PARODD, CSTOPB},
      {{56000, 8, SPACEPARITY, ONE5STOPBITS, true, false, true}, CS8 | PARENB | CMSPAR | CSTOPB, PARODD},
      {{7200, 8, ODDPARITY, ONESTOPBIT, false, false, true}, CS8 | PARENB | PARODD, CMSPAR},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.settings.baudRate);
    CPtyPair pair;
    ASSERT_EQ(pair.Open(), ERROR_SUCCESS);
    CSerialPort port;
    ASSERT_EQ(port.Open(pair.SlavePath(), c.settings), ERROR_SUCCESS);
    DWORD baud = 0;
    unsigned cflag = 0;
    ASSERT_EQ(pair.SlaveSettings(&baud, &cflag), ERROR_SUCCESS);
    EXPECT_EQ(baud, c.settings.baudRate);
    // The pseudo-terminal driver forces 8 data bits without parity; the rest it keeps.
    const tcflag_t forced = CSIZE | PARENB;
    // For the second case, dropping CSIZE and PARENB from the expected bits leaves CSTOPB and
    // CRTSCTS to be compared. CMSPAR and PARODD stay checked in the cases that name them.
    EXPECT_EQ(cflag & c.expectSet & ~forced, c.expectSet & ~forced);
    EXPECT_EQ(cflag & c.expectClear & ~forced, 0u);
    const std::string bytes = AllBytes();
    DWORD written = 0;
    ASSERT_EQ(port.Write(bytes.data(), 256, &written, 1000), ERROR_SUCCESS);
    EXPECT_EQ(ReadAll(pair.Master(), 256), bytes);
    ASSERT_EQ(pair.Master().Write(bytes.data(), 256, &written, 1000), ERROR_SUCCESS);
    EXPECT_EQ(ReadAll(port, 256), bytes);
    DWORD status = 0;
    EXPECT_EQ(port.GetModemStatus(&status), ERROR_SUCCESS);
    EXPECT_TRUE(status & MS_DSR_ON);  // a pty reads as a wired cable
  }
}

TEST(SerialPort, ReadTimesOutAsConfiguredAndCancelEndsAWait) {
  CPtyPair pair;
  ASSERT_EQ(pair.Open(), ERROR_SUCCESS);
  CSerialPort port;
  ASSERT_EQ(port.Open(pair.SlavePath(), SerialSettings{}), ERROR_SUCCESS);
  char buf[16];
  // Starts at a value no read here can give, so the later check for 0 shows that a timeout writes
  // the count too.
  DWORD got = 99;
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(port.Read(buf, sizeof buf, &got, 80), ERROR_TIMEOUT);
  // Just a lower bound: a busy machine may wake the thread late, but never before the timeout.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(80));
  EXPECT_EQ(got, 0u);
  // A timeout of 0 polls: with no byte waiting it reports the timeout without blocking.
  EXPECT_EQ(port.Read(buf, sizeof buf, &got, 0), ERROR_TIMEOUT);

  // The pause lets the endless Read below begin waiting first, so that Cancel has to wake it.
  std::thread canceller([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    port.Cancel();
  });
  EXPECT_EQ(port.Read(buf, sizeof buf, &got, INFINITE), ERROR_OPERATION_ABORTED);
  canceller.join();
  DWORD events = 0;
  // A cancel stays in force after the wait it ended: this second endless wait is aborted too,
  // until ClearCancel lets waits work again.
  EXPECT_EQ(port.WaitEvent(EV_RXCHAR | EV_DSR, &events, INFINITE), ERROR_OPERATION_ABORTED);
  port.ClearCancel();
  pair.Master().Write("x", 1, nullptr, 100);
  // The byte was written before the wait began, so data already waiting counts as EV_RXCHAR. The
  // wait does not consume it, as the Read below still gets it.
  EXPECT_EQ(port.WaitEvent(EV_RXCHAR, &events, 2000), ERROR_SUCCESS);
  EXPECT_EQ(events, EV_RXCHAR);
  EXPECT_EQ(port.Read(buf, sizeof buf, &got, 100), ERROR_SUCCESS);
  EXPECT_EQ(got, 1u);
}

TEST(SerialPort, AHangUpIsADeviceErrorAndThePortCanBeReopened) {
  CPtyPair pair;
  ASSERT_EQ(pair.Open(), ERROR_SUCCESS);
  {
    // The inner block closes the first port by its destructor, which must give up the hold for the
    // open after the block to succeed.
    CSerialPort first;
    ASSERT_EQ(first.Open(pair.SlavePath(), SerialSettings{}), ERROR_SUCCESS);
    CSerialPort second;
    EXPECT_EQ(second.Open(pair.SlavePath(), SerialSettings{}), ERROR_ACCESS_DENIED);  // held
  }
  CSerialPort port;
  ASSERT_EQ(port.Open(pair.SlavePath(), SerialSettings{}), ERROR_SUCCESS);  // after a close
  std::string path = pair.SlavePath();
  pair.Close();
  char buf[4];
  DWORD got = 0;
  EXPECT_EQ(port.Read(buf, sizeof buf, &got, 1000), ERROR_IO_DEVICE);
}

TEST(SerialPort, NamesMapToTerminalsOnlyAndBadSettingsAreRefused) {
  CPtyPair pair;
  ASSERT_EQ(pair.Open(), ERROR_SUCCESS);
  // The variable names the terminal that stands for COM7. Both the plain name and the device form,
  // in either letter case, must find it.
  setenv("VRLM_COM7", pair.SlavePath().c_str(), 1);
  EXPECT_EQ(ResolveComPortPath("COM7"), pair.SlavePath());
  EXPECT_EQ(ResolveComPortPath("\\\\.\\com7"), pair.SlavePath());
  // Unmapped COM names count from 1 and ttyS devices from 0, so COM2 is ttyS1 and COM0 has no
  // terminal.
  EXPECT_EQ(ResolveComPortPath("COM2"), "/dev/ttyS1");
  SetComPortPath(2, "/dev/ttyUSB3");
  EXPECT_EQ(ResolveComPortPath("COM2"), "/dev/ttyUSB3");
  SetComPortPath(2, "");
  EXPECT_EQ(ResolveComPortPath("COM0"), "");
  EXPECT_EQ(ResolveComPortPath("passwd"), "");
  CSerialPort port;
  ASSERT_EQ(port.Open("COM7", SerialSettings{}), ERROR_SUCCESS);
  bool listed = false;
  for (const auto& p : ListSerialPorts()) listed |= (p.name == "COM7" && p.path == pair.SlavePath());
  port.Close();
  for (const auto& p : ListSerialPorts()) listed |= (p.name == "COM7" && p.path == pair.SlavePath());
  EXPECT_TRUE(listed);
  unsetenv("VRLM_COM7");

  const TempFolder temp("vrlm-serial");
  const std::string link = temp.File("link");
  ASSERT_EQ(symlink("/etc/passwd", link.c_str()), 0);
  // Existing paths that are not acceptable terminals are denied, whether a plain file, a link to
  // one or another character device; absent ones are not found. The table holds a pointer into
  // link, which must outlive it.
  const struct {
    const char* path;
    LONG expected;
  } refused[] = {{"/etc/passwd", ERROR_ACCESS_DENIED},     {"/dev/null", ERROR_ACCESS_DENIED},
                 {link.c_str(), ERROR_ACCESS_DENIED},      {"/dev/tty", ERROR_ACCESS_DENIED},
                 {"/dev/ttyNoSuch9", ERROR_FILE_NOT_FOUND}, {"COM999", ERROR_FILE_NOT_FOUND}};
  for (const auto& r : refused) {
    SCOPED_TRACE(r.path);
    CSerialPort p;
    EXPECT_EQ(p.Open(r.path, SerialSettings{}), r.expected);
    EXPECT_FALSE(p.IsOpen());
  }
  SerialSettings bad;
  // The path is a good one, so the refusal can come from the data bits alone.
  bad.dataBits = 9;
  CSerialPort p;
  EXPECT_EQ(p.Open(pair.SlavePath(), bad), ERROR_INVALID_PARAMETER);
  EXPECT_FALSE(p.IsOpen());
  // Pins positions in the table: a rate inserted before index 18 would shift the entries after it
  // and fail here.
  EXPECT_EQ(kBaudRates[3], 150u);
  EXPECT_EQ(kBaudRates[18], 128000u);
}

TEST(VirtualPort, CarriesBytesAndScriptedLinesAndInjectedFaults) {
  CVirtualPortPair pair;
  DWORD n = 0;
  ASSERT_EQ(pair.A().Write("hello", 5, &n, 0), ERROR_SUCCESS);
  EXPECT_EQ(ReadAll(pair.B(), 5), "hello");
  char buf[8];
  EXPECT_EQ(pair.B().Read(buf, sizeof buf, &n, 10), ERROR_TIMEOUT);

  DWORD status = 0;
  pair.B().GetModemStatus(&status);
  EXPECT_TRUE(status & MS_DSR_ON);  // A's DTR
  pair.A().SetDtr(false);
  pair.B().GetModemStatus(&status);
  EXPECT_FALSE(status & MS_DSR_ON);

  // Port index 1 is B, whose DSR is off by now, so switching it on is a change that wakes the
  // wait. CTS is switched on too but is not in the wait's mask and must not be reported.
  std::thread script([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    pair.SetModemStatus(1, MS_CTS_ON | MS_DSR_ON);
  });
  DWORD events = 0;
  EXPECT_EQ(pair.B().WaitEvent(EV_DSR, &events, 2000), ERROR_SUCCESS);
  EXPECT_EQ(events, EV_DSR);
  script.join();

  pair.InjectLineErrors(1, CE_FRAME | CE_BREAK);
  // The injected errors are already pending, so a timeout of 0 is enough. The framing error shows
  // as EV_ERR, the break as EV_BREAK.
  EXPECT_EQ(pair.B().WaitEvent(EV_ERR | EV_BREAK, &events, 0), ERROR_SUCCESS);
  EXPECT_EQ(events, EV_ERR | EV_BREAK);
  DWORD errors = 0;
  pair.B().ClearErrors(&errors);
  EXPECT_EQ(errors, CE_FRAME | CE_BREAK);
  // Reading the errors resets them, so a second call finds none.
  pair.B().ClearErrors(&errors);
  EXPECT_EQ(errors, 0u);

  // One write on port 0, A, is to fail. Its "x" must not reach B, which later reads just "y".
  pair.FailNextWrites(0, 1);
  EXPECT_EQ(pair.A().Write("x", 1, &n, 0), ERROR_WRITE_FAULT);
  EXPECT_EQ(pair.A().Write("y", 1, &n, 0), ERROR_SUCCESS);
  pair.FailNextReads(1, 1, ERROR_IO_DEVICE);
  // An injected read fault takes no data with it: the waiting "y" is still there for the next
  // read.
  EXPECT_EQ(pair.B().Read(buf, sizeof buf, &n, 0), ERROR_IO_DEVICE);
  EXPECT_EQ(ReadAll(pair.B(), 1), "y");

  SerialSettings s;
  s.baudRate = 19200;
  pair.A().Configure(s);
  EXPECT_EQ(pair.Settings(0).baudRate, 19200u);
  pair.HangUp();
  // After the hang-up even an endless read must return, and both ends report the device error.
  EXPECT_EQ(pair.B().Read(buf, sizeof buf, &n, INFINITE), ERROR_IO_DEVICE);
  EXPECT_EQ(pair.A().Write("z", 1, &n, 0), ERROR_IO_DEVICE);
}

}  // namespace
