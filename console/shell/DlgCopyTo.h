// The copy-to dialog: copy what the screen shows (a CO line, a day, a jack's buttons, a console's
// keys) to chosen rows, lines or days. One or two steps: an optional first list chooses what is
// copied (one entry or several), the target list chooses where to; OK asks the question of the
// shape and ends with the chosen targets. The dialog only chooses: the screen copies in its own
// buffer (CItemBuffer::CopyRecord), so nothing is written before OK or Apply.
//
// A screen declares the shape of its template and texts and hands the entries over:
//
//   constexpr SCopyToShape kCoCopy = {.templateId = 192, .prompt = 1155, .targetList = 1156,
//                                     .okText = 11269, .cancelText = 11270, .question = 11271};
//   CDlgCopyTo dialog(kCoCopy, this);
//   dialog.SetCaption(AppFormat(11104, line));
//   dialog.SetTargets({{AppFormat(11268, 1), 1}, {AppFormat(11268, 3), 3}});
//   if (RunModalDialog(dialog, helpId) == IDOK)
//     for (int to : dialog.ChosenTargets()) ...   // the targets' numbers, in list order
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Dialog.h"

class CIconButton;

// The controls of a copy dialog's template and its texts (0: the template's own).
struct SCopyToShape {
  UINT templateId = 0;
  int prompt = 0;           // the static that says what to choose
  int targetList = 0;       // the list of targets (several can be chosen)
  int firstList = 0;        // the list of the first step (0: one step only; it may be targetList)
  int back = 0;             // "< Back" and "Next >" of a two-step dialog
  int next = 0;
  BOOL firstMultiple = FALSE;   // the first step chooses several entries (else one)
  BOOL firstAllChosen = FALSE;  // the first step starts with all entries chosen (else the first)
  UINT firstPrompt = 0;
  UINT targetPrompt = 0;
  UINT okText = 0;
  UINT cancelText = 0;
  UINT backText = 0;
  UINT nextText = 0;
  UINT question = 0;        // asked on OK (Yes, No); No keeps the dialog with its choice
  UINT done = 0;            // shown once the dialog is hidden, after Yes (information)
};

// A target: its list text and the number it stands for (a line, a day, a jack index ...).
struct SCopyTarget {
  std::string text;
  int number = 0;
};

class CDlgCopyTo : public CDialog {
 public:
  CDlgCopyTo(const SCopyToShape& shape, CWnd* parent = nullptr);
  ~CDlgCopyTo() override;

  void SetCaption(const std::string& caption) { m_caption = caption; }
  // The first step's entries (a two-step dialog).
  void SetFirstEntries(std::vector<std::string> entries) { m_firstEntries = std::move(entries); }
  // The targets; for a two-step dialog they may follow what the first step chose.
  void SetTargets(std::vector<SCopyTarget> targets) { m_targets = std::move(targets); }
  void SetTargetsOf(std::function<std::vector<SCopyTarget>(const std::vector<int>& chosen)> targets) {
    m_targetsOf = std::move(targets);
  }
  // Targets chosen when the dialog opens (indexes into the target list).
  void SetPreselected(std::vector<int> indexes) { m_preselected = std::move(indexes); }

  // After IDOK: the first step's chosen entries (ascending) and the chosen targets' numbers in
  // list order.
  const std::vector<int>& ChosenEntries() const { return m_chosenEntries; }
  const std::vector<int>& ChosenTargets() const { return m_chosenTargets; }
  int Step() const { return m_step; }

  BOOL OnInitDialog() override;
  // The last step: asks, and on Yes ends with the chosen targets.
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  // Enter on a button presses it; Enter on a list goes on (Next, or OK) when something is chosen.
  BOOL PreTranslateMessage(MSG* msg) override;
  void Back();
  void Next();

 protected:
  // The first step's choice, when Next goes on with it (a screen marks what is to be copied).
  virtual void OnFirstChosen(const std::vector<int>& chosen) { (void)chosen; }

 private:
  CListBox* List(int id) const;
  std::vector<int> Selection(int id) const;
  void ShowFirstStep();
  void ShowTargetStep();
  void EnableGo();
  bool TwoSteps() const { return m_shape.firstList != 0; }

  SCopyToShape m_shape;
  std::string m_caption;
  std::vector<std::string> m_firstEntries;
  std::vector<SCopyTarget> m_targets;
  std::function<std::vector<SCopyTarget>(const std::vector<int>&)> m_targetsOf;
  std::vector<int> m_preselected;
  std::vector<int> m_chosenEntries;
  std::vector<int> m_chosenTargets;
  std::unique_ptr<CFont> m_font;
  std::vector<std::unique_ptr<CIconButton>> m_buttons;
  int m_step = 1;
};
