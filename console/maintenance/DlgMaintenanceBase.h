// What the maintenance and service dialogs share: their language texts and font, their place in
// the 1024 x 740 area, their registration with the window manager while they run, the coded
// messages through the host, the failure pair that a caller takes after an end with 3, and the
// keys swallowed while a request to the PBX is outstanding.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "console/connect/ClsConnectUi.h"
#include "platform/ui/Dialog.h"

class CClsMaintenanceHost;
class CGridCtrl;

// The three ends of the maintenance dialogs' modal runs.
constexpr INT_PTR kMaintDone = 1;
constexpr INT_PTR kMaintFailed = 2;      // cancelled, or a failure already reported
constexpr INT_PTR kMaintCommFailed = 3;  // a communication failure: the caller reports GetCommError

class CDlgMaintenanceBase : public CDialog {
 public:
  CDlgMaintenanceBase(UINT templateId, CWnd* parent);
  ~CDlgMaintenanceBase() override;

  // The key under which the dialog is registered with the window manager while it runs (0 none).
  void SetWindowKey(int key) { m_windowKey = key; }
  // After an end with 3: the communication result and the place of the failure.
  void GetCommError(int& result, int& place) const {
    result = m_commResult;
    place = m_commPlace;
  }
  BOOL IsBusy() const { return m_busy ? TRUE : FALSE; }

  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* msg) override;

 protected:
  struct SText {
    int control;  // 0: the window's caption
    UINT text;
  };
  void ApplyTexts(std::initializer_list<SText> texts);
  // The language table's main font on the dialog and each of its controls.
  void ApplyFont();
  CFont* DialogFont() const { return m_font.get(); }
  // Centred on the main window, then kept inside 1024 x 740 (moved, never resized).
  void CenterInArea() { CClsConnectUi::CenterWithin(this); }
  // A coded message box through the host; code empty for none. Its result (1, 2, 6, 7).
  int Message(int icon, int buttonSet, const std::string& text, const std::string& code = std::string(),
              int defaultButton = 0);
  // Whether the items' blocks have these sizes in the size table in force (the buffers of the
  // dialogs are laid out for them).
  bool ItemSizesAre(std::initializer_list<std::pair<DWORD, int>> sizes) const;
  // A grid made at a rectangle in layout units shows its whole rows and columns without
  // scrolling: it grows to its rounded cell sizes where the display scale makes them larger than
  // the rectangle (width only, when its rows are meant to scroll).
  static void GrowToCells(CGridCtrl& grid, bool height);
  // The tab order of these windows, each after the one before it (missing ones are left out).
  void SetTabOrder(std::initializer_list<CWnd*> order);
  // Ends the run with 3 and the pair for the caller.
  void EndWithCommFailure(int result, int place);
  CClsMaintenanceHost* Host() const;

  void OnEndDialog() override;

  bool m_busy = false;  // a request to the PBX is outstanding: Enter, Escape and Alt+F4 do nothing
  int m_commResult = 0;
  int m_commPlace = 0;

 private:
  int m_windowKey = 0;
  std::unique_ptr<CClsConnectUi::CRegistration> m_registration;
  std::unique_ptr<CFont> m_font;
};

// "%02d" or "%02X" of a result, then the place: the codes that the maintenance messages carry.
std::string CodeOf(const char* format, int result);
