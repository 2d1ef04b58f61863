// Data versions and the conversion path (see ClsDataVersion.h).
#include "console/core/ClsDataVersion.h"

#include <cctype>

#include "console/core/ClsAppServices.h"
#include "console/core/ClsDataStoreHost.h"
#include "console/core/ClsPbxIdentity.h"

CClsDataVersion::CClsDataVersion(const CClsDataStoreHost* host, std::string dataVersionText)
    : host_(host), dataVersionText_(std::move(dataVersionText)) {
  current_ = ParseMajor(dataVersionText_);
}

int CClsDataVersion::ParseMajor(const std::string& text) {
  // Only the digits at the start (after blanks) count: "3.000" is 3, "3b.000" is 3, "v3.000"
  // and "-1.000" have none (a sign would make a path of versions that do not exist).
  int major = 0;
  bool any = false;
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) {
    ++i;
  }
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (std::isdigit(static_cast<unsigned char>(c)) == 0) {
      break;
    }
    if (major > 100000) {
      return 0;  // no data version is that large; refuse rather than overflow
    }
    major = major * 10 + (c - '0');
    any = true;
  }
  return any ? major : 0;
}

int CClsDataVersion::Compare(const std::string& reference, const std::string& other,
                             int& referenceMajor, int& otherMajor) {
  const int r = ParseMajor(reference);
  const int o = ParseMajor(other);
  if (r == 0 || o == 0) {
    return -1;
  }
  referenceMajor = r;
  otherMajor = o;
  if (o < r) {
    return 1;
  }
  return o == r ? 0 : -1;
}

int CClsDataVersion::FirstPathVersion(int major) const {
  const CClsAppServices* app = CClsAppServices::Get();
  if (major != 1 || app == nullptr || app->GetLevel() != 2 || host_ == nullptr) {
    return major;
  }
  // At the user level a customisation that shows only the newer area (node 2400) starts the
  // path at 2, as version 1 data has nothing that user could see.
  if (host_->IsCustomizeNodeShown(2400) == 0) {
    return major;
  }
  static constexpr int kHidden[] = {1102, 1103, 1104, 1105, 1106, 1107, 1108, 1109, 1110, 1111,
                                    1200, 1300, 1400, 1500, 1600, 1700, 1800, 1900, 2200, 2300};
  for (int node : kHidden) {
    if (host_->IsCustomizeNodeShown(node) != 0) {
      return major;
    }
  }
  if (app->GetPbxType() == 1 && host_->IsCustomizeNodeShown(2000) != 0) {
    return major;
  }
  return 2;
}

int CClsDataVersion::Check(int checkCase, const std::string& text) {
  int ref = 0;
  int other = 0;
  switch (checkCase) {
    case kFileOpened: {
      const int c = Compare(dataVersionText_, text, ref, other);
      if (c == 0) {
        target_ = current_ = other;
        return 0;
      }
      if (c == 1) {
        path_.clear();
        for (int v = FirstPathVersion(other); v <= ref; ++v) {
          path_.push_back(v);
        }
        target_ = other;
        return 1;
      }
      return -1;
    }
    case kPbxConnected: {
      const int c = Compare(dataVersionText_, text, ref, other);
      if (c == 0) {
        current_ = other;
        return 0;
      }
      if (c == 1) {
        current_ = ref;
        if (FirstPathVersion(other) == other) {
          current_ = other;
          return 1;
        }
        return -1;
      }
      return -1;
    }
    case kFileSentToPbx: {
      const CClsPbxIdentity* pbx = host_ != nullptr ? &host_->GetPbxIdentity() : nullptr;
      const char* firmware = pbx != nullptr ? pbx->GetFirmwareVersion() : nullptr;
      const int c = Compare(firmware != nullptr ? firmware : "", text, ref, other);
      if (c == 0 || c == 1) {
        target_ = other;
        return c;
      }
      return -1;
    }
    default: {
      const int c = Compare(dataVersionText_, text, ref, other);
      if (c == 0 || c == 1) {
        target_ = other;
        return c;
      }
      return -1;
    }
  }
}

int CClsDataVersion::GetPathVersion(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= path_.size()) {
    return 0;
  }
  return path_[static_cast<std::size_t>(index)];
}

void CClsDataVersion::Reset(int kind) {
  if (kind == 1 || (kind != 2 && kind != 3)) {
    path_.clear();
  }
  if (kind == 2 || (kind != 1 && kind != 3)) {
    target_ = 0;
  }
  if (kind == 3 || (kind != 1 && kind != 2)) {
    current_ = ParseMajor(dataVersionText_);
  }
}
