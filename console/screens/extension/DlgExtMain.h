// The one-extension dialog of the extension main screen: the seventeen settings of one jack.
// It gets the jack's row as a record and hands back the edited record on OK; settings the
// jack does not have are shown empty and disabled, and come back as they were; the rows of the
// settings a model lacks close up.
#pragma once

#include <vector>

#include "console/screens/extension/ViewExtMain.h"
#include "console/shell/DlgRecordBase.h"

class CDlgExtMain : public TRecordDialog<SExtMainRecord> {
 public:
  static constexpr UINT kTemplate = 159;
  static constexpr int kHelpId = 2002;
  // The control of each setting, in the order of the record's settings.
  static const int kSettingControls[kExtMainSettings];

  explicit CDlgExtMain(CWnd* parent = nullptr);

 private:
  std::vector<SChoice> m_lcd;
  std::vector<SScreenField> m_fields;
};
