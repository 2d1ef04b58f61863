/*
 * Rearranges a view's controls by their ids and corrects typed numbers. The two moving functions
 * record the old positions before they move a control, as a later move may need a place that an
 * earlier one has changed. Ids the view does not have are passed over.
 */
#include "console/screens/system/ScreenLayout.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/ui/Wnd.h"

void MoveIntoPlaces(CWnd& view, std::span<const SPlaceMove> moves) {
  std::vector<RECT> places;
  places.reserve(moves.size());
  for (const SPlaceMove& m : moves) {
    RECT r{};
    if (CWnd* place = view.GetDlgItem(m.place)) {
      place->GetWindowRect(&r);
      view.ScreenToClient(&r);
    }
    places.push_back(r);
  }
  for (std::size_t i = 0; i < moves.size(); ++i) {
    // The same test as in the first pass: a missing place left an empty rectangle, and using it
    // would send the control to the corner at 0, 0.
    CWnd* control = view.GetDlgItem(moves[i].control);
    if (!control || !view.GetDlgItem(moves[i].place)) continue;
    RECT own;
    control->GetWindowRect(&own);
    view.ScreenToClient(&own);
    control->MoveWindow(places[i].left, places[i].top, own.right - own.left, own.bottom - own.top);
  }
}

void HideControls(CWnd& view, std::span<const int> controls) {
  for (int id : controls) {
    if (CWnd* control = view.GetDlgItem(id)) {
      control->ShowWindow(SW_HIDE);
      control->EnableWindow(FALSE);
    }
  }
}

std::string ClampNumberText(const std::string& typed, long low, long high) {
  // Nine digits at most, so that the value fits a 32-bit long. A sign or a blank makes the text
  // non-numeric.
  bool digits = !typed.empty() && typed.size() <= 9;
  for (char c : typed) digits = digits && c >= '0' && c <= '9';
  const long value = digits ? std::strtol(typed.c_str(), nullptr, 10) : low - 1;
  if (value < low) return std::to_string(low);
  if (value > high) return std::to_string(high);
  // The text itself is returned, not the number, so "07" within 1 to 10 keeps its zero.
  return typed;
}

bool ClampNumberField(CWnd& view, int control, long low, long high) {
  CWnd* edit = view.GetDlgItem(control);
  if (!edit) return false;
  const std::string typed = edit->GetWindowTextString();
  const std::string corrected = ClampNumberText(typed, low, high);
  // An unchanged field is not written, which leaves the user's caret alone.
  if (corrected == typed) return false;
  edit->SetWindowText(corrected);
  return true;
}

void CloseUpRows(CWnd& view, SRowList rows, std::span<const int> hidden) {
  auto isHidden = [&](int id) { return std::find(hidden.begin(), hidden.end(), id) != hidden.end(); };
  auto topOf = [&](int id) {
    RECT r{};
    if (CWnd* c = view.GetDlgItem(id)) {
      c->GetWindowRect(&r);
      view.ScreenToClient(&r);
    }
    return r.top;
  };
  std::vector<int> slots;
  for (const auto& row : rows) slots.push_back(row.empty() ? 0 : topOf(row.front()));
  std::size_t next = 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const auto& row = rows[i];
    if (row.empty() || isHidden(row.front())) continue;
    // With rows at 10, 30 and 50 and the second hidden, the third takes slot 1 and moves by 30 -
    // 50 = -20. A hidden row uses up no slot.
    const int dy = slots[next++] - slots[i];
    if (dy == 0) continue;
    for (int id : row) {
      CWnd* c = view.GetDlgItem(id);
      if (!c) continue;
      RECT r;
      c->GetWindowRect(&r);
      view.ScreenToClient(&r);
      c->MoveWindow(r.left, r.top + dy, r.right - r.left, r.bottom - r.top);
    }
  }
}
