// The console's parts: the screen framework with screen customisation, help, the language
// dialog and the program list, the print commands, and the maintenance commands and service
// dialogs, bound to the application.
#pragma once

#include <memory>

class CClsShellParts;
class CVRLMMainteConsoleApp;

std::unique_ptr<CClsShellParts> MakeConsoleParts(CVRLMMainteConsoleApp& app);
