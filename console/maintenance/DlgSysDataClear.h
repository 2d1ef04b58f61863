// System Data Clear: the user clears all of the PBX's system data or chosen areas of it; the
// choice is written as the one command item 0x100003E7 (program 999), which the data-setting
// dialog sends as "999A//" or one line per chosen area.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "console/core/ui/IconButton.h"
#include "console/maintenance/DlgMaintenanceBase.h"

class CDlgSysDataClear : public CDlgMaintenanceBase {
 public:
  static constexpr UINT kTemplateId = 168;
  static constexpr int kOk = 1007;
  static constexpr int kCancel = 1008;
  static constexpr int kHelp = 1012;
  static constexpr int kPrompt = 1013;
  static constexpr int kAll = 1014;
  static constexpr int kCustom = 1015;
  static constexpr int kSystem = 1017;
  static constexpr int kCo = 1018;
  static constexpr int kExtension = 1019;
  static constexpr int kDss = 1020;
  static constexpr int kSpeedDial = 1022;
  static constexpr int kHelpId = 4204;
  static constexpr int kPlace = 0x4903;

  // The clear block: all, System, CO, Extension, DSS Console, the sixth area (never set here),
  // System Speed Dial; each 0 or 1.
  using SBlock = std::array<std::int32_t, 7>;

  explicit CDlgSysDataClear(CWnd* parent = nullptr);
  const SBlock& GetBlock() const { return m_block; }

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  BOOL OnHelpInfo(HELPINFO* info) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  void ChooseAll();
  void ChooseCustom();
  void OnAreaBox(int control);
  void EnableOk();
  void Clear();

  SBlock m_block{1, 0, 0, 0, 0, 0, 0};
  std::array<CIconButton, 3> m_buttons;
};
