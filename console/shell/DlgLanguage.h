// The language dialog (110): lists the languages installed with the console; OK loads the
// chosen one's texts, has the open windows relabel themselves, reloads the help table of the new
// language and discards the stored window layouts. Run modally under the window manager's key 1.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "console/core/ClsNameNumberMap.h"
#include "platform/ui/Dialog.h"

// What the dialog needs of the application and its managers.
struct SLanguageHooks {
  std::function<int()> installedLanguages;  // bit set of language numbers
  std::function<int()> currentLanguage;
  // Loads the language's texts and stores its number; nonzero on success.
  std::function<int(int language)> setLanguage;
  std::function<void()> broadcastReloadTexts;  // the open screens
  std::function<void()> reloadProgramList;     // posts the reload to the program list dialog
  std::function<void()> reloadScreenHelp;      // Screenhelp.ini of the new language's help folder
  std::function<std::string()> screenInfoPath;  // ScreenInfo.ini in the program folder
  std::function<void(int helpId)> showHelp;
};

class CDlgChagneLanguage : public CDialog {
 public:
  static constexpr UINT kTemplateId = 110;
  static constexpr int kLanguages = 1024;
  static constexpr int kLabel = 1025;
  static constexpr int kHelp = 1023;
  static constexpr int kHelpId = 4002;
  static constexpr int kWindowKey = 1;

  CDlgChagneLanguage(SLanguageHooks hooks, CWnd* parent = nullptr);
  ~CDlgChagneLanguage() override;

  // The text of a language number in the list (0 for a number that is not a language).
  static UINT LanguageText(int language);

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  BOOL PreTranslateMessage(MSG* msg) override;

 protected:
  void OnHelpButton();
  void OnDestroy() override;
  DECLARE_MESSAGE_MAP()

 private:
  void Unregister();

  SLanguageHooks m_hooks;
  CClsNameNumberMap m_names;
  std::unique_ptr<CFont> m_font;
  bool m_registered = false;
};
