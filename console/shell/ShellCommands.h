// Command ids of the main frame's menus, toolbar and accelerators (menu resource 128), its
// messages and timers, and the hidden service messages the About box posts.
#pragma once

#include "platform/base/MessageIds.h"
#include "platform/base/Types.h"

// File
constexpr UINT ID_CMD_NEW = 32815;
constexpr UINT ID_CMD_OPEN = 32816;
constexpr UINT ID_CMD_CLOSE = 32817;
constexpr UINT ID_CMD_SAVE = 32818;
constexpr UINT ID_CMD_SAVE_AS = 32819;
constexpr UINT ID_CMD_TRANSFER_TO_PBX = 32777;
constexpr UINT ID_CMD_TRANSFER_FROM_PBX = 32776;
constexpr UINT ID_CMD_PROGRAM_LIST = 32778;
constexpr UINT ID_CMD_PRINT = 32774;
constexpr UINT ID_CMD_PRINT_ALL = 32773;
constexpr UINT ID_CMD_PLATFORM_PRINT = 57607;
constexpr UINT ID_CMD_RECENT_FILE = 57616;
constexpr UINT ID_CMD_EXIT = 57665;
// Connect
constexpr UINT ID_CMD_CONNECT = 32786;
constexpr UINT ID_CMD_DISCONNECT = 32787;
constexpr UINT ID_CMD_PROFILE_SETUP = 32784;
// View
constexpr UINT ID_CMD_TOOLBAR = 59392;
constexpr UINT ID_CMD_LANGUAGE = 32789;
constexpr UINT ID_CMD_INSTALLER_LEVEL = 32791;
constexpr UINT ID_CMD_USER_LEVEL = 32892;
constexpr UINT ID_CMD_SCREEN_CUSTOMIZE = 32795;
// Utility
constexpr UINT ID_CMD_SOFTWARE_INSTALL = 32798;
constexpr UINT ID_CMD_QUICK_SETUP = 32799;
constexpr UINT ID_CMD_RESET_NORMAL = 32812;
constexpr UINT ID_CMD_RESET_DEFAULT = 32813;
constexpr UINT ID_CMD_DATA_CLEAR = 32805;
constexpr UINT ID_CMD_OGM_CLEAR = 32806;
constexpr UINT ID_CMD_BV_INITIALIZE = 32807;
constexpr UINT ID_CMD_COUNTRY_SETTING = 32808;
// Window
constexpr UINT ID_CMD_ARRANGE = 57649;
constexpr UINT ID_CMD_CASCADE = 57650;
constexpr UINT ID_CMD_TILE = 57651;
constexpr UINT ID_CMD_TILE_VERT = 57652;
// Help
constexpr UINT ID_CMD_HELP = 32934;
constexpr UINT ID_CMD_ABOUT = 57664;
// Settings screens: 32829 .. 32871 and 32936 .. 32939.
constexpr UINT ID_CMD_SCREEN_FIRST = 32829;
constexpr UINT ID_CMD_SCREEN_LAST = 32871;
constexpr UINT ID_CMD_SCREEN2_FIRST = 32936;
constexpr UINT ID_CMD_SCREEN2_LAST = 32939;
// The side bar's icon-size commands (its popup menu).
constexpr UINT ID_CMD_LARGE_ICONS = 32771;
constexpr UINT ID_CMD_SMALL_ICONS = 32772;

// Messages of the main frame.
constexpr UINT WM_OPEN_HANDOVER_FILE = WM_USER + 600;
constexpr UINT WM_SIDEBAR_SMALLICONS = WM_USER + 601;
constexpr UINT WM_SIDEBAR_LARGEICONS = WM_USER + 602;
// Hidden service messages (the About box's keywords).
constexpr UINT WM_HIDDEN_SET_MODEL = 1001;
constexpr UINT WM_HIDDEN_INSTALL = 1002;
constexpr UINT WM_HIDDEN_TRACE = 1003;
constexpr UINT WM_HIDDEN_MEMORY = 1004;
constexpr UINT WM_HIDDEN_ADD_INFO = 1005;
constexpr UINT WM_HIDDEN_PROGRAM = 1006;
constexpr UINT WM_HIDDEN_PBX_INFO = 1007;

// Timers of the main frame: the failure's clean-up, its retry while registered dialogs end,
// and the end of a session.
constexpr UINT_PTR TIMER_FAILURE_CLEANUP = 825;
constexpr UINT_PTR TIMER_FAILURE_RETRY = 826;
constexpr UINT_PTR TIMER_END_SESSION = 827;

// Resource ids.
constexpr UINT IDR_MAINFRAME = 128;
constexpr UINT IDR_SETTINGS_MENU = 219;
constexpr UINT IDD_SIDE_MENU_BAR = 133;
constexpr UINT IDD_ABOUTBOX = 100;
constexpr UINT IDS_CONSOLE_TITLE = 128;
constexpr UINT IDS_VERSION_TEXT = 130;
constexpr UINT IDB_SIDEBAR_LARGE = 134;
constexpr UINT IDB_SIDEBAR_SMALL = 135;

// Keys under which the main frame registers its modal dialogs with the window manager.
constexpr int kDialogKeyLanguage = 1;
constexpr int kDialogKeyConnect = 2;
constexpr int kDialogKeyInstall = 3;
constexpr int kDialogKeyService = 3003;
constexpr int kDialogKeyPbxInfo = 4215;

// Error places of the main frame's own commands.
constexpr int kPlaceTransferFromPbx = 0x6302;
constexpr int kPlaceTransferToPbx = 0x6303;
constexpr int kPlaceOgmClear = 0x6304;
constexpr int kPlaceBvInitialize = 0x6305;
