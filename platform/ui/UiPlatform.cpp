// Start-up of the window layer: the QApplication, font mapping, the display's dpi and the pump
// that runs the base layer's queue of the user-interface thread on Qt's event loop.
#include "platform/ui/UiPlatform.h"

#include <QApplication>
#include <QFont>
#include <QScreen>
#include <QString>
#include <QTimer>

#include <atomic>
#include <cstdlib>
#include <memory>

#include "platform/base/MessageQueue.h"
#include "platform/codepage/CodePage.h"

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
      m_timer.start(static_cast<int>(std::min<DWORD>(next, 0x7FFFFFFF)));
    }
  }

 private:
  std::atomic<bool> m_scheduled{false};
  QTimer m_timer;
};

std::unique_ptr<UiPump> g_pump;
QApplication* g_ownApp = nullptr;
int g_dpi = 0;
int g_argc = 1;
char g_arg0[] = "vrlm";
char* g_argv[] = {g_arg0, nullptr};

const char* const kDialogFaces[] = {"Arial", "MS Sans Serif", "MS Shell Dlg", "MS Shell Dlg 2",
                                    "Tahoma", "Microsoft Sans Serif", "Helvetica", "System",
                                    "MS UI Gothic", "Segoe UI", "Verdana"};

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

BOOL UiStartup(int& argc, char** argv) {
  if (!qApp) {
    // Qt must not scale what the console scales itself.
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    qputenv("QT_SCALE_FACTOR", "1");
    qunsetenv("QT_SCREEN_SCALE_FACTORS");
    qunsetenv("QT_AUTO_SCREEN_SCALE_FACTOR");
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Floor);
    if (argc <= 0 || argv == nullptr) {
      g_ownApp = new QApplication(g_argc, g_argv);
    } else {
      g_ownApp = new QApplication(argc, argv);
    }
  }
  // One look on every platform, offscreen included.
  QApplication::setStyle(QStringLiteral("Fusion"));
  for (const char* f : kDialogFaces) QFont::insertSubstitution(QString::fromLatin1(f), QStringLiteral("Liberation Sans"));
  QFont::insertSubstitution(QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"));
  QFont::insertSubstitution(QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"));
  // The default font of windows outside dialogs: 8 points of the dialog face.
  QFont base(QStringLiteral("Liberation Sans"));
  base.setPixelSize((8 * UiDisplayDpi() + 36) / 72);
  QApplication::setFont(base);
  if (!g_pump) {
    g_pump = std::make_unique<UiPump>();
    UiPump* pump = g_pump.get();
    SetWakeHook([pump] { pump->Schedule(); });
    pump->Schedule();
  }
  return qApp != nullptr;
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
      int v = static_cast<int>(s->logicalDotsPerInchX() + 0.5);
      if (v >= 48 && v <= 480) return g_dpi = v;
    }
  }
  return 96;
}

void UiSetDisplayDpi(int dpi) { g_dpi = dpi; }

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
