// The character classes of the masked edit control and its two filters (the keystroke test and
// the text filter), apart from the window so that they can be checked on their own.
#pragma once

#include <string>

#include "platform/base/Types.h"

class CEditMask {
 public:
  static constexpr UINT kDigits = 0x001;
  static constexpr UINT kHexLetters = 0x002;
  static constexpr UINT kStar = 0x004;
  static constexpr UINT kHash = 0x008;
  static constexpr UINT kX = 0x010;
  static constexpr UINT kP = 0x020;
  static constexpr UINT kDecimal = 0x040;
  static constexpr UINT kMinus = 0x080;
  static constexpr UINT kF = 0x100;
  static constexpr UINT kBrackets = 0x200;
  static constexpr UINT kPbxText = 0x400;

  // The classes a typed character belongs to (kPbxText always: every character does).
  static UINT ClassesOfChar(unsigned char c, char decimalSeparator);
  // Whether a typed character (not a lead or trail byte) passes: Ctrl held, mask 0, or a class
  // shared with the mask. Backspace always passes.
  static bool KeyPasses(UINT mask, unsigned char c, bool ctrlDown, char decimalSeparator);
  // The text without the characters the mask does not allow, re-cased where the class says so.
  static std::string FilterText(UINT mask, const std::string& text, unsigned int model, char decimalSeparator);
  // Where the caret goes after the filter changed `before` into `after`: at the first dropped
  // character, or behind the first character that was only re-cased.
  static int CaretAfterFilter(const std::string& before, const std::string& after);
};
