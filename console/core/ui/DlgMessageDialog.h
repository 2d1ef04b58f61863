// The console's one modal message box: icon, button set and default button, a language text and,
// for failures, a message code shown under the text and appended to MsgDlgCode.log.
#pragma once

#include <memory>
#include <string>

#include "platform/ui/Dialog.h"

constexpr UINT WM_MSGDLG_SETDEFBUTTON = WM_USER + 500;

class CDlgMessageDialog : public CDialog {
 public:
  static constexpr UINT kTemplateId = 132;
  static constexpr int kButtonFirst = 1007;
  static constexpr int kButtonSecond = 1006;
  static constexpr int kButtonThird = 1008;
  static constexpr int kText = 1009;
  static constexpr int kIcon = 1010;

  // Icon kinds.
  static constexpr int kIconNone = 0;
  static constexpr int kIconStop = 16;
  static constexpr int kIconQuestion = 32;
  static constexpr int kIconExclamation = 48;
  static constexpr int kIconInformation = 64;

  explicit CDlgMessageDialog(CWnd* parent = nullptr);
  ~CDlgMessageDialog() override;

  void SetCaption(const std::string& caption) { m_caption = caption; }
  // Button sets: 0 OK; 1 OK, Cancel; 3 Yes, No, Cancel; 4 Yes, No; 300 one button (result 8).
  // Default button 0 to 2. Returns 0.
  int SetStyle(int icon, int buttonSet, int defaultButton);
  void SetText(const std::string& text);
  // n > 0 fixes the line count and turns automatic counting off.
  void SetLineCount(int n);
  // Shows the code two lines under the text as "(<code>H)" and appends it to the message log.
  void SetCodedText(const std::string& code);

  const std::string& GetCaption() const { return m_caption; }
  const std::string& GetText() const { return m_text; }
  int GetLineCount() const { return m_lineCount; }

  // The result of each of the three buttons for a button set (first, second, third).
  static INT_PTR ButtonResult(int buttonSet, int button);
  // The icon resource of an icon kind (0 when none).
  static UINT IconResource(int iconKind);

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnFirst();
  void OnSecond();
  void OnThird();
  LRESULT OnSetDefButton(WPARAM wParam, LPARAM lParam);

  DECLARE_MESSAGE_MAP()

 private:
  void CountLines();
  int ButtonCount() const;

  std::string m_caption;
  std::string m_text;
  int m_iconKind = 0;
  int m_buttonSet = 0;
  int m_defaultButton = 0;
  int m_lineCount = 0;
  bool m_autoLineCount = true;
  std::unique_ptr<CFont> m_font;
  int m_serial = 0;
};
