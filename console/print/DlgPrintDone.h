// The print progress dialog (228): shown while a print runs, with no way to cancel it. Its first
// timer runs the whole print (the print driver of Print All with the selection dialog, else the
// one of Print for the screen); its second closes it.
#pragma once

#include <memory>

#include "platform/ui/Dialog.h"

class CClsPrintJob;
class CDlgPrintSelect;
class CPrinterDC;

class CDlgPrintDone : public CDialog {
 public:
  static constexpr UINT kTemplateId = 228;
  static constexpr int kText = 1152;
  static constexpr UINT_PTR kPrintTimer = 1;
  static constexpr UINT_PTR kCloseTimer = 2;
  static constexpr UINT kTimerMs = 100;

  // screenId 0 with a selection dialog for Print All.
  CDlgPrintDone(CClsPrintJob& job, CPrinterDC& dc, int screenId, const CDlgPrintSelect* select, CWnd* parent = nullptr);
  ~CDlgPrintDone() override;

  BOOL OnInitDialog() override;
  // Enter and Esc do not end it: it ends when the print has.
  void OnOK() override {}
  void OnCancel() override {}

 protected:
  void OnTimer(UINT_PTR id) override;
  void OnDestroy() override;
  DECLARE_MESSAGE_MAP()

 private:
  CClsPrintJob* m_pJob;
  CPrinterDC* m_pDC;
  int m_nScreenId;
  const CDlgPrintSelect* m_pSelect;
  std::unique_ptr<CFont> m_font;
  int m_serial = 0;
};
