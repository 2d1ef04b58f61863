// The user level's screen customisation and its file.
#include "console/shell/ClsScreenCustomize.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <utility>

#include "console/core/ClsAppServices.h"
#include "console/core/CsvString.h"

namespace {

// Loads a comma-separated list of nodes into an index-keyed map, answers from it which nodes are
// visible, and writes it back. Reload replaces the working map and sets the enabled flag; SetShown
// edits that map alone, so a change reaches the disk only through Save. IsShown applies the
// feature table, fixed exclusions, the level and then the entry, while the other queries ignore
// the enabled flag.
constexpr int kFolderIds[] = {1100, 1200, 1300, 1400, 1500, 1600, 1700, 1800, 1900, 2000, 2200, 2300, 2400};

// C string-to-integer rules (a missing or non-numeric field is 0), without overflow.
int FieldValue(const std::string& line, int n) {
  std::string field;
  CsvGetField(line, n, field);
  // strtol sets errno only on a range error, so a stale ERANGE would turn a good value into 0.
  errno = 0;
  const long value = std::strtol(field.c_str(), nullptr, 10);
  // Where long has 64 bits, 4294967297 raises no ERANGE; the int bounds make it 0 instead of a
  // truncated 1.
  if (errno == ERANGE || value > INT_MAX || value < INT_MIN) return 0;
  return static_cast<int>(value);
}

}  // namespace

bool CClsScreenCustomize::IsFolderId(int id) {
  return std::find(std::begin(kFolderIds), std::end(kFolderIds), id) != std::end(kFolderIds);
}

int CClsScreenCustomize::Reload() {
  std::ifstream in(m_path);
  if (m_path.empty() || !in) {
    m_enabled = 0;
    return 0;
  }
  // Read aside first: a file that fails part way (a folder, a read error) leaves the entries.
  CCustomizeEntryMap entries;
  int index = 0;
  std::string line;
  while (std::getline(in, line)) {
    // getline keeps the CR of a CRLF ending; left in place, a blank line would become an entry of
    // zeros.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    SCustomizeEntry entry;
    entry.kind = FieldValue(line, 0);
    entry.shown = FieldValue(line, 1);
    entry.id = FieldValue(line, 2);
    // The index advances only for stored lines, so keys run from 0 without gaps, as the loop in
    // Save expects.
    entries[index++] = entry;
  }
  // Reaching the end of the file does not set badbit; only a real read error does.
  if (in.bad()) {
    m_enabled = 0;
    return 0;
  }
  m_working = std::move(entries);
  m_enabled = 1;
  return 1;
}

int CClsScreenCustomize::Save() const {
  if (m_path.empty()) return 0;
  std::ofstream out(m_path, std::ios::out | std::ios::trunc);
  if (!out) return 0;
  for (int i = 0; i < static_cast<int>(m_working.size()); ++i) {
    const auto it = m_working.find(i);
    if (it == m_working.end()) continue;
    std::string line;
    line = CsvSetField(line, 0, 3, std::to_string(it->second.kind));
    line = CsvSetField(line, 1, 3, std::to_string(it->second.shown));
    line = CsvSetField(line, 2, 3, std::to_string(it->second.id));
    out << line << '\n';
  }
  // Flushing first lets a failed buffered write show in the stream state tested next.
  out.flush();
  return out ? 1 : 0;
}

const SCustomizeEntry* CClsScreenCustomize::FindFirst(int kind, int id) const {
  for (const auto& [index, entry] : m_working) {
    if (entry.kind == kind && entry.id == id) return &entry;
  }
  return nullptr;
}

int CClsScreenCustomize::IsShown(int kind, int id, int ignoreLevel) const {
  if (m_enabled == 0) return 1;
  if (m_feature && m_feature(kind == 0 ? 1 : 2, static_cast<DWORD>(id)) == 0) return 0;
  const CClsAppServices* app = CClsAppServices::Get();
  const int mode = app ? app->GetMode() : 1;
  const int level = app ? app->GetLevel() : 0;
  const int pbxType = app ? app->GetPbxType() : 1;
  if (kind == 1 && id == 4004 && (mode == 1 || mode == 2)) return 0;
  if (pbxType == 2 && ((kind == 0 && id == 2000) || (kind == 1 && id == 4108))) return 0;
  // Level 1 sees even nodes flagged hidden, but not those excluded above; a nonzero ignoreLevel
  // makes the stored flag count for it too.
  if (ignoreLevel == 0 && level == 1) return 1;
  const SCustomizeEntry* entry = FindFirst(kind, id);
  return entry == nullptr || entry->shown != 0 ? 1 : 0;
}

// Unlike IsShown, this ignores the kind, lets the last match win and answers 0 for an id without
// an entry.
int CClsScreenCustomize::IsIdShown(int id) const {
  int shown = 0;
  for (const auto& [index, entry] : m_working) {
    if (entry.id == id) shown = entry.shown;
  }
  return shown;
}

// Needs 1101 not hidden and no shown entry from 1102 to 1111; absent entries do not count against
// it, so an empty map gives 1.
int CClsScreenCustomize::IsDateTimeOnly() const {
  for (const auto& [index, entry] : m_working) {
    if (entry.kind != 0) continue;
    if (entry.id == 1101 && entry.shown == 0) return 0;
    if (entry.id >= 1102 && entry.id <= 1111 && entry.shown != 0) return 0;
  }
  return 1;
}

int CClsScreenCustomize::IsBVFolderShown() const {
  const CClsAppServices* app = CClsAppServices::Get();
  if ((app ? app->GetModel() : 0) != 0) return 1;
  const SCustomizeEntry* entry = FindFirst(0, 2000);
  return entry == nullptr || entry->shown != 0 ? 1 : 0;
}

int CClsScreenCustomize::CountShownFolders() const {
  const CClsAppServices* app = CClsAppServices::Get();
  const int model = app ? app->GetModel() : 0;
  int count = 0;
  for (const auto& [index, entry] : m_working) {
    if (!IsFolderId(entry.id) || entry.shown == 0) continue;
    if (model == 1 && (entry.id == 1600 || entry.id == 1800)) continue;
    ++count;
  }
  return count;
}

// Changes only the first match, the same entry FindFirst returns; an unlisted node is ignored.
void CClsScreenCustomize::SetShown(int kind, int id, int value) {
  for (auto& [index, entry] : m_working) {
    if (entry.kind == kind && entry.id == id) {
      entry.shown = value;
      return;
    }
  }
}
