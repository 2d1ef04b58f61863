// Extension > Main: seventeen per-extension settings of jacks 1 to 8 in three grids, one per tab,
// with the jack's one-extension dialog on a double click of its label. Settings a jack does not
// have (above the setting's jack limit) are read-only cells, copied without a value, and their
// stored entries are written back as loaded.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "console/screens/extension/ExtColumnMap.h"
#include "console/shell/ViewFormBase.h"

// The per-extension items of the screen, in the order of its item list and of the settings in
// SExtMainRecord.
constexpr int kExtMainSettings = 17;
extern const DWORD kExtMainSettingItems[kExtMainSettings];
constexpr DWORD kItemExtNumbers = 0x10000009;
constexpr DWORD kItemExtNames = 0x1000025C;
constexpr int kExtNameWidth = 10;

// One jack's row, exchanged with the one-extension dialog: 22 signed 32-bit fields.
struct SExtMainRecord {
  std::int32_t jack = 0;
  std::int32_t extNumber = 0;
  std::int32_t name[3] = {};  // 10 bytes of the name, two zero bytes
  std::int32_t settings[kExtMainSettings] = {};

  std::string Name() const;
  void SetName(const std::string& text);
};
static_assert(sizeof(SExtMainRecord) == 22 * 4);

// The jack limit of a setting (by its index in the item list) on a model and PBX kind.
int ExtMainJackLimit(int setting, int model, int pbxType);
// The LCD language choices a model offers, and the one shown for a value it does not offer.
std::vector<SChoice> ExtMainLcdChoices(int model, UINT firstText);
int ExtMainLcdDefault(int model);

class CViewExtMain : public CViewFormBase {
 public:
  static constexpr int kScreenId = 201;
  static constexpr int kTabControl = 1062;
  static constexpr int kFirstJackRow = 3;

  CViewExtMain();
  const SScreenSpec* GetScreenSpec() const override { return &m_spec; }
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

  // The column table of grid 1 to 3.
  const CGridColumnMap& ColumnMap(int grid) const { return m_maps[static_cast<std::size_t>(grid - 1)]; }
  // A jack's row from the cells (settings the row lacks as stored) / back into the cells.
  SExtMainRecord CollectRow(int jack) const;
  void PutRow(const SExtMainRecord& record);
  // The one-extension dialog for a jack (run modally; its record back into the row on OK);
  // false for no jack of the screen.
  bool EditJack(int jack);

 protected:
  // Selects the tab of a field id and the cell of jack 1 in its column (0 means 101); a field
  // the model lacks leaves tab and focus as they are, ids above the last select the last tab.
  int FocusRequestedControl(int fieldId, bool atLoad) override;
  bool EditRowOfLabel(CGridCtrlEx& grid, int row) override;
  void OnFilled() override;

 private:
  struct SSetting {
    int grid = 0;    // 1 to 3; 0 when the model lacks it
    int column = 0;
    int limit = kJacks;
  };
  void BuildTables();
  void LabelRows();
  const std::vector<SChoice>& ChoicesOf(int setting) const;
  std::string ChoiceName(int setting, int number) const;
  int ChoiceNumber(int setting, const std::string& name) const;

  int m_model = 0;
  int m_pbx = 0;
  std::array<CGridColumnMap, 3> m_maps;
  std::array<SSetting, kExtMainSettings> m_settings{};
  std::array<std::vector<SGridColumn>, 3> m_columns;
  std::array<std::vector<SCellMerge>, 3> m_merges;
  std::vector<SGridSpec> m_gridSpecs;
  std::vector<SChoice> m_lcdChoices;
  std::vector<SScreenField> m_fields;
  std::vector<SFocusTarget> m_targets;
  SScreenSpec m_spec;
  bool m_limitsShown = false;

  DECLARE_DYNCREATE(CViewExtMain)
};
