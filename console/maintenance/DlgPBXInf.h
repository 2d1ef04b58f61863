// PBX Information: the connected PBX's model, firmware and ROM versions as the console knows
// them, and the firmware detail text read from the PBX (program 996).
#pragma once

#include <string>

#include "console/maintenance/DlgMaintenanceBase.h"

class CDlgPBXInf : public CDlgMaintenanceBase {
 public:
  static constexpr UINT kTemplateId = 106;
  static constexpr int kOk = 1007;
  static constexpr int kModelLabel = 1016;
  static constexpr int kFirmwareLabel = 1303;
  static constexpr int kRomLabel = 1304;
  static constexpr int kDetailLabel = 1305;
  static constexpr int kModel = 1017;
  static constexpr int kFirmware = 1019;
  static constexpr int kRom = 1020;
  static constexpr int kDetail = 1021;
  static constexpr DWORD kItem = 0x100003E4u;
  static constexpr int kPlace = 0xA501;

  explicit CDlgPBXInf(CWnd* parent = nullptr);
  // The name text of a model/country index (0 to 26), 0 for another.
  static UINT ModelText(int model);

  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
};
