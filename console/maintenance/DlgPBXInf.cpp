// The PBX information dialog.
#include "console/maintenance/DlgPBXInf.h"

#include <array>
#include <cstring>

#include "console/core/AppTexts.h"
#include "console/core/ClsItemIdList.h"
#include "console/core/ClsPbxIdentity.h"
#include "console/core/ClsSystemData.h"
#include "console/maintenance/ClsMaintenanceHost.h"

namespace {

// By model/country index 0 to 26.
constexpr std::array<UINT, 27> kModelTexts = {12979, 12980, 12981, 12982, 12983, 12987, 12989, 12988, 12986,
                                              12985, 13000, 12990, 12992, 12984, 12997, 12995, 12991, 12993,
                                              12994, 13001, 12996, 12998, 12999, 13002, 13003, 13004, 13005};

}  // namespace

CDlgPBXInf::CDlgPBXInf(CWnd* parent) : CDlgMaintenanceBase(kTemplateId, parent) {}

UINT CDlgPBXInf::ModelText(int model) {
  return model >= 0 && model < static_cast<int>(kModelTexts.size()) ? kModelTexts[static_cast<std::size_t>(model)] : 0;
}

BOOL CDlgPBXInf::OnInitDialog() {
  CDlgMaintenanceBase::OnInitDialog();
  CenterInArea();
  CClsMaintenanceHost* host = Host();
  if (host == nullptr || !ItemSizesAre({{kItem, 16}})) {
    EndDialog(kMaintFailed);
    return TRUE;
  }
  char detail[17] = {};
  CClsSystemData& data = host->GetDataManager();
  const CClsItemIdList list{kItem};
  const int read = data.ReadItems(list, detail, TRUE);
  int result = 0;
  int place = 0;
  if (data.TakeLastError(result, place)) {
    m_commResult = result;
    m_commPlace = kPlace;
  }
  if (read != kDataDone) {
    EndDialog(read == kDataCommFailed ? kMaintCommFailed : kMaintFailed);
    return TRUE;
  }
  ApplyFont();
  ApplyTexts({{0, 12974}, {kOk, 13007}, {kModelLabel, 12975}, {kFirmwareLabel, 12976}, {kRomLabel, 12977},
              {kDetailLabel, 12978}});
  const CClsPbxIdentity& identity = host->GetPbxIdentity();
  const UINT model = ModelText(identity.GetModel());
  SetDlgItemText(kModel, AppText(model != 0 ? model : 12975).c_str());
  const char* firmware = identity.GetFirmwareVersion();
  SetDlgItemText(kFirmware, AppFormat(13006, firmware != nullptr ? firmware : "").c_str());
  const char* rom = identity.GetRomVersion();
  SetDlgItemText(kRom, rom != nullptr ? rom : "");
  SetDlgItemText(kDetail, std::string(detail, strnlen(detail, 16)).c_str());
  return TRUE;
}

BOOL CDlgPBXInf::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == kOk && HIWORD(wParam) == BN_CLICKED) {
    EndDialog(IDOK);
    return TRUE;
  }
  return CDlgMaintenanceBase::OnCommand(wParam, lParam);
}
