// The modem controls that the modem setup dialog and the profile editor's modem page share:
// lists, limits, the default or custom initialisation, the telephone number kept to dial
// characters (typed or pasted), and the moves between the controls and an SModemInfo.
#pragma once

#include "console/connect/ConnectRecords.h"
#include "platform/ui/Dialog.h"

class CClsModemControls {
 public:
  static constexpr int kPhone = 1101, kDialType = 1093, kComment = 1102, kPort = 1172,
                       kRate = 1083, kFlow = 1088, kDefault = 1295, kCustom = 1296,
                       kCustomEdit = 1100, kDefaultText = 1103, kGroup = 1294, kTest = 1084;

  // page: the profile page's texts and rules (a stored default string shows as "Default").
  // FALSE when the machine has no serial port (everything is disabled then).
  static BOOL Init(CWnd* dialog, const SModemInfo& modem, bool page, bool applyRecord);
  static void OnDefault(CWnd* dialog);
  static void OnCustom(CWnd* dialog);
  // After a change of the telephone number: every character that is not a dial character goes.
  static void OnPhoneChange(CWnd* dialog);
  // page: "Default" stores the default string, and no selection gives COM3.
  static void Take(CWnd* dialog, SModemInfo& modem, bool page);
  // The index in the 19-rate list of a rate text; -1 when it is none of them.
  static int RateIndex(const std::string& text);
};
