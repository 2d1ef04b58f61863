// Quick Setup, step 1 when the PBX has the console's own country type: whether the PBX returns
// its data to the defaults and finds out the types of its CO lines (tone or pulse) by itself.
#pragma once

#include "console/maintenance/DlgQuickSetupPage.h"

class CDlgQuickSetup1 : public CDlgQuickSetupPage {
 public:
  static constexpr UINT kTemplateId = 131;
  static constexpr int kAutoConfig = 1009;
  static constexpr int kHelpId = 4209;

  explicit CDlgQuickSetup1(CClsQuickSetup& setup);
  // The box as of the last Next.
  int IsAutoConfigOn() const { return m_autoConfig; }

  BOOL OnInitDialog() override;

 protected:
  std::span<const SPageText> Texts() const override;
  int Heading() const override { return kAutoConfig; }
  void OnNext() override;

 private:
  int m_autoConfig;
};
