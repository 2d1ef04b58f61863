// Conversion between the 8-bit code pages 1250, 1251, 1252, 1253 and Unicode (UTF-8 / UTF-16),
// and the process code page that the window layer applies at the Qt boundary.
//
// Porting notes:
// - Tables: each code page's 256 bytes are decoded once through iconv ("CP1250" ...) into a
//   table; conversions are then table look-ups (thread-safe, no iconv state per call).
// - Bytes 0x00..0x7F are ASCII in all four. A byte that the code page leaves undefined (e.g.
//   0x81 in 1252) decodes to U+FFFD; a character that the code page cannot show encodes to the
//   replacement byte ('?' unless given). Invalid UTF-8 decodes to U+FFFD per bad byte. Nothing
//   here fails on any input.
// - MultiByteToWideChar / WideCharToMultiByte: Win32-shaped (srcLen -1 = up to and including the
//   terminator; dstLen 0 = return the needed length). Code page 0 (CP_ACP) is the process code
//   page, 65001 (CP_UTF8) is UTF-8; any other code page fails with ERROR_INVALID_PARAMETER.
//   Flags are not offered. A destination too small fails with 0 and ERROR_INSUFFICIENT_BUFFER.
// - The process code page (SetProcessCodePage / GetACP) starts as 1252; it is process-wide
//   state guarded by an atomic, set by the console from its model/country setting.
#pragma once

#include "platform/base/Types.h"

#include <string>
#include <string_view>

constexpr UINT CP_ACP = 0;
constexpr UINT CP_UTF8 = 65001;
constexpr DWORD ERROR_INSUFFICIENT_BUFFER = 122;
constexpr DWORD ERROR_NO_UNICODE_TRANSLATION = 1113;

bool IsSupportedCodePage(UINT codePage);     // 1250..1253 (and CP_UTF8)
BOOL SetProcessCodePage(UINT codePage);      // FALSE for an unsupported one (unchanged)
UINT GetProcessCodePage();
UINT GetACP();                               // the same

// codePage CP_ACP means the process code page.
std::string CodePageToUtf8(UINT codePage, std::string_view bytes);
std::string Utf8ToCodePage(UINT codePage, std::string_view utf8, char replacement = '?');
std::u16string CodePageToUtf16(UINT codePage, std::string_view bytes);
std::string Utf16ToCodePage(UINT codePage, std::u16string_view text, char replacement = '?');
// The code point of one byte (U+FFFD for an undefined byte).
char32_t DecodeByte(UINT codePage, unsigned char byte);

int MultiByteToWideChar(UINT codePage, DWORD flags, const char* src, int srcLen, WCHAR* dst,
                        int dstLen);
int WideCharToMultiByte(UINT codePage, DWORD flags, const WCHAR* src, int srcLen, char* dst,
                        int dstLen, const char* defaultChar, BOOL* usedDefault);
