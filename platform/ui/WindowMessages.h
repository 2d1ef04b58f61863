// Window messages and control messages of the window layer beyond the base layer's list
// (platform/base/MessageIds.h), with the original platform's numbers.
#pragma once

#include "platform/base/MessageIds.h"
#include "platform/base/MessageQueue.h"
#include "platform/base/Types.h"

using HMENU = std::uintptr_t;

// Message maps and DefWindowProc compare these numbers as plain integers, so two names with one
// value would be one message to them.
constexpr UINT WM_SETREDRAW = 0x000B;
constexpr UINT WM_SYSCOLORCHANGE = 0x0015;
constexpr UINT WM_ACTIVATEAPP = 0x001C;
constexpr UINT WM_CANCELMODE = 0x001F;
constexpr UINT WM_NCCREATE = 0x0081;
constexpr UINT WM_NCDESTROY = 0x0082;
constexpr UINT WM_MBUTTONDOWN = 0x0207;
constexpr UINT WM_MBUTTONUP = 0x0208;
constexpr UINT WM_MBUTTONDBLCLK = 0x0209;
// ReleaseCapture sends it to the window that had the mouse, after the grab has ended.
constexpr UINT WM_CAPTURECHANGED = 0x0215;
constexpr UINT WM_MDITILE = 0x0226;
constexpr UINT WM_MDICASCADE = 0x0227;
constexpr UINT WM_MDIICONARRANGE = 0x0228;
// CWnd::DrawMenuBar sends it with the CMenu pointer in lParam, for a frame to show.
constexpr UINT WM_MDISETMENU = 0x0230;
constexpr UINT WM_DROPFILES = 0x0233;
// Sent for Qt's Leave event; no request for tracking has to come first.
constexpr UINT WM_MOUSELEAVE = 0x02A3;
constexpr UINT WM_IDLEUPDATECMDUI = 0x0363;  // the class library's "update the bars" message
constexpr UINT WM_COMMANDHELP = 0x0365;
constexpr UINT WM_KICKIDLE = 0x036A;

// Extra control messages.
constexpr UINT EM_SETPASSWORDCHAR = 0x00CC;
constexpr UINT EM_GETLIMITTEXT = 0x00D5;
constexpr UINT BM_GETIMAGE = 0x00F6;
constexpr UINT BM_SETIMAGE = 0x00F7;
constexpr UINT DTM_GETRANGE = DTM_FIRST + 3;
constexpr UINT DTM_SETRANGE = DTM_FIRST + 4;
// The up-down and progress numbers lie in the range that each control class uses for itself, so a
// value has its meaning only together with the kind of control it goes to.
constexpr UINT UDM_SETRANGE = 0x0465;
constexpr UINT UDM_GETPOS = 0x0468;
constexpr UINT UDM_SETPOS = 0x0467;
constexpr UINT UDM_SETBUDDY = 0x0469;
constexpr UINT UDM_GETPOS32 = 0x0472;  // lParam: BOOL* error, or 0
constexpr UINT PBM_SETRANGE = 0x0401;
constexpr UINT PBM_SETPOS = 0x0402;
constexpr UINT PBM_DELTAPOS = 0x0403;
constexpr UINT PBM_SETSTEP = 0x0404;
constexpr UINT PBM_STEPIT = 0x0405;
constexpr UINT STM_SETICON = 0x0170;
constexpr UINT STM_GETICON = 0x0171;
constexpr UINT STM_SETIMAGE = 0x0172;
constexpr UINT STM_GETIMAGE = 0x0173;

// WM_SETICON / WM_GETICON kinds.
constexpr WPARAM ICON_SMALL = 0;
// CWnd tests for this value alone and takes any other kind as the small icon.
constexpr WPARAM ICON_BIG = 1;

// WM_ACTIVATE / WM_SIZE parameters.
constexpr UINT WA_INACTIVE = 0;
constexpr UINT WA_ACTIVE = 1;
// The event bridge reports activation as WA_ACTIVE even after a click, so handlers do best to
// compare with WA_INACTIVE.
constexpr UINT WA_CLICKACTIVE = 2;
constexpr UINT SIZE_RESTORED = 0;
constexpr UINT SIZE_MINIMIZED = 1;
constexpr UINT SIZE_MAXIMIZED = 2;
