// The RS-232C controls that the RS-232C setup dialog and the profile editor's RS-232C page
// share: the port list (the ports present on the machine), the fixed settings shown as texts,
// and the moves between the controls and an SRs232cInfo.
#pragma once

#include "console/connect/ConnectRecords.h"
#include "platform/ui/Dialog.h"

class CClsRs232cControls {
 public:
  static constexpr int kPort = 1172;

  // Fills the port list (the first entry selected, then the record's port when listed) and the
  // value texts. FALSE when the machine has no serial port: the list and the texts are disabled.
  static BOOL Init(CWnd* dialog, const SRs232cInfo& port, bool selectRecordPort);
  // The selected port (fallback when none is selected) and the fixed settings.
  static void Take(CWnd* dialog, SRs232cInfo& port, const char* fallback);
};
