// Docking sides and dock bar ids of the resizable docking bars (CSZB... classes) and the frame
// that docks them.
#pragma once

#include "platform/base/Types.h"

// Sides a bar may dock on, or is docked on (EnableDocking, CSZBSizeControlBar::GetDockSide).
constexpr DWORD CBRS_ALIGN_LEFT = 0x1000;
constexpr DWORD CBRS_ALIGN_TOP = 0x2000;
constexpr DWORD CBRS_ALIGN_RIGHT = 0x4000;
constexpr DWORD CBRS_ALIGN_BOTTOM = 0x8000;
constexpr DWORD CBRS_ALIGN_ANY = 0xF000;
constexpr DWORD CBRS_FLOAT_MULTI = 0x0040;

// The frame's dock bars by side (DockControlBar).
constexpr UINT AFX_IDW_DOCKBAR_TOP = 0xE81B;
constexpr UINT AFX_IDW_DOCKBAR_LEFT = 0xE81C;
constexpr UINT AFX_IDW_DOCKBAR_RIGHT = 0xE81D;
constexpr UINT AFX_IDW_DOCKBAR_BOTTOM = 0xE81E;
constexpr UINT AFX_IDW_DOCKBAR_FLOAT = 0xE81F;

// Where a bar stands, as a frame stores and restores it.
struct SZBBarPlacement {
  DWORD dwDockSide = CBRS_ALIGN_LEFT;  // the side it is docked on, or last docked on
  BOOL bFloating = FALSE;
  BOOL bVisible = TRUE;
  LONG nDockedWidth = 0;   // width when docked left or right
  LONG nDockedHeight = 0;  // height when docked top or bottom
  RECT rcFloat{};          // the floating window, screen coordinates
};
