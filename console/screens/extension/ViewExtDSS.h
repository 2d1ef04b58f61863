// Extension > DSS Console: for each of the two DSS consoles the jack it is plugged into, the
// telephone it is paired with, and its 32 keys and 16 PF keys. The screen writes only these four
// items; the extension numbers and names and the operator jack are read for labels and the check.
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

#include "console/shell/JackLabels.h"
#include "console/shell/ViewFormBase.h"

class CViewExtDSS : public CViewFormBase {
 public:
  static constexpr int kScreenId = 205;
  static constexpr DWORD kItemPort = 0x10000003;
  static constexpr DWORD kItemPaired = 0x10000004;
  static constexpr DWORD kItemKeys = 0x10020000;
  static constexpr DWORD kItemPfKeys = 0x10020001;
  static constexpr DWORD kItemOperator = 0x10000008;
  static constexpr int kKeys = 32;
  static constexpr int kPfKeys = 16;
  static constexpr int kRecord = 28;
  static constexpr int kOneTouch = 24;
  static constexpr int kConsoleList = 1145;
  static constexpr int kPortList = 1016;
  static constexpr int kPairedList = 1017;
  static constexpr int kTab = 1062;
  static constexpr int kCopy = 1015;
  static constexpr int kPicture = 1041;
  // The program list's keys of the key buttons and of the PF buttons.
  static constexpr int kNoteKeys = 1078;
  static constexpr int kNotePfKeys = 1111;
  // Caption colours of the key and PF buttons: a complete assignment, a one-touch key without text.
  static constexpr COLORREF kColourComplete = 0x00FF00;
  static constexpr COLORREF kColourNotStored = 0x0000FF;

  static constexpr int KeyButton(int key) { return key <= 16 ? 1078 + 2 * (key - 1) : 1174 + 2 * (key - 17); }
  static constexpr int PfButton(int key) { return key == 1 ? 1111 : 1112 + 2 * (key - 2); }
  static constexpr int PfText(int key) { return key == 1 ? 1110 : 1113 + 2 * (key - 2); }

  CViewExtDSS();
  const SScreenSpec* GetScreenSpec() const override { return &m_spec; }
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  int Console() const { return m_console; }
  void ShowConsole(int console);
  void ShowTab(int tab);
  // A key record of the console shown (key 1 to 32) and of its PF keys (1 to 16).
  int KeyKind(int key) const;
  DWORD KeyJack(int key) const;
  void SetKey(int key, int kind, DWORD jack, const std::string& text);
  void SetPfText(int key, const std::string& text);
  std::string KeyCaption(int key) const;
  std::string KeyLabel(int key) const;
  std::string PfCaption(int key) const;
  std::string PfLabel(int key) const;
  // The caption colour of a key or PF button; the button text colour when neither of the two.
  COLORREF KeyColour(int key) const;
  COLORREF PfColour(int key) const;
  const CIconButton& KeyButtonOf(int key) const { return m_keyButtons[key - 1]; }
  const CIconButton& PfButtonOf(int key) const { return m_pfButtons[key - 1]; }
  std::string ExtensionLabel(DWORD jack, int kind) const;
  std::string JackNameOf(DWORD jack) const { return jack <= 8 ? JackName(ItemBuffer(), static_cast<int>(jack)) : std::string(); }
  int JackNumberOf(DWORD jack) const { return jack <= 8 ? JackExtNumber(ItemBuffer(), static_cast<int>(jack)) : 0; }
  // The key dialog of a key (1 to 32) and the PF dialog of a PF key (1 to 16), as their buttons open them.
  void OpenKeyDialog(int key);
  void OpenPfDialog(int key);
  // The copy dialog's entries: every key, then every PF key, of the other console, each with the
  // assignment of the console shown that it would take.
  std::vector<std::string> CopyEntries() const;
  // Copies the key records of the console shown to the same keys of the other console, for the
  // chosen entries (indexes into CopyEntries).
  void CopyKeys(const std::vector<int>& entries);
  void OpenCopyDialog();

 protected:
  void OnScreenBuilt() override;
  void OnFilled() override;
  int ValidateScreenData(int& failedControl) override;
  void ReportInvalidData(int rule) override;

 private:
  int KeyOffset(int key) const { return (m_console * kKeys + key - 1) * kRecord; }
  int PfOffset(int key) const { return (m_console * kPfKeys + key - 1) * kRecord; }
  void FillPortLists();
  void ShowKeys();
  void OnListChanged(int list);

  CIconButton m_keyButtons[kKeys];
  CIconButton m_pfButtons[kPfKeys];
  int m_console = 0;
  int m_failedConsole = 0;
  int m_failedKey = 1;
  SScreenSpec m_spec;

  DECLARE_DYNCREATE(CViewExtDSS)
};
