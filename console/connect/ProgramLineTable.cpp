// Every program's command line in one place: the rows of the numbered programs 000 to 999 and
// of the button, SN and PP families, and beside them the hooks of the programs whose lines fit
// no plain field pattern. A row's line is: header (prefix and index) "/" fields joined by ","
// "/". Offsets count from the entry's start; entry k of a table lies at (k - base) x width.
#include "console/connect/ProgramLineTable.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

#include "console/connect/ClsProgramLines.h"
#include "console/core/ItemSizeTable.h"

namespace program_lines {
namespace {

// ---- Field builders --------------------------------------------------------------------------
constexpr SField N(int off = 0, DWORD kinds = 0) { return {EField::Num, static_cast<WORD>(off), 4, 0, kOptNone, kinds}; }
constexpr SField N2(int off = 0, DWORD kinds = 0) { return {EField::Num02, static_cast<WORD>(off), 4, 0, kOptNone, kinds}; }
constexpr SField N3(int off = 0) { return {EField::Num03, static_cast<WORD>(off), 4, 0, kOptNone, 0}; }
constexpr SField NStar(int off = 0) { return {EField::NumStar, static_cast<WORD>(off), 4, 0, kOptNone, 0}; }
constexpr SField Ch(int off = 0) { return {EField::Char, static_cast<WORD>(off), 1, 0, kOptCodes, 0}; }
constexpr SField T(int off, int width, BYTE opt = kOptNone, DWORD kinds = 0) {
  return {EField::Text, static_cast<WORD>(off), static_cast<WORD>(width), 0, opt, kinds};
}
constexpr SField TReq(int off, int width, BYTE opt = kOptNone, DWORD kinds = 0) {
  return {EField::TextReq, static_cast<WORD>(off), static_cast<WORD>(width), 0, opt, kinds};
}
constexpr SField TExact(int off, int width) { return {EField::TextExact, static_cast<WORD>(off), static_cast<WORD>(width), 0, kOptNone, 0}; }
constexpr SField TFive(int off) { return {EField::TextFive, static_cast<WORD>(off), 5, 0, kOptCodes, 0}; }
constexpr SField Flags(int count, BYTE opt) { return {EField::Flags, 0, static_cast<WORD>(4 * count), static_cast<BYTE>(count), opt, 0}; }
constexpr SField Groups24() { return {EField::FlagGroups, 0, 96, 24, kOptNone, 0}; }
constexpr SField Digits0to3() { return {EField::DigitGroups, 0, 96, 24, kOptNone, 0}; }
constexpr SField Digits(int count) { return {EField::Digits, 0, static_cast<WORD>(4 * count), static_cast<BYTE>(count), kOptNone, 0}; }
constexpr SField Bin16() { return {EField::Bin16, 0, 4, 0, kOptNone, 0}; }

// Kind sets of the fields that depend on the entry's kind (bit k: kind k; bit 31: any kind
// outside 0 to 30).
constexpr DWORD K(std::initializer_list<int> kinds) {
  DWORD m = 0;
  for (int k : kinds) {
    m |= 1u << k;
  }
  return m;
}
constexpr DWORD AllBut(std::initializer_list<int> kinds) { return ~K(kinds); }

// ---- Row builders ----------------------------------------------------------------------------
struct SRowSpec {
  DWORD first;
  DWORD last;
  const char* prefix = nullptr;
  char letter = 'S';
  ERequest request = ERequest::S;
  const char* requestText = nullptr;
  EIndex index = EIndex::None;
  int base = 0;
  int count = 1;
  int width = 4;
  ECompare compare = ECompare::Span;
  EHook hook = EHook::None;
  BYTE opt = kRowNone;
  int kindMax = 0;
  int inner = 0;
  const char* tag = nullptr;
};

constexpr SProgram Row(const SRowSpec& s, std::initializer_list<SField> fields) {
  SProgram p{s.first, s.last, s.prefix, s.letter, s.request, s.requestText, s.index,
             static_cast<BYTE>(s.base), static_cast<WORD>(s.count), static_cast<WORD>(s.width),
             s.compare, s.hook, s.opt, static_cast<BYTE>(s.kindMax), static_cast<BYTE>(s.inner),
             s.tag, 0, {}};
  for (const SField& f : fields) {
    p.fields[p.fieldCount++] = f;
  }
  return p;
}

constexpr DWORD Id(int program) { return ProgramItemId(program); }

// One-value program "nnnS/.../", requested "nnnS".
constexpr SProgram One(int first, int last, std::initializer_list<SField> fields, EHook hook = EHook::None) {
  SRowSpec s{Id(first), Id(last)};
  s.hook = hook;
  int width = 0;
  for (const SField& f : fields) {
    width = std::max(width, f.offset + f.width);
  }
  s.width = width;
  return Row(s, fields);
}

// Entry table "nnn<letter><index>/.../".
constexpr SProgram Table(int first, int last, char letter, ERequest request, EIndex index, int base,
                         int count, int width, std::initializer_list<SField> fields) {
  SRowSpec s{Id(first), Id(last)};
  s.letter = letter;
  s.request = request;
  s.index = index;
  s.base = base;
  s.count = count;
  s.width = width;
  return Row(s, fields);
}

// Family entry table "<prefix>%02d/.../" (entries from 01), with its own request text.
constexpr SProgram Family(DWORD id, const char* prefix, const char* request, int count, int width,
                          std::initializer_list<SField> fields, ECompare compare = ECompare::Span) {
  SRowSpec s{id, id, prefix};
  s.request = ERequest::Text;
  s.requestText = request;
  s.index = count > 1 ? EIndex::D2 : EIndex::None;
  s.base = count > 1 ? 1 : 0;
  s.count = count;
  s.width = width;
  s.compare = compare;
  return Row(s, fields);
}

constexpr SProgram WithHook(SProgram p, EHook hook) {
  p.hook = hook;
  return p;
}
constexpr SProgram WithCompare(SProgram p, ECompare compare) {
  p.compare = compare;
  return p;
}
constexpr SProgram WithKindMax(SProgram p, BYTE opt, int kindMax) {
  p.opt = static_cast<BYTE>(p.opt | opt);
  p.kindMax = static_cast<BYTE>(kindMax);
  return p;
}
constexpr SProgram WithRequest(SProgram p, ERequest request, const char* text = nullptr) {
  p.request = request;
  p.requestText = text;
  return p;
}

constexpr SProgram Buttons(DWORD id, const char* prefix, const char* tag, const char* request,
                           int outer, int inner, EHook hook, BYTE opt) {
  SRowSpec s{id, id, prefix};
  s.request = ERequest::Text;
  s.requestText = request;
  s.index = EIndex::D2;
  s.base = 1;
  s.count = static_cast<int>(outer);
  s.width = 28 * inner;  // one outer entry (a telephone or console) holds its buttons
  s.hook = hook;
  s.opt = opt;
  s.inner = inner;
  s.tag = tag;
  return Row(s, {});
}

// ---- The rows --------------------------------------------------------------------------------
// "C" lines counted from 1 ("%d"), "E" lines from 01 ("%02d"), "P" lines from 1.
constexpr SProgram C8(int first, int last, SField f) { return Table(first, last, 'C', ERequest::CAll, EIndex::D1, 1, 8, 4, {f}); }
constexpr SProgram E24(int first, int last, SField f, int width = 4) { return Table(first, last, 'E', ERequest::EAll, EIndex::D2, 1, 24, width, {f}); }

constexpr SProgram kPrograms[] = {
    // ---- 000 to 013 --------------------------------------------------------------------------
    One(0, 0, {TReq(0, 7, kOptCut), TReq(7, 5, kOptCut)}),                 // 000S/%s,%s/
    Table(1, 1, 'S', ERequest::SAll, EIndex::D2, 0, 100, 32, {T(0, 32)}),  // 001S%02d/%s/
    One(2, 2, {TReq(0, 7)}),                                               // 002S/%s/ (byte 7 not carried)
    WithRequest(Table(3, 3, 'D', ERequest::Text, EIndex::D1, 1, 2, 4, {N2()}), ERequest::Text, "003D1\r003D2"),
    WithRequest(Table(4, 4, 'D', ERequest::Text, EIndex::D1, 1, 2, 4, {N2()}), ERequest::Text, "004D1\r004D2"),
    One(5, 5, {N()}),
    One(6, 6, {N()}, EHook::Prog006),                                      // 006S/%d/ (+ SN78S/0/)
    Table(7, 7, 'S', ERequest::SAll, EIndex::D1, 0, 7, 20, {TFive(0), TFive(5), TFive(10), TFive(15)}),
    One(8, 8, {N2()}),                                                     // 008S/%02d/
    WithHook(WithRequest(Table(9, 9, 'S', ERequest::Text, EIndex::D2, 0, 25, 4, {}), ERequest::Text, "009S00\r009S*"),
             EHook::Prog009),                                              // 009S00/%d/, 009S%02d/%s/
    One(10, 10, {N()}),
    Table(11, 11, 'S', ERequest::SAll, EIndex::D2, 0, 100, 16, {T(0, 16, kOptConvert)}),
    Table(12, 12, 'S', ERequest::SAll, EIndex::D1, 0, 10, 12, {T(0, 10, kOptCodes)}),  // dial strings
    Table(13, 13, 'S', ERequest::SAll, EIndex::D1, 0, 9, 24, {T(0, 24)}),
    // ---- 100 to 190 --------------------------------------------------------------------------
    One(100, 101, {Flags(8, kOptUnder)}),                                  // 100S/1010_0110/
    WithHook(WithRequest(Table(102, 102, 'E', ERequest::EAll, EIndex::D2, 0, 1, 32, {}), ERequest::EAll),
             EHook::Prog102),                                              // 102E%02d/%d/
    One(103, 106, {N()}),
    One(107, 107, {Flags(6, kOptNone)}),                                   // 107S/110011/
    One(108, 123, {N()}),
    One(125, 126, {N()}),
    One(127, 127, {Flags(8, kOptUnder)}),
    One(128, 128, {N()}),
    One(130, 131, {N()}, EHook::Prog130),                                  // 130S/0/ first
    One(141, 142, {N()}),
    One(143, 143, {N2()}),
    One(145, 145, {T(0, 16)}),
    C8(146, 146, N()),
    E24(147, 147, N()),
    One(150, 154, {N()}),
    One(155, 155, {TReq(0, 5)}),                                           // bytes 5-7 not carried
    Table(161, 161, 'S', ERequest::SAll, EIndex::D2, 0, 100, 12, {T(0, 10)}),
    Table(162, 162, 'S', ERequest::SAll, EIndex::D1, 0, 7, 96, {Digits(24)}),
    Table(163, 168, 'S', ERequest::SAll, EIndex::D2, 0, 100, 12, {N(0), N(4), N(8)}),
    Table(169, 169, 'S', ERequest::SAll, EIndex::D1, 0, 7, 96, {Digits(24)}),
    Table(170, 175, 'S', ERequest::SAll, EIndex::D2, 0, 100, 12, {N(0), N(4), N(8)}),
    Table(176, 176, 'S', ERequest::SAll, EIndex::D1, 0, 7, 96, {Digits(24)}),
    Table(177, 182, 'S', ERequest::SAll, EIndex::D2, 0, 100, 12, {N(0), N(4), N(8)}),
    Table(183, 183, 'S', ERequest::SAll, EIndex::D1, 0, 7, 96, {Digits(24)}),
    Table(184, 189, 'S', ERequest::SAll, EIndex::D2, 0, 100, 12, {N(0), N(4), N(8)}),
    One(190, 190, {N()}),
    // ---- 200 to 215 --------------------------------------------------------------------------
    One(200, 203, {N()}),
    One(204, 205, {N2()}),
    One(206, 208, {N()}),
    One(210, 211, {N()}),
    One(212, 212, {N2()}),
    One(213, 213, {N()}),
    One(214, 215, {N2()}),
    // ---- 300 to 390 (tables from 01) ---------------------------------------------------------
    Table(300, 300, 'S', ERequest::SAll, EIndex::D2, 1, 20, 12, {T(0, 10)}),
    One(301, 301, {N()}),
    Table(302, 305, 'S', ERequest::SAll, EIndex::D2, 1, 20, 12, {T(0, 11)}),
    Table(306, 306, 'S', ERequest::SAll, EIndex::D2, 1, 80, 12, {T(0, 11)}),
    Table(309, 309, 'S', ERequest::SAll, EIndex::D2, 1, 5, 24, {T(0, 24)}),
    Table(310, 310, 'S', ERequest::SAll, EIndex::D2, 1, 50, 4, {TExact(0, 4)}),
    Table(311, 311, 'S', ERequest::SAll, EIndex::D2, 1, 40, 12, {T(0, 11)}),
    One(312, 312, {N()}),
    C8(350, 350, N()),
    Table(351, 358, 'S', ERequest::SAll, EIndex::D2, 1, 80, 8, {T(0, 7)}),
    One(359, 359, {T(0, 4)}),
    Table(360, 360, 'S', ERequest::SAll, EIndex::D2, 1, 4, 4, {N()}),
    Table(361, 361, 'S', ERequest::SAll, EIndex::D2, 1, 4, 20, {T(0, 20)}),
    One(362, 362, {N()}),
    One(363, 363, {N2()}),
    Table(364, 364, 'S', ERequest::SAll, EIndex::D2, 1, 4, 4, {NStar()}),  // 364S%02d/*/ for 0
    One(366, 366, {N()}),
    Table(381, 384, 'C', ERequest::CAll, EIndex::D1, 1, 8, 20, {T(0, 20)}),
    C8(385, 388, N()),
    E24(389, 389, T(0, 3)),                                                // byte 3 not carried
    Table(390, 390, 'S', ERequest::SAll, EIndex::D2, 1, 4, 4, {N()}),
    // ---- 400 to 442 (all "C" lines 1 to 8) ---------------------------------------------------
    C8(400, 402, N()),
    WithHook(WithCompare(Table(403, 403, 'C', ERequest::CAll, EIndex::D1, 1, 8, 32, {}), ECompare::Entry),
             EHook::Prog403),                                              // 403C%d/%s,%s,.../
    C8(404, 404, N()),
    Table(405, 410, 'C', ERequest::CAll, EIndex::D1, 1, 8, 96, {Groups24()}),
    Table(411, 413, 'C', ERequest::CAll, EIndex::D1, 1, 8, 96, {Digits0to3()}),
    Table(414, 416, 'C', ERequest::CAll, EIndex::D1, 1, 8, 8, {N(0), N2(4, K({1, 6})), N(4, K({2}))}),
    C8(417, 419, N()),
    C8(420, 420, N2()),
    C8(421, 426, N()),
    Table(427, 432, 'C', ERequest::CAll, EIndex::D1, 1, 8, 96, {Groups24()}),
    C8(433, 435, N()),
    Table(436, 436, 'C', ERequest::CAll, EIndex::D1, 1, 8, 32, {T(0, 32)}),
    Table(437, 437, 'C', ERequest::CAll, EIndex::D1, 1, 8, 96, {Groups24()}),
    C8(438, 440, N2()),
    C8(441, 442, N()),
    // ---- 500 to 599 --------------------------------------------------------------------------
    One(500, 500, {N()}),
    WithKindMax(Table(501, 501, 'S', ERequest::SAll, EIndex::D1, 0, 10, 12, {N(0), N2(4, K({1, 2, 3})), N(8, K({3}))}),
                kRowKindLimit, 3),                                         // 501S%d/%d,%02d,%d/
    One(503, 503, {N2()}),
    One(504, 505, {N()}),
    One(506, 506, {N(0), N(4, K({2}))}),                                   // 506S/%d,%d/
    One(507, 511, {N()}),
    Table(512, 512, 'S', ERequest::SAll, EIndex::D1, 1, 4, 12, {T(0, 10)}),
    One(513, 515, {N()}),
    E24(516, 516, N()),
    One(517, 520, {N()}),
    One(521, 521, {N2(0), N(4)}),                                          // 521S/%02d,%d/
    One(522, 522, {N()}),
    One(523, 523, {N(0), N(4, K({1, 3}))}),                                // 523S/%d,%d/
    One(524, 527, {N()}),
    One(530, 531, {N()}),
    WithHook(Table(540, 549, 'S', ERequest::SAll, EIndex::D1, 0, 10, 12, {}), EHook::Prog54x),
    WithRequest(WithCompare(One(599, 599, {}, EHook::SendOnly), ECompare::Never), ERequest::None),  // 599S//
    // ---- 600 to 630 (all "E" lines 01 to 24) -------------------------------------------------
    E24(600, 603, N()),
    E24(604, 604, T(0, 10, kOptConvert), 10),
    E24(605, 614, N()),
    E24(615, 615, N2()),
    E24(616, 616, T(0, 10, kOptConvert), 10),
    E24(617, 622, N()),
    E24(625, 625, TReq(0, 10), 12),                                        // bytes 10-11 not carried
    E24(626, 626, N()),
    E24(627, 627, N2()),
    E24(628, 630, N()),
    // ---- 700 to 712 (all "P" lines 1 to 4) ---------------------------------------------------
    Table(700, 705, 'P', ERequest::PAll, EIndex::D1, 1, 4, 96, {Groups24()}),
    Table(706, 712, 'P', ERequest::PAll, EIndex::D1, 1, 4, 4, {N()}),
    // ---- 800 to 808 --------------------------------------------------------------------------
    One(800, 800, {N(0), N(4), N(8), N(12), N(16)}),
    One(801, 801, {N2(0), N2(4)}),
    One(802, 802, {N(0), N(4)}),
    One(803, 803, {N()}),
    One(805, 805, {N()}),
    One(806, 806, {N2()}),
    One(807, 807, {N()}),
    WithRequest(WithCompare(One(808, 808, {}, EHook::SendOnly), ECompare::Never), ERequest::None),  // 808S//
    // ---- 900 to 999 --------------------------------------------------------------------------
    C8(900, 900, N()),
    Table(901, 901, 'S', ERequest::SAll, EIndex::D1, 1, 5, 8, {T(0, 6)}),
    Table(902, 902, 'S', ERequest::SAll, EIndex::D1, 1, 5, 8, {N(0), T(4, 4)}),
    One(903, 903, {N(0), T(4, 4)}),
    E24(904, 904, N()),
    One(905, 908, {N()}),
    E24(909, 909, N()),
    C8(910, 910, N()),
    One(911, 912, {N()}),
    C8(913, 913, N()),
    One(914, 915, {N()}),
    C8(920, 920, N()),                                                     // no item: replies refused
    One(921, 921, {T(0, 3, kOptConvert)}),                                 // byte 3 not carried
    One(922, 924, {N()}),
    E24(925, 925, N()),
    One(926, 927, {N()}),
    C8(928, 928, N()),                                                     // no item: replies refused
    One(929, 929, {N()}),
    One(950, 951, {N3()}),                                                 // 950S/%03d/
    One(953, 962, {N()}),
    E24(963, 963, N()),
    One(964, 964, {N()}),
    One(965, 965, {N2()}),
    One(966, 972, {N()}),
    One(973, 974, {N2()}),
    One(975, 976, {N()}),
    One(977, 977, {N2()}),
    One(978, 979, {Ch()}),                                                 // 978S/%c/ (bytes 1-3 not carried)
    One(980, 981, {N2()}),
    Table(992, 992, 'S', ERequest::SAll, EIndex::D1, 0, 10, 4, {Bin16()}), // 992S%d/0000000000000101/
    WithRequest(WithCompare(One(995, 995, {N()}, EHook::SendOnly), ECompare::Never), ERequest::None),  // 995S/%d/
    One(996, 996, {T(0, 16)}, EHook::ReadOnly),                            // read only
    WithRequest(WithCompare(WithHook(Table(999, 999, 'S', ERequest::None, EIndex::None, 0, 1, 28, {}), EHook::Prog999),
                            ECompare::Never),
                ERequest::None),                                           // 999A//, 999S//, ...
    // ---- Button tables: "P%02dBC%02d", "D%02dBD%02d", ... (indexes from 01) -------------------
    Buttons(0x10010000u, "P", "BC", "P*BC*", 24, 12, EHook::Buttons, kRowNone),
    Buttons(0x10010001u, "P", "BF", "P*BF*", 24, 12, EHook::ButtonText, kRowNone),
    Buttons(0x10010002u, "P", "BM01", "P*BM01", 24, 1, EHook::Buttons, kRowNone),
    Buttons(0x10020000u, "D", "BD", "D*BD*", 2, 32, EHook::Buttons, kRowConsole),
    Buttons(0x10020001u, "D", "BF", "D*BF*", 2, 16, EHook::ButtonText, kRowConsole),
    // ---- SN programs (entries 01 to 24) ------------------------------------------------------
    Family(0x10030000u, "SN70E", "SN70E*", 24, 8, {N(0), TReq(4, 4, kOptFullOnly, K({1}))}, ECompare::UnlessKind0),
    WithKindMax(Family(0x10030001u, "SN71E", "SN71E*", 24, 36, {N(0), TReq(4, 32, kOptNone, AllBut({0, 4}))}, ECompare::Carried),
                kRowKindStop, 4),
    Family(0x10030003u, "SN719E", "SN719E*", 24, 4, {N()}),
    Family(0x10030004u, "SN72E", "SN72E*", 24, 4, {N()}),
    Family(0x10030005u, "SN730E", "SN730E*", 24, 4, {N()}),
    Family(0x10030006u, "SN731E", "SN731E*", 24, 4, {N()}),
    Family(0x10030007u, "SN732E", "SN732E*", 24, 4, {N()}),
    Family(0x10030008u, "SN733E", "SN733E*", 24, 4, {N()}),
    Family(0x10030009u, "SN734E", "SN734E*", 24, 4, {N()}),
    Family(0x1003000Au, "SN735E", "SN735E*", 24, 4, {N()}),
    Family(0x1003000Bu, "SN736E", "SN736E*", 24, 4, {N()}),
    Family(0x1003000Cu, "SN737E", "SN737E*", 24, 4, {N()}),
    Family(0x1003000Du, "SN737S", "SN737S", 1, 4, {N()}),
    Family(0x1003000Eu, "SN738E", "SN738E*", 24, 4, {N()}),
    Family(0x1003000Fu, "SN74E", "SN74E*", 24, 36, {N(0), T(4, 32, kOptOmitEmpty)}),
    Family(0x10030010u, "SN76E", "SN76E*", 24, 12, {N(0), TReq(4, 5, kOptNone, AllBut({0}))}, ECompare::UnlessKind0),
    Family(0x10030011u, "SNRLE", "SNRLE*", 24, 4, {N()}),
    Family(0x10030012u, "SN77*E", "SN77*E*", 24, 8, {N(0), TReq(4, 3, kOptNone, K({1}))}, ECompare::UnlessKind0),
    WithHook(Family(0x10030013u, "SN78S", "SN78S", 1, 4, {N()}), EHook::SN78S),
    // ---- PP programs (entries 01 to 24) ------------------------------------------------------
    Family(0x10040000u, "PP#1E", "PP#1E*", 24, 4, {N()}),
    Family(0x10040001u, "PP1E", "PP1E*", 24, 8, {N(0), N(4, K({2}))}, ECompare::Carried),
    Family(0x10040002u, "PP2E", "PP2E*", 24, 8, {N(0), N(4, K({2}))}, ECompare::Carried),
    WithHook(Family(0x10040003u, "PP3E", "PP3E*", 24, 32, {}), EHook::PP3),  // PP3E%02d/1,3,5/
    Family(0x10040004u, "PP4E", "PP4E*", 24, 4, {N()}),
    Family(0x10040005u, "PP5E", "PP5E*", 24, 4, {N()}),
    Family(0x10040006u, "PP7E", "PP7E*", 24, 4, {T(0, 4)}),
    Family(0x10040007u, "PPW4S", "PPW4S", 1, 8, {T(0, 8)}),              // no item: replies refused
    Family(0x10040008u, "PPW7E", "PPW7E*", 24, 12, {T(0, 10)}),           // bytes 10-11 not carried
};

constexpr bool RowsInOrder() {
  for (std::size_t i = 0; i < std::size(kPrograms); ++i) {
    if (kPrograms[i].first > kPrograms[i].last) {
      return false;
    }
    if (i > 0 && kPrograms[i].first <= kPrograms[i - 1].last) {
      return false;
    }
  }
  return true;
}
static_assert(RowsInOrder(), "program rows must be in id order, each id in one row");

std::span<const SField> FieldsOf(const SProgram& row) { return {row.fields, row.fieldCount}; }

std::string EntryHeader(const SProgram& row, DWORD id, int index) {
  std::string header = HeaderPrefix(row, id);
  if (row.index == EIndex::D1) {
    header += Dec(index);
  } else if (row.index == EIndex::D2) {
    header += Dec(index, 2);
  }
  return header;
}

// ---- 009: entry 00 is the number at 0; entries 01 to 24 the 4-byte texts at 4 x k ------------
constexpr SField k009Number[] = {N(0)};
constexpr SField k009Text[] = {TReq(0, 4)};

int Read009(const SReply& r) {
  if (r.index1 < 0 || r.index1 > 24 || r.index2 != -1 || r.block.size() < 100) {
    return 0;
  }
  const std::span<BYTE> entry = r.block.subspan(4u * static_cast<std::size_t>(r.index1), 4);
  return ReadEntry(r.index1 == 0 ? std::span<const SField>(k009Number) : std::span<const SField>(k009Text),
                   r.fields, entry, r.model);
}

int Write009(const SEdit& e) {
  if (e.block.size() < 100) {
    return 0;
  }
  for (int k = 0; k <= 24; ++k) {
    const std::size_t at = 4u * static_cast<std::size_t>(k);
    if (!BytesDiffer(e.block, e.stored, at, 4)) {
      continue;
    }
    std::vector<std::string> data;
    WriteEntry(k == 0 ? std::span<const SField>(k009Number) : std::span<const SField>(k009Text),
               e.block.subspan(at, 4), e.model, data);
    e.lines.push_back(MakeLine(EntryHeader(e.row, e.id, k), data));
  }
  return 1;
}

// ---- 102: only the entries 03 and 04; each stores its own number beside its value ----------
//   0: 3, 4: value of entry 03; 8: 4, 12: value of entry 04. Bytes 16-31 are not carried.
int Read102(const SReply& r) {
  if ((r.index1 != 3 && r.index1 != 4) || r.index2 != -1 || r.block.size() < 16) {
    return 0;
  }
  int v = 0;
  if (r.fields.empty() || !ReadNumber(r.fields[0], v)) {
    return 0;
  }
  const std::size_t at = r.index1 == 3 ? 0 : 8;
  SetNum(r.block, at, r.index1);
  SetNum(r.block, at + 4, v);
  return 1;
}

int Write102(const SEdit& e) {
  if (e.block.size() < 16) {
    return 0;
  }
  for (std::size_t at : {std::size_t{0}, std::size_t{8}}) {
    // A slot without its own number (03 at 0, 04 at 8) holds no entry read: no line the
    // reader would take can stand for it, so none goes out.
    if (GetNum(e.block, at) != (at == 0 ? 3 : 4)) {
      continue;
    }
    if (BytesDiffer(e.block, e.stored, at, 8)) {
      e.lines.push_back(MakeLine(EntryHeader(e.row, e.id, GetNum(e.block, at)), {Dec(GetNum(e.block, at + 4))}));
    }
  }
  return 1;
}

// ---- 130, 131: the line with 0 always goes first, then the value when it is not 0 ----------
int Write130(const SEdit& e) {
  if (!BytesDiffer(e.block, e.stored, 0, 4)) {
    return 1;
  }
  const std::string header = HeaderPrefix(e.row, e.id);
  const int v = GetNum(e.block, 0);
  e.lines.push_back(MakeLine(header, {"0"}));
  if (v != 0) {
    e.lines.push_back(MakeLine(header, {Dec(v)}));
  }
  return 1;
}

// ---- 403: eight slots of 4 bytes per entry, a text of 2 in each slot's first two bytes ------
int Read403(const SReply& r) {
  if (r.index1 < 1 || r.index1 > 8 || r.index2 != -1 || r.block.size() < 256 || r.fields.size() > 8) {
    return 0;
  }
  const std::size_t at = 32u * static_cast<std::size_t>(r.index1 - 1);
  for (std::size_t s = 0; s < 8; ++s) {
    r.block[at + 4 * s] = 0;
    r.block[at + 4 * s + 1] = 0;  // bytes 2-3 of a slot stay as they were
  }
  for (std::size_t s = 0; s < r.fields.size(); ++s) {
    if (!PutText(r.block, at + 4 * s, 2, TrimRight(r.fields[s]))) {
      return 0;
    }
  }
  return 1;
}

int Write403(const SEdit& e) {
  if (e.block.size() < 256) {
    return 0;
  }
  for (int k = 0; k < 8; ++k) {
    const std::size_t at = 32u * static_cast<std::size_t>(k);
    if (!BytesDiffer(e.block, e.stored, at, 32)) {
      continue;
    }
    std::vector<std::string> data;
    for (std::size_t s = 0; s < 8; ++s) {
      const std::string text = TrimRight(CClsProgramLines::CleanLineText(GetText(e.block, at + 4 * s, 2)));
      if (text.empty()) {
        break;  // the list ends at the first empty slot
      }
      data.push_back(text);
    }
    e.lines.push_back(MakeLine(EntryHeader(e.row, e.id, k + 1), data));
  }
  return 1;
}

// ---- 540 to 549: ten entries of kind and two numbers, each with ten sub-entries -------------
//   Entry e (0-9) at e x 12: kind, first number ("%02d", kinds 1-3), second number (kind 3).
//   Sub-entry (e, s) at 120 + (10 x e + s) x 12: kind, number ("%02d", kinds 1-2), 0.
//   Entry lines "540S%d/...", sub-entry lines "540S%02d/..." with the index 10 x e + s; only the
//   sub-entries of a kind-3 entry hold values.
constexpr SField k54xEntry[] = {N(0), N2(4, K({1, 2, 3})), N(8, K({3}))};
constexpr SField k54xSub[] = {N(0), N2(4, K({1, 2}))};
constexpr std::size_t k54xSubBase = 120;
// The kinds that are written, and the one kind of entry whose sub-entries hold values: reader
// and writer keep to the same ones.
constexpr int k54xKindMax = 3;
constexpr int k54xSubKindMax = 2;
constexpr int k54xKindWithSubs = 3;

int Read54x(const SReply& r) {
  if (r.block.size() < 1320 || r.index1 < 0 || r.index1 > 9) {
    return 0;
  }
  const std::size_t e = static_cast<std::size_t>(r.index1);
  if (r.index2 == -1) {
    if (!ReadEntry(k54xEntry, r.fields, r.block.subspan(12 * e, 12), r.model)) {
      return 0;
    }
    const int kind = GetNum(r.block, 12 * e);
    if (kind < 0 || kind > k54xKindMax) {
      return 0;
    }
    if (kind != k54xKindWithSubs) {
      std::memset(r.block.data() + k54xSubBase + 120 * e, 0, 120);
    }
    return 1;
  }
  // Sub-entries are written only under an entry of the kind that has them (its line comes
  // first), so a sub-entry line of another entry is refused rather than kept unwritten.
  if (r.index2 > 9 || GetNum(r.block, 12 * e) != k54xKindWithSubs) {
    return 0;
  }
  const std::size_t at = k54xSubBase + 12 * (10 * e + static_cast<std::size_t>(r.index2));
  if (!ReadEntry(k54xSub, r.fields, r.block.subspan(at, 12), r.model)) {
    return 0;
  }
  const int subKind = GetNum(r.block, at);
  if (subKind < 0 || subKind > k54xSubKindMax) {
    return 0;
  }
  SetNum(r.block, at + 8, 0);
  return 1;
}

int Write54x(const SEdit& e) {
  if (e.block.size() < 1320) {
    return 0;
  }
  const std::string prefix = HeaderPrefix(e.row, e.id);
  std::vector<std::string> lines;
  for (int en = 0; en < 10; ++en) {
    const std::size_t at = 12u * static_cast<std::size_t>(en);
    const int kind = GetNum(e.block, at);
    if (kind < 0 || kind > k54xKindMax) {
      return 0;  // checked for every entry, changed or not
    }
    if (EntryChanged(ECompare::Carried, k54xEntry, e.block.subspan(at, 12), e.stored ? e.stored + at : nullptr, 12)) {
      std::vector<std::string> data;
      WriteEntry(k54xEntry, e.block.subspan(at, 12), e.model, data);
      lines.push_back(MakeLine(prefix + Dec(en), data));
    }
    if (kind != k54xKindWithSubs) {
      continue;
    }
    for (int s = 0; s < 10; ++s) {
      const std::size_t sub = k54xSubBase + 12u * static_cast<std::size_t>(10 * en + s);
      const int subKind = GetNum(e.block, sub);
      if (subKind < 0 || subKind > k54xSubKindMax) {
        return 0;
      }
      if (EntryChanged(ECompare::Carried, k54xSub, e.block.subspan(sub, 12), e.stored ? e.stored + sub : nullptr, 12)) {
        std::vector<std::string> data;
        WriteEntry(k54xSub, e.block.subspan(sub, 12), e.model, data);
        lines.push_back(MakeLine(prefix + Dec(10 * en + s, 2), data));
      }
    }
  }
  e.lines.insert(e.lines.end(), lines.begin(), lines.end());
  return 1;
}

// ---- 599, 808, 995: commands, sent only; the line always goes out ---------------------------
int WriteSendOnly(const SEdit& e) {
  std::vector<std::string> data;
  if (!WriteEntry(FieldsOf(e.row), e.block, e.model, data)) {
    return 0;
  }
  e.lines.push_back(MakeLine(HeaderPrefix(e.row, e.id), data));
  return 1;
}

// ---- 999: seven command flags at 0, 4, ... 24; A alone, or one line for each other flag ------
int Write999(const SEdit& e) {
  if (e.block.size() < 28) {
    return 0;
  }
  if (GetNum(e.block, 0) != 0) {
    e.lines.push_back("999A//");
    return 1;
  }
  static constexpr char kLetters[] = "SCEDPX";
  for (std::size_t i = 0; i < 6; ++i) {
    if (GetNum(e.block, 4 * (i + 1)) != 0) {
      e.lines.push_back(std::string("999") + kLetters[i] + "//");
    }
  }
  return 1;
}

// ---- SN78S: only from one screen, only when it changed to a value other than 0 --------------
//   When all the data is written it never goes out; SN78S/0/ follows 006S/1/ instead.
int WriteSN78S(const SEdit& e) {
  if (e.allData || e.stored == nullptr) {
    return 1;
  }
  const int v = GetNum(e.block, 0);
  if (v != 0 && BytesDiffer(e.block, e.stored, 0, 4)) {
    e.lines.push_back(MakeLine("SN78S", {Dec(v)}));
  }
  return 1;
}

// ---- Buttons ---------------------------------------------------------------------------------
//   An entry of 28 bytes: 0 kind; 4 value, 24 bytes: a text for kind 3, a number in 4-7 for
//   the kinds with a number, else zeros. Header "P%02dBC%02d/..." (telephone, button), the kind
//   written "%02d" first in the data part.
enum class EButtonForm : BYTE { Never, Dec, Dec2, Text, Alone };

EButtonForm ButtonForm(DWORD id, int kind) {
  if (kind < 0 || kind > 18) {
    return EButtonForm::Never;
  }
  if (kind == 3) {
    return EButtonForm::Text;
  }
  switch (id) {
    case 0x10010000u:  // telephone buttons
      if (kind <= 1) {
        return EButtonForm::Dec;
      }
      if (kind == 2 || kind == 11 || kind == 12 || kind == 15 || kind == 16) {
        return EButtonForm::Dec2;
      }
      return EButtonForm::Alone;
    case 0x10010002u:  // BM01
      return kind == 2 ? EButtonForm::Dec2 : kind == 5 ? EButtonForm::Alone : EButtonForm::Never;
    case 0x10020000u:  // DSS console keys
      if (kind == 2 || kind == 6 || kind == 11 || kind == 12 || kind == 15 || kind == 16) {
        return EButtonForm::Dec2;
      }
      if (kind == 7 || kind == 8 || kind == 9 || kind == 13 || kind == 14 || kind == 17 || kind == 18) {
        return EButtonForm::Alone;
      }
      return EButtonForm::Never;
    default:
      return EButtonForm::Never;
  }
}

std::string ButtonHeader(const SProgram& row, int outer, int inner) {
  std::string header = std::string(row.prefix) + Dec(outer, 2) + row.tag;
  if (row.inner > 1) {
    header += Dec(inner, 2);
  }
  return header;
}

// The entry of a button header; npos for indexes outside the table.
std::size_t ButtonEntry(const SReply& r) {
  const int inner = r.row.inner > 1 ? r.index2 : 1;  // BM01's second index is not used
  if (r.index1 < 1 || r.index1 > r.row.count || inner < 1 || inner > r.row.inner) {
    return std::string::npos;
  }
  const std::size_t at = 28u * static_cast<std::size_t>((r.index1 - 1) * r.row.inner + (inner - 1));
  return at + 28 <= r.block.size() ? at : std::string::npos;
}

int ReadButtons(const SReply& r) {
  const std::size_t at = ButtonEntry(r);
  int kind = 0;
  if (at == std::string::npos || r.fields.empty() || !ReadNumber(r.fields[0], kind)) {
    return 0;
  }
  // The writer's kind table decides what a line may hold: a kind it never writes, or a value
  // behind a kind that it writes alone, would be dropped or changed by the next write.
  const EButtonForm form = ButtonForm(r.id, kind);
  const bool value = r.fields.size() >= 2 && !r.fields[1].empty();
  if (form == EButtonForm::Never || (form == EButtonForm::Alone && value)) {
    return 0;
  }
  SetNum(r.block, at, kind);
  std::memset(r.block.data() + at + 4, 0, 24);
  if (!value) {
    return 1;
  }
  if (kind == 3) {
    return PutText(r.block, at + 4, 24, TrimRight(r.fields[1])) ? 1 : 0;
  }
  int v = 0;
  if (ReadNumber(r.fields[1], v)) {
    SetNum(r.block, at + 4, v);  // a field that is not a number leaves the value zero
  }
  return 1;
}

int ReadButtonText(const SReply& r) {
  const std::size_t at = ButtonEntry(r);
  if (at == std::string::npos) {
    return 0;
  }
  // The line is always taken: a text longer than the 24 value bytes is cut to them.
  std::string text = r.fields.empty() ? std::string() : TrimRight(r.fields[0]);
  text.resize(std::min<std::size_t>(text.size(), 24));
  if (!PutText(r.block, at + 4, 24, text)) {
    return 0;
  }
  SetNum(r.block, at, 3);
  return 1;
}

int WriteButtons(const SEdit& e) {
  const SProgram& row = e.row;
  if (static_cast<std::size_t>(row.count) * row.inner * 28 > e.block.size()) {
    return 0;
  }
  const bool text = row.hook == EHook::ButtonText;
  for (int o = 1; o <= row.count; ++o) {
    for (int b = 1; b <= row.inner; ++b) {
      const std::size_t at = 28u * static_cast<std::size_t>((o - 1) * row.inner + (b - 1));
      const int kind = GetNum(e.block, at);
      const bool kindChanged = e.stored == nullptr || kind != GetNum(std::span<const BYTE>(e.stored, e.block.size()), at);
      if (text) {
        // "BF" tables: the value bytes as the text; the DSS console's also when the kind changed.
        const bool send = BytesDiffer(e.block, e.stored, at + 4, 24) || ((row.opt & kRowConsole) != 0 && kindChanged);
        if (send) {
          e.lines.push_back(MakeLine(ButtonHeader(row, o, b), {TrimRight(CClsProgramLines::CleanLineText(GetText(e.block, at + 4, 24)))}));
        }
        continue;
      }
      const EButtonForm form = ButtonForm(e.id, kind);
      if (form == EButtonForm::Never) {
        continue;
      }
      bool send = kindChanged;
      if (!send && (form == EButtonForm::Dec || form == EButtonForm::Dec2)) {
        send = BytesDiffer(e.block, e.stored, at + 4, 4);
      } else if (!send && form == EButtonForm::Text) {
        send = BytesDiffer(e.block, e.stored, at + 4, 24);
      }
      if (!send) {
        continue;
      }
      std::vector<std::string> data{Dec(kind, 2)};
      if (form == EButtonForm::Dec) {
        data.push_back(Dec(GetNum(e.block, at + 4)));
      } else if (form == EButtonForm::Dec2) {
        data.push_back(Dec(GetNum(e.block, at + 4), 2));
      } else if (form == EButtonForm::Text) {
        data.push_back(TrimRight(CClsProgramLines::CleanLineText(GetText(e.block, at + 4, 24))));
      }
      e.lines.push_back(MakeLine(ButtonHeader(row, o, b), data));
    }
  }
  return 1;
}

// ---- PP3: eight flags per entry, carried as the list of the numbers (1-8) of those set ------
int ReadPP3(const SReply& r) {
  if (r.index1 < 1 || r.index1 > 24 || r.index2 != -1 || r.block.size() < 768) {
    return 0;
  }
  const std::size_t at = 32u * static_cast<std::size_t>(r.index1 - 1);
  std::memset(r.block.data() + at, 0, 32);
  for (std::size_t i = 0; i < r.fields.size() && i < 8; ++i) {
    int n = 0;
    if (!ReadNumber(r.fields[i], n)) {
      break;  // reading stops at the first field that is not a number
    }
    if (n >= 1 && n <= 8) {
      SetNum(r.block, at + 4u * static_cast<std::size_t>(n - 1), 1);  // other numbers: ignored
    }
  }
  return 1;
}

int WritePP3(const SEdit& e) {
  if (e.block.size() < 768) {
    return 0;
  }
  for (int k = 1; k <= 24; ++k) {
    const std::size_t at = 32u * static_cast<std::size_t>(k - 1);
    bool changed = e.stored == nullptr;
    std::vector<std::string> data;
    for (int n = 1; n <= 8; ++n) {
      const std::size_t f = at + 4u * static_cast<std::size_t>(n - 1);
      const bool set = GetNum(e.block, f) != 0;
      if (e.stored != nullptr && set != (GetNum(std::span<const BYTE>(e.stored, e.block.size()), f) != 0)) {
        changed = true;
      }
      if (set) {
        data.push_back(Dec(n));
      }
    }
    if (changed) {
      e.lines.push_back(MakeLine(EntryHeader(e.row, e.id, k), data));
    }
  }
  return 1;
}

}  // namespace

// ---- Hook dispatch ---------------------------------------------------------------------------
int ReadHook(const SReply& r) {
  switch (r.row.hook) {
    case EHook::Prog009:
      return Read009(r);
    case EHook::Prog102:
      return Read102(r);
    case EHook::Prog403:
      return Read403(r);
    case EHook::Prog54x:
      return Read54x(r);
    case EHook::Buttons:
      return ReadButtons(r);
    case EHook::ButtonText:
      return ReadButtonText(r);
    case EHook::PP3:
      return ReadPP3(r);
    case EHook::SendOnly:
    case EHook::Prog999:
      return 0;  // commands have no reply line
    default:
      return 0;
  }
}

int WriteHook(const SEdit& e) {
  switch (e.row.hook) {
    case EHook::Prog009:
      return Write009(e);
    case EHook::Prog102:
      return Write102(e);
    case EHook::Prog130:
      return Write130(e);
    case EHook::Prog403:
      return Write403(e);
    case EHook::Prog54x:
      return Write54x(e);
    case EHook::SendOnly:
      return WriteSendOnly(e);
    case EHook::Prog999:
      return Write999(e);
    case EHook::SN78S:
      return WriteSN78S(e);
    case EHook::Buttons:
    case EHook::ButtonText:
      return WriteButtons(e);
    case EHook::PP3:
      return WritePP3(e);
    default:
      return 0;
  }
}

void AfterWriteHook(const SEdit& e, int value) {
  // 006: the value 1 also resets SN78S in the PBX.
  if (e.row.hook == EHook::Prog006 && value == 1) {
    e.lines.push_back("SN78S/0/");
  }
}

bool KindWritable(const SProgram& row, int kind) {
  return (row.opt & kRowKindLimit) == 0 || (kind >= 0 && kind <= row.kindMax);
}

std::span<const SProgram> Programs() { return kPrograms; }

const SProgram* FindProgram(DWORD id) {
  const auto it = std::lower_bound(std::begin(kPrograms), std::end(kPrograms), id,
                                   [](const SProgram& row, DWORD v) { return row.last < v; });
  if (it == std::end(kPrograms) || id < it->first || id > it->last) {
    return nullptr;
  }
  return &*it;
}

std::string HeaderPrefix(const SProgram& row, DWORD id) {
  if (row.prefix != nullptr) {
    return row.prefix;
  }
  return Dec(static_cast<int>(id - kItemIdBase), 3) + row.letter;
}

}  // namespace program_lines
