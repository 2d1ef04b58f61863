// The items of the extension screens, one name each: the per-extension items of the main, feature
// and PT personal screens (24 entries, entry i for jack i + 1) and the ones they share. The
// extension numbers and names that label their rows are the framework's (JackLabels.h).
#pragma once

#include "console/shell/JackLabels.h"

// Extension main: the seventeen settings in the order of the screen's item list and of the
// settings of its one-extension record; 96 bytes each.
constexpr int kExtMainSettings = 17;
inline constexpr DWORD kExtMainSettingItems[kExtMainSettings] = {
    0x1000025D, 0x1000025E, 0x1000025F, 0x10000260, 0x10000261, 0x10000262, 0x10000263, 0x10000264, 0x10000265,
    0x10000266, 0x10000267, 0x10000269, 0x1000026A, 0x1000026B, 0x1000026C, 0x100003C3, 0x10000272};

// Items several extension screens show.
constexpr DWORD kItemExtGroups = 0x10000258;    // the group of each jack (the group screen's)
constexpr DWORD kItemExtPassword = 0x10040006;  // 4 characters per jack (the PT personal screen's)
constexpr DWORD kItemRemoteLock = 0x10030011;   // per jack 1 or 0 (the feature screen's)
constexpr DWORD kItemAccessNine = 0x10000079;   // nonzero: "9" is the line access digit

// Extension feature.
constexpr DWORD kItemFeForward = 0x10030001;
constexpr DWORD kItemFePickupDeny = 0x10030004;
constexpr DWORD kItemFeWaitIntercom = 0x10030007;
constexpr DWORD kItemFeWaitOutside = 0x10030006;
constexpr DWORD kItemFeDataSecurity = 0x10030005;
constexpr DWORD kItemFeBusyOverride = 0x10030008;
constexpr DWORD kItemFeScreenPassword = 0x10030012;
constexpr DWORD kItemFeLogin = 0x1003000B;
constexpr DWORD kItemFeMessageLock = 0x10030000;
constexpr DWORD kItemFePagingDeny = 0x10030009;
constexpr DWORD kItemFeHotLine = 0x1003000F;
constexpr DWORD kItemFeRoomMonitor = 0x1003000A;
constexpr DWORD kItemFeReminder = 0x10030010;
constexpr DWORD kItemFeVoiceMail = 0x10030003;

// PT personal.
constexpr DWORD kItemPtLineOut = 0x10040001;
constexpr DWORD kItemPtLineIn = 0x10040002;
constexpr DWORD kItemPtRinging = 0x10040003;  // eight 32-bit values per jack: CO n is value n - 1
constexpr DWORD kItemPtIntercomAlert = 0x10040004;
constexpr DWORD kItemPtWaitingTone = 0x10040005;
constexpr DWORD kItemPtScreening = 0x10040000;

// The model/country index whose PBX has no voice mail: its buttons and keys offer no voice mail kinds.
constexpr int kModelWithoutVoiceMail = 14;
