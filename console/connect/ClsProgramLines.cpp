// The one engine of the program command lines: it reads and writes every program described in
// ProgramLineTable.cpp; hooked rows hand their irregular parts to the hooks written beside them.
#include "console/connect/ClsProgramLines.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "console/connect/ProgramLineTable.h"
#include "console/core/ClsDataBlockStore.h"
#include "console/core/CsvString.h"
#include "console/core/PbxCharConvert.h"

namespace program_lines {

bool ReadNumber(const std::string& text, int& value) {
  if (text.empty()) {
    return false;
  }
  // Leading zeros do not count against the 32-bit range ("000000000012" is 12).
  long long v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') {
      return false;
    }
    v = v * 10 + (c - '0');
    if (v > 0x7FFFFFFFLL) {
      return false;
    }
  }
  value = static_cast<int>(v);
  return true;
}

int GetNum(std::span<const BYTE> block, std::size_t offset) {
  if (offset + 4 > block.size()) {
    return 0;
  }
  const DWORD v = static_cast<DWORD>(block[offset]) | (static_cast<DWORD>(block[offset + 1]) << 8) |
                  (static_cast<DWORD>(block[offset + 2]) << 16) |
                  (static_cast<DWORD>(block[offset + 3]) << 24);
  return static_cast<int>(v);
}

void SetNum(std::span<BYTE> block, std::size_t offset, int value) {
  if (offset + 4 > block.size()) {
    return;
  }
  const DWORD v = static_cast<DWORD>(value);
  block[offset] = static_cast<BYTE>(v & 0xFF);
  block[offset + 1] = static_cast<BYTE>((v >> 8) & 0xFF);
  block[offset + 2] = static_cast<BYTE>((v >> 16) & 0xFF);
  block[offset + 3] = static_cast<BYTE>((v >> 24) & 0xFF);
}

std::string GetText(std::span<const BYTE> block, std::size_t offset, std::size_t width) {
  std::string text;
  for (std::size_t i = 0; i < width && offset + i < block.size(); ++i) {
    const BYTE c = block[offset + i];
    if (c == 0) {
      break;
    }
    text.push_back(static_cast<char>(c));
  }
  return text;
}

bool PutText(std::span<BYTE> block, std::size_t offset, std::size_t width, std::string_view text) {
  if (offset + width > block.size() || text.size() > width) {
    return false;
  }
  std::memset(block.data() + offset, 0, width);
  std::memcpy(block.data() + offset, text.data(), text.size());
  return true;
}

std::string TrimRight(std::string_view text) {
  std::size_t n = text.size();
  while (n > 0 && text[n - 1] == ' ') {
    --n;
  }
  return std::string(text.substr(0, n));
}

std::string Dec(int value, int digits) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%0*d", digits, value);
  return buf;
}

std::string MakeLine(const std::string& header, const std::vector<std::string>& fields) {
  std::string line = header;
  line += '/';
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) {
      line += ',';
    }
    line += fields[i];
  }
  line += '/';
  return line;
}

bool BytesDiffer(std::span<const BYTE> a, const BYTE* b, std::size_t offset, std::size_t length) {
  if (b == nullptr) {
    return true;
  }
  if (offset + length > a.size()) {
    return true;
  }
  return std::memcmp(a.data() + offset, b + offset, length) != 0;
}

bool Carried(const SField& field, int kind) {
  if (field.kinds == 0) {
    return true;
  }
  const int bit = (kind >= 0 && kind <= 30) ? kind : 31;
  return (field.kinds >> bit) & 1u;
}

namespace {

// Data fields that a field takes in its line.
int Positions(const SField& f) {
  return (f.kind == EField::FlagGroups || f.kind == EField::DigitGroups) ? 3 : 1;
}

// The entry's kind: the first field's number when any field depends on it.
bool HasKinds(std::span<const SField> fields) {
  return std::any_of(fields.begin(), fields.end(), [](const SField& f) { return f.kinds != 0; });
}

void ClearField(std::span<BYTE> entry, const SField& f) {
  if (f.offset + f.width <= entry.size()) {
    std::memset(entry.data() + f.offset, 0, f.width);
  }
}

// True when an edit line carries the text as it stands (it holds nothing that the writer drops).
bool LineCarries(std::string_view text) { return CClsProgramLines::CleanLineText(text).size() == text.size(); }

// Three groups joined, "_" removed.
std::string JoinGroups(const std::vector<std::string>& data, std::size_t p) {
  std::string joined;
  for (std::size_t i = p; i < p + 3; ++i) {
    joined += TrimRight(data[i]);
  }
  joined.erase(std::remove(joined.begin(), joined.end(), '_'), joined.end());
  return joined;
}

int ReadField(const SField& f, const std::vector<std::string>& data, std::size_t p,
              std::span<BYTE> entry, int model) {
  // An empty string in the list stands for the empty field at which the data part ended: the
  // form in which the writer writes an empty text. For every other field it counts as missing.
  const bool present = p < data.size() && !data[p].empty();
  const bool emptyField = p < data.size() && data[p].empty();
  switch (f.kind) {
    case EField::Num:
    case EField::Num02:
    case EField::Num03: {
      int v = 0;
      if (!present || !ReadNumber(data[p], v)) {
        return 0;
      }
      SetNum(entry, f.offset, v);
      return 1;
    }
    case EField::NumStar: {
      int v = 0;
      if (!present) {
        return 0;
      }
      if (data[p] != "*" && !ReadNumber(data[p], v)) {
        return 0;
      }
      SetNum(entry, f.offset, v);
      return 1;
    }
    case EField::Char:
      if (present && (f.opt & kOptCodes) != 0 && !LineCarries(std::string_view(data[p]).substr(0, 1))) {
        return 0;
      }
      entry[f.offset] = present ? static_cast<BYTE>(data[p][0]) : 0;
      return 1;
    case EField::Text:
    case EField::TextReq:
    case EField::TextExact:
    case EField::TextFive: {
      // A required text is refused only where no writer leaves it out: the writer writes an
      // empty one as an empty field, and a text that does not fill a full-only field not at all.
      const bool writtenEmpty = emptyField || (f.opt & kOptFullOnly) != 0;
      if (!present && (f.kind == EField::TextFive || (f.kind == EField::TextReq && !writtenEmpty))) {
        return 0;
      }
      std::string text = present ? TrimRight(data[p]) : std::string();
      if ((f.opt & kOptCodes) != 0 && !LineCarries(text)) {
        return 0;
      }
      if ((f.opt & kOptConvert) != 0) {
        text = ConvertPbxToPcText(static_cast<unsigned>(model), text);
      }
      if ((f.opt & kOptCut) != 0 && text.size() > f.width) {
        text.resize(f.width);
      }
      if (f.kind == EField::TextExact && !text.empty() && text.size() != f.width) {
        return 0;
      }
      if (f.kind == EField::TextFive && text.size() != f.width) {
        text.clear();
      }
      return PutText(entry, f.offset, f.width, text) ? 1 : 0;
    }
    case EField::Flags: {
      if (!present) {
        return 0;
      }
      std::string text = TrimRight(data[p]);
      if ((f.opt & kOptUnder) != 0) {
        text.erase(std::remove(text.begin(), text.end(), '_'), text.end());
      }
      for (int i = 0; i < f.count; ++i) {
        SetNum(entry, f.offset + 4u * i, (i < static_cast<int>(text.size()) && text[i] == '1') ? 1 : 0);
      }
      return 1;
    }
    case EField::FlagGroups:
    case EField::DigitGroups: {
      if (p + 3 > data.size()) {
        return 0;
      }
      const std::string joined = JoinGroups(data, p);
      if (f.kind == EField::DigitGroups && joined.size() < 24) {
        return 0;
      }
      for (int i = 0; i < 24; ++i) {
        const char c = i < static_cast<int>(joined.size()) ? joined[i] : '0';
        int v = 0;
        if (f.kind == EField::FlagGroups) {
          v = c == '1' ? 1 : 0;
        } else {
          if (c < '0' || c > '3') {
            return 0;
          }
          v = c - '0';
        }
        SetNum(entry, f.offset + 4u * i, v);
      }
      return 1;
    }
    case EField::Digits: {
      if (!present) {
        return 1;  // a missing digit string leaves the entry as it was
      }
      const std::string& text = data[p];
      for (int i = 0; i < f.count; ++i) {
        const char c = i < static_cast<int>(text.size()) ? text[i] : 'x';
        SetNum(entry, f.offset + 4u * i, (c >= '0' && c <= '9') ? c - '0' : 0);
      }
      return 1;
    }
    case EField::Bin16: {
      if (!present) {
        return 0;
      }
      const std::string& text = data[p];
      DWORD v = 0;
      // The last character is bit 0.
      for (std::size_t i = 0; i < 16 && i < text.size(); ++i) {
        if (text[text.size() - 1 - i] == '1') {
          v |= 1u << i;
        }
      }
      SetNum(entry, f.offset, static_cast<int>(v));
      return 1;
    }
  }
  return 0;
}

// The written form of 24 numbers: "xxxx_xxxx" three times; `digit` gives each one's text.
template <typename Fn>
void WriteGroups(std::span<const BYTE> entry, std::size_t offset, Fn digit,
                 std::vector<std::string>& out) {
  for (int g = 0; g < 3; ++g) {
    std::string group;
    for (int i = 0; i < 8; ++i) {
      if (i == 4) {
        group += '_';
      }
      group += digit(GetNum(entry, offset + 4u * (g * 8 + i)));
    }
    out.push_back(group);
  }
}

}  // namespace

int ReadEntry(std::span<const SField> fields, const std::vector<std::string>& data,
              std::span<BYTE> entry, int model) {
  for (const SField& f : fields) {
    if (f.offset + f.width > entry.size()) {
      return 0;
    }
  }
  int kind = 0;
  const bool kinds = HasKinds(fields);
  if (kinds) {
    if (data.empty() || !ReadNumber(data[0], kind)) {
      return 0;
    }
    // The fields that this kind's line does not carry are cleared before the carried ones
    // are read, since two of them may share their bytes (414: "%02d" or "%d" at 4).
    for (const SField& f : fields) {
      if (!Carried(f, kind)) {
        ClearField(entry, f);
      }
    }
  }
  std::size_t p = 0;
  for (const SField& f : fields) {
    if (kinds && !Carried(f, kind)) {
      continue;
    }
    if (!ReadField(f, data, p, entry, model)) {
      return 0;
    }
    p += static_cast<std::size_t>(Positions(f));
  }
  return 1;
}

bool WriteEntry(std::span<const SField> fields, std::span<const BYTE> entry, int model,
                std::vector<std::string>& out) {
  const int kind = HasKinds(fields) ? GetNum(entry, fields[0].offset) : 0;
  const bool kinds = HasKinds(fields);
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const SField& f = fields[i];
    if (kinds && !Carried(f, kind)) {
      continue;
    }
    if (f.offset + f.width > entry.size()) {
      return false;
    }
    switch (f.kind) {
      case EField::Num:
        out.push_back(Dec(GetNum(entry, f.offset)));
        break;
      case EField::Num02:
        out.push_back(Dec(GetNum(entry, f.offset), 2));
        break;
      case EField::Num03:
        out.push_back(Dec(GetNum(entry, f.offset), 3));
        break;
      case EField::NumStar: {
        const int v = GetNum(entry, f.offset);
        out.push_back(v == 0 ? std::string("*") : Dec(v));
        break;
      }
      case EField::Char:
        // A zero byte has no character: the line goes out with an empty data part.
        out.push_back(CClsProgramLines::CleanLineText(GetText(entry, f.offset, 1)));
        break;
      case EField::Text:
      case EField::TextReq:
      case EField::TextExact:
      case EField::TextFive: {
        std::string text = GetText(entry, f.offset, f.width);
        if ((f.opt & kOptConvert) != 0) {
          text = ConvertPcToPbxText(static_cast<unsigned>(model), text);
        }
        // The reader drops trailing blanks: they do not go out, so the line reads back as written.
        text = TrimRight(CClsProgramLines::CleanLineText(text));
        // A text that the reader would not keep goes out as the value the PBX then holds: an
        // empty one, so that every line written reads back as what it stands for.
        if ((f.kind == EField::TextFive || f.kind == EField::TextExact) && text.size() != f.width) {
          text.clear();
        }
        if (f.kind == EField::TextFive && text.empty()) {
          text.assign(1, '^');  // no field of 007's line may be empty
        }
        if ((f.opt & kOptFullOnly) != 0 && text.size() < f.width) {
          return true;  // the text and everything behind it are left out
        }
        if ((f.opt & kOptOmitEmpty) != 0 && text.empty() && i + 1 == fields.size()) {
          return true;
        }
        // The reader's field list ends at an empty field: an empty text with fields behind it
        // goes out as a blank, which reads back as the empty text and keeps the fields behind.
        if (text.empty() && i + 1 < fields.size()) {
          text.assign(1, ' ');
        }
        out.push_back(text);
        break;
      }
      case EField::Flags: {
        std::string text;
        for (int k = 0; k < f.count; ++k) {
          if (k == 4 && (f.opt & kOptUnder) != 0) {
            text += '_';
          }
          text += GetNum(entry, f.offset + 4u * k) != 0 ? '1' : '0';
        }
        out.push_back(text);
        break;
      }
      case EField::FlagGroups:
        WriteGroups(entry, f.offset, [](int v) { return std::string(v != 0 ? "1" : "0"); }, out);
        break;
      case EField::DigitGroups:
        // A number outside 0 to 3 adds no character.
        WriteGroups(entry, f.offset,
                    [](int v) { return v >= 0 && v <= 3 ? std::string(1, static_cast<char>('0' + v)) : std::string(); },
                    out);
        break;
      case EField::Digits: {
        std::string text;
        for (int k = 0; k < f.count; ++k) {
          text += Dec(GetNum(entry, f.offset + 4u * k));
        }
        out.push_back(text);
        break;
      }
      case EField::Bin16: {
        // Only the low 16 bits have a place in the line.
        const DWORD v = static_cast<DWORD>(GetNum(entry, f.offset));
        std::string text;
        for (int b = 15; b >= 0; --b) {
          text += ((v >> b) & 1u) != 0 ? '1' : '0';
        }
        out.push_back(text);
        break;
      }
    }
  }
  return true;
}

bool EntryChanged(ECompare compare, std::span<const SField> fields, std::span<const BYTE> entry,
                  const BYTE* stored, std::size_t width) {
  if (stored == nullptr || compare == ECompare::Never) {
    return true;
  }
  if (compare == ECompare::Entry || fields.empty()) {
    return BytesDiffer(entry, stored, 0, std::min(width, entry.size()));
  }
  const bool kinds = HasKinds(fields);
  const std::span<const BYTE> old(stored, entry.size());
  const int kind = kinds ? GetNum(entry, fields[0].offset) : 0;
  if (kinds && kind != GetNum(old, fields[0].offset)) {
    return true;
  }
  if (compare == ECompare::UnlessKind0 && kind == 0) {
    return false;
  }
  if (compare == ECompare::Carried) {
    for (const SField& f : fields) {
      if (Carried(f, kind) && BytesDiffer(entry, stored, f.offset, f.width)) {
        return true;
      }
    }
    return false;
  }
  std::size_t from = fields[0].offset;
  std::size_t to = 0;
  for (const SField& f : fields) {
    from = std::min<std::size_t>(from, f.offset);
    to = std::max<std::size_t>(to, f.offset + f.width);
  }
  return BytesDiffer(entry, stored, from, to - from);
}

}  // namespace program_lines

using namespace program_lines;

namespace {

constexpr DWORD kFamilyButtonsFirst = 0x10010000u;
constexpr DWORD kFamilyButtonsLast = 0x1002FFFFu;
constexpr DWORD kFamilySnFirst = 0x10030000u;
constexpr DWORD kFamilySnLast = 0x1003FFFFu;
constexpr DWORD kFamilyPpFirst = 0x10040000u;
constexpr DWORD kFamilyPpLast = 0x10040008u;

bool AllDigits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Two digits at a position of a header; -1 when they are not there.
int TwoDigits(std::string_view header, std::size_t at) {
  if (header.size() < at + 2 || !AllDigits(header.substr(at, 2))) {
    return -1;
  }
  return (header[at] - '0') * 10 + (header[at + 1] - '0');
}

// Family headers: the row whose prefix the header starts with, first in id order.
DWORD MatchFamily(std::string_view header, DWORD first, DWORD last, int& index1) {
  for (const SProgram& row : Programs()) {
    if (row.first < first || row.first > last || row.prefix == nullptr) {
      continue;
    }
    if (header.substr(0, std::strlen(row.prefix)) == row.prefix) {
      const std::size_t e = header.find('E');
      if (e != std::string_view::npos && AllDigits(header.substr(e + 1))) {
        ReadNumber(std::string(header.substr(e + 1)), index1);
      }
      return row.first;
    }
  }
  return CClsProgramLines::kNoItem;
}

int GenericRead(const SReply& r) {
  const SProgram& row = r.row;
  if (static_cast<std::size_t>(row.count) * row.width > r.block.size()) {
    return 0;
  }
  int entry = 0;
  if (row.index == EIndex::None) {
    if (r.index1 != -1 || r.index2 != -1) {
      return 0;
    }
  } else {
    if (r.index1 < row.base || r.index2 != -1) {
      return 0;
    }
    entry = r.index1 - row.base;
    if (entry >= row.count) {
      return 0;
    }
  }
  const std::span<BYTE> bytes = r.block.subspan(static_cast<std::size_t>(entry) * row.width, row.width);
  if (ReadEntry(std::span<const SField>(row.fields, row.fieldCount), r.fields, bytes, r.model) != 1) {
    return 0;
  }
  // A kind that the writer would refuse to write back is refused here too.
  return row.fieldCount == 0 || KindWritable(row, GetNum(bytes, row.fields[0].offset)) ? 1 : 0;
}

int GenericWrite(const SEdit& e) {
  const SProgram& row = e.row;
  if (static_cast<std::size_t>(row.count) * row.width > e.block.size()) {
    return 0;
  }
  const std::span<const SField> fields(row.fields, row.fieldCount);
  const std::string prefix = HeaderPrefix(row, e.id);
  for (int k = 0; k < row.count; ++k) {
    const std::size_t at = static_cast<std::size_t>(k) * row.width;
    const std::span<const BYTE> entry = e.block.subspan(at, row.width);
    const BYTE* old = e.stored != nullptr ? e.stored + at : nullptr;
    const int kind = row.fieldCount > 0 ? GetNum(entry, row.fields[0].offset) : 0;
    if ((row.opt & kRowKindStop) != 0 && old != nullptr && kind > row.kindMax &&
        kind == GetNum(std::span<const BYTE>(old, row.width), row.fields[0].offset)) {
      return 0;
    }
    if (!EntryChanged(row.compare, fields, entry, old, row.width)) {
      continue;
    }
    if (!KindWritable(row, kind)) {
      return 0;
    }
    std::string header = prefix;
    if (row.index == EIndex::D1) {
      header += Dec(k + row.base);
    } else if (row.index == EIndex::D2) {
      header += Dec(k + row.base, 2);
    }
    std::vector<std::string> data;
    if (!WriteEntry(fields, entry, e.model, data)) {
      return 0;
    }
    e.lines.push_back(MakeLine(header, data));
    if (row.hook != EHook::None) {
      AfterWriteHook(e, GetNum(entry, 0));
    }
  }
  return 1;
}

// The data part as it stands in the line (field 1 at "/"). Its quotes are left to the cut at
// ",": unquoted at "/" already, a data part beginning with a quoted text would lose what follows
// the closing quote ("A",B) or have the text cut at its "," ("A,B").
std::string RawDataPart(std::string_view line) {
  std::string field;
  const std::size_t from = CsvReadField(line, 0, field, '/');
  if (CsvHasNextField(line, 0, '/') == 0 || from >= line.size() || line[from] != '"') {
    CsvGetField(line, 1, field, '/');
    return field;
  }
  const bool bySeparator = CsvHasNextField(line, from, '/') != 0;
  const std::size_t to = CsvReadField(line, from, field, '/');
  std::string_view raw = line.substr(from, to - from);
  if (bySeparator && !raw.empty()) {
    raw.remove_suffix(1);
  }
  raw = raw.substr(0, raw.find('\0'));
  while (!raw.empty() && raw.back() == '\n') {
    raw.remove_suffix(1);
  }
  return std::string(raw);
}

bool IsGroup(int group, DWORD id) { return group != CClsProgramLines::GROUP_NONE && CClsProgramLines::GroupOf(id) == group; }

}  // namespace

int CClsProgramLines::GroupOf(DWORD id) {
  if (id >= kItemIdBase && id <= kItemIdBase + 999) {
    return static_cast<int>((id - kItemIdBase) / 100);
  }
  if (id >= kFamilyButtonsFirst && id <= kFamilyButtonsLast) {
    return GROUP_BUTTONS;
  }
  if (id >= kFamilySnFirst && id <= kFamilySnLast) {
    return GROUP_SN;
  }
  if (id >= kFamilyPpFirst && id <= kFamilyPpLast) {
    return GROUP_PP;
  }
  return GROUP_NONE;
}

std::string CClsProgramLines::GetRequestText(DWORD id) {
  const SProgram* row = FindProgram(id);
  if (row == nullptr) {
    return {};
  }
  const std::string number = id >= kItemIdBase && id <= kItemIdBase + 999 ? Dec(static_cast<int>(id - kItemIdBase), 3) : std::string();
  switch (row->request) {
    case ERequest::None:
      return {};
    case ERequest::S:
      return number + "S";
    case ERequest::SAll:
      return number + "S*";
    case ERequest::EAll:
      return number + "E*";
    case ERequest::CAll:
      return number + "C*";
    case ERequest::PAll:
      return number + "P*";
    case ERequest::Text:
      return row->requestText != nullptr ? row->requestText : "";
  }
  return {};
}

DWORD CClsProgramLines::ItemIdOfHeader(std::string_view header, int& index1, int& index2) {
  index1 = -1;
  index2 = -1;
  if (header.empty()) {
    return kNoItem;
  }
  const char c = header[0];
  if (c >= '0' && c <= '9') {
    if (header.size() < 4) {
      return kNoItem;
    }
    const std::size_t sep = header.find(header[3]);
    const std::string_view number = header.substr(0, sep);
    int program = 0;
    if (!AllDigits(number) || !ReadNumber(std::string(number), program) || program > 999) {
      return kNoItem;
    }
    const std::string_view rest = header.substr(sep + 1);
    if (AllDigits(rest)) {
      if (program >= 540 && program <= 549 && rest.size() > 1) {
        // Sub-entry lines carry the entry and the sub-entry as one digit each.
        if (rest.size() == 2) {
          index1 = rest[0] - '0';
          index2 = rest[1] - '0';
        }
      } else {
        ReadNumber(std::string(rest), index1);
      }
    }
    return ProgramItemId(program);
  }
  if (c == 'D') {
    DWORD id = kNoItem;
    if (header.find("BD") != std::string_view::npos) {
      id = 0x10020000u;
    } else if (header.find("BF") != std::string_view::npos) {
      id = 0x10020001u;
    } else {
      return kNoItem;
    }
    index1 = TwoDigits(header, 1);
    index2 = TwoDigits(header, 5);
    return id;
  }
  if (c == 'P' && (header.size() < 2 || header[1] != 'P')) {
    DWORD id = kNoItem;
    if (header.find("BC") != std::string_view::npos) {
      id = 0x10010000u;
    } else if (header.find("BF") != std::string_view::npos) {
      id = 0x10010001u;
    } else if (header.find("BM") != std::string_view::npos) {
      id = 0x10010002u;
    } else {
      return kNoItem;
    }
    index1 = TwoDigits(header, 1);
    index2 = TwoDigits(header, 5);
    return id;
  }
  if (c == 'P') {
    return MatchFamily(header, kFamilyPpFirst, kFamilyPpLast, index1);
  }
  if (c == 'S') {
    return MatchFamily(header, kFamilySnFirst, kFamilySnLast, index1);
  }
  return kNoItem;
}

namespace {

// The fields of a data part up to the first empty one; `endedAtEmpty` tells whether the list
// ended at an empty field (an empty data part is one empty field) or at the end of the data.
std::vector<std::string> SplitFields(std::string_view data, bool& endedAtEmpty) {
  std::vector<std::string> fields;
  endedAtEmpty = false;
  std::size_t pos = 0;
  for (;;) {
    if (pos >= data.size()) {
      endedAtEmpty = true;  // nothing, or nothing behind the last ","
      break;
    }
    const bool more = CsvHasNextField(data, pos, ',') != 0;
    std::string field;
    const std::size_t next = CsvReadField(data, pos, field, ',');
    if (field.empty()) {
      endedAtEmpty = true;  // a field behind an empty one is never read
      break;
    }
    fields.push_back(std::move(field));
    if (!more || next <= pos) {
      break;
    }
    pos = next;
  }
  return fields;
}

}  // namespace

std::vector<std::string> CClsProgramLines::SplitDataPart(std::string_view data) {
  bool endedAtEmpty = false;
  return SplitFields(data, endedAtEmpty);
}

int CClsProgramLines::ParseReply(DWORD id, const std::vector<std::string>& fields, int index1,
                                 int index2, std::span<BYTE> block, int model) {
  const SProgram* row = FindProgram(id);
  if (row == nullptr) {
    return 0;
  }
  // The line is read into a copy: a refused line leaves the block exactly as it was.
  std::vector<BYTE> work(block.begin(), block.end());
  const SReply reply{*row, id, fields, index1, index2, std::span<BYTE>(work), model};
  int taken = 0;
  switch (row->hook) {
    case EHook::None:
    case EHook::Prog006:
    case EHook::Prog130:
    case EHook::ReadOnly:
    case EHook::SN78S:
      taken = GenericRead(reply);
      break;
    default:
      taken = ReadHook(reply);
      break;
  }
  if (taken == 1) {
    std::copy(work.begin(), work.end(), block.begin());
  }
  return taken == 1 ? 1 : 0;
}

int CClsProgramLines::ParseReplyGroup(int group, DWORD id, const std::vector<std::string>& fields,
                                      int index1, int index2, std::span<BYTE> block, int model) {
  return IsGroup(group, id) ? ParseReply(id, fields, index1, index2, block, model) : 0;
}

int CClsProgramLines::FormatEdit(DWORD id, std::vector<std::string>& lines, const BYTE* newBlock,
                                 const CClsDataBlockStore& store, int model) {
  const SProgram* row = FindProgram(id);
  const int size = store.GetItemSize(id);
  if (row == nullptr || size <= 0 || row->hook == EHook::ReadOnly) {
    return 0;
  }
  std::vector<BYTE> current(static_cast<std::size_t>(size));
  std::vector<BYTE> stored;
  std::span<const BYTE> block;
  const bool allData = newBlock == nullptr;
  if (allData) {
    if (store.GetItem(id, current.data(), size) != 1) {
      return 0;
    }
    block = current;
  } else {
    block = std::span<const BYTE>(newBlock, static_cast<std::size_t>(size));
    if (row->compare != ECompare::Never) {
      stored.resize(static_cast<std::size_t>(size));
      if (store.GetItem(id, stored.data(), size) != 1) {
        stored.clear();
      }
    }
  }
  std::vector<std::string> out;
  const SEdit edit{*row, id, block, stored.empty() ? nullptr : stored.data(), out, model, allData};
  int result = 0;
  switch (row->hook) {
    case EHook::None:
    case EHook::Prog006:
      result = GenericWrite(edit);
      break;
    default:
      result = WriteHook(edit);
      break;
  }
  if (result != 1) {
    return 0;
  }
  lines.insert(lines.end(), out.begin(), out.end());
  return 1;
}

int CClsProgramLines::FormatEditGroup(int group, DWORD id, std::vector<std::string>& lines,
                                      const BYTE* newBlock, const CClsDataBlockStore& store,
                                      int model) {
  return IsGroup(group, id) ? FormatEdit(id, lines, newBlock, store, model) : 0;
}

int CClsProgramLines::TakeReplyLine(std::string_view line, CClsDataBlockStore& store, bool allData,
                                    const std::vector<DWORD>* requested, int model) {
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) {
    line.remove_suffix(1);
  }
  std::string header;
  CsvGetField(line, 0, header, '/');
  const std::string data = RawDataPart(line);
  int index1 = -1;
  int index2 = -1;
  const DWORD id = ItemIdOfHeader(header, index1, index2);
  if (id == kNoItem) {
    return REPLY_REFUSED;
  }
  // A numbered program's header is its number, its letter and at most an index of digits: one
  // with anything else behind the letter ("978Sxyz") is no header the writer writes.
  if (header[0] >= '0' && header[0] <= '9' && header.size() > 4 && !AllDigits(std::string_view(header).substr(4))) {
    return REPLY_REFUSED;
  }
  const int size = store.GetItemSize(id);
  if (size <= 0) {
    return REPLY_REFUSED;
  }
  if (allData) {
    for (int program : {0, 599, 808, 995, 999}) {
      if (id == ProgramItemId(program)) {
        return REPLY_IGNORED;
      }
    }
  } else if (requested != nullptr &&
             std::find(requested->begin(), requested->end(), id) == requested->end()) {
    return REPLY_REFUSED;
  }
  bool endedAtEmpty = false;
  std::vector<std::string> fields = SplitFields(data, endedAtEmpty);
  if (endedAtEmpty && line.find('/') != std::string_view::npos) {
    fields.emplace_back();  // the empty field, for the readers of a text written empty
  }
  std::vector<BYTE> block(static_cast<std::size_t>(size), 0);
  if (store.GetItem(id, block.data(), size) != 1) {
    std::fill(block.begin(), block.end(), BYTE{0});
  }
  if (ParseReply(id, fields, index1, index2, block, model) != 1) {
    return REPLY_REFUSED;
  }
  return store.SetItem(id, block.data(), size) == 1 ? REPLY_TAKEN : REPLY_REFUSED;
}

std::string CClsProgramLines::CleanLineText(std::string_view text) {
  std::string clean;
  clean.reserve(text.size());
  for (char c : text) {
    if (c != ',' && c != '/' && c != '"' && c != '\r' && c != '\n') {
      clean.push_back(c);
    }
  }
  return clean;
}
