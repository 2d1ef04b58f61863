// The language text table: every text the console shows, by text number, read from the
// language's Language.ini; and the user-interface fonts (as LOGFONTs the window layer turns into fonts).
#pragma once

#include <string>
#include <unordered_map>

#include "console/core/TextFormat.h"
#include "platform/base/Types.h"

// A text number held in a table (not passed straight to GetText) is written TextNo(10230), so
// that the language-file check (tests/console/core/LanguageTexts_test.cpp) finds every number the code uses.
constexpr UINT TextNo(UINT number) { return number; }

class CClsTextTable {
 public:
  // The system's message font and caption height (NONCLIENTMETRICS), as the shell reads them.
  struct SystemMetrics {
    LOGFONT messageFont{};
    int captionHeight = 0;
  };

  // Builds the fonts from the machine-wide `Font` and `Model` values of the program key (and
  // sets the process code page from the model when `Font` is present); the text map starts empty.
  CClsTextTable();
  // The same with the system metrics given (the constructor above uses DefaultSystemMetrics()).
  explicit CClsTextTable(const SystemMetrics& system);
  ~CClsTextTable();
  CClsTextTable(const CClsTextTable&) = delete;
  CClsTextTable& operator=(const CClsTextTable&) = delete;

  // The text of a number; a number without a text gives "ID(%d)'s string is not found. Please
  // for a while wait until it is registered." with the number.
  std::string GetText(UINT number) const;
  // The text of a number used as a printf format, through the checked formatter (TextFormat.h).
  template <typename... A>
  std::string FormatText(UINT number, const A&... args) const {
    return ::FormatText(GetText(number), args...);
  }
  // Texts of first..last (inclusive) that exist, each followed by `separator` unless it is last.
  std::string JoinTexts(UINT first, UINT last, const std::string& separator) const;
  // "%d.%s - %d.%s": group number, group text, item number, screen text (display numbers).
  std::string FormatFrameTitle(int screenId, UINT groupText, UINT screenText) const;
  // "%d.%d %s": group number, item number, text.
  std::string FormatScreenHeading(int screenId, UINT text) const;
  // The displayed number of a screen id for a model/country index and PBX kind.
  static int DisplayNumber(int screenId, int model, int pbxType);

  // Reads a language file into the map (texts of numbers the file lacks stay). 1 read; 0 when
  // the file cannot be opened, after filling 10001..14000 with "Resource No = %d".
  int Load(const std::string& path);
  // 10229, 10228 and 10232: the texts needed before any language file is read.
  void SetBuiltInTexts();
  // Stores one text (a later one of the same number replaces it).
  void SetText(UINT number, const std::string& text);
  bool HasText(UINT number) const;

  const LOGFONT& GetMainFont() const { return m_mainFont; }
  // False when the `Font` value was absent (no message font then).
  bool HasMessageFont() const { return m_hasMessageFont; }
  const LOGFONT& GetMessageFont() const { return m_messageFont; }
  int GetCaptionHeight() const { return m_captionHeight; }

  // Message font and caption height used when the shell gives none.
  static SystemMetrics DefaultSystemMetrics();
  // The default main font: Arial, height -12, weight 400, charset 0, precisions 3/2, quality 1,
  // pitch and family 0x22.
  static LOGFONT DefaultFont();
  // Parses a `Font` value (14 fields separated by ':') into a LOGFONT; the face name is cut to
  // LF_FACESIZE - 1 characters.
  static LOGFONT ParseFontValue(const std::string& value);
  // Font charset and code page of a model/country index (204/1251, 238/1250, 161/1253, 0/1252).
  static BYTE CharsetOfModel(int model);
  static UINT CodePageOfModel(int model);

 private:
  void BuildFonts(const SystemMetrics& system);

  LOGFONT m_mainFont{};
  LOGFONT m_messageFont{};
  bool m_hasMessageFont = false;
  std::unordered_map<UINT, std::string> m_texts;
  int m_captionHeight = 0;
};
