// The main frame's print commands (File > Print and its toolbar button, File > Print All) bound
// to the application: each runs a print job over the application's data manager, feature table,
// screen customisation, help and message box. A screen whose pages this version cannot print yet
// says so instead of asking for a printer.
#pragma once

struct SPrintHooks;
class CClsShellParts;
class CVRLMMainteConsoleApp;

SPrintHooks MakePrintHooks(CVRLMMainteConsoleApp& app);
void BindPrintCommands(CClsShellParts& parts, CVRLMMainteConsoleApp& app);
