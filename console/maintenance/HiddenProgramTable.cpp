// The table of the hidden programs.
#include "console/maintenance/HiddenProgramTable.h"

namespace {

using K = EHiddenKind;

constexpr SHiddenOptions Run(UINT first, UINT last, int value = 0) {
  return {first, static_cast<int>(last - first + 1), value};
}
constexpr SHiddenOptions Unnamed(int count, int value) { return {0, count, value}; }

// First page: one program per row; row r holds its value at 4 x (r - 1).
constexpr SHiddenRow First(int row, int program, UINT caption, K kind, int slot = -1,
                           std::array<SHiddenOptions, 3> options = {}) {
  SHiddenRow r;
  r.page = 0;
  r.row = row;
  r.program = program;
  r.selectCell = true;
  r.offset = 4 * (row - 1);
  r.kind = kind;
  r.caption = caption;
  r.mapSlot = slot;
  r.options = options;
  return r;
}
constexpr SHiddenRow Number(int row, int program, UINT caption, int maxValue, int digits) {
  SHiddenRow r = First(row, program, caption, K::Number);
  r.maxValue = maxValue;
  r.maxDigits = digits;
  return r;
}
// Second page: an entry of a program shown over several rows, or a program of its own.
constexpr SHiddenRow Second(int row, int program, bool selectCell, int offset, K kind, UINT caption, UINT subCaption,
                            int entry, int slot, std::array<SHiddenOptions, 3> options = {}) {
  SHiddenRow r;
  r.page = 1;
  r.row = row;
  r.program = program;
  r.selectCell = selectCell;
  r.offset = offset;
  r.kind = kind;
  r.caption = caption;
  r.subCaption = subCaption;
  r.entry = entry;
  r.mapSlot = slot;
  r.options = options;
  return r;
}
constexpr SHiddenRow Entry617(int e) {
  SHiddenRow r = Second(e, 617, e == 1, 120 + 4 * (e - 1), K::List, e == 1 ? 12583 : 0, 12710, e, 17 + e,
                        {Run(12711, 12712)});
  r.plainOnModel22 = e >= 5;
  return r;
}
constexpr SHiddenRow Entry913(int e) {
  return Second(9 + e, 913, e == 1, 220 + 4 * (e - 1), K::Check, e == 1 ? 12590 : 0, 12735, e, -1);
}

constexpr SHiddenOptions kTen = Run(12739, 12748);

constexpr std::array<SHiddenRow, 44> kRows = {{
    First(1, 366, 12571, K::Check),
    First(2, 911, 12588, K::Check),
    First(3, 912, 12589, K::List, 0, {Run(12725, 12734)}),
    Number(4, 950, 12593, 255, 3),
    Number(5, 951, 12594, 255, 3),
    First(6, 953, 12596, K::List, 1, {kTen}),
    First(7, 954, 12597, K::List, 2, {kTen}),
    First(8, 955, 12598, K::List, 3, {kTen}),
    First(9, 956, 12599, K::Check),
    First(10, 957, 12600, K::List, 4, {kTen}),
    Number(11, 958, 12601, 255, 3),
    Number(12, 959, 12602, 6000, 4),
    First(13, 960, 12603, K::List, 5, {Run(12749, 12753)}),
    First(14, 961, 12604, K::List, 6, {Run(12754, 12760)}),
    First(15, 962, 12605, K::List, 7, {Run(12761, 12767)}),
    First(16, 964, 12606, K::List, 8, {Run(12768, 12771)}),
    First(17, 965, 12607, K::List, 9, {Run(12772, 12791)}),
    First(18, 969, 12609, K::Check),
    First(19, 970, 12610, K::Check),
    First(20, 971, 12611, K::Check),
    First(21, 972, 12612, K::List, 10, {Run(12793, 12793, 0), Run(12792, 12792, 1)}),
    First(22, 973, 12613, K::List, 11, {Run(12794, 12831)}),
    First(23, 974, 12614, K::List, 12, {Run(12832, 12869)}),
    First(24, 975, 12615, K::Check),
    First(25, 976, 12616, K::Check),
    First(26, 977, 12617, K::List, 13, {Run(12870, 12880)}),
    First(27, 978, 12618, K::Character, 14, {Run(12881, 12896)}),
    First(28, 979, 12619, K::Character, 15, {Run(12897, 12912)}),
    First(29, 980, 12620, K::List, 16, {Run(12913, 12923)}),
    First(30, 981, 12621, K::List, 17, {Run(12924, 12930), Unnamed(10, 7), Run(12931, 12945, 17)}),
    Entry617(1), Entry617(2), Entry617(3), Entry617(4), Entry617(5), Entry617(6), Entry617(7), Entry617(8),
    Second(9, 908, true, 216, K::List, 12587, 0, 0, 26, {Run(12719, 12724)}),
    Entry913(1), Entry913(2), Entry913(3),
    Second(13, 914, true, 252, K::List, 12591, 0, 0, 27, {Run(12736, 12738)}),
    Second(14, 915, true, 256, K::Check, 12592, 0, 0, -1),
}};

// Rows in order of page and row, each once, each value inside the buffer: checked here once.
constexpr bool TableIsSound() {
  for (std::size_t i = 0; i < kRows.size(); ++i) {
    const SHiddenRow& r = kRows[i];
    if (r.offset < 0 || r.offset + 4 > kHiddenBufferSize || r.mapSlot >= kHiddenMapSlots) return false;
    if (i > 0 && (kRows[i - 1].page > r.page || (kRows[i - 1].page == r.page && kRows[i - 1].row >= r.row))) return false;
    const bool named = r.kind == EHiddenKind::List || r.kind == EHiddenKind::Character;
    if (named != (r.mapSlot >= 0)) return false;
  }
  return true;
}
static_assert(TableIsSound(), "hidden program rows out of order or outside the buffer");

}  // namespace

const std::array<int, 35> kHiddenPrograms = {366, 911, 912, 950, 951, 953, 954, 955, 956, 957, 958, 959,
                                             960, 961, 962, 964, 965, 969, 970, 971, 972, 973, 974, 975,
                                             976, 977, 978, 979, 980, 981, 617, 908, 913, 914, 915};

std::span<const SHiddenRow> HiddenRows() { return kRows; }

const SHiddenRow* FindHiddenRow(int page, int row) {
  for (const SHiddenRow& r : kRows)
    if (r.page == page && r.row == row) return &r;
  return nullptr;
}
