// The software install tests' console and user: the whole console offscreen against the PBX
// simulator with a small site (its data read and written in a moment), short restart and
// reconnect waits, ROM files written by the test, and a user who answers every window of the
// install as a persistent installer does: picks the ROM file with Select..., starts, answers
// questions with Yes, presses Retry on every error (up to a limit), and reads what is shown.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "console/connect/ClsProgramLines.h"
#include "console/core/ClsDataBlockStore.h"
#include "console/core/ClsRegistry.h"
#include "platform/base/Clock.h"
#include "console/connect/DlgDataGetting.h"
#include "console/maintenance/DlgInstallError.h"
#include "console/maintenance/DlgInstallReport.h"
#include "console/maintenance/DlgInstallSelect.h"
#include "console/shell/ShellCommands.h"
#include "tests/console/maintenance/MaintenanceTestSupport.h"
#include "tests/console/maintenance/RomFileFixture.h"

namespace installtest {

namespace fs = std::filesystem;
using apptest::PumpUntil;

// A small site: the simulator's basic lines (customer names, the system password 1234).
inline std::vector<std::string> SiteLines() {
  std::vector<std::string> lines;
  std::ifstream in(fs::path(VRLM_SYSTEM_LINES).parent_path() / "basic-lines.txt");
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line[0] != '#') lines.push_back(line);
  }
  return lines;
}

// A click on the control's widget, from the event loop: the click may run a modal loop of its
// own, inside which the caller (a timer) must go on looking.
inline void Click(CWnd* control) {
  QWidget* widget = control != nullptr ? control->GetWidget() : nullptr;
  if (widget == nullptr) return;
  QTimer::singleShot(0, widget, [widget] { QTest::mouseClick(widget, Qt::LeftButton); });
}

// The user at the console during an install.
class CInstallUser {
 public:
  std::string romPath;      // chosen in every selection, after the `tryFirst` ones
  std::vector<std::string> tryFirst;  // chosen first, one after the other while they are refused
  int retriesLeft = 20;     // Retry pressed on this many errors; then Cancel
  bool cancelSelection = false;
  bool idle = false;        // only watches: answers nothing
  std::vector<std::string> saveCopies;  // the files a Cancel saves the backup to, one per Cancel
  std::vector<std::string> passwords = {"1234", "9046"};  // typed in turn at a connect
  // What was seen.
  std::vector<int> errorCodes;       // the error dialogs' first lines, by their text
  std::vector<std::string> errorLines;
  std::vector<std::string> currentVersions;  // the selection's current-version line
  std::vector<std::string> newVersions;
  std::vector<std::string> percents;         // the run's percentage texts as they changed
  int selections = 0;
  int refusals = 0;  // files chosen and not taken
  std::function<void()> onDataGetting;  // once, when the first read of the PBX's data shows

  // Each coded message box the console shows (the fixture's message hook tells).
  void NoteMessage() { ++m_messages; }

  void Begin() {
    m_timer = std::make_unique<QTimer>();
    QObject::connect(m_timer.get(), &QTimer::timeout, [this] { Look(); });
    m_timer->start(5);
    // Every run's window is seen when it shows and when it goes, however short it lives.
    m_watch = std::make_unique<CRunWatch>(*this);
    qApp->installEventFilter(m_watch.get());
  }
  void End() {
    m_timer.reset();
    m_watch.reset();
  }
  // An install dialog came up and has gone again.
  bool RunEnded() const { return m_runEnded; }
  // For the next run: a window of a run before it (still on its way out) counts no more.
  void Rearm() {
    m_sawRun = m_runEnded = false;
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (dynamic_cast<CDlgInstallReport*>(CWnd::FromWidget(top)) != nullptr) top->setProperty("installUserOld", true);
    }
  }

 private:
  void Look() {
    WatchProgress();
    if (idle) return;
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || !modal->isVisible()) return;
    // A window comes up once; a later one may have the address of an earlier one.
    const bool fresh = !modal->property("installUserSeen").toBool();
    modal->setProperty("installUserSeen", true);
    if (auto* files = qobject_cast<QFileDialog*>(modal)) {
      if (fresh) AnswerFiles(*files);
      return;
    }
    CWnd* wnd = CWnd::FromWidget(modal);
    if (onDataGetting && dynamic_cast<CDlgDataGetting*>(wnd) != nullptr) {
      std::function<void()> once = std::move(onDataGetting);
      onDataGetting = nullptr;
      once();
    }
    if (auto* login = dynamic_cast<CDlgLoginPBX*>(wnd)) {
      LogIn(*login, fresh);
    } else if (auto* select = dynamic_cast<CDlgInstallSelect*>(wnd)) {
      Select(*select, fresh);
    } else if (auto* error = dynamic_cast<CDlgInstallError*>(wnd)) {
      if (fresh) {
        std::string first;
        if (CWnd* line = error->GetDlgItem(CDlgInstallError::kLine1)) line->GetWindowText(first);
        errorLines.push_back(first);
        if (retriesLeft-- > 0) {
          Click(error->GetDlgItem(CDlgInstallError::kRetry));
          return;
        }
        m_cancelMessages = m_messages;
        Click(error->GetDlgItem(CDlgInstallError::kCancelButton));
        return;
      }
      // A Cancel whose copy of the backup failed leaves the dialog (after the question and the
      // failure's message): Cancel again, with the next file.
      if (retriesLeft < 0 && m_messages > m_cancelMessages + 1) {
        m_cancelMessages = m_messages;
        Click(error->GetDlgItem(CDlgInstallError::kCancelButton));
      }
    } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      // The file dialog's question about a file that exists: replace it.
      if (QAbstractButton* yes = box->button(QMessageBox::Yes); yes != nullptr && fresh) {
        QTimer::singleShot(0, yes, [yes] { yes->click(); });
      }
    }
  }
  // The connect dialog: the site's password, and when the PBX refuses it (it has taken new
  // software), the factory password of the installation manual.
  void LogIn(CDlgLoginPBX& login, bool fresh) {
    if (fresh) m_password = 0;
    // A connect's answer may start an install (a resume) before the connect dialog has closed:
    // the dialog then lies under the install's windows, some of them hidden for a while.
    if (login.IsRequestRunning() || m_typing || InstallRunning()) return;
    m_typing = true;
    const std::string password = passwords[m_password++ % passwords.size()];
    login.SetDlgItemText(CDlgConnectBase::kPassword, password.c_str());
    CWnd* ok = login.GetDlgItem(IDOK);
    QWidget* widget = ok != nullptr ? ok->GetWidget() : nullptr;
    if (widget == nullptr) return;
    QTimer::singleShot(0, widget, [this, widget] {
      m_typing = false;
      QTest::mouseClick(widget, Qt::LeftButton);
    });
  }
  void Select(CDlgInstallSelect& select, bool fresh) {
    if (fresh) {
      m_clicked = false;
      m_awaitResult = false;
      m_romTried = false;
      ++selections;
      std::string text;
      if (CWnd* current = select.GetDlgItem(CDlgInstallSelect::kCurrent)) current->GetWindowText(text);
      currentVersions.push_back(text);
      if (cancelSelection) {
        Click(select.GetDlgItem(IDCANCEL));
        return;
      }
      m_wantFile = true;
      Click(select.GetDlgItem(CDlgInstallSelect::kSelect));
      return;
    }
    if (m_wantFile || m_clicked || !m_awaitResult) return;
    CWnd* start = select.GetDlgItem(CDlgInstallSelect::kStart);
    if (start != nullptr && start->IsWindowEnabled()) {
      std::string text;
      if (CWnd* shown = select.GetDlgItem(CDlgInstallSelect::kNew)) shown->GetWindowText(text);
      newVersions.push_back(text);
      m_clicked = true;
      Click(start);
      return;
    }
    // The file chosen was refused (its message came and went): the next one, or Cancel.
    if (!m_rejected && m_messages == m_messagesAtAnswer) return;  // not taken in yet
    m_awaitResult = false;
    ++refusals;
    if (m_tried < tryFirst.size() || (!m_romTried && !romPath.empty())) {
      m_wantFile = true;
      Click(select.GetDlgItem(CDlgInstallSelect::kSelect));
    } else {
      m_clicked = true;
      Click(select.GetDlgItem(IDCANCEL));
    }
  }
  void AnswerFiles(QFileDialog& dialog) {
    std::string path;
    if (dialog.acceptMode() == QFileDialog::AcceptSave) {
      path = m_saved < saveCopies.size() ? saveCopies[m_saved++] : std::string();
    } else {
      if (m_tried < tryFirst.size()) {
        path = tryFirst[m_tried++];
      } else {
        path = romPath;
        m_romTried = true;
      }
      m_wantFile = false;
      m_awaitResult = true;
      m_rejected = path.empty();
      m_messagesAtAnswer = m_messages;
    }
    if (path.empty()) {
      dialog.reject();
      return;
    }
    apptest::PutFileDialogPath(dialog, path);
    QMetaObject::invokeMethod(&dialog, "accept", Qt::QueuedConnection);
  }
  static bool InstallRunning() {
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (dynamic_cast<CDlgInstallReport*>(CWnd::FromWidget(top)) != nullptr && !top->property("installUserOld").toBool()) {
        return true;
      }
    }
    return false;
  }
  void WatchProgress() {
    bool running = false;
    for (QWidget* top : QApplication::topLevelWidgets()) {
      auto* run = dynamic_cast<CDlgInstallReport*>(CWnd::FromWidget(top));
      if (run == nullptr || top->property("installUserOld").toBool()) continue;
      running = true;
      if (!top->isVisible()) continue;
      std::string text;
      if (CWnd* percent = run->GetDlgItem(CDlgInstallReport::kPercent)) percent->GetWindowText(text);
      if (!text.empty() && (percents.empty() || percents.back() != text)) percents.push_back(text);
    }
    if (running) m_sawRun = true;
    if (m_sawRun && !running) m_runEnded = true;
  }
  friend class CRunWatch;

  class CRunWatch : public QObject {
   public:
    explicit CRunWatch(CInstallUser& user) : m_user(user) {}
    bool eventFilter(QObject* object, QEvent* event) override {
      if (event->type() != QEvent::Show || !object->isWidgetType()) return false;
      auto* widget = static_cast<QWidget*>(object);
      if (!widget->isWindow() || widget->property("installUserOld").toBool() || widget->property("installUserRun").toBool()) {
        return false;
      }
      if (dynamic_cast<CDlgInstallReport*>(CWnd::FromWidget(widget)) == nullptr) return false;
      widget->setProperty("installUserRun", true);
      m_user.m_sawRun = true;
      CInstallUser* user = &m_user;
      QObject::connect(widget, &QObject::destroyed, this, [user] { user->m_runEnded = true; });
      return false;
    }

   private:
    CInstallUser& m_user;
  };

  std::unique_ptr<QTimer> m_timer;
  std::unique_ptr<CRunWatch> m_watch;
  bool m_wantFile = false;
  bool m_clicked = false;
  bool m_awaitResult = false;  // a file was answered: taken (Start enabled) or refused (a message)
  bool m_rejected = false;
  int m_messages = 0;
  int m_messagesAtAnswer = 0;
  bool m_typing = false;
  std::size_t m_saved = 0;
  bool m_romTried = false;
  int m_cancelMessages = 0;
  std::size_t m_password = 0;
  std::size_t m_tried = 0;
  bool m_sawRun = false;
  bool m_runEnded = false;
};

class InstallFixture : public maintest::MaintenanceFixture {
 protected:
  void SetUp() override {
    // The fixed pauses of the link (a port's settling, the steps of a connect), the PBX's restart
    // and the console's waits all run on the platform's clock: a fiftieth of them here.
    SetClockScale(0.02);
    maintest::MaintenanceFixture::SetUp();
    CClsRegistry registry;
    ASSERT_EQ(registry.Open(HKEY_LOCAL_MACHINE, kProgramKey, 1), ERROR_SUCCESS);
    registry.SetDword("InstallReconnectWait", 2000);
    registry.Close();
    // Answer time-outs of 7.5 s of that clock (150 ms; the settings count 10 ms): a lost answer
    // is asked for again soon.
    ASSERT_EQ(registry.Open(HKEY_LOCAL_MACHINE, std::string(kProgramKey) + "\\COMM", 1), ERROR_SUCCESS);
    for (const char* name : {"CommTimeOutRs232c", "CommTimeOutUsb", "CommTimeOutModem"}) registry.SetDword(name, 750);
    registry.Close();
  }
  void TearDown() override {
    user.End();
    maintest::MaintenanceFixture::TearDown();
  }

  // The site's PBX: restarts of 1 s (20 ms here), no data after a software update but its
  // factory password; a frame is taken as broken off after 5 s (100 ms here).
  static SPbxSimConfig SiteConfig() {
    SPbxSimConfig config;
    config.lines = SiteLines();
    config.restartMs = 1000;
    config.partialFrameMs = 5000;
    return config;
  }
  // A ROM file in the test's folder; the default one installs version "3.10" (ROM "VRLMD420V031").
  std::string WriteRom(const romtest::SRomFixture& rom = {}, const std::string& name = "Main.s") {
    const std::string path = dir_ + "/" + name;
    rom.WriteTo(path);
    return path;
  }
  std::string BackupPath() const { return dir_ + "/data/backup.vzd"; }
  int StoredInstallMode() const {
    CClsRegistry registry;
    DWORD mode = 0;
    if (registry.Open(HKEY_CURRENT_USER, kProgramKey, 0) == ERROR_SUCCESS) registry.GetDword("InstallMode", mode);
    return static_cast<int>(mode);
  }
  // The console's boxes: questions answered Yes, the others OK; all of them kept.
  void AnswerQuestionsYes() {
    app_->m_messageHook = [this](const SStoreMessage& m, int) {
      messages_.push_back(m);
      user.NoteMessage();
      return m.icon == 32 ? IDYES : IDOK;
    };
  }
  // The PBX's data as the console reads it: every item's block, by item id. (Written back, an
  // item's lines come in the console's own form, "001S03//" for "001S03/", so lines differ.)
  static std::map<DWORD, std::vector<BYTE>> Items(const std::vector<std::string>& lines) {
    CClsDataBlockStore store;
    store.SelectSizeTable(3);
    for (const std::string& line : lines) CClsProgramLines::TakeReplyLine(line, store, true, nullptr, 0);
    std::map<DWORD, std::vector<BYTE>> items;
    for (int i = 0; i < store.GetCount(); ++i) {
      const DWORD id = store.GetIdAt(i);
      std::vector<BYTE>& block = items[id];
      block.resize(static_cast<std::size_t>(store.GetItemSize(id)));
      store.GetItem(id, block.data(), static_cast<int>(block.size()));
    }
    return items;
  }

  // The install run from the Utility menu to its end, as a persistent installer sees it
  // through: whenever a run ends with the PBX's data not back yet, the installer connects again
  // (from the Connect menu), which resumes it. True when the install has ended: install mode 1
  // and no backup left. At most `rounds` runs.
  // `done`: the install has reached what the test wants of it (the PBX updated).
  bool InstallToTheEnd(const std::function<bool()>& done, int rounds = 8) {
    user.Begin();
    for (int round = 0; round < rounds; ++round) {
      if (StoredInstallMode() == 1 && !fs::exists(BackupPath()) && done()) return true;
      user.Rearm();
      const bool due = StoredInstallMode() != 1 || sim_->InDownloadState();
      if (round > 0 && due) {
        // A step is due: the next connect resumes it.
        if (app_->GetMode() >= 5) ChooseCommand(ID_CMD_DISCONNECT);
        if (!PumpUntil([&] { return app_->GetMode() == 2; }, 10.0) || !ChooseCommand(ID_CMD_CONNECT)) return false;
      } else {
        // Nothing under way (a first run, or one that ended before it changed the PBX): the
        // installer starts it, connected.
        if (app_->GetMode() < 5) {
          user.Rearm();
          if (!ChooseCommand(ID_CMD_CONNECT) || !PumpUntil([&] { return app_->GetMode() >= 5; }, 30.0)) return false;
        }
        if (!ChooseCommand(ID_CMD_SOFTWARE_INSTALL)) return false;
      }
      if (!PumpUntil([&] { return user.RunEnded(); }, 120.0)) return false;
      ++runs;
      if (StoredInstallMode() == 1 && !fs::exists(BackupPath()) && done()) return true;
    }
    return false;
  }

  CInstallUser user;
  int runs = 0;
};

}  // namespace installtest
