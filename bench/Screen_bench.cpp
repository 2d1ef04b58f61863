// Opening the settings screens of the console (every area built: System, Extension, CO Line,
// Speed Dial, TRS and ARS; logged on, a new document, offscreen), each against a bare Qt window that holds the same widgets: a
// sub-window of a Qt main window (menu bar, status bar, MDI area) with a scroll area, and in it
// the screen's controls as plain Qt widgets of the same kinds, places, texts and items (a grid
// as a table widget of the same rows, columns and cell texts). A screen is open when it has
// painted and nothing more is pending. Reported, from the same run:
// - each screen's median opening time against its reference's, and the largest ratio (aim:
//   2 at most);
// - the heap and resident memory while all those screens are opened one after the other and
//   stay open, against the bare windows of the same screens;
// - the heap and the widgets left after one screen was opened and closed 100 times (aim: no
//   growth), beside the same for its bare window.
//
// A screen that only some models offer (the CO lines' DRD of model 13, the local carrier of model
// 1) is opened by a run of this program of its own, on an installation of that model; its row
// joins the table and the largest ratio, not the memory figures.
//
//   Screen_bench [rounds]      (default 5 rounds; VRLM_SCREEN_BENCH_SCREENS=id,id,... opens
//                              only those; VRLM_SCREEN_BENCH_REPEAT names the screen opened and
//                              closed 100 times, default 204; VRLM_SCREEN_BENCH_MODEL the
//                              installation's model, default 0, with no runs for other models)
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabBar>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/ConsoleInstallation.h"
#include "console/connect/DlgLogon.h"
#include "console/core/ClsRegistry.h"
#include "console/core/DataFileHeader.h"
#include "console/shell/ChildFrm.h"
#include "console/shell/ClsScreenHost.h"
#include "console/shell/ClsWindowManager.h"
#include "console/shell/ConsoleParts.h"
#include "console/shell/MainFrame.h"
#include "console/shell/VRLMMainteConsoleApp.h"
#include "platform/grid/GridCtrl.h"
#include "platform/ui/ResourceScript.h"
#include "platform/ui/UiPlatform.h"

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

constexpr int kScreens[] = {101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 201, 202, 203, 204,
                            205, 206, 301, 302, 303, 304, 305, 401, 501, 502, 503, 504, 601, 602, 603};

// The screens of one model only, and that model.
struct SModelScreen {
  int screen;
  int model;
};
constexpr SModelScreen kModelScreens[] = {{304, 13}, {305, 1}};

// An installation of another model: its setting, and its default data file's (the first header's).
bool SetModel(const benchsupport::CConsoleInstallation& installation, int model) {
  CClsRegistry registry;
  if (registry.Open(HKEY_LOCAL_MACHINE, kProgramKey, 1) != ERROR_SUCCESS ||
      registry.SetDword("Model", static_cast<DWORD>(model)) != ERROR_SUCCESS) {
    return false;
  }
  std::fstream file(installation.DefaultDataFile(), std::ios::in | std::ios::out | std::ios::binary);
  const char bytes[4] = {static_cast<char>(model & 0xFF), static_cast<char>((model >> 8) & 0xFF),
                         static_cast<char>((model >> 16) & 0xFF), static_cast<char>((model >> 24) & 0xFF)};
  file.seekp(offsetof(SDataFileHeader, model));
  file.write(bytes, sizeof bytes);
  return static_cast<bool>(file.flush());
}

// The table's rows and largest ratio from a run of this program for one screen on another model
// (its other lines are dropped); false when it did not run.
bool RunForModel(const SModelScreen& variant, int rounds, std::string& rows, double& worst) {
  char exe[4096];
  const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n <= 0) return false;
  exe[n] = 0;
  std::string command = "'";
  for (const char* c = exe; *c != 0; ++c) command += *c == '\'' ? std::string("'\\''") : std::string(1, *c);
  command += "' " + std::to_string(rounds);
  setenv("VRLM_SCREEN_BENCH_MODEL", std::to_string(variant.model).c_str(), 1);
  setenv("VRLM_SCREEN_BENCH_SCREENS", std::to_string(variant.screen).c_str(), 1);
  setenv("VRLM_SCREEN_BENCH_REPEAT", "0", 1);
  std::fflush(stdout);
  FILE* child = popen(command.c_str(), "r");
  unsetenv("VRLM_SCREEN_BENCH_MODEL");
  unsetenv("VRLM_SCREEN_BENCH_SCREENS");
  unsetenv("VRLM_SCREEN_BENCH_REPEAT");
  if (child == nullptr) return false;
  char line[512];
  bool found = false;
  while (std::fgets(line, sizeof line, child) != nullptr) {
    int id = 0;
    double ratio = 0;
    if (std::sscanf(line, " %d %*f %*f %lf", &id, &ratio) == 2 && id == variant.screen) {
      std::string row(line);
      if (!row.empty() && row.back() == '\n') row.pop_back();
      rows += row + ", model " + std::to_string(variant.model) + "\n";
      worst = ratio;
      found = true;
    }
  }
  return pclose(child) == 0 && found;
}

// Paints of any widget, counted by an application-wide filter.
long g_paints = 0;
class CPaintCounter : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* ev) override {
    if (ev->type() == QEvent::Paint) ++g_paints;
    return false;
  }
};

// Pumps until `ready` holds, something painted since the call (when `paints` asks it), and a
// round painted nothing more; false after 20 s.
bool PumpUntilPainted(const std::function<bool()>& ready, bool paints = true) {
  const long start = g_paints;
  const auto until = Clock::now() + std::chrono::seconds(20);
  for (;;) {
    const long before = g_paints;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (ready() && (!paints || g_paints > start) && g_paints == before) return true;
    if (Clock::now() > until) return false;
  }
}

// Pumps until `done` holds and nothing more paints; the objects deleted later go too, as the
// program's loop deletes them.
bool PumpUntil(const std::function<bool()>& done) {
  const bool ok = PumpUntilPainted(done, false);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return ok && PumpUntilPainted([] { return true; }, false);
}

struct SMemory {
  double heapKb = 0;
  double residentKb = 0;
};
SMemory Memory() {
  SMemory m;
  const struct mallinfo2 info = mallinfo2();
  m.heapKb = static_cast<double>(info.uordblks + info.hblkhd) / 1024.0;
  std::ifstream statm("/proc/self/statm");
  long size = 0;
  long resident = 0;
  statm >> size >> resident;
  m.residentKb = static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1024.0;
  return m;
}

// --- the screen's widgets as a bare program would make them ---------------------------------

enum class Kind { Label, Button, Check, Radio, Group, Line, Text, Combo, List, Tree, Tabs, Scroll, Spin, Date,
                  Progress, Tool, Grid, Custom };

struct SWidget {
  Kind kind = Kind::Custom;
  QRect place;
  bool visible = true;
  QString text;
  QStringList items;                 // combo, list, tree, tab texts
  int rows = 0, cols = 0;            // grid (without the fixed ones)
  QStringList header;                // grid: the fixed row's texts
  std::vector<QStringList> cells;    // grid: the texts of its rows
  std::vector<int> widths;           // grid: column widths
  int rowHeight = 0;
};

struct SScreenShape {
  QSize frame;   // the sub-window
  QSize form;    // the form inside its scroll area
  QString title;
  std::vector<SWidget> widgets;
};

void Describe(QWidget* w, QWidget* form, SScreenShape& shape) {
  SWidget d;
  d.place = QRect(w->mapTo(form, QPoint(0, 0)), w->size());
  d.visible = w->isVisibleTo(form);
  bool leaf = true;
  if (auto* grid = dynamic_cast<CGridCtrl*>(CWnd::FromWidget(w))) {
    d.kind = Kind::Grid;
    const int fixedRows = grid->GetFixedRowCount();
    const int fixedCols = grid->GetFixedColumnCount();
    d.rows = grid->GetRowCount() - fixedRows;
    d.cols = grid->GetColumnCount() - fixedCols;
    for (int c = fixedCols; c < grid->GetColumnCount(); ++c) {
      d.header << QString::fromStdString(fixedRows > 0 ? grid->GetItemText(0, c) : std::string());
      d.widths.push_back(grid->GetColumnWidth(c));
    }
    for (int r = fixedRows; r < grid->GetRowCount(); ++r) {
      QStringList row;
      for (int c = fixedCols; c < grid->GetColumnCount(); ++c) row << QString::fromStdString(grid->GetItemText(r, c));
      d.cells.push_back(row);
    }
    d.rowHeight = grid->GetRowCount() > fixedRows ? grid->GetRowHeight(fixedRows) : 0;
  } else if (auto* c = qobject_cast<QComboBox*>(w)) {
    d.kind = Kind::Combo;
    for (int i = 0; i < c->count(); ++i) d.items << c->itemText(i);
    d.text = c->currentText();
  } else if (auto* l = qobject_cast<QListWidget*>(w)) {
    d.kind = Kind::List;
    for (int i = 0; i < l->count(); ++i) d.items << l->item(i)->text();
  } else if (auto* t = qobject_cast<QTreeWidget*>(w)) {
    d.kind = Kind::Tree;
    for (int i = 0; i < t->topLevelItemCount(); ++i) d.items << t->topLevelItem(i)->text(0);
  } else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) {
    d.kind = Kind::Text;
    d.text = p->toPlainText();
  } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
    d.kind = Kind::Line;
    d.text = e->text();
  } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
    d.kind = Kind::Group;
    d.text = g->title();
    leaf = false;
  } else if (auto* b = qobject_cast<QCheckBox*>(w)) {
    d.kind = Kind::Check;
    d.text = b->text();
  } else if (auto* r = qobject_cast<QRadioButton*>(w)) {
    d.kind = Kind::Radio;
    d.text = r->text();
  } else if (auto* tb = qobject_cast<QToolButton*>(w)) {
    d.kind = Kind::Tool;
    d.text = tb->text();
  } else if (auto* pb = qobject_cast<QAbstractButton*>(w)) {
    d.kind = Kind::Button;
    d.text = pb->text();
  } else if (auto* lb = qobject_cast<QLabel*>(w)) {
    d.kind = Kind::Label;
    d.text = lb->text();
  } else if (auto* tabs = qobject_cast<QTabBar*>(w)) {
    d.kind = Kind::Tabs;
    for (int i = 0; i < tabs->count(); ++i) d.items << tabs->tabText(i);
  } else if (qobject_cast<QScrollBar*>(w) != nullptr) {
    d.kind = Kind::Scroll;
  } else if (qobject_cast<QDateTimeEdit*>(w) != nullptr) {
    d.kind = Kind::Date;
  } else if (qobject_cast<QAbstractSpinBox*>(w) != nullptr) {
    d.kind = Kind::Spin;
  } else if (qobject_cast<QProgressBar*>(w) != nullptr) {
    d.kind = Kind::Progress;
  } else {
    // A container is no widget of its own; a bound leaf that is none of the above is drawn by
    // the console itself (a chart, a picture): a bare program would draw it in a frame.
    leaf = false;
    const bool hasChildren = !w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty();
    if (!hasChildren && CWnd::FromWidget(w) != nullptr) {
      d.kind = Kind::Custom;
      shape.widgets.push_back(d);
    }
  }
  if (leaf || d.kind == Kind::Group) shape.widgets.push_back(d);
  if (leaf) return;
  for (QWidget* child : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) Describe(child, form, shape);
}

QWidget* MakeBareWidget(const SWidget& d, QWidget* form) {
  QWidget* w = nullptr;
  switch (d.kind) {
    case Kind::Label: w = new QLabel(d.text, form); break;
    case Kind::Button: w = new QPushButton(d.text, form); break;
    case Kind::Check: w = new QCheckBox(d.text, form); break;
    case Kind::Radio: w = new QRadioButton(d.text, form); break;
    case Kind::Group: w = new QGroupBox(d.text, form); break;
    case Kind::Tool: w = new QToolButton(form); break;
    case Kind::Line: w = new QLineEdit(d.text, form); break;
    case Kind::Text: w = new QPlainTextEdit(d.text, form); break;
    case Kind::Combo: {
      auto* c = new QComboBox(form);
      c->addItems(d.items);
      c->setCurrentText(d.text);
      w = c;
      break;
    }
    case Kind::List: {
      auto* l = new QListWidget(form);
      l->addItems(d.items);
      w = l;
      break;
    }
    case Kind::Tree: {
      auto* t = new QTreeWidget(form);
      for (const QString& s : d.items) t->addTopLevelItem(new QTreeWidgetItem(QStringList(s)));
      w = t;
      break;
    }
    case Kind::Tabs: {
      auto* t = new QTabBar(form);
      for (const QString& s : d.items) t->addTab(s);
      w = t;
      break;
    }
    case Kind::Scroll: w = new QScrollBar(d.place.width() > d.place.height() ? Qt::Horizontal : Qt::Vertical, form); break;
    case Kind::Spin: w = new QSpinBox(form); break;
    case Kind::Date: w = new QDateTimeEdit(form); break;
    case Kind::Progress: w = new QProgressBar(form); break;
    case Kind::Grid: {
      auto* t = new QTableWidget(d.rows, d.cols, form);
      t->setHorizontalHeaderLabels(d.header);
      t->verticalHeader()->hide();
      for (int c = 0; c < d.cols && c < static_cast<int>(d.widths.size()); ++c) t->setColumnWidth(c, d.widths[static_cast<size_t>(c)]);
      if (d.rowHeight > 0) t->verticalHeader()->setDefaultSectionSize(d.rowHeight);
      for (int r = 0; r < d.rows; ++r) {
        const QStringList& row = d.cells[static_cast<size_t>(r)];
        for (int c = 0; c < d.cols && c < row.size(); ++c) {
          if (!row[c].isEmpty()) t->setItem(r, c, new QTableWidgetItem(row[c]));
        }
      }
      w = t;
      break;
    }
    case Kind::Custom: {
      auto* f = new QFrame(form);
      f->setAutoFillBackground(true);
      w = f;
      break;
    }
  }
  w->setGeometry(d.place);
  if (!d.visible) w->hide();
  return w;
}

// --- the console and the reference --------------------------------------------------------

class CBench {
 public:
  bool Start(int& argc, char** argv, const std::string& res) {
    LoadResourceFolder(res);
    m_app = std::make_unique<CVRLMMainteConsoleApp>(&MakeConsoleParts);
    m_app->m_messageHook = [this](const SStoreMessage& m, int) {
      std::fprintf(stderr, "message: %s\n", m.text.c_str());
      ++m_messages;
      return IDOK;
    };
    if (!UiStartup(argc, argv)) return false;
    qApp->installEventFilter(&m_counter);
    auto* logon = new QTimer();
    QObject::connect(logon, &QTimer::timeout, [logon] {
      QWidget* modal = QApplication::activeModalWidget();
      auto* dialog = modal != nullptr ? dynamic_cast<CDlgLogon*>(CWnd::FromWidget(modal)) : nullptr;
      if (dialog == nullptr) return;
      logon->stop();
      logon->deleteLater();
      dialog->SetDlgItemText(CDlgLogon::kCode, "INSTALLER");
      dialog->PostMessage(WM_COMMAND, IDOK, 0);
    });
    logon->start(5);
    if (!m_app->InitInstance() || m_app->GetMainFrame() == nullptr) return false;
    m_app->GetMainFrame()->OnFileNew();
    if (m_app->GetMode() != 3) return false;
    PumpUntil([] { return true; });
    MakeReferenceFrame();
    return true;
  }
  void Stop() {
    m_reference.reset();
    if (m_app && m_app->m_pMainWnd != nullptr) {
      m_app->GetParts().CloseAllScreens(FALSE, TRUE);
      PumpUntil([this] { return m_app->GetParts().GetOpenScreenCount() == 0; });
      m_app->m_pMainWnd->DestroyWindow();
      m_app->m_pMainWnd = nullptr;
    }
    m_app.reset();
  }

  bool Offered(int screen) const {
    CClsScreenHost* host = CClsScreenHost::Get();
    return host != nullptr && host->IsScreenOffered(screen) != 0;
  }
  CWnd* View(int screen) const {
    const HWND h = m_app->GetWindowManager()->FindScreen(screen);
    return h != 0 ? CWnd::FromHandle(h) : nullptr;
  }
  // Opens a screen as the menu does; ms until it has painted, negative when it did not open.
  double OpenConsole(int screen) {
    const auto start = Clock::now();
    if (m_app->GetParts().OpenScreen(screen, -1) != 1) return -1;
    if (!PumpUntilPainted([&] { return View(screen) != nullptr; })) return -1;
    return MsSince(start);
  }
  void CloseConsole() {
    m_app->GetParts().CloseAllScreens(FALSE, TRUE);
    PumpUntil([this] { return m_app->GetParts().GetOpenScreenCount() == 0; });
  }
  bool Shape(int screen, SScreenShape& shape) {
    CWnd* view = View(screen);
    if (view == nullptr || view->GetClientWidget() == nullptr) return false;
    QWidget* form = view->GetClientWidget();
    shape.form = form->size();
    for (QWidget* w = view->GetWidget(); w != nullptr; w = w->parentWidget()) {
      if (auto* sub = qobject_cast<QMdiSubWindow*>(w)) {
        shape.frame = sub->size();
        shape.title = sub->windowTitle();
      }
    }
    for (QWidget* child : form->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) Describe(child, form, shape);
    return shape.frame.isValid();
  }

  // The bare window of a shape; ms until it has painted.
  double OpenReference(const SScreenShape& shape) {
    const auto start = Clock::now();
    auto* scroll = new QScrollArea;
    auto* form = new QWidget;
    form->resize(shape.form);
    for (const SWidget& d : shape.widgets) MakeBareWidget(d, form);
    scroll->setWidget(form);
    QMdiSubWindow* sub = m_area->addSubWindow(scroll);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setWindowTitle(shape.title);
    sub->resize(shape.frame);
    sub->show();
    m_subs.push_back(sub);
    if (!PumpUntilPainted([] { return true; })) return -1;
    return MsSince(start);
  }
  void CloseReferences() {
    for (QMdiSubWindow* sub : m_subs) sub->close();
    m_subs.clear();
    PumpUntil([] { return true; });
  }
  int Messages() const { return m_messages; }

 private:
  void MakeReferenceFrame() {
    m_reference = std::make_unique<QMainWindow>();
    m_reference->resize(m_app->GetMainFrame()->GetWidget()->size());
    for (const char* title : {"&File", "&Connect", "&View", "&Utility", "&Window", "&Help"}) {
      QMenu* menu = m_reference->menuBar()->addMenu(QString::fromLatin1(title));
      for (int i = 0; i < 6; ++i) menu->addAction(QStringLiteral("Item %1").arg(i + 1));
    }
    m_reference->statusBar()->showMessage(QStringLiteral("Ready"));
    m_area = new QMdiArea;
    m_reference->setCentralWidget(m_area);
    m_reference->show();
    PumpUntil([] { return true; });
  }

  CPaintCounter m_counter;
  std::unique_ptr<CVRLMMainteConsoleApp> m_app;
  std::unique_ptr<QMainWindow> m_reference;
  QMdiArea* m_area = nullptr;
  std::vector<QMdiSubWindow*> m_subs;
  int m_messages = 0;
};

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

const char* KindCount(const SScreenShape& s, char* buf, std::size_t size) {
  int grids = 0;
  for (const SWidget& w : s.widgets) grids += w.kind == Kind::Grid ? 1 : 0;
  std::snprintf(buf, size, "%zu widgets, %d grids", s.widgets.size(), grids);
  return buf;
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc >= 2 ? std::max(1, std::atoi(argv[1])) : 5;
  int repeatScreen = 204;
  if (const char* env = std::getenv("VRLM_SCREEN_BENCH_REPEAT")) repeatScreen = std::atoi(env);
  const char* modelEnv = std::getenv("VRLM_SCREEN_BENCH_MODEL");
  benchsupport::CConsoleInstallation installation(VRLM_BENCH_SOURCE_DIR);
  if (!installation.Ready()) return 1;
  if (modelEnv != nullptr && !SetModel(installation, std::atoi(modelEnv))) {
    std::fprintf(stderr, "cannot set the model\n");
    return 1;
  }
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  CBench bench;
  int qtArgc = 1;
  char name[] = "Screen_bench";
  char* qtArgv[] = {name, nullptr};
  if (!bench.Start(qtArgc, qtArgv, installation.ResourceFolder())) {
    std::fprintf(stderr, "the console did not start\n");
    bench.Stop();
    return 1;
  }
  int status = 0;

  // The shapes, from a first opening of each screen (which also warms what is loaded once).
  std::vector<int> screens;
  std::vector<SScreenShape> shapes;
  std::vector<int> wanted(std::begin(kScreens), std::end(kScreens));
  if (const char* env = std::getenv("VRLM_SCREEN_BENCH_SCREENS")) {
    wanted.clear();
    for (const char* p = env; *p != 0;) {
      char* end = nullptr;
      const long id = std::strtol(p, &end, 10);
      if (end == p) break;
      wanted.push_back(static_cast<int>(id));
      p = *end == ',' ? end + 1 : end;
    }
  }
  for (int screen : wanted) {
    SScreenShape shape;
    if (CChildFrame::GetScreenViewClass(screen) == nullptr) {
      std::printf("screen %d: not in this build, left out\n", screen);
      continue;
    }
    if (modelEnv == nullptr && !bench.Offered(screen) &&
        std::any_of(std::begin(kModelScreens), std::end(kModelScreens),
                    [screen](const SModelScreen& v) { return v.screen == screen; })) {
      continue;  // run on its own model below
    }
    if (bench.OpenConsole(screen) < 0 || !bench.Shape(screen, shape)) {
      std::printf("screen %d: not opened here, left out\n", screen);
      bench.CloseConsole();
      continue;
    }
    bench.CloseConsole();
    bench.OpenReference(shape);
    bench.CloseReferences();
    screens.push_back(screen);
    shapes.push_back(shape);
  }

  // Opening times.
  std::vector<std::vector<double>> console(screens.size()), bare(screens.size());
  for (int r = 0; r < rounds; ++r) {
    for (std::size_t i = 0; i < screens.size(); ++i) {
      console[i].push_back(bench.OpenConsole(screens[i]));
      bench.CloseConsole();
      bare[i].push_back(bench.OpenReference(shapes[i]));
      bench.CloseReferences();
    }
  }
  std::printf("screen  console ms  bare ms  ratio   (median of %d; the bare window's widgets)\n", rounds);
  double worst = 0;
  int worstScreen = 0;
  for (std::size_t i = 0; i < screens.size(); ++i) {
    const double c = Median(console[i]);
    const double b = Median(bare[i]);
    if (c <= 0 || b <= 0) {
      std::printf("%6d  did not open in a round\n", screens[i]);
      status = 1;
      continue;
    }
    char kinds[64];
    std::printf("%6d  %10.2f  %7.2f  %5.2f   (%s)\n", screens[i], c, b, c / b, KindCount(shapes[i], kinds, sizeof kinds));
    if (c / b > worst) {
      worst = c / b;
      worstScreen = screens[i];
    }
  }
  if (modelEnv == nullptr) {
    for (const SModelScreen& variant : kModelScreens) {
      if (std::find(wanted.begin(), wanted.end(), variant.screen) == wanted.end() ||
          std::find(screens.begin(), screens.end(), variant.screen) != screens.end()) {
        continue;
      }
      std::string rows;
      double ratio = 0;
      if (!RunForModel(variant, rounds, rows, ratio)) {
        std::printf("%6d  did not open on model %d\n", variant.screen, variant.model);
        status = 1;
        continue;
      }
      std::fputs(rows.c_str(), stdout);
      if (ratio > worst) {
        worst = ratio;
        worstScreen = variant.screen;
      }
    }
  }
  std::printf("largest ratio console / bare: %.2f (screen %d; aim: 2 at most)\n", worst, worstScreen);

  // Memory of all the screens open one after the other.
  auto peakOf = [&](const std::function<void(std::size_t)>& open, const std::function<void()>& close) {
    malloc_trim(0);
    const SMemory base = Memory();
    SMemory peak = base;
    for (std::size_t i = 0; i < screens.size(); ++i) {
      open(i);
      const SMemory now = Memory();
      peak.heapKb = std::max(peak.heapKb, now.heapKb);
      peak.residentKb = std::max(peak.residentKb, now.residentKb);
    }
    close();
    return std::make_pair(base, peak);
  };
  const auto [consoleBase, consolePeak] =
      peakOf([&](std::size_t i) { bench.OpenConsole(screens[i]); }, [&] { bench.CloseConsole(); });
  const auto [bareBase, barePeak] =
      peakOf([&](std::size_t i) { bench.OpenReference(shapes[i]); }, [&] { bench.CloseReferences(); });
  const double consoleHeap = consolePeak.heapKb - consoleBase.heapKb;
  const double bareHeap = barePeak.heapKb - bareBase.heapKb;
  const double consoleResident = consolePeak.residentKb - consoleBase.residentKb;
  const double bareResident = barePeak.residentKb - bareBase.residentKb;
  std::printf("all %zu screens open: heap +%.0f KiB (bare +%.0f KiB, ratio %.2f), resident +%.0f KiB "
              "(bare +%.0f KiB)\n",
              screens.size(), consoleHeap, bareHeap, bareHeap > 0 ? consoleHeap / bareHeap : 0.0, consoleResident,
              bareResident);

  // One screen opened and closed 100 times.
  const auto it = std::find(screens.begin(), screens.end(), repeatScreen);
  if (it == screens.end()) {
    std::printf("screen %d is not open here: the repeat is left out\n", repeatScreen);
  } else {
    const SScreenShape& shape = shapes[static_cast<std::size_t>(it - screens.begin())];
    auto growth = [](const std::function<void()>& cycle) {
      for (int i = 0; i < 5; ++i) cycle();
      malloc_trim(0);
      const SMemory before = Memory();
      const auto widgets = QApplication::allWidgets().size();
      for (int i = 0; i < 100; ++i) cycle();
      malloc_trim(0);
      const SMemory after = Memory();
      return std::make_pair(after.heapKb - before.heapKb,
                            static_cast<long>(QApplication::allWidgets().size()) - static_cast<long>(widgets));
    };
    const auto [consoleGrowth, consoleWidgets] = growth([&] {
      bench.OpenConsole(repeatScreen);
      bench.CloseConsole();
    });
    const auto [bareGrowth, bareWidgets] = growth([&] {
      bench.OpenReference(shape);
      bench.CloseReferences();
    });
    std::printf("screen %d opened and closed 100 times: heap %+.1f KiB, widgets %+ld (bare: heap %+.1f KiB, "
                "widgets %+ld)\n",
                repeatScreen, consoleGrowth, consoleWidgets, bareGrowth, bareWidgets);
  }
  if (bench.Messages() > 0) status = 1;
  bench.Stop();
  return status;
}
