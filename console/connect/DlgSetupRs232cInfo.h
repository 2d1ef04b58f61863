// The RS-232C setup dialog (218): the RS-232C part of the port settings; OK writes the whole
// port settings file.
#pragma once

#include <memory>

#include "console/connect/ConnectRecords.h"
#include "platform/ui/Dialog.h"

class CDlgSetupRs232cInfo : public CDialog {
 public:
  static constexpr UINT kTemplateId = 218;
  explicit CDlgSetupRs232cInfo(CWnd* parent = nullptr) : CDialog(kTemplateId, parent) {}
  void SetPortSettings(SCommPortSettings* settings) { m_settings = settings; }

  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnHelpInfo(HELPINFO* info) override;

 protected:
  void OnHelpButton();
  DECLARE_MESSAGE_MAP()

 private:
  SCommPortSettings* m_settings = nullptr;
  std::unique_ptr<CFont> m_font;
};
