// Two-way map between display names and numbers, behind the combo boxes of named choices.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/base/Types.h"

class CClsNameNumberMap {
 public:
  // Stores name -> number and number -> name; an existing key is overwritten (its old partner's
  // entry stays in the other map).
  void Add(const std::string& name, int number);
  // TRUE and the name when present; else FALSE and name unchanged.
  BOOL LookupByNumber(int number, std::string& name) const;
  // TRUE and the number when present; else FALSE and number 0.
  BOOL LookupByName(const std::string& name, int& number) const;
  void RemoveAll();
  // Appends the names of all numbers, in ascending order of the numbers.
  void GetNamesByNumber(std::vector<std::string>& names) const;

 private:
  std::map<std::string, int> m_byName;
  std::map<int, std::string> m_byNumber;
};
