// The bench of the System screens: the framework's fixture (fake host, main frame, offscreen)
// with the screens' items in the fake store, a screen opened by its id as the menus do.
#pragma once

#include <QObject>
#include <QTimer>

#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "console/shell/ViewFormBase.h"
#include "console/core/ui/DlgMessageDialog.h"
#include "platform/ui/Controls.h"
#include "tests/console/shell/FrameworkTestSupport.h"

namespace systest {

class SystemScreenFixture : public fwtest::ScreenFixture {
 protected:
  // Puts an item of `size` zero bytes into the store (or resets it).
  std::vector<BYTE>& Item(DWORD id, std::size_t size) {
    std::vector<BYTE>& block = host_->store[id];
    block.assign(size, 0);
    return block;
  }
  void SetNum(DWORD id, int offset, DWORD value) {
    std::memcpy(host_->store.at(id).data() + offset, &value, 4);
  }
  DWORD Num(DWORD id, int offset) {
    DWORD v = 0;
    std::memcpy(&v, host_->store.at(id).data() + offset, 4);
    return v;
  }
  template <class View>
  View* OpenView(int screenId, int controlId = 0) {
    host_->screens.OpenScreen(screenId, controlId);
    Pump();
    return dynamic_cast<View*>(CWnd::FromHandle(host_->windows.FindScreen(screenId)));
  }
  CComboBox* Combo(CWnd* v, int id) { return dynamic_cast<CComboBox*>(v->GetDlgItem(id)); }
  CButton* Button(CWnd* v, int id) { return dynamic_cast<CButton*>(v->GetDlgItem(id)); }
  std::string SelectedText(CWnd* v, int id) {
    CComboBox* c = Combo(v, id);
    std::string s;
    if (c && c->GetCurSel() >= 0) c->GetLBText(c->GetCurSel(), s);
    return s;
  }
  bool Shown(CWnd* v, int id) {
    CWnd* c = v->GetDlgItem(id);
    return c && c->IsWindowVisible();
  }
  RECT Place(CWnd* v, int id) {
    RECT r{};
    if (CWnd* c = v->GetDlgItem(id)) {
      c->GetWindowRect(&r);
      v->ScreenToClient(&r);
    }
    return r;
  }
  void Apply(CWnd* v) { v->SendMessage(WM_COMMAND, 1006); }
  // Every shown control lies inside the scroll size, so the scroll bars reach it.
  void ExpectScrollReachesEveryControl(CViewFormBase* v) {
    const CSize total = v->GetTotalSize();
    for (CWnd* c : v->GetChildren()) {
      if (!c->IsWindowVisible()) continue;
      RECT r;
      c->GetWindowRect(&r);
      v->ScreenToClient(&r);
      EXPECT_LE(r.right, total.cx) << "control " << c->GetDlgCtrlID();
      EXPECT_LE(r.bottom, total.cy) << "control " << c->GetDlgCtrlID();
    }
  }
  std::string Text(UINT number) { return app_.GetTextTable().GetText(number); }
  // Runs `act`, answering every message box it shows with the button; the boxes' texts joined.
  std::string AnswerEveryBox(int button, const std::function<void()>& act) {
    std::string texts;
    std::set<HWND> answered;
    QObject context;
    auto* timer = new QTimer(&context);
    QObject::connect(timer, &QTimer::timeout, [&] {
      for (auto& [serial, h] : app_.anonymousDialogs) {
        auto* box = dynamic_cast<CDlgMessageDialog*>(CWnd::FromHandle(h));
        if (!box || answered.count(h)) continue;
        answered.insert(h);
        texts += box->GetText() + "\n";
        box->PostMessage(WM_COMMAND, static_cast<WPARAM>(button), 0);
      }
    });
    timer->start(10);
    act();
    return texts;
  }
};

}  // namespace systest
