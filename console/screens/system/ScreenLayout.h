// Model variants that move a control into the place another control had when the screen was
// built: all places are taken first, so that rows can close up one after another.
#pragma once

#include <span>

class CWnd;

struct SPlaceMove {
  int control;  // the control that moves
  int place;    // the control whose place (position, the mover keeps its own size) it takes
};

void MoveIntoPlaces(CWnd& view, std::span<const SPlaceMove> moves);
// Hides and disables each control (hidden controls keep their items).
void HideControls(CWnd& view, std::span<const int> controls);
