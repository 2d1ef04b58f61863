// The serial device's reassembly of received bytes into frames and modem texts.
#include "comm/ClsDevice.h"
#include "comm/ClsFrameCodec.h"
#include "comm/ClsUsbDevice.h"

#include "platform/serial/VirtualPort.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace {

class CRecorder : public IDeviceOwner {
 public:
  void DeviceDeliver(const BYTE* data, std::size_t count, int error) override {
    if (error) errors.push_back(error);
    else delivered.emplace_back(data, data + count);
  }
  bool DeviceInModemStep() const override { return modemStep; }
  void DeviceLineFailed() override { lineFailed = true; }
  void DeviceLog(int, const BYTE*, std::size_t, DWORD) override {}
  void DeviceUsbEvent(int, BYTE, DWORD) override {}

  bool modemStep = false;
  bool lineFailed = false;
  std::vector<std::vector<BYTE>> delivered;
  std::vector<int> errors;
};

CommFrame Frame(BYTE cls, BYTE cmd, const std::string& params) {
  return CClsFrameCodec::BuildFrame(cls, cmd, reinterpret_cast<const BYTE*>(params.data()), params.size());
}

std::vector<BYTE> Bytes(const std::string& s) { return std::vector<BYTE>(s.begin(), s.end()); }

// A side of a virtual pair whose line takes only `room` bytes of a write that must not wait (the
// rest is the time-out of a full line); a write that may wait goes through whole.
class CNarrowLine : public ISerialPort {
 public:
  CNarrowLine(ISerialPort& side, DWORD room) : side_(side), room_(room) {}
  bool IsOpen() const override { return side_.IsOpen(); }
  void Close() override { side_.Close(); }
  LONG Configure(const SerialSettings& s) override { return side_.Configure(s); }
  LONG Read(void* b, DWORD n, DWORD* got, DWORD ms) override { return side_.Read(b, n, got, ms); }
  LONG Write(const void* data, DWORD size, DWORD* written, DWORD ms) override {
    if (ms != 0 || size <= room_) return side_.Write(data, size, written, ms);
    const LONG rc = side_.Write(data, room_, written, ms);
    return rc == ERROR_SUCCESS ? ERROR_TIMEOUT : rc;
  }
  LONG WaitEvent(DWORD mask, DWORD* events, DWORD ms) override { return side_.WaitEvent(mask, events, ms); }
  LONG GetModemStatus(DWORD* status) override { return side_.GetModemStatus(status); }
  LONG SetDtr(bool on) override { return side_.SetDtr(on); }
  LONG SetRts(bool on) override { return side_.SetRts(on); }
  LONG ClearErrors(DWORD* errors) override { return side_.ClearErrors(errors); }
  LONG Purge(DWORD flags) override { return side_.Purge(flags); }
  void Cancel() override { side_.Cancel(); }
  void ClearCancel() override { side_.ClearCancel(); }

 private:
  ISerialPort& side_;
  DWORD room_;
};

}  // namespace

TEST(ClsDevice, ReassemblyCases) {
  const CommFrame a = Frame(0x02, 0x02, std::string(1, '\0'));
  const CommFrame b = Frame(0x02, 0x13, std::string("\x01\x00\x00", 3) + "LINE\r");
  // A frame of 13 bytes starts with CR; one that ends in CR LF (its check byte 0x0A).
  const CommFrame thirteen = Frame(0x02, 0x13, std::string("\x00\x00\x00", 3) + "ABCDEF");
  CommFrame crlf;
  for (int v = 0; v < 256 && crlf.empty(); ++v) {
    CommFrame f = Frame(0x02, 0x13, std::string("\x00\x00\x00", 3) + std::string("X\r", 2) + static_cast<char>(v) + "\r");
    if (f.back() == '\n' && f[f.size() - 2] == '\r') crlf = f;
  }
  ASSERT_FALSE(crlf.empty());
  auto cat = [](std::initializer_list<std::vector<BYTE>> parts) {
    std::vector<BYTE> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
  };
  struct {
    const char* name;
    bool modemLine;
    bool modemStep;
    std::vector<std::vector<BYTE>> reads;
    std::vector<std::vector<BYTE>> expected;
    std::vector<int> errors;
  } cases[] = {
      {"two frames in one read", false, false, {cat({a, b})}, {a, b}, {}},
      {"frame split over reads", false, false, {{a.begin(), a.begin() + 2}, {a.begin() + 2, a.end()}}, {a}, {}},
      {"second frame completed later", false, false, {cat({a, {b.begin(), b.begin() + 3}}), {b.begin() + 3, b.end()}},
       {a, b}, {}},
      // Shorter than any frame, yet it delimits one: delivered for the frame checks to refuse.
      {"length byte below 5 delivered", false, false, {{0x04, 0x02, 0x13, 0xE6}, a}, {{0x04, 0x02, 0x13, 0xE6}, a}, {}},
      {"length byte 1 delivered", false, false, {{0x01}, a}, {{0x01}, a}, {}},
      {"length byte 0 dropped", false, false, {{0x00}, a}, {a}, {}},
      {"modem answer in two reads", true, true, {Bytes("\r\n"), Bytes("OK\r\n")}, {Bytes("\r\nOK\r\n")}, {}},
      {"frame of 13 bytes on a modem line", true, false, {thirteen}, {thirteen}, {}},
      {"frame ending in CR LF on a modem line", true, false, {{crlf.begin(), crlf.end() - 1}, {crlf.back()}, a},
       {crlf, a}, {}},
      {"NO CARRIER between requests", true, false, {Bytes("\r\nNO CARRIER\r\n")}, {}, {204}},
  };
  for (const auto& c : cases) {
    CRecorder owner;
    owner.modemStep = c.modemStep;
    CClsDevice device(owner, c.modemLine);
    for (const auto& r : c.reads) device.Reassemble(r.data(), r.size());
    EXPECT_EQ(owner.delivered, c.expected) << c.name;
    EXPECT_EQ(owner.errors, c.errors) << c.name;
  }
}

TEST(ClsDevice, ClearingDropsAFrameThatNeverCompletes) {
  CRecorder owner;
  CClsDevice device(owner, false);
  // A length byte that promises more than ever comes holds the buffer until the step's
  // time-out empties it; the frames after that get through again.
  const std::vector<BYTE> partial{200, 0x02, 0x13, 0, 0, 0, 'A', 'B'};
  device.Reassemble(partial.data(), partial.size());
  device.ClearReassembly();
  const CommFrame a = Frame(0x02, 0x02, std::string(1, '\0'));
  device.Reassemble(a.data(), a.size());
  ASSERT_EQ(owner.delivered.size(), 1u);
  EXPECT_EQ(owner.delivered[0], a);
}

TEST(ClsUsbDevice, ErrorMapping) {
  const int cases[][2] = {{0, 0},     {1, 176},   {6, 181},   {15, 190},  {101, 191}, {102, 192},
                          {111, 193}, {112, 194}, {120, 195}, {123, 196}, {130, 197}, {133, 198},
                          {200, 199}, {201, 200}, {202, 201}, {206, 203}, {9, 184},   {16, 175}};
  for (const auto& c : cases) EXPECT_EQ(CClsUsbDevice::MapError(c[0]), c[1]) << c[0];
}

// A frame the line takes only in part is finished by the writer thread, and a frame sent while
// the writer still has bytes waits its turn: the far side gets each whole and in order.
TEST(ClsDevice, WhatTheLineDoesNotTakeAtOnceIsWrittenLaterInOrder) {
  CVirtualPortPair pair;
  pair.B().SetDtr(true);
  CNarrowLine line(pair.A(), 3);
  CRecorder owner;
  CClsDevice device(owner, false);
  device.UsePort(&line);
  SConnectInfo info;
  ASSERT_EQ(device.Open(info, 0), 0);
  // What the far side reads within a few seconds, up to `count` bytes.
  auto receive = [&](std::size_t count) {
    std::vector<BYTE> got;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (got.size() < count && std::chrono::steady_clock::now() < until) {
      BYTE b[64];
      DWORD n = 0;
      if (pair.B().Read(b, sizeof b, &n, 100) == ERROR_SUCCESS) got.insert(got.end(), b, b + n);
    }
    return got;
  };
  const CommFrame first = Frame(0x02, 0x01, "0123456789");
  const CommFrame second = Frame(0x02, 0x02, "abc");
  const CommFrame third = Frame(0x02, 0x03, "defghij");
  ASSERT_EQ(device.Send(first.data(), first.size()), 0);
  EXPECT_EQ(receive(first.size()), std::vector<BYTE>(first.begin(), first.end()));
  ASSERT_EQ(device.Send(second.data(), second.size()), 0);
  ASSERT_EQ(device.Send(third.data(), third.size()), 0);
  std::vector<BYTE> want(second.begin(), second.end());
  want.insert(want.end(), third.begin(), third.end());
  EXPECT_EQ(receive(want.size()), want);
  EXPECT_EQ(device.Close(), 0);
}
