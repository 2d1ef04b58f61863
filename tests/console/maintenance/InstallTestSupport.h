// The software install tests' console and user: the whole console offscreen against the PBX
// simulator with a small site (its data read and written in a moment), short restart and
// reconnect waits, ROM files written by the test, and a user who answers every window of the
// install as a persistent installer does: picks the ROM file with Select..., starts, answers
// questions with Yes, presses Retry on every error (up to a limit), and reads what is shown.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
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
  std::string saveCopyTo;   // the file a Cancel saves the backup to
  // What was seen.
  std::vector<int> errorCodes;       // the error dialogs' first lines, by their text
  std::vector<std::string> errorLines;
  std::vector<std::string> currentVersions;  // the selection's current-version line
  std::vector<std::string> newVersions;
  std::vector<std::string> percents;         // the run's percentage texts as they changed
  int selections = 0;
  int refusals = 0;  // files chosen and not taken
  std::function<void()> onDataGetting;  // once, when the first read of the PBX's data shows

  void Begin() {
    m_timer = std::make_unique<QTimer>();
    QObject::connect(m_timer.get(), &QTimer::timeout, [this] { Look(); });
    m_timer->start(5);
  }
  void End() { m_timer.reset(); }
  // An install dialog came up and has gone again.
  bool RunEnded() const { return m_runEnded; }
  void Rearm() { m_sawRun = m_runEnded = false; }

 private:
  void Look() {
    WatchProgress();
    QWidget* modal = QApplication::activeModalWidget();
    if (std::getenv("DBG_USER")) { static QWidget* last = nullptr; if (modal != last) { last = modal; CWnd* w = CWnd::FromWidget(modal); std::fprintf(stderr, "DBG modal %s %s\n", modal ? modal->metaObject()->className() : "-", w ? typeid(*w).name() : "-"); } }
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
    if (auto* select = dynamic_cast<CDlgInstallSelect*>(wnd)) {
      Select(*select, fresh);
    } else if (auto* error = dynamic_cast<CDlgInstallError*>(wnd)) {
      if (!fresh) return;
      std::string first;
      if (CWnd* line = error->GetDlgItem(CDlgInstallError::kLine1)) line->GetWindowText(first);
      errorLines.push_back(first);
      Click(error->GetDlgItem(retriesLeft-- > 0 ? CDlgInstallError::kRetry : CDlgInstallError::kCancelButton));
    }
  }
  void Select(CDlgInstallSelect& select, bool fresh) {
    if (fresh) {
      m_clicked = false;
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
    if (m_wantFile || m_clicked) return;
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
    ++refusals;
    if (m_tried < tryFirst.size()) {
      m_wantFile = true;
      Click(select.GetDlgItem(CDlgInstallSelect::kSelect));
    } else {
      m_clicked = true;
      Click(select.GetDlgItem(IDCANCEL));
    }
  }
  void AnswerFiles(QFileDialog& dialog) {
    std::string path = saveCopyTo;
    if (dialog.acceptMode() == QFileDialog::AcceptOpen) path = m_tried < tryFirst.size() ? tryFirst[m_tried++] : romPath;
    m_wantFile = false;
    if (path.empty()) {
      dialog.reject();
      return;
    }
    const fs::path p(path);
    dialog.setDirectory(QString::fromStdString(p.parent_path().string()));
    if (auto* edit = dialog.findChild<QLineEdit*>("fileNameEdit")) {
      edit->setText(QString::fromStdString(p.filename().string()));
    } else {
      dialog.selectFile(QString::fromStdString(path));
    }
    QMetaObject::invokeMethod(&dialog, "accept", Qt::QueuedConnection);
  }
  void WatchProgress() {
    bool running = false;
    for (QWidget* top : QApplication::topLevelWidgets()) {
      auto* run = dynamic_cast<CDlgInstallReport*>(CWnd::FromWidget(top));
      if (run == nullptr) continue;
      running = true;
      if (!top->isVisible()) continue;
      std::string text;
      if (CWnd* percent = run->GetDlgItem(CDlgInstallReport::kPercent)) percent->GetWindowText(text);
      if (!text.empty() && (percents.empty() || percents.back() != text)) percents.push_back(text);
    }
    if (running) m_sawRun = true;
    if (m_sawRun && !running) m_runEnded = true;
  }

  std::unique_ptr<QTimer> m_timer;
  bool m_wantFile = false;
  bool m_clicked = false;
  std::size_t m_tried = 0;
  bool m_sawRun = false;
  bool m_runEnded = false;
};

class InstallFixture : public maintest::MaintenanceFixture {
 protected:
  void SetUp() override {
    // The fixed pauses of the link (a port's settling, the steps of a connect), the PBX's restart
    // and the console's waits all run on the platform's clock: a tenth of them here.
    SetClockScale(0.1);
    maintest::MaintenanceFixture::SetUp();
    CClsRegistry registry;
    ASSERT_EQ(registry.Open(HKEY_LOCAL_MACHINE, kProgramKey, 1), ERROR_SUCCESS);
    registry.SetDword("InstallReconnectWait", 3000);
    registry.Close();
    // Answer time-outs of 3 s of that clock (300 ms): a lost answer is asked for again soon.
    ASSERT_EQ(registry.Open(HKEY_LOCAL_MACHINE, std::string(kProgramKey) + "\\COMM", 1), ERROR_SUCCESS);
    for (const char* name : {"CommTimeOutRs232c", "CommTimeOutUsb", "CommTimeOutModem"}) registry.SetDword(name, 3000);
    registry.Close();
  }
  void TearDown() override {
    user.End();
    maintest::MaintenanceFixture::TearDown();
  }

  // The site's PBX: restarts of 1.5 s (150 ms here), no data after a software update but its
  // factory password.
  static SPbxSimConfig SiteConfig() {
    SPbxSimConfig config;
    config.lines = SiteLines();
    config.restartMs = 1500;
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

  CInstallUser user;
};

}  // namespace installtest
