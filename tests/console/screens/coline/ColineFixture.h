// The bench of the CO line and speed-dial screens: the System screens' bench (fake host, main
// frame, offscreen) with the extension labels in the store (slots 1 to 24 numbered 101 to 124,
// slot 2 named "Sales"), items made by size, the words of the per-line items by line and slot,
// the copy dialog run by the screen's Copy button, and the announcements of item changes.
#pragma once

#include <QTimer>

#include <cstdint>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "console/core/ui/DlgMessageDialog.h"
#include "console/shell/DlgCopyTo.h"
#include "console/shell/JackLabels.h"
#include "console/shell/ScreenProtocol.h"
#include "tests/console/screens/system/SystemScreenFixture.h"

namespace colinetest {

class ColineFixture : public systest::SystemScreenFixture {
 protected:
  void SetUp() override {
    systest::SystemScreenFixture::SetUp();
    std::vector<BYTE>& numbers = Item(kItemExtNumbers, 100);
    for (int slot = 1; slot <= 24; ++slot) {
      const std::string n = std::to_string(100 + slot);
      std::memcpy(numbers.data() + 4 * slot, n.data(), n.size());
    }
    std::vector<BYTE>& names = Item(kItemExtNames, 240);
    std::memcpy(names.data() + 10, "Sales", 5);
  }
  // The signed word `index` of an item in the store, and setting it.
  std::int32_t W(DWORD item, int index) { return static_cast<std::int32_t>(Num(item, 4 * index)); }
  void SetW(DWORD item, int index, std::int32_t v) { SetNum(item, 4 * index, static_cast<DWORD>(v)); }
  // The word of line (0-based) and extension slot (0-based) of a per-line item of 24 slots.
  static int Slot(int line, int slot) { return line * 24 + slot; }
  // A text at a byte offset of an item in the store.
  void PutText(DWORD item, int offset, const std::string& text) {
    std::memcpy(host_->store.at(item).data() + offset, text.data(), text.size());
  }
  std::string TextAt(DWORD item, int offset, int width) {
    const char* p = reinterpret_cast<const char*>(host_->store.at(item).data() + offset);
    return std::string(p, strnlen(p, static_cast<std::size_t>(width)));
  }
  template <class View>
  View* OpenAs(int screenId, int model, int pbx = 1, int controlId = 0) {
    app_.model = model;
    app_.pbxType = pbx;
    return OpenView<View>(screenId, controlId);
  }
  void CloseAll() {
    host_->screens.CloseAllScreens(TRUE);
    Pump();
  }
  static CGridCtrlEx* G(CViewFormBase* v, int id) { return v->GetGrid(id); }
  static bool Checked(CGridCtrlEx* g, int row, int col) {
    auto* c = dynamic_cast<CGridCellCheck*>(g->GetCell(row, col));
    return c && c->IsChecked();
  }
  static void Check(CGridCtrlEx* g, int row, int col, int on) { dynamic_cast<CGridCellCheck*>(g->GetCell(row, col))->SetCheck(on); }
  static bool ReadOnly(CGridCtrlEx* g, int row, int col) { return (g->GetItemState(row, col) & GVIS_READONLY) != 0; }
  static void Notify(CWnd* v, int grid, UINT code, int row, int col) {
    NM_GRIDVIEW nm{};
    nm.hdr.idFrom = static_cast<UINT_PTR>(grid);
    nm.hdr.code = code;
    nm.iRow = row;
    nm.iColumn = col;
    v->SendMessage(WM_NOTIFY, static_cast<WPARAM>(grid), reinterpret_cast<LPARAM>(&nm));
  }
  // A pick in a drop-down list as the user makes it: the selection, then its notification.
  static void Pick(CWnd* v, int combo, int index) {
    auto* c = dynamic_cast<CComboBox*>(v->GetDlgItem(combo));
    ASSERT_NE(c, nullptr);
    c->SetCurSel(index);
    v->SendMessage(WM_COMMAND, MAKEWPARAM(combo, CBN_SELCHANGE), static_cast<LPARAM>(c->m_hWnd));
  }
  void Ok(CWnd* v) { v->SendMessage(WM_COMMAND, 1007); }
  bool Closed(int screenId) {
    return WaitFor([&] { return host_->windows.FindScreen(screenId) == 0; });
  }
  // Runs `act`, answering the message boxes it shows in turn with the buttons given (1007 the
  // first, 1006 the second, 1008 the third); the boxes' texts.
  std::vector<std::string> AnswerBoxes(const std::vector<int>& buttons, const std::function<void()>& act) {
    std::vector<std::string> texts;
    std::set<HWND> answered;
    QObject context;
    auto* timer = new QTimer(&context);
    QObject::connect(timer, &QTimer::timeout, [&] {
      for (auto& [serial, h] : app_.anonymousDialogs) {
        auto* box = dynamic_cast<CDlgMessageDialog*>(CWnd::FromHandle(h));
        if (!box || answered.count(h) || texts.size() >= buttons.size() || !box->IsWindowVisible()) continue;
        answered.insert(h);
        texts.push_back(box->GetText());
        box->PostMessage(WM_COMMAND, static_cast<WPARAM>(buttons[texts.size() - 1]), 0);
        return;
      }
    });
    timer->start(10);
    act();
    return texts;
  }
  // Presses the screen's Copy button; once its copy dialog runs (registered under the screen's
  // id), `inside` sees it; the lines of `chosen` (list indexes) are then chosen and OK pressed,
  // its question answered Yes and its notice OK. The texts of the message boxes.
  std::vector<std::string> CopyThroughDialog(CWnd* view, int screenId, int copyButton, const std::vector<int>& chosen,
                                             const std::function<void(CDlgCopyTo&)>& inside = {}) {
    QObject context;
    bool seen = false;
    auto* timer = new QTimer(&context);
    QObject::connect(timer, &QTimer::timeout, [&, timer] {
      std::vector<int> keys;
      std::vector<HWND> dialogs;
      host_->windows.GetOpenDialogs(keys, dialogs);
      for (std::size_t i = 0; i < keys.size(); ++i) {
        auto* d = dynamic_cast<CDlgCopyTo*>(CWnd::FromHandle(dialogs[i]));
        if (!d || keys[i] != screenId || !d->IsModal() || seen) continue;
        seen = true;
        timer->stop();
        if (inside) inside(*d);
        auto* list = dynamic_cast<CListBox*>(d->GetDlgItem(1156));
        list->SetSel(-1, FALSE);
        for (int e : chosen) list->SetSel(e, TRUE);
        d->SendMessage(WM_COMMAND, MAKEWPARAM(1156, LBN_SELCHANGE), static_cast<LPARAM>(list->m_hWnd));
        d->PostMessage(WM_COMMAND, IDOK, 0);
        return;
      }
    });
    timer->start(10);
    std::vector<std::string> texts =
        AnswerBoxes({1007, 1007}, [&] { view->SendMessage(WM_COMMAND, MAKEWPARAM(copyButton, BN_CLICKED), 0); });
    EXPECT_TRUE(seen) << "the copy dialog never ran";
    return texts;
  }
  // The announcements of an item made so far.
  int Announced(DWORD item) {
    int n = 0;
    for (LPARAM k = 1; k < 4096; ++k) {
      if (auto c = host_->screens.TakeItemChange(k); c && c->itemId == item) ++n;
    }
    return n;
  }
  static std::vector<std::string> ListTexts(CWnd* dialog, int id) {
    std::vector<std::string> texts;
    auto* list = dynamic_cast<CListBox*>(dialog->GetDlgItem(id));
    for (int i = 0; list && i < list->GetCount(); ++i) {
      std::string t;
      list->GetText(i, t);
      texts.push_back(t);
    }
    return texts;
  }
  std::string Code(const std::string& boxText) {
    const auto at = boxText.rfind('(');
    return at == std::string::npos ? std::string() : boxText.substr(at + 1, boxText.size() - at - 3);
  }
};

}  // namespace colinetest
