// Two-way map between display names and numbers.
#include "console/core/ClsNameNumberMap.h"

// Keeps two ordered maps, one for each direction, and Add writes both. Each overwrites by its own
// key: after ("A", 1) and ("B", 1), number 1 gives "B" while "A" still gives 1.
void CClsNameNumberMap::Add(const std::string& name, int number) {
  m_byName[name] = number;
  m_byNumber[number] = name;
}

BOOL CClsNameNumberMap::LookupByNumber(int number, std::string& name) const {
  auto it = m_byNumber.find(number);
  if (it == m_byNumber.end()) return FALSE;
  name = it->second;
  return TRUE;
}

BOOL CClsNameNumberMap::LookupByName(const std::string& name, int& number) const {
  auto it = m_byName.find(name);
  if (it == m_byName.end()) {
    // A miss also yields 0, so only the return value tells it from a stored 0.
    number = 0;
    return FALSE;
  }
  number = it->second;
  return TRUE;
}

void CClsNameNumberMap::RemoveAll() {
  m_byName.clear();
  m_byNumber.clear();
}

void CClsNameNumberMap::GetNamesByNumber(std::vector<std::string>& names) const {
  for (const auto& [number, name] : m_byNumber) names.push_back(name);  // ascending by number
}
