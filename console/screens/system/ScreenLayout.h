// Model variants that move a control into the place another control had when the screen was
// built: all places are taken first, so that rows can close up one after another.
#pragma once

#include <span>
#include <string>

class CWnd;

struct SPlaceMove {
  int control;  // the control that moves
  int place;    // the control whose place (position, the mover keeps its own size) it takes
};

void MoveIntoPlaces(CWnd& view, std::span<const SPlaceMove> moves);
// Hides and disables each control (hidden controls keep their items).
void HideControls(CWnd& view, std::span<const int> controls);

// What a number field shows for a typed text: a number below low (an empty or non-numeric text
// counts as below) becomes low, one above high becomes high; a text already in range stays.
std::string ClampNumberText(const std::string& typed, long low, long high);
// Puts the clamped text back into the field when it differs; true when it did.
bool ClampNumberField(CWnd& view, int control, long low, long high);

// Closes up the rows of a group: the rows not hidden take, in their order, the places of the
// group's first rows (each row moves as a whole, by its first control's distance).
using SRowList = std::span<const std::span<const int>>;
void CloseUpRows(CWnd& view, SRowList rows, std::span<const int> hidden);
