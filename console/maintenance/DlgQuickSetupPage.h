// What every Quick Setup page does: its title with the step number, its texts and fonts (the
// heading bold, the welcome line of step 1 bold and larger), Cancel offered only when the
// wizard was started from the menu, the cancel question, the end on a communication failure,
// help, and the separator line above the buttons. A page is a modal dialog of the controller,
// registered with the window manager under key 3 while it runs.
#pragma once

#include <memory>
#include <span>
#include <string>

#include "console/core/ClsTextTable.h"
#include "console/core/DefaultPlans.h"
#include "console/maintenance/DlgMaintenanceBase.h"

class CClsQuickSetup;

class CDlgQuickSetupPage : public CDlgMaintenanceBase {
 public:
  // How a page ends.
  static constexpr INT_PTR kNext = 100;
  static constexpr INT_PTR kBack = 101;
  static constexpr INT_PTR kFinish = 102;
  static constexpr INT_PTR kRestarted = 200;  // the country page restarted the PBX or gave up
  static constexpr INT_PTR kCancelled = 2;
  // Controls of the pages.
  static constexpr int kBackButton = 1083;
  static constexpr int kNextButton = 1084;
  static constexpr int kCancelButton = 1287;
  static constexpr int kHelpButton = 1012;
  static constexpr int kWelcome = 1306;
  static constexpr int kWindowKey = 3;

  CDlgQuickSetupPage(UINT templateId, CClsQuickSetup& setup, int step, int helpId);
  ~CDlgQuickSetupPage() override;

  // 1: started from the menu, Cancel and the close box offered; 0: neither.
  void SetStartedFromMenu(int flag) { m_startedFromMenu = flag; }
  int IsStartedFromMenu() const { return m_startedFromMenu; }
  int GetStep() const { return m_step; }
  int GetHelpId() const { return m_helpId; }

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  BOOL OnHelpInfo(HELPINFO* info) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnPaint() override;

  // One text of a page: the control (0 none) and its text number.
  struct SPageText {
    int control;
    UINT text;
  };

 protected:
  // The page's texts and its heading (drawn bold; 0 for none).
  virtual std::span<const SPageText> Texts() const = 0;
  virtual int Heading() const { return 0; }
  virtual void OnBack() { EndDialog(kBack); }
  virtual void OnNext() { EndDialog(kNext); }
  // A communication failure reached the page: it ends as cancelled, without the question.
  virtual LRESULT OnCommError(WPARAM wParam, LPARAM lParam);

  // The console's model/country index.
  int Model() const;
  // The default numbering plans of the console's model; false after the failure was shown
  // (text 13090 with "0101<site>01" when the file cannot be opened, "0102<site>02" when it holds
  // no count, "0102<site>03" when the console's plans cannot be read from it). The page then
  // ends as cancelled.
  bool ReadPlans(int site, PlanRecords& plans);
  void EnableControl(int id, bool enable);

  QWidget* CreateWidget(const CREATESTRUCT& cs, QWidget* parentWidget) override;

  CClsQuickSetup& m_setup;
  DECLARE_MESSAGE_MAP()

 private:
  int m_step;
  int m_helpId;
  int m_startedFromMenu = 0;
  std::unique_ptr<CFont> m_bold;
  std::unique_ptr<CFont> m_welcome;
};
