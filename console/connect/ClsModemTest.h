// The modem test that the modem setup dialog and the profile editor's modem page share: the
// modem port opened with only the initialisation sent, the window held busy until the answer,
// and the outcome told in the owner's list of open windows.
#pragma once

#include "console/connect/ClsOpenWindows.h"
#include "platform/ui/Dialog.h"

class CClsModemTest {
 public:
  // What differs between the owners. page: the controls are taken by the profile page's rules
  // (an empty initialisation stays empty); otherwise an empty one becomes the default string.
  // The places are the last four characters of the message codes ("00" + result + place).
  struct SPlaces {
    CClsOpenWindows& (*windows)();
    UINT refusedText;
    UINT doneText;
    UINT failedText;
    const char* refusedPlace;
    const char* failedPlace;
    bool page;
  };

  explicit CClsModemTest(const SPlaces& places) : m_places(places) {}
  bool IsRunning() const { return m_running; }

  // The Test button: starts the test from the owner's controls (nothing while one runs).
  void Start(CWnd* owner);
  // WM_COMM_CONNECT_ANSWER of the owner: ends the running test and tells how it went.
  void OnConnectAnswer();

 private:
  void End();

  SPlaces m_places;
  bool m_running = false;
};
