// The private-profile (ini file) calls.
//
// Porting notes:
// - Files are ordinary text files "[section]" / "key=value" (CR LF or LF; written with CR LF so
//   that files exchanged with the original stay alike). Lines that are neither are kept as they
//   stand. The path may use "\" separators; a bare file name is taken relative to the working
//   folder (the original used its system folder).
// - Sections and keys match without regard to ASCII case; blanks around keys and values are
//   dropped; a value in matching quotes ("..." or '...') loses them on reading. Comment lines
//   begin with ';'. Text is bytes (no code page conversion). A UTF-8 byte-order mark at the
//   start of the file is skipped on reading and kept on writing.
// - A file is read once and kept until it changes on disk (device, inode, size or modification time), so a
//   lookup does not read the file again. A file larger than 16 MiB (far beyond any the console
//   writes) is refused: reading calls see it as empty (GetLastError ERROR_INVALID_DATA, traced
//   in the area "ini"), writing calls fail and leave it unchanged. So do a FIFO or a device.
// - GetPrivateProfileString: section nullptr gives all section names, key nullptr all keys of
//   the section, each NUL-terminated with a final extra NUL (double-NUL list). A missing entry
//   gives the default (nullptr = ""), with its trailing blanks removed. The result is cut to
//   size - 1 characters (lists: size - 2, ending in two NULs); the return value is the number of
//   characters copied without the terminator (lists: size - 2 when cut, as the original).
// - GetPrivateProfileInt: decimal number at the start of the value (sign allowed, "0x" hex as
//   the original); a missing or empty entry gives the default; a value that does not start with
//   a number gives 0.
// - GetPrivateProfileSection: "key=value" pairs of the section as a double-NUL list.
// - WritePrivateProfileString: key nullptr deletes the section; value nullptr deletes the key;
//   a missing file or section is created. The file is replaced atomically (temp, fsync, rename).
//   Returns FALSE (and SetLastError) when the file cannot be written.
// - WritePrivateProfileSection: replaces the section's lines with the given double-NUL list.
#pragma once

#include "platform/base/Types.h"

DWORD GetPrivateProfileString(const char* section, const char* key, const char* defaultValue,
                              char* out, DWORD size, const char* fileName);
UINT GetPrivateProfileInt(const char* section, const char* key, INT defaultValue,
                          const char* fileName);
DWORD GetPrivateProfileSection(const char* section, char* out, DWORD size, const char* fileName);
DWORD GetPrivateProfileSectionNames(char* out, DWORD size, const char* fileName);
BOOL WritePrivateProfileString(const char* section, const char* key, const char* value,
                               const char* fileName);
BOOL WritePrivateProfileSection(const char* section, const char* pairs, const char* fileName);
