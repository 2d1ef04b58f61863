// The PT personal dialog (161): the personal settings of one jack, handed in and back as one
// record. The password is masked, digits only, at most four; OK refuses a password of another
// length or one that another of jacks 1 to 8 has. The settings a jack lacks (jacks 5 to 8 on
// PBX kind 2, other than model 22) are shown empty and disabled and are not collected.
#pragma once

#include <cstdint>
#include <string>

#include "console/shell/DlgRecordBase.h"

constexpr int kPtNameWidth = 10;

// One jack's row between the PT personal screen and its dialog: 176 bytes.
struct SExtPTPersonalRecord {
  std::int32_t jack = 0;          // 1 to 8
  std::int32_t extNumber = 0;
  char name[12] = {};             // 10 bytes of the name, two zero bytes
  std::int32_t lineOut = 0;       // preferred line, choice numbers
  std::int32_t lineIn = 0;
  std::int32_t ringing[3] = {};   // CO 1 to CO 3: 1 or 0
  std::int32_t unused[5] = {};
  char password[8] = {};          // up to 4 characters, zero padded
  std::int32_t intercomAlert = 0;
  std::int32_t waitingTone = 0;
  std::int32_t screening = 0;
  char passwords[24][4] = {};     // of jacks 1 to 8 (the rest zero)

  std::string Name() const;
  void SetName(const std::string& text);
  std::string Password() const;
  void SetPassword(const std::string& text);
  std::string PasswordOf(int jack) const;
};
static_assert(sizeof(SExtPTPersonalRecord) == 176);

class CDlgExtPTPersonal : public TRecordDialog<SExtPTPersonalRecord> {
 public:
  static constexpr UINT kTemplateId = 161;
  static constexpr BYTE kModuleCode = 0x2F;
  static constexpr int kLineOut = 1083;
  static constexpr int kLineIn = 1084;
  static constexpr int kRing1 = 1085;
  static constexpr int kPassword = 1101;
  static constexpr int kIntercom = 1093;
  static constexpr int kWaitingTone = 1094;
  static constexpr int kScreening = 1095;
  static constexpr int kHelpButton = 1012;

  explicit CDlgExtPTPersonal(CWnd* parent = nullptr);

 protected:
  // The password: empty or four digits (1), and none that another of jacks 1 to 8 has (2).
  int ValidateRecord(UINT& text, BYTE& message, int& focus) override;
};
