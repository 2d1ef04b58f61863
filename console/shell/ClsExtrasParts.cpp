// The framework with customisation, help, language and program list as the shell's part.
#include "console/shell/ClsExtrasParts.h"

#include <utility>

#include "console/core/ClsAppServices.h"
#include "console/shell/DlgProgramList.h"
#include "console/shell/DlgScreenCustomize.h"
#include "console/shell/ScreenProtocol.h"

// Joins customisation, help, the language dialog and the program list to the window and screen
// managers inherited from the base class. Init hands the query hooks to the parts that ask them.
// The dialogs get lambdas that lead back here, so their help requests end in ShowHelp and a screen
// picked in the program list ends in OpenScreen. One m_customize serves the node check, the
// customisation dialog and the program list dialog.
CClsExtrasParts::CClsExtrasParts(SFrameworkHooks framework, SExtrasHooks extras)
    : CClsFrameworkParts(std::move(framework)), m_extras(std::move(extras)), m_help(GetWindowManager()) {
  Init();
}

CClsExtrasParts::CClsExtrasParts(SFrameworkHooks framework, SExtrasHooks extras, unsigned int dpi)
    : CClsFrameworkParts(std::move(framework), dpi), m_extras(std::move(extras)), m_help(GetWindowManager()) {
  Init();
}

// Defined here because the header only forward-declares CDlgProgramList, which unique_ptr must see
// complete to delete. The dialog is the last member and so goes first, while the table and
// customisation it was given still exist.
CClsExtrasParts::~CClsExtrasParts() = default;

void CClsExtrasParts::Init() {
  m_customize.SetFeatureQuery(m_extras.feature);
  m_programList.SetItemQuery(m_extras.itemAvailable);
  if (m_extras.helpFolder) GetWindowManager().SetHelpFolder(m_extras.helpFolder());
}

BOOL CClsExtrasParts::LoadCustomization() {
  // The path is asked for on each load; without the hook it is empty.
  m_customize.SetFilePath(m_extras.customizePath ? m_extras.customizePath() : std::string());
  return m_customize.Reload() != 0 ? TRUE : FALSE;
}

int CClsExtrasParts::IsNodeShown(int kind, int node, int /*level*/) const {
  // The level in force comes from the application services, as every other caller's.
  return m_customize.IsShown(kind, node, 0);
}

int CClsExtrasParts::ShowHelp(int helpId) {
  const int result = helpId == 1 ? m_help.ShowMainHelp() : m_help.ShowHelp(helpId);
  // Only kNoPage reaches the hook; kNoProgram is left to the caller, who gets the result either
  // way.
  if (result == CClsHelpLauncher::kNoPage && m_extras.noHelpPage) m_extras.noHelpPage(helpId);
  return result;
}

int CClsExtrasParts::RunLanguageDialog(CWnd* parent) {
  // A copy is completed, so the stored hooks stay as the application gave them.
  SLanguageHooks hooks = m_extras.language;
  hooks.broadcastReloadTexts = [this] { GetScreenManager().BroadcastReloadTexts(); };
  hooks.reloadProgramList = [this] {
    if (m_programListDialog && m_programListDialog->m_hWnd != 0) m_programListDialog->PostMessage(WM_SCREEN_RELOADTEXTS);
  };
  hooks.reloadScreenHelp = [this] {
    // The folder is asked for again because it depends on the language in force, which the dialog
    // may just have changed.
    const std::string folder = m_extras.helpFolder ? m_extras.helpFolder() : std::string();
    GetWindowManager().SetHelpFolder(folder);
    GetWindowManager().LoadScreenHelp(folder + "/Screenhelp.ini");
  };
  hooks.showHelp = [this](int id) { ShowHelp(id); };
  CDlgChagneLanguage dialog(std::move(hooks), parent);
  return static_cast<int>(dialog.DoModal());
}

int CClsExtrasParts::RunScreenCustomizeDialog(CWnd* parent) {
  if (m_customize.GetFilePath().empty()) LoadCustomization();
  CDlgScreenCustomize dialog(m_customize, [this](int id) { ShowHelp(id); }, parent);
  return static_cast<int>(dialog.DoModal());
}

int CClsExtrasParts::ShowProgramList(BOOL show) {
  if (!m_programListDialog) {
    // Hiding a list that was never created counts as done and creates nothing.
    if (!show) return 1;
    SProgramListHooks hooks;
    hooks.openScreen = [this](int screenId, int controlId) { return OpenScreen(screenId, controlId); };
    hooks.transferBusy = m_extras.transferBusy;
    hooks.showHelp = [this](int id) { ShowHelp(id); };
    m_programListDialog = std::make_unique<CDlgProgramList>(m_programList, &m_customize, std::move(hooks));
    const CClsAppServices* app = CClsAppServices::Get();
    CWnd* owner = app != nullptr && app->GetMainWnd() != 0 ? CWnd::FromHandle(app->GetMainWnd()) : nullptr;
    if (!m_programListDialog->CreateHidden(owner)) {
      // Dropping the failed dialog lets the next call try again; a kept one would pass the check
      // above and be shown without a window.
      m_programListDialog.reset();
      return 0;
    }
  }
  m_programListDialog->Show(show);
  return 1;
}

void CClsExtrasParts::RebuildProgramList() {
  // The table is built first, since the dialog fills its list from it.
  m_programList.Build();
  if (m_programListDialog && m_programListDialog->m_hWnd != 0) m_programListDialog->FillList();
}

int CClsExtrasParts::GetProgramItemTexts(int screenId, int noteKey, std::string& number, std::string& title) {
  return m_programList.GetItemTexts(screenId, noteKey, number, title);
}
