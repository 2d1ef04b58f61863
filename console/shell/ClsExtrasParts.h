// The screen framework together with the parts beside it: screen customisation, help, the
// language dialog and the program list, as the shell's part (CClsShellParts). The application
// hands it what only it has as hooks.
//
//   auto parts = std::make_unique<CClsExtrasParts>(frameworkHooks, extrasHooks);
//   app.SetParts(std::move(parts));
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "console/shell/ClsFrameworkParts.h"
#include "console/shell/ClsHelpLauncher.h"
#include "console/shell/ClsProgramListTable.h"
#include "console/shell/ClsScreenCustomize.h"
#include "console/shell/DlgLanguage.h"

class CDlgProgramList;

struct SExtrasHooks {
  // ScreenCustomize.ini in the USER folder of the program folder.
  std::function<std::string()> customizePath;
  // The per-model feature table (feature kind 1 screens and folders, 2 menu items).
  std::function<int(int featureKind, DWORD id)> feature;
  // Whether the data version in force has an item (program 154 decides two program list rows).
  std::function<int(DWORD itemId)> itemAvailable;
  // The help folder of the language in force (Screenhelp.ini and the pages).
  std::function<std::string()> helpFolder;
  // Tells the user that a help id has no page (the console: a coded message); none: nothing.
  std::function<void(int helpId)> noHelpPage;
  std::function<bool()> transferBusy;
  // The language: installed set, the one in force, loading one, ScreenInfo.ini. The parts add
  // the screens' relabelling, the program list's reload, the help table and the help page.
  SLanguageHooks language;
};

class CClsExtrasParts : public CClsFrameworkParts {
 public:
  CClsExtrasParts(SFrameworkHooks framework, SExtrasHooks extras);
  CClsExtrasParts(SFrameworkHooks framework, SExtrasHooks extras, unsigned int dpi);
  ~CClsExtrasParts() override;

  CClsScreenCustomize& GetCustomize() { return m_customize; }
  CClsProgramList& GetProgramList() { return m_programList; }
  CClsHelpLauncher& GetHelpLauncher() { return m_help; }
  CDlgProgramList* GetProgramListDialog() { return m_programListDialog.get(); }

  BOOL LoadCustomization() override;
  int IsNodeShown(int kind, int node, int level) const override;
  // Help id 1 is the main help page. A help id without a page is told to the user (the
  // noHelpPage hook); the result is the launcher's.
  int ShowHelp(int helpId) override;
  int RunLanguageDialog(CWnd* parent) override;
  int RunScreenCustomizeDialog(CWnd* parent) override;
  int ShowProgramList(BOOL show) override;
  void RebuildProgramList() override;
  int GetProgramItemTexts(int screenId, int noteKey, std::string& number, std::string& title) override;

 private:
  void Init();

  SExtrasHooks m_extras;
  CClsScreenCustomize m_customize;
  CClsProgramList m_programList;
  CClsHelpLauncher m_help;
  std::unique_ptr<CDlgProgramList> m_programListDialog;
};
