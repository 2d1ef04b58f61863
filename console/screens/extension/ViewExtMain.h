// Extension > Main: seventeen per-extension settings of jacks 1 to 8 in three grids, one per tab,
// with the jack's one-extension dialog on a double click of its label. Settings a jack does not
// have (above the setting's jack limit) are read-only cells, copied without a value, and their
// stored entries are written back as loaded.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "console/screens/extension/ExtItems.h"
#include "console/shell/JackTable.h"
#include "console/shell/ViewFormBase.h"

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

  // The column table of grid 1 to 3.
  const CGridColumnMap& ColumnMap(int grid) const { return m_table.ColumnMap(grid); }
  // A jack's row from the cells (settings the row lacks as stored) / back into the cells.
  SExtMainRecord CollectRow(int jack);
  void PutRow(const SExtMainRecord& record);
  // The one-extension dialog for a jack (run modally; its record back into the row on OK);
  // false for no jack of the screen.
  bool EditJack(int jack);

 protected:
  // The LCD language of a model without it still selects its tab, with the jack's label.
  int FocusRequestedControl(int fieldId, bool atLoad) override;
  bool EditRowOfLabel(CGridCtrlEx& grid, int row) override { return EditJack(m_table.JackOfRow(row)); }

 private:
  std::vector<SJackColumnSpec> m_columns;
  std::vector<SChoice> m_lcdChoices;
  CJackTable m_table;
  SScreenSpec m_spec;

  DECLARE_DYNCREATE(CViewExtMain)
};
