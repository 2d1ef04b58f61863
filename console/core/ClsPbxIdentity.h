// The identity of the PBX in use: model/country index, ROM and firmware version texts and PBX
// kind, filled from the version answer at connect and written into the data file's second header.
#pragma once

#include <string>
#include <vector>

#include "platform/base/Types.h"

class CClsPbxIdentity {
 public:
  static constexpr int kNone = 0xFFFF;

  CClsPbxIdentity();

  // 1 stored; 0 for an index outside 0 to 26 (the old index stays).
  int SetModel(int index);
  // The text is trimmed; an empty result is refused (0), else stored (1).
  int SetRomVersion(const std::string& text);
  int SetFirmwareVersion(const std::string& text);
  // The text, or null when it is empty.
  const char* GetRomVersion() const;
  const char* GetFirmwareVersion() const;
  // Takes only 0 to 2; other values are ignored.
  void SetPbxType(int kind);
  // Model and kind none, texts and the model list emptied.
  void Reset();

  int GetModel() const { return model_; }
  int GetPbxType() const { return pbxType_; }
  int GetSecond() const { return second_; }
  const std::vector<int>& GetModelList() const { return models_; }

 private:
  int model_ = kNone;
  int second_ = 0;
  std::string romVersion_;
  std::string firmwareVersion_;
  std::vector<int> models_;  // the model indexes 0 to 26
  int pbxType_ = kNone;
};
