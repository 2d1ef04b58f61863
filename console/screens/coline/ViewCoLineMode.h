// CO Line > Line Mode: for each of CO lines 1 to 3 and each of the three modes, what an
// incoming call on the line does: a kind of destination and, for three kinds, the destination
// (an extension, one of eight numbered destinations or one of 24). A line that goes to or from
// the DISA kind (2) is announced, so that the screens that depend on it follow.
#pragma once

#include <string>
#include <vector>

#include "console/screens/coline/CoLineItems.h"
#include "console/shell/ViewFormBase.h"

class CViewCoLineMode : public CViewFormBase {
 public:
  static constexpr int kScreenId = 301;
  static constexpr int kGrid = 101;
  static constexpr int kFirstRow = 3;  // CO line 1
  static constexpr int kModes = 3;     // grid columns 1-2, 3-4, 5-6
  static constexpr int kRecordBytes = 8;  // per line: the kind, then the destination
  // Kinds of destination; 1, 2 and 6 name one.
  static constexpr int kKindExtension = 1;
  static constexpr int kKindDisa = 2;
  static constexpr int kKindNumbered = 6;

  CViewCoLineMode();
  const SScreenSpec* GetScreenSpec() const override { return &m_spec; }

  // The destinations a kind offers (their names, value 1 first); none for a kind without one.
  std::vector<std::string> DestinationNames(int kind) const;
  static int KindColumn(int mode) { return 1 + 2 * mode; }
  static DWORD ModeItem(int mode);

 protected:
  void OnScreenBuilt() override;
  void OnFilled() override;
  void OnCollecting() override;
  void OnCollected() override;
  void OnGridNotify(CGridCtrlEx& grid, UINT code, int row, int col) override;
  void OnSaved(const CItemBuffer& previous) override;
  int FocusRequestedControl(int id, bool atLoad) override;
  std::string NoteText(int noteKey) override;

 private:
  // The kind a kind cell shows (-1: none that the screen offers).
  int ShownKind(int row, int mode) const;
  // Shapes the destination cell for the kind: a list showing `name` (the first entry when the
  // list lacks it), or a read-only cell.
  void ShowDestination(int row, int mode, int kind, const std::string& name);
  std::vector<SChoice> m_kinds;
  CItemBuffer m_beforeCollect;
  std::vector<SScreenField> m_fields;
  SScreenSpec m_spec;

  DECLARE_DYNCREATE(CViewCoLineMode)
};
