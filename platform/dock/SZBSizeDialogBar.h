// A resizable control bar that holds the controls of a dialog template (the side menu bar
// of the main frame is one).
//
// Porting notes:
// - The template's controls are built into the bar's client area as a child dialog page (the
//   template's initialisation data is applied); the template's size becomes the docked and the
//   floating size.
// - nStyle's CBRS_ALIGN_ bit gives the first docking side (left when none); WS_CAPTION is removed
//   and WS_CLIPSIBLINGS added as the original does.
#pragma once

#include <memory>

#include "platform/dock/SZBSizeControlBar.h"

class CDialog;

class CSZBSizeDialogBar : public CSZBSizeControlBar {
 public:
  CSZBSizeDialogBar();
  ~CSZBSizeDialogBar() override;

  // FALSE when the template is missing or a window cannot be made.
  virtual BOOL Create(CWnd* pParentWnd, UINT nIDTemplate, UINT nStyle, UINT nID);
  using CSZBSizeControlBar::Create;

  UINT GetTemplateId() const { return m_nIDTemplate; }
  // The page that holds the template's controls (nullptr before Create).
  CDialog* GetPage() const;
  // The template's size in pixels.
  CSize GetTemplateSize() const { return m_szTemplate; }

 private:
  UINT m_nIDTemplate = 0;
  CSize m_szTemplate;
  std::unique_ptr<CDialog> m_page;
};
