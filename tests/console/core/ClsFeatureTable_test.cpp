// The per-model feature table.
#include "console/core/ClsFeatureTable.h"

#include <gtest/gtest.h>

#include "FakeAppServices.h"
#include "FakeDataStoreHost.h"
#include "console/core/ClsDataBlockStore.h"

namespace {

// Checks which features the table offers for a PBX model, PBX kind and data version. The fakes
// supply model and kind, and Build or Rebuild turns them into answers that IsAvailable gives for
// its kind 1. Kind 0 bypasses the built table and asks the size table of an item store.
struct Features : ::testing::Test {
  FakeAppServices app;
  FakeDataStoreHost host;
  CClsFeatureTable table{&host};
};

TEST_F(Features, ModelOneLosesItsFeatures) {
  app.model = 1;
  table.Build(3);
  for (DWORD id : {1110u, 1600u, 1603u, 1800u, 1801u, 2300u, 2301u, 2400u, 2404u, 4002u}) {
    EXPECT_EQ(table.IsAvailable(1, id), 0) << id;
  }
  EXPECT_EQ(table.IsAvailable(1, 1305), 1);
  EXPECT_EQ(table.IsAvailable(1, 1100), 1);
  EXPECT_EQ(table.IsAvailable(1, 9999), 0);
}

TEST_F(Features, RulesByModelKindAndVersion) {
  struct Case {
    int model;
    int kind;
    int major;
    DWORD id;
    int value;
  };
  // Each row gives model, PBX kind, major version, id and the expected answer. Feature 2000, for
  // example, exists for kind 1 and not for kind 2.
  const Case cases[] = {
      {0, 1, 3, 1110, 1},  {0, 1, 3, 1305, 0},  {13, 1, 3, 1304, 1}, {0, 1, 3, 1304, 0},
      {0, 1, 3, 2000, 1},  {0, 2, 3, 2000, 0},  {0, 2, 3, 2002, 0},  {0, 1, 1, 2400, 0},
      {0, 1, 2, 2404, 1},  {8, 1, 3, 4002, 0},  {21, 1, 3, 4002, 0}, {7, 1, 3, 4002, 1},
      {16, 1, 3, 4109, 1}, {10, 1, 3, 4109, 0}, {0, 1, 3, 4108, 1},  {0, 1, 3, 1112, 0},
  };
  for (const Case& c : cases) {
    app.model = c.model;
    app.pbxType = c.kind;
    table.Build(c.major);
    EXPECT_EQ(table.IsAvailable(1, c.id), c.value) << c.model << " " << c.kind << " " << c.major << " " << c.id;
  }
  // Rebuild takes no version of its own: it picks up the 1 set here, and 2400 disappears as in the
  // row with major 1.
  host.version.SetCurrent(1);
  app.model = 0;
  table.Rebuild();
  EXPECT_EQ(table.IsAvailable(1, 2400), 0);
  table.Clear();
  EXPECT_EQ(table.IsAvailable(1, 1100), 0);
}

TEST_F(Features, KindZeroAsksTheItemTable) {
  CClsDataBlockStore store;
  store.SelectSizeTable(1);
  EXPECT_EQ(table.IsAvailable(0, ProgramItemId(154)), 0);  // no store set
  table.SetItemStore(&store);
  EXPECT_EQ(table.IsAvailable(0, ProgramItemId(154)), 0);
  EXPECT_EQ(table.IsAvailable(0, ProgramItemId(153)), 1);
  // The store holds no item at any time. Availability follows its selected size table, and the
  // switch is seen without setting the store again.
  store.SelectSizeTable(2);
  EXPECT_EQ(table.IsAvailable(0, ProgramItemId(154)), 1);
}

}  // namespace
