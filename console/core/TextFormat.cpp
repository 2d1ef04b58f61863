// The checked formatter: each conversion of a language text is parsed and matched against its
// argument; only a fully matching text is formatted, one conversion at a time, with a spec
// rebuilt from the parsed parts (never the file's bytes handed to snprintf).
#include "console/core/TextFormat.h"

#include <cinttypes>
#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

constexpr int kMaxWidth = 999;  // three digits at most

struct Conversion {
  std::size_t begin = 0;  // position of '%'
  std::size_t end = 0;    // one past the conversion character
  std::string flags;
  int width = -1;
  int precision = -1;
  bool wide = false;  // ll or I64: 64-bit; otherwise integers are 32-bit, as the texts were written for
  char type = 0;
};

// Parses the conversion at format[pos] == '%'. nullopt for anything not accepted.
std::optional<Conversion> ParseConversion(std::string_view f, std::size_t pos) {
  Conversion c;
  c.begin = pos;
  std::size_t i = pos + 1;
  while (i < f.size() && std::string_view("-+ #0").find(f[i]) != std::string_view::npos) {
    if (c.flags.size() >= 5) return std::nullopt;
    c.flags += f[i++];
  }
  auto digits = [&](int& out) -> bool {
    int n = 0, v = 0;
    while (i < f.size() && f[i] >= '0' && f[i] <= '9') {
      if (++n > 3) return false;
      v = v * 10 + (f[i++] - '0');
    }
    if (n > 0) out = v;
    return true;
  };
  if (!digits(c.width)) return std::nullopt;
  if (i < f.size() && f[i] == '.') {
    ++i;
    c.precision = 0;
    if (!digits(c.precision)) return std::nullopt;
  }
  // Length modifiers: all integers are formatted as 64-bit, so they only need to be skipped.
  if (f.substr(i, 3) == "I64") {
    i += 3;
    c.wide = true;
  } else if (f.substr(i, 2) == "hh" || f.substr(i, 2) == "ll") {
    c.wide = f[i] == 'l';
    i += 2;
  } else if (i < f.size() && (f[i] == 'h' || f[i] == 'l')) {
    ++i;
  }
  if (i >= f.size()) return std::nullopt;
  c.type = f[i];
  if (std::string_view("diuxXocsfeEgG").find(c.type) == std::string_view::npos) return std::nullopt;
  c.end = i + 1;
  if (c.width > kMaxWidth || c.precision > kMaxWidth) return std::nullopt;
  return c;
}

bool Matches(const Conversion& c, const CTextArg& a) {
  using K = CTextArg::Kind;
  switch (c.type) {
    case 's':
      return a.GetKind() == K::Text;
    case 'f': case 'e': case 'E': case 'g': case 'G':
      return a.GetKind() != K::Text;
    default:
      return a.GetKind() == K::Int || a.GetKind() == K::Unsigned;
  }
}

std::string FormatOne(const Conversion& c, const CTextArg& a) {
  // '#' and '0' are defined only for numbers; they are dropped elsewhere.
  const bool numeric = std::string_view("uxXofeEgG").find(c.type) != std::string_view::npos;
  std::string spec = "%";
  for (char f : c.flags) {
    if (numeric || f == '-' || ((f == '+' || f == ' ') && (c.type == 'd' || c.type == 'i')) ||
        (f == '0' && (c.type == 'd' || c.type == 'i')))
      spec += f;
  }
  if (c.width >= 0) spec += std::to_string(c.width);
  const bool textual = c.type == 's';
  if (c.precision >= 0 && c.type != 'c' && !textual) spec += "." + std::to_string(c.precision);
  std::vector<char> out(static_cast<std::size_t>(2 * kMaxWidth + 400) + a.GetText().size());
  int n = 0;
  switch (c.type) {
    case 's': {
      int len = static_cast<int>(std::min<std::size_t>(a.GetText().size(), 1u << 30));
      if (c.precision >= 0 && c.precision < len) len = c.precision;
      spec += ".*s";
      n = std::snprintf(out.data(), out.size(), spec.c_str(), len, a.GetText().data());
      break;
    }
    case 'c':
      spec += "c";
      n = std::snprintf(out.data(), out.size(), spec.c_str(),
                        static_cast<int>(static_cast<unsigned char>(a.GetInt())));
      break;
    case 'd': case 'i':
      spec += "lld";
      n = std::snprintf(out.data(), out.size(), spec.c_str(),
                        c.wide ? static_cast<long long>(a.GetInt()) : static_cast<long long>(static_cast<std::int32_t>(a.GetInt())));
      break;
    case 'f': case 'e': case 'E': case 'g': case 'G': {
      spec += c.type;
      double v = a.GetKind() == CTextArg::Kind::Double ? a.GetDouble()
                 : a.GetKind() == CTextArg::Kind::Int  ? static_cast<double>(a.GetInt())
                                                       : static_cast<double>(a.GetUnsigned());
      n = std::snprintf(out.data(), out.size(), spec.c_str(), v);
      break;
    }
    default:  // u x X o
      spec += "ll";
      spec += c.type;
      n = std::snprintf(out.data(), out.size(), spec.c_str(),
                        c.wide ? static_cast<unsigned long long>(a.GetUnsigned())
                               : static_cast<unsigned long long>(static_cast<std::uint32_t>(a.GetUnsigned())));
      break;
  }
  if (n < 0) return {};
  return std::string(out.data(), std::min<std::size_t>(static_cast<std::size_t>(n), out.size() - 1));
}

std::string AsStands(std::string_view format, std::initializer_list<CTextArg> args) {
  std::string s(format);
  if (args.size() == 0) return s;
  s += " [";
  bool first = true;
  for (const CTextArg& a : args) {
    if (!first) s += ", ";
    s += a.ToString();
    first = false;
  }
  s += "]";
  return s;
}

}  // namespace

std::string CTextArg::ToString() const {
  switch (m_kind) {
    case Kind::Int: return std::to_string(m_int);
    case Kind::Unsigned: return std::to_string(m_uint);
    case Kind::Double: {
      char b[64];
      std::snprintf(b, sizeof b, "%g", m_double);
      return b;
    }
    case Kind::Text: return std::string(m_text);
  }
  return {};
}

std::string FormatTextArgs(std::string_view format, std::initializer_list<CTextArg> args) {
  std::vector<Conversion> conversions;
  std::vector<std::size_t> percents;  // positions of "%%"
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') continue;
    if (i + 1 < format.size() && format[i + 1] == '%') {
      percents.push_back(i);
      ++i;
      continue;
    }
    auto c = ParseConversion(format, i);
    if (!c) return AsStands(format, args);
    conversions.push_back(*c);
    i = c->end - 1;
  }
  if (conversions.size() != args.size()) return AsStands(format, args);
  const CTextArg* arg = args.begin();
  for (const Conversion& c : conversions) {
    if (!Matches(c, *arg++)) return AsStands(format, args);
  }
  std::string out;
  std::size_t pos = 0;
  std::size_t pi = 0;
  arg = args.begin();
  for (const Conversion& c : conversions) {
    while (pi < percents.size() && percents[pi] < c.begin) {
      out.append(format.substr(pos, percents[pi] - pos)).push_back('%');
      pos = percents[pi++] + 2;
    }
    out.append(format.substr(pos, c.begin - pos));
    out += FormatOne(c, *arg++);
    pos = c.end;
  }
  while (pi < percents.size()) {
    out.append(format.substr(pos, percents[pi] - pos)).push_back('%');
    pos = percents[pi++] + 2;
  }
  out.append(format.substr(pos));
  return out;
}
