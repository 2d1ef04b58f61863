// The print-format reader: the cut of a page's sections, the parse, the checks.
#include "console/print/ClsPrintFormatReader.h"

#include <expat.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <memory>

#include "console/core/ClsFileAccess.h"
#include "console/print/PrintPageCache.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// A decimal integer as the format has them: leading blanks and a sign taken, then the digits up
// to the first other character; no digits give 0. Saturates far outside every bound.
long long ParseInteger(const char* text) {
  const char* p = text;
  while (*p != 0 && IsBlank(*p)) ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  long long value = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    if (value < 1'000'000'000'000LL) value = value * 10 + (*p - '0');
  }
  return negative ? -value : value;
}

// A decimal number with a fraction (read the same in every locale); none gives 0.
double ParseNumber(const char* text) {
  const char* p = text;
  while (*p != 0 && IsBlank(*p)) ++p;
  if (*p == '+') ++p;
  double value = 0.0;
  const char* end = p + std::strlen(p);
  const auto result = std::from_chars(p, end, value, std::chars_format::general);
  return result.ec == std::errc() ? value : 0.0;
}

const char* Attribute(const char** attributes, const char* name) {
  for (const char** a = attributes; a != nullptr && a[0] != nullptr && a[1] != nullptr; a += 2) {
    if (std::strcmp(a[0], name) == 0) return a[1];
  }
  return nullptr;
}

}  // namespace

int CClsPrintFormatReader::LoadPage(const std::string& name) {
  CPrintPageCache& cache = PrintPageCache();
  if (name.find("SystemMain") != std::string::npos) {
    cache.Remove(name);
    // When the read fails the conditions keep the values held before.
    std::vector<std::int32_t> words;
    if (m_hooks.readWords && m_hooks.readWords({kItemMode103, kItemMode130}, words) == 1 && words.size() == 2) {
      m_nMode103 = words[0];
      m_nMode130 = words[1];
    }
  }
  if (cache.Find(name) != nullptr) return 1;

  const auto unreadable = [&] {
    if (m_hooks.report) m_hooks.report(kFileUnreadable, name);
    return 0;
  };
  ULONGLONG size = 0;
  if (GetFileSize(m_hooks.formatFile, size) != kFileOk || size > kMaxFile) return unreadable();
  CClsFileAccess file;
  if (file.Open(m_hooks.formatFile, kFileReadText, 0) != kFileOk) return unreadable();

  // The page's sections, cut out of the file into a small document of their own. Only lines of
  // the page reach the parser; the start marker ends with the quote and the bracket, so that a
  // page whose name begins another's is not taken for it.
  std::string document =
      "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n"
      "<!DOCTYPE format SYSTEM \"PrintFormat.dtd\">\n"
      "<format>\n";
  const std::string startMarker = "<page name=\"" + name + "\">";
  bool inside = false;
  bool tooBig = false;
  std::string line;
  while (file.ReadLine(line) == kFileOk) {
    if (line.find(startMarker) != std::string::npos) inside = true;
    if (inside) {
      document += line;
      document += '\n';
      if (document.size() > kMaxSection) {
        tooBig = true;
        break;
      }
    }
    if (line.find("</page>") != std::string::npos) inside = false;
  }
  file.Close();
  document += "</format>\n";

  // Each parse starts afresh: a page that broke off inside an excluded block leaves nothing behind.
  m_bInclude = 1;
  m_lstElements.clear();
  m_strPage.clear();
  m_strText.clear();
  m_bDamaged = tooBig;
  m_created.clear();
  if (!tooBig) {
    XML_Parser parser = XML_ParserCreate("US-ASCII");
    if (parser == nullptr) return unreadable();
    XML_SetElementHandler(parser, &OnStartElement, &OnEndElement);
    XML_SetCharacterDataHandler(parser, &OnCharacterData);
    // The document type names a DTD that is never read.
    XML_UseForeignDTD(parser, XML_TRUE);
    XML_SetUserData(parser, this);
    if (XML_Parse(parser, document.data(), static_cast<int>(document.size()), XML_TRUE) != XML_STATUS_OK) {
      m_bDamaged = true;
    }
    XML_ParserFree(parser);
  }
  if (m_bDamaged) {
    for (const std::string& page : m_created) cache.Remove(page);
    if (m_hooks.report) m_hooks.report(kPageDamaged, name);
  }
  m_created.clear();
  return 1;
}

void CClsPrintFormatReader::OnStartElement(void* user, const char* name, const char** attributes) {
  static_cast<CClsPrintFormatReader*>(user)->StartElement(name, attributes);
}

void CClsPrintFormatReader::OnEndElement(void* user, const char* name) {
  static_cast<CClsPrintFormatReader*>(user)->EndElement(name);
}

void CClsPrintFormatReader::OnCharacterData(void* user, const char* text, int length) {
  static_cast<CClsPrintFormatReader*>(user)->CharacterData(text, length);
}

CClsPrintPage* CClsPrintFormatReader::CurrentPage() { return PrintPageCache().FindMutable(m_strPage); }

void CClsPrintFormatReader::StartElement(const std::string& name, const char** attributes) {
  m_lstElements.push_back(name);
  if (m_bDamaged) return;
  if (name == "page") {
    const char* pageName = Attribute(attributes, "name");
    auto page = std::make_unique<CClsPrintPage>();
    page->m_strName = pageName != nullptr ? pageName : "";
    if (page->m_strName.size() > kMaxName) return Damage();
    m_strPage = page->m_strName;
    m_created.push_back(m_strPage);
    PrintPageCache().Put(std::move(page));
    return;
  }
  if (name == "table") {
    CClsPrintPage* page = CurrentPage();
    if (page == nullptr || page->m_lstTables.size() >= static_cast<std::size_t>(kMaxTables)) return Damage();
    page->m_lstTables.emplace_back();
    return;
  }
  if (name == "if") {
    const char* cond = Attribute(attributes, "cond");
    const std::string c = cond != nullptr ? cond : "";
    if (c == "%vmmode1") {
      m_bInclude = m_nMode103 == 0 && m_nMode130 == 0 ? 1 : 0;
    } else if (c == "%vmmode2") {
      m_bInclude = m_nMode103 == 1 ? 1 : 0;
    } else if (c == "%vmmode3") {
      m_bInclude = m_nMode103 == 0 && m_nMode130 != 0 ? 1 : 0;
    }
    return;
  }
  if (m_bInclude != 1 || (name != "tr" && name != "td")) return;
  // A tr belongs to the page's last table and a td to its last row; one that has none is a
  // fault of the file.
  CClsPrintPage* page = CurrentPage();
  if (page == nullptr || page->m_lstTables.empty()) return Damage();
  CClsPrintTable& table = page->m_lstTables.back();
  if (name == "tr") {
    if (table.m_lstRows.size() >= static_cast<std::size_t>(kMaxRows)) return Damage();
    table.m_lstRows.emplace_back();
    return;
  }
  if (table.m_lstRows.empty() || table.m_lstRows.back().m_lstCells.size() >= static_cast<std::size_t>(kMaxCells))
    return Damage();
  CClsPrintCell cell;
  if (const char* v = Attribute(attributes, "width")) {
    const long long width = ParseInteger(v);
    if (width < 0 || width > kMaxWidth) return Damage();
    cell.m_nWidth = static_cast<int>(width);
  }
  if (const char* v = Attribute(attributes, "height")) {
    cell.m_dHeight = ParseNumber(v);
    if (!std::isfinite(cell.m_dHeight) || cell.m_dHeight < 0.0 || cell.m_dHeight > kMaxHeight) return Damage();
  }
  if (const char* v = Attribute(attributes, "align")) {
    const std::string align = v;
    cell.m_nAlign = align == "center" ? 1 : align == "right" ? 2 : 0;
  }
  if (const char* v = Attribute(attributes, "rowspan")) {
    const long long span = ParseInteger(v);
    if (span < 1 || span > kMaxRowSpan) return Damage();
    cell.m_nRowSpan = static_cast<int>(span);
  }
  if (const char* v = Attribute(attributes, "colspan")) {
    const long long span = ParseInteger(v);
    if (span < 1 || span > kMaxColumns) return Damage();
    cell.m_nColSpan = static_cast<int>(span);
  }
  table.m_lstRows.back().m_lstCells.push_back(cell);
  if (table.m_lstRows.size() == 1 && table.GetColumnCount() > kMaxColumns) return Damage();
}

void CClsPrintFormatReader::EndElement(const std::string& name) {
  if (name == "td") {
    if (m_bInclude == 1 && !m_bDamaged) {
      CClsPrintPage* page = CurrentPage();
      if (page != nullptr && !page->m_lstTables.empty() && !page->m_lstTables.back().m_lstRows.empty() &&
          !page->m_lstTables.back().m_lstRows.back().m_lstCells.empty()) {
        page->m_lstTables.back().m_lstRows.back().m_lstCells.back().m_strText = m_strText;
      }
    }
    m_strText.clear();
  } else if (name == "if") {
    m_bInclude = 1;
  }
  if (!m_lstElements.empty()) m_lstElements.pop_back();
}

void CClsPrintFormatReader::CharacterData(const char* text, int length) {
  if (m_lstElements.empty() || m_lstElements.back() != "td" || length <= 0 || m_bDamaged) return;
  if (m_strText.size() + static_cast<std::size_t>(length) > kMaxText) return Damage();
  m_strText.append(text, static_cast<std::size_t>(length));
}
