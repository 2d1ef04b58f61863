// Parser of the console's resource scripts (console/res/*.rc) and the resource set loaded from
// them once at start-up: dialog templates, menus, accelerators, string tables and the image
// files of icons, bitmaps, cursors and animation clips by resource number.
//
// Script language (the subset the console uses):
//   #define NAME number            names usable wherever a number is
//   id DIALOG | DIALOGEX x, y, cx, cy [, helpId]
//     STYLE/EXSTYLE expr, CAPTION "text", FONT points, "face"[, weight, italic, charset],
//     MENU id, CLASS "name"
//   BEGIN ... END (or { ... }) with the control statements
//     CONTROL "text", id, "class", style, x, y, cx, cy [, exstyle]
//     PUSHBUTTON DEFPUSHBUTTON LTEXT RTEXT CTEXT CHECKBOX AUTOCHECKBOX RADIOBUTTON
//     AUTORADIOBUTTON GROUPBOX STATE3 AUTO3STATE "text", id, x, y, cx, cy [, style [, exstyle]]
//     EDITTEXT COMBOBOX LISTBOX SCROLLBAR id, x, y, cx, cy [, style [, exstyle]]
//     ICON iconId, id, x, y [, cx, cy [, style [, exstyle]]]
//   id MENU / MENUEX: POPUP "text" BEGIN ... END, MENUITEM "text", id [, GRAYED|CHECKED|...],
//     MENUITEM SEPARATOR
//   id ACCELERATORS: "key", id [, VIRTKEY, CONTROL, SHIFT, ALT, ASCII]  (key "^C" for Ctrl+C,
//     VK_F1 etc. for virtual keys)
//   STRINGTABLE BEGIN id, "text" ... END
//   id ICON|BITMAP|CURSOR|ANIMATION "relative/path.png" (inside the script's folder)
//   id TOOLBAR cx, cy BEGIN BUTTON id / SEPARATOR ... END
// Style expressions: names and numbers joined by |, with NOT name to remove a bit. Strings take
// "" for a quote and \n, \t, \\ escapes. Line comments // and block comments are skipped.
// Scripts are outside input: every error names file and line and the statement is skipped.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/base/Types.h"

struct DialogControl {
  std::string statement;  // PUSHBUTTON, CONTROL, ...
  std::string className;  // "Button", "Static", "Edit", "ComboBox", "ListBox", "ScrollBar", or the CONTROL class
  std::string text;       // 8-bit; for ICON the icon's resource number as text
  int id = -1;
  int x = 0;
  int y = 0;
  int cx = 0;
  int cy = 0;
  DWORD style = 0;
  DWORD exStyle = 0;
};

struct DialogTemplate {
  UINT id = 0;
  bool extended = false;
  int x = 0;
  int y = 0;
  int cx = 0;
  int cy = 0;
  DWORD style = 0;
  DWORD exStyle = 0;
  std::string caption;
  std::string fontFace = "MS Sans Serif";
  int fontPoint = 8;
  int fontWeight = 400;
  bool fontItalic = false;
  UINT menuId = 0;
  std::string className;
  std::vector<DialogControl> controls;
  std::string sourceFile;
  int sourceLine = 0;

  const DialogControl* FindControl(int controlId) const;
};

struct MenuItemTemplate {
  std::string text;
  UINT id = 0;
  UINT flags = 0;  // MF_ bits: MF_POPUP, MF_SEPARATOR, MF_GRAYED, MF_CHECKED, ...
  std::vector<MenuItemTemplate> children;
};

struct MenuTemplate {
  UINT id = 0;
  std::vector<MenuItemTemplate> items;
};

constexpr BYTE FVIRTKEY = 0x01;
constexpr BYTE FSHIFT = 0x04;
constexpr BYTE FCONTROL = 0x08;
constexpr BYTE FALT = 0x10;

struct AcceleratorEntry {
  UINT key = 0;  // a VK code with FVIRTKEY, else a character
  UINT id = 0;
  BYTE flags = 0;
};

struct AcceleratorTable {
  UINT id = 0;
  std::vector<AcceleratorEntry> entries;
};

enum class ImageKind { Icon, Bitmap, Cursor, Animation };

class CResourceScript {
 public:
  // Parses one script text; baseDir resolves the image paths. FALSE when anything failed
  // (what parsed is kept; Errors() says what did not).
  BOOL ParseText(const std::string& text, const std::string& fileName, const std::string& baseDir);
  BOOL ParseFile(const std::string& path);
  // Loads every *.rc of a folder in name order; returns the number of scripts. A script's
  // statements are read when one of its resources is first looked up (a start needs a few of
  // them); what a lookup, DialogIds or Errors gives is as if all had been read at once.
  int LoadFolder(const std::string& folder);
  void Clear();

  const DialogTemplate* FindDialog(UINT id) const;
  const MenuTemplate* FindMenu(UINT id) const;
  const AcceleratorTable* FindAccelerators(UINT id) const;
  const std::string* FindString(UINT id) const;
  // The full path of an image file, or nullptr.
  const std::string* FindImage(ImageKind kind, UINT id) const;
  // TOOLBAR id width, height: the button ids in order, 0 for a separator.
  const std::vector<UINT>* FindToolbar(UINT id, SIZE* buttonSize = nullptr) const;
  std::vector<UINT> DialogIds() const;
  const std::vector<std::string>& Errors() const;
  // The value of a #define name; FALSE when unknown.
  BOOL LookupName(const std::string& name, long& value) const;

 private:
  std::map<UINT, DialogTemplate> m_dialogs;
  std::map<UINT, MenuTemplate> m_menus;
  std::map<UINT, AcceleratorTable> m_accelerators;
  std::map<UINT, std::string> m_strings;
  std::map<std::pair<int, UINT>, std::string> m_images;
  std::map<UINT, std::pair<SIZE, std::vector<UINT>>> m_toolbars;
  std::map<std::string, long> m_defines;
  std::vector<std::string> m_errors;
  friend class ResourceParser;

  // Scripts of LoadFolder whose statements are read when one of their resources is first
  // asked for. A script is read at once when it has directives, a string table, statements the quick
  // index does not know, or a resource another script has too (so that the order in which the
  // scripts are read never decides which one is kept).
  struct SPendingScript {
    std::string path;
    std::string text;
    std::string dir;
  };
  void ReadPending(int kind, UINT id) const;  // the pending script that holds the resource
  void ReadAllPending() const;
  void ReadPendingScript(size_t index);
  std::vector<SPendingScript> m_pending;               // emptied as they are read
  std::map<std::pair<int, UINT>, size_t> m_pendingIndex;  // resource -> pending script
  mutable std::mutex m_pendingLock;
};

// The program's resources. LoadResourceFolder loads every *.rc of the folder (given by the
// program; tests use $VRLM_SOURCE_DIR/console/res) once, each script read when first needed;
// later calls add to the set.
CResourceScript& AppResources();
int LoadResourceFolder(const std::string& folder);
