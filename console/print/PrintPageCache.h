// The program-wide cache of parsed print pages, by exact (case-sensitive) page name. A page is
// parsed from the print-format file once per run and then served from here; the cache owns its
// pages and lives until the program ends (or FreePrintPageCache).
#pragma once

#include <map>
#include <memory>
#include <string>

#include "console/print/ClsPrintPage.h"

class CPrintPageCache {
 public:
  // The page of a name; nullptr when the cache has none.
  const CClsPrintPage* Find(const std::string& name) const;
  CClsPrintPage* FindMutable(const std::string& name);
  // Puts a page in under its name, in place of an earlier page of that name; returns it.
  CClsPrintPage* Put(std::unique_ptr<CClsPrintPage> page);
  void Remove(const std::string& name);
  void Clear() { m_pages.clear(); }
  std::size_t GetCount() const { return m_pages.size(); }

 private:
  std::map<std::string, std::unique_ptr<CClsPrintPage>> m_pages;
};

CPrintPageCache& PrintPageCache();
// Frees every page of the cache.
void FreePrintPageCache();
