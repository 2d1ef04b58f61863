// The PF button dialog of the flexible buttons screen: the dial string of one PF button.
#pragma once

#include <memory>

#include "console/core/ui/EditCtrlEx.h"
#include "console/core/ui/IconButton.h"
#include "console/screens/extension/ExtFlexibleRecords.h"
#include "platform/ui/Dialog.h"

class CDlgExtFlexiblePF : public CDialog {
 public:
  static constexpr UINT kTemplateId = 163;
  static constexpr int kPrompt = 1142;
  static constexpr int kEdit = 1148;
  static constexpr int kHelpButton = 1012;
  static constexpr int kHelpId = 2006;

  explicit CDlgExtFlexiblePF(CWnd* parent = nullptr);
  ~CDlgExtFlexiblePF() override;

  void SetRequest(const FlexPFAssignRequest& request);
  const FlexPFAssignRequest& GetRequest() const { return m_request; }

  BOOL OnInitDialog() override;
  // An empty text is a button that is not stored; a dial string is checked first.
  void OnOK() override;
  BOOL PreTranslateMessage(MSG* msg) override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnHelpButton();
  DECLARE_MESSAGE_MAP()

 private:
  FlexPFAssignRequest m_request;
  CIconButton m_ok;
  CIconButton m_cancel;
  CIconButton m_help;
  CEditCtrlEx m_edit;
  std::unique_ptr<CFont> m_font;
};
