// The registry of screens that the snap tool renders by name.
#include "tools/snap/SnapRegistry.h"

#include <map>

#include "platform/ui/Wnd.h"

namespace {
struct Screen {
  SnapBuilder builder;
  unsigned templateId = 0;
};
// The map is built on the first call, so a static registration in another source can use it
// however the sources' static initialisers are ordered.
std::map<std::string, Screen>& Screens() {
  static std::map<std::string, Screen> screens;
  return screens;
}
std::vector<HWND>& KeptWindows() {
  static std::vector<HWND> windows;
  return windows;
}
std::string& ResourceFolder() {
  static std::string folder;
  return folder;
}
}  // namespace

bool RegisterSnapScreen(const std::string& name, SnapBuilder builder, unsigned templateId) {
  if (name.empty() || !builder) return false;
  // A name registered twice keeps the later builder and template id.
  Screens()[name] = Screen{std::move(builder), templateId};
  return true;
}

const SnapBuilder* FindSnapScreen(const std::string& name) {
  auto it = Screens().find(name);
  // The pointer goes into the map's own entry, which stays put when other names are added.
  return it == Screens().end() ? nullptr : &it->second.builder;
}

unsigned SnapScreenTemplate(const std::string& name) {
  auto it = Screens().find(name);
  return it == Screens().end() ? 0 : it->second.templateId;
}

void KeepSnapWindow(CWnd* window) {
  if (window && window->m_hWnd) KeptWindows().push_back(window->m_hWnd);
}

void CloseSnapWindows() {
  // By handle: a kept frame that went already (the one a builder returned) is not touched.
  std::vector<HWND> kept;
  // The list is emptied before the first window goes, and the windows are then destroyed newest
  // first. FromHandle gives null for a handle with no window left, which is skipped.
  kept.swap(KeptWindows());
  for (auto it = kept.rbegin(); it != kept.rend(); ++it) {
    if (CWnd* w = CWnd::FromHandle(*it)) w->DestroyWindow();
  }
}

void SetSnapResourceFolder(const std::string& folder) { ResourceFolder() = folder; }
const std::string& SnapResourceFolder() { return ResourceFolder(); }

std::vector<std::string> SnapScreenNames() {
  std::vector<std::string> names;
  for (const auto& s : Screens()) names.push_back(s.first);
  return names;
}
