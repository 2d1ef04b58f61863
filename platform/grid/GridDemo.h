// A small grid with merged two-row headers and every cell kind, for looking at the grid's
// drawing (the snapshot tool and the grid's own tests render it to a PNG file).
#pragma once

#include "platform/grid/GridCtrl.h"

// Creates the demo grid as a child of parent at rect; the caller owns and deletes it.
CGridCtrl* MakeDemoGrid(CWnd* parent, const RECT& rect, UINT nID = 100);

// Builds the demo grid in a window of its own offscreen-capable size and writes its picture to
// a PNG file. Needs a running QApplication. FALSE when the window or the file cannot be made.
BOOL RenderDemoGridToPng(const char* szPath);
