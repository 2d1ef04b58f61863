// Hidden Programming: the 35 hidden programs of the system data on two pages of a tab control,
// one grid each, as HiddenProgramTable lists them. A row is edited and taken back only while its
// selection check is on; the selections outlive the dialog in the selection file (one line
// "key;state" per row key "ID_SYSDATA_" + program number). The programs are read and written
// through the system data manager, so the dialog works online and offline alike.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "console/core/ClsNameNumberMap.h"
#include "console/core/ui/IconButton.h"
#include "console/maintenance/ClsHiddenSelection.h"
#include "console/maintenance/DlgMaintenanceBase.h"
#include "console/maintenance/HiddenProgramTable.h"

class CGridCtrlEx;

class CDlgHiddenProg : public CDlgMaintenanceBase {
 public:
  static constexpr UINT kTemplateId = 170;
  static constexpr int kOk = 1007;
  static constexpr int kCancel = 1008;
  static constexpr int kApply = 1006;
  static constexpr int kTab = 1206;
  static constexpr int kFirstGrid = 100;
  static constexpr int kSecondGrid = 101;
  static constexpr COLORREF kGrey = RGB(192, 192, 192);
  using SBuffer = std::array<BYTE, kHiddenBufferSize>;

  // Loads the selection file.
  explicit CDlgHiddenProg(CWnd* parent = nullptr);
  ~CDlgHiddenProg() override;

  CGridCtrlEx& Grid(int page) { return page == 0 ? *m_first : *m_second; }
  const SBuffer& GetBuffer() const { return m_buffer; }
  const std::map<std::string, int>& GetSelection() const { return m_selection.States(); }
  // The grid column of a row's value.
  static int ValueColumn(int page) { return page == 0 ? 2 : 3; }

  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 protected:
  void OnTabChange(NMHDR* header, LRESULT* result);
  void OnGridTabNext(NMHDR* header, LRESULT* result);
  void OnGridTabPrev(NMHDR* header, LRESULT* result);
  void OnEndEdit(NMHDR* header, LRESULT* result);
  DECLARE_MESSAGE_MAP()

 private:
  // False when the file cannot be written (reported here).
  bool SaveSelection();
  void CreateGrid(CGridCtrlEx& grid, int page);
  bool ReadPrograms();
  // 1 written, 2 failed, 3 communication failure.
  int WritePrograms();
  void SetTexts();
  void BuildOptions(const SHiddenRow& row);
  void FillGrids();
  void ShowRow(const SHiddenRow& row);
  void ShowProgram(int program);
  // True when the buffer then differs from the loaded copy.
  bool CollectValues();
  // The first selected number row out of its range, nullptr when all are in range.
  const SHiddenRow* FirstOutOfRange() const;
  void RefuseOutOfRange(const SHiddenRow& row);
  void ShowPage(int page);
  bool Selected(int program) const;
  bool Plain(const SHiddenRow& row) const;
  std::string NameOf(const SHiddenRow& row, std::int32_t value) const;
  std::int32_t ValueAt(int offset) const;
  void SetValueAt(int offset, std::int32_t value);

  void OnOkButton();
  void OnApplyButton();
  void OnCancelButton();

  SBuffer m_buffer{};
  SBuffer m_loaded{};
  CClsHiddenSelection m_selection;
  std::unique_ptr<CGridCtrlEx> m_first;
  std::unique_ptr<CGridCtrlEx> m_second;
  std::array<CIconButton, 3> m_buttons;
  std::array<CClsNameNumberMap, kHiddenMapSlots> m_maps;
  std::array<std::vector<std::string>, kHiddenMapSlots> m_options;
};
