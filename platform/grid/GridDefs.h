// Constants and records of the grid control: cell states, notification codes to the parent,
// hit-test and next-item flags, the notification record NM_GRIDVIEW.
#pragma once

#include "platform/ui/Dc.h"
#include "platform/ui/Wnd.h"

// Cell states (CGridCtrl::SetItemState / GetItemState). The grid keeps GVIS_FOCUSED and
// GVIS_SELECTED itself; a caller sets GVIS_READONLY to keep a cell out of in-place editing.
constexpr UINT GVIS_FOCUSED = 0x0001;
constexpr UINT GVIS_SELECTED = 0x0002;
constexpr UINT GVIS_DROPHILITED = 0x0004;
constexpr UINT GVIS_READONLY = 0x0008;
constexpr UINT GVIS_FIXED = 0x0010;
constexpr UINT GVIS_FIXEDROW = 0x0020;
constexpr UINT GVIS_FIXEDCOL = 0x0040;
constexpr UINT GVIS_MODIFIED = 0x0080;

// Notifications sent to the parent as WM_NOTIFY with an NM_GRIDVIEW (negative codes, as the
// original control sends them; NMHDR::code is unsigned, so they are written as -n).
constexpr UINT GVN_SELCHANGING = static_cast<UINT>(-100);
constexpr UINT GVN_SELCHANGED = static_cast<UINT>(-101);
constexpr UINT GVN_BEGINLABELEDIT = static_cast<UINT>(-105);
constexpr UINT GVN_ENDLABELEDIT = static_cast<UINT>(-106);
constexpr UINT GVN_BEGINDRAG = static_cast<UINT>(-109);

// Grid lines (SetGridLines).
constexpr int GVL_NONE = 0;
constexpr int GVL_HORZ = 1;
constexpr int GVL_VERT = 2;
constexpr int GVL_BOTH = 3;

// Flags of CGridCtrl::GetNextItem: what to look for and in which direction.
constexpr UINT GVNI_FOCUSED = 0x0001;
constexpr UINT GVNI_SELECTED = 0x0002;
constexpr UINT GVNI_DROPHILITED = 0x0004;
constexpr UINT GVNI_READONLY = 0x0008;
constexpr UINT GVNI_FIXED = 0x0010;
constexpr UINT GVNI_MODIFIED = 0x0080;
constexpr UINT GVNI_ALL = 0x0000;
constexpr UINT GVNI_ABOVE = 0x0100;
constexpr UINT GVNI_BELOW = 0x0200;
constexpr UINT GVNI_TOLEFT = 0x0400;
constexpr UINT GVNI_TORIGHT = 0x0800;
constexpr UINT GVNI_AREA = GVNI_BELOW | GVNI_TORIGHT;

// Hit-test results of CGridCtrl::HitTest.
constexpr int GVHT_DATA = 0x0000;
constexpr int GVHT_TOPLEFT = 0x0001;
constexpr int GVHT_COLHDR = 0x0002;
constexpr int GVHT_ROWHDR = 0x0004;
constexpr int GVHT_COLSIZER = 0x0008;
constexpr int GVHT_ROWSIZER = 0x0010;
constexpr int GVHT_LEFT = 0x0020;
constexpr int GVHT_RIGHT = 0x0040;
constexpr int GVHT_ABOVE = 0x0080;
constexpr int GVHT_BELOW = 0x0100;

// "Use the grid's colour" for the per-cell colours.
constexpr COLORREF CLR_DEFAULT = 0xFF000000u;

// The smallest column width that a caller or the user can set, in pixels.
constexpr int GRID_MIN_COLUMN_WIDTH = 24;

// Control id of the in-place editors (the end-of-edit record comes from this id).
constexpr UINT IDC_INPLACE_CONTROL = 8;

// Record of every grid notification: which cell it is about (-1, -1 for none).
struct NM_GRIDVIEW {
  NMHDR hdr;
  int iRow = -1;
  int iColumn = -1;
};
