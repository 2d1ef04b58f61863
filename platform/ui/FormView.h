// The form view: the controls of a dialog template on a scrolling view.
#pragma once

#include "platform/ui/Dialog.h"
#include "platform/ui/ScrollView.h"

// A scrolling view whose controls come from the dialog template named at construction; a derived
// form overrides DoDataExchange to move values between controls and members, and UpdateData
// chooses the direction.
class CFormView : public CScrollView {
 public:
  explicit CFormView(UINT templateId);
  ~CFormView() override;
  BOOL Create(const char* className, const char* windowName, DWORD style, const RECT& rect,
              CWnd* parent, UINT id, void* context = nullptr) override;
  void OnInitialUpdate() override;  // UpdateData(FALSE)
  virtual void DoDataExchange(CDataExchange* /*dx*/) {}
  BOOL UpdateData(BOOL saveAndValidate = TRUE);
  BOOL PreTranslateMessage(MSG* msg) override;
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  UINT GetTemplateId() const { return m_templateId; }
  SIZE GetBaseUnits() const { return m_baseUnits; }
  CFont* GetDialogFont() const { return m_dialogFont; }

 protected:
  UINT m_templateId;
  // Holds until Create replaces it with the units of the template's font.
  SIZE m_baseUnits{8, 16};
  CFont* m_dialogFont = nullptr;  // owned

  DECLARE_DYNAMIC(CFormView)
};
