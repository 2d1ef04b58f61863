// The time service table dialog: for each day and each switch point (day start, night start,
// lunch start, lunch end) whether it is set, its half of the day and its time on the 12-hour
// clock. It edits the time service screen's table in place: OK writes the grid back, Cancel
// leaves the table as it was.
#pragma once

#include "console/screens/system/TimeServiceChart.h"
#include "platform/grid/GridCtrl.h"
#include "platform/ui/Dialog.h"

class CDlgSysTimeService : public CDialog {
 public:
  static constexpr UINT kTemplateId = 153;
  static constexpr int kGridId = 100;
  explicit CDlgSysTimeService(CWnd* parent = nullptr);
  void SetTable(STimeServiceTable* table) { m_table = table; }
  CGridCtrl& Grid() { return m_grid; }

  BOOL OnInitDialog() override;
  void OnOK() override;

  // The half-day and time cells of point k on day d follow its check box.
  void ApplyPointState(int day, int point);

 protected:
  void OnGridEndEdit(NMHDR* header, LRESULT* result);
  void OnGridTabNext(NMHDR* header, LRESULT* result);
  void OnGridTabPrev(NMHDR* header, LRESULT* result);
  void OnHelpButton();

 private:
  STimeServiceTable* m_table = nullptr;
  CGridCtrl m_grid;

  DECLARE_MESSAGE_MAP()
};
