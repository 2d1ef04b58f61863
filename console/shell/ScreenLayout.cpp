// The layout engine.
#include "console/shell/ScreenLayout.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/ui/Wnd.h"

namespace {

// Adapts a window's controls to a model and type by applying a table of rules, then closes the
// gaps in groups of rows, and also corrects typed numbers to a range. ApplyLayout runs the
// matching rules in table order and collects the ids it hides; CloseUpRows then uses that list to
// move up the rows that remain. Places are handled in the window's client coordinates, and a
// missing control yields an all-zero rectangle.
RECT PlaceOf(CWnd& window, CWnd* control) {
  RECT r{};
  if (control) {
    control->GetWindowRect(&r);
    window.ScreenToClient(&r);
  }
  return r;
}

void MoveBy(CWnd& window, CWnd* control, int dx, int dy) {
  if (!control || (dx == 0 && dy == 0)) return;
  const RECT r = PlaceOf(window, control);
  control->MoveWindow(r.left + dx, r.top + dy, r.right - r.left, r.bottom - r.top);
}

// The rows not hidden take, in their order, the places of the group's first rows (each row moves
// as a whole, by its first control's distance); returns how far the group's end came up.
int CloseUpRows(CWnd& window, const SRowGroup& group, const std::vector<int>& hiddenIds) {
  auto hidden = [&](int id) { return std::find(hiddenIds.begin(), hiddenIds.end(), id) != hiddenIds.end(); };
  std::vector<int> slots;
  // Tops are recorded before any row moves, one entry for each row, so that the indices stay in
  // step with group.rows even for an empty row.
  for (const auto& row : group.rows) slots.push_back(row.empty() ? 0 : PlaceOf(window, window.GetDlgItem(row.front())).top);
  std::size_t next = 0;
  int taken = 0;
  for (std::size_t i = 0; i < group.rows.size(); ++i) {
    const auto& row = group.rows[i];
    if (row.empty()) continue;
    // A row goes only when all its controls were hidden by the rules; one remaining control keeps
    // it.
    if (std::all_of(row.begin(), row.end(), hidden)) {
      // The row's pitch: to the next row, or from the one before for the last.
      if (i + 1 < slots.size())
        taken += slots[i + 1] - slots[i];
      else if (i > 0)
        taken += slots[i] - slots[i - 1];
      continue;
    }
    // With tops 10, 40, 80 and 100 and the second row hidden, byPitch moves both later rows up by
    // 40, to 40 and 60. Otherwise they take the recorded places 40 and 80.
    const int dy = group.byPitch ? -taken : slots[next++] - slots[i];
    for (int id : row) MoveBy(window, window.GetDlgItem(id), 0, dy);
  }
  return taken;
}

}  // namespace

bool LayoutRuleMatches(const SLayoutRule& rule, int model, int pbxType) {
  // A mask of 0 fits every model; 5 (binary 101) fits models 0 and 2. The range check comes first
  // because shifting by a negative count or by 32 is undefined.
  const bool modelMatches = rule.models == 0 || (model >= 0 && model < 32 && ((rule.models >> model) & 1u));
  return modelMatches && (rule.pbxType == 0 || rule.pbxType == pbxType);
}

void ApplyLayout(CWnd& window, std::span<const SLayoutRule> rules, std::span<const SRowGroup> groups, int model,
                 int pbxType, const std::function<int(int)>& scale) {
  // Every place a control moves into is taken before anything moves.
  std::vector<RECT> places;
  std::vector<int> hidden;
  for (const SLayoutRule& rule : rules) places.push_back(PlaceOf(window, window.GetDlgItem(rule.place)));
  for (std::size_t k = 0; k < rules.size(); ++k) {
    const SLayoutRule& rule = rules[k];
    if (!LayoutRuleMatches(rule, model, pbxType)) continue;
    CWnd* control = window.GetDlgItem(rule.control);
    if (!control) continue;
    // Read when the rule's turn comes, so it includes moves made by earlier rules.
    const RECT r = PlaceOf(window, control);
    switch (rule.rule) {
      case ELayoutRule::Hide:
        control->ShowWindow(SW_HIDE);
        control->EnableWindow(FALSE);
        hidden.push_back(rule.control);
        break;
      case ELayoutRule::Move:
        MoveBy(window, control, scale(rule.dx), scale(rule.dy));
        break;
      case ELayoutRule::MoveInto:
        // Without this check a missing target would send the control to the window's corner.
        if (window.GetDlgItem(rule.place))
          control->MoveWindow(places[k].left, places[k].top, r.right - r.left, r.bottom - r.top);
        break;
      case ELayoutRule::CloseUp: {
        control->ShowWindow(SW_HIDE);
        control->EnableWindow(FALSE);
        hidden.push_back(rule.control);
        // A control 20 high with a scaled dy of 4 pulls up by 24 whatever starts at or below its
        // bottom edge; controls beside it stay.
        const int by = (r.bottom - r.top) + scale(rule.dy);
        for (CWnd* other : window.GetChildren()) {
          if (other == control) continue;
          const RECT o = PlaceOf(window, other);
          if (o.top >= r.bottom) other->MoveWindow(o.left, o.top - by, o.right - o.left, o.bottom - o.top);
        }
        break;
      }
    }
  }
  for (const SRowGroup& group : groups) {
    const int taken = CloseUpRows(window, group, hidden);
    // Only a shrinking group moves its followers and cuts the window's height, both by the
    // distance gained.
    if (!group.shrink || taken == 0) continue;
    for (int id : group.followers) MoveBy(window, window.GetDlgItem(id), 0, -taken);
    RECT self;
    window.GetWindowRect(&self);
    window.MoveWindow(self.left, self.top, self.right - self.left, self.bottom - self.top - taken);
  }
}

std::string ClampNumberText(const std::string& typed, long low, long high) {
  // Nine digits at most fit a 32-bit long. Between 1 and 99, empty text, "-5" and ten digits all
  // give "1", "150" gives "99", and "007" stays as typed.
  bool digits = !typed.empty() && typed.size() <= 9;
  for (char c : typed) digits = digits && c >= '0' && c <= '9';
  const long value = digits ? std::strtol(typed.c_str(), nullptr, 10) : low - 1;
  if (value < low) return std::to_string(low);
  if (value > high) return std::to_string(high);
  return typed;
}

bool ClampNumberField(CWnd& window, int control, long low, long high) {
  CWnd* edit = window.GetDlgItem(control);
  if (!edit) return false;
  const std::string typed = edit->GetWindowTextString();
  const std::string corrected = ClampNumberText(typed, low, high);
  // True is returned only when the field was rewritten; text already in range is left untouched.
  if (corrected == typed) return false;
  edit->SetWindowText(corrected);
  return true;
}
