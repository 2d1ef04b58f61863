// The recent-file list shown in a menu at the ID_FILE_MRU_FILE1 placeholder.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/AppDefs.h"

class CRecentFileList {
 public:
  CRecentFileList(UINT startId, int size) : m_startId(startId), m_size(size) {}
  void Add(const std::string& pathName);
  void Remove(int index);
  void Clear() { m_files.clear(); }
  int GetSize() const { return m_size; }
  int GetCount() const { return static_cast<int>(m_files.size()); }
  const std::string& operator[](int index) const { return m_files[static_cast<size_t>(index)]; }
  // Replaces the placeholder item (or the entries put there before) by "&1 name" .. entries.
  void UpdateMenu(CMenu* menu) const;

 private:
  UINT m_startId;
  int m_size;
  std::vector<std::string> m_files;
};
