// The bench of the TRS and ARS screens: the System screens' bench (fake host, main frame,
// offscreen) with the user's own input (TrsArsInput.h) and the message boxes answered by clicks.
#pragma once

#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "tests/console/screens/system/SystemScreenFixture.h"
#include "tests/console/screens/trsars/TrsArsInput.h"

namespace trsarstest {

class TrsArsScreenFixture : public systest::SystemScreenFixture {
 protected:
  // Bytes of a store item from `offset` (a copy).
  std::vector<BYTE> Bytes(DWORD id, int offset, int count) {
    const std::vector<BYTE>& b = host_->store.at(id);
    return std::vector<BYTE>(b.begin() + offset, b.begin() + offset + count);
  }
  void PutText(DWORD id, int offset, const std::string& text) {
    std::copy(text.begin(), text.end(), host_->store.at(id).begin() + offset);
  }
  std::string StoredText(DWORD id, int offset, int width) {
    const char* p = reinterpret_cast<const char*>(host_->store.at(id).data() + offset);
    return std::string(p, strnlen(p, static_cast<std::size_t>(width)));
  }
  // Fills an item with a byte pattern of its own (so that bytes a screen must keep are seen).
  std::vector<BYTE>& Pattern(DWORD id, std::size_t size, BYTE seed) {
    std::vector<BYTE>& block = Item(id, size);
    for (std::size_t i = 0; i < size; ++i) block[i] = static_cast<BYTE>(seed + i * 7);
    return block;
  }

  // The message of a paste the cells refuse.
  std::string RefusedPasteText() {
    return Text(10257) + "\n" + Text(10258) + "\n\n" + Text(10259) + "\n" + Text(10260);
  }
  // The buttons of a message box, from the left: OK or Yes, then No, then Cancel.
  static constexpr int kFirstButton = 1007;
  static constexpr int kSecondButton = 1006;
  static constexpr int kThirdButton = 1008;
  // Runs `act`, clicking in the message boxes it shows in turn the `buttons` (the last one for
  // any further box); the boxes' texts, each ended by a line break.
  std::string Answered(std::vector<int> buttons, const std::function<void()>& act) {
    std::string texts;
    std::set<HWND> answered;
    std::size_t next = 0;
    QObject context;
    auto* timer = new QTimer(&context);
    QObject::connect(timer, &QTimer::timeout, [&] {
      for (auto& [serial, h] : app_.anonymousDialogs) {
        auto* box = dynamic_cast<CDlgMessageDialog*>(CWnd::FromHandle(h));
        if (!box || answered.count(h)) continue;
        answered.insert(h);
        texts += box->GetText() + "\n";
        const int button = buttons[std::min(next++, buttons.size() - 1)];
        if (CWnd* b = box->GetDlgItem(button)) QTest::mouseClick(b->GetWidget(), Qt::LeftButton);
      }
    });
    timer->start(10);
    act();
    return texts;
  }
  std::string Answered(int button, const std::function<void()>& act) { return Answered(std::vector<int>{button}, act); }
};

}  // namespace trsarstest
