// The console application started offscreen in a fresh installation of its own, with the PBX
// simulator on a pty: the fixture of the tests that run the whole program, and the helpers they
// share to wait for events and answer modal windows.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>

#include <chrono>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "console/connect/DlgConnectBase.h"
#include "console/connect/DlgLoginPBX.h"
#include "console/connect/DlgLogon.h"
#include "console/core/ui/UiTestSupport.h"
#include "console/shell/ClsInstallSetup.h"
#include "console/shell/ConsoleParts.h"
#include "console/shell/MainFrame.h"
#include "console/shell/VRLMMainteConsoleApp.h"
#include "platform/base/Clock.h"
#include "platform/base/Trace.h"
#include "tests/support/TempFolder.h"
#include "tools/pbxsim/PbxSim.h"

namespace apptest {

namespace fs = std::filesystem;

inline bool PumpUntil(const std::function<bool()>& done, double seconds = 20.0) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(static_cast<int>(seconds * 1000));
  while (!done()) {
    if (std::chrono::steady_clock::now() >= until) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return true;
}

// Runs `act` once on the first modal window of the kind T (a window of the layer or a Qt
// widget) that comes up; gives up after 30 s.
template <class T>
void WhenModal(std::function<void(T&)> act) {
  auto* timer = new QTimer();
  auto started = std::make_shared<std::chrono::steady_clock::time_point>(std::chrono::steady_clock::now());
  QObject::connect(timer, &QTimer::timeout, [timer, act, started] {
    QWidget* modal = QApplication::activeModalWidget();
    T* found = nullptr;
    if constexpr (std::is_base_of_v<QWidget, T>) {
      found = qobject_cast<T*>(modal);
    } else {
      found = modal != nullptr ? dynamic_cast<T*>(CWnd::FromWidget(modal)) : nullptr;
    }
    if (found != nullptr || std::chrono::steady_clock::now() - *started > std::chrono::seconds(30)) {
      timer->stop();
      timer->deleteLater();
      if (found != nullptr) act(*found);
    }
  });
  timer->start(20);
}

// Each test in a temporary installation (registry, runtime folder, home, data) that it removes.
class ConsoleAppFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ui_test::StartUi();
    setenv("VRLM_REGISTRY_DIR", (dir_ + "/registry").c_str(), 1);
    fs::create_directories(dir_ + "/run");
    fs::permissions(dir_ + "/run", fs::perms::owner_all, fs::perm_options::replace);
    setenv("XDG_RUNTIME_DIR", (dir_ + "/run").c_str(), 1);
    setenv("HOME", dir_.c_str(), 1);
    SInstallSetup setup;
    setup.data = dir_ + "/data";
    setup.res = (ui_test::SourceDir() / "console/res").string();
    setup.lines = VRLM_SYSTEM_LINES;
    ASSERT_EQ(SetUpInstallation(setup), 0);
  }
  void TearDown() override {
    if (app_ && app_->m_pMainWnd != nullptr) {
      // The screens go first, through their own close, so that nothing of them outlives the
      // application.
      if (app_->GetParts().GetOpenScreenCount() > 0) {
        app_->GetParts().CloseAllScreens(FALSE, TRUE);
        PumpUntil([this] { return app_->GetParts().GetOpenScreenCount() == 0; }, 10.0);
      }
      app_->m_pMainWnd->DestroyWindow();
      app_->m_pMainWnd = nullptr;
    }
    app_.reset();
    sim_.reset();
  }
  void StartSim() {
    SPbxSimConfig config;
    config.versionDetail = "3.000";
    config.linesPath = VRLM_SYSTEM_LINES;
    sim_ = std::make_unique<CPbxSim>(config);
    // The clock and the trace read the environment once: here, before the simulator's thread
    // could read it while the port's name is put into the environment below.
    (void)GetClockScale();
    (void)TraceOn("pbxsim");
    std::string slave;
    ASSERT_EQ(sim_->StartOnPty(slave, false), PBXSIM_OK);
    setenv("VRLM_COM1", slave.c_str(), 1);
  }
  // The application, its boxes answered from `answers_` (OK when none is queued).
  void MakeApp() {
    app_ = std::make_unique<CVRLMMainteConsoleApp>(&MakeConsoleParts);
    app_->m_messageHook = [this](const SStoreMessage& m, int) {
      messages_.push_back(m);
      if (answers_.empty()) return IDOK;
      const int a = answers_.front();
      answers_.pop_front();
      return a;
    };
  }
  // Start-up with the logon answered by the code (empty: Cancel).
  BOOL Start(const std::string& code = "INSTALLER") {
    MakeApp();
    WhenModal<CDlgLogon>([code](CDlgLogon& logon) {
      if (code.empty()) {
        logon.EndDialog(IDCANCEL);
        return;
      }
      logon.SetDlgItemText(CDlgLogon::kCode, code.c_str());
      logon.PostMessage(WM_COMMAND, IDOK, 0);
    });
    return app_->InitInstance();
  }
  CMainFrame& Frame() { return *app_->GetMainFrame(); }
  void Connect() {
    WhenModal<CDlgLoginPBX>([](CDlgLoginPBX& dialog) {
      dialog.SetDlgItemText(CDlgConnectBase::kPassword, "1234");
      dialog.PostMessage(WM_COMMAND, IDOK, 0);
    });
    Frame().OnConnect();
  }
  std::string T(UINT n) const { return app_->GetText(n); }

  TempFolder temp_{"vrlm-shell"};  // removed after TearDown, once the application is gone
  std::string dir_ = temp_.String();
  std::unique_ptr<CPbxSim> sim_;
  std::unique_ptr<CVRLMMainteConsoleApp> app_;
  std::vector<SStoreMessage> messages_;
  std::deque<int> answers_;
};

// Puts a path into a file dialog: its folder first, then the name typed in its name field (a
// path given in one piece waits for the folder to be read and may be taken as the folder alone).
inline void PutFileDialogPath(QFileDialog& dialog, const std::string& path) {
  const fs::path p(path);
  dialog.setDirectory(QString::fromStdString(p.parent_path().string()));
  if (auto* edit = dialog.findChild<QLineEdit*>("fileNameEdit")) {
    edit->setText(QString::fromStdString(p.filename().string()));
  } else {
    dialog.selectFile(QString::fromStdString(path));
  }
}

// Answers the next file dialog with a path, or cancels it (an empty path); with
// `confirmOverwrite`, the question whether to replace an existing file is answered Yes.
inline void AnswerFileDialog(const std::string& path, bool confirmOverwrite = false) {
  WhenModal<QFileDialog>([path, confirmOverwrite](QFileDialog& dialog) {
    if (path.empty()) {
      dialog.reject();
      return;
    }
    PutFileDialogPath(dialog, path);
    if (confirmOverwrite) {
      WhenModal<QMessageBox>([](QMessageBox& box) {
        if (QAbstractButton* yes = box.button(QMessageBox::Yes)) yes->click();
      });
    }
    QMetaObject::invokeMethod(&dialog, "accept", Qt::QueuedConnection);
  });
}

}  // namespace apptest
