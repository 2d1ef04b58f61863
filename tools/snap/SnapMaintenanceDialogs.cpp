// The maintenance and service dialogs for the snap tool: the real dialog classes with the
// English texts, over an offline document whose hidden programs, additional information and
// firmware detail hold example values, and a PBX identity of model 8; the memory dialog with an
// example dump, the hidden programming dialog on each page.
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

#include "comm/ClsCommunication.h"
#include "console/core/ClsSystemData.h"
#include "console/maintenance/ClsMaintenanceHost.h"
#include "console/maintenance/DlgAddInfo.h"
#include "console/maintenance/DlgHiddenProg.h"
#include "console/maintenance/DlgMemory.h"
#include "console/maintenance/DlgPBXInf.h"
#include "console/maintenance/DlgSetModel.h"
#include "console/maintenance/DlgSysDataClear.h"
#include "console/maintenance/DlgTraceData.h"
#include "console/maintenance/HiddenProgramTable.h"
#include "console/shell/GridCtrlEx.h"
#include "platform/ui/Controls.h"
#include "platform/ui/UiPlatform.h"
#include "tests/console/core/FakeAppServices.h"
#include "tests/console/core/FakeDataStoreHost.h"
#include "tests/support/TempFolder.h"
#include "tools/snap/SnapRegistry.h"

namespace {

class CSnapMaintenanceHost : public CClsMaintenanceHost {
 public:
  CSnapMaintenanceHost() : folder("vrlm-snap-maintenance"), data(&store, nullptr) {
    app.mode = 3;
    // The model is held twice: GetModel reports this 9, while the PBX identity below says 8. A
    // change to one does not reach the other.
    app.model = 9;
    app.scaleDpi = static_cast<unsigned>(UiDisplayDpi());
    app.GetTextTable().Load(SnapResourceFolder() + "/English/Language.ini");
    store.pbx.SetModel(8);
    store.pbx.SetFirmwareVersion("1.002");
    store.pbx.SetRomVersion("VRLMD420V010");
    // The size table is selected before anything is stored, because the loop below takes its block
    // lengths from this store's GetItemSize.
    data.GetCurrentStore().SelectSizeTable(3);
    char detail[16] = "D420-01.000";
    // The whole 16-byte array is stored, so the 11 characters of the text are followed by five
    // zero bytes.
    Put(0x100003E4u, detail, sizeof detail);
    const std::int32_t flags[10] = {0x8001, 0x0F0F, 0, 0x1234, 0, 0, 0x00FF, 0, 0, 0x4000};
    Put(0x100003E0u, flags, sizeof flags);
    for (int program : kHiddenPrograms) {
      // The item id is the program number added to the base, so program 978 (0x3D2) becomes
      // 0x100003D2. Each block is zero except its first byte, which is the number modulo 3: 912
      // gives 0, 913 gives 1 and 950 gives 2. Program 978 gets a '*' character instead.
      const DWORD id = 0x10000000u + static_cast<DWORD>(program);
      std::string block(static_cast<std::size_t>(data.GetCurrentStore().GetItemSize(id)), '\0');
      block[0] = static_cast<char>(program == 978 ? '*' : program % 3);
      Put(id, block.data(), static_cast<int>(block.size()));
    }
    // Some programs of each page selected, so that both kinds of cells show.
    selectionPath = folder.File("HiddenSelect.txt");
    // The temporary stream is destroyed at the end of this statement, which writes and closes the
    // file before a dialog can ask for its path.
    std::ofstream(selectionPath) << "ID_SYSDATA_912;1\nID_SYSDATA_950;1\nID_SYSDATA_956;1\nID_SYSDATA_978;1\n"
                                    "ID_SYSDATA_617;1\nID_SYSDATA_913;1\n";
    CClsMaintenanceHost::Set(this);
  }
  ~CSnapMaintenanceHost() override {
    // Show and Trace change the current host, and other pictures may too, so it is cleared only
    // when it is still this one.
    if (CClsMaintenanceHost::Get() == this) CClsMaintenanceHost::Set(nullptr);
  }

  CClsCommunication& GetCommunication() override {
    // Made on the first request and kept, so pictures that never ask for it do not create a
    // communication object.
    if (!comm) comm = std::make_unique<CClsCommunication>();
    return *comm;
  }
  CClsSystemData& GetDataManager() override { return data; }
  const CClsPbxIdentity& GetPbxIdentity() const override { return store.pbx; }
  int GetMode() const override { return app.mode; }
  void SetMode(int mode) override { app.mode = mode; }
  int GetLevel() const override { return 1; }
  int GetModel() const override { return app.model; }
  int GetPbxType() const override { return 1; }
  int GetOpenScreenCount() const override { return 0; }
  std::string GetMapPath() const override { return SnapResourceFolder() + "/MemoryMap.txt"; }
  std::string GetHiddenSelectStatePath() const override { return selectionPath; }
  // Answers OK at once without opening a window, so a message cannot hold up the drawing.
  int ShowMessage(int, int, int, const std::string&, const std::string&) override { return IDOK; }
  void ShowHelp(int) override {}

  TempFolder folder;  // the selection file
  FakeAppServices app;
  // Must stay declared before data, which is constructed with a pointer to it; members are
  // destroyed in reverse order, so the store also outlives data.
  FakeDataStoreHost store;
  CClsSystemData data;
  std::unique_ptr<CClsCommunication> comm;
  std::string selectionPath;

 private:
  // The result is dropped, so an item the store does not accept raises no error here.
  void Put(DWORD id, const void* bytes, int size) { (void)data.GetCurrentStore().SetItem(id, bytes, size); }
};

CSnapMaintenanceHost& Host() {
  static CSnapMaintenanceHost host;
  return host;
}

// Show calls Host() first, so this static is constructed later and destroyed earlier, and the last
// dialog goes before its host.
std::unique_ptr<CDialog>& Current() {
  static std::unique_ptr<CDialog> current;
  return current;
}

// Services and host are put in place before the dialog is constructed, and setup runs between
// construction and Create. The previous dialog is destroyed first, so one is open at a time. On a
// failed Create the result is null and Current() stays empty.
template <typename Dialog, typename Setup>
Dialog* Show(UINT templateId, Setup setup) {
  // Other pictures of the tool install services of their own: these dialogs take this host's
  // (its display scale, its offline document).
  CClsAppServices::Set(&Host().app);
  Host().app.scaleDpi = static_cast<unsigned>(UiDisplayDpi());  // another picture may have set its own
  CClsMaintenanceHost::Set(&Host());
  Current().reset();
  auto dialog = std::make_unique<Dialog>();
  setup(*dialog);
  if (!dialog->Create(templateId, nullptr)) return nullptr;
  dialog->ShowWindow(SW_SHOW);
  // The typed pointer is taken before the move, which leaves the local pointer empty; it stays
  // valid until the next Show.
  Dialog* shown = dialog.get();
  Current() = std::move(dialog);
  return shown;
}

CWnd* DataClear(CWnd*) {
  CDlgSysDataClear* dialog = Show<CDlgSysDataClear>(CDlgSysDataClear::kTemplateId, [](CDlgSysDataClear&) {});
  if (dialog == nullptr) return nullptr;
  for (int id : {CDlgSysDataClear::kCustom, CDlgSysDataClear::kSystem, CDlgSysDataClear::kDss})
    if (auto* b = dynamic_cast<CButton*>(dialog->GetDlgItem(id))) b->Click();
  return dialog;
}

CWnd* SetModel(int country) {
  return Show<CDlgSetModel>(CDlgSetModel::kTemplateId, [country](CDlgSetModel& d) { d.SetCountryMode(country); });
}

// The dump as a read at the end of the RAM shows it: the RAM's bytes, nothing of the gap after it.
CWnd* Memory(CWnd*) {
  CDlgMemory* dialog = Show<CDlgMemory>(CDlgMemory::kTemplateId, [](CDlgMemory&) {});
  if (dialog == nullptr) return nullptr;
  dialog->SetDlgItemText(CDlgMemory::kAddress, "07FFE8");
  dialog->SetDlgItemText(CDlgMemory::kSize, "30");
  CGridCtrlEx& grid = dialog->Grid();
  // Row 0 is the heading, which leaves three rows of 16 bytes: 48, or 30 in hexadecimal as in the
  // size field.
  grid.SetRowCount(4);
  for (int r = 1; r <= 3; ++r) {
    char header[8];
    // The row headers come out as 07FFE8, 07FFF8 and 080008.
    std::snprintf(header, sizeof header, "%06X", 0x07FFE8 + 16 * (r - 1));
    grid.SetItemText(r, 0, header);
    for (int c = 1; c <= 16; ++c) {
      const int offset = 16 * (r - 1) + c - 1;
      char text[4];
      std::snprintf(text, sizeof text, "%02X", (0xE8 + offset) & 0xFF);
      // Each byte shows the low part of its own address, E8 at offset 0 up to FF at offset 23. The
      // RAM ends at 0x080000, 24 bytes after the start, so row 2 is filled for its first eight
      // cells and row 3 stays blank.
      grid.SetItemText(r, c, offset < 24 ? text : "");
      grid.SetItemFormat(r, c, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
  }
  return dialog;
}

// Pages count from 0, so the picture named page 2 passes 1.
CWnd* HiddenProgram(int page) {
  CDlgHiddenProg* dialog = Show<CDlgHiddenProg>(CDlgHiddenProg::kTemplateId, [](CDlgHiddenProg&) {});
  if (dialog == nullptr) return nullptr;
  if (auto* tab = dynamic_cast<CTabCtrl*>(dialog->GetDlgItem(CDlgHiddenProg::kTab))) {
    tab->SetCurSel(page);
    NMHDR hdr{};
    hdr.hwndFrom = tab->m_hWnd;
    hdr.idFrom = static_cast<UINT_PTR>(CDlgHiddenProg::kTab);
    hdr.code = TCN_SELCHANGE;
    // In Win32, SetCurSel does not notify the parent, so the dialog is told of the change by hand,
    // for page 0 as well.
    dialog->SendMessage(WM_NOTIFY, static_cast<WPARAM>(CDlgHiddenProg::kTab), reinterpret_cast<LPARAM>(&hdr));
  }
  return dialog;
}

CWnd* Trace(CWnd*) {
  // Without a host the dialog only shows itself (its opening asks for a file and the trace).
  CDlgTraceData* dialog = Show<CDlgTraceData>(CDlgTraceData::kTemplateId,
                                              [](CDlgTraceData&) { CClsMaintenanceHost::Set(nullptr); });
  // Put back before the null check, so that a failed Create does not leave the tool without a
  // host.
  CClsMaintenanceHost::Set(&Host());
  if (dialog == nullptr) return nullptr;
  if (auto* clip = dynamic_cast<CAnimateCtrl*>(dialog->GetDlgItem(CDlgTraceData::kAnimation))) {
    clip->Open(CDlgTraceData::kClip);
    // Holds the clip at its first frame, so the picture is the same on each run.
    clip->Seek(0);
  }
  return dialog;
}

}  // namespace

VRLM_SNAP_DIALOG(168, "system-data-clear", &DataClear);
// Both lines draw the one template; the argument picks the country mode that is set before the
// window is created.
VRLM_SNAP_DIALOG(146, "model-setting", [](CWnd*) { return SetModel(0); });
VRLM_SNAP_DIALOG(146, "country-setting", [](CWnd*) { return SetModel(1); });
VRLM_SNAP_DIALOG(171, "additional-information", [](CWnd*) {
  return Show<CDlgAddInfo>(CDlgAddInfo::kTemplateId, [](CDlgAddInfo&) {});
});
VRLM_SNAP_DIALOG(169, "memory-read-write", &Memory);
VRLM_SNAP_DIALOG(170, "hidden-programming", [](CWnd*) { return HiddenProgram(0); });
VRLM_SNAP_DIALOG(170, "hidden-programming-page-2", [](CWnd*) { return HiddenProgram(1); });
VRLM_SNAP_DIALOG(106, "pbx-information", [](CWnd*) {
  return Show<CDlgPBXInf>(CDlgPBXInf::kTemplateId, [](CDlgPBXInf&) {});
});
VRLM_SNAP_DIALOG(217, "trace-data", &Trace);
