// The console's dialogs for the snap tool: the real dialog classes with the English texts of
// the resource folder, example values, their pages and icons, on stand-in application services
// (no PBX, no main window, profiles in a scratch folder).
#include <QCoreApplication>
#include <QDir>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "console/connect/ClsProfileManager.h"
#include "console/connect/ConnectRecords.h"
#include "console/connect/DlgDataGetting.h"
#include "console/connect/DlgDataSetting.h"
#include "console/connect/DlgEditProfile.h"
#include "console/connect/DlgLoginPBX.h"
#include "console/connect/DlgLogon.h"
#include "console/connect/DlgProfileList.h"
#include "console/connect/DlgProgrammerCode.h"
#include "console/connect/DlgSetupModemInfo.h"
#include "console/connect/DlgSetupRs232cInfo.h"
#include "console/core/ClsDataBlockStore.h"
#include "console/core/ClsRegistry.h"
#include "console/core/ui/DlgMessageDialog.h"
#include "console/core/ui/DlgVerSelect.h"
#include "tests/console/connect/ConnectFakes.h"
#include "tests/console/core/FakeAppServices.h"
#include "tools/snap/SnapRegistry.h"

namespace {

// The host's texts come from the same table as the dialogs'.
class SnapHost : public FakeConnectHost {
 public:
  // Keeps only a reference, so the table must outlive the host.
  explicit SnapHost(CClsTextTable& table) : m_table(table) {}
  std::string GetText(UINT number) const override { return m_table.GetText(number); }

 private:
  CClsTextTable& m_table;
};

struct Services {
  // Runs before the members are destroyed. The folder is empty if Stand never got as far as naming
  // it, and then nothing is removed. The error_code form reports a failed removal without
  // throwing, which in a destructor would end the program.
  ~Services() {
    std::error_code ec;
    if (!folder.empty()) std::filesystem::remove_all(folder, ec);
  }
  // Declared before the host because members are destroyed in reverse order: the host goes first,
  // while the text table it refers to still exists.
  FakeAppServices app;
  std::unique_ptr<SnapHost> host;
  std::string folder;
  // Lives here because the setup dialogs are handed its address.
  SCommPortSettings ports = DefaultPortSettings();
};

// One set of services for the process, with the English texts once the folder is known.
Services& Stand() {
  static Services s;
  static bool ready = false;
  if (!ready) {
    // Set before the work below, so that a call to Stand from within the setup would not start it
    // a second time.
    ready = true;
    s.app.mode = 2;
    s.app.GetTextTable().Load(SnapResourceFolder() + "/English/Language.ini");
    // The process id in the name keeps snap tools running side by side out of each other's
    // folders.
    s.folder = (std::filesystem::path(QDir::tempPath().toStdString()) / ("vrlm-snap-" + std::to_string(QCoreApplication::applicationPid()))).string();
    std::filesystem::create_directories(s.folder + "/profiles");
    // The settings of a scratch registry, never the user's.
    setenv("VRLM_REGISTRY_DIR", (s.folder + "/registry").c_str(), 1);
    {
      CClsRegistry registry;
      if (registry.Open(HKEY_LOCAL_MACHINE, kProgramKey, 1) == ERROR_SUCCESS) {
        registry.SetDword("CheckDiskSize", 1);
        registry.Close();
      }
    }
    // Built only now because its paths need the folder. Set gets a bare pointer; ownership stays
    // with the static services.
    s.host = std::make_unique<SnapHost>(s.app.GetTextTable());
    s.host->profilePath = s.folder + "/profiles";
    s.host->commPath = s.folder + "/CommPort.dat";
    s.host->lastCommPath = s.folder + "/LastComm.dat";
    s.host->mode = 2;
    CClsConnectHost::Set(s.host.get());
    // Starts zeroed, so fields not set here stay empty. The name is also the key by which
    // ProfileEditor asks for this profile.
    SProfileInfo example{};
    SetField(example.Name, "Head office");
    SetField(example.Password, "1234");
    SetField(example.Modem.PhoneNumber, "0123 456789");
    SetField(example.Modem.Comment, "Main building");
    const SCommPortSettings defaults = DefaultPortSettings();
    example.Rs232c = defaults.Rs232c;
    example.Modem.Port = defaults.Modem.Port;
    // The rate is stored as an index, not as a speed. It and the flow control are the only changes
    // to the default modem port.
    example.Modem.Port.BaudRate = 17;  // 115200
    example.Modem.Port.FlowControl = 1;
    CClsProfileManager(s.host->profilePath).Save(example);
    SetField(s.ports.Modem.PhoneNumber, "0123 456789");
  }
  return s;
}

// The dialog shown last; its window is gone once the picture is taken.
std::unique_ptr<CDialog>& Current() {
  static std::unique_ptr<CDialog> current;
  return current;
}

template <typename Dialog, typename Setup>
CWnd* Show(UINT templateId, Setup setup) {
  Stand();
  // Destroys the previous dialog before the next one is built. If Create then fails, the new
  // dialog goes too and Current stays empty.
  Current().reset();
  auto dialog = std::make_unique<Dialog>();
  setup(*dialog);
  if (!dialog->Create(templateId, nullptr)) return nullptr;
  dialog->ShowWindow(SW_SHOW);
  Current() = std::move(dialog);
  return Current().get();
}

void SelectTab(CDialog& dialog, int tabId, int index) {
  auto* tab = dynamic_cast<CTabCtrl*>(dialog.GetDlgItem(tabId));
  if (!tab) return;
  // SetCurSel moves the selection without sending TCN_SELCHANGE, so the dialog would keep showing
  // the old page. The notification is therefore sent by hand, as the control does on a click.
  tab->SetCurSel(index);
  NMHDR hdr;
  hdr.hwndFrom = tab->m_hWnd;
  hdr.idFrom = static_cast<UINT_PTR>(tabId);
  hdr.code = TCN_SELCHANGE;
  // SendMessage returns only after the dialog has handled the message, so the header can live on
  // the stack.
  dialog.SendMessage(WM_NOTIFY, static_cast<WPARAM>(tabId), reinterpret_cast<LPARAM>(&hdr));
}

CWnd* MessageBoxOf(int icon, int buttons, const char* text) {
  // Capturing by reference is enough, as Show calls the setup before it returns.
  return Show<CDlgMessageDialog>(CDlgMessageDialog::kTemplateId, [&](CDlgMessageDialog& d) {
    d.SetStyle(icon, buttons, 0);
    d.SetText(text);
  });
}

std::unique_ptr<CClsProfileManager>& EditorManager() {
  // Held outside ProfileEditor because the dialog gets a bare pointer and stays open after that
  // function has returned.
  static std::unique_ptr<CClsProfileManager> manager;
  return manager;
}

CWnd* ProfileEditor(int tab) {
  EditorManager() = std::make_unique<CClsProfileManager>(Stand().host->profilePath);
  CWnd* shown = Show<CDlgEditProfile>(CDlgEditProfile::kTemplateId, [](CDlgEditProfile& d) {
    d.SetMode(1, "Head office", EditorManager().get());
  });
  // The editor opens on page 0, so only other pages need a switch. It has to wait for Show, since
  // the tab control does not exist before Create.
  if (shown && tab > 0) SelectTab(*Current(), CDlgEditProfile::kTab, tab);
  return shown;
}

CWnd* Rs232cSetup(CWnd*) {
  // Both setup dialogs point at the same port settings, so what one writes there the other would
  // show.
  return Show<CDlgSetupRs232cInfo>(CDlgSetupRs232cInfo::kTemplateId,
                                   [](CDlgSetupRs232cInfo& d) { d.SetPortSettings(&Stand().ports); });
}
CWnd* ModemSetup(CWnd*) {
  return Show<CDlgSetupModemInfo>(CDlgSetupModemInfo::kTemplateId,
                                  [](CDlgSetupModemInfo& d) { d.SetPortSettings(&Stand().ports); });
}

// The transfer dialogs as they stand while a transfer runs (the stand-in link never answers).
CClsDataBlockStore& Store() {
  static CClsDataBlockStore store;
  // The initialiser of a static runs once, so the size table is chosen on the first call only. The
  // || true just gives the variable a fixed value.
  static bool sized = store.SelectSizeTable(2) || true;
  (void)sized;
  return store;
}

// The mode is held by the services and by the host; both are set together so that they agree
// whichever one a dialog asks.
void Mode(int mode) {
  Stand().app.mode = mode;
  Stand().host->mode = mode;
}

CWnd* DataGetting(CWnd*) {
  // Set before the dialog is created and put back to 2 afterwards, even when Show fails, because
  // later dialogs share the same services.
  Mode(5);
  CWnd* shown = Show<CDlgDataGetting>(CDlgDataGetting::kTemplateId, [](CDlgDataGetting& d) {
    d.SetDataBuffer(&Store());
    d.AddRequestId(0x10000000u + 100);
  });
  Mode(2);
  return shown;
}

CWnd* DataSetting(CWnd*) {
  Mode(5);
  // Static because the dialog gets a bare pointer to the bytes and outlives this call.
  static std::vector<BYTE> block;
  // At least one byte, so the pointer refers to real storage for a size of 0. A negative size
  // would otherwise turn into a huge unsigned one.
  block.assign(static_cast<std::size_t>(std::max(1, Store().GetItemSize(0x10000000u + 3))), 0);
  CWnd* shown = Show<CDlgDataSetting>(CDlgDataSetting::kTemplateId, [](CDlgDataSetting& d) {
    d.SetDataBuffer(&Store());
    d.AddItem(0x10000000u + 3, block.data());
  });
  Mode(2);
  return shown;
}

}  // namespace

VRLM_SNAP_DIALOG(104, "data-getting", &DataGetting);
VRLM_SNAP_DIALOG(190, "data-setting", &DataSetting);
VRLM_SNAP_DIALOG(221, "connect", [](CWnd*) {
  return Show<CDlgLoginPBX>(CDlgLoginPBX::kTemplateId, [](CDlgLoginPBX& d) { d.SetMode(1); });
});
VRLM_SNAP_DIALOG(132, "message-box", [](CWnd*) {
  return MessageBoxOf(48, 3, "The system data has been changed.\nDo you want to save the changes?");
});
VRLM_SNAP_DIALOG(132, "message-box-coded", [](CWnd*) {
  return MessageBoxOf(16, 0, "Cannot open the file.\n[Code = 01020101]");
});
VRLM_SNAP_DIALOG(132, "message-box-short", [](CWnd*) { return MessageBoxOf(64, 0, "Transfer completed."); });
// Nothing to preset, so the setup is empty; Show still needs one to call.
VRLM_SNAP_DIALOG(144, "logon", [](CWnd*) { return Show<CDlgLogon>(CDlgLogon::kTemplateId, [](CDlgLogon&) {}); });
VRLM_SNAP_DIALOG(1, "programmer-code", [](CWnd*) {
  return Show<CDlgProgrammerCode>(CDlgProgrammerCode::kTemplateId, [](CDlgProgrammerCode& d) { d.SetLevel(1); });
});
VRLM_SNAP_DIALOG(212, "profile-list", [](CWnd*) {
  return Show<CDlgProfileList>(CDlgProfileList::kTemplateId, [](CDlgProfileList&) {});
});
VRLM_SNAP_DIALOG(213, "profile-editor", [](CWnd*) { return ProfileEditor(0); });
VRLM_SNAP_DIALOG(213, "profile-editor-modem", [](CWnd*) { return ProfileEditor(1); });
VRLM_SNAP_DIALOG(218, "rs232c-setup", &Rs232cSetup);
VRLM_SNAP_DIALOG(219, "modem-setup", &ModemSetup);
VRLM_SNAP_DIALOG(289, "version-select", [](CWnd*) {
  return Show<CDlgVerSelect>(CDlgVerSelect::kTemplateId, [](CDlgVerSelect& d) { d.SetVersions({1, 2, 3}); });
});
