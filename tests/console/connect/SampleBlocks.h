// Varied item blocks for the command-line tests: every value one that a line carries (bytes a
// line does not carry stay zero), so a block written as edit lines and read back must come
// back byte for byte. Values follow each program's description; kinds are chosen among those
// that are written.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "console/connect/ProgramLineTable.h"
#include "console/core/ItemSizeTable.h"

namespace sample_blocks {

using namespace program_lines;

class CRandom {
 public:
  // `plausible`: texts of words and small numbers, as a PBX in service holds them.
  explicit CRandom(std::uint32_t seed, bool plausible = false) : m_state(seed * 2654435761u + 12345u), m_plausible(plausible) {}
  bool Plausible() const { return m_plausible; }
  std::uint32_t Next() {
    m_state = m_state * 1103515245u + 12345u;
    return (m_state >> 8) & 0xFFFFFFu;
  }
  int Below(int n) { return n <= 0 ? 0 : static_cast<int>(Next() % static_cast<std::uint32_t>(n)); }

 private:
  std::uint32_t m_state;
  bool m_plausible;
};

// Texts: letters, digits and a few signs; never a trailing blank, a quote, "," or "/".
inline std::string Text(CRandom& r, int minLength, int maxLength) {
  if (r.Plausible() && maxLength > 0) {
    static constexpr const char* kWords[] = {"Reception", "Sales", "Office", "Store", "Night",
                                             "Lobby", "Hotel", "Kitchen", "Garage", "Service",
                                             "Door", "Fax", "Modem", "Line", "Main", "Desk"};
    std::string t = kWords[r.Below(16)];
    if (r.Below(2) == 0) {
      t += " " + std::to_string(1 + r.Below(30));
    }
    if (static_cast<int>(t.size()) > maxLength) {
      t.resize(static_cast<std::size_t>(maxLength));
    }
    while (!t.empty() && t.back() == ' ') {
      t.pop_back();
    }
    while (static_cast<int>(t.size()) < minLength) {
      t.push_back(static_cast<char>('0' + r.Below(10)));
    }
    return t;
  }
  static constexpr char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-.#* ";
  const int n = minLength + r.Below(maxLength - minLength + 1);
  std::string t;
  for (int i = 0; i < n; ++i) {
    char c = kChars[r.Below(static_cast<int>(sizeof kChars) - 1)];
    if (c == ' ' && (i == n - 1 || i == 0)) {
      c = 'Z';
    }
    t.push_back(c);
  }
  return t;
}

inline void Put(std::span<BYTE> b, std::size_t at, const std::string& t) { std::memcpy(b.data() + at, t.data(), t.size()); }

// A number of the field's written form.
inline int Number(CRandom& r, EField kind) {
  if (r.Plausible()) {
    return r.Below(3) == 0 ? 0 : r.Below(kind == EField::Num03 ? 300 : 25);
  }
  switch (kind) {
    case EField::Num02:
      return r.Below(100);
    case EField::Num03:
      return r.Below(1000);
    case EField::NumStar:
      return r.Below(4) == 0 ? 0 : 1 + r.Below(99);
    default:
      return r.Below(4) == 0 ? 0 : r.Below(5000);
  }
}

inline void FillField(CRandom& r, const SField& f, std::span<BYTE> e) {
  switch (f.kind) {
    case EField::Num:
    case EField::Num02:
    case EField::Num03:
    case EField::NumStar:
      SetNum(e, f.offset, Number(r, f.kind));
      break;
    case EField::Char:
      e[f.offset] = static_cast<BYTE>('A' + r.Below(26));
      break;
    case EField::Text:
      Put(e, f.offset, Text(r, 0, f.width));
      break;
    case EField::TextReq:
      Put(e, f.offset, Text(r, (f.opt & kOptFullOnly) != 0 ? f.width : 1, f.width));
      break;
    case EField::TextFive:
      if (r.Plausible()) {  // 007 holds times of day
        const int h = 6 + r.Below(14);
        Put(e, f.offset, std::string(1, static_cast<char>('0' + h / 10)) + static_cast<char>('0' + h % 10) +
                             (r.Below(2) == 0 ? ":00" : ":30"));
        break;
      }
      [[fallthrough]];
    case EField::TextExact:
      if (r.Below(3) != 0) {
        Put(e, f.offset, Text(r, f.width, f.width));
      }
      break;
    case EField::Flags:
    case EField::FlagGroups:
      for (int i = 0; i < f.width / 4; ++i) {
        SetNum(e, f.offset + 4u * i, r.Below(2));
      }
      break;
    case EField::DigitGroups:
      for (int i = 0; i < 24; ++i) {
        SetNum(e, f.offset + 4u * i, r.Below(4));
      }
      break;
    case EField::Digits:
      for (int i = 0; i < f.count; ++i) {
        SetNum(e, f.offset + 4u * i, r.Below(10));
      }
      break;
    case EField::Bin16:
      SetNum(e, f.offset, r.Below(65536));
      break;
  }
}

// The kinds that a kinded row's sample entries use: those written and read back alike.
inline int SampleKind(CRandom& r, const SProgram& row, DWORD id) {
  const int n = row.first - ProgramItemId(0);
  if (n >= 414 && n <= 416) return r.Below(8);
  if (n == 501 || n == 506 || n == 523) return r.Below(4);
  switch (id) {
    case 0x10030000u: return r.Below(3);             // SN70
    case 0x10030001u: return r.Below(5);             // SN71
    case 0x10030010u: return r.Below(2) * (1 + r.Below(9));  // SN76: 0 or a number with a text
    case 0x10030012u: return r.Below(3);             // SN77*
    case 0x10040001u:
    case 0x10040002u: return r.Below(4);             // PP1, PP2
    default: return r.Below(3);
  }
}

inline void FillEntry(CRandom& r, const SProgram& row, DWORD id, std::span<const SField> fields, std::span<BYTE> e) {
  bool kinds = false;
  for (const SField& f : fields) {
    kinds = kinds || f.kinds != 0;
  }
  const int kind = kinds ? SampleKind(r, row, id) : 0;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const SField& f = fields[i];
    if (kinds && i == 0) {
      SetNum(e, f.offset, kind);
    } else if (!kinds || Carried(f, kind)) {
      FillField(r, f, e);
    }
  }
}

// Buttons: one entry of 28 bytes of a kind that the item's lines write.
inline void FillButton(CRandom& r, DWORD id, std::span<BYTE> e) {
  static constexpr int kPhone[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18};
  static constexpr int kBm01[] = {2, 3, 5};
  static constexpr int kConsole[] = {2, 3, 6, 7, 8, 9, 11, 12, 13, 14, 15, 16, 17, 18};
  int kind = 3;
  if (id == 0x10010000u) kind = kPhone[r.Below(19)];
  if (id == 0x10010002u) kind = kBm01[r.Below(3)];
  if (id == 0x10020000u) kind = kConsole[r.Below(14)];
  SetNum(e, 0, kind);
  const bool alone = (id == 0x10010000u && (kind == 4 || (kind >= 5 && kind <= 10) || kind == 13 || kind == 14 || kind >= 17)) ||
                     (id == 0x10010002u && kind == 5) ||
                     (id == 0x10020000u && ((kind >= 7 && kind <= 9) || kind == 13 || kind == 14 || kind >= 17));
  if (kind == 3) {
    Put(e, 4, Text(r, 0, 24));
  } else if (!alone) {
    SetNum(e, 4, r.Below(100));  // a jack or a line number
  }
}

// The programs that a round trip cannot cover: commands (no reply line), 996 (no edit line)
// and SN78S (never written when all the data is written).
inline bool RoundTrips(DWORD id) {
  const SProgram* row = FindProgram(id);
  if (row == nullptr) return false;
  switch (row->hook) {
    case EHook::SendOnly:
    case EHook::Prog999:
    case EHook::ReadOnly:
    case EHook::SN78S:
      return false;
    default:
      return true;
  }
}

// A varied block of an item, its size given. Seeded by the id and `seed`.
inline std::vector<BYTE> Make(DWORD id, int size, std::uint32_t seed, bool plausible = false) {
  std::vector<BYTE> block(static_cast<std::size_t>(size), 0);
  const SProgram* row = FindProgram(id);
  if (row == nullptr) return block;
  CRandom r(id ^ (seed * 7919u), plausible);
  const std::span<BYTE> b(block);
  switch (row->hook) {
    case EHook::Prog009:
      SetNum(b, 0, r.Below(10));
      for (int k = 1; k <= 24; ++k) Put(b, 4u * k, Text(r, 1, 4));
      return block;
    case EHook::Prog102:
      SetNum(b, 0, 3);
      SetNum(b, 4, r.Below(100));
      SetNum(b, 8, 4);
      SetNum(b, 12, r.Below(100));
      return block;
    case EHook::Prog403:
      for (int k = 0; k < 8; ++k) {
        const int slots = r.Below(9);
        for (int s = 0; s < slots; ++s) Put(b, 32u * k + 4u * s, Text(r, 1, 2));
      }
      return block;
    case EHook::Prog54x:
      for (int e = 0; e < 10; ++e) {
        const int kind = plausible ? 3 : r.Below(4);
        SetNum(b, 12u * e, kind);
        if (kind >= 1) SetNum(b, 12u * e + 4, r.Below(100));
        if (kind == 3) {
          SetNum(b, 12u * e + 8, r.Below(1000));
          for (int s = 0; s < 10; ++s) {
            const std::size_t at = 120 + 12u * (10 * e + s);
            const int sub = r.Below(3);
            SetNum(b, at, sub);
            if (sub >= 1) SetNum(b, at + 4, r.Below(100));
          }
        }
      }
      return block;
    case EHook::Buttons:
    case EHook::ButtonText:
      for (int i = 0; i < size / 28; ++i) {
        if (row->hook == EHook::Buttons) {
          FillButton(r, id, b.subspan(28u * i, 28));
        } else {
          SetNum(b, 28u * i, 3);
          Put(b, 28u * i + 4, Text(r, 0, 24));
        }
      }
      return block;
    case EHook::PP3:
      for (int i = 0; i < 24 * 8; ++i) SetNum(b, 4u * i, r.Below(2));
      return block;
    case EHook::Prog999:
      for (int i = 0; i < 7; ++i) SetNum(b, 4u * i, r.Below(2));
      return block;
    default:
      break;
  }
  const std::span<const SField> fields(row->fields, row->fieldCount);
  for (int k = 0; k < row->count; ++k) {
    if (static_cast<std::size_t>(k + 1) * row->width > block.size()) break;
    FillEntry(r, *row, id, fields, b.subspan(static_cast<std::size_t>(k) * row->width, row->width));
  }
  return block;
}

}  // namespace sample_blocks
