// The main frame's tables.
#include "console/shell/ShellTables.h"

#include <array>

#include "console/shell/ShellCommands.h"

namespace {

// Keeps the main frame's command rules, menu nodes, icons, model texts and hidden keywords as
// constant tables and answers questions about them by table lookup. A command id runs through the
// rule rows together with a snapshot of the shell's state and comes back as 1, 0 or -1. The node
// table ties node, menu command and screen id together in one row, so the conversions for the side
// bar and the settings menu read the same data. Nothing here changes at run time, so calls need no
// order and the returned pointers and spans stay valid.
bool Online(const SShellState& s) { return s.mode >= 5 && s.mode <= 7; }
// Being online is not enough for commands such as transfer, reset and clear: one open settings
// screen turns them off until it is closed.
bool OnlineIdle(const SShellState& s) { return Online(s) && s.screensOpen == 0; }

// Both ends of the range are inclusive, and first must not exceed last or the row never matches.
// That is why the transfer row runs from ID_CMD_TRANSFER_FROM_PBX (32776) to
// ID_CMD_TRANSFER_TO_PBX (32777).
struct SRule {
  UINT first;
  UINT last;
  // A plain function pointer, so the lambdas in the rows cannot capture anything and depend only
  // on the state passed in.
  int (*rule)(const SShellState&);
};

constexpr int On(bool b) { return b ? 1 : 0; }

// One row per command (or range of commands).
const SRule kRules[] = {
    {ID_CMD_NEW, ID_CMD_OPEN, [](const SShellState& s) { return On(s.mode >= 1 && s.mode <= 4); }},
    {ID_CMD_CLOSE, ID_CMD_SAVE_AS, [](const SShellState& s) { return On(s.mode == 1 || s.mode == 3 || s.mode == 4); }},
    {ID_CMD_TRANSFER_FROM_PBX, ID_CMD_TRANSFER_TO_PBX, [](const SShellState& s) { return On(OnlineIdle(s)); }},
    {ID_CMD_PROGRAM_LIST, ID_CMD_PROGRAM_LIST, [](const SShellState& s) { return On(s.mode != 2); }},
    {ID_CMD_PRINT, ID_CMD_PRINT, [](const SShellState& s) { return On(s.mode >= 3 && s.screensOpen > 0 && s.currentScreen != 101); }},
    {ID_CMD_PLATFORM_PRINT, ID_CMD_PLATFORM_PRINT, [](const SShellState& s) { return On(s.mode >= 3 && s.screensOpen > 0 && s.currentScreen != 101); }},
    {ID_CMD_PRINT_ALL, ID_CMD_PRINT_ALL, [](const SShellState& s) { return On(s.mode == 3 || s.mode == 4); }},
    {ID_CMD_EXIT, ID_CMD_EXIT, [](const SShellState&) { return 1; }},
    {ID_CMD_PROFILE_SETUP, ID_CMD_PROFILE_SETUP, [](const SShellState&) { return 1; }},
    {ID_CMD_INSTALLER_LEVEL, ID_CMD_INSTALLER_LEVEL, [](const SShellState&) { return 1; }},
    {ID_CMD_USER_LEVEL, ID_CMD_USER_LEVEL, [](const SShellState&) { return 1; }},
    {ID_CMD_CONNECT, ID_CMD_CONNECT, [](const SShellState& s) { return On(s.mode == 2); }},
    {ID_CMD_DISCONNECT, ID_CMD_DISCONNECT, [](const SShellState& s) { return On(Online(s)); }},
    {ID_CMD_LANGUAGE, ID_CMD_LANGUAGE, [](const SShellState& s) {
       return On(s.model != 1 && s.model != 8 && s.model != 9 && s.model != 10 && s.model != 14 && s.model != 21);
     }},
    {ID_CMD_SCREEN_CUSTOMIZE, ID_CMD_SCREEN_CUSTOMIZE, [](const SShellState& s) {
       // Level 1 enables and level 2 disables; another level, such as the default 0, gives -1, so
       // no decision is made here.
       return s.level == 1 ? 1 : s.level == 2 ? 0 : -1;
     }},
    {ID_CMD_SOFTWARE_INSTALL, ID_CMD_SOFTWARE_INSTALL, [](const SShellState& s) { return On(OnlineIdle(s) && s.connectionKind != 3); }},
    {ID_CMD_QUICK_SETUP, ID_CMD_QUICK_SETUP, [](const SShellState& s) { return On(OnlineIdle(s) && s.pbxModel == s.model); }},
    {ID_CMD_RESET_NORMAL, ID_CMD_RESET_DEFAULT, [](const SShellState& s) { return On(OnlineIdle(s)); }},
    {ID_CMD_DATA_CLEAR, ID_CMD_OGM_CLEAR, [](const SShellState& s) { return On(OnlineIdle(s)); }},
    {ID_CMD_BV_INITIALIZE, ID_CMD_BV_INITIALIZE, [](const SShellState& s) { return On(OnlineIdle(s) && s.pbxType != 2); }},
    {ID_CMD_COUNTRY_SETTING, ID_CMD_COUNTRY_SETTING, [](const SShellState& s) {
       // Looks at the model of the connected PBX, not at the installation's own in s.model.
       const bool model = s.pbxModel == 8 || s.pbxModel == 9 || s.pbxModel == 11 || s.pbxModel == 16;
       return On(model && OnlineIdle(s));
     }},
    {ID_CMD_ARRANGE, ID_CMD_TILE, [](const SShellState& s) { return On(s.mode >= 3 && s.screensOpen > 0); }},
    {ID_CMD_SCREEN_FIRST, ID_CMD_SCREEN_LAST, [](const SShellState& s) { return On(s.mode >= 3); }},
    {ID_CMD_SCREEN2_FIRST, ID_CMD_SCREEN2_LAST, [](const SShellState& s) { return On(s.mode >= 3); }},
};

// Folders carry their own text for the side bar and the menu; items follow in display order.
// Side bar images run in node order; 38 is kept for a folder this PBX family does not offer.
constexpr SShellNode kNodes[] = {
    {1100, 1100, 0, 0, 10026, 10127, 0, -1},
    {1101, 1100, 101, 32829, 10027, 10128, 10266, 0},
    {1102, 1100, 102, 32830, 10028, 10129, 0, 1},
    {1103, 1100, 103, 32831, 10029, 10130, 0, 2},
    {1104, 1100, 104, 32832, 10030, 10131, 0, 3},
    {1105, 1100, 105, 32833, 10031, 10132, 0, 4},
    {1106, 1100, 106, 32834, 10032, 10133, 0, 5},
    {1107, 1100, 107, 32835, 10033, 10134, 0, 6},
    {1108, 1100, 108, 32836, 10034, 10135, 0, 7},
    {1109, 1100, 109, 32837, 10035, 10136, 0, 8},
    {1110, 1100, 110, 32838, 10036, 10137, 0, 9},
    {1111, 1100, 111, 32839, 10037, 10138, 0, 10},
    {1200, 1200, 0, 0, 10038, 10139, 0, -1},
    {1201, 1200, 201, 32840, 10039, 10140, 0, 11},
    {1202, 1200, 202, 32841, 10040, 10141, 0, 12},
    {1203, 1200, 203, 32842, 10041, 10142, 0, 13},
    {1204, 1200, 204, 32843, 10042, 10143, 0, 14},
    {1205, 1200, 205, 32844, 10043, 10144, 0, 15},
    {1206, 1200, 206, 32845, 10044, 10145, 0, 16},
    {1300, 1300, 0, 0, 10045, 10146, 0, -1},
    {1301, 1300, 301, 32846, 10046, 10147, 0, 17},
    {1302, 1300, 302, 32847, 10047, 10148, 0, 18},
    {1303, 1300, 303, 32848, 10048, 10149, 0, 19},
    {1304, 1300, 304, 32849, 10049, 10150, 0, 20},
    {1305, 1300, 305, 32850, 10050, 10151, 0, 21},
    {1400, 1400, 0, 0, 10051, 10152, 0, -1},
    {1401, 1400, 401, 32851, 10052, 10153, 0, 22},
    {1500, 1500, 0, 0, 10053, 10154, 0, -1},
    {1501, 1500, 501, 32852, 10054, 10155, 0, 23},
    {1502, 1500, 502, 32853, 10055, 10156, 0, 24},
    {1503, 1500, 503, 32854, 10056, 10157, 0, 25},
    {1504, 1500, 504, 32855, 10057, 10158, 11321, 26},
    {1600, 1600, 0, 0, 10058, 10159, 0, -1},
    {1601, 1600, 601, 32856, 10059, 10160, 0, 27},
    {1602, 1600, 602, 32857, 10060, 10161, 0, 28},
    {1603, 1600, 603, 32858, 10061, 10162, 0, 29},
    {1700, 1700, 0, 0, 10062, 10163, 0, -1},
    {1701, 1700, 701, 32859, 10063, 10164, 0, 30},
    {1702, 1700, 702, 32860, 10064, 10165, 0, 31},
    {1703, 1700, 703, 32861, 10065, 10166, 0, 32},
    {1800, 1800, 0, 0, 10066, 10167, 0, -1},
    {1801, 1800, 801, 32862, 10067, 10168, 0, 33},
    {1900, 1900, 0, 0, 10068, 10169, 0, -1},
    {1901, 1900, 901, 32864, 10069, 10170, 11543, 34},
    {1902, 1900, 902, 32863, 10070, 10171, 0, 35},
    {2000, 2000, 0, 0, 10071, 10172, 0, -1},
    {2001, 2000, 1001, 32865, 10072, 10173, 0, 36},
    {2002, 2000, 1002, 32866, 10073, 10174, 0, 37},
    {2200, 2200, 0, 0, 10076, 10177, 0, -1},
    {2201, 2200, 1201, 32868, 10077, 10178, 0, 39},
    {2202, 2200, 1202, 32869, 10078, 10179, 0, 40},
    {2203, 2200, 1203, 32870, 10079, 10180, 0, 41},
    {2300, 2300, 0, 0, 10080, 10181, 0, -1},
    {2301, 2300, 1301, 32871, 10081, 10182, 0, 42},
    {2400, 2400, 0, 0, 10082, 10183, 0, -1},
    {2401, 2400, 1401, 32936, 10083, 10184, 0, 43},
    {2402, 2400, 1402, 32937, 10084, 10185, 0, 44},
    {2403, 2400, 1403, 32938, 10085, 10186, 0, 45},
    {2404, 2400, 1404, 32939, 10086, 10187, 11904, 46},
};

struct SIcon {
  int screenId;
  UINT icon;
};
// Icon ids do not follow the screen order throughout (303 has 246, 304 has 267, 305 has 266), so
// they are looked up rather than computed.
constexpr SIcon kIcons[] = {
    {101, 228},  {102, 227},  {103, 229},  {104, 231},  {105, 230},  {106, 232},  {107, 233},
    {108, 234},  {109, 235},  {110, 236},  {111, 237},  {201, 238},  {202, 239},  {203, 240},
    {204, 241},  {205, 242},  {206, 243},  {301, 244},  {302, 245},  {303, 246},  {304, 267},
    {305, 266},  {401, 247},  {501, 248},  {502, 249},  {503, 250},  {504, 226},  {601, 251},
    {602, 252},  {603, 253},  {701, 254},  {702, 255},  {703, 256},  {801, 257},  {901, 258},
    {902, 259},  {1001, 260}, {1002, 261}, {1201, 262}, {1202, 263}, {1203, 264}, {1301, 265},
    {1401, 284}, {1402, 285}, {1403, 286}, {1404, 287},
};

// The position is the model/country index, so the entries must not be sorted by text id: index 6
// holds 10205 and index 7 holds 10204. With one entry too few the array still compiles and ends in
// a 0.
constexpr std::array<UINT, 27> kStatusModels = {10194, 10195, 10196, 10197, 10198, 10203, 10205, 10204, 10201,
                                                10215, 10219, 10206, 10209, 10199, 10214, 10212, 10207, 10210,
                                                10211, 10220, 10213, 10217, 10218, 10221, 10222, 10223, 10224};
// Same index order as kStatusModels, each id being the status bar's plus 12327: index 6 pairs
// 10205 with 12532. A new model needs its entry at the same place in both.
constexpr std::array<UINT, 27> kAboutModels = {12521, 12522, 12523, 12524, 12525, 12530, 12532, 12531, 12528,
                                               12542, 12546, 12533, 12536, 12526, 12541, 12539, 12534, 12537,
                                               12538, 12547, 12540, 12544, 12545, 12548, 12549, 12550, 12551};

// The message numbers repeat the WM_HIDDEN_ constants of ShellCommands.h and have to change with
// them. Two rows post 1002 and differ in wParam, 0 or 1; they are also the two that are held back
// over a modem.
constexpr SHiddenKeyword kKeywords[] = {
    {"HiddenKeyHiddenProgram", "NOWIFA", 1006, 0, false},
    {"HiddenKeySetModel", "HEPTARG", 1001, 0, false},
    {"HiddenKeyAddInfo", "BRUMOZ", 1005, 0, false},
    {"HiddenKeyMemory", "TANDEL", 1004, 0, false},
    {"HiddenKeyTrace", "VOSKA", 1003, 0, false},
    {"HiddenKeyBootInstall", "FENDRIX", 1002, 0, true},
    {"HiddenKeyRework", "LUMBAT", 1002, 1, true},
    {"HiddenKeyPbxInfo", "QWZORN", 1007, 0, false},
};

}  // namespace

int CommandEnableRule(UINT id, const SShellState& state) {
  for (const SRule& r : kRules) {
    // The first matching row decides, so a special case inside an existing range has to stand
    // before that range.
    if (id >= r.first && id <= r.last) return r.rule(state);
  }
  // Commands without a row end here, for example ID_CMD_HELP and ID_CMD_ABOUT.
  return -1;
}

std::span<const SShellNode> ShellNodes() { return kNodes; }

// Finds folders and items alike; callers tell them apart by screenId, which is 0 for a folder.
const SShellNode* FindShellNode(int node) {
  for (const SShellNode& n : kNodes) {
    if (n.node == node) return &n;
  }
  return nullptr;
}

// The character after the ampersand is the menu's access key, so a number above 9 becomes a single
// letter: 11 gives "&b.".
std::string MenuPrefixOf(int node, int model, int pbxType) {
  static constexpr const char* kDigits = "0123456789abcdefghij";
  // Clamped to 0 .. 19 because kDigits has 20 characters; a larger number would read past them.
  auto prefix = [](int n) { return std::string("&") + kDigits[n < 0 ? 0 : n > 19 ? 19 : n] + "."; };
  const SShellNode* n = FindShellNode(node);
  if (n == nullptr) return "";
  if (n->screenId != 0) {
    // Items count within their group; 1305 shares "&4." with 1304 (they are model variants).
    if (node == 1305) return prefix(4);
    // Item 1203 of folder 1200 gives 3 and "&3."; item 1111 of folder 1100 gives 11 and "&b.".
    return prefix(node - n->folder);
  }
  const bool m1 = model == 1;
  // FillSideBar leaves out folder 2000 for PBX kind 2; the menu numbers of the folders after it
  // move up by one in the same way.
  const int k2 = pbxType == 2 ? 1 : 0;
  switch (node) {
    case 1700: return prefix(m1 ? 6 : 7);
    case 1800: return prefix(8);
    case 1900: return prefix(m1 ? 7 : 9);
    case 2000: return prefix(m1 ? 8 : 10);
    // Model 1 has fixed numbers here and ignores the PBX kind. For the others 2200 gets 11, or 10
    // with kind 2, shown as "&b." or "&a.".
    case 2200: return prefix(m1 ? 9 : 11 - k2);
    case 2300: return prefix(m1 ? 10 : 12 - k2);
    case 2400: return prefix(m1 ? 11 : 13 - k2);
    // Folders 1100 to 1600 take their number straight from the node: 1400 / 100 - 10 = 4.
    default: return prefix(node / 100 - 10);
  }
}

// Yields a plain decimal number for the label and, unlike MenuPrefixOf, does not depend on the
// model.
int SideFolderNumber(int folder, int pbxType) {
  if (folder <= 2000) return folder / 100 - 10;
  // The table has no folder 2100, so counting starts afresh at 2200. Folder 2400 gets 11 + 2 = 13,
  // or 10 + 2 = 12 with PBX kind 2, where folder 2000 is not shown.
  const int base = pbxType == 2 ? 10 : 11;
  return base + (folder - 2200) / 100;
}

int SideNodeToScreenId(int folder, int item) {
  const SShellNode* n = FindShellNode(item);
  // The item must belong to the given folder: 1100 with 1102 gives screen 102, while 1200 with
  // 1102 gives -1. A folder node passed as the item is refused as well.
  if (n == nullptr || n->screenId == 0 || n->folder != folder) return -1;
  return n->screenId;
}

int CommandToScreenId(UINT id) {
  // This id lies inside the range of screen commands that CommandEnableRule enables, but no node
  // carries it, so the search below would return 0.
  if (id == 32867) return 1101;  // listed without a menu item or a view
  for (const SShellNode& n : kNodes) {
    if (n.command != 0 && n.command == id) return n.screenId;
  }
  return 0;
}

UINT ScreenIconId(int screenId) {
  for (const SIcon& i : kIcons) {
    if (i.screenId == screenId) return i.icon;
  }
  // 226 is also the icon of screen 504, so the result does not tell whether the screen was found.
  return 226;
}

UINT StatusModelText(int index) {
  // The lower bound is tested before the cast, because a negative index would turn into a huge
  // size_t.
  return index >= 0 && index < static_cast<int>(kStatusModels.size()) ? kStatusModels[static_cast<size_t>(index)] : 0;
}

UINT AboutModelText(int index) {
  // The fallback repeats the first entry of kAboutModels and has to follow it if that entry
  // changes.
  return index >= 0 && index < static_cast<int>(kAboutModels.size()) ? kAboutModels[static_cast<size_t>(index)] : 12521;
}

std::span<const SHiddenKeyword> HiddenKeywords() { return kKeywords; }
