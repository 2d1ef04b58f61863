// The flexible buttons of an extension jack as the screen, its CO/PF button dialogs and its copy
// dialog exchange them: the 28-byte button record of the three button items, the request records
// handed to the dialogs, and the one kind table (captions, dialog entries, copy texts) they share.
#pragma once

#include <cstdint>
#include <string>

#include "console/shell/JackLabels.h"

// One button of items 0x10010000 (CO), 0x10010001 (PF) and 0x10010002 (message): kind, then a
// payload whose meaning depends on the kind (number 1-3, jack 1-8, or a dial string of up to 24
// characters with no terminator when full). Kind 3 with an empty string is a free button.
struct FlexButtonRecord {
  std::int32_t kind = 3;
  std::uint8_t payload[24] = {};
};
static_assert(sizeof(FlexButtonRecord) == 28);

constexpr int kFlexDialMax = 24;
// The jacks whose number and name the dialogs list: 1 to 8, also where the PBX has four.
constexpr int kFlexListedJacks = 8;
constexpr int kFlexNumbersBytes = 100;  // item 0x10000009
constexpr int kFlexNamesBytes = 240;    // item 0x1000025C

// One CO button (button 1-12) or the message button (button 0) for the CO dialog: 380 bytes.
struct FlexAssignRequest {
  std::int32_t button = 0;
  std::int32_t kind = -1;    // -1: not stored
  std::int32_t number = 0;   // number 1-3 (kinds 0, 1) or jack 1-8 (kinds 2, 11, 12, 15, 16)
  char dial[28] = {};        // kind 3, zero-terminated, at most 24 characters
  std::uint8_t extNumbers[kFlexNumbersBytes] = {};
  std::uint8_t extNames[kFlexNamesBytes] = {};
};
static_assert(sizeof(FlexAssignRequest) == 380);

// One PF button (F1-F12) for the PF dialog: 36 bytes.
struct FlexPFAssignRequest {
  std::int32_t button = 0;
  std::int32_t kind = -1;    // 3 or -1
  char dial[28] = {};
};
static_assert(sizeof(FlexPFAssignRequest) == 36);

// One button in the copy request: 40 bytes.
struct FlexCopyEntry {
  std::int32_t kind = -1;
  std::int32_t number = 0;
  char dial[28] = {};
  std::int32_t selected = 0;  // 1: copy this button
};
static_assert(sizeof(FlexCopyEntry) == 40);

// The source jack's 25 buttons with the extension numbers and names, for the copy dialog: 1360 bytes.
struct FlexCopyRequest {
  FlexCopyEntry co[12];
  FlexCopyEntry pf[12];
  FlexCopyEntry message;
  std::int32_t sourceJack = 0;       // 1 to 8
  std::int32_t sourceExtNumber = 0;  // decimal value
  char sourceName[12] = {};          // 10 bytes of the name, two zero bytes
  std::uint8_t extNumbers[kFlexNumbersBytes] = {};
  std::uint8_t extNames[kFlexNamesBytes] = {};
};
static_assert(sizeof(FlexCopyRequest) == 1360);

enum class FlexPayload { kNone, kNumber, kJack, kDial };

// A kind with its three texts: the caption on the screen's button, the entry in the CO dialog's
// list and the text in the copy dialog's lists (0: empty text).
struct SFlexKind {
  int kind;
  int caption;
  int coEntry;
  int copyText;
  FlexPayload payload;
  bool notOnModel14;  // not offered on model 14 (screen and CO dialog; the copy dialog names it)
};

// The CO kinds in the CO dialog's list order (-1 first), then the message button's own kind 5.
inline constexpr SFlexKind kFlexKinds[] = {
    {-1, 10870, 10898, 0, FlexPayload::kNone, false},
    {0, 10873, 10901, 10936, FlexPayload::kNumber, false},
    {1, 10871, 10899, 10934, FlexPayload::kNumber, false},
    {2, 10889, 10917, 10952, FlexPayload::kJack, false},
    {3, 10890, 10918, 10953, FlexPayload::kDial, false},
    {4, 10872, 10900, 10935, FlexPayload::kNone, false},
    {5, 10878, 10906, 10941, FlexPayload::kNone, false},
    {6, 10879, 10907, 10942, FlexPayload::kNone, false},
    {7, 10881, 10909, 10944, FlexPayload::kNone, false},
    {8, 10875, 10903, 10938, FlexPayload::kNone, false},
    {9, 10877, 10905, 10940, FlexPayload::kNone, false},
    {10, 10880, 10908, 10943, FlexPayload::kNone, false},
    {11, 10886, 10914, 10949, FlexPayload::kJack, true},
    {12, 10887, 10915, 10950, FlexPayload::kJack, true},
    {13, 10884, 10912, 10947, FlexPayload::kNone, true},
    {14, 10885, 10913, 10948, FlexPayload::kNone, true},
    {15, 10888, 10916, 10951, FlexPayload::kJack, true},
    {16, 10883, 10911, 10946, FlexPayload::kJack, false},
    {17, 10874, 10902, 10937, FlexPayload::kNone, false},
    {18, 10876, 10904, 10939, FlexPayload::kNone, false},
};
inline constexpr SFlexKind kFlexMessageKind5 = {5, 10882, 10910, 10945, FlexPayload::kNone, false};
// The kinds a message button can hold, in its list order.
inline constexpr int kFlexMessageKinds[] = {-1, 2, 3, 5};

// The row of a kind; a message button's kind 5 has its own texts. nullptr for an unknown kind.
constexpr const SFlexKind* FindFlexKind(int kind, bool messageButton = false) {
  if (messageButton && kind == 5) return &kFlexMessageKind5;
  for (const SFlexKind& k : kFlexKinds)
    if (k.kind == kind) return &k;
  return nullptr;
}

// A dial string field of a request: up to `width` characters, up to a zero byte.
inline std::string FlexDialText(const char* field, std::size_t width) {
  std::size_t n = 0;
  while (n < width && field[n] != '\0') ++n;
  return std::string(field, n);
}
