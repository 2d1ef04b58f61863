// Offscreen pictures of windows, dialog templates and registered screens, saved as PNG files.
#pragma once

#include <string>
#include <vector>

#include "platform/base/Types.h"

class CWnd;

// A picture of a window as it is drawn now (its children included).
BOOL SnapWindow(CWnd* wnd, const std::string& pngPath, std::string* error = nullptr);
// Builds the dialog template of the program's resources (AppResources), lays it out and
// saves its picture; a child template (a form) is shown in a plain host window of its size.
// With `faults` given, the layout check (LayoutCheck.h) of the window is added to it as well.
BOOL SnapDialogTemplate(UINT templateId, const std::string& pngPath, std::string* error = nullptr,
                        std::vector<std::string>* faults = nullptr);
// Builds a registered screen (SnapRegistry.h) and saves its picture.
BOOL SnapScreen(const std::string& name, const std::string& pngPath, std::string* error = nullptr,
                std::vector<std::string>* faults = nullptr);
