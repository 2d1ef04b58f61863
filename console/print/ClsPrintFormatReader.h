// The reader of the print-format file PrintFormat.xml: it cuts the sections of one page out of
// the file, parses them (expat, as US-ASCII) and keeps the parsed page in PrintPageCache. The file
// is outside input: every attribute is bounded and checked, and a page that does not parse, or
// breaks a bound, is not kept at all (the caller then prints nothing of it) and is reported.
//
// The file as the reader requires it: root `format`, children `page`, whose start tag stands on
// one line written exactly `<page name="NAME">`, and whose last line holds `</page>`; in a page
// `table`, in a table `tr` (optionally inside `if cond="%vmmode1|2|3"`), in a tr `td` with the
// attributes width, height, align, rowspan and colspan and the cell's text inside.
//
//   CClsPrintFormatReader reader(hooks);
//   if (reader.LoadPage("SysTimers_JP") == 1) { ... PrintPageCache().Find("SysTimers_JP") ... }
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/base/Types.h"

class CClsPrintPage;

class CClsPrintFormatReader {
 public:
  enum EFault {
    kFileUnreadable = 1,  // the format file cannot be opened (or is too big to be one)
    kPageDamaged = 2,     // a section of the page does not parse or breaks a bound
  };
  struct SHooks {
    // The format file's path.
    std::string formatFile;
    // The first 32-bit word of each item (programs 103 and 130 for the if conditions); 1 when
    // every word was read.
    std::function<int(const std::vector<DWORD>& items, std::vector<std::int32_t>& words)> readWords;
    // Tells the user (the caller decides how often).
    std::function<void(EFault fault, const std::string& page)> report;
  };

  // Bounds of the file's values; a page that breaks one is damaged.
  static constexpr int kMaxWidth = 4000;          // quarter millimetres: a metre
  static constexpr double kMaxHeight = 40.0;      // row units: 20 cm
  static constexpr int kMaxRowSpan = 1000;
  static constexpr int kMaxColumns = 256;         // spans of a table's first row, added up
  static constexpr int kMaxRows = 1000;           // rows of a table
  static constexpr int kMaxCells = 256;           // cells of a row
  static constexpr int kMaxTables = 64;           // tables of a page
  static constexpr std::size_t kMaxText = 1024;   // bytes of a cell's text
  static constexpr std::size_t kMaxName = 128;    // bytes of a page name
  static constexpr std::size_t kMaxSection = 4 * 1024 * 1024;   // bytes of a page's sections
  static constexpr unsigned long long kMaxFile = 64ULL * 1024 * 1024;

  // Program values the if conditions test.
  static constexpr DWORD kItemMode103 = 0x10000067;
  static constexpr DWORD kItemMode130 = 0x10000082;

  CClsPrintFormatReader() = default;
  explicit CClsPrintFormatReader(SHooks hooks) : m_hooks(std::move(hooks)) {}

  // Makes sure the page is parsed and held in PrintPageCache: 1 when it is there, or the file
  // holds no such page, or the page is damaged (reported; nothing of it is kept); 0 when the file
  // cannot be read (reported). A page whose name holds "SystemMain" is parsed again at every
  // load, so that its if blocks follow the current values of programs 103 and 130.
  int LoadPage(const std::string& name);

  int GetMode103() const { return m_nMode103; }
  int GetMode130() const { return m_nMode130; }

  // The parser's callbacks (the reader is their user data).
  static void OnStartElement(void* user, const char* name, const char** attributes);
  static void OnEndElement(void* user, const char* name);
  static void OnCharacterData(void* user, const char* text, int length);

 private:
  void StartElement(const std::string& name, const char** attributes);
  void EndElement(const std::string& name);
  void CharacterData(const char* text, int length);
  CClsPrintPage* CurrentPage();
  void Damage() { m_bDamaged = true; }

  SHooks m_hooks;
  std::int32_t m_nMode103 = 0;
  std::int32_t m_nMode130 = 0;
  int m_bInclude = 1;
  std::vector<std::string> m_lstElements;  // innermost last
  std::string m_strPage;
  std::string m_strText;
  bool m_bDamaged = false;
  std::vector<std::string> m_created;      // pages this parse put into the cache
};
