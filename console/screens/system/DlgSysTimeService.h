// The time service table dialog: for each day and each switch point (day start, night start,
// lunch start, lunch end) whether it is set, its half of the day and its time on the 12-hour
// clock. It edits the time service screen's table in place: OK writes the grid back, Cancel
// leaves the table as it was. A switch point's three cells are copied and pasted together.
#pragma once

#include <memory>

#include "console/screens/system/TimeServiceChart.h"
#include "console/shell/GridCtrlEx.h"
#include "platform/ui/Dialog.h"

class CFont;

class CDlgSysTimeService : public CDialog {
 public:
  static constexpr UINT kTemplateId = 153;
  static constexpr int kGridId = 100;
  static constexpr int kHelpId = 2001;
  // The table id of the grid's row records: a record of another grid is never pasted here.
  static constexpr int kTableId = 153;
  static constexpr const char* kInvalidInputCode = "01204B01";

  explicit CDlgSysTimeService(CWnd* parent = nullptr);
  ~CDlgSysTimeService() override;
  void SetTable(STimeServiceTable* table) { m_table = table; }
  CGridCtrlEx& Grid() { return *m_grid; }

  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL PreTranslateMessage(MSG* msg) override;

  // The half-day and time cells of point k on day d follow its check box.
  void ApplyPointState(int day, int point);

 protected:
  void OnGridEndEdit(NMHDR* header, LRESULT* result);
  void OnGridTabNext(NMHDR* header, LRESULT* result);
  void OnGridTabPrev(NMHDR* header, LRESULT* result);
  void OnGridRowPasted(NMHDR* header, LRESULT* result);
  void OnGridInvalidInput(NMHDR* header, LRESULT* result);
  LRESULT OnActivate(WPARAM wParam, LPARAM lParam);
  void OnHelpButton();

 private:
  void ClearCopyMark();

  STimeServiceTable* m_table = nullptr;
  std::unique_ptr<CGridCtrlEx> m_grid;
  std::unique_ptr<CFont> m_font;

  DECLARE_MESSAGE_MAP()
};
