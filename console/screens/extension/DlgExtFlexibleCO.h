// The CO button dialog of the flexible buttons screen: the assignment kind of one flexible CO
// button or of the message button, with the number, extension or dial string the kind needs.
#pragma once

#include <memory>
#include <string>

#include "console/core/ClsNameNumberMap.h"
#include "console/core/ui/EditCtrlEx.h"
#include "console/core/ui/IconButton.h"
#include "console/screens/extension/ExtFlexibleRecords.h"
#include "platform/ui/Dialog.h"

class CDlgExtFlexibleCO : public CDialog {
 public:
  static constexpr UINT kTemplateId = 162;
  static constexpr int kKindList = 1143;
  static constexpr int kPrompt = 1142;
  static constexpr int kEdit = 1144;
  static constexpr int kChoiceList = 1145;
  static constexpr int kHelpButton = 1146;
  static constexpr int kHelpIdCO = 2005;
  static constexpr int kHelpIdMessage = 2007;
  // Digits, '*', '#', 'P', 'F', '[' and ']'.
  static constexpr UINT kDialMask = 813;

  explicit CDlgExtFlexibleCO(CWnd* parent = nullptr);
  ~CDlgExtFlexibleCO() override;

  // Copies the request in (button 0: the message button) and builds the extension lists from it.
  void SetRequest(const FlexAssignRequest& request);
  // The request as OK left it.
  const FlexAssignRequest& GetRequest() const { return m_request; }

  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL PreTranslateMessage(MSG* msg) override;

  // The kind of the selected entry of the kind list (0 when no entry matches).
  int SelectedKind() const;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnKindChanged();
  void OnHelpButton();
  DECLARE_MESSAGE_MAP()

 private:
  bool IsMessageButton() const { return m_request.button == 0; }
  const CClsNameNumberMap& KindList() const { return IsMessageButton() ? m_messageKinds : m_coKinds; }
  // Fills the drop-down list with the names of a map and selects `selected` (entry 0 when absent).
  void ShowChoices(UINT prompt, const CClsNameNumberMap& map, const std::string& selected);
  // The extension entry of a jack number through the jack map (empty when it has none).
  std::string ExtensionEntryOfJack(const CClsNameNumberMap& extensions, int jack) const;
  int JackOfExtensionEntry(const CClsNameNumberMap& extensions) const;
  std::string ChoiceText() const;
  // The dial string checks of OK; false (after the message) when the text is refused.
  bool TakeDialString();

  FlexAssignRequest m_request;
  CIconButton m_ok;
  CIconButton m_cancel;
  CIconButton m_help;
  CListBox m_kindList;
  CEditCtrlEx m_edit;
  CComboBox m_choices;
  std::unique_ptr<CFont> m_font;
  CClsNameNumberMap m_coKinds;
  CClsNameNumberMap m_messageKinds;
  CClsNameNumberMap m_firstNumbers;   // kind 1
  CClsNameNumberMap m_secondNumbers;  // kind 0
  CClsNameNumberMap m_firstExtensions;   // kinds 2 and 16
  CClsNameNumberMap m_secondExtensions;  // kinds 11, 12 and 15
  CClsNameNumberMap m_jacks;  // jack number -> its extension number as decimal text
};

// The dial string check of the CO and PF dialogs: cleans the text in place (dial characters only,
// at most 24, upper case) and returns 0 when it is accepted, else the text number of the refusal
// (10250 a first character '-', 'S', '[' or ']'; 10249 a '[' left open).
UINT CheckFlexDialString(std::string& text);
// A refused input: the exclamation box with OK, the text and the message code.
void ShowFlexRefusal(CWnd* parent, UINT text, const char* code);
