// The text of a table file and its reading and writing, bounded: no window, no screen (the
// import and export of a screen are CsvTable.h). A line ends at LF, a CR before it dropped;
// fields are separated by a one- or two-character separator and quoted where they hold a quote
// or the separator; a line whose first character is "'" is a comment.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The bounds of a file that is read.
struct SCsvLimits {
  std::size_t maxLineBytes = 4096;
  std::size_t maxFileBytes = std::size_t{1} << 20;
};

// A line of a file read: its number (every line counts, from 1), its text without the line end
// and its fields. A comment line has no fields; a line over the limit has neither text nor fields.
struct SCsvLine {
  int number = 0;
  std::string text;
  std::vector<std::string> fields;
  bool comment = false;
  bool tooLong = false;
  // Field i, empty beyond the last one.
  const std::string& Field(std::size_t i) const;
};

inline constexpr char kCsvCommentMark = '\'';

// The fields of a line (at least one; "a,b," has three), each without its quotes and with ""
// read as one quote, each at most kCsvFieldMax bytes.
std::vector<std::string> SplitCsvFields(std::string_view line, std::string_view sep);
// The fields as a line, each quoted where it must be (where it holds a quote or the separator,
// or under a two-character separator one of its characters).
std::string JoinCsvFields(const std::vector<std::string>& fields, std::string_view sep);
// The lines of a file's text: lines end at LF (a CR before it is dropped), a last line without
// one counts; `trim` removes blanks at both ends of a line before it is looked at.
std::vector<SCsvLine> ParseCsvText(std::string_view text, std::string_view sep, const SCsvLimits& limits, bool trim);

// Results of reading and writing a file (besides CClsFileAccess's 0 to 5).
inline constexpr int kCsvFileTooLarge = 8;
enum class ECsvStage { Done, Open, Read, Write, Space };
struct SCsvFileResult {
  ECsvStage stage = ECsvStage::Done;  // where it failed
  int result = 0;                      // the file's result there
};
// Reads at most limits.maxFileBytes bytes; a larger file fails as Read with kCsvFileTooLarge.
SCsvFileResult ReadCsvFile(const std::string& path, const SCsvLimits& limits, std::string& text);
// Writes the lines, each followed by CR LF, replacing the file only when every line was written;
// the free space of the file's folder is checked first.
SCsvFileResult WriteCsvFile(const std::string& path, const std::vector<std::string>& lines);

