// What the CO line screens share: the CO lines they edit (the PBX keeps eight, the screens show
// the first three and keep the others as read), the copy dialog that copies the line shown to
// chosen lines, and the item ids of the lines' settings.
#pragma once

#include "console/shell/DlgCopyTo.h"
#include "console/shell/JackLabels.h"
#include "platform/base/Types.h"

namespace coline {

constexpr int kLines = 3;          // lines shown and edited
constexpr int kLineRecords = 8;    // lines an item holds
constexpr UINT kLineEntry = 10241;  // a line's entry in the line list ("%d")

// The copy dialog (template 192): the lines other than the one shown, several chosen; OK asks
// before the copy. The screen gives its caption, its prompt and what it says when done.
inline constexpr SCopyToShape kCopyShape = {.templateId = 192,
                                            .prompt = 1155,
                                            .targetList = 1156,
                                            .okText = 11269,
                                            .cancelText = 11270,
                                            .question = 11271};
constexpr UINT kCopyLineEntry = 11268;  // a target line ("CO %d")

// Per line and extension slot: 8 lines of 24 words, word (line x 24 + slot).
constexpr int kSlots = 24;
constexpr int kSlotLineBytes = 4 * kSlots;

// Incoming and outgoing (screen 302).
constexpr DWORD kItemOutgoing1 = 0x10000195;
constexpr DWORD kItemOutgoing2 = 0x10000196;
constexpr DWORD kItemOutgoing3 = 0x10000197;
constexpr DWORD kItemRing1 = 0x10000198;
constexpr DWORD kItemRing2 = 0x10000199;
constexpr DWORD kItemRing3 = 0x1000019A;
constexpr DWORD kItemDelay1 = 0x1000019B;
constexpr DWORD kItemDelay2 = 0x1000019C;
constexpr DWORD kItemDelay3 = 0x1000019D;

// Line mode (screen 301): per line a record of the kind and its destination, in each of 3 modes.
constexpr DWORD kItemModeA = 0x1000019E;
constexpr DWORD kItemModeB = 0x1000019F;
constexpr DWORD kItemModeC = 0x100001A0;

// Detail (screen 303): one word per line each, except the host access codes.
constexpr DWORD kItemConnection = 0x10000190;
constexpr DWORD kItemDialMode = 0x10000191;
constexpr DWORD kItemPulseSpeed = 0x10000192;
constexpr DWORD kItemHostCodes = 0x10000193;  // 8 lines of 8 slots of 4 bytes
constexpr DWORD kItemPauseTime = 0x10000194;  // stored 1-based
constexpr DWORD kItemDisconnect = 0x100001A1;
constexpr DWORD kItemFlashTime = 0x100001A2;
constexpr DWORD kItemReverse = 0x100001A3;
constexpr DWORD kItemCpcTime = 0x100001A4;
constexpr DWORD kItemCpcOutgoing = 0x100001A5;
constexpr DWORD kItemCallerIdType = 0x100001A6;
constexpr DWORD kItemDtmfTime = 0x100001A7;
constexpr DWORD kItemRingTone = 0x100001A8;
constexpr DWORD kItemPayTone = 0x100001A9;

// DRD (screen 304).
constexpr DWORD kItemDrd = 0x100001AA;
constexpr DWORD kItemDrd2A = 0x100001AB;
constexpr DWORD kItemDrd2B = 0x100001AC;
constexpr DWORD kItemDrd2C = 0x100001AD;
constexpr DWORD kItemDrd3A = 0x100001AE;
constexpr DWORD kItemDrd3B = 0x100001AF;
constexpr DWORD kItemDrd3C = 0x100001B0;
constexpr DWORD kItemDrd2Ring = 0x100001B1;
constexpr DWORD kItemDrd3Ring = 0x100001B2;

// Local carrier-based voice mail (screen 305).
constexpr DWORD kItemVmSignal = 0x100001B3;
constexpr DWORD kItemVmAccess = 0x100001B4;  // 8 lines of a 32-byte dial string
constexpr DWORD kItemVmExtensions = 0x100001B5;
constexpr int kAccessDialBytes = 32;

}  // namespace coline
