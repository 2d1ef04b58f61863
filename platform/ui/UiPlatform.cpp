// Start-up of the window layer: the QApplication, font mapping, the display's dpi and the pump
// that runs the base layer's queue of the user-interface thread on Qt's event loop.
#include "platform/ui/UiPlatform.h"

#include <QApplication>
#include <QFont>
#include <QPalette>
#include <QProxyStyle>
#include <QScreen>
#include <QStyleFactory>
#include <QString>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>

#include <pthread.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#ifdef VRLM_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

#include "platform/base/Clock.h"
#include "platform/base/MessageQueue.h"
#include "platform/codepage/CodePage.h"
#include "platform/ui/UiPrivate.h"

namespace {

// Runs RunDueWork whenever the base layer says there is work, and again when its next timer is
// due. Lives on the user-interface thread; the wake hook may be called from any thread and
// only schedules.
class UiPump : public QObject {
 public:
  UiPump() {
    m_timer.setSingleShot(true);
    QObject::connect(&m_timer, &QTimer::timeout, this, [this] { Run(); });
  }
  void Schedule() {
    if (m_scheduled.exchange(true)) return;
    QMetaObject::invokeMethod(this, [this] { Run(); }, Qt::QueuedConnection);
  }
  void Run() {
    m_scheduled = false;
    DWORD next = RunDueWork();
    if (next == 0) {
      Schedule();
    } else if (next != INFINITE) {
      // `next` counts on the base layer's scaled clock; Qt's timer waits in real time.
      const long long us = ScaledMicroseconds(next);
      m_timer.start(static_cast<int>(std::min<long long>((us + 999) / 1000, 0x7FFFFFFF)));
    }
  }

 private:
  std::atomic<bool> m_scheduled{false};
  QTimer m_timer;
};

std::unique_ptr<UiPump> g_pump;
QApplication* g_ownApp = nullptr;
int g_dpi = 0;
double g_desktopRatio = 0.0;  // the scale factor the environment gave before it was switched off
int g_argc = 1;
char g_arg0[] = "vrlm";
char* g_argv[] = {g_arg0, nullptr};

const char* const kDialogFaces[] = {"Arial", "MS Sans Serif", "MS Shell Dlg", "MS Shell Dlg 2",
                                    "Tahoma", "Microsoft Sans Serif", "Helvetica", "System",
                                    "MS UI Gothic", "Segoe UI", "Verdana"};

double PositiveNumber(const QByteArray& text) {
  bool ok = false;
  double v = text.trimmed().toDouble(&ok);
  return ok && v > 0.0 && v < 16.0 ? v : 0.0;
}

double EnvironmentRatio() {
  double v = PositiveNumber(qgetenv("QT_SCALE_FACTOR"));
  // "1.5" or "name=1.5;name=2": the first screen's factor.
  QByteArray screens = qgetenv("QT_SCREEN_SCALE_FACTORS");
  if (!screens.isEmpty()) {
    QByteArray first = screens.split(';').front();
    if (int eq = first.indexOf('='); eq >= 0) first = first.mid(eq + 1);
    double s = PositiveNumber(first);
    if (s > 0.0) v = v > 0.0 ? v * s : s;
  }
  return v;
}

int MulDivRound(int a, int b, int c) {
  long long p = static_cast<long long>(a) * b;
  long long r = p >= 0 ? (p + c / 2) / c : (p - c / 2) / c;
  return static_cast<int>(r);
}

// The look of every platform, with its sizes (check and radio markers, frames, scroll bars,
// tab strips) taken to the display's scale: the base style sizes them for the screen's logical
// dpi, the console's scale may differ from it (VRLM_DPI, a desktop pixel ratio, tools).
class UiStyle : public QProxyStyle {
 public:
  UiStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}
  int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
    int v = QProxyStyle::pixelMetric(metric, option, widget);
    if (v <= 0) return v;
    int screenDpi = 96;
    if (QScreen* s = QGuiApplication::primaryScreen()) screenDpi = std::max(1, static_cast<int>(s->logicalDotsPerInchX() + 0.5));
    int dpi = UiDisplayDpi();
    return dpi == screenDpi ? v : std::max(1, MulDivRound(v, dpi, screenDpi));
  }
};

void ApplyAppFont() {
  // The default font of windows outside dialogs: 8 points of the dialog face.
  QFont base(QStringLiteral("Liberation Sans"));
  base.setPixelSize((8 * UiDisplayDpi() + 36) / 72);
  QApplication::setFont(base);
}

}  // namespace

std::string UiMapFontFace(const std::string& face) {
  for (const char* f : kDialogFaces) {
    if (QString::fromLatin1(face.c_str()).compare(QLatin1String(f), Qt::CaseInsensitive) == 0) return "Liberation Sans";
  }
  if (QString::fromLatin1(face.c_str()).compare(QLatin1String("Courier New"), Qt::CaseInsensitive) == 0) return "Liberation Mono";
  if (QString::fromLatin1(face.c_str()).compare(QLatin1String("Times New Roman"), Qt::CaseInsensitive) == 0) return "Liberation Serif";
  if (face.empty()) return "Liberation Sans";
  return face;
}

namespace {

// Qt must not scale what the console scales itself; a scale factor the desktop set for Qt is
// kept as one of its reports of the display's scale. Before Qt starts.
bool g_environmentPrepared = false;  // by UiPrepareFonts, for the UiStartup that follows
void PrepareQtEnvironment() {
  g_desktopRatio = EnvironmentRatio();
  qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
  qputenv("QT_SCALE_FACTOR", "1");
  qunsetenv("QT_SCREEN_SCALE_FACTORS");
  qunsetenv("QT_AUTO_SCREEN_SCALE_FACTOR");
}

// The font configuration read beside the start-up; joined before Qt starts, or at the exit of
// a program that never started it.
struct SFontPreparation {
  std::thread reader;
  ~SFontPreparation() { Join(); }
  void Join() {
    if (reader.joinable()) reader.join();
  }
};

SFontPreparation& FontPreparation() {
  static SFontPreparation preparation;
  return preparation;
}

}  // namespace

void UiPrepareFonts() {
#ifdef VRLM_HAVE_FONTCONFIG
  SFontPreparation& p = FontPreparation();
  if (qApp || p.reader.joinable()) return;
  // The environment is changed before the reader starts: it reads the environment too.
  PrepareQtEnvironment();
  g_environmentPrepared = true;
  try {
    p.reader = std::thread([] { FcInit(); });
  } catch (...) {
    // No thread: Qt reads the configuration itself when it first needs it.
    return;
  }
  // The reader runs on another processor than the start-up, where there is one: a new thread
  // is often queued behind the busy thread that made it until the scheduler moves one of them.
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  const int current = sched_getcpu();
  if (current >= 0 && sched_getaffinity(0, sizeof allowed, &allowed) == 0 && CPU_ISSET(current, &allowed) &&
      CPU_COUNT(&allowed) > 1) {
    CPU_CLR(current, &allowed);
    pthread_setaffinity_np(p.reader.native_handle(), sizeof allowed, &allowed);  // a hint: failure changes nothing
  }
#endif
}

BOOL UiStartup(int& argc, char** argv) {
  FontPreparation().Join();
  if (!qApp) {
    if (!g_environmentPrepared) PrepareQtEnvironment();
    g_environmentPrepared = false;
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Floor);
    if (argc <= 0 || argv == nullptr) {
      g_ownApp = new QApplication(g_argc, g_argv);
    } else {
      g_ownApp = new QApplication(argc, argv);
    }
  }
  // One look on every platform, offscreen included.
  if (!dynamic_cast<UiStyle*>(QApplication::style())) {
    QApplication::setStyle(new UiStyle);
    // Dialogs and form views fill with the button face: the application's palette has it, so
    // that their widgets share that one palette. A palette of a window's own gives each widget
    // below it a palette of its own, and the style's cached pictures (keyed by palette) would
    // then never serve a second widget or screen, and pile up to the cache's limit.
    QPalette palette = QApplication::style()->standardPalette();
    palette.setColor(QPalette::Window, ui_detail::ToQColor(GetSysColor(COLOR_BTNFACE)));
    QApplication::setPalette(palette);
  }
  for (const char* f : kDialogFaces) QFont::insertSubstitution(QString::fromLatin1(f), QStringLiteral("Liberation Sans"));
  QFont::insertSubstitution(QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"));
  QFont::insertSubstitution(QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"));
  ApplyAppFont();
  if (!g_pump) {
    g_pump = std::make_unique<UiPump>();
    UiPump* pump = g_pump.get();
    SetWakeHook([pump] { pump->Schedule(); });
    pump->Schedule();
  }
  return qApp != nullptr;
}

bool UiWindowSystemAvailable(std::string* why) {
  if (qApp) return true;
  std::fflush(nullptr);
  pid_t child = fork();
  if (child < 0) return true;  // cannot tell: let the start itself report
  if (child == 0) {
    // Qt's own complaint goes nowhere; the parent says what went wrong.
    if (FILE* null = std::freopen("/dev/null", "w", stderr)) (void)null;
    int argc = 1;
    char arg0[] = "probe";
    char* argv[] = {arg0, nullptr};
    QGuiApplication probe(argc, argv);
    _exit(0);
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return true;
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
  if (why) {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    *why = "no window system can be had (platform \"" + (platform.isEmpty() ? std::string("default") : platform.toStdString()) +
           "\"; set QT_QPA_PLATFORM=offscreen to draw without a display)";
  }
  return false;
}

void UiShutdown() {
  if (g_pump) {
    SetWakeHook({});
    g_pump.reset();
  }
  delete g_ownApp;
  g_ownApp = nullptr;
}

bool UiIsStarted() { return g_pump != nullptr; }

int UiDisplayDpi() {
  if (g_dpi > 0) return g_dpi;
  if (const char* env = std::getenv("VRLM_DPI")) {
    int v = std::atoi(env);
    if (v >= 48 && v <= 480) return g_dpi = v;
  }
  if (qApp) {
    if (QScreen* s = QGuiApplication::primaryScreen()) {
      double ratio = s->devicePixelRatio();
      if (g_desktopRatio > 0.0) ratio *= g_desktopRatio;
      return g_dpi = UiDpiFromDesktop(s->logicalDotsPerInchX(), ratio);
    }
  }
  return 96;
}

void UiSetDisplayDpi(int dpi) {
  g_dpi = dpi >= 48 && dpi <= 480 ? dpi : 0;
  if (qApp && g_pump) ApplyAppFont();
}

int UiDpiFromDesktop(double logicalDpi, double pixelRatio) {
  if (!(logicalDpi > 0.0) || logicalDpi > 10000.0) logicalDpi = 96.0;
  if (!(pixelRatio > 0.0) || pixelRatio > 16.0) pixelRatio = 1.0;
  double v = logicalDpi * pixelRatio;
  return static_cast<int>(std::clamp(v + 0.5, 48.0, 480.0));
}

int UiScaleAt(int length96, int dpi) { return dpi == 96 || dpi <= 0 ? length96 : MulDivRound(length96, dpi, 96); }
int UiScale(int length96) { return UiScaleAt(length96, UiDisplayDpi()); }
int UiUnscale(int displayPixels) {
  int dpi = UiDisplayDpi();
  return dpi == 96 ? displayPixels : MulDivRound(displayPixels, 96, dpi);
}

QString ToQString(const char* text, int length) {
  if (!text) return QString();
  std::string_view view = length < 0 ? std::string_view(text) : std::string_view(text, static_cast<size_t>(length));
  std::u16string u = CodePageToUtf16(CP_ACP, view);
  return QString::fromUtf16(u.data(), static_cast<qsizetype>(u.size()));
}

QString ToQString(const std::string& text) { return ToQString(text.data(), static_cast<int>(text.size())); }

std::string FromQString(const QString& text) {
  std::u16string u(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size()));
  return Utf16ToCodePage(CP_ACP, u);
}
