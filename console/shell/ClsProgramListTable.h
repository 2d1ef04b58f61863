// The program list: for each programmable control of a settings screen (screen id, control id)
// the text numbers of its programming number and of its item title. Screens show the two in
// their note line; the program list dialog lists, searches and jumps to them. The rows come from
// one fixed table of candidates, each present always or under a condition on the model/country
// index, the PBX kind or the data version's items.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/base/Types.h"

struct SProgramListRow {
  int numberTextId = 0;
  int titleTextId = 0;
  int screenId = 0;
  int controlId = 0;
};

struct SProgramListItem {
  int screenId = 0;
  int controlId = 0;
  std::string numberText;
  std::string titleText;
};

// When a candidate row is present.
enum EProgramListCondition : unsigned char {
  kAll,  // always
  kA,    // the model index is not 14
  kB,    // the model index is not 1
  kC,    // the model index is neither 1 nor 14
  kD,    // the PBX kind is not 2 (built-in voice message screens)
  kE,    // the item of program 154 exists in the data version in force
  kF,    // the model index is 1, 2, 3, 8 to 12, 14 to 16, 19 to 21 or 23
  kG,    // the model index is 1
  kH,    // the model index is 1, 3, 8 to 12, 15, 16 or 19 to 21
  kI,    // the model index is 2 or 23
  kJ,    // the model index is 3
  kK,    // the model index is 13
  kL,    // the model index is 14
};

struct SProgramListCandidate {
  int numberTextId;
  int titleTextId;
  int screenId;
  int controlId;
  EProgramListCondition condition;
};

class CClsProgramList {
 public:
  // The data store's answer for an item id (kind 0 of the feature table); none set: every item.
  using ItemQuery = std::function<int(DWORD itemId)>;
  static constexpr DWORD kItemProgram154 = 0x10000000u + 154u;

  void SetItemQuery(ItemQuery query) { m_items = std::move(query); }

  // Empties the rows and appends those of the model, PBX kind (application services) and data
  // store in force, in table order; returns the row count.
  int Build();
  void Clear() { m_rows.clear(); }
  // The texts of the first row of (screen id, control id); 1 found, 0 none (both emptied).
  int GetItemTexts(int screenId, int controlId, std::string& numberText, std::string& titleText) const;
  // Appends one item per row, texts from the text table; returns the row count.
  int Export(std::vector<SProgramListItem>& items) const;
  const std::vector<SProgramListRow>& GetRows() const { return m_rows; }

  // Whether a condition holds for a model/country index, PBX kind and program 154's presence.
  static bool Holds(EProgramListCondition condition, int model, int pbxType, bool hasProgram154);
  // Every candidate row, in build order.
  static const std::vector<SProgramListCandidate>& Candidates();

 private:
  ItemQuery m_items;
  std::vector<SProgramListRow> m_rows;
};
