// Name-number map: both directions, overwrites and the order of the names.
#include "console/core/ClsNameNumberMap.h"

#include <gtest/gtest.h>

// Runs one map through adding, looking up in both directions, overwriting and emptying. The two
// directions are kept separately, so giving a name a new number leaves its old number in place.
TEST(ClsNameNumberMap, LookupsOverwritesAndOrder) {
  CClsNameNumberMap map;
  map.Add("Day", 1);
  map.Add("Night", 2);
  int number = -1;
  std::string name;
  EXPECT_TRUE(map.LookupByName("Night", number));
  EXPECT_EQ(number, 2);
  EXPECT_TRUE(map.LookupByNumber(1, name));
  EXPECT_EQ(name, "Day");
  EXPECT_FALSE(map.LookupByName("Lunch", number));
  // A failed lookup by name sets the number to 0, while a failed lookup by number leaves the name
  // as it was.
  EXPECT_EQ(number, 0);
  name = "kept";
  EXPECT_FALSE(map.LookupByNumber(3, name));
  EXPECT_EQ(name, "kept");

  map.Add("Day", 5);  // the name moves; number 1 still names it
  EXPECT_TRUE(map.LookupByName("Day", number));
  EXPECT_EQ(number, 5);
  EXPECT_TRUE(map.LookupByNumber(1, name));
  EXPECT_EQ(name, "Day");

  map.RemoveAll();
  EXPECT_FALSE(map.LookupByNumber(1, name));
  map.Add("ten", 10);
  map.Add("two", 2);
  map.Add("seven", 7);
  std::vector<std::string> names{"first"};
  // Appends the names in ascending order of number, not in the order they were added.
  map.GetNamesByNumber(names);
  EXPECT_EQ(names, (std::vector<std::string>{"first", "two", "seven", "ten"}));
}
