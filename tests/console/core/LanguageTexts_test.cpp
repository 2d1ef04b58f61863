// The shipped English Language.ini holds a text for every text number the console's code uses:
// literal numbers passed to GetText, FormatText, JoinTexts (the whole run), FormatFrameTitle,
// FormatScreenHeading and TextNo anywhere under console/.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <cctype>
#include <vector>
#include <set>
#include <sstream>

#include "console/core/ClsTextTable.h"
#include "console/core/CsvString.h"

namespace fs = std::filesystem;

namespace {

// The source tree: VRLM_SOURCE_DIR, else two up from VRLM_TEST_DATA (tests/data), else four up
// from this file.
fs::path SourceDir() {
  if (const char* dir = std::getenv("VRLM_SOURCE_DIR")) return dir;
  if (const char* data = std::getenv("VRLM_TEST_DATA")) return fs::path(data).parent_path().parent_path();
  return fs::path(__FILE__).parent_path().parent_path().parent_path().parent_path();
}

bool InUse(unsigned long n) { return n >= 10001 && n <= 14000; }

bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The literal numbers of the arguments of `name(...)` calls in a line: for each call, the
// arguments from `skip` on that are five-digit literals (parsing stops at the first one that is not).
std::vector<std::vector<unsigned long>> CallNumbers(const std::string& line, const std::string& name, int skip) {
  std::vector<std::vector<unsigned long>> calls;
  for (std::size_t at = line.find(name); at != std::string::npos; at = line.find(name, at + 1)) {
    if (at > 0 && IsNameChar(line[at - 1])) continue;
    std::size_t i = at + name.size();
    while (i < line.size() && line[i] == ' ') ++i;
    if (i >= line.size() || line[i] != '(') continue;
    ++i;
    for (int k = 0; k < skip; ++k) {  // a plain first argument (no parentheses or commas inside)
      while (i < line.size() && line[i] != ',' && line[i] != '(' && line[i] != ')') ++i;
      if (i >= line.size() || line[i] != ',') break;
      ++i;
    }
    std::vector<unsigned long> numbers;
    for (;;) {
      while (i < line.size() && line[i] == ' ') ++i;
      std::size_t j = i;
      while (j < line.size() && std::isdigit(static_cast<unsigned char>(line[j]))) ++j;
      if (j - i != 5 || (j < line.size() && IsNameChar(line[j]))) break;
      numbers.push_back(std::stoul(line.substr(i, j - i)));
      i = j;
      while (i < line.size() && line[i] == ' ') ++i;
      if (i >= line.size() || line[i] != ',') break;
      ++i;
    }
    if (!numbers.empty()) calls.push_back(numbers);
  }
  return calls;
}

// Text number -> first place that uses it.
std::map<unsigned long, std::string> NumbersUsedByCode() {
  std::map<unsigned long, std::string> used;
  for (const auto& entry : fs::recursive_directory_iterator(SourceDir() / "console")) {
    const auto ext = entry.path().extension();
    if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
    std::ifstream in(entry.path());
    std::string line;
    for (int lineNo = 1; std::getline(in, line); ++lineNo) {
      const std::string where = entry.path().lexically_relative(SourceDir()).string() + ":" + std::to_string(lineNo);
      auto add = [&](unsigned long n) {
        if (InUse(n)) used.emplace(n, where);
      };
      for (const char* name : {"GetText", "FormatText", "TextNo"})
        for (const auto& call : CallNumbers(line, name, 0)) add(call[0]);
      for (const auto& call : CallNumbers(line, "JoinTexts", 0))
        if (call.size() >= 2)
          for (unsigned long n = call[0]; n <= call[1]; ++n) add(n);
      for (const char* name : {"FormatFrameTitle", "FormatScreenHeading"})
        for (const auto& call : CallNumbers(line, name, 1))
          for (unsigned long n : call) add(n);
    }
  }
  return used;
}

}  // namespace

TEST(LanguageTexts, EnglishFileIsWellFormed) {
  const fs::path file = SourceDir() / "console/res/English/Language.ini";
  std::ifstream in(file, std::ios::binary);
  ASSERT_TRUE(in) << file;
  std::set<unsigned long> seen;
  std::string line;
  for (int lineNo = 1; std::getline(in, line); ++lineNo) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string number, text;
    CsvGetField(line, 0, number);
    int value = 0;
    ASSERT_EQ(ParseDigits(number, value), 1) << "line " << lineNo << ": " << line;
    EXPECT_TRUE(InUse(static_cast<unsigned long>(value))) << "line " << lineNo;
    EXPECT_TRUE(seen.insert(static_cast<unsigned long>(value)).second) << "text " << value << " twice, line " << lineNo;
    EXPECT_EQ(CsvGetField(line, 1, text), 1) << "empty text, line " << lineNo;
    // A text that holds a comma is quoted, or the reader keeps only what stands before it.
    std::string more;
    EXPECT_EQ(CsvGetField(line, 2, more), 0) << "unquoted comma in the text, line " << lineNo << ": " << line;
  }
}

TEST(LanguageTexts, EveryNumberTheCodeUsesHasAnEnglishText) {
  CClsTextTable table(CClsTextTable::DefaultSystemMetrics());
  ASSERT_EQ(table.Load((SourceDir() / "console/res/English/Language.ini").string()), 1);
  const auto used = NumbersUsedByCode();
  EXPECT_FALSE(used.empty());
  for (const auto& [number, where] : used)
    EXPECT_TRUE(table.HasText(static_cast<UINT>(number))) << "text " << number << " (used at " << where << ") is missing";
}
