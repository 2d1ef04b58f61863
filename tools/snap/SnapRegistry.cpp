// The registry of screens that the snap tool renders by name.
#include "tools/snap/SnapRegistry.h"

#include <map>

namespace {
std::map<std::string, SnapBuilder>& Screens() {
  static std::map<std::string, SnapBuilder> screens;
  return screens;
}
}  // namespace

bool RegisterSnapScreen(const std::string& name, SnapBuilder builder) {
  if (name.empty() || !builder) return false;
  Screens()[name] = std::move(builder);
  return true;
}

const SnapBuilder* FindSnapScreen(const std::string& name) {
  auto it = Screens().find(name);
  return it == Screens().end() ? nullptr : &it->second;
}

std::vector<std::string> SnapScreenNames() {
  std::vector<std::string> names;
  for (const auto& s : Screens()) names.push_back(s.first);
  return names;
}
