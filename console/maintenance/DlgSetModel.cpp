// The model and country setting dialog.
#include "console/maintenance/DlgSetModel.h"

#include <cstdlib>

#include "comm/ClsCommunication.h"
#include "console/core/AppTexts.h"
#include "console/core/ClsItemIdList.h"
#include "console/core/ClsPbxIdentity.h"
#include "console/core/ClsSystemData.h"
#include "console/maintenance/ClsMaintenanceHost.h"
#include "platform/ui/Controls.h"

BEGIN_MESSAGE_MAP(CDlgSetModel, CDlgMaintenanceBase)
  ON_MESSAGE(WM_COMM_MODELSETTING_ANSWER, &CDlgSetModel::OnModelAnswer)
END_MESSAGE_MAP()

namespace {

constexpr DWORD kCountryItem = 0x100003E3u;  // 995: "995S/%d/"
constexpr int kPlaceRefused = 0x4402;
constexpr int kPlaceAnswer = 0x4403;
constexpr int kPlaceCountry = 0x4404;
constexpr int kModelRefused = 151;
constexpr int kModelNoAnswer = 156;

// Indexes 1, 4 and 14 are not offered.
constexpr std::array<CDlgSetModel::SVariant, 24> kVariants = {{
    {12433, 0},  {12435, 2},  {12436, 3},  {12442, 5},  {12444, 6},  {12443, 7},  {12440, 8},  {12454, 9},
    {12458, 10}, {12445, 11}, {12448, 12}, {12438, 13}, {12451, 15}, {12446, 16}, {12449, 17}, {12450, 18},
    {12459, 19}, {12452, 20}, {12456, 21}, {12457, 22}, {12460, 23}, {12461, 24}, {12462, 25}, {12463, 26},
}};

struct SCountry {
  int model;
  int code;
};
constexpr SCountry kCountries[] = {{8, 2}, {9, 1}, {11, 3}, {16, 4}};

}  // namespace

const std::array<CDlgSetModel::SVariant, 24>& CDlgSetModel::Variants() { return kVariants; }

int CDlgSetModel::CountryCode(int model) {
  for (const SCountry& c : kCountries)
    if (c.model == model) return c.code;
  return 0;
}

CDlgSetModel::CDlgSetModel(CWnd* parent) : CDlgMaintenanceBase(kTemplateId, parent) {}

std::string CDlgSetModel::NameOf(int model) const {
  for (const SVariant& v : kVariants)
    if (v.model == model) return AppText(v.text);
  return std::string();
}

BOOL CDlgSetModel::OnInitDialog() {
  CDlgMaintenanceBase::OnInitDialog();
  CClsMaintenanceHost* host = Host();
  const bool country = m_countryMode == 1;
  if (country) {
    ApplyTexts({{0, 12471}, {IDOK, 12482}, {IDCANCEL, 12483}, {kHelp, 12484}, {kCurrentLabel, 12472},
                {kNewLabel, 12473}});
  } else {
    ApplyTexts({{0, 12430}, {IDOK, 12464}, {IDCANCEL, 12465}, {kHelp, 12466}, {kCurrentLabel, 12431},
                {kNewLabel, 12432}});
  }
  ApplyFont();
  if (CWnd* help = GetDlgItem(kHelp)) help->EnableWindow(country ? TRUE : FALSE);
  if (CWnd* list = GetDlgItem(kList)) list->ShowWindow(country ? SW_HIDE : SW_SHOW);
  if (CWnd* label = GetDlgItem(kNewName)) label->ShowWindow(country ? SW_SHOW : SW_HIDE);

  auto* list = dynamic_cast<CComboBox*>(GetDlgItem(kList));
  for (std::size_t i = 0; i < kVariants.size(); ++i) {
    const std::string name = AppText(kVariants[i].text);
    m_models.Add(name, kVariants[i].model);
    m_positions.Add(name, static_cast<int>(i));
    if (list != nullptr) list->AddString(name.c_str());
  }
  m_pbxModel = host != nullptr ? host->GetPbxIdentity().GetModel() : CClsPbxIdentity::kNone;
  m_currentName = NameOf(m_pbxModel);
  SetDlgItemText(kCurrent, m_currentName.c_str());
  const int model = host != nullptr ? host->GetModel() : 0;
  const std::string own = NameOf(model);
  int position = 0;
  if (!own.empty()) m_positions.LookupByName(own, position);
  if (list != nullptr) list->SetCurSel(position);
  SetDlgItemText(kNewName, own.c_str());
  CenterInArea();
  return TRUE;
}

BOOL CDlgSetModel::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == kHelp && HIWORD(wParam) == BN_CLICKED) {
    OnHelpInfo(nullptr);
    return TRUE;
  }
  return CDlgMaintenanceBase::OnCommand(wParam, lParam);
}

void CDlgSetModel::OnOK() {
  if (m_busy) return;
  CClsMaintenanceHost* host = Host();
  if (host == nullptr) return;
  std::string chosen;
  if (m_countryMode == 1) {
    chosen = NameOf(host->GetModel());
  } else if (auto* list = dynamic_cast<CComboBox*>(GetDlgItem(kList))) {
    const int position = list->GetCurSel();
    if (position >= 0) list->GetLBText(position, chosen);
  }
  if (chosen == m_currentName) {
    EndDialog(kMaintDone);  // the PBX has that variant already
    return;
  }
  if (m_countryMode == 1) {
    SetCountry();
  } else {
    SetModel(chosen);
  }
}

void CDlgSetModel::SetModel(const std::string& chosen) {
  const std::string question = AppText(12468) + "\n" + AppText(12469) + "\n" + AppText(12470);
  if (Message(32, 4, question) != IDYES) return;
  int model = 0;
  if (!m_models.LookupByName(chosen, model)) return;
  ShowWindow(SW_HIDE);
  CClsCommunication& comm = Host()->GetCommunication();
  m_busy = comm.DemandModelSetting(m_hWnd, static_cast<BYTE>(model)) != 0;
  if (!m_busy) {
    comm.CommWinHandleClear();
    EndWithCommFailure(0, kPlaceRefused);
  }
}

void CDlgSetModel::SetCountry() {
  CClsMaintenanceHost* host = Host();
  const int code = CountryCode(host->GetModel());
  if (code == 0) {
    // The menu is offered for the connected PBX's variant; a console of a variant without a
    // country code has nothing to send.
    Message(16, 0, AppText(12485), "012F4404");
    EndDialog(kMaintDone);
    return;
  }
  const CClsItemIdList list{kCountryItem};
  const std::int32_t block = code;
  ShowWindow(SW_HIDE);
  CClsSystemData& data = host->GetDataManager();
  data.SetInteractive(0);
  const int written = data.WriteItems(list, &block, TRUE);
  data.SetInteractive(1);
  int result = 0;
  int place = 0;
  const bool hadError = data.TakeLastError(result, place) != FALSE;
  m_commResult = result;
  m_commPlace = kPlaceCountry;
  if (written == kDataDone) {
    // The PBX restarts with its new country: the console goes back to idle.
    host->GetCommunication().DemandDisConnect(m_hWnd, 0);
    host->SetMode(2);
    EndDialog(kMaintDone);
  } else if (written == kDataCommFailed) {
    EndDialog(kMaintCommFailed);
  } else {
    Message(16, 0, AppText(12485), hadError ? CodeOf("00%02X4404", result) : std::string("012F4404"));
    EndDialog(kMaintDone);
  }
}

LRESULT CDlgSetModel::OnModelAnswer(WPARAM, LPARAM) {
  if (!m_busy) return 0;
  m_busy = false;
  CClsMaintenanceHost* host = Host();
  CClsCommunication& comm = host->GetCommunication();
  comm.CommWinHandleClear();
  int result = 0;
  comm.AnswerModelSetting(result);
  SetCursor(LoadStandardCursor(IDC_ARROW));
  result = std::abs(result);
  if (result == 0) {
    comm.DemandDisConnect(m_hWnd, 0);
    host->SetMode(2);
    EndDialog(kMaintDone);
  } else if (result == kModelNoAnswer || result == COMM_ERR_COMMUNICATION) {
    EndWithCommFailure(result, kPlaceAnswer);
  } else {
    Message(16, 0, AppText(12467), CodeOf("00%02X4403", result));
    EndDialog(kMaintFailed);
  }
  return 0;
}

BOOL CDlgSetModel::OnHelpInfo(HELPINFO*) {
  if (m_countryMode == 1)
    if (CClsMaintenanceHost* host = Host()) host->ShowHelp(kHelpId);
  return TRUE;
}
