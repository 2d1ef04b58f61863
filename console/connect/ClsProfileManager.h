// The communication profiles of the profile folder: one 508-byte file per profile (named
// "Profile" and digits; the profile's name is never part of a path), loaded at construction,
// looked up by name, saved and deleted. Files are written private (0600) by replacement.
#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "console/connect/ConnectRecords.h"
#include "platform/base/Types.h"

class CClsProfileManager {
 public:
  // Called for a write error that the manager reports itself (text 10262 / 10264 and its code).
  using Reporter = std::function<void(UINT textNumber, const std::string& code)>;

  // Loads the folder at once.
  explicit CClsProfileManager(std::string folder, Reporter reporter = {});

  // Reads the folder anew; the number of profiles read.
  int Load();
  // The names in the manager's order; returns the count.
  int GetNames(std::vector<std::string>& names) const;
  // 1 found (record copied, password plain), 0 not found (nothing copied).
  int GetProfile(const std::string& name, SProfileInfo* profile) const;
  int IsNameFree(const std::string& name) const;
  // 1 stored, 0 failed. The in-memory list changes only after the file was written.
  int Save(const SProfileInfo& profile);
  // 1 deleted; 0 when no profile has the name (nothing on disk touched) or the file stays.
  int Delete(const std::string& name);
  static void SortNames(std::vector<std::string>& names);

  // The file a profile of that name is stored in ("" when none); for tests and tools.
  std::string GetFileName(const std::string& name) const;
  const std::string& GetFolder() const { return m_folder; }

  // The raw file forms: read (508 bytes exactly from the start, password unscrambled) and write.
  static int ReadProfileFile(const std::string& path, SProfileInfo& profile);
  // 0 written; -1 the open failed; else the file result (2 not open, 5 no space or failed write).
  static int WriteProfileFile(const std::string& path, const SProfileInfo& profile);

 private:
  struct SEntry {
    std::string fileName;
    SProfileInfo profile;
  };
  std::string MakeUniqueFileName() const;
  std::string PathOf(const std::string& fileName) const;
  int Write(const std::string& fileName, const SProfileInfo& profile) const;

  std::string m_folder;
  Reporter m_reporter;
  std::vector<std::string> m_fileNames;
  std::vector<std::string> m_names;
  std::unordered_map<std::string, SEntry> m_map;
  int m_loaded = 0;
};
