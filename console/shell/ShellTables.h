// The main frame's tables, each described once: the enable rule of every command, the side
// menu and settings menu nodes (folder, screen, command, texts, image), the screen icons, the
// model texts of the status bar and the About box, and the hidden service keywords.
#pragma once

#include <span>
#include <string>

#include "platform/base/Types.h"

// What the enable rules look at.
struct SShellState {
  int mode = 1;            // application mode 1..7
  int level = 0;           // programmer level
  int model = 0;           // the installation's model/country index
  int pbxType = 1;         // the installation's PBX kind
  int connectionKind = 0;  // 0 none, 1 RS-232C, 2 USB, 3 modem
  int pbxModel = 0;        // model/country index of the connected PBX
  int screensOpen = 0;     // open settings screens
  int currentScreen = 0;   // screen id of the active one, 0 for none
};

// Enable rule of a command: 1 enabled, 0 disabled, -1 not ours (the platform's own rule, or
// left as it is).
int CommandEnableRule(UINT id, const SShellState& state);

// One node of the side menu bar and the settings menu: a folder (screenId 0) or a screen.
struct SShellNode {
  int node;            // 1100 .. 2400 folders, 1101 .. 2404 items
  int folder;          // the folder of an item; the node itself for a folder
  int screenId;        // 0 for a folder
  UINT command;        // settings menu command, 0 for a folder
  UINT menuText;       // label in the settings menu
  UINT sideText;       // label in the side menu bar (large icons)
  UINT sideTextSmall;  // label with small icons, 0 when the same
  int image;           // image index in the side bar's lists, -1 for a folder
};
std::span<const SShellNode> ShellNodes();
const SShellNode* FindShellNode(int node);

// The settings menu prefix ("&1." ...) of a node for the model/country index and PBX kind.
std::string MenuPrefixOf(int node, int model, int pbxType);
// The side bar's display number of a folder (1, 2, ... after the folders shown before it).
int SideFolderNumber(int folder, int pbxType);

// Side bar node to screen id (folder and item); -1 when the pair opens nothing.
int SideNodeToScreenId(int folder, int item);
// Settings menu command to screen id; 0 when the command is not a screen command.
int CommandToScreenId(UINT id);
// Icon resource of a screen (226 for a screen without its own).
UINT ScreenIconId(int screenId);
// Model/country texts: status bar (pane 2) and About box; 0 for an unknown index in the
// status bar, the first model's text in the About box.
UINT StatusModelText(int index);
UINT AboutModelText(int index);

// Hidden service keywords, in the order they are compared.
struct SHiddenKeyword {
  const char* setting;      // machine-wide value under the program key holding the keyword
  const char* defaultWord;  // the keyword when the setting is absent
  UINT message;             // 1001 .. 1007
  WPARAM wParam;
  bool notOverModem;        // posts nothing over a modem connection
};
std::span<const SHiddenKeyword> HiddenKeywords();
