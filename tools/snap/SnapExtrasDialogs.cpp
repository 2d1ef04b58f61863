// The screen customisation, language and program list dialogs for the snap tool, as their
// classes show them, with the English texts of the resource folder on stand-in services.
#include <QCoreApplication>
#include <QDir>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "console/shell/ClsProgramListTable.h"
#include "console/shell/ClsScreenCustomize.h"
#include "console/shell/DlgLanguage.h"
#include "console/shell/DlgProgramList.h"
#include "console/shell/DlgScreenCustomize.h"
#include "tests/console/core/FakeAppServices.h"
#include "tools/snap/SnapRegistry.h"

namespace {

// The constructor runs after all members exist, and app is declared first, so it outlives the
// customisation and the program list when the stand is destroyed.
struct Stand {
  Stand() {
    app.mode = 4;
    app.GetTextTable().Load(SnapResourceFolder() + "/English/Language.ini");
    // The process id in the name keeps two runs of the tool at the same time from sharing a
    // folder.
    folder = (std::filesystem::path(QDir::tempPath().toStdString()) /
              ("vrlm-snap-extras-" + std::to_string(QCoreApplication::applicationPid())))
                 .string();
    std::filesystem::create_directories(folder);
    // The installer has hidden the ARS folder and a few System screens from the user level.
    std::ofstream out(folder + "/ScreenCustomize.ini");
    // Each folder line is followed by its eleven screens, with the middle column 0 for hidden and
    // 1 for shown. Folder 1600 gives "0,0,1600" and then "0,0,1601" to "0,0,1611"; folder 1100 is
    // shown, but its screens 1104 and 1107 are not.
    for (int folderId = 1100; folderId <= 2400; folderId += 100) {
      if (folderId == 2100) continue;
      out << "0," << (folderId == 1600 ? 0 : 1) << "," << folderId << "\n";
      for (int screen = folderId + 1; screen <= folderId + 11; ++screen)
        out << "0," << (folderId == 1600 || screen == 1104 || screen == 1107 ? 0 : 1) << "," << screen << "\n";
    }
    for (int id : {4000, 4002, 4003, 4100, 4101, 4102, 4103, 4104, 4105, 4106, 4107, 4108, 4109})
      out << "1," << (id == 4105 ? 0 : 1) << "," << id << "\n";
    // The stream is still in scope, so it must be closed here for Reload to find the whole text on
    // disk.
    out.close();
    customize.SetFilePath(folder + "/ScreenCustomize.ini");
    customize.Reload();
    list.Build();
  }
  ~Stand() {
    // The error code form keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
  FakeAppServices app;
  std::string folder;
  CClsScreenCustomize customize;
  CClsProgramList list;
};

// Builders call this before Current(), so the stand is constructed first and destroyed last. A
// dialog still open at exit therefore goes before the objects it refers to.
Stand& Services() {
  static Stand s;
  return s;
}

std::unique_ptr<CDialog>& Current() {
  static std::unique_ptr<CDialog> current;
  return current;
}

// Ownership moves to Current() only after Create succeeds. On failure the dialog is destroyed on
// return, and the null result tells the caller not to use its raw pointer.
CWnd* Keep(std::unique_ptr<CDialog> dialog, UINT templateId) {
  if (!dialog->Create(templateId, nullptr)) return nullptr;
  dialog->ShowWindow(SW_SHOW);
  Current() = std::move(dialog);
  return Current().get();
}

CWnd* Customize(int tab) {
  Stand& s = Services();
  // The level is set on each build because the stand is shared and ProgramList sets it to 2.
  s.app.level = 1;
  Current().reset();
  auto dialog = std::make_unique<CDlgScreenCustomize>(s.customize, nullptr);
  auto* d = dialog.get();
  CWnd* shown = Keep(std::move(dialog), CDlgScreenCustomize::kTemplateId);
  if (shown != nullptr && tab == 1) {
    auto* tabs = dynamic_cast<CTabCtrl*>(d->GetDlgItem(CDlgScreenCustomize::kTab));
    tabs->SetCurSel(1);
    NMHDR hdr;
    hdr.hwndFrom = tabs->m_hWnd;
    hdr.idFrom = CDlgScreenCustomize::kTab;
    hdr.code = TCN_SELCHANGE;
    // In Win32, SetCurSel sends no TCN_SELCHANGE, so the notification is sent by hand to make the
    // dialog switch its page.
    d->SendMessage(WM_NOTIFY, CDlgScreenCustomize::kTab, reinterpret_cast<LPARAM>(&hdr));
  }
  return shown;
}

CWnd* Language(CWnd*) {
  Services();
  Current().reset();
  SLanguageHooks hooks;
  hooks.installedLanguages = [] { return 1 | 4 | 8 | 32; };
  hooks.currentLanguage = [] { return 1; };
  return Keep(std::make_unique<CDlgChagneLanguage>(hooks), CDlgChagneLanguage::kTemplateId);
}

CWnd* ProgramList(CWnd*) {
  Stand& s = Services();
  s.app.level = 2;
  Current().reset();
  auto dialog = std::make_unique<CDlgProgramList>(s.list, &s.customize, SProgramListHooks{});
  auto* d = dialog.get();
  // This dialog is created through CreateHidden instead of Create, so it does not go through Keep
  // and is stored in Current() only at the end.
  if (!d->CreateHidden(nullptr)) return nullptr;
  d->Show(TRUE);
  d->GetDlgItem(CDlgProgramList::kKeyword)->SetWindowText("time");
  d->OnSearch();
  Current() = std::move(dialog);
  return d;
}

}  // namespace

VRLM_SNAP_DIALOG(129, "screen-customize", [](CWnd*) { return Customize(0); });
VRLM_SNAP_DIALOG(129, "screen-customize-menus", [](CWnd*) { return Customize(1); });
VRLM_SNAP_DIALOG(110, "language", &Language);
VRLM_SNAP_DIALOG(157, "program-list", &ProgramList);
