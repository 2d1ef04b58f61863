// The one checked printf-style formatter for language texts: a text read from Language.ini is
// outside input, so its conversions are checked against the arguments before anything is formatted.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>

// One argument of a formatted text: an integer, a floating-point number or a text.
class CTextArg {
 public:
  enum class Kind { Int, Unsigned, Double, Text };

  template <typename T>
    requires(std::is_integral_v<T> && std::is_signed_v<T>)
  CTextArg(T v) : m_kind(Kind::Int), m_int(v) {}
  template <typename T>
    requires(std::is_integral_v<T> && std::is_unsigned_v<T>)
  CTextArg(T v) : m_kind(Kind::Unsigned), m_uint(v) {}
  CTextArg(double v) : m_kind(Kind::Double), m_double(v) {}
  CTextArg(const char* v) : m_kind(Kind::Text), m_text(v ? v : "") {}
  CTextArg(const std::string& v) : m_kind(Kind::Text), m_text(v) {}
  CTextArg(std::string_view v) : m_kind(Kind::Text), m_text(v) {}

  Kind GetKind() const { return m_kind; }
  std::int64_t GetInt() const { return m_kind == Kind::Unsigned ? static_cast<std::int64_t>(m_uint) : m_int; }
  std::uint64_t GetUnsigned() const { return m_kind == Kind::Int ? static_cast<std::uint64_t>(m_int) : m_uint; }
  double GetDouble() const { return m_double; }
  std::string_view GetText() const { return m_text; }
  // The argument written plainly ("%d", "%u", "%g" or the text).
  std::string ToString() const;

 private:
  Kind m_kind;
  std::int64_t m_int = 0;
  std::uint64_t m_uint = 0;
  double m_double = 0;
  std::string_view m_text;
};

// Formats `format` with `args` when every conversion of the format matches its argument in
// kind and the counts agree: %d %i %u %x %X %o %c take integers, %s a text, %f %e %g %E %G
// floating point (or integers); flags "-+ #0", a width and a precision (at most 3 digits each)
// and the length modifiers h, hh, l, ll, I64 are accepted; integers are 32-bit unless ll or I64
// is given (so "%X" of -1 is "FFFFFFFF"); "%%" is a percent sign.
// Anything else (%n, %p, '*', a missing or surplus argument, a text for %d ...) leaves the
// format as it stands, followed by " [" and the arguments, separated by ", ", and "]"; with no
// arguments at all the format is returned as it stands.
std::string FormatTextArgs(std::string_view format, std::initializer_list<CTextArg> args);

template <typename... A>
std::string FormatText(std::string_view format, const A&... args) {
  return FormatTextArgs(format, {CTextArg(args)...});
}
