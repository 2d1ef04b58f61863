// The reference of the start-up benchmark (Startup_bench starts it): a bare Qt program that
// shows a main window with the console's menus before logon and a line of text in its status
// bar, and reports when the window is up (bench/FirstExpose.h).
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>

#include <chrono>
#include <vector>

#include "bench/FirstExpose.h"

namespace {

// The console's menus before logon, as a bare program would build them.
struct SBareMenu {
  const char* title;
  std::vector<const char*> items;  // "" for a separator
};
const std::vector<SBareMenu>& BareMenus() {
  static const std::vector<SBareMenu> menus = {
      {"&File",
       {"&New\tCtrl+N", "&Open...\tCtrl+O", "&Close", "&Save\tCtrl+S", "Save &As...", "", "Transfer to PBX...",
        "Transfer from PBX...", "", "Program List\tCtrl+F", "", "&Print\tCtrl+P", "Print A&ll...", "", "Recent File",
        "", "E&xit"}},
      {"&Connect", {"&Connect...", "&Disconnect", "", "&Profile Setup..."}},
      {"&View", {"&Toolbar", "&Language...", "&Installer Level...", "&User Level...", "Screen &Customize..."}},
      {"&Utility",
       {"&Software Install...", "&Quick Setup...", "", "&Normal", "&Default", "System Data &Clear...",
        "DISA &OGM Clear", "&BV Card Initialize", "", "Country &Setting..."}},
      {"&Window", {"&Cascade", "&Tile", "Tile &Vertically"}},
      {"&Help", {"&Help\tF1", "&About..."}},
  };
  return menus;
}

}  // namespace

int main(int argc, char** argv) {
  benchsupport::MainStarted();
  QApplication app(argc, argv);
  benchsupport::CFirstExpose first(
      [](QWindow* w) { return qobject_cast<QMainWindow*>(benchsupport::WidgetOf(w)) != nullptr; });
  app.installEventFilter(&first);
  // A line of text, so that both pay Qt's font set-up (the console shows text at once).
  QMainWindow window;
  window.resize(1024, 740);
  for (const SBareMenu& m : BareMenus()) {
    QMenu* menu = window.menuBar()->addMenu(QString::fromLatin1(m.title));
    for (const char* item : m.items) {
      if (*item == 0) {
        menu->addSeparator();
      } else {
        menu->addAction(QString::fromLatin1(item));
      }
    }
  }
  window.statusBar()->showMessage(QStringLiteral("Ready"));
  window.show();
  return app.exec();
}

