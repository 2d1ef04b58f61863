// The setting-up of an installation for this user.
#include "console/shell/ClsInstallSetup.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "console/connect/ClsConnectFiles.h"
#include "console/connect/ClsProfileManager.h"
#include "console/connect/ClsProgramLines.h"
#include "console/connect/ConnectRecords.h"
#include "console/core/ClsDataBlockStore.h"
#include "console/core/ClsRegistry.h"
#include "console/core/ItemSizeTable.h"
#include "console/core/Scrambler.h"
#include "platform/file/File.h"

namespace fs = std::filesystem;

namespace {

std::string Key(const char* sub) { return sub ? std::string(kProgramKey) + "\\" + sub : std::string(kProgramKey); }

// replace: written even when present (the installation's paths after it moved).
void SetTextIfMissing(const char* sub, const char* name, const std::string& value, bool replace = false) {
  CClsRegistry r;
  if (r.Open(HKEY_LOCAL_MACHINE, Key(sub), 1) != ERROR_SUCCESS) return;
  std::string old;
  if (replace || r.GetString(name, old) != ERROR_SUCCESS) r.SetString(name, value);
}

std::string StoredText(const char* sub, const char* name) {
  CClsRegistry r;
  std::string value;
  if (r.Open(HKEY_LOCAL_MACHINE, Key(sub), 0) == ERROR_SUCCESS && r.GetString(name, value) == ERROR_SUCCESS) return value;
  return {};
}

void SetNumberIfMissing(const char* sub, const char* name, DWORD value) {
  CClsRegistry r;
  if (r.Open(HKEY_LOCAL_MACHINE, Key(sub), 1) != ERROR_SUCCESS) return;
  DWORD old = 0;
  if (r.GetDword(name, old) != ERROR_SUCCESS) r.SetDword(name, value);
}

void Put(std::vector<BYTE>& out, DWORD v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<BYTE>(v >> (8 * i)));
}
void Put8(std::vector<BYTE>& out, const char* text) {
  for (std::size_t i = 0; i < 8; ++i) out.push_back(i < std::strlen(text) ? static_cast<BYTE>(text[i]) : 0);
}

// The default system data file: every item of the newest data version, zero-filled, then the
// values of the reply lines given (the PBX's factory settings as the simulator holds them).
int WriteDefaultDataFile(const std::string& path, const std::string& linesFile) {
  constexpr int kMajor = 3;
  CClsDataBlockStore store;
  store.SelectSizeTable(kMajor);
  ForEachItemId(ItemSizeTableOf(kMajor), [&](DWORD id, int size) {
    std::vector<BYTE> zero(static_cast<std::size_t>(size));
    static_cast<void>(store.SetItem(id, zero.data(), size));  // sized by the store's own table
  });
  std::ifstream lines(linesFile);
  std::string line;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    CClsProgramLines::TakeReplyLine(line, store, false, nullptr, 0);
  }
  std::vector<BYTE> out;
  Put(out, 1); Put(out, 0); Put(out, 0); Put8(out, "3.000"); Put8(out, "3.000"); Put(out, 1);
  Put(out, 0xFFFF); Put(out, 0xFFFF); Put(out, 0); Put8(out, ""); Put8(out, ""); Put(out, 0);
  int count = 0;
  ForEachItemId(ItemSizeTableOf(kMajor), [&](DWORD, int) { ++count; });
  Put(out, static_cast<DWORD>(count));
  ForEachItemId(ItemSizeTableOf(kMajor), [&](DWORD id, int size) {
    std::vector<BYTE> block(static_cast<std::size_t>(size));
    store.GetItem(id, block.data(), size);
    Put(out, id);
    Put(out, static_cast<DWORD>(size));
    out.insert(out.end(), block.begin(), block.end());
  });
  // The file holds the system password: owner-only from its creation on.
  return ReplaceFile(path, out.data(), out.size(), FileAccess::kOwnerOnly) == ERROR_SUCCESS ? 1 : 0;
}

}  // namespace

int SetUpInstallation(const SInstallSetup& setup) {
  const std::string& data = setup.data;
  const std::string& res = setup.res;
  const std::string& lines = setup.lines;
  const std::string& profile = setup.profile;
  const std::string& password = setup.password;
  if (data.empty() || res.empty()) return 2;
  // Set up in another folder than before: every path of the installation follows it, or the
  // console would go on using the old folder's files. The other settings are the user's.
  const bool moved = StoredText(nullptr, "InstallPath") != data;
  SetNumberIfMissing(nullptr, "CheckDiskSize", 1);
  std::error_code ec;
  for (const char* sub : {"Language/BRITISH", "Language/AMERICAN", "Help/BRITISH", "Help/AMERICAN", "Profiles", "Log",
                          "INSTALLER", "USER"}) {
    fs::create_directories(fs::path(data) / sub, ec);
  }
  fs::permissions(data, fs::perms::owner_all, fs::perm_options::replace, ec);
  for (const char* lang : {"BRITISH", "AMERICAN"}) {
    fs::copy_file(fs::path(res) / "English/Language.ini", fs::path(data) / "Language" / lang / "Language.ini",
                  fs::copy_options::overwrite_existing, ec);
    // The help pages and their list, Screenhelp.ini, are the program's: always the newest.
    for (const fs::directory_entry& page : fs::directory_iterator(fs::path(res) / "English/Help", ec)) {
      if (page.is_regular_file(ec)) {
        fs::copy_file(page.path(), fs::path(data) / "Help" / lang / page.path().filename(),
                      fs::copy_options::overwrite_existing, ec);
      }
    }
    const fs::path help = fs::path(data) / "Help" / lang / "Screenhelp.ini";
    if (!fs::exists(help)) std::ofstream{help};
  }
  // The models' default numbering plans, in the install folder under their fixed name.
  fs::copy_file(fs::path(res) / "DefPlanExt", fs::path(data) / "DefPlanExt", fs::copy_options::overwrite_existing, ec);
  // The PBX's memory regions for the memory dialog.
  fs::copy_file(fs::path(res) / "MemoryMap.txt", fs::path(data) / "MemoryMap.txt", fs::copy_options::overwrite_existing, ec);
  // No screen customisation yet: an empty file offers every screen.
  const fs::path customize = fs::path(data) / "USER" / "ScreenCustomize.ini";
  if (!fs::exists(customize)) std::ofstream{customize};
  const std::string defaultFile = data + "/Default.vzd";
  if (!fs::exists(defaultFile) && WriteDefaultDataFile(defaultFile, lines) == 0) {
    std::fprintf(stderr, "cannot write %s\n", defaultFile.c_str());
    return 1;
  }
  const std::string commFile = data + "/CommPort.dat";
  if (!fs::exists(commFile)) CClsConnectFiles::WritePortSettings(commFile, DefaultPortSettings());

  SetTextIfMissing("LANGUAGE", "LanguagePath", data + "/Language", moved);
  SetNumberIfMissing("LANGUAGE", "DefaultLanguage", 2);
  SetNumberIfMissing("LANGUAGE", "InstallLanguage", 2);
  SetTextIfMissing("COMM", "CommPathName", commFile, moved);
  SetTextIfMissing("COMM", "LastCommPathName", data + "/LastComm.dat", moved);
  SetTextIfMissing(nullptr, "DefaultSystemDataPathName", defaultFile, moved);
  SetNumberIfMissing(nullptr, "Model", 0);
  SetNumberIfMissing(nullptr, "PBXType", 1);
  SetTextIfMissing(nullptr, "InstallPath", data, moved);
  SetTextIfMissing(nullptr, "DataPath", data, moved);
  SetTextIfMissing(nullptr, "MapPathName", data + "/MemoryMap.txt", moved);
  SetTextIfMissing(nullptr, "HiddenSelectStatePathName", data + "/INSTALLER/HiddenSelect.txt", moved);
  SetNumberIfMissing(nullptr, "CheckDiskSize", 1);
  SetTextIfMissing("LOG", "CommLogPath", data + "/Log", moved);
  SetTextIfMissing("COMM\\PROFILE", "ProfilePath", data + "/Profiles", moved);
  SetTextIfMissing("HELP", "HelpPath", data + "/Help", moved);
  // The starting codes, the same on every installation and named in the README, are the only
  // codes held in the machine-wide settings, which the machine's users can read; the codes set
  // in the console go to each level's PrgCode.ini, owner-only.
  std::string stored;
  ScrambleText("INSTALLER", stored);
  SetTextIfMissing(nullptr, "DefaultInstallerPrgCode", stored);
  ScrambleText("USER", stored);
  SetTextIfMissing(nullptr, "DefaultUserPrgCode", stored);

  if (!profile.empty()) {
    CClsProfileManager profiles(data + "/Profiles");
    profiles.Load();
    if (profiles.IsNameFree(profile)) {
      SProfileInfo p;
      SetField(p.Name, profile);
      SetField(p.Password, password);
      p.DefaultPort = 0;
      p.Rs232c = DefaultPortSettings().Rs232c;
      SetField(p.Rs232c.PortName, "COM1");
      profiles.Save(p);
    }
  }
  return 0;
}
