// The choice of the ROM file for a software install.
#include "console/maintenance/DlgInstallSelect.h"

#include <array>

#include "comm/ClsCommunication.h"
#include "console/core/AppTexts.h"
#include "console/core/ClsPbxIdentity.h"
#include "console/core/TextFormat.h"
#include "console/maintenance/ClsDialogRows.h"
#include "console/maintenance/ClsInstallHost.h"
#include "console/maintenance/ClsInstallWindows.h"
#include "console/maintenance/ClsMaintenanceHost.h"

BEGIN_MESSAGE_MAP(CDlgInstallSelect, CDlgMaintenanceBase)
  ON_MESSAGE(WM_COMM_BOOTVERSION_ANSWER, &CDlgInstallSelect::OnBootVersionAnswer)
END_MESSAGE_MAP()

namespace {

constexpr int kBootRefused = 157;

// The texts of each selection mode: caption and controls; 0 leaves a control's row out.
struct SModeTexts {
  UINT caption, first, second, fileLabel, currentLabel, newLabel, note, caution, select, cancel, start, help,
      filter, prefix, notForPbx, tooNew1, tooNew2, confirm1, confirm2;
};
constexpr std::array<SModeTexts, 3> kModeTexts = {{
    {TextNo(12324), TextNo(12325), 0, TextNo(12326), TextNo(12327), TextNo(12328), TextNo(12329), 0, TextNo(12334),
     TextNo(12335), TextNo(12336), TextNo(12337), TextNo(12347), TextNo(12333), TextNo(12338), TextNo(12342),
     TextNo(12343), TextNo(12344), TextNo(12345)},
    {TextNo(12324), TextNo(12330), TextNo(12331), TextNo(12326), 0, TextNo(12328), TextNo(12329), TextNo(12332),
     TextNo(12334), TextNo(12335), TextNo(12336), TextNo(12337), TextNo(12347), TextNo(12333), TextNo(12338),
     TextNo(12342), TextNo(12343), TextNo(12344), TextNo(12345)},
    {TextNo(12399), TextNo(12400), 0, TextNo(12401), TextNo(12402), TextNo(12403), 0, 0, TextNo(12405),
     TextNo(12406), TextNo(12407), TextNo(12408), TextNo(12416), TextNo(12404), TextNo(12409), TextNo(12411),
     TextNo(12412), TextNo(12413), TextNo(12414)},
}};

// The country text of each model/country index 0 to 26.
constexpr std::array<UINT, 27> kCountryTexts = {
    TextNo(12355), TextNo(12356), TextNo(12357), TextNo(12358), TextNo(12359), TextNo(12364), TextNo(12366),
    TextNo(12365), TextNo(12362), TextNo(12376), TextNo(12380), TextNo(12367), TextNo(12370), TextNo(12360),
    TextNo(12375), TextNo(12373), TextNo(12368), TextNo(12371), TextNo(12372), TextNo(12381), TextNo(12374),
    TextNo(12378), TextNo(12379), TextNo(12382), TextNo(12383), TextNo(12384), TextNo(12385)};

// The rows of the template, top to bottom; a mode leaves out the rows whose first text is 0.
const CClsDialogRows kRows{{CDlgInstallSelect::kFirstLine},
                           {CDlgInstallSelect::kSecondLine},
                           {CDlgInstallSelect::kFileLabel, CDlgInstallSelect::kFile, CDlgInstallSelect::kSelect},
                           {CDlgInstallSelect::kCurrentLabel, CDlgInstallSelect::kCurrent},
                           {CDlgInstallSelect::kNewLabel, CDlgInstallSelect::kNew},
                           {CDlgInstallSelect::kNote},
                           {CDlgInstallSelect::kCaution},
                           {IDCANCEL, CDlgInstallSelect::kStart, CDlgInstallSelect::kHelp}};

// Codes of the refusals of a file (the place of each check).
constexpr const char* kCodeOpen = "01013303";
constexpr const char* kCodeShort = "01023304";
constexpr const char* kCodeHeader = "012F3305";
constexpr const char* kCodeLength = "012F3306";
constexpr const char* kCodeSum = "012F3307";

const SModeTexts& TextsOf(int mode) { return kModeTexts[static_cast<std::size_t>(mode >= 0 && mode <= 2 ? mode : 0)]; }

std::string Joined(std::initializer_list<UINT> texts) {
  std::string joined;
  for (UINT t : texts) joined += (joined.empty() ? "" : "\n") + AppText(t);
  return joined;
}

}  // namespace

CDlgInstallSelect::CDlgInstallSelect(CWnd* parent) : CDlgMaintenanceBase(kTemplateId, parent) {
  if (CClsMaintenanceHost* host = Host()) m_modelName = CClsRomFile::ModelNameFor(host->GetPbxIdentity().GetPbxType());
}

UINT CDlgInstallSelect::CountryText(int model) {
  return model >= 0 && model < static_cast<int>(kCountryTexts.size()) ? kCountryTexts[static_cast<std::size_t>(model)] : 0;
}

std::string CDlgInstallSelect::CurrentVersionLine(const std::string& prefix, const std::string& firmware,
                                                  const std::string& rom, int model) {
  if (firmware.empty()) return std::string();
  const UINT country = CountryText(model);
  return FormatText("%s %s(%s) %s", prefix, firmware, rom, country != 0 ? AppText(country) : std::string());
}

std::string CDlgInstallSelect::NewVersionLine(const std::string& prefix, const std::string& version) {
  if (version.empty()) return std::string();
  return prefix + " " + version.substr(0, 32);
}

BOOL CDlgInstallSelect::OnInitDialog() {
  CDlgMaintenanceBase::OnInitDialog();
  const SModeTexts& t = TextsOf(m_mode);
  ApplyTexts({{0, t.caption}, {kFirstLine, t.first}, {kSecondLine, t.second}, {kFileLabel, t.fileLabel},
              {kCurrentLabel, t.currentLabel}, {kNewLabel, t.newLabel}, {kNote, t.note}, {kCaution, t.caution},
              {kSelect, t.select}, {IDCANCEL, t.cancel}, {kStart, t.start}, {kHelp, t.help}});
  ApplyFont();
  kRows.Apply(this, {true, t.second != 0, true, t.currentLabel != 0, true, t.note != 0, t.caution != 0});
  if (CWnd* start = GetDlgItem(kStart)) start->EnableWindow(FALSE);
  SetDefID(IDCANCEL);
  CClsMaintenanceHost* host = Host();
  if (m_mode == CClsRomFile::kModeFullInstall && host != nullptr) {
    const CClsPbxIdentity& pbx = host->GetPbxIdentity();
    const char* firmware = pbx.GetFirmwareVersion();
    const char* rom = pbx.GetRomVersion();
    SetDlgItemText(kCurrent, CurrentVersionLine(AppText(t.prefix), firmware ? firmware : "", rom ? rom : "",
                                                pbx.GetModel()).c_str());
  }
  if (m_mode != CClsRomFile::kModeUpdateOnly && host != nullptr) {
    // The boot program's version first; the dialog shows itself when it has come.
    for (int id : {kSelect, static_cast<int>(IDCANCEL), kHelp}) {
      if (CWnd* control = GetDlgItem(id)) control->EnableWindow(FALSE);
    }
    ShowWindow(SW_HIDE);
    m_busy = true;
    CClsCommunication& comm = host->GetCommunication();
    if (comm.DemandBootVersion(m_hWnd) == 0) {
      m_busy = false;
      comm.CommWinHandleClear();
      CClsInstallWindows::Message(16, 0, AppText(13767), CodeOf("00%02X3302", COMM_ERR_COMMUNICATION));
      EndDialog(kMaintCommFailed);
    }
    return TRUE;
  }
  // Shown by the modal run itself (a window shown during its initialisation would not be modal).
  CenterInArea();
  ShowReady();
  return FALSE;  // the focus is set
}

void CDlgInstallSelect::ShowReady() {
  for (int id : {kSelect, static_cast<int>(IDCANCEL), kHelp}) {
    if (CWnd* control = GetDlgItem(id)) control->EnableWindow(TRUE);
  }
  if (CWnd* cancel = GetDlgItem(IDCANCEL)) GotoDlgCtrl(cancel);
}

LRESULT CDlgInstallSelect::OnBootVersionAnswer(WPARAM, LPARAM) {
  if (!m_busy) return 0;  // a late answer after the end
  m_busy = false;
  CClsCommunication& comm = Host()->GetCommunication();
  comm.CommWinHandleClear();
  int result = 0;
  SVersionInfo version;
  if (comm.AnswerBootVersion(result, version) == 0) {
    if (result == kBootRefused) {
      CClsInstallWindows::Message(48, 0, AppText(13791), CodeOf("00%02X3301", result));
      if (!Boot()) {
        EndDialog(kMaintFailed);
        return 0;
      }
      SetDlgItemText(kCurrent, "");
    } else {
      CClsInstallWindows::Message(16, 0, AppText(13767), CodeOf("00%02X3302", result));
      EndDialog(kMaintCommFailed);
      return 0;
    }
  } else if (Boot()) {
    SetDlgItemText(kCurrent, (AppText(TextsOf(m_mode).prefix) + " " + version.VersionDetail).c_str());
  }
  CenterInArea();
  ShowWindow(SW_SHOW);
  ShowReady();
  return 0;
}

void CDlgInstallSelect::OnOK() {}

void CDlgInstallSelect::OnCancel() {
  if (m_busy) {
    // Closed while the boot version is awaited: its answer goes to the main window now.
    m_busy = false;
    if (CClsMaintenanceHost* host = Host()) host->GetCommunication().CommWinHandleClear();
  }
  EndDialog(kMaintFailed);
}

BOOL CDlgInstallSelect::OnHelpInfo(HELPINFO*) {
  if (!Boot()) {
    if (CClsMaintenanceHost* host = Host()) host->ShowHelp(kHelpId);
  }
  return TRUE;
}

BOOL CDlgInstallSelect::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) == BN_CLICKED) {
    switch (LOWORD(wParam)) {
      case kSelect:
        OnSelectFile();
        return TRUE;
      case kStart:
        OnStartInstall();
        return TRUE;
      case kHelp:
        if (CClsMaintenanceHost* host = Host()) host->ShowHelp(kHelpId);
        return TRUE;
      default:
        break;
    }
  }
  return CDlgMaintenanceBase::OnCommand(wParam, lParam);
}

void CDlgInstallSelect::ClearSelection() {
  m_file.Clear();
  SetDlgItemText(kNew, "");
  SetDlgItemText(kFile, "");
  if (CWnd* start = GetDlgItem(kStart)) start->EnableWindow(FALSE);
}

void CDlgInstallSelect::Refuse(UINT text, const std::string& code, bool clear) {
  const std::string message = text == TextsOf(m_mode).notForPbx ? FormatText(AppText(text), m_modelName) : AppText(text);
  CClsInstallWindows::Message(48, 0, message, code);
  if (clear) ClearSelection();
}

void CDlgInstallSelect::OnSelectFile() {
  CClsMaintenanceHost* host = Host();
  CClsInstallHost* install = CClsInstallHost::Get();
  if (host == nullptr || install == nullptr) return;
  const SModeTexts& t = TextsOf(m_mode);
  if (CWnd* select = GetDlgItem(kSelect)) GotoDlgCtrl(select);
  const std::string path = CClsInstallWindows::ChooseFile(true, AppText(t.filter), "s", install->GetRomPath(), this);
  if (path.empty()) return;

  // The file is read whole here: a damaged one is refused before anything could be sent.
  CClsRomFile file;
  switch (file.Load(path)) {
    case kRomOk:
      break;
    case kRomOpenFailed:
      Refuse(TextNo(10262), kCodeOpen, false);
      return;
    case kRomShortHeader:
    case kRomReadFailed:
      Refuse(TextNo(10263), kCodeShort, false);
      return;
    case kRomBadLength:
      Refuse(t.notForPbx, kCodeLength, true);
      return;
    case kRomBadSum:
      Refuse(t.notForPbx, kCodeSum, true);
      return;
    default:
      Refuse(t.notForPbx, kCodeHeader, true);
      return;
  }
  const CClsPbxIdentity& pbx = host->GetPbxIdentity();
  if (CClsRomFile::CheckHeader(file.Header(), pbx.GetPbxType(), pbx.GetModel(), m_mode) != kRomOk) {
    Refuse(t.notForPbx, kCodeHeader, true);
    return;
  }
  const std::string version = file.Header().versionText;
  if (install->GetRomVerDown() == 0) {
    if (!CClsRomFile::DataVersionTakes(install->GetDataVersion(), version)) {
      CClsInstallWindows::Message(16, 0, Joined({t.tooNew1, t.tooNew2}));
      ClearSelection();
      return;
    }
    const char* firmware = pbx.GetFirmwareVersion();
    if (m_mode == CClsRomFile::kModeFullInstall &&
        CClsRomFile::CompareVersions(firmware ? firmware : "", version) < 0 &&
        CClsInstallWindows::Message(32, 4, Joined({TextNo(12339), TextNo(12340), TextNo(12341)}), "", 1) != IDYES) {
      ClearSelection();
      return;
    }
  }
  m_file = std::move(file);
  SetDlgItemText(kNew, NewVersionLine(AppText(t.prefix), version).c_str());
  SetDlgItemText(kFile, path.c_str());
  install->SetRomPath(path);
  if (CWnd* start = GetDlgItem(kStart)) start->EnableWindow(TRUE);
}

void CDlgInstallSelect::OnStartInstall() {
  if (!m_file.IsLoaded()) return;
  const SModeTexts& t = TextsOf(m_mode);
  if (CClsInstallWindows::Message(32, 4, Joined({t.confirm1, t.confirm2}), "", 1) == IDYES) EndDialog(kMaintDone);
}
