// Identity of the PBX in use (see ClsPbxIdentity.h).
#include "console/core/ClsPbxIdentity.h"

#include <utility>

namespace {
// Only the outer blanks go: " 1.0 b\r\n" becomes "1.0 b". A text of blanks alone becomes empty,
// which StoreTrimmed refuses.
std::string Trimmed(const std::string& text) {
  const char* blanks = " \t\r\n";
  const std::size_t first = text.find_first_not_of(blanks);
  if (first == std::string::npos) {
    return {};
  }
  const std::size_t last = text.find_last_not_of(blanks);
  return text.substr(first, last - first + 1);
}

// A version text is stored trimmed; a blank one is refused (0) and the held one stays.
int StoreTrimmed(std::string& field, const std::string& text) {
  std::string t = Trimmed(text);
  if (t.empty()) {
    return 0;
  }
  field = std::move(t);
  return 1;
}
}  // namespace

CClsPbxIdentity::CClsPbxIdentity() {
  // The bounds match the range check in SetModel; change both together.
  for (int i = 0; i <= 26; ++i) {
    models_.push_back(i);
  }
}

int CClsPbxIdentity::SetModel(int index) {
  if (index < 0 || index > 26) {
    return 0;
  }
  model_ = index;
  return 1;
}

int CClsPbxIdentity::SetRomVersion(const std::string& text) { return StoreTrimmed(romVersion_, text); }

int CClsPbxIdentity::SetFirmwareVersion(const std::string& text) { return StoreTrimmed(firmwareVersion_, text); }

const char* CClsPbxIdentity::GetRomVersion() const {
  // The pointer refers to the member's own characters, so it is good only until the next
  // successful SetRomVersion or Reset.
  return romVersion_.empty() ? nullptr : romVersion_.c_str();
}

const char* CClsPbxIdentity::GetFirmwareVersion() const {
  return firmwareVersion_.empty() ? nullptr : firmwareVersion_.c_str();
}

void CClsPbxIdentity::SetPbxType(int kind) {
  if (kind >= 0 && kind <= 2) {
    pbxType_ = kind;
  }
}

// The constructor alone fills the model list, so it stays empty after a Reset. SetModel still
// works, because it checks the index and not the list. Reset is also the one way back to kNone for
// the PBX kind.
void CClsPbxIdentity::Reset() {
  model_ = kNone;
  pbxType_ = kNone;
  second_ = 0;
  romVersion_.clear();
  firmwareVersion_.clear();
  models_.clear();
}
