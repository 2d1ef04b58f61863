// The hidden programs of the hidden programming dialog, one row each: where the value lies in
// the program buffer, the page, row and kind of its cell, its caption, options or range, and the
// program whose selection governs it. The dialog's one engine shows, checks and takes back every
// row from this table.
//
// Program buffer (260 bytes, the 35 items back to back in kHiddenPrograms' order, every value a
// 32-bit little-endian number): offsets 0 to 119 the thirty 4-byte programs of the first page in
// row order; 120 to 215 program 617 (24 values, the first 8 shown); 216 program 908; 220 to 251
// program 913 (8 values, the first 3 shown); 252 program 914; 256 program 915. Values that are
// not shown pass through unchanged.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "platform/base/Types.h"

enum class EHiddenKind : std::uint8_t {
  Check,      // a check box: 1 on, 0 off (shown on only for exactly 1)
  Number,     // digits, with a range tested before writing
  List,       // a drop-down list of named values; a value without a name shows empty
  Character,  // a drop-down list of characters; the value's low byte is the character
};

// Option texts in a run with consecutive values; text 0 stands for `count` values without a
// name (kept in the row's map, never offered).
struct SHiddenOptions {
  UINT firstText = 0;
  int count = 0;
  int firstValue = 0;
};

struct SHiddenRow {
  int page = 0;          // 0 the first grid, 1 the second
  int row = 0;           // the grid row
  int program = 0;       // the program, whose selection (key "ID_SYSDATA_" + number) governs the row
  bool selectCell = false;  // the row holds that program's selection check
  int offset = 0;        // of the 32-bit value in the program buffer
  EHiddenKind kind = EHiddenKind::Check;
  UINT caption = 0;      // column 0; 0 under a merged caption
  UINT subCaption = 0;   // second page, column 2: the text formatted with `entry`
  int entry = 0;
  int mapSlot = -1;      // the row's name-number map (list and character rows)
  int maxValue = 0;      // number rows: the range 0 to maxValue ...
  int maxDigits = 0;     // ... of at most this many digits
  bool plainOnModel22 = false;  // model 22 of PBX kind 2: a plain cell, taken back as 0
  std::array<SHiddenOptions, 3> options{};
};

constexpr int kHiddenBufferSize = 260;
constexpr int kHiddenMapSlots = 28;
constexpr int kHiddenFirstRows = 31;   // rows of the first grid, the header row included
constexpr int kHiddenSecondRows = 15;  // rows of the second grid

// The 35 programs in the order of the item list and the buffer.
extern const std::array<int, 35> kHiddenPrograms;
std::span<const SHiddenRow> HiddenRows();
// The row of a page and grid row; nullptr when the table has none there.
const SHiddenRow* FindHiddenRow(int page, int row);
