// Data versions "N.000" (only the major N counts): whether a file or a PBX of some version can
// be used, the version the data is then handled in, and the versions between (conversion path).
#pragma once

#include <string>
#include <vector>

class CClsDataStoreHost;

class CClsDataVersion {
 public:
  // Check cases.
  static constexpr int kFileOpened = 0;
  static constexpr int kPbxConnected = 1;
  static constexpr int kFileSentToPbx = 2;
  static constexpr int kOther = 3;

  // The reference is the DataVersion text in force; the host gives the level, the screen
  // customisation, the PBX kind and the connected PBX's firmware text.
  CClsDataVersion(const CClsDataStoreHost* host, std::string dataVersionText);

  // Lower-cased and cut before its first letter; the integer before the first '.'; 0 if none.
  static int ParseMajor(const std::string& text);
  // 1 other lower, 0 equal, -1 higher or either without a major (outs then not set).
  static int Compare(const std::string& reference, const std::string& other, int& referenceMajor,
                     int& otherMajor);

  // 0 same, 1 usable lower version, -1 refused.
  int Check(int checkCase, const std::string& text);
  int FirstPathVersion(int major) const;

  void SetCurrent(int major) { current_ = major; }
  int GetCurrent() const { return current_; }
  int GetTarget() const { return target_; }
  int GetPathCount() const { return static_cast<int>(path_.size()); }
  // Version at a path index; 0 for an index outside the path.
  int GetPathVersion(int index) const;
  const std::vector<int>& GetPath() const { return path_; }
  // 1 empties the path, 2 clears the target, 3 current from the DataVersion text, else all.
  void Reset(int kind);

  const std::string& GetDataVersionText() const { return dataVersionText_; }
  void SetDataVersionText(const std::string& text) { dataVersionText_ = text; }

 private:
  const CClsDataStoreHost* host_;
  std::string dataVersionText_;
  int target_ = 0;
  int current_ = 0;
  std::vector<int> path_;
};
