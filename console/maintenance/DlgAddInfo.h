// Additional Information: program 992 (item 0x100003E0), ten 16-bit flag words, as ten grid rows
// of sixteen check boxes (column 1 bit 15 down to column 16 bit 0). It reads and writes the item
// through the system data manager, so it works on the PBX online and on the document offline.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "console/core/ui/IconButton.h"
#include "console/maintenance/DlgMaintenanceBase.h"

class CGridCtrlEx;

class CDlgAddInfo : public CDlgMaintenanceBase {
 public:
  static constexpr UINT kTemplateId = 171;
  static constexpr int kGrid = 100;
  static constexpr int kOk = 1007;
  static constexpr int kCancel = 1008;
  static constexpr int kApply = 1006;
  static constexpr DWORD kItem = 0x100003E0u;
  using SBlock = std::array<std::int32_t, 10>;

  explicit CDlgAddInfo(CWnd* parent = nullptr);
  ~CDlgAddInfo() override;

  CGridCtrlEx& Grid() { return *m_grid; }
  const SBlock& GetLoaded() const { return m_loaded; }

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 protected:
  void OnGridTabNext(NMHDR* header, LRESULT* result);
  void OnGridTabPrev(NMHDR* header, LRESULT* result);
  DECLARE_MESSAGE_MAP()

 private:
  void BuildGrid();
  // The grid into the edit block; true when it differs from what was loaded.
  bool Collect();
  // 1 written, 2 failed (reported by the manager), 3 communication failure.
  int Save();
  void OnApply();

  std::unique_ptr<CGridCtrlEx> m_grid;
  std::array<CIconButton, 3> m_buttons;
  SBlock m_edit{};
  SBlock m_loaded{};
};
