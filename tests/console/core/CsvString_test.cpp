// CSV fields and string helpers: fields in and out, dial strings, decimals, model groups.
#include "console/core/CsvString.h"

#include <gtest/gtest.h>

#include <string>

TEST(CsvString, GetFieldTable) {
  struct Case {
    const char* line;
    int n;
    int result;
    const char* field;
  } cases[] = {
      {"a,,c", 1, 0, ""},
      {"a,,c", 2, 1, "c"},
      {"a,,c", 3, 0, ""},
      {"10001,Open", 1, 1, "Open"},
      {"1,\"x, \"\"y\"\"\",z", 1, 1, "x, \"y\""},
      {"1,\"x, \"\"y\"\"\",z", 2, 1, "z"},
      {"1,a,b", 1, 1, "a"},
      {"1,a\n2,b", 2, 0, ""},   // a line ends at its line feed
      {"10001", 1, 0, ""},
      {"", 0, 0, ""},
      {"\"open", 0, 1, "open"},  // unterminated quote: up to the end
  };
  for (const Case& c : cases) {
    std::string field = "old";
    EXPECT_EQ(CsvGetField(c.line, c.n, field), c.result) << c.line << " #" << c.n;
    EXPECT_EQ(field, c.field) << c.line << " #" << c.n;
  }
  std::string field;
  EXPECT_EQ(CsvGetField("a::b", 2, field, ':'), 1);
  EXPECT_EQ(field, "b");
  EXPECT_EQ(CsvGetField("a, b, c", 2, field, std::string_view(", ")), 1);
  EXPECT_EQ(field, "c");
}

TEST(CsvString, GetFieldIntoBufferTruncates) {
  char small[4] = {'x', 'x', 'x', 'x'};
  EXPECT_EQ(CsvGetField("1,abcdefgh", 1, small, sizeof small), 1);
  EXPECT_STREQ(small, "abc");
  char none[1] = {'x'};
  EXPECT_EQ(CsvGetField("1,abc", 1, none, sizeof none), 1);
  EXPECT_EQ(none[0], '\0');
  // Fields longer than the work buffers are cut at 4,095 bytes.
  std::string big(10000, 'q');
  std::string field;
  CsvGetField("1," + big, 1, field);
  EXPECT_EQ(field.size(), kCsvFieldMax);
}

TEST(CsvString, QuoteAndSetRoundTrip) {
  const char* values[] = {"plain", "with,comma", "say \"hi\"", "", "\"", ",,"};
  for (const char* v : values) {
    std::string line = FillSeparators(',', 3);
    line = CsvSetField(line, 1, 3, v);
    EXPECT_EQ(CsvCountFields(line), 2) << line;  // three fields: the count rule gives 2
    std::string back = "x";
    CsvGetField(line, 1, back);
    EXPECT_EQ(back, v) << line;
    std::string last = "x";
    CsvGetField(line, 2, last);
    EXPECT_EQ(last, "");
  }
  EXPECT_EQ(CsvQuoteField("a,b"), "\"a,b\"");
  EXPECT_EQ(CsvQuoteField("a\"b"), "\"a\"\"b\"");
  EXPECT_EQ(CsvQuoteField("a;b"), "a;b");
  EXPECT_EQ(CsvSetField("a,b,c", 2, 3, "z"), "a,b,z");
  EXPECT_EQ(CsvSetField("a,b,c", 0, 3, "x,y"), "\"x,y\",b,c");
  EXPECT_EQ(CsvSetField("a", 2, 3, "z"), "a,,z");  // a short line is filled up
}

// Under a two-character separator a field holding either of its characters is quoted: "a," and
// " b" would otherwise join with the separator beside them. Each line reads back field by field.
TEST(CsvString, TwoCharacterSeparatorQuotesAFieldWithEitherOfItsCharacters) {
  const std::string_view sep(", ");
  struct Case {
    const char* field;
    const char* quoted;
  } cases[] = {{"plain", "plain"},  {"a,", "\"a,\""},        {" b", "\" b\""},
               {"a, b", "\"a, b\""}, {"say \"hi\"", "\"say \"\"hi\"\"\""}, {"", ""}};
  for (const Case& c : cases) {
    EXPECT_EQ(CsvQuoteField(c.field, sep), c.quoted) << c.field;
    const std::string line = "x" + std::string(sep) + CsvQuoteField(c.field, sep) + std::string(sep) + "y";
    std::string back;
    for (int n = 0; n < 3; ++n) {
      CsvGetField(line, n, back, sep);
      EXPECT_EQ(back, n == 0 ? "x" : n == 1 ? c.field : "y") << line;
    }
  }
}

TEST(CsvString, CountAndNextField) {
  struct Case {
    const char* line;
    int count;
  } cases[] = {{"", 1}, {"a", 1}, {"a,b", 1}, {"a,b,c", 2}, {"a,b,c,", 3}, {"\"a,b\",c,d", 2}};
  for (const Case& c : cases) EXPECT_EQ(CsvCountFields(c.line), c.count) << c.line;
  EXPECT_EQ(CsvHasNextField("\"a,b\",c", 0), 1);
  EXPECT_EQ(CsvHasNextField("\"a,b\"", 0), 0);
  std::string f;
  std::size_t next = CsvReadField(",x", 0, f);
  EXPECT_EQ(f, "");
  EXPECT_EQ(next, 1u);
  next = CsvReadField("ab\ncd", 0, f);
  EXPECT_EQ(f, "ab");
  EXPECT_EQ(next, 3u);
  EXPECT_EQ(FillSeparators(',', 1), "");
  EXPECT_EQ(FillSeparatorStrings("::", 3), "::::");
}

TEST(CsvString, DigitsAndDialStrings) {
  int v = -1;
  EXPECT_EQ(ParseDigits("", v), 0);
  EXPECT_EQ(ParseDigits("12a", v), 0);
  EXPECT_EQ(ParseDigits("-1", v), 0);
  EXPECT_EQ(ParseDigits("99999999999", v), 0);  // does not fit
  EXPECT_EQ(v, -1);
  EXPECT_EQ(ParseDigits("007", v), 1);
  EXPECT_EQ(v, 7);

  struct Case {
    const char* in;
    std::size_t max;
    const char* out;
    int flags;
  } cases[] = {
      {"12s3s", 20, "12[3]", 0},
      {"s12", 20, "S12", kDialBadFirst},
      {"1[2", 20, "1[2", kDialBracketOpen},
      {"1a2#p", 20, "12#P", kDialCharsRemoved},
      {"123456", 4, "1234", kDialTooLong},
      {"-1]2[3", 20, "-1[2]3", kDialBadFirst},
  };
  for (const Case& c : cases) {
    std::string t = c.in;
    EXPECT_EQ(NormalizeDialString(t, c.max), c.flags) << c.in;
    EXPECT_EQ(t, c.out) << c.in;
  }
}

TEST(CsvString, PadAndStrip) {
  std::string empty;
  EXPECT_EQ(PadWithChar(empty, 5, ' '), 0);
  EXPECT_EQ(empty, "");
  std::string s = "ab";
  EXPECT_EQ(PadWithChar(s, 5, '*'), 3);
  EXPECT_EQ(s, "ab***");
  EXPECT_EQ(PadWithChar(s, 3, '*'), 5);
  EXPECT_EQ(s, "ab***");

  struct Case {
    const char* in;
    const char* out;
  } cases[] = {{"", ""},           {"0", "0"},   {"000", "0"},
               {"0012", "12"},     {"120", "120"},
               {"000000000123", "123"},
               {"000000001234567", "1234567"},
               {"00000000000000000000000000000000000000000000000000000000000000000000000042", "42"}};
  for (const Case& c : cases) EXPECT_EQ(StripLeadingZeros(c.in), c.out) << c.in;
}

TEST(CsvString, DecimalsBothWays) {
  struct Case {
    int value;
    int places;
    const char* text;
  } cases[] = {{6789, 2, "67.89"}, {5, 2, "0.05"},  {0, 2, "0.00"}, {12, 2, "0.12"},
               {-5, 2, "-0.05"},   {-6789, 2, "-67.89"}, {42, 0, "42"}, {-42, 0, "-42"}};
  for (const Case& c : cases) {
    EXPECT_EQ(FormatDecimal(c.value, c.places, '.'), c.text) << c.value;
    int value = 0, places = -1;
    EXPECT_EQ(ParseDecimal(c.text, '.', value, places), 1);
    EXPECT_EQ(value, c.value) << c.text;
    EXPECT_EQ(places, c.places) << c.text;
  }
  EXPECT_EQ(FormatDecimal(125, 1, ','), "12,5");
  int value = 0, places = 0;
  ParseDecimal("1.2.3", '.', value, places);  // places after the last, value stops at the second
  EXPECT_EQ(places, 1);
  EXPECT_EQ(value, 12);
}

TEST(CsvString, ModelGroups) {
  struct Case {
    int a, b, r;
  } cases[] = {{0, 27, -1}, {-1, 0, -1}, {5, 5, 0},  {15, 20, 1}, {8, 10, -1}, {8, 9, 1},
               {9, 8, 1},   {0, 26, 1},  {4, 17, 1}, {10, 9, 1},  {21, 16, 1}, {9, 21, 1},
               {1, 0, -1},  {19, 15, 1}, {2, 23, -1}, {16, 8, -1}};
  for (const Case& c : cases) EXPECT_EQ(CompareModelGroups(c.a, c.b), c.r) << c.a << "," << c.b;
}
