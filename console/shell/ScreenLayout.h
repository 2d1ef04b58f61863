// The layout engine of screens and dialogs: the model variants of a declaration (ScreenSpec.h
// layout rules and row groups) applied once when the window is built, and the correction of a
// number edit into its range while it is typed.
#pragma once

#include <functional>
#include <span>
#include <string>

#include "console/shell/ScreenSpec.h"

class CWnd;

// Applies the rules and row groups that match the model and PBX kind: hides, moves by layout
// lengths (`scale` turns them into pixels), closes up below a hidden control, moves controls
// into the places others had (all places taken first), then closes up each row group around
// the rows hidden.
void ApplyLayout(CWnd& window, std::span<const SLayoutRule> rules, std::span<const SRowGroup> groups, int model,
                 int pbxType, const std::function<int(int)>& scale);
bool LayoutRuleMatches(const SLayoutRule& rule, int model, int pbxType);

// What a number field shows for a typed text: a number below low (an empty or non-numeric text
// counts as below) becomes low, one above high becomes high; a text already in range stays.
std::string ClampNumberText(const std::string& typed, long low, long high);
// Puts the clamped text back into the field when it differs; true when it did.
bool ClampNumberField(CWnd& window, int control, long low, long high);
