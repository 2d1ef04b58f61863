// Character conversion to and from the PBX: variants by model, the common rules, dropped bytes,
// buffer handling and the inverse tables.
#include "console/core/PbxCharConvert.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<BYTE> ToPbx(unsigned model, std::vector<BYTE> bytes, unsigned length = 0) {
  if (length == 0) length = static_cast<unsigned>(bytes.size());
  ConvertPcToPbxText(model, bytes.data(), length);
  return bytes;
}
std::vector<BYTE> ToPc(unsigned model, std::vector<BYTE> bytes) {
  ConvertPbxToPcText(model, bytes.data(), static_cast<unsigned>(bytes.size()));
  return bytes;
}

}  // namespace

TEST(PbxCharConvert, EveryModelPicksItsTable) {
  using V = EPbxCharVariant;
  for (unsigned model = 0; model <= 30; ++model) {
    V expected = V::Western;
    if (model == 2 || model == 23) expected = V::Cyrillic;
    if (model >= 8 && model <= 10) expected = V::CentralEuropean;
    if (model == 21) expected = V::Greek;
    EXPECT_EQ(PbxCharVariantOfModel(model), expected) << model;
  }
  EXPECT_EQ(PbxCharVariantOfModel(0xFFFFFFFFu), V::Western);
  // The variant shows in the bytes: E9 is é (PBX 5C..60 letters), й (9B) or ι (written as I).
  for (unsigned model = 0; model <= 26; ++model) {
    BYTE expected = 0x60;
    if (PbxCharVariantOfModel(model) == V::Cyrillic) expected = 0x9B;
    if (PbxCharVariantOfModel(model) == V::Greek) expected = 0x49;
    EXPECT_EQ(ToPbx(model, {0xE9, 0})[0], expected) << model;
  }
}

TEST(PbxCharConvert, CommonRulesInEveryVariant) {
  for (unsigned model : {0u, 8u, 2u, 21u}) {
    EXPECT_EQ(ToPbx(model, {0x61, 0x2C, 0x62, 0x2F, 0x63}), (std::vector<BYTE>{0x61, 0x1C, 0x62, 0x1F, 0x63}));
    EXPECT_EQ(ToPc(model, {0x61, 0x1C, 0x62, 0x1F, 0x63}), (std::vector<BYTE>{0x61, 0x2C, 0x62, 0x2F, 0x63}));
    // Control characters and bytes without counterpart vanish; the buffer is zero-filled.
    EXPECT_EQ(ToPbx(model, {0x01, 0x1F, 0x5C, 0x7E, 0x7F, 0x81}), (std::vector<BYTE>(6, 0)));
    EXPECT_EQ(ToPc(model, {0x01, 0x2C, 0x2F, 0x7E}), (std::vector<BYTE>(4, 0)));
    EXPECT_EQ(ToPbx(model, {0x2C}), (std::vector<BYTE>{0x1C}));
    EXPECT_EQ(ToPbx(model, {0x7E}), (std::vector<BYTE>{0x00}));
    // A text never holds a comma or a slash after conversion.
    const PbxCharTable& t = PcToPbxTable(PbxCharVariantOfModel(model));
    for (int b = 1; b < 256; ++b) {
      EXPECT_NE(t[b], 0x2C);
      EXPECT_NE(t[b], 0x2F);
    }
  }
}

TEST(PbxCharConvert, VariantCases) {
  EXPECT_EQ(ToPbx(0, {0xE0, 0x62}), (std::vector<BYTE>{0x62, 0x00}));      // à dropped, b moves up
  EXPECT_EQ(ToPc(0, {0xD0, 0xF6}), (std::vector<BYTE>{0xC5, 0xC5}));       // both read as Å
  EXPECT_EQ(ToPbx(2, {0xCC, 0xE0, 0xEC, 0xE0}), (std::vector<BYTE>{0x4D, 0x41, 0x4D, 0x41}));
  EXPECT_EQ(ToPc(2, {0x4D, 0x41, 0x4D, 0x41}), (std::vector<BYTE>{0x4D, 0x41, 0x4D, 0x41}));
  EXPECT_EQ(ToPbx(2, {0x80, 0x87, 0x88}), (std::vector<BYTE>{0xCF, 0x00, 0x00}));
  EXPECT_EQ(ToPc(2, {0x5C, 0x5E, 0x60, 0x41}), (std::vector<BYTE>{0x41, 0, 0, 0}));
  EXPECT_EQ(ToPbx(21, {0xF2, 0xE1, 0xC1}), (std::vector<BYTE>{0x41, 0x41, 0x00}));  // final sigma dropped
  EXPECT_EQ(ToPbx(8, {0xF9, 0xE1}), (std::vector<BYTE>{0xF3, 0x5C}));
  EXPECT_EQ(ToPc(8, {0xF3, 0x5C}), (std::vector<BYTE>{0xF9, 0xE1}));
}

TEST(PbxCharConvert, LatinTablesAreExactInverses) {
  for (EPbxCharVariant v : {EPbxCharVariant::Western, EPbxCharVariant::CentralEuropean}) {
    const PbxCharTable& to = PcToPbxTable(v);
    const PbxCharTable& from = PbxToPcTable(v);
    for (int b = 1; b < 256; ++b) {
      if (to[b] != 0) {
        EXPECT_EQ(from[to[b]], b) << std::hex << b;
      }
    }
    int readable = 0;
    for (int p = 1; p < 256; ++p) {
      if (from[p] == 0) continue;
      ++readable;
      if (!(v == EPbxCharVariant::Western && p == 0xF6)) {
        EXPECT_EQ(to[from[p]], p) << std::hex << p;
      }
    }
    EXPECT_GT(readable, 100);
  }
  // Cyrillic and Greek: whatever the PBX sends reads back to a byte that writes the same PBX byte.
  for (EPbxCharVariant v : {EPbxCharVariant::Cyrillic, EPbxCharVariant::Greek}) {
    const PbxCharTable& to = PcToPbxTable(v);
    const PbxCharTable& from = PbxToPcTable(v);
    for (int p = 1; p < 256; ++p)
      if (from[p] != 0) {
        EXPECT_EQ(to[from[p]], p) << std::hex << p;
      }
  }
}

TEST(PbxCharConvert, BufferLimits) {
  BYTE buf[8] = {0x61, 0x62, 0x63, 0x64, 0x65, 0x66, 0x00, 0x00};
  ConvertPcToPbxText(0, buf, 3);  // three bytes, no terminator written inside them
  EXPECT_EQ(std::memcmp(buf, "\x61\x62\x63\x64\x65\x66", 6), 0);
  BYTE comma[6] = {0x2C, 0x2C, 0x2C, 0x64, 0x65, 0x66};
  ConvertPcToPbxText(0, comma, 3);
  EXPECT_EQ(std::memcmp(comma, "\x1C\x1C\x1C\x64\x65\x66", 6), 0);
  BYTE drop[6] = {0x7E, 0x62, 0x63, 0x64, 0x65, 0x66};
  ConvertPcToPbxText(0, drop, 3);
  EXPECT_EQ(std::memcmp(drop, "\x62\x63\x00\x64\x65\x66", 6), 0);

  BYTE untouched[3] = {0x00, 0x7E, 0x2C};
  ConvertPcToPbxText(0, untouched, 3);
  EXPECT_EQ(std::memcmp(untouched, "\x00\x7E\x2C", 3), 0);
  BYTE zeroLength[2] = {0x7E, 0x2C};
  ConvertPbxToPcText(0, zeroLength, 0);
  EXPECT_EQ(std::memcmp(zeroLength, "\x7E\x2C", 2), 0);
  EXPECT_EQ(ConvertPcToPbxText(0, std::string("a,b\x7E")), "a\x1C" "b");
}
