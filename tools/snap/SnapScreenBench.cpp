/*
 * Opens a console settings screen by its id over fake services and a fake screen host, ready to be
 * drawn. OpenSnapScreen sets the order: services, application, host and its items, frame, view
 * class, the screen itself, then the caller's step. The caller's bench owns what is made here
 * except the frame, which goes on the registry's list of kept windows and lasts until
 * CloseSnapWindows.
 */
#include "tools/snap/SnapScreenBench.h"

#include <QCoreApplication>

#include <cstring>
#include <filesystem>
#include <string>

#include "console/core/ClsAppServices.h"
#include "console/shell/ChildFrm.h"
#include "console/shell/ClsScreenHost.h"
#include "console/shell/ClsWindowManager.h"
#include "console/shell/ViewFormBase.h"
#include "tools/snap/SnapRegistry.h"

namespace {

// The frame, `width` x `height` layout lengths, made the application's main window and the
// host's, and kept to be closed after the picture; nullptr when it cannot be loaded.
CMDIFrameWnd* MakeSnapScreenFrame(fwtest::FakeScreenHost& host, int width, int height) {
  auto* main = new CMDIFrameWnd;
  if (!main->LoadFrame(9802)) {
    delete main;
    return nullptr;
  }
  main->MoveWindow(0, 0, UiScale(width), UiScale(height));
  // Comes after LoadFrame because KeepSnapWindow ignores a window without a handle. From here on a
  // failed opening needs no clean-up of the frame.
  KeepSnapWindow(main);
  AfxGetApp()->m_pMainWnd = main;
  host.main = main;
  host.docTemplate = new CDocTemplate(129, RUNTIME_CLASS(fwtest::CTestScreenDoc), RUNTIME_CLASS(CChildFrame),
                                      RUNTIME_CLASS(CViewFormBase));
  AfxGetApp()->AddDocTemplate(host.docTemplate);
  return main;
}

}  // namespace

void PrepareSnapServices(SnapScreenBench& bench, const SnapScreenLook& look) {
  // Services that are already set are used again, and the bench's own pointer then stays empty.
  if (!CClsAppServices::Get()) bench.services = std::make_unique<FakeAppServices>();
  CClsAppServices::Get()->GetTextTable().Load(
      (std::filesystem::path(SnapResourceFolder()) / "English/Language.ini").string());
  // Services of another type keep their own model, PBX type and scaling, so the look has no effect
  // on them.
  if (auto* fake = dynamic_cast<FakeAppServices*>(CClsAppServices::Get())) {
    fake->model = look.model;
    fake->pbxType = look.pbxType;
    fake->scaleDpi = look.scaleWithDisplay ? static_cast<unsigned int>(GetDisplayDpi()) : 96;
  }
}

CMDIFrameWnd* OpenSnapScreen(SnapScreenBench& bench, int screenId, const CRuntimeClass* viewClass, int width,
                             int height, const SnapScreenLook& look, const SnapScreenFill& fill,
                             const SnapScreenStep& afterOpen) {
  PrepareSnapServices(bench, look);
  if (!AfxGetApp()) bench.app = std::make_unique<CWinApp>("snap");
  // The screen's layout lengths scale with the display, as the console's window manager does.
  bench.host = std::make_unique<fwtest::FakeScreenHost>(static_cast<unsigned int>(GetDisplayDpi()));
  // The items go in before the screen opens, so the view finds them when it starts.
  if (fill) fill(*bench.host);
  CClsScreenHost::Set(bench.host.get());
  CMDIFrameWnd* main = MakeSnapScreenFrame(*bench.host, width, height);
  if (!main) return nullptr;
  if (viewClass) CChildFrame::BindScreenViewClass(screenId, viewClass);
  // Success is judged by whether a view can be found once the pending events have run.
  bench.host->screens.OpenScreen(screenId, 0);
  SettleSnapWindows();
  CWnd* view = FindSnapScreenView(screenId);
  if (!view) return nullptr;
  if (afterOpen && !afterOpen(*view)) return nullptr;
  if (look.showFrame) {
    // The frame lays out its client area when it is shown.
    main->ShowWindow(SW_SHOW);
    SettleSnapWindows();
    main->RecalcLayout();
  }
  return main;
}

CWnd* FindSnapScreenView(int screenId) {
  CClsScreenHost* host = CClsScreenHost::Get();
  HWND window = host ? host->GetWindowManager().FindScreen(screenId) : HWND{};
  return window ? CWnd::FromHandle(window) : nullptr;
}

void SettleSnapWindows(int rounds) {
  // A round ends when no event is pending or after about 20 ms, so the default five wait some 100
  // ms at most, unless a handler takes longer.
  for (int i = 0; i < rounds; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

void PutSnapNumber(std::vector<BYTE>& block, int offset, std::int32_t value) {
  // The block must already hold offset + 4 bytes. The copy lets the offset be unaligned.
  std::memcpy(block.data() + offset, &value, 4);
}

void FillSnapExampleJacks(std::vector<BYTE>& numbers, std::vector<BYTE>& names) {
  numbers.assign(100, 0);
  names.assign(240, 0);
  const char* const jackNames[] = {"Reception", "Sales", "", "Office", "Store", "", "Door", "Fax"};
  for (int j = 0; j < 8; ++j) {
    const std::string number = std::to_string(101 + j);
    // Number slots start at byte 4: j = 0 puts "101" in bytes 4 to 6, and j = 7 puts "108" in
    // bytes 32 to 34. The fourth byte of each slot stays zero, as does the last of a ten-byte name
    // slot holding "Reception".
    std::memcpy(numbers.data() + 4 + 4 * j, number.data(), number.size());
    std::memcpy(names.data() + 10 * j, jackNames[j], std::strlen(jackNames[j]));
  }
}
