// Test support for the grid, side bar and dock tests: the Qt application (offscreen) and a
// parent window that records what its children tell it.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <map>
#include <vector>

#include "platform/ui/UiPlatform.h"
#include "platform/ui/Wnd.h"

class GuiEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    static int argc = 1;
    static char name[] = "vrlm_test";
    static char* argv[] = {name, nullptr};
    ASSERT_TRUE(UiStartup(argc, argv));
  }
};

inline void PumpEvents() {
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

// A top-level window that records WM_NOTIFY records (as NMHDR plus row and column of the grid's
// record) and every other message a test asks for; answers per notification code are settable.
class RecordingParent : public CWnd {
 public:
  struct Note {
    UINT code;
    int row;
    int col;
  };
  struct Message {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
  };
  std::vector<Note> notes;
  std::vector<Message> messages;
  std::vector<UINT> watched;
  std::map<UINT, LRESULT> answers;

  BOOL Make(int width = 640, int height = 420) {
    return CreateEx(0, "Static", "test", WS_POPUP | WS_VISIBLE, RECT{0, 0, width, height}, nullptr, 0);
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_NOTIFY) {
      const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
      // Grid records carry row and column behind the header.
      const int* cell = reinterpret_cast<const int*>(hdr + 1);
      notes.push_back(Note{hdr->code, cell[0], cell[1]});
      const auto it = answers.find(hdr->code);
      return it == answers.end() ? 0 : it->second;
    }
    for (UINT w : watched)
      if (w == message) messages.push_back(Message{message, wParam, lParam});
    return CWnd::WindowProc(message, wParam, lParam);
  }
  std::vector<UINT> Codes() const {
    std::vector<UINT> codes;
    for (const Note& n : notes) codes.push_back(n.code);
    return codes;
  }
};
