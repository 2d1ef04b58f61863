// The document of a screen window: it holds no data of its own (the system data lives in the
// data manager); it stores the frame placement when the screen closes and keeps the title the
// child frame gave it.
#pragma once

#include "platform/ui/App.h"

class CVRLMMainteConsoleDoc : public CDocument {
 public:
  // The template's document name; default titles made of it are not taken.
  static constexpr const char* kDocumentName = "VRLMMainteConso";
  void OnCloseDocument() override;
  void SetTitle(const char* title) override;

  DECLARE_MESSAGE_MAP()
  DECLARE_DYNCREATE(CVRLMMainteConsoleDoc)
};
