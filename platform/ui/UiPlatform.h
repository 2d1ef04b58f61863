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
// - The display's dots per inch are Qt's logical dpi of the primary screen, or VRLM_DPI from the
//   environment when set (for trying other scales; offscreen it is 96).
// - ToQString / FromQString convert with platform/codepage's process code page.
#pragma once

#include <string>

#include "platform/base/Types.h"

class QString;

// FALSE when no QApplication could be made (no display and no offscreen platform).
BOOL UiStartup(int& argc, char** argv);
// Unbinds the queue; the QApplication made by UiStartup is deleted.
void UiShutdown();
bool UiIsStarted();

int UiDisplayDpi();
void UiSetDisplayDpi(int dpi);  // for tools and tests

// The face Qt draws for a template or LOGFONT face name.
std::string UiMapFontFace(const std::string& face);

QString ToQString(const char* text, int length = -1);
QString ToQString(const std::string& text);
std::string FromQString(const QString& text);
