// The resource script parser: a tokenizer and one recursive reader for the statements the
// console's scripts use; every error names the file and the line and skips the statement.
#include "platform/ui/ResourceScript.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <mutex>
#include <sstream>
#include <string_view>

#include "platform/ui/Controls.h"
#include "platform/ui/Styles.h"

namespace {

// Turns resource script text into dialog, menu, accelerator, string, image and toolbar records
// kept by id, and answers lookups for them. Text goes through ResourceParser, which reads one
// token at a time, writes finished records into the CResourceScript and goes on after an error.
// LoadFolder first runs a quick index over the scripts it can read: one whose resources are
// plainly listed and clash with no others is set aside as text and parsed when a lookup first
// misses one of its ids. Calls that need the whole picture, such as the error list, read
// everything still pending first.
struct NamedValue {
  const char* name;
  long value;
};

// The names a script may use without defining them.
constexpr NamedValue kNames[] = {
    {"WS_OVERLAPPED", 0}, {"WS_POPUP", static_cast<long>(WS_POPUP)}, {"WS_CHILD", WS_CHILD},
    {"WS_MINIMIZE", WS_MINIMIZE}, {"WS_VISIBLE", WS_VISIBLE}, {"WS_DISABLED", WS_DISABLED},
    {"WS_CLIPSIBLINGS", WS_CLIPSIBLINGS}, {"WS_CLIPCHILDREN", WS_CLIPCHILDREN}, {"WS_MAXIMIZE", WS_MAXIMIZE},
    {"WS_CAPTION", WS_CAPTION}, {"WS_BORDER", WS_BORDER}, {"WS_DLGFRAME", WS_DLGFRAME},
    {"WS_VSCROLL", WS_VSCROLL}, {"WS_HSCROLL", WS_HSCROLL}, {"WS_SYSMENU", WS_SYSMENU},
    {"WS_THICKFRAME", WS_THICKFRAME}, {"WS_GROUP", WS_GROUP}, {"WS_TABSTOP", WS_TABSTOP},
    {"WS_MINIMIZEBOX", WS_MINIMIZEBOX}, {"WS_MAXIMIZEBOX", WS_MAXIMIZEBOX},
    {"WS_OVERLAPPEDWINDOW", WS_OVERLAPPEDWINDOW}, {"WS_POPUPWINDOW", static_cast<long>(WS_POPUPWINDOW)},
    {"WS_EX_DLGMODALFRAME", WS_EX_DLGMODALFRAME}, {"WS_EX_TOPMOST", WS_EX_TOPMOST},
    {"WS_EX_TRANSPARENT", WS_EX_TRANSPARENT}, {"WS_EX_TOOLWINDOW", WS_EX_TOOLWINDOW},
    {"WS_EX_WINDOWEDGE", WS_EX_WINDOWEDGE}, {"WS_EX_CLIENTEDGE", WS_EX_CLIENTEDGE},
    {"WS_EX_CONTEXTHELP", WS_EX_CONTEXTHELP}, {"WS_EX_RIGHT", WS_EX_RIGHT},
    {"WS_EX_STATICEDGE", WS_EX_STATICEDGE}, {"WS_EX_APPWINDOW", WS_EX_APPWINDOW},
    {"DS_ABSALIGN", DS_ABSALIGN}, {"DS_SYSMODAL", DS_SYSMODAL}, {"DS_3DLOOK", DS_3DLOOK},
    {"DS_FIXEDSYS", DS_FIXEDSYS}, {"DS_NOFAILCREATE", DS_NOFAILCREATE}, {"DS_SETFONT", DS_SETFONT},
    {"DS_MODALFRAME", DS_MODALFRAME}, {"DS_SETFOREGROUND", DS_SETFOREGROUND}, {"DS_CONTROL", DS_CONTROL},
    {"DS_CENTER", DS_CENTER}, {"DS_CENTERMOUSE", DS_CENTERMOUSE}, {"DS_CONTEXTHELP", DS_CONTEXTHELP},
    {"DS_SHELLFONT", DS_SHELLFONT},
    {"BS_PUSHBUTTON", BS_PUSHBUTTON}, {"BS_DEFPUSHBUTTON", BS_DEFPUSHBUTTON}, {"BS_CHECKBOX", BS_CHECKBOX},
    {"BS_AUTOCHECKBOX", BS_AUTOCHECKBOX}, {"BS_RADIOBUTTON", BS_RADIOBUTTON}, {"BS_3STATE", BS_3STATE},
    {"BS_AUTO3STATE", BS_AUTO3STATE}, {"BS_GROUPBOX", BS_GROUPBOX}, {"BS_AUTORADIOBUTTON", BS_AUTORADIOBUTTON},
    {"BS_OWNERDRAW", BS_OWNERDRAW}, {"BS_LEFTTEXT", BS_LEFTTEXT}, {"BS_TEXT", BS_TEXT}, {"BS_ICON", BS_ICON},
    {"BS_BITMAP", BS_BITMAP}, {"BS_LEFT", BS_LEFT}, {"BS_RIGHT", BS_RIGHT}, {"BS_CENTER", BS_CENTER},
    {"BS_TOP", BS_TOP}, {"BS_BOTTOM", BS_BOTTOM}, {"BS_VCENTER", BS_VCENTER}, {"BS_PUSHLIKE", BS_PUSHLIKE},
    {"BS_MULTILINE", BS_MULTILINE}, {"BS_NOTIFY", BS_NOTIFY}, {"BS_FLAT", BS_FLAT},
    {"SS_LEFT", SS_LEFT}, {"SS_CENTER", SS_CENTER}, {"SS_RIGHT", SS_RIGHT}, {"SS_ICON", SS_ICON},
    {"SS_BLACKRECT", SS_BLACKRECT}, {"SS_GRAYRECT", SS_GRAYRECT}, {"SS_WHITERECT", SS_WHITERECT},
    {"SS_BLACKFRAME", SS_BLACKFRAME}, {"SS_GRAYFRAME", SS_GRAYFRAME}, {"SS_WHITEFRAME", SS_WHITEFRAME},
    {"SS_SIMPLE", SS_SIMPLE}, {"SS_LEFTNOWORDWRAP", SS_LEFTNOWORDWRAP}, {"SS_OWNERDRAW", SS_OWNERDRAW},
    {"SS_BITMAP", SS_BITMAP}, {"SS_ETCHEDHORZ", SS_ETCHEDHORZ}, {"SS_ETCHEDVERT", SS_ETCHEDVERT},
    {"SS_ETCHEDFRAME", SS_ETCHEDFRAME}, {"SS_NOPREFIX", SS_NOPREFIX}, {"SS_NOTIFY", SS_NOTIFY},
    {"SS_CENTERIMAGE", SS_CENTERIMAGE}, {"SS_RIGHTJUST", SS_RIGHTJUST}, {"SS_REALSIZEIMAGE", SS_REALSIZEIMAGE},
    {"SS_SUNKEN", SS_SUNKEN},
    {"ES_LEFT", ES_LEFT}, {"ES_CENTER", ES_CENTER}, {"ES_RIGHT", ES_RIGHT}, {"ES_MULTILINE", ES_MULTILINE},
    {"ES_UPPERCASE", ES_UPPERCASE}, {"ES_LOWERCASE", ES_LOWERCASE}, {"ES_PASSWORD", ES_PASSWORD},
    {"ES_AUTOVSCROLL", ES_AUTOVSCROLL}, {"ES_AUTOHSCROLL", ES_AUTOHSCROLL}, {"ES_NOHIDESEL", ES_NOHIDESEL},
    {"ES_OEMCONVERT", ES_OEMCONVERT}, {"ES_READONLY", ES_READONLY}, {"ES_WANTRETURN", ES_WANTRETURN},
    {"ES_NUMBER", ES_NUMBER},
    {"CBS_SIMPLE", CBS_SIMPLE}, {"CBS_DROPDOWN", CBS_DROPDOWN}, {"CBS_DROPDOWNLIST", CBS_DROPDOWNLIST},
    {"CBS_OWNERDRAWFIXED", CBS_OWNERDRAWFIXED}, {"CBS_OWNERDRAWVARIABLE", CBS_OWNERDRAWVARIABLE},
    {"CBS_AUTOHSCROLL", CBS_AUTOHSCROLL}, {"CBS_OEMCONVERT", CBS_OEMCONVERT}, {"CBS_SORT", CBS_SORT},
    {"CBS_HASSTRINGS", CBS_HASSTRINGS}, {"CBS_NOINTEGRALHEIGHT", CBS_NOINTEGRALHEIGHT},
    {"CBS_DISABLENOSCROLL", CBS_DISABLENOSCROLL}, {"CBS_UPPERCASE", CBS_UPPERCASE}, {"CBS_LOWERCASE", CBS_LOWERCASE},
    {"LBS_NOTIFY", LBS_NOTIFY}, {"LBS_SORT", LBS_SORT}, {"LBS_NOREDRAW", LBS_NOREDRAW},
    {"LBS_MULTIPLESEL", LBS_MULTIPLESEL}, {"LBS_OWNERDRAWFIXED", LBS_OWNERDRAWFIXED},
    {"LBS_OWNERDRAWVARIABLE", LBS_OWNERDRAWVARIABLE}, {"LBS_HASSTRINGS", LBS_HASSTRINGS},
    {"LBS_USETABSTOPS", LBS_USETABSTOPS}, {"LBS_NOINTEGRALHEIGHT", LBS_NOINTEGRALHEIGHT},
    {"LBS_MULTICOLUMN", LBS_MULTICOLUMN}, {"LBS_WANTKEYBOARDINPUT", LBS_WANTKEYBOARDINPUT},
    {"LBS_EXTENDEDSEL", LBS_EXTENDEDSEL}, {"LBS_DISABLENOSCROLL", LBS_DISABLENOSCROLL}, {"LBS_NOSEL", LBS_NOSEL},
    {"LBS_STANDARD", LBS_STANDARD},
    {"SBS_HORZ", SBS_HORZ}, {"SBS_VERT", SBS_VERT},
    {"UDS_WRAP", UDS_WRAP}, {"UDS_SETBUDDYINT", UDS_SETBUDDYINT}, {"UDS_ALIGNRIGHT", UDS_ALIGNRIGHT},
    {"UDS_ALIGNLEFT", UDS_ALIGNLEFT}, {"UDS_AUTOBUDDY", UDS_AUTOBUDDY}, {"UDS_ARROWKEYS", UDS_ARROWKEYS},
    {"UDS_HORZ", UDS_HORZ}, {"UDS_NOTHOUSANDS", UDS_NOTHOUSANDS},
    {"DTS_SHORTDATEFORMAT", DTS_SHORTDATEFORMAT}, {"DTS_UPDOWN", DTS_UPDOWN}, {"DTS_SHOWNONE", DTS_SHOWNONE},
    {"DTS_LONGDATEFORMAT", DTS_LONGDATEFORMAT}, {"DTS_TIMEFORMAT", DTS_TIMEFORMAT},
    {"DTS_APPCANPARSE", DTS_APPCANPARSE}, {"DTS_RIGHTALIGN", DTS_RIGHTALIGN},
    {"PBS_SMOOTH", PBS_SMOOTH}, {"PBS_VERTICAL", PBS_VERTICAL},
    {"TCS_BOTTOM", TCS_BOTTOM}, {"TCS_BUTTONS", TCS_BUTTONS}, {"TCS_MULTILINE", TCS_MULTILINE},
    {"TCS_FIXEDWIDTH", TCS_FIXEDWIDTH}, {"TCS_TOOLTIPS", TCS_TOOLTIPS}, {"TCS_FOCUSNEVER", TCS_FOCUSNEVER},
    {"TVS_HASBUTTONS", TVS_HASBUTTONS}, {"TVS_HASLINES", TVS_HASLINES}, {"TVS_LINESATROOT", TVS_LINESATROOT},
    {"TVS_EDITLABELS", TVS_EDITLABELS}, {"TVS_DISABLEDRAGDROP", TVS_DISABLEDRAGDROP},
    {"TVS_SHOWSELALWAYS", TVS_SHOWSELALWAYS}, {"TVS_CHECKBOXES", TVS_CHECKBOXES},
    {"TVS_TRACKSELECT", TVS_TRACKSELECT}, {"TVS_FULLROWSELECT", TVS_FULLROWSELECT},
    {"ACS_CENTER", ACS_CENTER}, {"ACS_TRANSPARENT", ACS_TRANSPARENT}, {"ACS_AUTOPLAY", ACS_AUTOPLAY},
    {"IDOK", 1}, {"IDCANCEL", 2}, {"IDABORT", 3}, {"IDRETRY", 4}, {"IDIGNORE", 5}, {"IDYES", 6}, {"IDNO", 7},
    {"IDCLOSE", 8}, {"IDHELP", 9}, {"IDC_STATIC", -1},
    {"VK_BACK", 0x08}, {"VK_TAB", 0x09}, {"VK_RETURN", 0x0D}, {"VK_ESCAPE", 0x1B}, {"VK_SPACE", 0x20},
    {"VK_PRIOR", 0x21}, {"VK_NEXT", 0x22}, {"VK_END", 0x23}, {"VK_HOME", 0x24}, {"VK_LEFT", 0x25},
    {"VK_UP", 0x26}, {"VK_RIGHT", 0x27}, {"VK_DOWN", 0x28}, {"VK_INSERT", 0x2D}, {"VK_DELETE", 0x2E},
    {"VK_F1", 0x70}, {"VK_F2", 0x71}, {"VK_F3", 0x72}, {"VK_F4", 0x73}, {"VK_F5", 0x74}, {"VK_F6", 0x75},
    {"VK_F7", 0x76}, {"VK_F8", 0x77}, {"VK_F9", 0x78}, {"VK_F10", 0x79}, {"VK_F11", 0x7A}, {"VK_F12", 0x7B},
    {"ID_FILE_NEW", 0xE100}, {"ID_FILE_OPEN", 0xE101}, {"ID_FILE_CLOSE", 0xE102}, {"ID_FILE_SAVE", 0xE103},
    {"ID_FILE_SAVE_AS", 0xE104}, {"ID_FILE_PRINT", 0xE107}, {"ID_FILE_MRU_FILE1", 0xE110},
    {"ID_WINDOW_CASCADE", 0xE132}, {"ID_WINDOW_TILE_HORZ", 0xE133}, {"ID_WINDOW_TILE_VERT", 0xE134},
    {"ID_APP_ABOUT", 0xE140}, {"ID_APP_EXIT", 0xE141}, {"ID_HELP", 0xE146}, {"ID_NEXT_PANE", 0xE150},
    {"ID_PREV_PANE", 0xE151}, {"ID_VIEW_TOOLBAR", 0xE800}, {"ID_VIEW_STATUS_BAR", 0xE801},
};

// End is also the kind of a token not yet read, which is why the parser keeps m_started to tell
// the start of the text from its end.
enum class Tok { End, Number, Name, String, Punct };

// text holds a name as written, a string with its escapes decoded, the digits of a number, or one
// punctuation character. line is where the token starts.
struct Token {
  Tok kind = Tok::End;
  std::string text;
  long number = 0;
  int line = 0;
};

// The cast to unsigned char matters: toupper is undefined for the negative values a plain char can
// hold in non-ASCII text.
std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

// A recursive reader with one token of lookahead. m_tok is the current, still unused token, and a
// reading method that succeeds leaves m_tok on the first token after what it read; a new statement
// must keep to this, since its caller goes on from m_tok. The text is held by reference and must
// outlive the parser.
class ResourceParser {
 public:
  ResourceParser(CResourceScript& out, const std::string& text, const std::string& file, const std::string& baseDir)
      : m_out(out), m_text(text), m_file(file), m_baseDir(baseDir) {}

  // Reads statements until the text ends. A false result means that at least one error was
  // recorded; the records of the good statements before and after it are kept all the same.
  bool Run() {
    Next();
    while (m_tok.kind != Tok::End) {
      size_t errorsBefore = m_out.m_errors.size();
      // m_pos already stands behind the statement's first token here. If it has not moved when the
      // statement fails, no further token was read, and SkipStatement has to drop the first one or
      // this loop would meet it again without end.
      const size_t start = m_pos;
      m_lastLine = 0;  // an error at the statement's first token is reported at that token
      if (!Statement()) {
        // The general message is added just when the failing method gave no message of its own.
        if (m_out.m_errors.size() == errorsBefore) Error("cannot read the statement");
        SkipStatement(m_pos == start);
      }
    }
    return m_ok;
  }

 private:
  // --- tokens
  void Next() {
    // The token being left behind: its line is where an error is reported; BEGIN/END nest.
    if (m_tok.kind != Tok::End || m_started) {
      m_lastLine = m_tok.line;
      // The depth changes when a token is left, not when it is reached. For BEGIN x END the depth
      // is 0 at BEGIN, 1 at x, still 1 at END, and 0 at the token after it.
      if (IsBegin()) ++m_depth;
      // A stray END must not push the depth below zero, or SkipStatement would wait for a depth of
      // 0 that no longer marks the top level.
      if (IsEnd() && m_depth > 0) --m_depth;
    }
    m_started = true;
    m_tok = Token{};
    // Blanks, comments and directives can follow one another in any order, so each of them starts
    // the loop over until a real token begins or the text ends.
    for (;;) {
      while (m_pos < m_text.size() && std::isspace(static_cast<unsigned char>(m_text[m_pos]))) {
        if (m_text[m_pos] == '\n') ++m_line;
        ++m_pos;
      }
      if (m_pos >= m_text.size()) {
        m_tok.line = m_line;
        return;
      }
      if (m_text.compare(m_pos, 2, "//") == 0) {
        while (m_pos < m_text.size() && m_text[m_pos] != '\n') ++m_pos;
        continue;
      }
      if (m_text.compare(m_pos, 2, "/*") == 0) {
        // Newlines inside the comment are counted so that later errors name the right line. An
        // unclosed comment gives npos, which min cuts to the text size, and the comment then
        // swallows the rest of the text.
        size_t end = m_text.find("*/", m_pos + 2);
        for (size_t i = m_pos; i < std::min(end, m_text.size()); ++i) {
          if (m_text[i] == '\n') ++m_line;
        }
        m_pos = end == std::string::npos ? m_text.size() : end + 2;
        continue;
      }
      if (m_text[m_pos] == '#') {
        // A directive is taken wherever a # stands between two tokens, even inside a block, so a
        // #define takes effect from that point of the text on.
        Directive();
        continue;
      }
      break;
    }
    m_tok.line = m_line;
    char c = m_text[m_pos];
    if (c == '"') {
      m_tok.kind = Tok::String;
      ++m_pos;
      std::string s;
      for (;;) {
        // The newline is left unread so that the blank loop counts it later. What was read so far
        // still becomes a string token: the error is recorded, but the statement can read on.
        if (m_pos >= m_text.size() || m_text[m_pos] == '\n') {
          Error("unterminated string");
          break;
        }
        char d = m_text[m_pos++];
        if (d == '"') {
          // A doubled quote stands for one quote character: "a""b" is read as a"b.
          if (m_pos < m_text.size() && m_text[m_pos] == '"') {
            s += '"';
            ++m_pos;
            continue;
          }
          break;
        }
        if (d == '\\' && m_pos < m_text.size()) {
          char e = m_text[m_pos++];
          switch (e) {
            case 'n': s += '\n'; break;
            case 't': s += '\t'; break;
            case 'r': s += '\r'; break;
            case 'a': s += '\b'; break;
            case '\\': s += '\\'; break;
            case '"': s += '"'; break;
            // At most two hex digits belong to the escape, so \x412 gives the character 0x41, 'A',
            // followed by a plain '2'.
            case 'x': {
              int v = 0;
              int n = 0;
              while (n < 2 && m_pos < m_text.size() && std::isxdigit(static_cast<unsigned char>(m_text[m_pos]))) {
                v = v * 16 + std::stoi(std::string(1, m_text[m_pos]), nullptr, 16);
                ++m_pos;
                ++n;
              }
              s += static_cast<char>(v);
              break;
            }
            // An escape not listed above keeps its backslash: \d stays two characters.
            default: s += '\\'; s += e; break;
          }
          continue;
        }
        s += d;
      }
      m_tok.text = s;
      return;
    }
    if (std::isdigit(static_cast<unsigned char>(c))) {
      m_tok.kind = Tok::Number;
      size_t start = m_pos;
      int base = 10;
      if (c == '0' && m_pos + 1 < m_text.size() && (m_text[m_pos + 1] == 'x' || m_text[m_pos + 1] == 'X')) {
        base = 16;
        m_pos += 2;
      }
      while (m_pos < m_text.size() && std::isxdigit(static_cast<unsigned char>(m_text[m_pos]))) ++m_pos;
      // start still points at the 0x prefix, which stoul accepts in base 16: 0x1F gives the digits
      // "0x1F" and the value 31. The suffix letters are passed over after this, so they never
      // reach stoul.
      std::string digits = m_text.substr(start, m_pos - start);
      while (m_pos < m_text.size() && (m_text[m_pos] == 'L' || m_text[m_pos] == 'l' || m_text[m_pos] == 'U' || m_text[m_pos] == 'u')) ++m_pos;
      // stoul throws for a value too large for it. The error is recorded and the token stays a
      // number with the value 0, so the statement reads on.
      try {
        m_tok.number = static_cast<long>(std::stoul(digits, nullptr, base));
      } catch (...) {
        Error("bad number " + digits);
      }
      m_tok.text = digits;
      return;
    }
    if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
      m_tok.kind = Tok::Name;
      size_t start = m_pos;
      while (m_pos < m_text.size() && (std::isalnum(static_cast<unsigned char>(m_text[m_pos])) || m_text[m_pos] == '_')) ++m_pos;
      m_tok.text = m_text.substr(start, m_pos - start);
      return;
    }
    // Whatever is left becomes a token of one character, so two brackets in a row arrive as two
    // tokens.
    m_tok.kind = Tok::Punct;
    m_tok.text = std::string(1, c);
    ++m_pos;
  }

  // Handles the rest of the line from the #. m_pos is left on the newline, not behind it, so that
  // Next still counts the line. #define A 5 records 5, #define A alone records 0, and #define B A
  // copies the value A has now, so a later change of A does not reach B. A value that is neither a
  // number nor a known name is not recorded.
  void Directive() {
    size_t end = m_text.find('\n', m_pos);
    std::string line = m_text.substr(m_pos, end == std::string::npos ? std::string::npos : end - m_pos);
    m_pos = end == std::string::npos ? m_text.size() : end;
    std::istringstream in(line);
    std::string word;
    in >> word;
    if (word == "#define") {
      std::string name;
      std::string value;
      in >> name >> value;
      if (name.empty()) return;
      if (value.empty()) {
        m_out.m_defines[name] = 0;
        return;
      }
      long v = 0;
      if (ParseNumberText(value, v)) {
        m_out.m_defines[name] = v;
      } else if (m_out.LookupName(value, v)) {
        m_out.m_defines[name] = v;
      }
    }
    // #include, #if, #pragma and the rest are not needed by the console's scripts.
  }

  // Reads a single word such as 12, 0x1F, 5L or (-3). The order of the steps matters: the suffix
  // goes first, then one outer pair of brackets, then the sign, so (-3) becomes -3, then 3, and is
  // negated at the end. v may have been changed even when the result is false, so use it only on
  // true.
  static bool ParseNumberText(const std::string& text, long& v) {
    std::string t = text;
    while (!t.empty() && (t.back() == 'L' || t.back() == 'l' || t.back() == 'U' || t.back() == 'u')) t.pop_back();
    if (t.size() > 2 && t[0] == '(' && t.back() == ')') t = t.substr(1, t.size() - 2);
    bool negative = !t.empty() && t[0] == '-';
    if (negative) t = t.substr(1);
    if (t.empty() || !std::isdigit(static_cast<unsigned char>(t[0]))) return false;
    try {
      size_t used = 0;
      // Base 0 lets stoul pick hex by its prefix. used must reach the end of the word: 12ab stops
      // after 2 of its 4 characters and is refused.
      v = static_cast<long>(std::stoul(t, &used, 0));
      if (used != t.size()) return false;
    } catch (...) {
      return false;
    }
    if (negative) v = Negate(v);
    return true;
  }

  // Only records the error and clears m_ok; the caller must still return false to give up the
  // statement. The line named is that of the token last left, so a value missing at the end of a
  // line is reported on that line and not where the next token happens to stand. While m_lastLine
  // is 0, the current token's line is used.
  void Error(const std::string& what) {
    m_ok = false;
    int line = m_lastLine > 0 ? m_lastLine : (m_tok.line ? m_tok.line : m_line);
    m_out.m_errors.push_back(m_file + ":" + std::to_string(line) + ": " + what);
  }

  bool IsPunct(const char* p) const { return m_tok.kind == Tok::Punct && m_tok.text == p; }
  // Keywords match in any case, and w must be given in upper case. Names of values are different:
  // LookupName compares them exactly as written.
  bool IsWord(const char* w) const { return m_tok.kind == Tok::Name && Upper(m_tok.text) == w; }
  bool IsBegin() const { return IsWord("BEGIN") || IsPunct("{"); }
  bool IsEnd() const { return IsWord("END") || IsPunct("}"); }
  // Makes the comma between two fields optional: "10 20" is read like "10, 20".
  void SkipComma() {
    if (IsPunct(",")) Next();
  }

  // Skips the rest of a bad statement: its line and any block it opened or stands in. A
  // statement that could not even start (a stray word or bracket) loses its first token, so
  // that the reader always moves on.
  void SkipStatement(bool nothingRead) {
    // Taken before the Next below, which would move m_lastLine on to the dropped token.
    int errorLine = m_lastLine > 0 ? m_lastLine : m_tok.line;
    if (nothingRead && m_tok.kind != Tok::End) Next();
    while (m_tok.kind != Tok::End) {
      if (m_depth == 0 && m_tok.line > errorLine && !IsBegin()) return;
      Next();
    }
  }

  // Brackets in values and popups in menus nest by recursion; past this depth the statement
  // is refused instead of the stack running out.
  static constexpr int kMaxNesting = 64;
  // A scope guard: the constructor counts a level and the destructor gives it back on every way
  // out, early returns included. Value and MenuItems share the one counter. Ask TooDeep right
  // after construction: level 64 passes and level 65 is refused. A copy would give the same level
  // back twice, so copying is deleted.
  class Nesting {
   public:
    explicit Nesting(ResourceParser& p) : m_p(p) { ++m_p.m_nesting; }
    ~Nesting() { --m_p.m_nesting; }
    Nesting(const Nesting&) = delete;
    Nesting& operator=(const Nesting&) = delete;
    bool TooDeep() {
      if (m_p.m_nesting <= kMaxNesting) return false;
      m_p.Error("nested too deeply");
      return true;
    }

   private:
    ResourceParser& m_p;
  };

  // The negative of a value, wrapping as the script's 32-bit numbers do: the most negative
  // number stays itself.
  static long Negate(long v) { return static_cast<long>(0UL - static_cast<unsigned long>(v)); }

  // --- values
  bool Value(long& v) {
    // Reads one value: an optional minus, then a number, a name or an expression in brackets, so
    // -(1 | 2) gives -3. The guard stands here because a bracket leads through Expr back into this
    // method.
    Nesting nesting(*this);
    if (nesting.TooDeep()) return false;
    bool negative = false;
    if (IsPunct("-")) {
      negative = true;
      Next();
    }
    if (IsPunct("(")) {
      Next();
      DWORD orBits = 0;
      DWORD notBits = 0;
      if (!Expr(orBits, notBits)) return false;
      if (!IsPunct(")")) {
        Error("missing )");
        return false;
      }
      Next();
      // A NOT inside brackets is settled within them: (7 | NOT 2) gives orBits 5 and notBits 2,
      // hence 5. The caller sees only that 5, so such a NOT does not reach the default style of a
      // control.
      v = static_cast<long>(orBits & ~notBits);
    } else if (m_tok.kind == Tok::Number) {
      v = m_tok.number;
      Next();
    } else if (m_tok.kind == Tok::Name) {
      if (!m_out.LookupName(m_tok.text, v)) {
        Error("unknown name " + m_tok.text);
        Next();
        return false;
      }
      Next();
    } else {
      Error("a number was expected");
      return false;
    }
    if (negative) v = Negate(v);
    return true;
  }

  // Writes out only on success, so a default placed there survives a failure. The value is
  // narrowed to int: 0xFFFFFFFF arrives as -1, the number of IDC_STATIC.
  bool Number(int& out) {
    long v = 0;
    if (!Value(v)) return false;
    out = static_cast<int>(v);
    return true;
  }

  // name | name | NOT name | number ...
  bool Expr(DWORD& orBits, DWORD& notBits) {
    // The two results stay apart because a NOT may have to clear bits that only the caller knows.
    // LTEXT starts with WS_GROUP; after NOT WS_GROUP, orBits is 0 and notBits is WS_GROUP, and
    // Control takes that bit off its defaults.
    orBits = 0;
    notBits = 0;
    for (;;) {
      bool invert = false;
      if (IsWord("NOT")) {
        invert = true;
        Next();
      }
      long v = 0;
      if (!Value(v)) return false;
      if (invert) {
        notBits |= static_cast<DWORD>(v);
        // The bit also leaves what was gathered so far, which matters to callers that use orBits
        // alone, such as STYLE: WS_CHILD | NOT WS_CHILD gives 0.
        orBits &= ~static_cast<DWORD>(v);
      } else {
        orBits |= static_cast<DWORD>(v);
      }
      // After a joining sign another value must follow. The expression ends at the first token
      // that is neither sign, and that token is left for the caller.
      if (IsPunct("|") || IsPunct("+")) {
        Next();
        continue;
      }
      return true;
    }
  }

  // On failure nothing is consumed and out is untouched, so the offending token is still the
  // current one.
  bool String(std::string& out) {
    if (m_tok.kind != Tok::String) {
      Error("a text in quotes was expected");
      return false;
    }
    out = m_tok.text;
    Next();
    return true;
  }

  // --- statements
  bool Statement() {
    // The two statements without an id in front are tested first; anything else must read as id,
    // kind and body.
    if (IsWord("STRINGTABLE")) return StringTable();
    if (IsWord("LANGUAGE")) {
      // The statement has no closing mark, so its line decides: every token on the line of
      // LANGUAGE is dropped.
      int line = m_tok.line;
      while (m_tok.kind != Tok::End && m_tok.line == line) Next();
      return true;
    }
    long id = 0;
    if (m_tok.kind == Tok::Number) {
      id = m_tok.number;
      Next();
    } else if (m_tok.kind == Tok::Name) {
      // A resource name needs a number already, from a #define read earlier or from kNames.
      // Failing here leaves the name unread, and SkipStatement then drops it.
      if (!m_out.LookupName(m_tok.text, id)) {
        Error("unknown resource name " + m_tok.text);
        return false;
      }
      Next();
    } else {
      Error("a resource id was expected");
      return false;
    }
    if (m_tok.kind != Tok::Name) {
      Error("a resource kind was expected");
      return false;
    }
    std::string kind = Upper(m_tok.text);
    // Remembered before moving on: a dialog keeps the line of its kind word as its source line.
    int line = m_tok.line;
    Next();
    UINT uid = static_cast<UINT>(id);
    if (kind == "DIALOG" || kind == "DIALOGEX") return Dialog(uid, kind == "DIALOGEX", line);
    if (kind == "MENU" || kind == "MENUEX") return Menu(uid, kind == "MENUEX");
    if (kind == "ACCELERATORS") return Accelerators(uid);
    if (kind == "TOOLBAR") return Toolbar(uid);
    if (kind == "ICON") return Image(ImageKind::Icon, uid);
    if (kind == "BITMAP") return Image(ImageKind::Bitmap, uid);
    if (kind == "CURSOR") return Image(ImageKind::Cursor, uid);
    if (kind == "ANIMATION" || kind == "AVI") return Image(ImageKind::Animation, uid);
    Error("resource kind " + kind + " is not supported");
    return false;
  }

  // Decides whether an image path may be joined to the base folder. Refused are an empty path, one
  // that starts with a slash or backslash, one with a colon, and one with a part that is exactly
  // "..". Backslashes become slashes first so that both separate parts: res\..\a.bmp is refused,
  // while a..b.bmp passes.
  bool SafeRelativePath(const std::string& p) const {
    if (p.empty() || p[0] == '/' || p[0] == '\\' || p.find(':') != std::string::npos) return false;
    std::string norm = p;
    std::replace(norm.begin(), norm.end(), '\\', '/');
    std::istringstream in(norm);
    std::string part;
    while (std::getline(in, part, '/')) {
      if (part == "..") return false;
    }
    return true;
  }

  // Records just where the image lies; the image file itself is not opened here.
  bool Image(ImageKind kind, UINT id) {
    // Optional load options (DISCARDABLE, MOVEABLE ...) before the file name.
    while (m_tok.kind == Tok::Name) Next();
    std::string path;
    if (!String(path)) return false;
    if (!SafeRelativePath(path)) {
      Error("the image path must lie inside the resource folder: " + path);
      return false;
    }
    std::replace(path.begin(), path.end(), '\\', '/');
    // Kind and id form the key together, so icon 5 and bitmap 5 live side by side, while a second
    // icon 5 replaces the first. With the base folder res, img\a.bmp is stored as res/img/a.bmp.
    m_out.m_images[{static_cast<int>(kind), id}] = m_baseDir.empty() ? path : m_baseDir + "/" + path;
    return true;
  }

  // Unlike the other blocks, entries go into m_strings as they are read: after an error in the
  // middle, the strings before it stay. A later entry with the same id replaces the earlier text.
  bool StringTable() {
    Next();
    while (m_tok.kind == Tok::Name && !IsBegin()) Next();
    // BEGIN is a name token itself, so the loop over the options above has to stop at it
    // explicitly, or it would run into the block.
    if (!IsBegin()) {
      Error("BEGIN expected");
      return false;
    }
    Next();
    while (!IsEnd()) {
      if (m_tok.kind == Tok::End) {
        Error("END expected");
        return false;
      }
      int id = 0;
      if (!Number(id)) return false;
      SkipComma();
      std::string text;
      if (!String(text)) return false;
      m_out.m_strings[static_cast<UINT>(id)] = text;
    }
    Next();
    return true;
  }

  bool Toolbar(UINT id) {
    while (m_tok.kind == Tok::Name && !IsBegin()) Next();
    SIZE size{16, 15};
    int cx = 16;
    int cy = 15;
    if (!Number(cx)) return false;
    SkipComma();
    if (!Number(cy)) return false;
    size = SIZE{cx, cy};
    if (!IsBegin()) {
      Error("BEGIN expected");
      return false;
    }
    Next();
    std::vector<UINT> ids;
    while (!IsEnd()) {
      if (m_tok.kind == Tok::End) {
        Error("END expected");
        return false;
      }
      if (IsWord("SEPARATOR")) {
        // Zero marks a separator, so the list keeps the order and the gaps of the script.
        ids.push_back(0);
        Next();
      } else if (IsWord("BUTTON")) {
        Next();
        int b = 0;
        if (!Number(b)) return false;
        ids.push_back(static_cast<UINT>(b));
      } else {
        Error("BUTTON or SEPARATOR expected");
        return false;
      }
    }
    Next();
    // Stored only once END was reached. A toolbar with an error adds nothing and leaves an earlier
    // one with the same id as it was.
    m_out.m_toolbars[id] = {size, ids};
    return true;
  }

  bool Accelerators(UINT id) {
    while (m_tok.kind == Tok::Name && !IsBegin()) Next();
    if (!IsBegin()) {
      Error("BEGIN expected");
      return false;
    }
    Next();
    AcceleratorTable table;
    table.id = id;
    while (!IsEnd()) {
      if (m_tok.kind == Tok::End) {
        Error("END expected");
        return false;
      }
      AcceleratorEntry e;
      bool isChar = false;
      int line = m_tok.line;
      // "^c" gives the key 'C', 67, with FCONTROL. Any other text counts by its first character:
      // "a" gives 97, which becomes 65 below if VIRTKEY follows.
      if (m_tok.kind == Tok::String) {
        std::string k = m_tok.text;
        Next();
        if (k.size() == 2 && k[0] == '^') {
          e.key = static_cast<UINT>(std::toupper(static_cast<unsigned char>(k[1])));
          e.flags |= FCONTROL;
        } else if (!k.empty()) {
          e.key = static_cast<unsigned char>(k[0]);
        }
        isChar = true;
      } else {
        long v = 0;
        if (!Value(v)) return false;
        e.key = static_cast<UINT>(v);
      }
      SkipComma();
      int cmd = 0;
      if (!Number(cmd)) return false;
      e.id = static_cast<UINT>(cmd);
      bool virt = false;
      // Options belong to the entry only while their commas stand on its first line, so an option
      // list cannot run on to the next one. Words not tested here are passed over without an
      // error.
      while (IsPunct(",") && m_tok.line == line) {
        Next();
        std::string w = Upper(m_tok.text);
        if (w == "VIRTKEY") virt = true;
        if (w == "CONTROL") e.flags |= FCONTROL;
        if (w == "SHIFT") e.flags |= FSHIFT;
        if (w == "ALT") e.flags |= FALT;
        Next();
      }
      if (virt) {
        e.flags |= FVIRTKEY;
        // Only keys written as text are raised to upper case. A numeric key must stay as it is:
        // VK_F1 is 0x70, the code of 'p', and toupper would turn it into 0x50.
        if (isChar) e.key = static_cast<UINT>(std::toupper(static_cast<int>(e.key)));
      } else if (e.flags & FCONTROL) {
        // "^C": the control character; kept as the key with FCONTROL and FVIRTKEY for matching.
        e.flags |= FVIRTKEY;
      }
      table.entries.push_back(e);
    }
    Next();
    // The table is stored complete or not at all, as the returns above leave before this line.
    m_out.m_accelerators[id] = table;
    return true;
  }

  bool MenuItems(std::vector<MenuItemTemplate>& items, bool extended) {
    // Reads one BEGIN to END block and calls itself for the block of a popup, appending items in
    // script order. After a failure items may be partly filled; Menu stores its template only on
    // success, so a broken menu does not show.
    Nesting nesting(*this);
    if (nesting.TooDeep()) return false;
    if (!IsBegin()) {
      Error("BEGIN expected");
      return false;
    }
    Next();
    while (!IsEnd()) {
      if (m_tok.kind == Tok::End) {
        Error("END expected");
        return false;
      }
      MenuItemTemplate item;
      int line = m_tok.line;
      if (IsWord("POPUP")) {
        Next();
        if (!String(item.text)) return false;
        item.flags |= MF_POPUP;
        // The options of a popup are the names and numbers on its own line. BEGIN is left out
        // because the popup's block may open on that same line.
        while (IsPunct(",") || (m_tok.kind == Tok::Name && !IsBegin() && m_tok.line == line) || (m_tok.kind == Tok::Number && m_tok.line == line)) {
          if (IsPunct(",")) {
            Next();
            continue;
          }
          MenuOption(item, extended);
        }
        if (!MenuItems(item.children, extended)) return false;
      } else if (IsWord("MENUITEM")) {
        Next();
        if (IsWord("SEPARATOR")) {
          item.flags |= MF_SEPARATOR;
          Next();
        } else {
          if (!String(item.text)) return false;
          // Extended menus may write a separator as an item with empty text: here when nothing
          // follows the text, and below when the id that follows is 0, as in MENUITEM "", 0. In a
          // plain menu empty text alone does not make a separator.
          if (extended && item.text.empty() && !IsPunct(",")) {
            item.flags |= MF_SEPARATOR;
          }
          if (IsPunct(",")) {
            Next();
            int cmd = 0;
            if (!Number(cmd)) return false;
            item.id = static_cast<UINT>(cmd);
          }
          while (IsPunct(",") && m_tok.line == line) {
            Next();
            MenuOption(item, extended);
          }
          if (extended && item.text.empty() && item.id == 0) item.flags |= MF_SEPARATOR;
        }
      } else {
        Error("POPUP or MENUITEM expected");
        return false;
      }
      items.push_back(item);
    }
    Next();
    return true;
  }

  // Moves on by one token whatever it is, which keeps the option loops of MenuItems advancing.
  // Numbers and words not listed here have no effect.
  void MenuOption(MenuItemTemplate& item, bool) {
    if (m_tok.kind == Tok::Number) {
      Next();
      return;
    }
    std::string w = Upper(m_tok.text);
    if (w == "GRAYED") item.flags |= MF_GRAYED;
    if (w == "INACTIVE") item.flags |= MF_DISABLED;
    if (w == "CHECKED") item.flags |= MF_CHECKED;
    if (w == "MENUBARBREAK") item.flags |= MF_MENUBARBREAK;
    if (w == "MENUBREAK") item.flags |= MF_MENUBREAK;
    if (w == "MFT_SEPARATOR") item.flags |= MF_SEPARATOR;
    Next();
  }

  bool Menu(UINT id, bool extended) {
    while (m_tok.kind == Tok::Name && !IsBegin()) Next();
    MenuTemplate menu;
    menu.id = id;
    if (!MenuItems(menu.items, extended)) return false;
    m_out.m_menus[id] = menu;
    return true;
  }

  // Reads a dialog in three parts: position and size, the option lines up to BEGIN, then the
  // controls up to END. The template is filled locally and stored after END, so a dialog with an
  // error leaves no half-read record and does not displace an earlier one with its id.
  bool Dialog(UINT id, bool extended, int line) {
    while (m_tok.kind == Tok::Name && !IsBegin()) Next();  // load options
    DialogTemplate dlg;
    dlg.id = id;
    dlg.extended = extended;
    dlg.sourceFile = m_file;
    dlg.sourceLine = line;
    if (!Number(dlg.x)) return false;
    SkipComma();
    if (!Number(dlg.y)) return false;
    SkipComma();
    if (!Number(dlg.cx)) return false;
    SkipComma();
    if (!Number(dlg.cy)) return false;
    if (IsPunct(",")) {
      Next();
      // The help id is read just to keep the tokens in step and is then dropped, like the
      // character set of FONT below.
      int help = 0;
      if (!Number(help)) return false;
    }
    bool styleGiven = false;
    bool captionGiven = false;
    DWORD style = WS_POPUP | WS_BORDER | WS_SYSMENU;
    while (!IsBegin()) {
      if (m_tok.kind == Tok::End) {
        Error("BEGIN expected");
        return false;
      }
      std::string w = Upper(m_tok.text);
      Next();
      if (w == "STYLE") {
        DWORD orBits = 0;
        DWORD notBits = 0;
        if (!Expr(orBits, notBits)) return false;
        // An explicit STYLE replaces the default popup style as a whole instead of adding to it.
        style = orBits;
        styleGiven = true;
      } else if (w == "EXSTYLE") {
        DWORD orBits = 0;
        DWORD notBits = 0;
        if (!Expr(orBits, notBits)) return false;
        dlg.exStyle = orBits;
      } else if (w == "CAPTION") {
        if (!String(dlg.caption)) return false;
        captionGiven = true;
      } else if (w == "FONT") {
        if (!Number(dlg.fontPoint)) return false;
        SkipComma();
        if (!String(dlg.fontFace)) return false;
        if (IsPunct(",")) {
          Next();
          if (!Number(dlg.fontWeight)) return false;
          if (IsPunct(",")) {
            Next();
            int italic = 0;
            if (!Number(italic)) return false;
            dlg.fontItalic = italic != 0;
            if (IsPunct(",")) {
              Next();
              int charset = 0;
              if (!Number(charset)) return false;
            }
          }
        }
        // A weight of 0 is stored as 400, the normal weight of a font.
        if (dlg.fontWeight == 0) dlg.fontWeight = 400;
        style |= DS_SETFONT;
      } else if (w == "MENU") {
        int menuId = 0;
        if (!Number(menuId)) return false;
        dlg.menuId = static_cast<UINT>(menuId);
      } else if (w == "CLASS") {
        if (!String(dlg.className)) return false;
      } else if (w == "LANGUAGE" || w == "VERSION" || w == "CHARACTERISTICS") {
        long v = 0;
        Value(v);
        SkipComma();
        if (m_tok.kind == Tok::Number || m_tok.kind == Tok::Name) Value(v);
      } else {
        Error("unknown dialog option " + w);
        return false;
      }
    }
    // A caption text brings its title bar with it only when the script gave no STYLE; a given
    // style is not extended.
    if (!styleGiven && captionGiven) style |= WS_CAPTION;
    dlg.style = style;
    Next();
    while (!IsEnd()) {
      if (m_tok.kind == Tok::End) {
        Error("END expected");
        return false;
      }
      DialogControl c;
      if (!Control(c)) return false;
      dlg.controls.push_back(c);
    }
    Next();
    m_out.m_dialogs[id] = dlg;
    return true;
  }

  // Reads one control in its short form: the keyword settles the window class and the default
  // style, then come the text if there is one, id, position, size, and optionally style and
  // extended style. CONTROL orders its fields differently and goes to GenericControl.
  bool Control(DialogControl& c) {
    if (m_tok.kind != Tok::Name) {
      Error("a control statement was expected");
      return false;
    }
    std::string st = Upper(m_tok.text);
    c.statement = st;
    int line = m_tok.line;
    Next();
    DWORD base = WS_CHILD | WS_VISIBLE;
    // Cleared for the statements without a text field, such as EDITTEXT 1001, 10, 10, 50, 12.
    // Asking for a text there would fail on the id.
    bool hasText = true;
    if (st == "LTEXT") { c.className = "Static"; base |= SS_LEFT | WS_GROUP; }
    else if (st == "RTEXT") { c.className = "Static"; base |= SS_RIGHT | WS_GROUP; }
    else if (st == "CTEXT") { c.className = "Static"; base |= SS_CENTER | WS_GROUP; }
    else if (st == "PUSHBUTTON") { c.className = "Button"; base |= BS_PUSHBUTTON | WS_TABSTOP; }
    else if (st == "DEFPUSHBUTTON") { c.className = "Button"; base |= BS_DEFPUSHBUTTON | WS_TABSTOP; }
    else if (st == "CHECKBOX") { c.className = "Button"; base |= BS_CHECKBOX | WS_TABSTOP; }
    else if (st == "AUTOCHECKBOX") { c.className = "Button"; base |= BS_AUTOCHECKBOX | WS_TABSTOP; }
    else if (st == "RADIOBUTTON") { c.className = "Button"; base |= BS_RADIOBUTTON; }
    else if (st == "AUTORADIOBUTTON") { c.className = "Button"; base |= BS_AUTORADIOBUTTON; }
    else if (st == "STATE3") { c.className = "Button"; base |= BS_3STATE | WS_TABSTOP; }
    else if (st == "AUTO3STATE") { c.className = "Button"; base |= BS_AUTO3STATE | WS_TABSTOP; }
    else if (st == "GROUPBOX") { c.className = "Button"; base |= BS_GROUPBOX; }
    else if (st == "PUSHBOX") { c.className = "Button"; base |= BS_PUSHBOX | WS_TABSTOP; }
    else if (st == "EDITTEXT") { c.className = "Edit"; base |= ES_LEFT | WS_BORDER | WS_TABSTOP; hasText = false; }
    else if (st == "COMBOBOX") { c.className = "ComboBox"; base |= CBS_SIMPLE | WS_TABSTOP; hasText = false; }
    else if (st == "LISTBOX") { c.className = "ListBox"; base |= LBS_NOTIFY | WS_BORDER; hasText = false; }
    else if (st == "SCROLLBAR") { c.className = "ScrollBar"; base |= SBS_HORZ; hasText = false; }
    else if (st == "ICON") { c.className = "Static"; base |= SS_ICON; }
    else if (st == "CONTROL") {
      return GenericControl(c, line);
    } else {
      Error("unknown control statement " + st);
      return false;
    }
    if (hasText) {
      // An icon may be named by text or by number. A number is stored as its decimal digits, so
      // 128 becomes "128" and whoever uses the text has to expect both forms.
      if (st == "ICON" && m_tok.kind != Tok::String) {
        long icon = 0;
        if (!Value(icon)) return false;
        c.text = std::to_string(icon);
      } else if (!String(c.text)) {
        return false;
      }
      SkipComma();
    }
    if (!Number(c.id)) return false;
    SkipComma();
    if (!Number(c.x)) return false;
    SkipComma();
    if (!Number(c.y)) return false;
    // An icon may leave out its size, and zero then stands for "not given". For the other controls
    // a missing size is an error.
    if (st == "ICON") {
      c.cx = 0;
      c.cy = 0;
    }
    if (IsPunct(",")) {
      Next();
      if (!Number(c.cx)) return false;
      SkipComma();
      if (!Number(c.cy)) return false;
    } else if (st != "ICON") {
      Error("width and height expected");
      return false;
    }
    DWORD style = base;
    if (IsPunct(",")) {
      Next();
      DWORD orBits = 0;
      DWORD notBits = 0;
      if (!Expr(orBits, notBits)) return false;
      // Taking off notBits last lets NOT win over both the defaults and the named bits. PUSHBUTTON
      // with BS_FLAT | NOT WS_TABSTOP keeps WS_CHILD and WS_VISIBLE, gains BS_FLAT and loses its
      // tab stop.
      style = (base | orBits) & ~notBits;
      if (IsPunct(",")) {
        Next();
        DWORD exOr = 0;
        DWORD exNot = 0;
        if (!Expr(exOr, exNot)) return false;
        c.exStyle = exOr;
      }
    }
    c.style = style;
    return true;
  }

  // Reads the long form: text or number, id, class, style, then position and size, and optionally
  // the extended style. The style stands before the position here, the reverse of the short forms.
  // No class brings defaults beyond WS_CHILD and WS_VISIBLE, so a border or tab stop must be
  // written out.
  bool GenericControl(DialogControl& c, int) {
    if (m_tok.kind == Tok::String) {
      c.text = m_tok.text;
      Next();
    } else {
      long v = 0;
      if (!Value(v)) return false;
      c.text = std::to_string(v);
    }
    SkipComma();
    if (!Number(c.id)) return false;
    SkipComma();
    if (m_tok.kind == Tok::String) {
      c.className = m_tok.text;
      Next();
    } else if (m_tok.kind == Tok::Name) {
      // An unquoted class is taken as written and is not looked up among the named values.
      c.className = m_tok.text;
      Next();
    } else {
      Error("a control class was expected");
      return false;
    }
    SkipComma();
    DWORD orBits = 0;
    DWORD notBits = 0;
    if (!Expr(orBits, notBits)) return false;
    c.style = (WS_CHILD | WS_VISIBLE | orBits) & ~notBits;
    SkipComma();
    if (!Number(c.x)) return false;
    SkipComma();
    if (!Number(c.y)) return false;
    SkipComma();
    if (!Number(c.cx)) return false;
    SkipComma();
    if (!Number(c.cy)) return false;
    if (IsPunct(",")) {
      Next();
      DWORD exOr = 0;
      DWORD exNot = 0;
      if (!Expr(exOr, exNot)) return false;
      c.exStyle = exOr;
    }
    return true;
  }

  CResourceScript& m_out;
  // Not a copy: the text passed to the constructor has to stay alive while Run works.
  const std::string& m_text;
  std::string m_file;
  std::string m_baseDir;
  // Index of the next unread character; once Next has returned it stands just behind m_tok.
  size_t m_pos = 0;
  int m_line = 1;
  Token m_tok;
  // Goes to false with the first error and stays there; it becomes the result of Run.
  bool m_ok = true;
  bool m_started = false;
  // Line of the token before m_tok. Zero tells Error and SkipStatement to use m_tok's own line.
  int m_lastLine = 0;
  int m_depth = 0;    // BEGIN/END blocks open at the current token
  int m_nesting = 0;  // recursion of Value and MenuItems
};

// ---------------------------------------------------------------------------------------------
const DialogControl* DialogTemplate::FindControl(int controlId) const {
  // The first match in script order wins, so an id shared by several controls, such as the -1 of
  // IDC_STATIC, finds only the first of them. The pointer leads into controls and ends with it.
  for (const auto& c : controls) {
    if (c.id == controlId) return &c;
  }
  return nullptr;
}

// The script's own defines are asked before the built-in names, so a script can override one of
// them. Names match exactly, case included, and value is untouched when nothing is found. Pending
// scripts are not consulted, which allows calls during their reading.
BOOL CResourceScript::LookupName(const std::string& name, long& value) const {
  auto it = m_defines.find(name);
  if (it != m_defines.end()) {
    value = it->second;
    return TRUE;
  }
  for (const auto& n : kNames) {
    if (name == n.name) {
      value = n.value;
      return TRUE;
    }
  }
  return FALSE;
}

// Adds to what is already held; nothing is cleared first, and a record with a known id replaces
// the old one. FALSE says that an error was recorded, not that nothing was read.
BOOL CResourceScript::ParseText(const std::string& text, const std::string& fileName, const std::string& baseDir) {
  ResourceParser parser(*this, text, fileName, baseDir);
  return parser.Run() ? TRUE : FALSE;
}

namespace {

// The whole of a script file (scripts are read at every start: no stream and locale set-up);
// false when it cannot be opened or read.
bool ReadScriptFile(const std::string& path, std::string& text) {
  text.clear();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  // The size only saves repeated growth of the string. The loop below does not rely on it and
  // reads until read returns 0.
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) text.reserve(static_cast<size_t>(st.st_size));
  char chunk[16384];
  bool ok = true;
  for (;;) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    // A signal can interrupt the call before any data arrives; that is no failure, so the read is
    // repeated.
    if (n < 0 && errno == EINTR) continue;
    // A real error leaves the loop by the test below, so the descriptor is still closed. The part
    // already read stays in text, so callers must look at the result first.
    if (n < 0) ok = false;
    if (n <= 0) break;
    text.append(chunk, static_cast<size_t>(n));
  }
  ::close(fd);
  return ok;
}

}  // namespace

BOOL CResourceScript::ParseFile(const std::string& path) {
  std::string text;
  if (!ReadScriptFile(path, text)) {
    m_errors.push_back(path + ": cannot be read");
    return FALSE;
  }
  std::string dir = path;
  size_t slash = dir.find_last_of('/');
  // Image paths are taken relative to the script's folder: res/app.rc gives res, and app.rc
  // without a folder gives ".".
  dir = slash == std::string::npos ? std::string(".") : dir.substr(0, slash);
  return ParseText(text, path, dir);
}

namespace {

// Kinds of the quick index: the statement kinds, the images by ImageKind after them.
constexpr int kIndexDialog = 0;
constexpr int kIndexMenu = 1;
constexpr int kIndexAccelerators = 2;
constexpr int kIndexToolbar = 3;
// Images are keyed as 10 plus their ImageKind, apart from the statement kinds 0 to 3. LoadFolder
// subtracts the offset again to look into m_images, and FindImage adds it.
constexpr int kIndexImage = 10;

// The resources a script defines, by a quick look at its top-level statements: "number KIND",
// a block for the kinds that have one, a file name for the images. False when the script needs
// the full reader at once (a directive, a string table, a named id, anything else at the top).
// Strings and comments are skipped as the reader skips them.
bool WordChar(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'; }

// Whether text[start, start + length) is `word` (upper case) in any case.
bool SameWord(const std::string& text, size_t start, size_t length, std::string_view word) {
  // Comparing the lengths first keeps a longer word such as ENDING from matching END, and keeps
  // the loop within word.
  if (length != word.size()) return false;
  for (size_t i = 0; i < length; ++i) {
    char c = text[start + i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != word[i]) return false;
  }
  return true;
}

// Walks the text once with a small state machine: an id, then its kind, then either a block or an
// image path, then the next id. It checks only the outline and leaves errors inside a block to the
// parser. On false, keys may still hold the entries found before it gave up.
bool IndexScript(const std::string& text, std::vector<std::pair<int, UINT>>& keys) {
  size_t pos = 0;
  const size_t n = text.size();
  enum class Want { Id, Kind, Block, InBlock, Path } want = Want::Id;
  int depth = 0;
  UINT id = 0;
  while (pos < n) {
    const char c = text[pos];
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v') {
      ++pos;
      continue;
    }
    if (c == '/' && pos + 1 < n && text[pos + 1] == '/') {
      while (pos < n && text[pos] != '\n') ++pos;
      continue;
    }
    if (c == '/' && pos + 1 < n && text[pos + 1] == '*') {
      const size_t end = text.find("*/", pos + 2);
      pos = end == std::string::npos ? n : end + 2;
      continue;
    }
    // A script with a directive is parsed at load, since its defines may be needed by the scripts
    // after it.
    if (c == '#') return false;
    if (c == '"') {
      ++pos;
      for (;;) {
        // An unterminated string is left to the full reader, which reports it at load.
        if (pos >= n || text[pos] == '\n') return false;
        const char d = text[pos++];
        if (d == '"') {
          if (pos < n && text[pos] == '"') {
            ++pos;
            continue;
          }
          break;
        }
        // Stepping over the escaped character keeps \" from ending the string too early.
        if (d == '\\' && pos < n) ++pos;
      }
      // For an image the quoted path ends the statement. Inside a block, or between a kind and its
      // block, a string is merely passed over; where an id or a kind should stand it means the
      // outline does not fit.
      if (want == Want::Path) {
        want = Want::Id;
      } else if (want == Want::Id || want == Want::Kind) {
        return false;
      }
      continue;
    }
    const size_t start = pos;
    if (WordChar(c)) {
      while (pos < n && WordChar(text[pos])) ++pos;
    } else {
      ++pos;
    }
    const size_t length = pos - start;
    // WordChar also accepts digits, so this separates a real word from a number such as 10.
    const bool isWord = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
    const bool open = c == '{' || (isWord && SameWord(text, start, length, "BEGIN"));
    const bool close = c == '}' || (isWord && SameWord(text, start, length, "END"));
    switch (want) {
      case Want::Id: {
        // Nine digits give at most 999999999, which fits a 32-bit UINT, so the sum below cannot
        // overflow. An id in hex or given by name fails the digit test and sends the script to the
        // full reader.
        if (length > 9) return false;
        UINT value = 0;
        for (size_t i = start; i < pos; ++i) {
          if (text[i] < '0' || text[i] > '9') return false;
          value = value * 10 + static_cast<UINT>(text[i] - '0');
        }
        id = value;
        want = Want::Kind;
        break;
      }
      case Want::Kind: {
        auto is = [&](std::string_view w) { return isWord && SameWord(text, start, length, w); };
        int image = -1;
        if (is("DIALOG") || is("DIALOGEX")) {
          keys.push_back({kIndexDialog, id});
        } else if (is("MENU") || is("MENUEX")) {
          keys.push_back({kIndexMenu, id});
        } else if (is("ACCELERATORS")) {
          keys.push_back({kIndexAccelerators, id});
        } else if (is("TOOLBAR")) {
          keys.push_back({kIndexToolbar, id});
        } else if (is("ICON")) {
          image = static_cast<int>(ImageKind::Icon);
        } else if (is("BITMAP")) {
          image = static_cast<int>(ImageKind::Bitmap);
        } else if (is("CURSOR")) {
          image = static_cast<int>(ImageKind::Cursor);
        } else if (is("ANIMATION") || is("AVI")) {
          image = static_cast<int>(ImageKind::Animation);
        } else {
          return false;
        }
        if (image >= 0) {
          keys.push_back({kIndexImage + image, id});
          want = Want::Path;
        } else {
          want = Want::Block;
        }
        break;
      }
      case Want::Block:
        // Everything between the kind and BEGIN, such as position, style and caption, is passed
        // over. An END met first breaks the outline.
        if (open) {
          depth = 1;
          want = Want::InBlock;
        } else if (close) {
          return false;
        }
        break;
      case Want::InBlock:
        if (open) ++depth;
        // Nested popups raise the depth, so only the END that matches the outer BEGIN brings it to
        // 0 and ends the statement. The depth falls only when the token closes a block, as &&
        // skips the rest otherwise.
        if (close && --depth == 0) want = Want::Id;
        break;
      case Want::Path:
        if (!isWord) return false;  // load options (DISCARDABLE ...) come before the file name
        break;
    }
  }
  // The text must end between two statements; an open block or an image without its path gives
  // false. A script of comments alone gives true with no keys.
  return want == Want::Id;
}

}  // namespace

// Loads the scripts of one folder and returns how many were found, unreadable ones included. Zero
// comes back both for a folder without scripts and for one that cannot be opened, the latter with
// an error recorded.
int CResourceScript::LoadFolder(const std::string& folder) {
  DIR* d = opendir(folder.c_str());
  if (!d) {
    m_errors.push_back(folder + ": resource folder cannot be read");
    return 0;
  }
  std::vector<std::string> names;
  while (dirent* e = readdir(d)) {
    std::string n = e->d_name;
    if (n.size() > 3 && (n.compare(n.size() - 3, 3, ".rc") == 0 || n.compare(n.size() - 3, 3, ".RC") == 0)) names.push_back(n);
  }
  closedir(d);
  // readdir promises no order. Sorting makes it predictable which of two scripts with the same id
  // is read last and wins.
  std::sort(names.begin(), names.end());
  // Scripts still waiting from an earlier folder are read first, so that known() sees their
  // resources and scripts of this folder can replace them in load order.
  ReadAllPending();
  // Names defined in one script are seen by those after it; a script with the defines of the
  // program sorts first when named so (e.g. "Resource.rc" after "Names.rc" is not needed: every
  // script may define what it uses).
  struct SScript {
    std::string path;
    std::string text;
    bool readable = false;
    bool indexed = false;
    std::vector<std::pair<int, UINT>> keys;
  };
  std::vector<SScript> scripts;
  // Counts how often each key turns up across the folder; a key twice in one script counts twice
  // as well.
  std::map<std::pair<int, UINT>, int> holders;
  for (const auto& n : names) {
    SScript s;
    s.path = folder + "/" + n;
    s.readable = ReadScriptFile(s.path, s.text);
    if (s.readable) {
      s.indexed = IndexScript(s.text, s.keys);
      for (const auto& k : s.keys) ++holders[k];
    }
    scripts.push_back(std::move(s));
  }
  auto known = [this](const std::pair<int, UINT>& k) {
    const UINT id = k.second;
    switch (k.first) {
      case kIndexDialog: return m_dialogs.count(id) > 0;
      case kIndexMenu: return m_menus.count(id) > 0;
      case kIndexAccelerators: return m_accelerators.count(id) > 0;
      case kIndexToolbar: return m_toolbars.count(id) > 0;
      default: return m_images.count({k.first - kIndexImage, id}) > 0;
    }
  };
  for (SScript& s : scripts) {
    bool lazy = s.readable && s.indexed;
    // A script may wait only if each of its keys turned up once and is not loaded yet, since late
    // reading does not replace anything. With dialog 100 in a.rc and b.rc the count is 2: both are
    // parsed now, in order, and the one from b.rc stays. Scripts parsed earlier in this loop count
    // as known too.
    for (const auto& k : s.keys) lazy = lazy && holders[k] == 1 && !known(k);
    const size_t slash = s.path.find_last_of('/');
    if (!s.readable) {
      ParseFile(s.path);  // says that it cannot be read
      continue;
    }
    if (!lazy) {
      ParseText(s.text, s.path, s.path.substr(0, slash));
      continue;
    }
    m_pending.push_back(SPendingScript{s.path, std::move(s.text), s.path.substr(0, slash)});
    // Every key leads to the script's position in m_pending, so asking for any one of them reads
    // the whole script.
    for (const auto& k : s.keys) m_pendingIndex[k] = m_pending.size() - 1;
  }
  return static_cast<int>(scripts.size());
}

// Parses one waiting script and adds its records. Both callers hold m_pendingLock. An empty path
// marks a slot already read, which makes a second call for it harmless.
void CResourceScript::ReadPendingScript(size_t index) {
  SPendingScript& script = m_pending[index];
  if (script.path.empty()) return;
  // Read apart and added without replacing: a resource set since the folder was loaded (a later
  // script given by text) stays, as it would had this script been read at the load.
  CResourceScript part;
  // The parser needs the defines to resolve names. Nothing has to be copied back, because a script
  // with a directive is not left pending.
  part.m_defines = m_defines;
  part.ParseText(script.text, script.path, script.dir);
  // merge moves the map nodes and leaves records whose key exists here, so pointers returned by
  // earlier lookups stay valid.
  m_dialogs.merge(part.m_dialogs);
  m_menus.merge(part.m_menus);
  m_accelerators.merge(part.m_accelerators);
  m_strings.merge(part.m_strings);
  m_images.merge(part.m_images);
  m_toolbars.merge(part.m_toolbars);
  m_errors.insert(m_errors.end(), part.m_errors.begin(), part.m_errors.end());
  // The slot is emptied, which frees the text, but not removed: other entries of m_pendingIndex
  // refer to slots by position.
  script = SPendingScript{};
}

// Lookups are const: reading a pending script only makes visible what the folder's load holds.
void CResourceScript::ReadPending(int kind, UINT id) const {
  // Held through the whole parse. A std::mutex must not be locked twice by one thread, so the
  // reading below must not call the Find methods of this same object.
  std::lock_guard<std::mutex> guard(m_pendingLock);
  auto it = m_pendingIndex.find({kind, id});
  if (it == m_pendingIndex.end()) return;
  auto* self = const_cast<CResourceScript*>(this);
  const size_t index = it->second;
  // The key is dropped before the reading, so a resource whose statement turns out to be faulty is
  // not tried again. The position was copied first because erasing ends the iterator.
  self->m_pendingIndex.erase(it);
  self->ReadPendingScript(index);
}

void CResourceScript::ReadAllPending() const {
  std::lock_guard<std::mutex> guard(m_pendingLock);
  if (m_pending.empty()) return;
  auto* self = const_cast<CResourceScript*>(this);
  // Slots already read on demand are passed over by their empty path. Only after the loop can the
  // list and its index be cleared together.
  for (size_t i = 0; i < m_pending.size(); ++i) self->ReadPendingScript(i);
  self->m_pending.clear();
  self->m_pendingIndex.clear();
}

// Errors in a waiting script come to light only when it is parsed, so all pending scripts are read
// before the list is handed out.
const std::vector<std::string>& CResourceScript::Errors() const {
  ReadAllPending();
  return m_errors;
}

// Empties everything, waiting scripts and defines included; if the pending index stayed, a later
// lookup would bring old records back. Pointers from the Find methods are invalid afterwards.
void CResourceScript::Clear() {
  {
    std::lock_guard<std::mutex> guard(m_pendingLock);
    m_pending.clear();
    m_pendingIndex.clear();
  }
  m_dialogs.clear();
  m_menus.clear();
  m_accelerators.clear();
  m_strings.clear();
  m_images.clear();
  m_toolbars.clear();
  m_defines.clear();
  m_errors.clear();
}

// Looks among the loaded dialogs first; on a miss it has the script that holds the id read, if one
// is waiting, and looks again. Null means that no script gave a readable dialog with this id. The
// template still belongs to this object.
const DialogTemplate* CResourceScript::FindDialog(UINT id) const {
  auto it = m_dialogs.find(id);
  if (it == m_dialogs.end()) {
    ReadPending(kIndexDialog, id);
    it = m_dialogs.find(id);
  }
  return it == m_dialogs.end() ? nullptr : &it->second;
}

const MenuTemplate* CResourceScript::FindMenu(UINT id) const {
  auto it = m_menus.find(id);
  if (it == m_menus.end()) {
    ReadPending(kIndexMenu, id);
    it = m_menus.find(id);
  }
  return it == m_menus.end() ? nullptr : &it->second;
}

// Works like FindDialog: a table already loaded is returned without touching the pending scripts.
const AcceleratorTable* CResourceScript::FindAccelerators(UINT id) const {
  auto it = m_accelerators.find(id);
  if (it == m_accelerators.end()) {
    ReadPending(kIndexAccelerators, id);
    it = m_accelerators.find(id);
  }
  return it == m_accelerators.end() ? nullptr : &it->second;
}

const std::string* CResourceScript::FindString(UINT id) const {
  // String tables are read with the folder (their scripts are never left pending).
  auto it = m_strings.find(id);
  return it == m_strings.end() ? nullptr : &it->second;
}

const std::string* CResourceScript::FindImage(ImageKind kind, UINT id) const {
  auto it = m_images.find({static_cast<int>(kind), id});
  if (it == m_images.end()) {
    // The key must be built as LoadFolder built it, with the image offset added, or the waiting
    // script would not be found.
    ReadPending(kIndexImage + static_cast<int>(kind), id);
    it = m_images.find({static_cast<int>(kind), id});
  }
  return it == m_images.end() ? nullptr : &it->second;
}

// buttonSize may be null and is written only when the toolbar exists. In the returned list a zero
// stands for a separator.
const std::vector<UINT>* CResourceScript::FindToolbar(UINT id, SIZE* buttonSize) const {
  auto it = m_toolbars.find(id);
  if (it == m_toolbars.end()) {
    ReadPending(kIndexToolbar, id);
    it = m_toolbars.find(id);
  }
  if (it == m_toolbars.end()) return nullptr;
  if (buttonSize) *buttonSize = it->second.first;
  return &it->second.second;
}

std::vector<UINT> CResourceScript::DialogIds() const {
  // Waiting dialogs are not in m_dialogs yet, so leaving this out would drop their ids from the
  // result.
  ReadAllPending();
  std::vector<UINT> ids;
  for (const auto& d : m_dialogs) ids.push_back(d.first);
  return ids;
}

// The one shared instance, built on the first call, so it can be used whatever the order in which
// other static objects are set up.
CResourceScript& AppResources() {
  static CResourceScript resources;
  return resources;
}

// Loads into the shared instance, adding to the folders loaded before; the result is the script
// count of LoadFolder.
int LoadResourceFolder(const std::string& folder) { return AppResources().LoadFolder(folder); }
