// Code page tables built once through iconv, UTF-8/UTF-16 coding, and the process code page.
#include "platform/codepage/CodePage.h"

#include "platform/base/ErrorCodes.h"

#include <iconv.h>

#include <array>
#include <atomic>
#include <cstring>
#include <map>
#include <mutex>

namespace {

// Converts text between single-byte code pages, UTF-8 and UTF-16, with single code points as the
// common middle form. A Next function or DecodeByte takes one code point from the input, and an
// Append function or EncodeOne writes it in the target form. The single-byte tables are built on
// first use and kept for the life of the process. Public calls first resolve CP_ACP through
// Effective, so one conversion stays on one page even if another thread changes the process code
// page meanwhile.
constexpr char32_t kReplacement = 0xFFFD;

struct Table {
  std::array<char32_t, 256> decode{};
  std::map<char32_t, unsigned char> encode;
};

// Decodes each byte alone; bytes iconv refuses are undefined in the code page.
Table Build(UINT codePage) {
  Table t;
  std::string name = "CP" + std::to_string(codePage);
  iconv_t cd = iconv_open("UTF-32LE", name.c_str());
  for (int b = 0; b < 256; ++b) {
    // Bytes below 0x80 stand for themselves without iconv. If iconv lacks the page, the upper half
    // stays U+FFFD and ASCII still converts.
    char32_t cp = b < 0x80 ? static_cast<char32_t>(b) : kReplacement;
    if (b >= 0x80 && cd != reinterpret_cast<iconv_t>(-1)) {
      char in = static_cast<char>(b);
      unsigned char out[8] = {};
      char* inp = &in;
      char* outp = reinterpret_cast<char*>(out);
      size_t inLeft = 1, outLeft = sizeof out;
      // Puts the converter back in its initial state, so a refused byte cannot affect the next
      // one.
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
      // Four of the eight bytes left means that exactly one UTF-32 unit was written.
      if (iconv(cd, &inp, &inLeft, &outp, &outLeft) != static_cast<size_t>(-1) && outLeft == 4) {
        // Little-endian: byte 0x80 of code page 1252 arrives as AC 20 00 00 and becomes U+20AC.
        cp = static_cast<char32_t>(out[0] | (out[1] << 8) | (out[2] << 16) | (out[3] << 24));
      }
    }
    t.decode[static_cast<size_t>(b)] = cp;
    // Undefined bytes get no way back, and if two bytes decode to the same character, the lower
    // one is used for encoding.
    if (cp != kReplacement && t.encode.find(cp) == t.encode.end()) {
      t.encode[cp] = static_cast<unsigned char>(b);
    }
  }
  if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
  return t;
}

const Table& TableOf(UINT codePage) {
  static auto* lock = new std::mutex;  // never destroyed: threads may convert during exit
  static auto* tables = new std::map<UINT, Table>;
  // Held during Build too, so a table is built once. The returned reference outlives the lock
  // because map entries do not move and none is ever erased.
  std::lock_guard<std::mutex> guard(*lock);
  auto it = tables->find(codePage);
  if (it == tables->end()) it = tables->emplace(codePage, Build(codePage)).first;
  return it->second;
}

std::atomic<UINT> gProcessCodePage{1252};

UINT Effective(UINT codePage) { return codePage == CP_ACP ? gProcessCodePage.load() : codePage; }

bool Is8Bit(UINT cp) { return cp >= 1250 && cp <= 1253; }

// U+20AC takes the three-byte branch and gives E2 82 AC.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Next code point of UTF-8 text; U+FFFD for a bad byte (which is then skipped alone).
char32_t NextUtf8(std::string_view s, size_t& i) {
  unsigned char b = static_cast<unsigned char>(s[i]);
  // The length comes from the lead byte's top bits; 0 marks a stray continuation byte or a lead
  // that UTF-8 does not have.
  int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
  if (len == 0 || i + static_cast<size_t>(len) > s.size()) {
    ++i;
    return kReplacement;
  }
  char32_t c = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
  for (int k = 1; k < len; ++k) {
    unsigned char n = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
    if ((n >> 6) != 2) {
      // Steps over the lead byte only, so the bytes after it are read afresh: E2 41 42 gives
      // U+FFFD, A, B.
      ++i;
      return kReplacement;
    }
    c = (c << 6) | (n & 0x3F);
  }
  // Smallest code point allowed for each length, which refuses overlong forms: C0 80 decodes to 0,
  // below 0x80, and ends up as two U+FFFD.
  static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
  if (c < kMin[len] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
    ++i;
    return kReplacement;
  }
  i += static_cast<size_t>(len);
  return c;
}

void AppendUtf16(std::u16string& out, char32_t c) {
  if (c >= 0x10000) {
    // U+1F600 leaves 0xF600, whose upper bits 0x3D and lower ten bits 0x200 give D83D DE00.
    c -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (c >> 10));
    out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
  } else {
    out += static_cast<char16_t>(c);
  }
}

char32_t NextUtf16(std::u16string_view s, size_t& i) {
  char16_t u = s[i++];
  if (u >= 0xD800 && u <= 0xDBFF && i < s.size() && s[i] >= 0xDC00 && s[i] <= 0xDFFF) {
    char32_t c = 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (s[i] - 0xDC00);
    ++i;
    return c;
  }
  // A surrogate without its partner consumes one unit only, so the unit after it is still read by
  // itself.
  if (u >= 0xD800 && u <= 0xDFFF) return kReplacement;
  return u;
}

// Returns false only when the replacement was written. U+FFFD from malformed input is in no table,
// so it is replaced here as well.
bool EncodeOne(const Table& t, char32_t c, char replacement, std::string& out) {
  if (c < 0x80) {
    out += static_cast<char>(c);
    return true;
  }
  auto it = t.encode.find(c);
  if (it == t.encode.end()) {
    out += replacement;
    return false;
  }
  out += static_cast<char>(it->second);
  return true;
}

}  // namespace

bool IsSupportedCodePage(UINT codePage) { return Is8Bit(codePage) || codePage == CP_UTF8; }

BOOL SetProcessCodePage(UINT codePage) {
  // UTF-8 is refused, so CP_ACP always resolves to a single-byte page.
  if (!Is8Bit(codePage)) return FALSE;
  gProcessCodePage = codePage;
  return TRUE;
}

UINT GetProcessCodePage() { return gProcessCodePage.load(); }
UINT GetACP() { return gProcessCodePage.load(); }

char32_t DecodeByte(UINT codePage, unsigned char byte) {
  UINT cp = Effective(codePage);
  if (byte < 0x80) return byte;
  // Checked before TableOf, so no table is built or kept for a page outside the supported range.
  if (!Is8Bit(cp)) return kReplacement;
  return TableOf(cp).decode[byte];
}

std::string CodePageToUtf8(UINT codePage, std::string_view bytes) {
  UINT cp = Effective(codePage);
  // Copied byte for byte: malformed sequences pass through here, whereas CodePageToUtf16 turns
  // them into U+FFFD.
  if (cp == CP_UTF8) return std::string(bytes);
  std::string out;
  out.reserve(bytes.size());
  for (unsigned char b : bytes) AppendUtf8(out, DecodeByte(cp, b));
  return out;
}

std::u16string CodePageToUtf16(UINT codePage, std::string_view bytes) {
  UINT cp = Effective(codePage);
  std::u16string out;
  if (cp == CP_UTF8) {
    // No step in the loop head: NextUtf8 moves i itself, by at least one byte even on bad input.
    for (size_t i = 0; i < bytes.size();) AppendUtf16(out, NextUtf8(bytes, i));
    return out;
  }
  out.reserve(bytes.size());
  for (unsigned char b : bytes) AppendUtf16(out, DecodeByte(cp, b));
  return out;
}

std::string Utf8ToCodePage(UINT codePage, std::string_view utf8, char replacement) {
  UINT cp = Effective(codePage);
  if (cp == CP_UTF8) return std::string(utf8);
  // An unsupported page gives an empty result here, while the decoding direction still returns
  // ASCII and U+FFFD.
  if (!Is8Bit(cp)) return std::string();
  const Table& t = TableOf(cp);
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) EncodeOne(t, NextUtf8(utf8, i), replacement, out);
  return out;
}

std::string Utf16ToCodePage(UINT codePage, std::u16string_view text, char replacement) {
  UINT cp = Effective(codePage);
  std::string out;
  if (cp == CP_UTF8) {
    for (size_t i = 0; i < text.size();) AppendUtf8(out, NextUtf16(text, i));
    return out;
  }
  if (!Is8Bit(cp)) return out;
  const Table& t = TableOf(cp);
  for (size_t i = 0; i < text.size();) EncodeOne(t, NextUtf16(text, i), replacement, out);
  return out;
}

int MultiByteToWideChar(UINT codePage, DWORD, const char* src, int srcLen, WCHAR* dst, int dstLen) {
  UINT cp = Effective(codePage);
  if (!IsSupportedCodePage(cp) || !src || dstLen < 0 || (dstLen > 0 && !dst)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // A negative length means NUL-terminated text, and the terminator is converted and counted: "AB"
  // with -1 returns 3. With an explicit length no terminator is added.
  size_t n = srcLen < 0 ? std::strlen(src) + 1 : static_cast<size_t>(srcLen);
  std::u16string wide = CodePageToUtf16(cp, std::string_view(src, n));
  // A zero dstLen asks for the needed size, in UTF-16 units; dst is not touched.
  if (dstLen == 0) return static_cast<int>(wide.size());
  // All or nothing: a buffer that is too small receives no partial text.
  if (wide.size() > static_cast<size_t>(dstLen)) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::memcpy(dst, wide.data(), wide.size() * sizeof(WCHAR));
  return static_cast<int>(wide.size());
}

int WideCharToMultiByte(UINT codePage, DWORD, const WCHAR* src, int srcLen, char* dst, int dstLen,
                        const char* defaultChar, BOOL* usedDefault) {
  UINT cp = Effective(codePage);
  if (!IsSupportedCodePage(cp) || !src || dstLen < 0 || (dstLen > 0 && !dst)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  size_t n = 0;
  if (srcLen < 0) {
    while (src[n] != 0) ++n;
    ++n;
  } else {
    n = static_cast<size_t>(srcLen);
  }
  std::u16string_view text(src, n);
  std::string out;
  bool replaced = false;
  if (cp == CP_UTF8) {
    // This branch never sets replaced, so a lone surrogate becomes U+FFFD while usedDefault still
    // reports FALSE.
    out = Utf16ToCodePage(cp, text);
  } else {
    const Table& t = TableOf(cp);
    char replacement = defaultChar ? *defaultChar : '?';
    for (size_t i = 0; i < text.size();) {
      // Encodes here rather than through Utf16ToCodePage, which drops EncodeOne's result that
      // usedDefault needs.
      if (!EncodeOne(t, NextUtf16(text, i), replacement, out)) replaced = true;
    }
  }
  // Stored before the size checks, so a size query or a too small buffer reports it too.
  if (usedDefault) *usedDefault = replaced ? TRUE : FALSE;
  if (dstLen == 0) return static_cast<int>(out.size());
  if (out.size() > static_cast<size_t>(dstLen)) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::memcpy(dst, out.data(), out.size());
  return static_cast<int>(out.size());
}
