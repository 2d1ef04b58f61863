// The communication profiles of the profile folder.
#include "console/connect/ClsProfileManager.h"

#include <algorithm>
#include <chrono>
#include <random>
#include <thread>

#include "console/core/ClsFileAccess.h"
#include "console/core/ClsTextTable.h"
#include "console/core/Scrambler.h"

namespace {

// Keeps the profiles of one folder in memory and writes changes through to their files. Load reads
// the folder into m_map, keyed by the name inside the profile and not by the file name. Save and
// Delete work on the file first and change the lists only when that succeeded, so a failure leaves
// memory as it was. Passwords are plain in memory and scrambled on disk; ReadProfileFile and
// WriteProfileFile convert between the two.
template <std::size_t N>
void Terminate(char (&field)[N]) {
  field[N - 1] = '\0';
}

// Text fields of a file may lack their NUL, and a telephone number may hold any byte.
void Sanitize(SProfileInfo& p) {
  Terminate(p.Name);
  Terminate(p.Password);
  Terminate(p.Rs232c.PortName);
  Terminate(p.Modem.InitString);
  Terminate(p.Modem.Comment);
  Terminate(p.Modem.Port.PortName);
  const std::string phone = GetField(p.Modem.PhoneNumber);
  const std::string dial = FilterDialCharacters(phone);
  if (dial != phone) SetField(p.Modem.PhoneNumber, dial);
}

}  // namespace

CClsProfileManager::CClsProfileManager(std::string folder, Reporter reporter)
    : m_folder(std::move(folder)), m_reporter(std::move(reporter)) {
  // PathOf adds its own slash, so trailing ones go: "profiles//" becomes "profiles". A lone "/"
  // stays, as stripping it would leave an empty folder name.
  while (m_folder.size() > 1 && (m_folder.back() == '/' || m_folder.back() == '\\')) {
    m_folder.pop_back();
  }
  Load();
}

std::string CClsProfileManager::PathOf(const std::string& fileName) const {
  return m_folder + "/" + fileName;
}

int CClsProfileManager::Load() {
  m_fileNames.clear();
  m_names.clear();
  m_map.clear();
  if (!m_folder.empty()) {
    ListFiles(m_folder + "/*", m_fileNames);
  }
  for (const std::string& fileName : m_fileNames) {
    SProfileInfo profile;
    // A file that is no profile is passed over, but its name stays in m_fileNames, so
    // MakeUniqueFileName will not pick it.
    if (ReadProfileFile(PathOf(fileName), profile) != 1) continue;
    const std::string name = GetField(profile.Name);
    m_names.push_back(name);
    m_map[name] = SEntry{fileName, profile};
  }
  m_loaded = static_cast<int>(m_names.size());
  return m_loaded;
}

int CClsProfileManager::GetNames(std::vector<std::string>& names) const {
  names = m_names;
  return static_cast<int>(names.size());
}

int CClsProfileManager::GetProfile(const std::string& name, SProfileInfo* profile) const {
  const auto it = m_map.find(name);
  if (it == m_map.end() || profile == nullptr) return 0;
  *profile = it->second.profile;
  return 1;
}

int CClsProfileManager::IsNameFree(const std::string& name) const {
  return m_map.count(name) == 0 ? 1 : 0;
}

std::string CClsProfileManager::GetFileName(const std::string& name) const {
  const auto it = m_map.find(name);
  return it == m_map.end() ? std::string() : it->second.fileName;
}

int CClsProfileManager::ReadProfileFile(const std::string& path, SProfileInfo& profile) {
  CClsFileAccess file;
  SProfileInfo read;
  bool ok = false;
  if (file.Open(path, kFileReadBinary, 0) == kFileOk) {
    UINT count = 0;
    // The file is the raw bytes of the struct, so a shorter one is rejected. Bytes after that size
    // are not looked at.
    ok = file.Read(&read, sizeof(read), count) == kFileOk && count == sizeof(read);
    file.Close();
  }
  if (!ok) return 0;
  // Must come before the password is read as text, since the stored field may lack its NUL.
  Sanitize(read);
  const std::string stored = GetField(read.Password);
  if (!stored.empty()) {
    std::string plain;
    UnscrambleText(stored, plain);
    SetField(read.Password, plain);
  }
  profile = read;
  return 1;
}

int CClsProfileManager::WriteProfileFile(const std::string& path, const SProfileInfo& profile) {
  // Scrambling works on a copy, so the caller's profile keeps its plain password.
  SProfileInfo copy = profile;
  const std::string plain = GetField(copy.Password);
  if (!plain.empty()) {
    std::string stored;
    ScrambleText(plain, stored);
    SetField(copy.Password, stored);
  }
  CClsFileAccess file;
  file.SetPrivate(true);  // the password is only scrambled, not protected
  if (file.Open(path, kFileCreateBinary, 0) != kFileOk) return -1;  // open failed: no message
  const int w = file.Write(&copy, sizeof(copy));
  // The file is closed even after a failed write, whose code then wins; after a good write, an
  // error from closing still counts as failure.
  const int c = file.Close();
  if (w != kFileOk) return w;
  return c;
}

int CClsProfileManager::Write(const std::string& fileName, const SProfileInfo& profile) const {
  const int r = WriteProfileFile(PathOf(fileName), profile);
  if (r == kFileOk) return 1;
  if (m_reporter) {
    if (r == kFileNotOpen) {
      m_reporter(TextNo(10262), "01010802");
    } else if (r == kFileNoSpace) {
      m_reporter(TextNo(10264), "01060803");
    }
  }
  return 0;
}

std::string CClsProfileManager::MakeUniqueFileName() const {
  static std::mt19937 generator{std::random_device{}()};
  std::uniform_int_distribution<int> draw(0, 32767);
  const int a = draw(generator);
  const int b = draw(generator);
  const int c = draw(generator);
  // Draws of 5, 120 and 9 give Profile91205. Different draws can run together into the same
  // digits, so the name is checked below; an empty result means it was taken.
  const std::string name = "Profile" + std::to_string(c) + std::to_string(b) + std::to_string(a);
  if (std::find(m_fileNames.begin(), m_fileNames.end(), name) != m_fileNames.end()) return {};
  // Catches files that appeared in the folder after the last Load.
  if (FileExists(PathOf(name)) != 0) return {};
  return name;
}

int CClsProfileManager::Save(const SProfileInfo& profile) {
  const std::string name = GetField(profile.Name);
  const auto it = m_map.find(name);
  if (it != m_map.end()) {
    // A known name keeps its file, which is overwritten.
    if (Write(it->second.fileName, profile) != 1) return 0;
    it->second.profile = profile;
    return 1;
  }
  std::string fileName;
  // With 100 ms after each taken name, this can block the caller for about 10 seconds before Save
  // gives up.
  for (int attempt = 0; attempt < 100 && fileName.empty(); ++attempt) {
    fileName = MakeUniqueFileName();
    if (fileName.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  if (fileName.empty() || Write(fileName, profile) != 1) return 0;
  m_fileNames.push_back(fileName);
  m_names.push_back(name);
  m_map[name] = SEntry{fileName, profile};
  return 1;
}

int CClsProfileManager::Delete(const std::string& name) {
  const auto it = m_map.find(name);
  if (it == m_map.end() || it->second.fileName.empty()) return 0;
  const std::string fileName = it->second.fileName;
  if (DeleteFileByPath(PathOf(fileName)) != kFileOk) return 0;
  const auto f = std::find(m_fileNames.begin(), m_fileNames.end(), fileName);
  if (f != m_fileNames.end()) m_fileNames.erase(f);
  const auto n = std::find(m_names.begin(), m_names.end(), name);
  if (n != m_names.end()) m_names.erase(n);
  // Erased last, because it is invalid from here on.
  m_map.erase(it);
  return 1;
}

void CClsProfileManager::SortNames(std::vector<std::string>& names) {
  // Plain byte order, so capitals come first: "Zoe" stands before "anna".
  std::sort(names.begin(), names.end());
}
