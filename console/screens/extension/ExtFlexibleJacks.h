// The extension number and name of a jack as the flexible button dialogs read them from their
// copies of the extension numbers (0x10000009) and names (0x1000025C).
#pragma once

#include <cstdint>
#include <string>

#include "console/screens/extension/ExtFlexibleRecords.h"

// The jacks whose number and name the dialogs list: 1 to 8, also where the PBX has four.
constexpr int kFlexListedJacks = 8;

// The decimal value of the 4 characters at 4 + 4 * (jack - 1) (a zero byte ends them earlier;
// digits only, so leading zeros are lost); 0 for a jack outside 1 to 24 or a text without digits.
inline int FlexJackExtNumber(const std::uint8_t (&numbers)[kFlexNumbersBytes], int jack) {
  if (jack < 1 || jack > 24) return 0;
  int value = 0;
  for (int i = 0; i < 4; ++i) {
    const std::uint8_t c = numbers[4 + 4 * (jack - 1) + i];
    if (c < '0' || c > '9') break;
    value = value * 10 + (c - '0');
  }
  return value;
}

// The 10 characters at 10 * (jack - 1), up to a zero byte; empty for a jack outside 1 to 24.
inline std::string FlexJackName(const std::uint8_t (&names)[kFlexNamesBytes], int jack) {
  if (jack < 1 || jack > 24) return std::string();
  const char* text = reinterpret_cast<const char*>(names) + 10 * (jack - 1);
  std::size_t n = 0;
  while (n < 10 && text[n] != '\0') ++n;
  return std::string(text, n);
}

// A dial string field of a request: up to `width` characters, up to a zero byte.
inline std::string FlexDialText(const char* field, std::size_t width) {
  std::size_t n = 0;
  while (n < width && field[n] != '\0') ++n;
  return std::string(field, n);
}
