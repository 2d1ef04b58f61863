// The window manager: registries in the class library's hash-map order, the screen files and
// the help table.
#include "console/shell/ClsWindowManager.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "console/core/ClsRegistry.h"
#include "console/core/CsvString.h"
#include "console/shell/ScreenTable.h"
#include "platform/ui/UiPlatform.h"

namespace {

// A stored grid line names its own column count; no screen has more columns than this, so a
// larger count is a damaged file and reads as nothing stored.
constexpr int kMaxStoredColumns = 512;

int FieldInt(const std::string& line, int n) {
  std::string field;
  if (CsvGetField(line, n, field) < 0) return 0;
  return std::atoi(field.c_str());
}

}  // namespace

// --- the ordered map ----------------------------------------------------------------------
template <class V>
std::size_t CClsWindowManager::COrderedMap<V>::Bucket(int key) {
  return (static_cast<unsigned int>(key) >> 4) % 17u;
}

template <class V>
bool CClsWindowManager::COrderedMap<V>::Contains(int key) const {
  for (const auto& e : m_buckets[Bucket(key)]) {
    if (e.first == key) return true;
  }
  return false;
}

template <class V>
V CClsWindowManager::COrderedMap<V>::Find(int key) const {
  for (const auto& e : m_buckets[Bucket(key)]) {
    if (e.first == key) return e.second;
  }
  return V{};
}

template <class V>
void CClsWindowManager::COrderedMap<V>::Add(int key, V value) {
  auto& b = m_buckets[Bucket(key)];
  b.insert(b.begin(), std::make_pair(key, std::move(value)));
}

template <class V>
bool CClsWindowManager::COrderedMap<V>::Remove(int key) {
  auto& b = m_buckets[Bucket(key)];
  for (auto it = b.begin(); it != b.end(); ++it) {
    if (it->first == key) {
      b.erase(it);
      return true;
    }
  }
  return false;
}

template <class V>
void CClsWindowManager::COrderedMap<V>::Clear() {
  for (auto& b : m_buckets) b.clear();
}

template <class V>
bool CClsWindowManager::COrderedMap<V>::Empty() const {
  for (const auto& b : m_buckets) {
    if (!b.empty()) return false;
  }
  return true;
}

template <class V>
std::vector<std::pair<int, V>> CClsWindowManager::COrderedMap<V>::Entries() const {
  std::vector<std::pair<int, V>> out;
  for (const auto& b : m_buckets) out.insert(out.end(), b.begin(), b.end());
  return out;
}

// --- the manager --------------------------------------------------------------------------
CClsWindowManager::CClsWindowManager() : CClsWindowManager(static_cast<unsigned int>(GetDisplayDpi())) {}

CClsWindowManager::CClsWindowManager(unsigned int dpi) : m_dpi(dpi) {}

CClsWindowManager::~CClsWindowManager() {
  m_screens.Clear();
  m_dialogs.Clear();
  m_anonymous.Clear();
  m_helpFiles.clear();
}

void CClsWindowManager::RegisterScreen(int screenId, HWND view) {
  if (!m_screens.Contains(screenId)) m_screens.Add(screenId, view);
}

void CClsWindowManager::UnregisterScreen(int screenId) { m_screens.Remove(screenId); }

HWND CClsWindowManager::FindScreen(int screenId) const { return m_screens.Find(screenId); }

int CClsWindowManager::GetOpenScreens(std::vector<int>& ids, std::vector<HWND>& views) const {
  ids.clear();
  views.clear();
  for (const auto& [id, view] : m_screens.Entries()) {
    ids.push_back(id);
    views.push_back(view);
  }
  return static_cast<int>(ids.size());
}

void CClsWindowManager::SetCurrentScreen(int screenId, HWND view) {
  m_currentScreenId = screenId;
  m_currentView = view;
}

int CClsWindowManager::GetCurrentScreen(int& screenId, HWND& view) const {
  screenId = m_currentScreenId;
  view = m_currentView;
  if (m_currentScreenId != 0 && m_currentView != 0) return 1;
  screenId = 0;
  view = 0;
  return 0;
}

void CClsWindowManager::ClearCurrentScreen(int screenId) {
  if (m_currentScreenId == screenId) {
    m_currentScreenId = 0;
    m_currentView = 0;
  }
}

int CClsWindowManager::RegisterDialog(int key, HWND dialog) {
  if (key != 0) {
    if (!m_dialogs.Contains(key)) m_dialogs.Add(key, dialog);
    return 0;
  }
  ++m_lastSerial;
  m_anonymous.Add(m_lastSerial, dialog);
  return m_lastSerial;
}

void CClsWindowManager::UnregisterDialog(int key, int serial) {
  if (key != 0)
    m_dialogs.Remove(key);
  else
    m_anonymous.Remove(serial);
}

int CClsWindowManager::GetOpenDialogs(std::vector<int>& keys, std::vector<HWND>& dialogs) const {
  keys.clear();
  dialogs.clear();
  for (const auto& [key, dialog] : m_dialogs.Entries()) {
    keys.push_back(key);
    dialogs.push_back(dialog);
  }
  for (const auto& e : m_anonymous.Entries()) {
    keys.push_back(0);
    dialogs.push_back(e.second);
  }
  return static_cast<int>(keys.size());
}

int CClsWindowManager::LoadScreenHelp(const std::string& path) {
  std::ifstream in(path);
  if (!in) return 2;
  m_helpFiles.clear();
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    std::string idText;
    std::string relative;
    CsvGetField(line, 0, idText);
    CsvGetField(line, 1, relative);
    for (char& c : relative) {
      if (c == '\\') c = '/';  // the lists were written with the other separator
    }
    m_helpFiles[std::atoi(idText.c_str())] = m_helpFolder + "/" + relative;
  }
  return 0;
}

std::string CClsWindowManager::GetHelpFile(int helpId) {
  if (m_helpFiles.empty()) LoadScreenHelp(m_helpFolder + "/Screenhelp.ini");
  if (helpId == 0) helpId = m_currentHelpId;
  auto it = m_helpFiles.find(helpId);
  return it == m_helpFiles.end() ? std::string() : it->second;
}

std::string CClsWindowManager::GetIdName(int id) {
  const SScreenRow* row = FindScreenRow(id);
  return row ? row->name : "";
}

// One scale for everything the console draws: layouts grow with the display in the same
// proportion as its fonts (the window layer's scale), so grids and frames keep their text.
int CClsWindowManager::Scale(int length) const { return UiScaleAt(length, static_cast<int>(m_dpi)); }

RECT CClsWindowManager::ScaleRect(int left, int top, int right, int bottom) const {
  return RECT{Scale(left), Scale(top), Scale(right), Scale(bottom)};
}

std::string CClsWindowManager::ReadIni(const std::string& section, const std::string& key) const {
  CClsRegistry ini;
  ini.SetIniFile(m_screenInfoPath);
  std::string text;
  if (ini.ReadIniString(section, key, "", text) != 0) text.clear();
  return text;
}

void CClsWindowManager::WriteIni(const std::string& section, const std::string& key, const std::string& value) {
  CClsRegistry ini;
  ini.SetIniFile(m_screenInfoPath);
  ini.WriteIniString(section, key, value);
}

void CClsWindowManager::SaveWindowPlacement(const WINDOWPLACEMENT& p, int id) {
  char line[160];
  std::snprintf(line, sizeof(line), "%d,%ld,%ld,%ld,%ld,%ld,%ld,%ld,%ld", static_cast<int>(p.showCmd),
                static_cast<long>(p.ptMinPosition.x), static_cast<long>(p.ptMinPosition.y),
                static_cast<long>(p.ptMaxPosition.x), static_cast<long>(p.ptMaxPosition.y),
                static_cast<long>(p.rcNormalPosition.left), static_cast<long>(p.rcNormalPosition.top),
                static_cast<long>(p.rcNormalPosition.right), static_cast<long>(p.rcNormalPosition.bottom));
  WriteIni("ScreenInfo", GetIdName(id), line);
}

void CClsWindowManager::LoadWindowPlacement(WINDOWPLACEMENT& p, int id) const {
  const std::string line = ReadIni("ScreenInfo", GetIdName(id));
  p = WINDOWPLACEMENT{};
  p.length = sizeof(WINDOWPLACEMENT);
  p.flags = 0;
  p.showCmd = static_cast<UINT>(FieldInt(line, 0));
  p.ptMinPosition = POINT{FieldInt(line, 1), FieldInt(line, 2)};
  p.ptMaxPosition = POINT{FieldInt(line, 3), FieldInt(line, 4)};
  p.rcNormalPosition = RECT{FieldInt(line, 5), FieldInt(line, 6), FieldInt(line, 7), FieldInt(line, 8)};
}

void CClsWindowManager::WriteGridInfo(const std::vector<int>& widths, int gridIndex, int screenId, int extra1,
                                      int extra2) {
  if (widths.empty()) return;
  std::string line = std::to_string(widths.size());
  for (int w : widths) line += "," + std::to_string(w);
  if (extra1 >= 0) line += "," + std::to_string(extra1) + "," + std::to_string(extra2);
  char section[32];
  std::snprintf(section, sizeof(section), "GridInfo%02d", gridIndex);
  WriteIni(section, GetIdName(screenId), line);
}

void CClsWindowManager::ReadGridInfo(std::vector<int>& widths, int gridIndex, int screenId, int& extra1,
                                     int& extra2) const {
  char section[32];
  std::snprintf(section, sizeof(section), "GridInfo%02d", gridIndex);
  const std::string line = ReadIni(section, GetIdName(screenId));
  widths.clear();
  if (line.empty()) return;
  const int count = CsvCountFields(line);
  const int n = FieldInt(line, 0);
  if (n <= 0 || n > kMaxStoredColumns) return;
  for (int i = 1; i <= n; ++i) widths.push_back(FieldInt(line, i));
  if (n < count) {
    extra1 = FieldInt(line, n + 1);
    extra2 = FieldInt(line, n + 2);
  }
}
