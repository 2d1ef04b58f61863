// Start-up of the window layer and the crossing of texts between the console's 8-bit code page
// and Qt.
//
// Porting notes:
// - UiStartup must run before any window exists: it switches Qt's own high-DPI scaling off
//   (the console scales its layouts itself), maps the template fonts ("Arial", "MS Sans Serif",
//   "MS Shell Dlg", "Tahoma", ...) to Liberation Sans, which has Arial's metrics, makes the
//   QApplication when there is none and binds the base layer's message queue of this thread to
//   Qt's event loop (posted and sent messages and timers then run in every Qt loop, nested
//   ones included).
// - The display's dots per inch: VRLM_DPI from the environment when set (for trying other
//   scales), else Qt's logical dpi of the primary screen times the desktop's pixel ratio (the
//   ratio the screen reports, or the scale factor the desktop gave through QT_SCALE_FACTOR /
//   QT_SCREEN_SCALE_FACTORS before UiStartup switched Qt's own scaling off). A desktop may report
//   its scale either way or both; offscreen it is 96.
// - One scale: every length of the window layer that is given in pixels of a 96-dpi display
//   (dialog-unit placements through the template font, LOGFONT heights of display fonts, check
//   and radio markers, grid rows) becomes display pixels through UiScale.
// - ToQString / FromQString convert with platform/codepage's process code page.
#pragma once

#include <string>

#include "platform/base/Types.h"

class QString;

// Reads the system's font configuration on a thread of its own, so that it runs beside the
// program's own start-up work (the first text measured needs it, and it takes milliseconds);
// UiStartup waits for it before Qt starts. Nothing when Qt runs already.
void UiPrepareFonts();
// FALSE when no QApplication could be made (no display and no offscreen platform).
BOOL UiStartup(int& argc, char** argv);
// Whether a window system can be had, tried in a child process (Qt ends a process whose
// platform plugin cannot start); `why` gets a line for the user when not. Call before UiStartup.
bool UiWindowSystemAvailable(std::string* why = nullptr);
// Unbinds the queue; the QApplication made by UiStartup is deleted.
void UiShutdown();
bool UiIsStarted();

int UiDisplayDpi();
void UiSetDisplayDpi(int dpi);  // for tools and tests; 0 goes back to what the desktop reports
// The dpi of a desktop that reports a logical dpi and a pixel ratio (either may be 1 / 96);
// kept within 48 to 480.
int UiDpiFromDesktop(double logicalDpi, double pixelRatio);

// A length in pixels of a 96-dpi display, in display pixels (rounded; at 96 dpi unchanged), and
// back again.
int UiScale(int length96);
int UiUnscale(int displayPixels);
// The same at a given dpi.
int UiScaleAt(int length96, int dpi);

// The face Qt draws for a template or LOGFONT face name.
std::string UiMapFontFace(const std::string& face);

QString ToQString(const char* text, int length = -1);
QString ToQString(const std::string& text);
std::string FromQString(const QString& text);
