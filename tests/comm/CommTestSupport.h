// Helpers of the communication library's end-to-end tests: a private registry and system folder
// per test, a window that collects the library's answer messages, and a simulator on a pty.
#pragma once

#include "comm/ClsCommunication.h"
#include "platform/base/Clock.h"
#include "platform/base/MessageQueue.h"
#include "platform/base/Sync.h"
#include "platform/base/Trace.h"
#include "platform/registry/Registry.h"
#include "tests/support/TempFolder.h"
#include "tools/pbxsim/PbxSim.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>

namespace commtest {

// Fixed pauses and time-outs run at a twentieth of their time (the scale is read at the first
// clock use of the process, so it is set before any).
inline const bool kClockScaled = [] {
  setenv("VRLM_CLOCK_SCALE", "0.05", 1);
  return true;
}();

constexpr const char* kCommKey = "Software\\Orvanta\\VR-LMD420 Maintenance Console\\COMM";
constexpr const char* kLogKey = "Software\\Orvanta\\VR-LMD420 Maintenance Console\\LOG";

inline void SetDword(const char* keyPath, const char* name, DWORD value) {
  HKEY key = 0;
  ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, keyPath, KEY_ALL_ACCESS, &key, nullptr), ERROR_SUCCESS);
  RegSetValueEx(key, name, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
  RegCloseKey(key);
}

inline void SetString(const char* keyPath, const char* name, const std::string& value) {
  HKEY key = 0;
  ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, keyPath, KEY_ALL_ACCESS, &key, nullptr), ERROR_SUCCESS);
  RegSetValueEx(key, name, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()), static_cast<DWORD>(value.size() + 1));
  RegCloseKey(key);
}

// A unique folder for the test, removed at its end.
class CTempDir {
 public:
  const std::string& Path() const { return path_; }

 private:
  TempFolder folder_{"vrlm-comm"};
  std::string path_ = folder_.String();
};

struct SPosted {
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
};

// A window of the test thread; the library posts its answers to it.
class CAnswerWindow : public IMessageTarget {
 public:
  CAnswerWindow() { hwnd_ = RegisterWindow(this); }
  ~CAnswerWindow() override { UnregisterWindow(hwnd_); }
  HWND Handle() const { return hwnd_; }
  LRESULT HandleMessage(UINT, WPARAM, LPARAM) override { return 0; }

  // Waits (real time) for the next message of the library; false when none came in time.
  bool Next(SPosted& out, double seconds = 30.0) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
      MSG msg;
      while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
        if (msg.message >= WM_USER + 110 && msg.message <= WM_USER + 124) {
          out = {msg.message, msg.wParam, msg.lParam};
          return true;
        }
      }
      if (std::chrono::steady_clock::now() >= until) return false;
      MsgWaitForMultipleObjects(0, nullptr, 20);
    }
  }

  // Waits for `message`; the messages before it are kept in `skipped`.
  bool WaitFor(UINT message, SPosted& out, double seconds = 30.0) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
      const double left = std::chrono::duration<double>(until - std::chrono::steady_clock::now()).count();
      if (left <= 0 || !Next(out, left)) return false;
      if (out.message == message) return true;
      skipped.push_back(out);
    }
  }

  // True when no message of the library arrives within `seconds`.
  bool Quiet(double seconds) {
    SPosted p;
    return !Next(p, seconds);
  }

  std::deque<SPosted> skipped;

 private:
  HWND hwnd_ = 0;
};

// Environment of one end-to-end test: its own registry and system folder, COM9 mapped to the
// simulator's pty.
class CCommFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(kClockScaled);
    // The clock and the trace read their variables at their first use: done here, before any
    // thread runs, since the test sets variables (VRLM_COM9) while the simulator serves.
    ASSERT_GT(GetClockScale(), 0.0);
    TraceOn("comm");
    ASSERT_FALSE(dir_.Path().empty());
    setenv("VRLM_REGISTRY_DIR", dir_.Path().c_str(), 1);
    setenv("VRLM_SYSTEM_DIR", (dir_.Path() + "/system").c_str(), 1);
    std::filesystem::create_directories(dir_.Path() + "/system");
    SetDword(kCommKey, "CommTimeOutRs232c", 3000);
    SetDword(kCommKey, "CommTimeOutUsb", 3000);
    SetDword(kCommKey, "CommTimeOutModem", 3000);
    SetDword(kCommKey, "CommRetryMax", 3);
    SetDword(kCommKey, "CommRetryBT", 1000);
  }

  void TearDown() override {
    comm_.reset();
    sim_.reset();
  }

  // Starts the simulator on a pty (behind a modem when asked) and the library.
  void StartSim(SPbxSimConfig config, bool modem = false) {
    config.modemGuardMs = 20;
    sim_ = std::make_unique<CPbxSim>(config);
    std::string slave;
    ASSERT_EQ(sim_->StartOnPty(slave, modem), PBXSIM_OK);
    setenv("VRLM_COM9", slave.c_str(), 1);
    if (!comm_) comm_ = std::make_unique<CClsCommunication>();
  }

  SConnectInfo Rs232c(const char* password = "1234") const {
    SConnectInfo info;
    std::strncpy(info.Password, password, sizeof info.Password - 1);
    info.ConnectKind = 1;
    std::strcpy(info.PortName, "COM9");
    info.BaudRateIndex = 17;
    return info;
  }

  SConnectInfo Modem(const char* number = "0123456") const {
    SConnectInfo info = Rs232c();
    info.ConnectKind = 2;
    std::strcpy(info.ModemInitString, "ATZ");
    std::strncpy(info.PhoneNumber, number, sizeof info.PhoneNumber - 1);
    return info;
  }

  // Connects and returns the connect result (-1 when nothing was posted in time).
  int Connect(const SConnectInfo& info, SVersionInfo* version = nullptr) {
    if (!comm_->DemandConnect(win_.Handle(), info, 0)) {
      int result = -2;
      SVersionInfo v;
      comm_->AnswerConnect(result, v);
      return result;
    }
    SPosted p;
    if (!win_.WaitFor(WM_COMM_CONNECT_ANSWER, p)) return -1;
    int result = -3;
    SVersionInfo v;
    comm_->AnswerConnect(result, v);
    if (version) *version = v;
    return result;
  }

  // Runs a show request to its end; returns the result and collects every answer line.
  int Show(const std::vector<std::string>& request, std::vector<std::string>& lines, int* blocks = nullptr) {
    lines.clear();
    if (!comm_->DemandShowData(win_.Handle(), request, 0)) return -2;
    int count = 0;
    for (;;) {
      SPosted p;
      if (!win_.WaitFor(WM_COMM_SHOWDATA_ANSWER, p)) return -1;
      int result = -3;
      std::vector<std::string> got;
      if (p.wParam == 0) {
        comm_->AnswerShowData(result, got, 0);
        continue;
      }
      const int ok = comm_->AnswerShowData(result, got, static_cast<long>(p.lParam));
      if (ok) {
        ++count;
        lines.insert(lines.end(), got.begin(), got.end());
      }
      if (p.wParam == 2 || result != 0) {
        if (blocks) *blocks = count;
        return result;
      }
    }
  }

  // Runs a request whose end is one message; returns its result through `answer`.
  template <typename Answer>
  int Finish(UINT message, Answer&& answer) {
    SPosted p;
    if (!win_.WaitFor(message, p)) return -1;
    int result = -3;
    answer(result);
    return result;
  }

  CTempDir dir_;
  CAnswerWindow win_;
  std::unique_ptr<CPbxSim> sim_;
  std::unique_ptr<CClsCommunication> comm_;
};

// Lines for a PBX whose data takes many show blocks.
inline std::vector<std::string> ManyLines(int count) {
  std::vector<std::string> lines;
  for (int i = 0; i < count; ++i) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%03dS%02d/VALUE-%04d/ABCDEFGHIJ/", 100 + i / 50, i % 50, i);
    lines.push_back(buf);
  }
  return lines;
}

}  // namespace commtest
