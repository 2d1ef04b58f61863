#include "console/screens/system/ScreenLayout.h"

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
