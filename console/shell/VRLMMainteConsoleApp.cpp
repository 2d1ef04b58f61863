// The application object: settings, modes, recent files and the start-up order.
#include "console/shell/VRLMMainteConsoleApp.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "console/connect/DlgLogon.h"
#include "console/core/ClsRegistry.h"
#include "console/core/Scrambler.h"
#include "console/core/ui/DlgMessageDialog.h"
#include "console/shell/ChildFrm.h"
#include "console/shell/ClsExtrasParts.h"
#include "console/shell/ClsFrameworkParts.h"
#include "console/shell/ShellTables.h"
#include "console/shell/MainFrame.h"
#include "console/shell/ViewFormBase.h"
#include "console/shell/ShellCommands.h"
#include "console/shell/VRLMMainteConsoleDoc.h"
#include "platform/file/File.h"
#include "platform/ui/ResourceScript.h"

namespace {

constexpr const char* kMutexName = "VR-LMD420MainteConsole";
constexpr const char* kLanguageKey = "LANGUAGE";

// Builds the registry path the four helpers below share. A null or empty `sub` means the program's
// own key; "COMM\\PROFILE" reaches two levels below it.
std::string SubKey(const char* sub) {
  return sub == nullptr || *sub == 0 ? std::string(kProgramKey) : std::string(kProgramKey) + "\\" + sub;
}

// Opens the key with 0, as the reading helpers do; the writing ones pass 1. A missing key and a
// missing value both give false, so callers cannot tell them apart and simply fall back or give
// up.
bool ReadText(HKEY hive, const char* sub, const char* name, std::string& out) {
  CClsRegistry r;
  if (r.Open(hive, SubKey(sub), 0) != ERROR_SUCCESS) return false;
  return r.GetString(name, out) == ERROR_SUCCESS;
}

// `out` is assigned only after the value has been read, so a caller can preset a default and
// ignore the result, as LoadSettings does for InstallMode and RomVerDown.
bool ReadNumber(HKEY hive, const char* sub, const char* name, int& out) {
  CClsRegistry r;
  if (r.Open(hive, SubKey(sub), 0) != ERROR_SUCCESS) return false;
  DWORD v = 0;
  if (r.GetDword(name, v) != ERROR_SUCCESS) return false;
  out = static_cast<int>(v);
  return true;
}

bool WriteText(HKEY hive, const char* sub, const char* name, const std::string& text) {
  CClsRegistry r;
  if (r.Open(hive, SubKey(sub), 1) != ERROR_SUCCESS) return false;
  return r.SetString(name, text) == ERROR_SUCCESS;
}

// The registry holds an unsigned DWORD. A negative number survives the round trip, as ReadNumber
// casts it back: -1 is stored as 0xFFFFFFFF and read as -1.
bool WriteNumber(HKEY hive, const char* sub, const char* name, int value) {
  CClsRegistry r;
  if (r.Open(hive, SubKey(sub), 1) != ERROR_SUCCESS) return false;
  return r.SetDword(name, static_cast<DWORD>(value)) == ERROR_SUCCESS;
}

// The fallback for the file dialogs and the ROM path: $HOME/Documents when that folder exists,
// else $HOME itself, else an empty string when HOME is not set.
std::string DocumentsFolder() {
  const char* home = std::getenv("HOME");
  std::string dir = home != nullptr ? home : "";
  if (!dir.empty() && std::filesystem::is_directory(dir + "/Documents")) return dir + "/Documents";
  return dir;
}

// Ties a language number, one bit each, to the folder name used below the language and help paths:
// 4 leads to ".../SPANISH".
struct SLanguage {
  int bit;
  const char* word;
};
constexpr SLanguage kLanguages[] = {{1, "AMERICAN"}, {2, "BRITISH"}, {4, "SPANISH"},
                                    {8, "ITALIAN"},  {16, "JAPANESE"}, {32, "RUSSIAN"}};

// The fallback serves only when the id is not in the resources; a text found there is returned as
// it is, even an empty one.
std::string StringResource(UINT id, const char* fallback) {
  const std::string* s = AppResources().FindString(id);
  return s != nullptr ? *s : fallback;
}

}  // namespace

// The cast gives nullptr both when no application exists and when the running one is of another
// class, so callers that may run without the console have to test the result.
CVRLMMainteConsoleApp* CVRLMMainteConsoleApp::Get() { return dynamic_cast<CVRLMMainteConsoleApp*>(AfxGetApp()); }

// Members are initialised in the order the header declares them, not the order written here.
// m_host comes first there, so its address can be given to the data version and the feature table.
CVRLMMainteConsoleApp::CVRLMMainteConsoleApp(PartsFactory makeParts)
    : CWinApp("VRLMD420MainteConsole"),
      m_host(*this),
      m_ownParts(std::make_unique<CClsShellParts>()),
      m_textTable(CClsTextTable::DefaultSystemMetrics()),
      m_dataVersion(&m_host, "3.000"),
      m_featureTable(&m_host) {
  m_parts = m_ownParts.get();
  CClsAppServices::Set(&m_host);
  CClsConnectHost::Set(&m_host);
  m_communication = std::make_unique<CClsCommunication>();
  m_link = std::make_unique<CClsCommunicationLink>(*m_communication);
  // The data version in force is the DataVersion setting the data manager read (or the one of
  // the program's version text), never a fixed one.
  m_versionText = StringResource(IDS_VERSION_TEXT, "3.000");
  m_dataManager = std::make_unique<CClsSystemData>(&m_host, &m_transferDialogs, m_versionText);
  // The version text found by the data manager is handed on here; ApplyDataVersion later takes the
  // resulting number from m_dataVersion to build the feature table and choose the item sizes.
  m_dataVersion.SetDataVersionText(m_dataManager->GetDataVersionText());
  m_dataVersion.Reset(3);
  m_featureTable.SetItemStore(&m_dataManager->GetCurrentStore());
  // The factory runs when the data manager and communication exist, since MakeFrameworkHooks
  // copies the data manager's pointer. It runs before LoadSettings, which passes file paths to the
  // parts and has them load their own files; parts set later would miss that.
  if (makeParts) SetParts(makeParts(*this));
  // A failure is only noted here, and InitInstance turns it into a message and an exit status.
  if (LoadSettings() == 0) m_settingsFailed = 1;
}

// Takes the components down in order of use: the link holds a reference to the communication
// object, so it has to go first. Member destruction alone would come too late for the host
// pointers cleared at the end.
CVRLMMainteConsoleApp::~CVRLMMainteConsoleApp() {
  m_installerRecentFiles.clear();
  m_userRecentFiles.clear();
  m_instance.reset();
  m_dataManager.reset();
  m_link.reset();
  m_communication.reset();  // ends the library's threads
  // The global pointer is cleared only while it still names this object's host, so a host
  // registered by someone else in the meantime stays in place.
  if (CClsConnectHost::Get() == &m_host) CClsConnectHost::Set(nullptr);
  if (CClsAppServices::Get() == &m_host) CClsAppServices::Set(nullptr);
}

// A null argument is ignored, which keeps m_parts non-null at all times. The assignment destroys
// the former parts, so the raw pointer is renewed at once, and references obtained earlier through
// GetParts() are no longer valid.
void CVRLMMainteConsoleApp::SetParts(std::unique_ptr<CClsShellParts> parts) {
  if (!parts) return;
  m_ownParts = std::move(parts);
  m_parts = m_ownParts.get();
}

CClsWindowManager* CVRLMMainteConsoleApp::GetWindowManager() const {
  return m_parts->WindowManager();
}

// The lambdas capture `this` and look up the frame, level and version at each call. That matters
// because the hooks can be made before the main frame exists; each use of the frame therefore
// tests for nullptr. The hooks must not outlive the application.
SFrameworkHooks CVRLMMainteConsoleApp::MakeFrameworkHooks() {
  SFrameworkHooks h;
  h.dataManager = m_dataManager.get();
  h.mainFrame = [this]() -> CMDIFrameWnd* { return GetMainFrame(); };
  h.newScreenDocument = [this] { return NewScreenDocument(); };
  h.dataMajorVersion = [this] { return m_dataVersion.GetCurrent(); };
  h.level = [this] { return m_level; };
  h.rebuildMenuBar = [this] {
    if (CMainFrame* f = GetMainFrame()) f->RebuildMenuBar();
  };
  h.rescrollTabStrip = [this] {
    if (CMainFrame* f = GetMainFrame()) f->RescrollTabStrip();
  };
  h.screenOpenedOrClosed = [this](int, bool) {
    if (CMainFrame* f = GetMainFrame()) f->GetTabClient().GetTabCtrl().Refresh();
  };
  h.screenIcon = [](int screenId) { return LoadIconResource(ScreenIconId(screenId)); };
  return h;
}

// Paths are put together when a hook is called, not when it is made: the parts factory runs before
// LoadSettings has filled m_dataPath and m_helpPath, and a later change of language moves the help
// folder.
SExtrasHooks CVRLMMainteConsoleApp::MakeExtrasHooks() {
  SExtrasHooks h;
  h.customizePath = [this] { return m_dataPath + "/USER/ScreenCustomize.ini"; };
  h.feature = [this](int kind, DWORD id) { return m_featureTable.IsAvailable(kind, id); };
  // An item counts as available when the current store's size table gives it a size above 0, so
  // the answer changes with the data version.
  h.itemAvailable = [this](DWORD id) { return m_dataManager->GetCurrentStore().GetItemSize(id) > 0 ? 1 : 0; };
  h.helpFolder = [this] { return GetHelpFolder(); };
  // Help asked for a window that has no page is never answered with nothing.
  h.noHelpPage = [this](int) { ShowMessage(CDlgMessageDialog::kIconInformation, 0, 0, GetText(13990), "012F6124"); };
  h.transferBusy = [] { return false; };
  h.language.installedLanguages = [this] {
    // An InstallLanguage of 0 names no language, so the one in use is reported instead.
    int installed = m_installLanguage;
    return installed != 0 ? installed : m_language;
  };
  h.language.currentLanguage = [this] { return m_language; };
  h.language.setLanguage = [this](int language) { return SetLanguage(language); };
  h.language.broadcastReloadTexts = [this] {
    if (CClsScreenManager* screens = m_parts->ScreenManager()) screens->BroadcastReloadTexts();
  };
  h.language.reloadProgramList = [this] { m_parts->RebuildProgramList(); };
  h.language.reloadScreenHelp = [this] { m_parts->LoadScreenHelp(GetHelpFolder() + "/Screenhelp.ini"); };
  h.language.screenInfoPath = [this] { return m_dataPath + "/ScreenInfo.ini"; };
  h.language.showHelp = [this](int helpId) { m_parts->ShowHelp(helpId); };
  return h;
}

// nullptr until CreateMainFrame has set m_pMainWnd, and again after a start-up that was given up.
CMainFrame* CVRLMMainteConsoleApp::GetMainFrame() const { return dynamic_cast<CMainFrame*>(m_pMainWnd); }

// --- settings -------------------------------------------------------------------------------------------

int CVRLMMainteConsoleApp::LoadSettings() {
  {
    // Opened only to prove that the language key exists. From here on, a required setting that is
    // missing ends the load with 0, and whatever was read before it stays in the members.
    CClsRegistry r;
    if (r.Open(HKEY_LOCAL_MACHINE, SubKey(kLanguageKey), 0) != ERROR_SUCCESS) return 0;
  }
  // Read first because InitInstance looks at this path after a failure: while it is empty, no
  // language file can be located and the built-in texts are used for the message.
  if (!ReadText(HKEY_LOCAL_MACHINE, kLanguageKey, "LanguagePath", m_languagePath)) return 0;
  int language = 0;
  // The user's own choice wins; the machine's default is read only when there is none. Missing
  // both is a failure.
  if (!ReadNumber(HKEY_CURRENT_USER, kLanguageKey, "Language", language) &&
      !ReadNumber(HKEY_LOCAL_MACHINE, kLanguageKey, "DefaultLanguage", language)) {
    return 0;
  }
  // Needs m_languagePath from above, as SetLanguage loads Language.ini from below it.
  SetLanguage(language);
  ReadRecentFiles("INSTALLER", m_installerRecentFiles);
  ReadRecentFiles("USER", m_userRecentFiles);
  if (!ReadText(HKEY_LOCAL_MACHINE, "COMM", "CommPathName", m_commPath)) return 0;
  if (!ReadText(HKEY_LOCAL_MACHINE, "COMM", "LastCommPathName", m_lastCommPath)) return 0;
  // Preset with the member's value, so a user without a stored InstallMode gets the initial 1, and
  // SetInstallMode writes it to the registry. A stored value outside 1 to 5 is refused and also
  // leaves 1.
  int installMode = m_installMode;
  ReadNumber(HKEY_CURRENT_USER, nullptr, "InstallMode", installMode);
  SetInstallMode(installMode);
  if (!ReadText(HKEY_LOCAL_MACHINE, nullptr, "DefaultSystemDataPathName", m_defaultSystemDataPath)) return 0;
  // The result is not tested, here or for the log path, the hidden-select path and RomVerDown:
  // these settings are optional and their absence does not stop the start.
  ReadText(HKEY_LOCAL_MACHINE, nullptr, "MapPathName", m_mapPath);
  std::string rom;
  if (!ReadText(HKEY_CURRENT_USER, nullptr, "ROMPathName", rom) || rom.empty()) rom = DocumentsFolder();
  SetRomPath(rom);
  if (!ReadNumber(HKEY_LOCAL_MACHINE, nullptr, "Model", m_model)) return 0;
  if (!ReadNumber(HKEY_LOCAL_MACHINE, kLanguageKey, "InstallLanguage", m_installLanguage)) return 0;
  if (!ReadText(HKEY_LOCAL_MACHINE, nullptr, "InstallPath", m_installPath)) return 0;
  // The installation's own files live in a writable folder of their own where one is named.
  if (!ReadText(HKEY_LOCAL_MACHINE, nullptr, "DataPath", m_dataPath) || m_dataPath.empty()) m_dataPath = m_installPath;
  ReadText(HKEY_LOCAL_MACHINE, "LOG", "CommLogPath", m_commLogPath);
  if (!ReadText(HKEY_LOCAL_MACHINE, "COMM\\PROFILE", "ProfilePath", m_profilePath)) return 0;
  if (!ReadText(HKEY_LOCAL_MACHINE, "HELP", "HelpPath", m_helpPath)) return 0;
  // Has to follow the reading of DataPath, as the code files lie in folders below it.
  if (LoadProgrammerCodes() == 0) return 0;
  ReadText(HKEY_LOCAL_MACHINE, nullptr, "HiddenSelectStatePathName", m_hiddenSelectStatePath);
  ReadNumber(HKEY_LOCAL_MACHINE, "COMM", "RomVerDown", m_romVerDown);
  if (!ReadNumber(HKEY_LOCAL_MACHINE, nullptr, "PBXType", m_pbxType)) return 0;
  // The parts get their files only now, when the data path, help path and language are all known.
  // The program list is rebuilt after the customisation has been loaded.
  m_parts->SetPlacementFile(m_dataPath + "/ScreenInfo.ini");
  if (CClsWindowManager* windows = GetWindowManager()) {
    windows->SetScreenInfoPath(m_dataPath + "/ScreenInfo.ini");
    windows->SetHelpFolder(GetHelpFolder());
  }
  if (!m_parts->LoadScreenHelp(GetHelpFolder() + "/Screenhelp.ini")) return 0;
  if (!m_parts->LoadCustomization()) return 0;
  m_parts->RebuildProgramList();
  if (!m_commLogPath.empty()) std::filesystem::remove(m_commLogPath + "/MsgDlgCode.log");  // errors ignored
  return 1;
}

// For each level the stored code comes from the first line of PrgCode.ini, or from the machine's
// registry default when the file cannot be opened. It is then unscrambled and kept in memory, and
// the file is brought into the form SetProgrammerCode writes. Returns 0 when a level has no source
// at all.
int CVRLMMainteConsoleApp::LoadProgrammerCodes() {
  for (int level : {1, 2}) {
    const char* folder = level == 1 ? "INSTALLER" : "USER";
    const std::string file = m_dataPath + "/" + folder + "/PrgCode.ini";
    std::string stored;
    std::string held;  // the whole file, when there is one
    bool opened = false;
    {
      std::ifstream in(file, std::ios::binary);
      if (in) {
        opened = true;
        held.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      }
    }
    if (opened) {
      const std::size_t end = held.find('\n');
      if (held.empty()) {
        // An empty installer file fails the load, since level 1 must have a code. For level 2 an
        // empty file means an empty code, which KeepProgrammerCode accepts.
        if (level == 1) return 0;
      } else {
        // Without a line end, `end` is npos and substr takes the whole text.
        stored = held.substr(0, end);
      }
      // A file with CR LF line ends leaves the CR behind: "abc\r\n" is cut to "abc\r" and then to
      // "abc".
      if (!stored.empty() && stored.back() == '\r') stored.pop_back();
    } else if (!ReadText(HKEY_LOCAL_MACHINE, nullptr, level == 1 ? "DefaultInstallerPrgCode" : "DefaultUserPrgCode",
                         stored)) {
      return 0;
    }
    std::string plain;
    UnscrambleText(stored, plain);
    // The file is written anew only when that changes it (its content or its owner-only access):
    // a start that finds it as it would write it leaves it, and is spared a durable write.
    if (opened && HoldsProgrammerCode(file, held, plain)) {
      KeepProgrammerCode(level, plain);
    } else {
      SetProgrammerCode(level, plain);
    }
  }
  return 1;
}

// The one place that decides what is accepted: level 1 refuses an empty code, level 2 allows it,
// and other levels are refused. Nothing changes on false.
bool CVRLMMainteConsoleApp::KeepProgrammerCode(int level, const std::string& code) {
  if (level == 1 && code.empty()) return false;
  if (level != 1 && level != 2) return false;
  (level == 1 ? m_installerCode : m_userCode) = code;
  return true;
}

// Both the writer and the comparison in HoldsProgrammerCode use this text. If they differed by a
// byte, the file would be rewritten at each start.
std::string CVRLMMainteConsoleApp::ProgrammerCodeFileText(const std::string& code) {
  std::string stored;
  ScrambleText(code, stored);
  return stored + "\n";
}

bool CVRLMMainteConsoleApp::HoldsProgrammerCode(const std::string& file, const std::string& held,
                                                const std::string& code) {
  struct stat st {};
  // The mask 077 covers the permissions of group and others: 0600 gives 0 and passes, 0644 gives
  // 044 and fails, so that file is written again with owner-only access.
  if (::stat(file.c_str(), &st) != 0 || (st.st_mode & 077) != 0) return false;
  return held == ProgrammerCodeFileText(code);
}

// The code goes into memory first, then to disk. A result of 0 can therefore mean two things: the
// code was refused and nothing changed, or the file could not be written while the new code is
// already in force for this run.
int CVRLMMainteConsoleApp::SetProgrammerCode(int level, const std::string& code) {
  if (!KeepProgrammerCode(level, code)) return 0;
  const std::string folder = m_dataPath + "/" + (level == 1 ? "INSTALLER" : "USER");
  std::error_code ec;
  // The error code is not looked at: if the folder could not be made, ReplaceFile fails below and
  // reports it.
  std::filesystem::create_directories(folder, ec);
  // Replaced, never overwritten in place; readable by its owner only from its creation on.
  const std::string file = folder + "/PrgCode.ini";
  const std::string text = ProgrammerCodeFileText(code);
  return ReplaceFile(file, text.data(), text.size(), FileAccess::kOwnerOnly) == ERROR_SUCCESS ? 1 : 0;
}

int CVRLMMainteConsoleApp::GetProgrammerCode(int level, std::string& code) const {
  if (level != 1 && level != 2) return 0;
  code = level == 1 ? m_installerCode : m_userCode;
  return 1;
}

// Switches the language in memory, text table and registry together; each failing step puts the
// old number back and returns 0.
int CVRLMMainteConsoleApp::SetLanguage(int language) {
  if (language < 1 || language > 32) return 0;
  const int old = m_language;
  // Set before anything is loaded, because GetLanguageFolder derives the folder from m_language;
  // loading first would fetch the old language's file.
  m_language = language;
  {
    CClsRegistry r;
    // Tries the user's key for writing before the text table is touched, so a registry that cannot
    // be written stops the change while the old texts are still loaded.
    if (r.Open(HKEY_CURRENT_USER, SubKey(kLanguageKey), 1) != ERROR_SUCCESS) {
      m_language = old;
      return 0;
    }
  }
  if (m_textTable.Load(GetLanguageFolder() + "/Language.ini") == 0) {
    m_language = old;
    return 0;
  }
  if (!WriteNumber(HKEY_CURRENT_USER, kLanguageKey, "Language", language)) {
    m_language = old;
    return 0;
  }
  return 1;
}

// A number without a row in the table, 3 for example, returns 0 and leaves `name` as it was. The
// two folder functions below then return a path ending in "/".
int CVRLMMainteConsoleApp::GetLanguageName(std::string& name) const {
  for (const SLanguage& l : kLanguages) {
    if (l.bit == m_language) {
      name = l.word;
      return 1;
    }
  }
  return 0;
}

std::string CVRLMMainteConsoleApp::GetLanguageFolder() const {
  std::string word;
  GetLanguageName(word);
  return m_languagePath + "/" + word;
}

std::string CVRLMMainteConsoleApp::GetHelpFolder() const {
  std::string word;
  GetLanguageName(word);
  return m_helpPath + "/" + word;
}

// A value outside 1 to 5 changes nothing. Otherwise the member is set even if the registry write
// fails, and 0 then speaks of the write alone.
int CVRLMMainteConsoleApp::SetInstallMode(int mode) {
  if (mode < 1 || mode > 5) return 0;
  m_installMode = mode;
  return WriteNumber(HKEY_CURRENT_USER, nullptr, "InstallMode", mode) ? 1 : 0;
}

// Kept in memory only. Kind 3 makes RunInstallCheckOnConnect skip its check.
int CVRLMMainteConsoleApp::SetConnectionKind(int kind) {
  if (kind < 0 || kind > 3) return 0;
  m_connectionKind = kind;
  return 1;
}

int CVRLMMainteConsoleApp::SetRomPath(const std::string& path) {
  if (path.empty()) return 0;
  m_romPath = path;
  return WriteText(HKEY_CURRENT_USER, nullptr, "ROMPathName", path) ? 1 : 0;
}

// Answers from memory, then the registry, then the documents folder, and remembers what it found,
// which is why it is not const. The fallback folder is not written to the registry here.
std::string CVRLMMainteConsoleApp::GetRomPath() {
  if (!m_romPath.empty()) return m_romPath;
  std::string rom;
  if (ReadText(HKEY_CURRENT_USER, nullptr, "ROMPathName", rom) && !rom.empty()) return m_romPath = rom;
  return m_romPath = DocumentsFolder();
}

// The registry value doubles as a hand-over slot. With `registryOnly` set, a path is left there
// while the path in use stays untouched, until GetSystemDataPath is called with a nonzero
// argument.
int CVRLMMainteConsoleApp::SetSystemDataPath(const std::string& path, int registryOnly) {
  if (path.empty()) return 0;
  if (registryOnly == 0) m_systemDataPath = path;
  return WriteText(HKEY_CURRENT_USER, nullptr, "SystemDataPathName", path) ? 1 : 0;
}

// With 0 it just returns the path in use. Otherwise the path waiting in the registry becomes the
// one in use; if none can be read, the current path stays and is returned.
std::string CVRLMMainteConsoleApp::GetSystemDataPath(int takeHandOver) {
  if (takeHandOver == 0) return m_systemDataPath;
  std::string slot;
  if (!ReadText(HKEY_CURRENT_USER, nullptr, "SystemDataPathName", slot)) return m_systemDataPath;
  m_systemDataPath = slot;
  WriteText(HKEY_CURRENT_USER, nullptr, "SystemDataPathName", slot);
  return slot;
}

std::string CVRLMMainteConsoleApp::GetSysOpenPath() const {
  std::string folder;
  if (!ReadText(HKEY_CURRENT_USER, nullptr, "SysOpenPathName", folder) || folder.empty()) return DocumentsFolder();
  return folder;
}

void CVRLMMainteConsoleApp::SaveSysOpenPath(const std::string& path) const {
  // Keeps the folder part only: "/data/site/a.dat" is saved as "/data/site". A name without a
  // slash has no folder, and the saved one stays.
  const auto cut = path.find_last_of('/');
  if (cut == std::string::npos) return;
  WriteText(HKEY_CURRENT_USER, nullptr, "SysOpenPathName", path.substr(0, cut));
}

// --- recent files ------------------------------------------------------------------------------------------

int CVRLMMainteConsoleApp::ReadRecentFiles(const char* levelKey, std::vector<std::string>& list) {
  list.clear();
  CClsRegistry r;
  if (r.Open(HKEY_CURRENT_USER, SubKey(levelKey), 0) != ERROR_SUCCESS) return 0;
  // Stops at the first value that does not exist but steps over empty ones, because
  // WriteRecentFiles fills unused places with empty strings.
  for (int i = 1; i <= 4; ++i) {
    std::string path;
    if (r.GetString("FileHistory" + std::to_string(i), path) != ERROR_SUCCESS) break;
    if (!path.empty()) list.push_back(path);
  }
  return 1;
}

int CVRLMMainteConsoleApp::WriteRecentFiles(int level) {
  // Every level but 1 selects the user's list here, so callers check for 1 or 2 beforehand.
  const std::vector<std::string>& list = level == 1 ? m_installerRecentFiles : m_userRecentFiles;
  CClsRegistry r;
  if (r.Open(HKEY_CURRENT_USER, SubKey(level == 1 ? "INSTALLER" : "USER"), 1) != ERROR_SUCCESS) return 0;
  int ok = 1;
  for (int i = 0; i < 4; ++i) {
    // All four values are written each time; with two files in the list, 3 and 4 become empty.
    // Otherwise a removed file would come back at the next start.
    const std::string value = i < static_cast<int>(list.size()) ? list[static_cast<size_t>(i)] : "";
    if (r.SetString("FileHistory" + std::to_string(i + 1), value) != ERROR_SUCCESS) ok = 0;
  }
  return ok;
}

// Level 3 and the initial level 0 have no list of their own and get nullptr.
const std::vector<std::string>* CVRLMMainteConsoleApp::GetLevelRecentFiles() const {
  if (m_level == 1) return &m_installerRecentFiles;
  if (m_level == 2) return &m_userRecentFiles;
  return nullptr;
}

// Moves or puts the path to the front and keeps at most four. With A B C D, adding C gives C A B
// D; adding E drops D and gives E A B C.
int CVRLMMainteConsoleApp::AddRecentFile(const std::string& path) {
  if (m_level != 1 && m_level != 2) return 0;
  std::vector<std::string>& list = m_level == 1 ? m_installerRecentFiles : m_userRecentFiles;
  std::erase(list, path);
  // Cut to three before the insertion, so that the new entry makes four. The old copy has to be
  // erased first, or a path already in the list would push out another one.
  if (list.size() > 3) list.resize(3);
  list.insert(list.begin(), path);
  SyncRecentFileMenu();
  return WriteRecentFiles(m_level);
}

// A path that is not in the list is no error: the menu and the registry are simply refreshed with
// the same content.
int CVRLMMainteConsoleApp::RemoveRecentFile(const std::string& path) {
  if (m_level != 1 && m_level != 2) return 0;
  std::vector<std::string>& list = m_level == 1 ? m_installerRecentFiles : m_userRecentFiles;
  const auto it = std::find(list.begin(), list.end(), path);
  if (it != list.end()) list.erase(it);
  SyncRecentFileMenu();
  return WriteRecentFiles(m_level);
}

// The level decides whose recent files are shown, so the menu follows at once; at level 3 it
// becomes empty.
int CVRLMMainteConsoleApp::SetLevel(int level) {
  if (level < 1 || level > 3) return 0;
  m_level = level;
  SyncRecentFileMenu();
  return 1;
}

void CVRLMMainteConsoleApp::SyncRecentFileMenu() {
  if (m_pRecentFileList == nullptr) return;
  m_pRecentFileList->Clear();
  if (const std::vector<std::string>* list = GetLevelRecentFiles()) {
    // Added from oldest to newest, because CRecentFileList puts each addition at the top; the
    // newest file thus ends up first in the menu.
    for (auto it = list->rbegin(); it != list->rend(); ++it) m_pRecentFileList->Add(*it);
  }
}

// --- modes ----------------------------------------------------------------------------------------------------

int CVRLMMainteConsoleApp::SetMode(int mode) {
  // Refused while no level has been set. Modes 1 and 2 empty the data and hide the side bar, 3 and
  // 4 keep the data and show it, and 5 to 7 are the online modes handled after the switch.
  if (m_level == 0 || mode < 1 || mode > 7) return 0;
  m_mode = mode;
  // Before the frame is ready the mode is only recorded, for example by the logon. CompleteStartUp
  // calls SetMode again with the recorded value once m_started is set, and the work below is done
  // then.
  if (m_started == 0) return 1;
  // Changed in memory only: the registry keeps its 4, since SetInstallMode is not used.
  if (m_installMode == 4) m_installMode = 1;
  CMainFrame* frame = GetMainFrame();
  // The data manager reports success with 1. When it fails, SetMode returns 0, but m_mode already
  // holds the new mode.
  auto reset = [this] { return m_dataManager->Reset() == 1; };
  auto bar = [frame](BOOL show) {
    if (frame != nullptr) frame->ShowSideBar(show);
  };
  auto status = [frame] {
    if (frame != nullptr) frame->UpdateStatusBar(1);
  };
  auto adjust = [frame] {
    if (frame != nullptr) frame->AdjustSideBarForPbxKind();
  };
  switch (mode) {
    case 1:
      m_pbxInfo.Reset();
      m_parts->ShowProgramList(FALSE);
      if (!reset()) return 0;
      bar(FALSE);
      status();
      return 1;
    case 2:
      m_pbxInfo.Reset();
      m_systemDataPath.clear();
      m_parts->ShowProgramList(FALSE);
      if (!reset()) return 0;
      adjust();
      bar(FALSE);
      status();
      return 1;
    case 3:
    case 4:
      bar(TRUE);
      status();
      if (mode == 3) m_systemDataPath.clear();
      adjust();
      m_parts->RebuildProgramList();
      return 1;
    default:
      break;
  }
  // Online.
  if (mode != 5) m_parts->ShowProgramList(FALSE);
  if (!reset()) return 0;
  bar(TRUE);
  status();
  if (mode == 6 && m_installMode == 1) {
    // Quick Setup, started automatically (entry mode 0); nothing when it runs already.
    int error = 0;
    int place = 0;
    const int result = m_parts->RunMaintenance(ID_CMD_QUICK_SETUP, 0, error, place);
    // Result 3 is a failed communication; `error` and `place`, filled by the wizard, tell the
    // frame what to report.
    if (result == 3) {
      if (frame != nullptr) frame->OnCommFailure(error, place);
      return 0;
    }
    // A wizard that set another mode (5 after its write, 2 after the country page gave up) has
    // had that mode's work done.
    if (result == kPartNotAvailable) return 0;
    // A changed m_mode means that the wizard called SetMode itself, so going on would repeat the
    // install check and the rebuild for a mode no longer in force.
    if (m_mode != 6) return 1;
  }
  RunInstallCheckOnConnect();
  adjust();
  m_parts->RebuildProgramList();
  return 1;
}

// Chooses the stage for the software install from the mode and install mode. In modes 5 and 6,
// install modes 2 and 5 pass their own number, 3 passes 2, and the rest run nothing and return 0.
// Mode 7 passes 3. Connection kind 3 needs no check and returns 1.
int CVRLMMainteConsoleApp::RunInstallCheckOnConnect() {
  if (m_connectionKind == 3) return 1;
  int stage = 0;
  if (m_mode == 5 || m_mode == 6) {
    if (m_installMode == 2 || m_installMode == 5) {
      stage = m_installMode;
    } else if (m_installMode == 3) {
      stage = 2;
    } else {
      return 0;
    }
  } else if (m_mode == 7) {
    stage = 3;
  } else {
    return 0;
  }
  int error = 0;
  int place = 0;
  const int result = m_parts->RunMaintenance(ID_CMD_SOFTWARE_INSTALL, static_cast<WPARAM>(stage), error, place);
  if (result == kPartNotAvailable) return 1;
  CMainFrame* frame = GetMainFrame();
  // Each result but 6 lets the frame show communication errors again.
  if (result != 6 && frame != nullptr) frame->SetCommErrorSuppressed(0);
  if (result != 2) return 1;
  // Result 2 ends the connection and takes the console to mode 2, unless no level is set. The mode
  // is set directly, because this function may itself be running inside SetMode.
  m_communication->DemandDisConnect(0, 1);
  if (m_level != 0) SetModeDirect2();
  return 0;
}

// Does the work of mode 2 for RunInstallCheckOnConnect, which has tested the level already. The
// frame is updated only if the data could be reset.
void CVRLMMainteConsoleApp::SetModeDirect2() {
  m_mode = 2;
  if (m_started == 0) return;
  if (m_installMode == 4) m_installMode = 1;
  m_pbxInfo.Reset();
  m_systemDataPath.clear();
  m_parts->ShowProgramList(FALSE);
  if (m_dataManager->Reset() == 1) {
    if (CMainFrame* frame = GetMainFrame()) {
      frame->AdjustSideBarForPbxKind();
      frame->ShowSideBar(FALSE);
      frame->UpdateStatusBar(1);
    }
  }
}

// Kinds 1 and 2 form one family. With `strict` 0, installed 1 accepts a found 2; with 1 it accepts
// only 1. Any other installed kind accepts only a found 0, and a `strict` beyond 0 and 1 accepts
// nothing.
int CVRLMMainteConsoleApp::IsPbxTypeCompatible(int installed, int found, int strict) {
  if (strict == 0) {
    if (installed == 1 || installed == 2) return found == 1 || found == 2 ? 1 : 0;
    return found == 0 ? 1 : 0;
  }
  if (strict == 1) {
    if (installed == 1 || installed == 2) return found == installed ? 1 : 0;
    return found == 0 ? 1 : 0;
  }
  return 0;
}

void CVRLMMainteConsoleApp::ApplyDataVersion(int redetect) {
  if (redetect == 1) m_dataVersion.Reset(0);
  const int version = m_dataVersion.GetCurrent();
  // Rebuilding empties the current store, so it is skipped while the version stays the same.
  // m_appliedVersion starts at 0, which lets the first call at start-up through for any nonzero
  // version.
  if (version == m_appliedVersion) return;
  m_appliedVersion = version;
  m_featureTable.Clear();
  // The store is emptied before its size table changes, so nothing laid out by the old sizes
  // remains. The program list comes last, when the features of the new version are in place.
  m_dataManager->GetCurrentStore().Clear();
  m_dataManager->GetCurrentStore().SelectSizeTable(version);
  m_featureTable.Build(version);
  m_parts->RebuildProgramList();
}

CDocument* CVRLMMainteConsoleApp::NewScreenDocument() {
  return m_pDocTemplate != nullptr ? m_pDocTemplate->OpenDocumentFile(nullptr) : nullptr;
}

// Opens nothing itself and always returns nullptr. In modes 2 to 4 it leaves the path in the
// registry slot and posts a message, so the main window opens the file later from its message
// loop; in other modes the request is dropped.
CDocument* CVRLMMainteConsoleApp::OpenDocumentFile(const char* pathName) {
  if (m_mode >= 2 && m_mode <= 4 && pathName != nullptr && *pathName != 0) {
    SetSystemDataPath(pathName, 1);
    if (m_pMainWnd != nullptr) m_pMainWnd->PostMessage(WM_OPEN_HANDOVER_FILE, 0, 0);
  }
  return nullptr;
}

// --- message box -----------------------------------------------------------------------------------------------

int CVRLMMainteConsoleApp::ShowMessage(int icon, int buttonSet, int defaultButton, const std::string& text,
                                       const std::string& code, int lines) {
  // With a hook set, no window appears and the hook's return value stands for the button pressed.
  if (m_messageHook) {
    SStoreMessage m;
    m.icon = icon;
    m.buttons = buttonSet;
    m.defaultButton = defaultButton;
    m.lines = lines;
    m.text = text;
    m.code = code;
    return m_messageHook(m, buttonSet);
  }
  CDlgMessageDialog box(m_pMainWnd);
  box.SetCaption(GetText(10001));
  box.SetStyle(icon, buttonSet, defaultButton);
  box.SetText(text);
  if (lines > 0) box.SetLineCount(lines);
  if (!code.empty()) box.SetCodedText(code);
  return static_cast<int>(box.DoModal());
}

// --- start-up --------------------------------------------------------------------------------------------------

BOOL CVRLMMainteConsoleApp::InitInstance() {
  if (m_settingsFailed != 0) {
    // An empty path means the load stopped before any language file could be found, so GetText
    // would have no text for the message without the built-in ones.
    if (m_languagePath.empty()) {
      m_textTable.SetBuiltInTexts();
      ShowMessage(16, 0, 0, GetText(10228), "012F6101");
    } else {
      ShowMessage(16, 0, 0, GetText(10228), "012F6102");
    }
    m_exitStatus = 1;
    return FALSE;
  }
  if (!m_arguments.empty()) m_commandLineFile = m_arguments.front();
  m_title = StringResource(IDS_CONSOLE_TITLE, "VR-LMD420 Maintenance Console");

  m_instance = std::make_unique<CSingleInstance>(kMutexName);
  if (!m_instance->Acquire()) {
    // A console runs already: it comes to the front and opens the file through its own Open.
    CSingleInstance::HandOver(kMutexName, m_commandLineFile);
    // Not an error: the exit status stays 0, as the running console takes over the file.
    m_instance.reset();
    return FALSE;
  }
  // Runs in the console that was there first. The path goes to the registry only, so the file in
  // use is not disturbed until the posted message is handled.
  m_instance->SetHandOverHandler([this](const std::string& file) {
    CWnd* main = m_pMainWnd;
    if (main == nullptr) return;
    if (main->IsIconic()) main->ShowWindow(SW_RESTORE);
    main->SetForegroundWindow();
    if (!file.empty()) {
      SetSystemDataPath(file, 1);
      main->PostMessage(WM_OPEN_HANDOVER_FILE, 0, 0);
    }
  });
  // With 0 the path is also taken as the one in use, before the logon dialog is shown.
  if (!m_commandLineFile.empty()) SetSystemDataPath(m_commandLineFile, 0);
  // Four places, the same number AddRecentFile keeps and the registry holds.
  m_pRecentFileList = new CRecentFileList(ID_FILE_MRU_FILE1, 4);
  if (!CreateMainFrame()) {
    m_exitStatus = 1;
    return FALSE;
  }
  // Leaving the logon without OK is an ordinary end: the frame is destroyed, but the exit status
  // stays 0, unlike the failures before and after it.
  if (RunLogon() != IDOK) {
    m_pMainWnd->DestroyWindow();
    m_pMainWnd = nullptr;
    return FALSE;
  }
  if (!CompleteStartUp()) {
    // The pointer is tested because CompleteStartUp also fails when there is no main frame.
    if (m_pMainWnd != nullptr) m_pMainWnd->DestroyWindow();
    m_pMainWnd = nullptr;
    m_exitStatus = 1;
    return FALSE;
  }
  return TRUE;
}

BOOL CVRLMMainteConsoleApp::CreateMainFrame() {
  // Made only once, so a second call does not register the same template again.
  if (m_pDocTemplate == nullptr) {
    m_pDocTemplate = new CMultiDocTemplate(129, RUNTIME_CLASS(CVRLMMainteConsoleDoc), RUNTIME_CLASS(CChildFrame),
                                           RUNTIME_CLASS(CViewFormBase));
    AddDocTemplate(m_pDocTemplate);
  }
  auto* frame = new CMainFrame;
  if (!frame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE)) {
    delete frame;
    return FALSE;
  }
  m_pMainWnd = frame;
  frame->SetProp(m_title.c_str(), static_cast<HANDLE>(1));
  if (m_pRecentFileList != nullptr) m_pRecentFileList->Clear();
  return TRUE;
}

BOOL CVRLMMainteConsoleApp::CompleteStartUp() {
  CMainFrame* frame = GetMainFrame();
  if (frame == nullptr) return FALSE;
  if (!frame->CreateBars()) return FALSE;
  ApplyDataVersion(0);
  // Has to be set before SetMode below, which otherwise would only record the mode and leave the
  // bars, data and program list alone.
  m_started = 1;
  frame->InitSideBar();
  frame->RebuildMenuBar();
  frame->SetWindowText(GetText(10001));
  ApplyPlacement();
  frame->UpdateWindow();
  m_versionText = StringResource(IDS_VERSION_TEXT, "3.000");
  SetMode(m_mode);
  return TRUE;
}

int CVRLMMainteConsoleApp::RunLogon() {
  CDlgLogon logon(m_pMainWnd);
  // 1 when a file came with the command line, 0 otherwise.
  logon.SetOpenFileMode(m_commandLineFile.empty() ? 0 : 1);
  return static_cast<int>(logon.DoModal());
}

void CVRLMMainteConsoleApp::ApplyPlacement() {
  WINDOWPLACEMENT p;
  // A saved rectangle whose right or bottom edge is below 1 is not used; the window is then shown
  // where the system puts it.
  if (m_parts->ReadPlacement(1, p) && p.rcNormalPosition.right >= 1 && p.rcNormalPosition.bottom >= 1) {
    m_pMainWnd->SetWindowPlacement(&p);
    // A saved show command of 0 is SW_HIDE and would leave the console invisible, so SW_SHOW takes
    // its place.
    if (!m_pMainWnd->IsWindowVisible()) m_pMainWnd->ShowWindow(p.showCmd != 0 ? static_cast<int>(p.showCmd) : SW_SHOW);
  } else {
    m_pMainWnd->ShowWindow(SW_SHOW);
  }
}

int CVRLMMainteConsoleApp::ExitInstance() {
  // Gives up the single-instance claim before the base class cleans up; the reset in the
  // destructor then finds nothing left to do.
  m_instance.reset();
  return CWinApp::ExitInstance();
}
