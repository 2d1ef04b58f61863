// System > Time Service: Manual or Automatic change between the day, night and lunch modes, the
// mode in force in Manual, and the weekly switch table shown as a week chart beside the controls
// (painted only in Automatic, in the user's three mode colours).
#pragma once

#include <memory>

#include "console/core/ui/ButtonEX.h"
#include "console/core/ui/IconButton.h"
#include "console/screens/system/TimeServiceChart.h"
#include "console/shell/ViewFormBase.h"

class CGridCtrlEx;
class CBandChart;

class CViewSysTimeService : public CViewFormBase {
 public:
  static constexpr DWORD kItemChangingMode = 0x10000006;
  static constexpr DWORD kItemSwitchTable = 0x10000007;
  static constexpr DWORD kItemCurrentMode = 0x10030013;
  static constexpr COLORREF kDefaultColors[3] = {0xDBFDFC, 0xF8FAD6, 0xD7CAF9};

  CViewSysTimeService();
  ~CViewSysTimeService() override;
  const SScreenSpec* GetScreenSpec() const override;

  STimeServiceTable& Table() { return m_table; }
  COLORREF Color(int type) const { return m_colors[type - 1]; }
  void SetColor(int type, COLORREF color) {
    m_colors[type - 1] = color;
    UpdateChart();
  }
  // The chart rectangle in view pixels.
  RECT ChartRect() const { return m_chart; }
  // The periods painted now (empty in Manual).
  std::vector<SChartBand> PaintedBands() const;
  void LoadColors();
  void SaveColors();
  // The default time of a point that is not set, for a model/country index.
  static SSwitchTime DefaultTime(int point, int model);
  // Enter runs the focused button; on the radio buttons and the mode list it runs OK.
  BOOL PreTranslateMessage(MSG* msg) override;

 protected:
  void OnScreenBuilt() override;
  void OnFilled() override;
  void OnCollecting() override;
  bool ConfirmSave() override;
  void OnOK() override;
  void OnApply() override;
  int FocusRequestedControl(int id, bool atLoad) override;

  void OnManual();
  void OnAutomatic();
  void OnColorButton(UINT id);
  void OnTimeSetting();

 private:
  void SwitchMode(bool automatic);
  // The chart window paints the periods of the table in Automatic, in the mode colours.
  void UpdateChart();
  int SelectedMode() const;  // the list entry + 1, 0 without a selection
  void FillModeList();
  void SetHeaderTexts();
  LRESULT OnReloadTexts(WPARAM wParam, LPARAM lParam);
  LRESULT OnItemChanged(WPARAM wParam, LPARAM lParam);
  void ShowSwatches(bool on);
  // The id of the view's control that holds the window (itself or one of its parts), 0 for none.
  int ControlHolding(HWND window) const;
  LRESULT OnButtonFocus(WPARAM wParam, LPARAM lParam);
  void OnModeListFocus();
  void OnHeaderTabNext(NMHDR* header, LRESULT* result);
  void OnHeaderTabPrev(NMHDR* header, LRESULT* result);
  LRESULT OnScroll(WPARAM wParam, LPARAM lParam);

  STimeServiceTable m_table{};
  COLORREF m_colors[3] = {kDefaultColors[0], kDefaultColors[1], kDefaultColors[2]};
  int m_mode = 0;
  int m_model = 0;
  bool m_firstSwitch = true;
  bool m_manualWasActive = true;
  int m_rememberedSelection = 0;
  RECT m_chart{};
  std::unique_ptr<CGridCtrlEx> m_hourHeader;
  std::unique_ptr<CGridCtrlEx> m_dayHeader;
  std::unique_ptr<CBandChart> m_chartWindow;
  CIconButton m_colorButtons[3];
  CIconButton m_timeSetting;
  CButtonEX m_radios[2];

  DECLARE_MESSAGE_MAP()
  DECLARE_DYNCREATE(CViewSysTimeService)
};
