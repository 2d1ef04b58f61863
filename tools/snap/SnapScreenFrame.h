// The main frame that a settings screen of the snap tool opens in: a frame of the layer over the
// fake screen host, with the screens' document template.
#pragma once

#include "console/shell/ChildFrm.h"
#include "console/shell/ViewFormBase.h"
#include "platform/ui/UiPlatform.h"
#include "tests/console/shell/TestScreen.h"
#include "tools/snap/SnapRegistry.h"

// The frame, `width` x `height` layout lengths, made the application's main window and the
// host's, and kept to be closed after the picture; nullptr when it cannot be loaded.
inline CMDIFrameWnd* MakeSnapScreenFrame(fwtest::FakeScreenHost& host, int width, int height) {
  auto* main = new CMDIFrameWnd;
  if (!main->LoadFrame(9802)) {
    delete main;
    return nullptr;
  }
  main->MoveWindow(0, 0, UiScale(width), UiScale(height));
  KeepSnapWindow(main);
  AfxGetApp()->m_pMainWnd = main;
  host.main = main;
  host.docTemplate = new CDocTemplate(129, RUNTIME_CLASS(fwtest::CTestScreenDoc), RUNTIME_CLASS(CChildFrame),
                                      RUNTIME_CLASS(CViewFormBase));
  AfxGetApp()->AddDocTemplate(host.docTemplate);
  return main;
}
