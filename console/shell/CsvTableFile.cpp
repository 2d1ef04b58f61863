// The text of a table file and its reading and writing.
#include "console/shell/CsvTableFile.h"

#include <algorithm>

#include "console/core/ClsFileAccess.h"
#include "console/core/CsvString.h"

namespace {

std::string Trimmed(std::string_view s) {
  std::size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
  return std::string(s.substr(b, e - b));
}

}  // namespace

const std::string& SCsvLine::Field(std::size_t i) const {
  static const std::string kNone;
  return i < fields.size() ? fields[i] : kNone;
}

std::vector<std::string> SplitCsvFields(std::string_view line, std::string_view sep) {
  std::vector<std::string> fields;
  std::size_t pos = 0;
  while (true) {
    const bool more = CsvHasNextField(line, pos, sep) != 0;
    std::string field;
    const std::size_t next = CsvReadField(line, pos, field, sep);
    fields.push_back(std::move(field));
    if (!more || next <= pos) break;
    pos = next;
  }
  return fields;
}

std::string JoinCsvFields(const std::vector<std::string>& fields, std::string_view sep) {
  std::string line;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) line.append(sep);
    line += CsvQuoteField(fields[i], sep);
  }
  return line;
}

std::vector<SCsvLine> ParseCsvText(std::string_view text, std::string_view sep, const SCsvLimits& limits, bool trim) {
  std::vector<SCsvLine> lines;
  std::size_t at = 0;
  int number = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view raw = text.substr(at, end - at);
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    at = end + 1;
    SCsvLine line;
    line.number = ++number;
    if (raw.size() > limits.maxLineBytes) {
      line.tooLong = true;
    } else {
      line.text = trim ? Trimmed(raw) : std::string(raw);
      line.comment = !line.text.empty() && line.text.front() == kCsvCommentMark;
      if (!line.comment) line.fields = SplitCsvFields(line.text, sep);
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

SCsvFileResult ReadCsvFile(const std::string& path, const SCsvLimits& limits, std::string& text) {
  text.clear();
  CClsFileAccess file;
  if (const int e = file.Open(path, kFileReadBinary, 0); e != kFileOk) return {ECsvStage::Open, e};
  // One byte more than the limit tells a file that is too large, without reading the rest of it.
  std::string chunk(8192, '\0');
  while (true) {
    const std::size_t room = limits.maxFileBytes + 1 - text.size();
    const UINT want = static_cast<UINT>(std::min(chunk.size(), room));
    UINT got = 0;
    const int r = file.Read(chunk.data(), want, got);
    text.append(chunk.data(), got);
    if (text.size() > limits.maxFileBytes) {
      file.Close();
      text.clear();
      return {ECsvStage::Read, kCsvFileTooLarge};
    }
    if (r == kFileShortRead || got == 0) break;  // the end of the file
    if (r != kFileOk) {
      file.Close();
      return {ECsvStage::Read, r};
    }
  }
  file.Close();
  return {};
}

SCsvFileResult WriteCsvFile(const std::string& path, const std::vector<std::string>& lines) {
  if (!HasEnoughDiskSpace(FolderOfPath(path))) return {ECsvStage::Space, kFileNoSpace};
  CClsFileAccess file;
  if (const int e = file.Open(path, kFileCreateText, 0); e != kFileOk) return {ECsvStage::Open, e};
  for (const std::string& line : lines) {
    if (const int v = file.WriteString(line + "\n"); v != kFileOk) {
      file.Discard();
      return {ECsvStage::Write, v};
    }
  }
  if (const int v = file.Close(); v != kFileOk) return {ECsvStage::Write, v};
  return {};
}

