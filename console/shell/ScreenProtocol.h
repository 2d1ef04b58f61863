// The screen protocol: the messages between the screen manager, the child frames and the
// settings views, and the notifications that the console's grids send their screens.
#pragma once

#include "console/core/ui/ButtonEX.h"
#include "console/core/ui/TabCtrlEx.h"
#include "platform/base/MessageIds.h"

// Posted by the placeholder view to its frame: build the pending screen.
constexpr UINT WM_SCREEN_CREATEVIEW = WM_USER + 300;
// Posted to every open screen: wParam item id, lParam the sender's value, passed on unchanged.
constexpr UINT WM_SCREEN_ITEMCHANGED = WM_USER + 301;
// Posted to every open screen after a change of language.
constexpr UINT WM_SCREEN_RELOADTEXTS = WM_USER + 302;
// Posted to an open screen that is opened again: wParam the control to focus (-1: the pending one).
constexpr UINT WM_SCREEN_ACTIVATE = WM_USER + 303;
// Sent: wParam 1 OK, 2 Apply. Answer 0 committed, nonzero refused (the screen told the user why).
constexpr UINT WM_SCREEN_COMMIT = WM_USER + 304;
// Sent to the speed dial screen only: wParam the tab.
constexpr UINT WM_SCREEN_SHOWTAB = WM_USER + 306;
// Sent: answer 1 unchanged, 0 changed, negative changed and holding invalid input.
constexpr UINT WM_SCREEN_QUERYCHANGED = WM_USER + 307;
// A communication failure: wParam the result code, lParam the reporting site (ErrorSiteCode).
constexpr UINT WM_COMM_ERROR = WM_USER + 494;
// Sent right before WM_SCREEN_COMMIT; no screen acts on it.
constexpr UINT WM_SCREEN_PRECOMMIT = WM_USER + 495;
// Sent by the child frame on WM_CLOSE: answer 0 lets the frame close, nonzero keeps it.
constexpr UINT WM_SCREEN_CLOSEREQUEST = WM_USER + 496;
// Sent by the screen's document when it closes: wParam the view. Answer 0.
constexpr UINT WM_SCREEN_SAVEPLACEMENT = WM_USER + 499;

// Grid notifications to the screen (WM_NOTIFY, NM_GRIDVIEW with the cell).
constexpr UINT GVN_TABNEXT = 1524;
constexpr UINT GVN_TABPREV = 1525;
constexpr UINT GVN_ROWCOPIED = 1526;
constexpr UINT GVN_COPYMARKCLEARED = 1527;
constexpr UINT GVN_ROWPASTED = 1528;
constexpr UINT GVN_INVALIDINPUT = 1529;
constexpr UINT GVN_CELLDROPPED = 1530;
constexpr UINT GVN_EDITENDED = 1531;

// The close timer of a settings view: OK and Cancel close the view through it.
constexpr UINT_PTR TIMER_VIEW_CLOSE = 1;
constexpr UINT kViewCloseDelayMs = 50;

// Controls that every settings view has at the top of its template.
constexpr int IDC_SCREEN_APPLY = 1006;
constexpr int IDC_SCREEN_OK = 1007;
constexpr int IDC_SCREEN_CANCEL = 1008;
constexpr int IDC_SCREEN_HELP = 1012;
constexpr int IDC_SCREEN_NOTE = 1013;
