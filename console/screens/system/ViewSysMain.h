// System > Main: the system password, the operator, the LCD time display, the automatic time
// adjustment, the hold music and the voice-mail integration (none, DTMF, or APT with its ports).
// Taking the two ports for APT integration or releasing them changes per-extension items that the
// extension screens show: they are refreshed before each save and the change is broadcast.
#pragma once

#include <array>
#include <string>

#include "console/shell/ViewFormBase.h"

// One patch of a broadcast: -1 leaves the field of that index unchanged.
struct SItemPatch {
  DWORD itemId = 0;
  std::array<int32_t, 8> first{};
  std::array<int32_t, 8> second{};
};
// What goes with the broadcast of the APT ports item (276 bytes as sent).
struct SItemPatchRecord {
  int32_t entryCount = 4;
  std::array<SItemPatch, 4> entries{};
  std::vector<BYTE> Bytes() const;
};

class CViewSysMain : public CViewFormBase {
 public:
  static constexpr DWORD kItemPassword = 0x10000002;
  static constexpr DWORD kItemOperator = 0x10000008;
  static constexpr DWORD kItemHoldMusic = 0x1000006F;
  static constexpr DWORD kItemDtmf = 0x10000067;
  static constexpr DWORD kItemPorts = 0x10000066;
  static constexpr DWORD kItemApt = 0x10000082;
  static constexpr DWORD kItemProgram600 = 0x10000258;
  static constexpr DWORD kItemProgram100 = 0x10000064;
  static constexpr DWORD kItemProgram101 = 0x10000065;

  CViewSysMain();
  const SScreenSpec* GetScreenSpec() const override { return &m_spec; }
  void OnInitialUpdate() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  int VoiceMailMode() const { return m_mode; }
  const SItemPatchRecord& PatchRecord() const { return m_record; }

  // "text" with its first "%d" replaced by the number (the text comes from the language file and
  // is never used as a format).
  static std::string WithNumber(const std::string& text, int number);

 protected:
  void OnFilled() override;
  void OnCollecting() override;
  int ValidateScreenData(int& failedControl) override;
  void ReportInvalidData(int rule) override;
  // A refused password counts as a change: Cancel asks, and Yes shows the refusal.
  bool InputRefused() const override { return m_passwordShort; }
  void PrepareSave() override;
  void OnSaved(const CItemBuffer& previous) override;
  LRESULT OnReloadTexts(WPARAM wParam, LPARAM lParam);
  std::string NoteText(int noteKey) override;
  int FocusRequestedControl(int id, bool atLoad) override;

 private:
  void FillLists();
  void SetMode(int mode);
  SScreenSpec m_spec;
  int m_model = 0;
  int m_mode = 0;
  int m_noteMode = -1;  // the mode a focused radio button stands for while its note is shown
  int m_transition = 0;
  bool m_passwordShort = false;
  SItemPatchRecord m_record;

  DECLARE_MESSAGE_MAP()
  DECLARE_DYNCREATE(CViewSysMain)
};
