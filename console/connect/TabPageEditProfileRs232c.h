// The profile editor's RS-232C page (template 220, a child page).
#pragma once

#include <memory>

#include "console/connect/ConnectRecords.h"
#include "platform/ui/Dialog.h"

class CTabPageEditProfileRs232c : public CDialog {
 public:
  static constexpr UINT kTemplateId = 220;
  CTabPageEditProfileRs232c() : CDialog(kTemplateId, nullptr) {}
  void SetProfile(const SProfileInfo& profile) { m_profile = profile; }
  // Its own part of the profile from the controls.
  void TakeControls(SProfileInfo& profile);
  bool HasPorts() const { return m_hasPorts; }

  BOOL OnInitDialog() override;
  void OnOK() override {}
  void OnCancel() override {}

 private:
  SProfileInfo m_profile;
  bool m_hasPorts = false;
  std::unique_ptr<CFont> m_font;
};
