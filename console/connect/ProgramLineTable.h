// The description of every program's command line, as data: header, index form and base,
// entries, typed fields with offsets and widths, the request form and the bytes that count as
// changed. The engine (ClsProgramLines) reads and writes every row; the programs that fit no
// pattern name a hook, written beside their rows in ProgramLineTable.cpp.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Types.h"

namespace program_lines {

// How a field is written and read.
enum class EField : BYTE {
  Num,         // 32-bit number, "%d"; required
  Num02,       // as Num, written "%02d"
  Num03,       // as Num, written "%03d"
  NumStar,     // as Num; 0 is written "*" and "*" reads as 0
  Char,        // one byte, "%c"; a text's first character, none clears it
  Text,        // text of `width` bytes, cleared first; a missing text leaves it empty
  TextReq,     // as Text, but always written; a missing text refuses the line, except where
               // the writer leaves it: an empty field (an empty text) or, full-only, none
  TextExact,   // as Text, but a text of any length other than `width` refuses the line, and
               // such a text is written empty
  TextFive,    // 007's sub-texts: required; kept only with exactly `width` characters, else
               // cleared; written only with exactly `width` characters, else as "^"
  Flags,       // `count` flags (numbers 0/1) from one "0"/"1" text; `under`: "_" after the 4th
  FlagGroups,  // 24 flags in three fields of eight, each "xxxx_xxxx"; all three required
  DigitGroups, // 24 numbers 0 to 3 in three fields like FlagGroups; each must be "0" to "3"
  Digits,      // `count` numbers of one digit each from one text; a missing text changes nothing
  Bin16,       // a number written in base 2, 16 digits, last character bit 0
};

// Field options.
enum : BYTE {
  kOptNone = 0,
  kOptUnder = 1,       // Flags: "_" after the fourth flag
  kOptConvert = 2,     // text passes the character conversion (011, 604, 616, 921)
  kOptFullOnly = 4,    // text written only when it fills its width, else the field is left out
  kOptOmitEmpty = 8,   // an empty text at the end of the line is left out
  kOptCut = 16,        // a received text longer than its field is cut to the field (000)
  kOptCodes = 32,      // every character is a code (a time, a dial digit, an option character):
                       // a received value holding one that no edit line carries is refused,
                       // since dropping it would write back another value (007, 012, 978, 979)
};

// One field of an entry. `kinds`: 0 when the field is always carried; else the bit set of the
// kinds (value of the entry's first field, kinds 0 to 30) whose lines carry it, bit 31 standing
// for every kind outside 0 to 30.
struct SField {
  EField kind;
  WORD offset;  // inside the entry
  WORD width;   // bytes in the block (texts: the text's field; numbers: 4)
  BYTE count;   // Flags and Digits: how many
  BYTE opt;
  DWORD kinds;
};

// The show request of a program.
enum class ERequest : BYTE {
  None,   // sent only, or no request
  S,      // "nnnS"
  SAll,   // "nnnS*"
  EAll,   // "nnnE*"
  CAll,   // "nnnC*"
  PAll,   // "nnnP*"
  Text,   // the row's own request text (families, 003, 004, 009)
};

// How the entry index is written in a header.
enum class EIndex : BYTE {
  None,  // one-value program: no index
  D1,    // "%d"
  D2,    // "%02d"
};

// Which bytes count as "changed" for one screen, per entry.
enum class ECompare : BYTE {
  Span,         // the bytes from the first field's offset to the last field's end
  Carried,      // the kind and the fields that the new kind's line carries
  UnlessKind0,  // as Span, but a kind 0 entry compares its kind only
  Entry,        // the whole entry
  Never,        // always written, the stored block is not read (commands)
};

// The programs whose line has a part that no field kind describes.
enum class EHook : BYTE {
  None,
  Prog006,    // after 006S/1/ also SN78S/0/
  Prog009,    // entry 00 a number at 0, entries 01-24 texts of 4 at 4 x k
  Prog102,    // entries 03 and 04 only, the entry number stored beside its value
  Prog130,    // 130S/0/ always first, then the value when not 0
  Prog403,    // eight 2-byte slot texts, the list ending at the first empty slot
  Prog54x,    // entries with ten sub-entries each (double index)
  SendOnly,   // a command: no reply line; the line always written (599, 808, 995)
  Prog999,    // seven command flags, one line each
  ReadOnly,   // no edit line (996)
  SN78S,      // written for one screen only, when changed to a value other than 0
  Buttons,    // the button tables (two-index headers, kind and value or text)
  ButtonText, // the "BF" button tables (text only, kind set to 3)
  PP3,        // eight flags written as the list of the numbers of the flags set
};

// Row options.
enum : BYTE {
  kRowNone = 0,
  kRowKindLimit = 1,   // writing an entry whose kind is above `kindMax` gives 0 for the item
  kRowKindStop = 2,    // one screen: a kind above `kindMax` gives 0 for the item (SN71)
  kRowConsole = 4,     // Buttons: the DSS console's kind table (else the telephones')
};

// One program (or a run of programs with one line form: first..last).
struct SProgram {
  DWORD first;
  DWORD last;
  const char* prefix;   // header before the index; null: the three-digit number and `letter`
                        // (family prefixes also name the item in a reply header)
  char letter;
  ERequest request;
  const char* requestText;  // ERequest::Text: the request (two requests joined by CR)
  EIndex index;
  BYTE base;            // index of the first entry in the lines (0 or 1)
  WORD count;           // entries; 1 with EIndex::None
  WORD width;           // bytes per entry
  ECompare compare;
  EHook hook;
  BYTE opt;
  BYTE kindMax;
  BYTE inner;           // hooked tables of two indexes: entries per outer entry
  const char* tag;      // Buttons: the text between the two indexes ("BC", "BM01", ...)
  BYTE fieldCount;
  SField fields[5];
};

// Every row; ids in increasing order, each id in one row at most.
std::span<const SProgram> Programs();
// The row of an id; null when no row describes it.
const SProgram* FindProgram(DWORD id);
// The header text before the entry index of an id of the row: the number and letter ("103S",
// "001S") or the row's own prefix ("SN70E", "PP#1E"; the button rows build their two-index
// headers from prefix and tag).
std::string HeaderPrefix(const SProgram& row, DWORD id);

// A reply line as the readers see it.
struct SReply {
  const SProgram& row;
  DWORD id;
  const std::vector<std::string>& fields;
  int index1;
  int index2;
  std::span<BYTE> block;
  int model;
};

// An edit job as the writers see it: the new block, the stored block (null: none to compare
// with, every entry written), the lines appended to.
struct SEdit {
  const SProgram& row;
  DWORD id;
  std::span<const BYTE> block;
  const BYTE* stored;
  std::vector<std::string>& lines;
  int model;
  bool allData;
};

// The hooks (ProgramLineTable.cpp): reader and writer of a hooked row. A reader returns 1
// taken, 0 refused (then it must not have changed the block); a writer 1 or 0 for the item.
int ReadHook(const SReply& reply);
int WriteHook(const SEdit& edit);
// Hooks that only add to the generic writer: the lines after an entry's line (006).
void AfterWriteHook(const SEdit& edit, int value);

// Helpers that the engine and the hooks share.
// A number field: all digits, fits 32 bits signed.
bool ReadNumber(const std::string& text, int& value);
int GetNum(std::span<const BYTE> block, std::size_t offset);
void SetNum(std::span<BYTE> block, std::size_t offset, int value);
// A text field's bytes up to the first NUL or the width.
std::string GetText(std::span<const BYTE> block, std::size_t offset, std::size_t width);
// Clears the field and stores the text; false (nothing changed) when it does not fit.
bool PutText(std::span<BYTE> block, std::size_t offset, std::size_t width, std::string_view text);
// A text with its trailing blanks removed.
std::string TrimRight(std::string_view text);
// "%d" of a value, or zero-padded to `digits`.
std::string Dec(int value, int digits = 0);
// Joins header, fields and the closing "/" into an edit line.
std::string MakeLine(const std::string& header, const std::vector<std::string>& fields);
bool BytesDiffer(std::span<const BYTE> a, const BYTE* b, std::size_t offset, std::size_t length);

// The generic entry reader and writer (ClsProgramLines.cpp), which the hooks use for the parts
// of their lines that are plain fields. `entry` is the entry's bytes (offsets of the fields
// count from its start). ReadEntry: 1 taken, 0 refused (the entry may then be half written:
// callers work on a copy). WriteEntry appends the data fields; false for a value that cannot
// be written.
int ReadEntry(std::span<const SField> fields, const std::vector<std::string>& data,
              std::span<BYTE> entry, int model);
bool WriteEntry(std::span<const SField> fields, std::span<const BYTE> entry, int model,
                std::vector<std::string>& out);
// Whether an entry counts as changed against its stored copy (null: no copy, always changed).
bool EntryChanged(ECompare compare, std::span<const SField> fields, std::span<const BYTE> entry,
                  const BYTE* stored, std::size_t width);
// Whether a field is carried by the line of an entry of this kind.
bool Carried(const SField& field, int kind);
// Whether the writer writes an entry of this kind (a row with a kind limit: kinds 0 to its
// `kindMax`). The reader refuses a line of a kind that this refuses, so that nothing is read
// that could not be written back.
bool KindWritable(const SProgram& row, int kind);

}  // namespace program_lines
