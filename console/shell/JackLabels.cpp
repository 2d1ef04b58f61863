// Extension jacks: numbers, names, labels and limits.
#include "console/shell/JackLabels.h"

#include <vector>

#include "console/core/AppTexts.h"
#include "console/core/ClsAppServices.h"
#include "console/shell/ItemBuffer.h"

namespace {

std::vector<BYTE> BlockOf(const CItemBuffer& items, DWORD item) {
  return items.OffsetOf(item) >= 0 ? items.Block(item) : std::vector<BYTE>();
}

}  // namespace

std::string JackExtNumberText(std::span<const BYTE> numbers, int jack) {
  std::string text;
  if (jack < 1 || jack > kItemJacks) return text;
  for (int i = 0; i < 4; ++i) {
    const std::size_t at = static_cast<std::size_t>(4 + 4 * (jack - 1) + i);
    if (at >= numbers.size() || numbers[at] < '0' || numbers[at] > '9') break;
    text += static_cast<char>(numbers[at]);
  }
  return text;
}

int JackExtNumber(std::span<const BYTE> numbers, int jack) {
  int value = 0;
  for (char c : JackExtNumberText(numbers, jack)) value = value * 10 + (c - '0');
  return value;
}

std::string JackName(std::span<const BYTE> names, int jack) {
  if (jack < 1 || jack > kItemJacks) return std::string();
  std::string text;
  for (int i = 0; i < kExtNameWidth; ++i) {
    const std::size_t at = static_cast<std::size_t>(kExtNameWidth * (jack - 1) + i);
    if (at >= names.size() || names[at] == 0) break;
    text += static_cast<char>(names[at]);
  }
  return text;
}

int JackExtNumber(const CItemBuffer& items, int jack) { return JackExtNumber(BlockOf(items, kItemExtNumbers), jack); }

std::string JackExtNumberText(const CItemBuffer& items, int jack) {
  return JackExtNumberText(BlockOf(items, kItemExtNumbers), jack);
}

std::string JackName(const CItemBuffer& items, int jack) { return JackName(BlockOf(items, kItemExtNames), jack); }

std::string JackLabel(UINT named, UINT unnamed, const std::string& name, int number) {
  return name.empty() ? AppFormat(unnamed, number) : AppFormat(named, name, number);
}

std::string JackLabel(UINT named, UINT unnamed, const CItemBuffer& items, int jack) {
  return JackLabel(named, unnamed, JackName(items, jack), JackExtNumber(items, jack));
}

std::string JackEntryLabel(UINT named, UINT unnamed, const CItemBuffer& items, int jack) {
  const std::string name = JackName(items, jack);
  const int number = JackExtNumber(items, jack);
  return name.empty() ? AppFormat(unnamed, jack, number) : AppFormat(named, jack, name, number);
}

int JackLimit(EJackLimit limit, int model, int pbxType) {
  switch (limit) {
    case EJackLimit::Kind2:
      return pbxType == 2 && model != 22 ? 4 : kJacks;
    case EJackLimit::AnyKind2:
      return pbxType == 2 ? 4 : kJacks;
    case EJackLimit::Model22:
      return model == 22 ? 4 : kJacks;
    case EJackLimit::All:
      break;
  }
  return kJacks;
}

int JackLimit(EJackLimit limit) {
  const CClsAppServices* app = CClsAppServices::Get();
  return app ? JackLimit(limit, app->GetModel(), app->GetPbxType()) : kJacks;
}

int OfferedJacks() { return JackLimit(EJackLimit::Kind2); }
