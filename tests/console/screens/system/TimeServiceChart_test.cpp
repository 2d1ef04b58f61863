// The time service switch fields and the week chart as a function from the table to bands.
#include "console/screens/system/TimeServiceChart.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

namespace {

// A field is five characters: two digits of hour from 01 to 12, two of minute, then 0 for the
// first half of the day or 1 for the second. Hour 12 counts as 0 within its half, so "12000" is
// 0:00, "12001" is 12:00 and "05451" is 5 + 12 = 17:45. Each case is formatted back to the same
// five bytes.
TEST(TimeServiceTable, SwitchFieldsReadAndWriteTheTwelveHourForm) {
  struct Case {
    const char* field;
    int hour, minute;
  } cases[] = {{"12000", 0, 0}, {"09300", 9, 30}, {"12001", 12, 0}, {"05451", 17, 45}, {"11591", 23, 59}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    const SSwitchTime t = ParseTimeText(reinterpret_cast<const BYTE*>(c.field));
    EXPECT_EQ(t, (SSwitchTime{1, c.hour, c.minute}));
    BYTE back[5];
    FormatTimeText(t, back);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(back), 5), c.field);
  }
  // Each text breaks one rule: no digits, hour 13, hour 00, minute 60, a half other than 0 or 1, a
  // letter among the digits. The result must come back with set 0.
  for (const char* bad : {"\0\0\0\0\0", "13000", "00000", "09600", "09302", "0a300"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(ParseTimeText(reinterpret_cast<const BYTE*>(bad)).set, 0);
  }
  // The buffer starts with non-zero bytes, so the zeros checked below must have been written. The
  // 9:00 of a point not set does not reach the field.
  BYTE unset[5] = {1, 2, 3, 4, 5};
  FormatTimeText(SSwitchTime{0, 9, 0}, unset);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(unset), 5), std::string(5, '\0'));

  // A day takes 20 bytes, four points of five. Day 3 begins at byte 60 and its night start at 65;
  // the other points stay zero and must decode and encode as not set.
  BYTE item[kSwitchTableSize] = {};
  std::memcpy(item + 3 * 20 + 5, "05001", 5);  // night start of day 3 at 17:00
  const STimeServiceTable table = DecodeSwitchTable(item);
  EXPECT_EQ(table.points[kNightStart][3], (SSwitchTime{1, 17, 0}));
  // Left uninitialised on purpose: the comparison over the whole item holds only if the encoder
  // writes the unset points too.
  BYTE again[kSwitchTableSize];
  EncodeSwitchTable(table, again);
  EXPECT_EQ(std::memcmp(item, again, sizeof item), 0);
}

// Chart 576 x 140: columns 24 px, rows 20 px; x(h:m) = 24 h + (24 m) / 60.
constexpr RECT kChart{0, 0, 576, 140};
// The minutes are divided as integers, so a position rounds down: X(23, 59) is 552 + 1416 / 60 =
// 552 + 23 = 575.
int X(int h, int m) { return 24 * h + 24 * m / 60; }
// The band of one day's row, 20 px high: day 3 runs from 60 to 80.
SChartBand B(int type, int day, int x1, int x2) { return {type, RECT{x1, 20 * day, x2, 20 * day + 20}}; }

TEST(TimeServiceChart, BandsFollowTheTableAroundTheWeek) {
  const int end = X(23, 59);
  EXPECT_EQ(end, 575) << "one pixel short of the right edge";
  using Setup = std::function<void(STimeServiceTable&)>;
  struct Case {
    const char* name;
    Setup setup;
    std::function<std::vector<SChartBand>()> expected;
  } cases[] = {
      {"nothing set", [](STimeServiceTable&) {}, [] { return std::vector<SChartBand>{}; }},
      {"a lunch end alone paints nothing", [](STimeServiceTable& t) { t.points[kLunchEnd][2] = {1, 13, 0}; },
       [] { return std::vector<SChartBand>{}; }},
      {"one day start: the whole week in day colour", [](STimeServiceTable& t) { t.points[kDayStart][3] = {1, 8, 0}; },
       [&] {
         // A lone start has no other event to end its period, so it runs round the week, and the
         // row of day 3 is not split at 8:00.
         std::vector<SChartBand> v;
         for (int d = 0; d < 7; ++d) v.push_back(B(kChartDay, d, 0, end));
         return v;
       }},
      {"night before day on one day", [](STimeServiceTable& t) {
         t.points[kDayStart][1] = {1, 9, 0};
         t.points[kNightStart][1] = {1, 2, 0};
       },
       [&] {
         // The week starts in the last event's period (day), night 2:00 to 9:00 on day 1.
         return std::vector<SChartBand>{B(kChartDay, 0, 0, end), B(kChartDay, 1, 0, X(2, 0)),
                                        B(kChartNight, 1, X(2, 0), X(9, 0)), B(kChartDay, 1, X(9, 0), end),
                                        B(kChartDay, 2, 0, end), B(kChartDay, 3, 0, end), B(kChartDay, 4, 0, end),
                                        B(kChartDay, 5, 0, end), B(kChartDay, 6, 0, end)};
       }},
      {"equal day and night start: the day band has no width", [](STimeServiceTable& t) {
         t.points[kDayStart][0] = {1, 10, 0};
         t.points[kNightStart][0] = {1, 10, 0};
       },
       [&] {
         // At the same time the day start is taken before the night start. Night is therefore the
         // last event and also opens the week, and the day band from 240 to 240 is still listed.
         std::vector<SChartBand> v{B(kChartNight, 0, 0, X(10, 0)), B(kChartDay, 0, X(10, 0), X(10, 0)),
                                   B(kChartNight, 0, X(10, 0), end)};
         for (int d = 1; d < 7; ++d) v.push_back(B(kChartNight, d, 0, end));
         return v;
       }},
      {"lunch end before lunch start: lunch all week but 12 to 13 of that day", [](STimeServiceTable& t) {
         t.points[kLunchStart][2] = {1, 13, 0};
         t.points[kLunchEnd][2] = {1, 12, 0};
       },
       [&] {
         // The week's last event is the lunch start at 13:00, so the week opens in lunch. The
         // lunch end at 12:00 stops it at 288 and the start resumes it at 312.
         std::vector<SChartBand> v{B(kChartLunch, 0, 0, end), B(kChartLunch, 1, 0, end), B(kChartLunch, 2, 0, X(12, 0)),
                                   B(kChartLunch, 2, X(13, 0), end)};
         for (int d = 3; d < 7; ++d) v.push_back(B(kChartLunch, d, 0, end));
         return v;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    STimeServiceTable t;
    c.setup(t);
    EXPECT_EQ(ChartBands(t, kChart), c.expected());
  }
}

TEST(TimeServiceChart, DayAndNightEveryDayWithLunchPaintedOver) {
  STimeServiceTable t;
  for (int d = 0; d < 7; ++d) {
    t.points[kDayStart][static_cast<std::size_t>(d)] = {1, 9, 0};
    t.points[kNightStart][static_cast<std::size_t>(d)] = {1, 17, 0};
  }
  t.points[kLunchStart][4] = {1, 12, 0};
  t.points[kLunchEnd][4] = {1, 13, 0};
  const std::vector<SChartBand> bands = ChartBands(t, kChart);
  // Row 3: night until 9:00, day until 17:00, night until 23:59 (day 0 starts in night too).
  std::vector<SChartBand> row3, row0;
  // Rows are picked out by their top edge, day 3 at 3 * 20 = 60 and day 0 at 0, because the bands
  // come as one list for the whole week.
  for (const SChartBand& b : bands) {
    if (b.rect.top == 60) row3.push_back(b);
    if (b.rect.top == 0) row0.push_back(b);
  }
  const int end = X(23, 59);
  const std::vector<SChartBand> expected3{B(kChartNight, 3, 0, X(9, 0)), B(kChartDay, 3, X(9, 0), X(17, 0)),
                                          B(kChartNight, 3, X(17, 0), end)};
  EXPECT_EQ(row3, expected3);
  ASSERT_FALSE(row0.empty());
  EXPECT_EQ(row0.front(), B(kChartNight, 0, 0, X(9, 0)));
  // The lunch list comes last, over the day band of day 4; with its end set nothing else is lunch.
  EXPECT_EQ(bands.back(), B(kChartLunch, 4, X(12, 0), X(13, 0)));
  // Night to 9:00 of day 0, a day band per day, each night over midnight in two bands (days 0 to
  // 5), the last night, one lunch band.
  EXPECT_EQ(bands.size(), 1u + 7u + 12u + 1u + 1u);
}

}  // namespace
