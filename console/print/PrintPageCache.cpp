// The page model's one derived value and the cache of parsed pages.
#include "console/print/PrintPageCache.h"

#include <utility>

// Adds up the column spans of the first row alone, so cells spanning 2, 1 and 3 columns give 6. No
// rows, or a sum outside 1 to 2^30 - 1, gives 0.
int CClsPrintTable::GetColumnCount() const {
  if (m_lstRows.empty()) return 0;
  // Wider than int, so that the sum can pass the limit tested below without overflowing.
  long long columns = 0;
  for (const CClsPrintCell& cell : m_lstRows.front().m_lstCells) columns += cell.m_nColSpan;
  return columns > 0 && columns < (1LL << 30) ? static_cast<int>(columns) : 0;
}

const CClsPrintPage* CPrintPageCache::Find(const std::string& name) const {
  const auto it = m_pages.find(name);
  return it != m_pages.end() ? it->second.get() : nullptr;
}

CClsPrintPage* CPrintPageCache::FindMutable(const std::string& name) {
  const auto it = m_pages.find(name);
  return it != m_pages.end() ? it->second.get() : nullptr;
}

CClsPrintPage* CPrintPageCache::Put(std::unique_ptr<CClsPrintPage> page) {
  // Copied before the move below, which leaves page null.
  const std::string name = page->m_strName;
  auto& slot = m_pages[name];
  // Destroys an earlier page of that name; pointers to it end here.
  slot = std::move(page);
  return slot.get();
}

void CPrintPageCache::Remove(const std::string& name) { m_pages.erase(name); }

CPrintPageCache& PrintPageCache() {
  static CPrintPageCache cache;
  return cache;
}

void FreePrintPageCache() { PrintPageCache().Clear(); }
