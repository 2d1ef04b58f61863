// The USB message segmentation: segment bytes for both packet-size forms, and the receive
// side's sequence and length checks.
#include "usb/UsbSegment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Checks the cutting of messages into fixed-size packets and their joining on the receiving side.
// Segments cuts a message the regular way, while Packet writes a header by hand so that its type
// and lengths can be wrong. Both feed a CUsbReassembler, whose results SReceived sorts into whole
// messages and error codes. The byte values count up from 1 and wrap after 255, so a lost or
// displaced byte shows in a comparison.
Bytes Message(std::size_t n) {
  Bytes m(n);
  for (std::size_t i = 0; i < n; ++i) m[i] = static_cast<std::uint8_t>(i + 1);
  return m;
}

std::vector<Bytes> Segments(const Bytes& m, std::size_t p) {
  std::vector<Bytes> out(UsbSegmentCount(m.size(), p), Bytes(p));
  for (std::size_t i = 0; i < out.size(); ++i) UsbBuildSegment(m.data(), m.size(), p, i, out[i].data());
  return out;
}

struct SReceived {
  std::vector<Bytes> messages;
  std::vector<int> errors;
  // The returned function keeps a pointer to this object, so it must not outlive it.
  CUsbReassembler::Deliver Sink() {
    return [this](const std::uint8_t* d, std::size_t n, int e) {
      if (e) errors.push_back(e);
      else messages.emplace_back(d, d + n);
    };
  }
};

// Writes only the header and leaves the data zero; n and total are not checked against p, which
// lets a test announce lengths that cannot be true.
Bytes Packet(std::size_t p, std::uint8_t type, std::size_t n, std::size_t total = 0) {
  Bytes b(p);
  b[0] = type;
  std::size_t at = 1;
  // Packets above 256 bytes carry their length in two bytes, high byte first, so the data starts
  // one byte later.
  if (p > 256) b[at++] = static_cast<std::uint8_t>(n >> 8);
  b[at++] = static_cast<std::uint8_t>(n);
  if (type == USBSEG_FIRST) {
    b[at++] = static_cast<std::uint8_t>(total >> 8);
    b[at++] = static_cast<std::uint8_t>(total);
  }
  return b;
}

}  // namespace

TEST(UsbSegment, SegmentBytesForBothLengthForms) {
  // For 63 bytes in 64-byte packets, 013C003F01 reads as type 1, 60 data bytes, 63 in total, first
  // data byte 1. Then 03033D is type 3 with the remaining 3 bytes, starting at value 61.
  const struct {
    std::size_t p, length;
    std::vector<std::string> heads;  // hex of the first bytes of each segment
  } cases[] = {
      {64, 62, {"003E01"}},
      {64, 63, {"013C003F01", "03033D"}},
      {64, 123, {"013C007B01", "023E3D", "03017B"}},
      {512, 509, {"0001FD01"}},
      {512, 510, {"0101FB01FE01", "030003FC"}},
      {64, 20480, {"013C500001"}},
  };
  for (const auto& c : cases) {
    const Bytes m = Message(c.length);
    const std::vector<Bytes> s = Segments(m, c.p);
    if (c.length == 20480) {
      // Only the first head is listed here, so the count is calculated: 60 bytes in the first
      // segment, 62 in each later one, which gives 329 + 2 = 331.
      EXPECT_EQ(s.size(), (20480 - 60 - 1) / 62 + 2u);
    } else {
      ASSERT_EQ(s.size(), c.heads.size()) << c.length;
    }
    for (std::size_t i = 0; i < c.heads.size(); ++i) {
      std::string hex;
      for (std::size_t k = 0; k < c.heads[i].size() / 2; ++k) {
        char two[3];
        std::snprintf(two, sizeof two, "%02X", s[i][k]);
        hex += two;
      }
      EXPECT_EQ(hex, c.heads[i]) << c.p << "/" << c.length << " segment " << i;
    }
    // Zero padding behind the data of the last segment; the whole message comes back.
    if (c.p == 64 && c.length == 63) {
      // Two header bytes and three data bytes fill indexes 0 to 4, so the padding starts at 5.
      for (std::size_t k = 5; k < 64; ++k) EXPECT_EQ(s[1][k], 0) << k;
    }
    SReceived r;
    CUsbReassembler re(c.p);
    for (const Bytes& b : s) re.Take(b.data(), r.Sink());
    ASSERT_EQ(r.messages.size(), 1u);
    EXPECT_EQ(r.messages[0], m);
    EXPECT_TRUE(r.errors.empty());
  }
}

TEST(UsbSegment, SequenceErrorsAreReportedAndReceivingGoesOn) {
  // Previous type, this type: the code reported (0 = accepted).
  const struct {
    std::uint8_t previous, type;
    // The code is 100 plus ten times the type that arrived plus the previous type, with single 0,
    // first 1, middle 2 and last 3: a middle after a last gives 123.
    int code;
  } cases[] = {
      {USBSEG_FIRST, USBSEG_SINGLE, 101}, {USBSEG_MIDDLE, USBSEG_SINGLE, 102},
      {USBSEG_FIRST, USBSEG_FIRST, 111},  {USBSEG_MIDDLE, USBSEG_FIRST, 112},
      {USBSEG_SINGLE, USBSEG_MIDDLE, 120}, {USBSEG_LAST, USBSEG_MIDDLE, 123},
      {USBSEG_SINGLE, USBSEG_LAST, 130},  {USBSEG_LAST, USBSEG_LAST, 133},
      {USBSEG_NONE, USBSEG_SINGLE, 0},    {USBSEG_LAST, USBSEG_SINGLE, 0},
      {USBSEG_SINGLE, USBSEG_FIRST, 0},   {USBSEG_NONE, USBSEG_FIRST, 0},
  };
  for (const auto& c : cases) {
    SReceived r;
    CUsbReassembler re(64);
    re.SetPreviousType(c.previous);
    const Bytes b = Packet(64, c.type, 5, 100);
    re.Take(b.data(), r.Sink());
    if (c.code) {
      EXPECT_EQ(r.errors, std::vector<int>{c.code}) << int(c.previous) << "/" << int(c.type);
    } else {
      EXPECT_TRUE(r.errors.empty()) << int(c.previous) << "/" << int(c.type);
    }
    // An accepted first leaves its message open, and another first would then be refused with 111,
    // so these cases end here.
    if (!c.code) continue;
    // The next message arrives normally after a refusal.
    for (const Bytes& s : Segments(Message(100), 64)) re.Take(s.data(), r.Sink());
    ASSERT_FALSE(r.messages.empty());
    EXPECT_EQ(r.messages.back(), Message(100));
  }
}

TEST(UsbSegment, LengthsThatDoNotAddUpDeliverNothing) {
  const std::size_t p = 64;
  const struct {
    // With 64-byte packets a first holds 60 bytes and the others 62. The sums miss the announced
    // 100 as 60 + 30 = 90, 60 + 50 = 110 and 60 + 62 = 122.
    const char* what;
    std::vector<Bytes> packets;
  } cases[] = {
      {"last short of the announced length", {Packet(p, USBSEG_FIRST, 60, 100), Packet(p, USBSEG_LAST, 30)}},
      {"last beyond the announced length", {Packet(p, USBSEG_FIRST, 60, 100), Packet(p, USBSEG_LAST, 50)}},
      {"single above its capacity", {Packet(p, USBSEG_SINGLE, 63)}},
      {"first above its capacity", {Packet(p, USBSEG_FIRST, 61, 200)}},
      {"middle above its capacity", {Packet(p, USBSEG_FIRST, 60, 300), Packet(p, USBSEG_MIDDLE, 255)}},
      {"announced above 20480", {Packet(p, USBSEG_FIRST, 60, 20481)}},
      {"announced below the first's data", {Packet(p, USBSEG_FIRST, 60, 10)}},
      {"accumulated above the announced length",
       {Packet(p, USBSEG_FIRST, 60, 100), Packet(p, USBSEG_MIDDLE, 62), Packet(p, USBSEG_LAST, 1)}},
  };
  for (const auto& c : cases) {
    SReceived r;
    CUsbReassembler re(p);
    for (const Bytes& b : c.packets) re.Take(b.data(), r.Sink());
    EXPECT_TRUE(r.messages.empty()) << c.what;
    ASSERT_FALSE(r.errors.empty()) << c.what;
    // Only the first error is compared, since packets that follow the refused one may add errors
    // of their own.
    EXPECT_EQ(r.errors[0], USBSEG_ERR_LENGTH) << c.what;
  }
  // The largest message over the two-byte form passes; every byte of it arrives.
  SReceived r;
  // Here the first segment takes 507 bytes and later ones up to 509, so 20480 bytes need 41
  // segments, the last with 122.
  CUsbReassembler re(512);
  const Bytes m = Message(20480);
  for (const Bytes& s : Segments(m, 512)) re.Take(s.data(), r.Sink());
  ASSERT_EQ(r.messages.size(), 1u);
  EXPECT_EQ(r.messages[0], m);
}
