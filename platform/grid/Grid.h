// The grid control of the window layer: include this for the control and all its cell kinds.
//
// Offers CGridCtrl (GridCtrl.h), the cells CGridCell, CGridCellCheck, CGridCellCombo,
// CGridCellDateTime, the in-place editors CGridInPlaceEdit, CGridInPlaceList and CGridInPlaceDateTime, the address types CCellID and
// CCellRange, and the constants and NM_GRIDVIEW record of GridDefs.h. MakeDemoGrid (GridDemo.h)
// builds a small grid with merged headers for the snapshot tool.
//
// Hooks for the console's own grid (a class derived from CGridCtrl): OnKeyDown / OnChar and the
// mouse handlers (Tab out, copy keys, context menu), CreateInPlaceEdit (an editor derived from
// CGridInPlaceEdit with AcceptChar / FilterText / TranslateFirstChar for input filters),
// ValidateEdit and OnEndEditCell (refusing or post-processing an edit), OnEditEnded (what the
// key that ended an edit does), OnToggleCheck, OnEditCopy / OnEditPaste / CopyTextFromGrid /
// PasteTextToGrid (clipboard records), GetDragText / OnDragOverCell / OnDropCell (single-cell
// drag and drop), SendMessageToParent (notifications of its own, such as Tab out).
#pragma once

#include "platform/grid/CellID.h"
#include "platform/grid/CellRange.h"
#include "platform/grid/GridCell.h"
#include "platform/grid/GridCellCheck.h"
#include "platform/grid/GridCellCombo.h"
#include "platform/grid/GridCellDateTime.h"
#include "platform/grid/GridCtrl.h"
#include "platform/grid/GridDefs.h"
#include "platform/grid/GridInPlaceEdit.h"
#include "platform/grid/GridInPlaceDateTime.h"
#include "platform/grid/GridInPlaceList.h"
