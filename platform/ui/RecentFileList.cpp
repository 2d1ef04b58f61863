// The recent-file list and its menu entries.
#include "platform/ui/RecentFileList.h"

#include <algorithm>

#include "platform/ui/UiPrivate.h"

using namespace ui_detail;

// Puts the path first, dropping an earlier equal entry so that none appears twice. Paths are
// compared exactly, including case. The oldest entries beyond m_size fall off.
void CRecentFileList::Add(const std::string& pathName) {
  m_files.erase(std::remove(m_files.begin(), m_files.end(), pathName), m_files.end());
  m_files.insert(m_files.begin(), pathName);
  if (static_cast<int>(m_files.size()) > m_size) m_files.resize(static_cast<size_t>(m_size));
}

void CRecentFileList::Remove(int index) {
  if (index >= 0 && index < GetCount()) m_files.erase(m_files.begin() + index);
}

void CRecentFileList::UpdateMenu(CMenu* menu) const {
  if (!menu) return;
  // The entries (or the placeholder) stand where the first of them stands.
  int first = -1;
  for (int i = 0; i < menu->GetMenuItemCount(); ++i) {
    UINT id = menu->GetMenuItemID(i);
    // At least one id is matched, even with m_size 0, since the placeholder uses m_startId.
    if (id >= m_startId && id < m_startId + static_cast<UINT>(std::max(1, m_size))) {
      if (first < 0) first = i;
    }
  }
  if (first < 0) return;
  // Backwards, so that a removal doesn't shift the positions still to be visited.
  for (int i = menu->GetMenuItemCount() - 1; i >= first; --i) {
    UINT id = menu->GetMenuItemID(i);
    if (id >= m_startId && id < m_startId + static_cast<UINT>(std::max(1, m_size))) menu->RemoveMenu(static_cast<UINT>(i), MF_BYPOSITION);
  }
  if (m_files.empty()) {
    // The placeholder keeps m_startId, which lets the next update find the place again.
    menu->InsertMenu(static_cast<UINT>(first), MF_BYPOSITION | MF_STRING | MF_GRAYED, m_startId, "Recent File");
    return;
  }
  for (size_t i = 0; i < m_files.size(); ++i) {
    std::string name = m_files[i];
    size_t slash = name.find_last_of("/\\");
    if (slash != std::string::npos) name = name.substr(slash + 1);
    // The second file, "/tmp/a.txt", becomes "&2 a.txt" with id m_startId + 1, so id minus
    // m_startId is the index.
    std::string text = "&" + std::to_string(i + 1) + " " + name;
    menu->InsertMenu(static_cast<UINT>(first + static_cast<int>(i)), MF_BYPOSITION | MF_STRING, m_startId + static_cast<UINT>(i), text.c_str());
  }
}
