// Extension jacks as every screen names them: the items of the extension numbers and names, their
// decoders, the label of a jack ("name (number)" or the number alone) and the jack limits of the
// settings that a smaller PBX has for fewer jacks. The one home of these for every screen and
// dialog; the per-jack grids (JackTable.h) label their rows with it.
//
//   const int number = JackExtNumber(ItemBuffer(), 3);              // 103 from "0103" or "103"
//   const std::string label = JackLabel(10622, 10243, ItemBuffer(), 3); // "Office (103)" or "103"
#pragma once

#include <span>
#include <string>

#include "platform/base/Types.h"

class CItemBuffer;

// Item 0x10000009 (100 bytes): a 4-byte field (the numbering plan), then the numbers of jacks 1
// to 24 as 4-character digit texts (no terminator when all four are used).
constexpr DWORD kItemExtNumbers = 0x10000009;
// Item 0x1000025C (240 bytes): the names of jacks 1 to 24, 10 bytes each, zero padded.
constexpr DWORD kItemExtNames = 0x1000025C;
constexpr int kExtNumbersBytes = 100;
constexpr int kExtNamesBytes = 240;
constexpr int kExtNameWidth = 10;
constexpr int kItemJacks = 24;  // entries of the per-jack items
constexpr int kJacks = 8;       // jacks the screens edit

// The number of jack 1 to 24: its digits up to the first other byte, as a decimal number (leading
// zeros lost); 0 without digits or outside 1 to 24. The text: the digits as stored.
int JackExtNumber(std::span<const BYTE> numbers, int jack);
std::string JackExtNumberText(std::span<const BYTE> numbers, int jack);
// The name of jack 1 to 24 up to its first zero byte (10 characters at most).
std::string JackName(std::span<const BYTE> names, int jack);
// The same read from a screen's buffer holding the two items (empty spans read as nothing).
int JackExtNumber(const CItemBuffer& items, int jack);
std::string JackExtNumberText(const CItemBuffer& items, int jack);
std::string JackName(const CItemBuffer& items, int jack);
// The label of a jack: `named` formatted with the name and the number when the jack has a name,
// else `unnamed` formatted with the number alone.
std::string JackLabel(UINT named, UINT unnamed, const std::string& name, int number);
std::string JackLabel(UINT named, UINT unnamed, const CItemBuffer& items, int jack);
// The same with the jack's own number first (lists that name "Jack 3 : Office (103)").
std::string JackEntryLabel(UINT named, UINT unnamed, const CItemBuffer& items, int jack);

// The jacks (from jack 1) for which a setting exists.
enum class EJackLimit : BYTE {
  All,      // every jack the screens edit
  Kind2,    // 4 on PBX kind 2, unless the model/country index is 22
  AnyKind2, // 4 on PBX kind 2, model 22 included
  Model22,  // 4 on model/country index 22
};
int JackLimit(EJackLimit limit, int model, int pbxType);
// The same for the model and PBX kind in force.
int JackLimit(EJackLimit limit);
// The jacks a list of jacks offers: 4 on PBX kind 2 (but model 22), else 8.
int OfferedJacks();
