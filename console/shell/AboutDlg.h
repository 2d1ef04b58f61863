// The About box: title, version, model and notice; and, for an installer online with no screen
// open, the hidden service keywords typed with Ctrl and Alt held.
#pragma once

#include <memory>
#include <string>

#include "platform/ui/Dialog.h"

class CAboutDlg : public CDialog {
 public:
  static constexpr int kTitle = 1017;
  static constexpr int kVersion = 1015;
  static constexpr int kModel = 1016;
  static constexpr int kNotice = 1288;

  explicit CAboutDlg(CWnd* parent = nullptr);
  ~CAboutDlg() override;

  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* msg) override;

  // The keyword collector, apart from the keyboard: a key went down (capital: the key gives a
  // capital letter; alt: Alt is held) with `screensOpen` screens open.
  void OnKeyDown(UINT vk, bool capital, bool alt, int screensOpen);
  // A key went up; returns the message posted (0 for none).
  UINT OnKeyUp(UINT vk, int mode, int connectionKind);
  const std::string& GetTyped() const { return m_typed; }
  void SetState(int level, int mode) {
    m_level = level;
    m_mode = mode;
  }

 private:
  std::string m_typed;
  int m_level = 0;
  int m_model = 0;
  int m_mode = 0;
  std::unique_ptr<CFont> m_bold;
  std::unique_ptr<CFont> m_plain;
};
