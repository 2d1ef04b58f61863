// The DSS console's two key dialogs: the key dialog chooses a key's kind with its one-touch
// number or extension and writes the key record of the screen when closed with OK; the PF
// dialog edits the one-touch number of a PF key.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/Dialog.h"

class CViewExtDSS;

class CDlgExtDss : public CDialog {
 public:
  static constexpr UINT kTemplateId = 148;
  static constexpr int kKindList = 1150;
  static constexpr int kEdit = 1151;
  static constexpr int kPrompt = 1152;
  static constexpr int kJackList = 1082;
  static constexpr int kHelpId = 2009;

  CDlgExtDss(CViewExtDSS& view, int key, CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnHelpInfo(HELPINFO* info) override;

  // The kinds offered, in list order.
  const std::vector<int>& Kinds() const { return m_kinds; }
  void SelectKind(int kind);

 private:
  int ChosenKind() const;
  void ShowForKind();

  CViewExtDSS& m_view;
  int m_key;
  std::vector<int> m_kinds;
  bool m_jacksFilled = false;
};

class CDlgExtDssPF : public CDialog {
 public:
  static constexpr UINT kTemplateId = 152;
  static constexpr int kEdit = 1151;
  static constexpr int kHelpId = 2010;

  explicit CDlgExtDssPF(CWnd* parent = nullptr);
  void SetCaption(const std::string& caption) { m_caption = caption; }
  void SetOneTouch(const std::string& text) { m_text = text; }
  std::string GetOneTouch() const { return m_text; }
  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnHelpInfo(HELPINFO* info) override;

 private:
  std::string m_caption;
  std::string m_text;
};

// The message of a refused one-touch number (the flags of the dial-string cleaning) as text and
// message code numbers; 0 when the cleaned text is accepted.
struct SOneTouchRefusal {
  UINT text;
  const char* code;
};
SOneTouchRefusal CheckOneTouch(std::string& text, bool keyDialog);
