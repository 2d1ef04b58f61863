// The view: a window that shows a document inside a frame.
#pragma once

#include "platform/ui/AppDefs.h"

// Couples a window to one document pointer. OnInitialUpdate asks for a first OnUpdate, which by
// default repaints the whole view, while OnDraw is an empty hook for derived views. The object
// deletes itself with its window, so it must come from new.
class CView : public CWnd {
 public:
  CView();
  ~CView() override;
  BOOL Create(const char* className, const char* windowName, DWORD style, const RECT& rect,
              CWnd* parent, UINT id, void* context = nullptr) override;
  CDocument* GetDocument() const { return m_pDocument; }
  virtual void OnInitialUpdate();
  virtual void OnUpdate(CView* sender, LPARAM hint, void* hintObject);
  virtual void OnDraw(CDC* /*dc*/) {}
  virtual void OnActivateView(BOOL activate, CView* activateView, CView* deactiveView);
  BOOL OnCmdMsg(UINT id, UINT code, LPARAM extra, LRESULT* result) override;
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void PostNcDestroy() override;  // deletes the view object
  CDocument* m_pDocument = nullptr;

  DECLARE_MESSAGE_MAP()
  DECLARE_DYNAMIC(CView)
};
