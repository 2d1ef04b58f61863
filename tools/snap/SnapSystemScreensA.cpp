// The System screens main, date and time, timers, SMDR and detail as the console shows them offline:
// each opened by its id in the MDI frame of a stand-in main window, over a fake data manager
// holding example items.

#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/ui/UiPlatform.h"
#include "tests/console/shell/TestScreen.h"
#include "tools/snap/SnapRegistry.h"
#include "tools/snap/SnapScreenBench.h"

namespace {

using Store = std::map<DWORD, std::vector<BYTE>>;

// Replaces the whole item with `size` zero bytes, then writes the values from the start, four
// bytes each. `size` must be at least four times their count: size 8 with {66, 6} puts 66 in bytes
// 0 to 3 and 6 in bytes 4 to 7.
void Num(Store& s, DWORD id, int size, std::initializer_list<DWORD> values) {
  std::vector<BYTE>& b = s[id];
  b.assign(static_cast<std::size_t>(size), 0);
  int at = 0;
  for (DWORD v : values) {
    std::memcpy(b.data() + at, &v, 4);
    at += 4;
  }
}

// Copies the text without its terminator, so `size` must be at least its length; the rest of the
// item stays zero.
void Digits(Store& s, DWORD id, int size, const char* text) {
  std::vector<BYTE>& b = s[id];
  b.assign(static_cast<std::size_t>(size), 0);
  std::memcpy(b.data(), text, std::strlen(text));
}

CWnd* OpenSystemScreen(int screenId, const std::function<void(Store&)>& fill) {
  // The screens here share one bench, whose host is made anew at each opening, so no items carry
  // over from the picture before.
  static SnapScreenBench bench;
  // A null view class leaves the binding of the id as it stands. Capturing `fill` by reference is
  // enough, since it is called before OpenSnapScreen returns.
  return OpenSnapScreen(bench, screenId, nullptr, 1160, 600, {}, [&fill](fwtest::FakeScreenHost& host) {
    fill(host.store);
    // The note line of the control that takes the focus on opening.
    const std::pair<int, int> notes[] = {{101, 1025}, {102, 1028}, {106, 101}, {107, 1101}, {111, 1041}};
    for (auto [screen, key] : notes) host.noteTitles[{screen, key}] = "Program of the focused setting";
  });
}

CWnd* DateTime(CWnd*) {
  // Twelve digits fill the twelve bytes, which leaves no zero at the end.
  return OpenSystemScreen(101, [](Store& s) { Digits(s, 0x10000000, 12, "240309602051"); });
}

CWnd* Timers(CWnd*) {
  return OpenSystemScreen(106, [](Store& s) {
    const DWORD ids[] = {0x10000071, 0x10000072, 0x1000008D, 0x100000C8, 0x100000C9, 0x100000CA,
                         0x100000CB, 0x100000CF, 0x100000CC, 0x100000D4, 0x100000CD, 0x100000CE,
                         0x100000D3, 0x100000D0, 0x100000D2, 0x100000D5};
    for (DWORD id : ids) Num(s, id, 4, {1});
    // Must follow the loop, which has already stored 1 under this id and the next; the later call
    // replaces the item.
    Num(s, 0x100000D4, 4, {10});
    Num(s, 0x100000CD, 4, {32});
  });
}

CWnd* Smdr(CWnd*) {
  return OpenSystemScreen(107, [](Store& s) {
    // The 7 is the fifth value and lands in bytes 16 to 19.
    Num(s, 0x10000320, 20, {0, 0, 0, 0, 7});
    Num(s, 0x10000323, 4, {1});
    Num(s, 0x10000321, 8, {66, 6});
    Num(s, 0x10000322, 8, {1, 1});
    for (DWORD id : {0x10000325u, 0x10000326u, 0x1000039Fu, 0x100003A1u}) Num(s, id, 4, {0});
  });
}

CWnd* Detail(CWnd*) {
  return OpenSystemScreen(111, [](Store& s) {
    const DWORD ids[] = {0x10000073, 0x10000080, 0x1000006A, 0x10000075, 0x1000006C, 0x1000006E, 0x1000006D,
                         0x100003C8, 0x10000068, 0x10000078, 0x10000074, 0x10000069, 0x10000005, 0x10000070,
                         0x1000007E, 0x1000007B, 0x10000076, 0x10000077, 0x1000007A, 0x10000099, 0x1000009A};
    for (DWORD id : ids) Num(s, id, 4, {1});
    Num(s, 0x1000006B, 24, {1, 0, 1, 1, 1, 1});
    Digits(s, 0x1000009B, 8, "07451");
  });
}

CWnd* Main(CWnd*) {
  return OpenSystemScreen(102, [](Store& s) {
    Digits(s, 0x10000002, 8, "1234");
    Num(s, 0x10000008, 4, {1});
    Num(s, 0x1000000A, 4, {0});
    Num(s, 0x1000006F, 4, {1});
    Num(s, 0x10000067, 4, {1});
    // Four values take the first 16 bytes, and the other 16 stay zero.
    Num(s, 0x10000066, 32, {3, 1, 4, 0});
    Num(s, 0x10000082, 4, {0});
    // An empty list still creates the item, as 96 zero bytes.
    Num(s, 0x10000258, 96, {});
    Num(s, 0x10000064, 32, {});
    Num(s, 0x10000065, 32, {});
    Num(s, 0x10030005, 96, {});
    Num(s, 0x10000098, 4, {1});
  });
}

}  // namespace

// Stores the template id beside the name, so SnapScreenTemplate gives 184 for "sys-main" instead
// of the default 0.
VRLM_SNAP_DIALOG(184, "sys-main", &Main);
VRLM_SNAP_DIALOG(185, "sys-date-time", &DateTime);
VRLM_SNAP_DIALOG(193, "sys-timers", &Timers);
VRLM_SNAP_DIALOG(176, "sys-smdr", &Smdr);
VRLM_SNAP_DIALOG(177, "sys-detail", &Detail);
