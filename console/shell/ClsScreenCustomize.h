// What the user level is offered: the installer's choice of settings screens, side-bar folders
// and View and Utility menu items, kept in ScreenCustomize.ini (one "kind,shown,id" line per
// node). Only the nodes the file lists can be hidden; the program changes their flags and never
// adds a node.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "platform/base/Types.h"

// Node kinds: 0 screens and side-bar folders (screen id + 1000, folders group x 100 + 1000),
// 1 menu items (View 4000 with 4001 to 4004, Utility 4100 with 4101 to 4109).
struct SCustomizeEntry {
  int shown = 1;
  int kind = 0;
  int id = 0;
};

// Entry index (0, 1, 2 ... in file order) to entry.
using CCustomizeEntryMap = std::map<int, SCustomizeEntry>;

class CClsScreenCustomize {
 public:
  // The per-model feature table's answer for (feature kind, id); none set offers every node.
  using FeatureQuery = std::function<int(int featureKind, DWORD id)>;

  void SetFilePath(const std::string& path) { m_path = path; }
  const std::string& GetFilePath() const { return m_path; }
  void SetFeatureQuery(FeatureQuery query) { m_feature = std::move(query); }

  // Reads the file into the working entries; 1 read, 0 when it cannot be opened (the entries
  // stay as they were and every node reads as shown).
  int Reload();
  // 1 written, 0 when the file cannot be created.
  int Save() const;

  // Mode, level, model and PBX kind come from the application services.
  int IsShown(int kind, int id, int ignoreLevel) const;
  int IsIdShown(int id) const;
  int IsDateTimeOnly() const;
  int IsBVFolderShown() const;
  int CountShownFolders() const;
  void SetShown(int kind, int id, int value);
  void TakeSnapshot() { m_saved = m_working; }
  void Revert() { m_working = m_saved; }

  // The feature table's answer for a node (feature kind 1 screens and folders, 2 menu items).
  int IsFeatureOffered(int featureKind, int id) const {
    return !m_feature || m_feature(featureKind, static_cast<DWORD>(id)) != 0 ? 1 : 0;
  }
  int IsEnabled() const { return m_enabled; }
  const CCustomizeEntryMap& GetEntries() const { return m_working; }

  static bool IsFolderId(int id);

 private:
  const SCustomizeEntry* FindFirst(int kind, int id) const;

  std::string m_path;
  FeatureQuery m_feature;
  CCustomizeEntryMap m_working;
  CCustomizeEntryMap m_saved;
  int m_enabled = 0;
};
