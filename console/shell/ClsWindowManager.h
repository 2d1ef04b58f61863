// The console's registry of open windows: settings screens by screen id, modal dialogs by the
// key of whoever opened them (or anonymously by serial number); the current screen and help id;
// the names of the screen ids in the screen files; display scaling of layout lengths; window
// placements and grid column widths in ScreenInfo.ini; the help table of Screenhelp.ini.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/Types.h"
#include "platform/ui/Wnd.h"

class CClsWindowManager {
 public:
  // Reads the display's dpi (LOGPIXELSX) once.
  CClsWindowManager();
  // With a given dpi (tests, and displays the layer cannot ask).
  explicit CClsWindowManager(unsigned int dpi);
  ~CClsWindowManager();
  CClsWindowManager(const CClsWindowManager&) = delete;
  CClsWindowManager& operator=(const CClsWindowManager&) = delete;

  // Where the files live: ScreenInfo.ini (full path) and the help folder of the language.
  void SetScreenInfoPath(const std::string& path) { m_screenInfoPath = path; }
  const std::string& GetScreenInfoPath() const { return m_screenInfoPath; }
  void SetHelpFolder(const std::string& folder) { m_helpFolder = folder; }

  // --- screens (an id already registered keeps its first view)
  void RegisterScreen(int screenId, HWND view);
  void UnregisterScreen(int screenId);
  HWND FindScreen(int screenId) const;
  // Both lists in registry order; returns the count.
  int GetOpenScreens(std::vector<int>& ids, std::vector<HWND>& views) const;
  void SetCurrentScreen(int screenId, HWND view);
  // 1 with both when a screen is current, else 0 with 0 and 0.
  int GetCurrentScreen(int& screenId, HWND& view) const;
  void ClearCurrentScreen(int screenId);

  // --- dialogs
  // Key not 0: under the key (a key registered already keeps its first dialog), returns 0.
  // Key 0: under the next serial number, which it returns.
  int RegisterDialog(int key, HWND dialog);
  void UnregisterDialog(int key, int serial);
  // The keyed dialogs with their keys, then the anonymous ones with key 0; returns the count.
  int GetOpenDialogs(std::vector<int>& keys, std::vector<HWND>& dialogs) const;

  // --- help
  void SetHelpId(int helpId) { m_currentHelpId = helpId; }
  int GetHelpId() const { return m_currentHelpId; }
  // 0 read; 2 when the file cannot be opened (the table stays as it was).
  int LoadScreenHelp(const std::string& path);
  // Full path of the page of a help id (0: the current one), or empty; an empty table is
  // loaded first from the help folder.
  std::string GetHelpFile(int helpId);
  std::string GetMainHelpFile() { return GetHelpFile(1); }

  // --- names and scaling
  // The name of an id in the screen files; empty for an id without a name.
  static std::string GetIdName(int id);
  unsigned int GetDpi() const { return m_dpi; }
  // length x dpi / 96, rounded (the window layer's UiScaleAt); unchanged at 96 dpi.
  int Scale(int length) const;
  RECT ScaleRect(int left, int top, int right, int bottom) const;
  RECT ScaleRect(const RECT& r) const { return ScaleRect(r.left, r.top, r.right, r.bottom); }

  // --- ScreenInfo.ini
  void SaveWindowPlacement(const WINDOWPLACEMENT& placement, int id);
  void LoadWindowPlacement(WINDOWPLACEMENT& placement, int id) const;
  // extra1 < 0: no extra fields written.
  void WriteGridInfo(const std::vector<int>& widths, int gridIndex, int screenId, int extra1, int extra2);
  // The extras are left as they were when the line has none.
  void ReadGridInfo(std::vector<int>& widths, int gridIndex, int screenId, int& extra1, int& extra2) const;
  void SaveGridColumnWidths(const std::vector<int>& widths, int gridIndex, int screenId) {
    WriteGridInfo(widths, gridIndex, screenId, -1, 0);
  }
  void LoadGridColumnWidths(std::vector<int>& widths, int gridIndex, int screenId) const {
    int a = 0, b = 0;
    ReadGridInfo(widths, gridIndex, screenId, a, b);
  }

 private:
  // A map with the enumeration order of the class library's hash maps: 17 buckets, key / 16
  // modulo 17, each bucket newest first. Other parts rely on this order (commit and close order).
  template <class V>
  class COrderedMap {
   public:
    bool Contains(int key) const;
    V Find(int key) const;
    void Add(int key, V value);  // the caller checks for an existing key
    bool Remove(int key);
    void Clear();
    std::vector<std::pair<int, V>> Entries() const;
    bool Empty() const;
   private:
    static std::size_t Bucket(int key);
    std::vector<std::pair<int, V>> m_buckets[17];
  };

  std::string ReadIni(const std::string& section, const std::string& key) const;
  void WriteIni(const std::string& section, const std::string& key, const std::string& value);

  COrderedMap<HWND> m_screens;
  COrderedMap<HWND> m_dialogs;
  COrderedMap<HWND> m_anonymous;
  int m_lastSerial = 0;
  std::map<int, std::string> m_helpFiles;
  int m_currentScreenId = 0;
  HWND m_currentView = 0;
  int m_currentHelpId = 0;
  unsigned int m_dpi = 96;
  std::string m_screenInfoPath;
  std::string m_helpFolder;
};
