// Extension > Flexible Buttons: the twelve flexible CO buttons, the twelve PF buttons and the
// message button of one extension jack at a time. A button's caption names its kind and the label
// beside it the detail (a number, an extension, a dial string); the buttons open the CO and PF
// button dialogs, Copy the two-step copy dialog. The screen writes only the three button items.
#pragma once

#include <string>
#include <vector>

#include "console/core/ClsNameNumberMap.h"
#include "console/core/ui/IconButton.h"
#include "console/screens/extension/ExtFlexibleRecords.h"
#include "console/shell/ViewFormBase.h"

class CViewExtFlexible : public CViewFormBase {
 public:
  static constexpr int kScreenId = 204;
  static constexpr DWORD kItemCo = 0x10010000;
  static constexpr DWORD kItemPf = 0x10010001;
  static constexpr DWORD kItemMessage = 0x10010002;
  static constexpr int kButtons = 12;
  static constexpr int kRecord = 28;
  static constexpr int kJackCombo = 1014;
  static constexpr int kCopy = 1015;
  static constexpr int kMessageButton = 1040;
  static constexpr int kMessageLabel = 1058;
  static constexpr COLORREF kMarkGreen = 0x0000FF00;
  static constexpr COLORREF kAssignedBlue = 0x00FF0000;
  static constexpr COLORREF kFreeRed = 0x000000FF;
  static constexpr UINT kButtonCursor = 144;

  // Controls of CO button b and PF button Fb (1 to 12; 1 is the lowest).
  static constexpr int CoButton(int b) { return 1028 - b; }
  static constexpr int PfButton(int b) { return 1040 - b; }
  static int CoNumberLabel(int b) { return 32911 - b; }
  static int PfNumberLabel(int b) { return 32923 - b; }
  static int CoDetailLabel(int b);
  static int PfDetailLabel(int b) { return 1058 - b; }

  // The assignment of one shown button, as its caption and label show it and a collect stores it:
  // kind (-1 not stored), the number or jack of the kinds that have one, the dial string of kind 3.
  struct SShown {
    int kind = -1;
    int number = 0;
    std::string dial;
    bool operator==(const SShown&) const = default;
  };
  enum class EButton { Co, Pf, Message };

  CViewExtFlexible();
  ~CViewExtFlexible() override;
  const SScreenSpec* GetScreenSpec() const override { return &m_spec; }
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  // The jack shown (0 for jack 1: the record of the screen's record selector) and the number of
  // jacks offered (4 or 8).
  int CurrentJack() const { return CurrentRecord(); }
  int Jacks() const { return RecordCount(); }
  void SelectJack(int jack) { SelectRecord(jack); }
  // Button b (1 to 12; 0 the message button for EButton::Message) as shown.
  const SShown& Shown(EButton kind, int b) const;
  // Shows an assignment on a button: the caption of its kind, the detail label, the colours.
  // With the store check a kind 3 without a dial string shows as not stored.
  void ShowButton(EButton kind, int b, const SShown& value, bool storeCheck);
  // The buttons as their commands run them.
  void OpenCoButton(int b);
  void OpenPfButton(int b);
  void OpenMessageButton();
  void CopyButtons();

 protected:
  // The dialogs, one seam each: they run modally and give back the request on IDOK.
  virtual INT_PTR RunCoDialog(FlexAssignRequest& request);
  virtual INT_PTR RunPfDialog(FlexPFAssignRequest& request);
  virtual INT_PTR RunCopyDialog(FlexCopyRequest& request, std::vector<int>& targets);

  void OnScreenBuilt() override;
  void OnFilled() override;
  void OnCollecting() override;
  // The program list's keys focus their buttons (101 CO button 1, 102 and 104 F1, 103 the
  // message button; any other the jack list); the note line stays.
  int FocusRequestedControl(int id, bool atLoad) override;

 private:
  int RecordOffset(int jack, int b) const { return ((jack - 1) * kButtons + (b - 1)) * kRecord; }
  int MessageOffset(int jack) const { return (jack - 1) * kRecord; }
  CIconButton* ButtonOf(EButton kind, int b);
  int LabelOf(EButton kind, int b) const;
  SShown& ShownRef(EButton kind, int b);
  // The record of a stored button as the screen reads it.
  SShown ReadRecord(DWORD item, int offset) const;
  void WriteRecord(DWORD item, int offset, EButton kind, const SShown& value);
  void ShowJackFromBuffer();
  void CollectJack();
  void BuildMaps();
  void ApplyOwnTexts();
  std::string DetailOf(EButton kind, const SShown& value) const;
  std::string ExtensionText(const CClsNameNumberMap& map, int jack) const;
  bool KindOffered(EButton kind, int value) const;
  void FillRequest(FlexAssignRequest& request, int b);

  SScreenSpec m_spec;
  SShown m_co[kButtons];
  SShown m_pf[kButtons];
  SShown m_message;
  CIconButton m_coButtons[kButtons];
  CIconButton m_pfButtons[kButtons];
  CIconButton m_messageButton;
  CIconButton m_copyButton;
  CClsNameNumberMap m_firstNumbers;     // kind 1
  CClsNameNumberMap m_secondNumbers;    // kind 0
  CClsNameNumberMap m_firstExtensions;  // kinds 2 and 16, message kind 2; by extension number
  CClsNameNumberMap m_secondExtensions; // kinds 11, 12 and 15

  DECLARE_DYNCREATE(CViewExtFlexible)
};
