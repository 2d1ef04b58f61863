// The profile editor's RS-232C page.
#include "console/connect/TabPageEditProfileRs232c.h"

#include "console/connect/ClsConnectUi.h"
#include "console/connect/ClsRs232cControls.h"
#include "console/core/ClsTextTable.h"

BOOL CTabPageEditProfileRs232c::OnInitDialog() {
  CDialog::OnInitDialog();
  static constexpr std::pair<int, UINT> kTexts[] = {{1063, TextNo(12164)}, {1070, TextNo(12165)},
                                                    {1297, TextNo(12167)}, {1299, TextNo(12168)},
                                                    {1106, TextNo(12169)}};
  for (const auto& [id, text] : kTexts) CClsConnectUi::ApplyText(this, id, text);
  CClsConnectUi::ApplyFont(this, m_font);
  m_hasPorts = CClsRs232cControls::Init(this, m_profile.Rs232c, m_profile.Name[0] != '\0') != FALSE;
  return TRUE;
}

void CTabPageEditProfileRs232c::TakeControls(SProfileInfo& profile) {
  CClsRs232cControls::Take(this, profile.Rs232c, "COM1");
}
