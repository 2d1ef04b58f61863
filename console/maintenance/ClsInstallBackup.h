// The backup of the PBX's system data that a software install takes before it changes the PBX
// and writes back afterwards: the system data file "backup.vzd" in the installation's data
// folder, written by the data manager's transfer from the PBX (a new file put in place whole,
// owner-only, since it holds the system password) and read by its transfer to the PBX.
//
// It may be the only good copy of a customer's data, so it is never overwritten and never
// deleted before a restore from it has been read back and found equal: a new backup where one
// lies first moves the old one to a name of its own ("backup-20240131-142501.vzd").
#pragma once

#include <string>

class CClsDataBlockStore;

class CClsInstallBackup {
 public:
  static constexpr const char* kFileName = "backup.vzd";

  explicit CClsInstallBackup(std::string folder);

  const std::string& Path() const { return m_path; }
  // Where a restore is read back for its check: "backup-check.vzd" beside the backup.
  const std::string& CheckPath() const { return m_checkPath; }
  bool Exists() const;

  // Moves an existing backup to "backup-YYYYMMDD-hhmmss.vzd" in the same folder (", -2", "-3"
  // added while that name is taken). True when there was none, or when it was moved (its new
  // path in `keptAs`); false when it could not be moved (it is still in place).
  bool KeepAside(std::string& keptAs) const;

  // The backup holds at least one item and each of its items is in `data` with the same bytes:
  // the file as written is the data that was read.
  bool Matches(const CClsDataBlockStore& data) const;
  // Each item of the backup is in the data file `other` with the same bytes (a restore read
  // back from the PBX into that file; in a newer data version, over the bytes both blocks hold).
  bool MatchesFile(const std::string& other) const;

  // Copies the backup byte for byte to `target` (a new file put in place whole, owner-only) and
  // reads the copy back. 0 (the file layer's success) or the file result of the failed step;
  // the file layer's short-read code when the copy read back differs.
  int CopyTo(const std::string& target) const;

  // Deletes the backup and its check file; call only after a restore from it has been verified.
  bool Remove() const;

 private:
  std::string m_folder;
  std::string m_path;
  std::string m_checkPath;
};
