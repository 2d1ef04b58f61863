// The language text table and the user-interface fonts.
#include "console/core/ClsTextTable.h"

#include <climits>
#include <cstring>

#include "console/core/ClsAppServices.h"
#include "console/core/ClsFileAccess.h"
#include "console/core/ClsRegistry.h"
#include "console/core/CsvString.h"
#include "platform/codepage/CodePage.h"

namespace {

// Keeps a map from text number to text and works out the fonts the console draws with.
// Construction builds the fonts from the registry, with the model choosing the charset and the
// process code page, and leaves the map empty for the built-in texts, a language file or single
// calls to fill. Loading passes each line through the CSV reader and stores its text by number, so
// a later entry replaces an earlier one. Titles and headings combine text lookups with a screen id
// that is first renumbered for the model and PBX kind the application services report.
constexpr UINT kFirstText = 10001;
constexpr UINT kLastText = 14000;
constexpr std::size_t kFontValueBuffer = 260;
constexpr std::size_t kLanguageFieldBuffer = 1300;

// Decimal at the start of a field (sign allowed), kept to 32 bits; 0 when there is none.
LONG FieldNumber(const std::string& text) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  long long v = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    v = v * 10 + (text[i] - '0');
    // The cap is one above INT_MAX so that a minus sign can still reach -2147483648; a positive
    // value is lowered to INT_MAX after the loop. Capping at each digit keeps a long run of digits
    // from overflowing v.
    if (v > static_cast<long long>(INT_MAX) + 1) v = static_cast<long long>(INT_MAX) + 1;
  }
  if (negative) v = -v;
  if (v > INT_MAX) v = INT_MAX;
  return static_cast<LONG>(v);
}

// The number of a language line: its leading digits (0 when there are none).
UINT LineNumber(const std::string& text) {
  unsigned long long v = 0;
  for (std::size_t i = 0; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    v = v * 10 + static_cast<unsigned>(text[i] - '0');
    // Too large a number sticks at UINT_MAX instead of wrapping round onto the number of another
    // text.
    if (v > UINT_MAX) return UINT_MAX;
  }
  return static_cast<UINT>(v);
}

}  // namespace

CClsTextTable::CClsTextTable() : CClsTextTable(DefaultSystemMetrics()) {}

CClsTextTable::CClsTextTable(const SystemMetrics& system) { BuildFonts(system); }

CClsTextTable::~CClsTextTable() { m_texts.clear(); }

LOGFONT CClsTextTable::DefaultFont() {
  LOGFONT lf{};
  lf.lfHeight = -12;
  lf.lfWeight = FW_NORMAL;
  lf.lfCharSet = ANSI_CHARSET;
  lf.lfOutPrecision = 3;   // OUT_STROKE_PRECIS
  lf.lfClipPrecision = 2;  // CLIP_STROKE_PRECIS
  lf.lfQuality = 1;        // DRAFT_QUALITY
  lf.lfPitchAndFamily = 0x22;
  std::strcpy(lf.lfFaceName, "Arial");
  return lf;
}

CClsTextTable::SystemMetrics CClsTextTable::DefaultSystemMetrics() {
  SystemMetrics m;
  m.messageFont = DefaultFont();
  m.captionHeight = 22;
  return m;
}

LOGFONT CClsTextTable::ParseFontValue(const std::string& value) {
  LOGFONT lf{};
  std::string field;
  // A missing or empty field leaves the string empty and so counts as 0: a value that stops after
  // "-12:0:0:0:700" gives height -12, weight 700 and zeros for the rest.
  auto number = [&](int n) {
    CsvGetField(value, n, field, ':');
    return FieldNumber(field);
  };
  // Only the low eight bits are kept: 204 stays 204, while 256 becomes 0.
  auto byte = [&](int n) { return static_cast<BYTE>(number(n) & 0xFF); };
  lf.lfHeight = number(0);
  lf.lfWidth = number(1);
  lf.lfEscapement = number(2);
  lf.lfOrientation = number(3);
  lf.lfWeight = number(4);
  lf.lfItalic = byte(5);
  lf.lfUnderline = byte(6);
  lf.lfStrikeOut = byte(7);
  lf.lfCharSet = byte(8);
  lf.lfOutPrecision = byte(9);
  lf.lfClipPrecision = byte(10);
  lf.lfQuality = byte(11);
  lf.lfPitchAndFamily = byte(12);
  // A longer face name is cut to what the LOGFONT field holds with its terminator.
  CsvGetField(value, 13, lf.lfFaceName, sizeof lf.lfFaceName, ':');
  return lf;
}

// The cases must stay in step with CodePageOfModel, because BuildFonts applies both results for
// one model. An index outside the cases, -1 included, takes the default.
BYTE CClsTextTable::CharsetOfModel(int model) {
  switch (model) {
    case 2: case 23: return RUSSIAN_CHARSET;
    case 8: case 9: case 10: return EASTEUROPE_CHARSET;
    case 21: return GREEK_CHARSET;
    default: return ANSI_CHARSET;
  }
}

UINT CClsTextTable::CodePageOfModel(int model) {
  switch (model) {
    case 2: case 23: return 1251;
    case 8: case 9: case 10: return 1250;
    case 21: return 1253;
    default: return 1252;
  }
}

void CClsTextTable::BuildFonts(const SystemMetrics& system) {
  // The defaults come first because either early return below leaves them as the final state:
  // Arial, no message font and caption height 0.
  m_mainFont = DefaultFont();
  m_hasMessageFont = false;
  m_captionHeight = 0;

  std::string fontValue;
  {
    CClsRegistry reg;
    if (reg.Open(HKEY_LOCAL_MACHINE, kProgramKey, 0) != ERROR_SUCCESS) return;
    LONG r = reg.GetString("Font", fontValue);
    reg.Close();
    if (r != ERROR_SUCCESS) return;
  }
  if (fontValue.size() >= kFontValueBuffer) fontValue.resize(kFontValueBuffer - 1);
  LOGFONT lf = ParseFontValue(fontValue);

  DWORD model = 0;
  {
    CClsRegistry reg;
    if (reg.Open(HKEY_LOCAL_MACHINE, kProgramKey, 0) == ERROR_SUCCESS) {
      if (reg.GetDword("Model", model) != ERROR_SUCCESS) model = 0;
      reg.Close();
    }
  }
  // The unsigned value is tested before the cast, so a huge registry number cannot slip through as
  // an int. Anything above 26 becomes -1, which selects ANSI_CHARSET and code page 1252.
  const int index = model > 26 ? -1 : static_cast<int>(model);
  // The model decides the charset, replacing whatever field 8 of the font value held.
  lf.lfCharSet = CharsetOfModel(index);
  SetProcessCodePage(CodePageOfModel(index));
  m_mainFont = lf;

  m_messageFont = system.messageFont;
  // Only the height is replaced; face, weight and the rest stay the system's. The sign picks the
  // kind of height: in a LOGFONT a negative one measures the characters, a positive one the whole
  // cell.
  m_messageFont.lfHeight = system.messageFont.lfHeight >= 0 ? 9 : -12;
  m_hasMessageFont = true;
  m_captionHeight = system.captionHeight;
}

std::string CClsTextTable::GetText(UINT number) const {
  auto it = m_texts.find(number);
  if (it != m_texts.end()) return it->second;
  // The leading :: is needed, since the member template of the same name would otherwise hide the
  // free formatter.
  return ::FormatText("ID(%d)'s string is not found. Please for a while wait until it is registered.", number);
}

bool CClsTextTable::HasText(UINT number) const { return m_texts.count(number) != 0; }

void CClsTextTable::SetText(UINT number, const std::string& text) { m_texts[number] = text; }

std::string CClsTextTable::JoinTexts(UINT first, UINT last, const std::string& separator) const {
  std::string out;
  if (first > last) return out;
  // The end is tested inside the loop, after the work, because a condition n <= last would never
  // turn false when last is UINT_MAX.
  for (UINT n = first;; ++n) {
    auto it = m_texts.find(n);
    if (it != m_texts.end()) {
      out += it->second;
      // The test looks at the number, not at whether another text follows: with texts 1 and 2
      // present and 3 missing, joining 1..3 with "," gives "A,B,".
      if (n != last) out += separator;
    }
    if (n == last) break;
  }
  return out;
}

// Ids outside the listed ranges pass unchanged. For model 1, 702 becomes 602, 1002 becomes 802 and
// 1201 becomes 901; for other models 1201 becomes 1001 with PBX kind 2 and 1101 otherwise.
int CClsTextTable::DisplayNumber(int s, int model, int pbxType) {
  if (model == 1) {
    if (s == 305) return 304;
    if (s >= 701 && s <= 703) return s - 100;
    if (s >= 901 && s <= 1002) return s - 200;
    if (s >= 1201) return s - 300;
    return s;
  }
  if (s >= 1201) return pbxType == 2 ? s - 200 : s - 100;
  return s;
}

namespace {
// Without application services, model and PBX kind count as 0, so screen 1201 is shown as 1101 and
// splits into group 11, item 1. The item is not padded with a zero.
void DisplayParts(int screenId, unsigned& group, unsigned& item) {
  int model = 0, pbx = 0;
  if (CClsAppServices* app = CClsAppServices::Get()) {
    model = app->GetModel();
    pbx = app->GetPbxType();
  }
  const unsigned d = static_cast<unsigned>(CClsTextTable::DisplayNumber(screenId, model, pbx));
  group = d / 100;
  item = d % 100;
}
}  // namespace

std::string CClsTextTable::FormatFrameTitle(int screenId, UINT groupText, UINT screenText) const {
  unsigned group = 0, item = 0;
  DisplayParts(screenId, group, item);
  return std::to_string(group) + "." + GetText(groupText) + " - " + std::to_string(item) + "." + GetText(screenText);
}

std::string CClsTextTable::FormatScreenHeading(int screenId, UINT text) const {
  unsigned group = 0, item = 0;
  DisplayParts(screenId, group, item);
  return std::to_string(group) + "." + std::to_string(item) + " " + GetText(text);
}

int CClsTextTable::Load(const std::string& path) {
  CClsFileAccess file;
  if (file.Open(path, kFileReadText, 0) != kFileOk) {
    // Entries already stored in this range are replaced too, the built-in ones included: 10229
    // then reads "Resource No = 229".
    for (UINT n = kFirstText; n <= kLastText; ++n)
      m_texts[n] = ::FormatText("Resource No = %d", n - 10000);
    return 0;
  }
  std::string line;
  std::string field;  // the line's number, then its text
  bool first = true;
  while (file.ReadLine(line) == kFileOk) {
    // A file saved by an editor may begin with the UTF-8 byte-order mark: it is no text. Every
    // mark at the start goes, not only the first: a file that passed twice through a tool that
    // adds one would otherwise lose its first text (a line number never starts with a mark).
    while (first && line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);
    first = false;
    // The two fields read in one pass: a line holds no line feed, so the text is empty when the
    // number ends the line.
    const std::size_t text = CsvReadField(line, 0, field, ',');
    // The number must be taken before the next read reuses the string. For 10232,"&OK" the first
    // read returns position 6 and the second gives &OK. A line without leading digits is stored
    // under 0.
    const UINT number = LineNumber(field);
    CsvReadField(line, text, field, ',');
    if (field.size() >= kLanguageFieldBuffer) field.resize(kLanguageFieldBuffer - 1);
    m_texts[number] = field;
  }
  file.Close();
  return 1;
}

// These assignments overwrite, so a call after Load would replace the language file's own versions
// of the three texts.
void CClsTextTable::SetBuiltInTexts() {
  m_texts[10229] = "VR-LMD420 Maintenance Console";
  m_texts[10228] = "System initialise failed.";
  m_texts[10232] = "&OK";
}
