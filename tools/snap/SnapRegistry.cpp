// The registry of screens that the snap tool renders by name.
#include "tools/snap/SnapRegistry.h"

#include <map>

namespace {
struct Screen {
  SnapBuilder builder;
  unsigned templateId = 0;
};
std::map<std::string, Screen>& Screens() {
  static std::map<std::string, Screen> screens;
  return screens;
}
std::string& ResourceFolder() {
  static std::string folder;
  return folder;
}
}  // namespace

bool RegisterSnapScreen(const std::string& name, SnapBuilder builder, unsigned templateId) {
  if (name.empty() || !builder) return false;
  Screens()[name] = Screen{std::move(builder), templateId};
  return true;
}

const SnapBuilder* FindSnapScreen(const std::string& name) {
  auto it = Screens().find(name);
  return it == Screens().end() ? nullptr : &it->second.builder;
}

unsigned SnapScreenTemplate(const std::string& name) {
  auto it = Screens().find(name);
  return it == Screens().end() ? 0 : it->second.templateId;
}

void SetSnapResourceFolder(const std::string& folder) { ResourceFolder() = folder; }
const std::string& SnapResourceFolder() { return ResourceFolder(); }

std::vector<std::string> SnapScreenNames() {
  std::vector<std::string> names;
  for (const auto& s : Screens()) names.push_back(s.first);
  return names;
}
