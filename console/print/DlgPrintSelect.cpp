// The print selection dialog and its customisation file.
#include "console/print/DlgPrintSelect.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "console/core/AppTexts.h"
#include "console/core/ClsFileAccess.h"

namespace {

// The tree: groups (id 1000 + 100 x group) and their screens (1000 + screen id), with the pages
// each screen prints; -1 for the DISA auto attendant, whose pages follow its data.
struct SSelectRow {
  // Less 1000 this is the screen id the hooks know: 1102 is screen 102. A multiple of 100 is a
  // group, so a screen must never get such an id.
  int id;
  UINT text;
  int pages;
};
// Marks the row whose page count FillTree replaces with the result of CountDisaPages.
constexpr int kDisaAutoAttendant = 1701;
constexpr int kVoiceMessageGroup = 2000;
// The order matters: FillTree hangs each screen under the last group it met, so a group's row must
// come before its screens. Groups have 0 pages and add nothing to the total.
constexpr SSelectRow kSelectRows[] = {
    {1100, TextNo(11976), 0}, {1102, TextNo(11977), 1}, {1103, TextNo(11978), 1}, {1104, TextNo(11979), 1},
    {1105, TextNo(11980), 1}, {1106, TextNo(11981), 1}, {1107, TextNo(11982), 1}, {1108, TextNo(11983), 1},
    {1109, TextNo(11984), 1}, {1110, TextNo(11985), 1}, {1111, TextNo(11986), 1},
    {1200, TextNo(11987), 0}, {1201, TextNo(11988), 3}, {1202, TextNo(11989), 3}, {1203, TextNo(11990), 2},
    {1204, TextNo(11991), 8}, {1205, TextNo(11992), 2}, {1206, TextNo(11993), 1},
    {1300, TextNo(11994), 0}, {1301, TextNo(11995), 1}, {1302, TextNo(11996), 3}, {1303, TextNo(11997), 1},
    {1304, TextNo(11998), 6}, {1305, TextNo(11999), 3},
    {1400, TextNo(12000), 0}, {1401, TextNo(12001), 2},
    {1500, TextNo(12002), 0}, {1501, TextNo(12003), 1}, {1502, TextNo(12004), 1}, {1503, TextNo(12005), 1},
    {1504, TextNo(12006), 1},
    {1600, TextNo(12007), 0}, {1601, TextNo(12008), 1}, {1602, TextNo(12009), 4}, {1603, TextNo(12010), 1},
    {1700, TextNo(12011), 0}, {1701, TextNo(12012), -1}, {1702, TextNo(12013), 1}, {1703, TextNo(12014), 1},
    {1800, TextNo(12015), 0}, {1801, TextNo(12016), 1},
    {1900, TextNo(12017), 0}, {1901, TextNo(12018), 2}, {1902, TextNo(12019), 1},
    {2000, TextNo(12020), 0}, {2001, TextNo(12021), 1}, {2002, TextNo(12022), 1},
    {2200, TextNo(12025), 0}, {2201, TextNo(12026), 1}, {2202, TextNo(12027), 1}, {2203, TextNo(12028), 1},
    {2300, TextNo(12029), 0}, {2301, TextNo(12030), 1},
    {2400, TextNo(12031), 0}, {2401, TextNo(12032), 1}, {2402, TextNo(12033), 4}, {2403, TextNo(12034), 16},
    {2404, TextNo(12035), 1},
};

// Id 0 stands for the dialog itself, whose title is set in the same loop as the controls.
constexpr std::pair<int, UINT> kControlTexts[] = {
    {0, TextNo(11974)}, {IDOK, TextNo(12036)}, {IDCANCEL, TextNo(12037)}, {CDlgPrintSelect::kHelp, TextNo(12038)}};

bool IsGroupId(int id) { return id % 100 == 0; }
// Integer division drops the last two digits: 1204 / 100 x 100 = 1200.
int GroupOf(int id) { return id / 100 * 100; }

// The DISA auto attendant's items: the ten first-level records, then one item per record with
// its second-level records. A record is 12 bytes, its first 32-bit field its kind (3: a menu).
constexpr DWORD kDisaFirstLevel = 0x100001F5;
// The id of record 0; the items of the other nine records follow it, one id apart.
constexpr DWORD kDisaSecondLevel = 0x1000021C;
constexpr int kDisaRecords = 10;
constexpr int kDisaRecordSize = 12;
constexpr int kDisaMenu = 3;
constexpr int kDisaLinesPerPage = 120;

// Reads a little-endian 32-bit field of the item between begin and end. A field that would run
// past the item's end reads as 0, so a short item never takes bytes from the next one. begin must
// not be greater than end.
std::int32_t FieldAt(const std::vector<BYTE>& buffer, std::size_t begin, std::size_t end, std::size_t offset) {
  if (offset + 4 > end - begin) return 0;
  const BYTE* p = buffer.data() + begin + offset;
  return static_cast<std::int32_t>(static_cast<DWORD>(p[0]) | static_cast<DWORD>(p[1]) << 8 |
                                   static_cast<DWORD>(p[2]) << 16 | static_cast<DWORD>(p[3]) << 24);
}

// A decimal field of a line; no digits give 0.
int Field(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  // The sign is stepped over whether it is a plus or a minus, and only a minus negates the result.
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  long long v = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    // Further digits are skipped once nine significant ones are in, so the result is at most
    // 999999999 and fits an int: "12345678901" gives 123456789.
    if (v < 100000000) v = v * 10 + (text[i] - '0');
  }
  return static_cast<int>(negative ? -v : v);
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgPrintSelect, CDialog)
  ON_NOTIFY(NM_CLICK, CDlgPrintSelect::kTree, &CDlgPrintSelect::OnTreeClick)
  ON_NOTIFY(TVN_KEYDOWN, CDlgPrintSelect::kTree, &CDlgPrintSelect::OnTreeKeyDown)
  ON_MESSAGE(WM_PRINTSELECT_REFRESH, &CDlgPrintSelect::OnRefresh)
  ON_BN_CLICKED(CDlgPrintSelect::kHelp, &CDlgPrintSelect::OnHelpButton)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CDlgPrintSelect::CDlgPrintSelect(const SPrintHooks& hooks, CWnd* parent) : CDialog(kTemplateId, parent), m_hooks(hooks) {}

// Covers a dialog destroyed while still registered; after OnOK, OnCancel or OnDestroy this does
// nothing.
CDlgPrintSelect::~CDlgPrintSelect() { Unregister(); }

// --- the customisation file -------------------------------------------------------------------------

std::string CDlgPrintSelect::CustomizePath() const {
  const CClsAppServices* app = CClsAppServices::Get();
  // Without the hook the file is looked for below the current folder. Level 1 has its own file,
  // and every other level, or no application object, uses the one under USER.
  const std::string folder = m_hooks.dataFolder ? m_hooks.dataFolder() : std::string(".");
  return folder + (app != nullptr && app->GetLevel() == 1 ? "/INSTALLER" : "/USER") + "/PrintCustomize.ini";
}

int CDlgPrintSelect::LoadCustomize() {
  // Emptied before the file is opened, so a failed load leaves no old entries behind. With an
  // empty map, GetCustomizeState counts everything as on.
  m_mapCustomize.clear();
  m_bCustomizeLoaded = 0;
  CClsFileAccess file;
  if (file.Open(CustomizePath(), kFileReadText, 0) != kFileOk) return 0;
  m_bCustomizeLoaded = 1;
  const CClsAppServices* app = CClsAppServices::Get();
  const bool model1 = app != nullptr && app->GetModel() == 1;
  std::string line;
  int index = 0;
  // Only lines that give an entry count towards the limit; empty lines are passed over.
  while (index < kMaxEntries && file.ReadLine(line) == kFileOk) {
    if (line.empty()) continue;
    // Three decimal fields: kind, shown, id.
    std::vector<std::string> fields;
    // "0,1,1102" gives kind 0, shown 1 and id 1102, and anything after a third comma is dropped.
    for (std::size_t at = 0; fields.size() < 3;) {
      const std::size_t comma = line.find(',', at);
      fields.push_back(line.substr(at, comma == std::string::npos ? std::string::npos : comma - at));
      if (comma == std::string::npos) break;
      at = comma + 1;
    }
    // A line with fewer fields is filled up with empty ones, which Field reads as 0.
    fields.resize(3);
    SCustomizeEntry entry;
    entry.kind = Field(fields[0]);
    entry.shown = Field(fields[1]);
    entry.id = Field(fields[2]);
    // This model has no UCD: its entries never print.
    if (model1 && (entry.id == 1800 || entry.id == 1801)) entry.shown = 0;
    // The key is the entry's place in the file, so saving writes the entries back in the order
    // they were read.
    m_mapCustomize[index++] = entry;
  }
  return 1;
}

int CDlgPrintSelect::SaveCustomize() const {
  CClsFileAccess file;
  if (file.Open(CustomizePath(), kFileCreateText, 0) != kFileOk) return 0;
  int result = kFileOk;
  for (const auto& [index, entry] : m_mapCustomize) {
    char line[48];
    std::snprintf(line, sizeof line, "%d,%d,%d\n", entry.kind, entry.shown, entry.id);
    // After the first failed write the remaining lines are not tried, and the file is discarded
    // below instead of closed.
    if (result == kFileOk) result = file.WriteString(line);
  }
  if (result != kFileOk) {
    file.Discard();
    return 0;
  }
  // Closing can fail too, so the save counts as done only when Close succeeds.
  return file.Close() == kFileOk ? 1 : 0;
}

// The first entry with this kind and id decides, and SetCustomizeState changes that same one, so
// duplicates in the file do not make the two disagree.
int CDlgPrintSelect::GetCustomizeState(int kind, int id) const {
  for (const auto& [index, entry] : m_mapCustomize) {
    if (entry.kind == kind && entry.id == id) return entry.shown;
  }
  // What the file does not list is on, so a new screen prints until the user clears it.
  return 1;
}

void CDlgPrintSelect::SetCustomizeState(int kind, int id, int value) {
  for (auto& [index, entry] : m_mapCustomize) {
    if (entry.kind == kind && entry.id == id) {
      entry.shown = value;
      return;
    }
  }
  // An entry the file does not list (or no file): it gets one, so that it can be cleared.
  SCustomizeEntry entry;
  entry.kind = kind;
  entry.shown = value;
  entry.id = id;
  // One past the highest key, so the new entry is saved last: after keys 0 to 5 it gets 6.
  const int next = m_mapCustomize.empty() ? 0 : m_mapCustomize.rbegin()->first + 1;
  m_mapCustomize[next] = entry;
}

// Without the hook every screen counts as shown.
bool CDlgPrintSelect::IsShownScreen(int id) const { return !m_hooks.isScreenShown || m_hooks.isScreenShown(id - 1000) != 0; }

int CDlgPrintSelect::IsScreenSelected(int kind, int id) const {
  // Only a state of exactly 1 is on; another number in the file, such as 2, counts as off.
  return GetCustomizeState(kind, id) == 1 && IsShownScreen(id) ? 1 : 0;
}

// --- the dialog -----------------------------------------------------------------------------------

int CDlgPrintSelect::CountDisaPages() const {
  // The order of the ids fixes the layout of the buffer: the first-level item, then the ten
  // second-level items by record.
  CClsItemIdList ids{kDisaFirstLevel};
  for (int r = 0; r < kDisaRecords; ++r) ids.AddTail(kDisaSecondLevel + static_cast<DWORD>(r));
  std::vector<std::size_t> begin;
  std::size_t total = 0;
  for (DWORD id : ids) {
    const int size = m_hooks.itemSize ? m_hooks.itemSize(id) : 0;
    begin.push_back(total);
    total += size > 0 ? static_cast<std::size_t>(size) : 0;
  }
  // One more start than there are items, so that item i always lies between begin[i] and begin[i +
  // 1], the last one included.
  begin.push_back(total);
  std::vector<BYTE> buffer(total, 0);
  bool read = total > 0 && m_hooks.readItems && m_hooks.readItems(ids, buffer.data(), FALSE) == 1;
  // A single item without bytes makes the whole read count as failed.
  for (std::size_t i = 0; read && i + 1 < begin.size(); ++i) read = begin[i + 1] > begin[i];
  // All zeros means no record is a menu, so a failed read still counts ten lines, which is one
  // page.
  if (!read) std::fill(buffer.begin(), buffer.end(), 0);
  // Lines: one per first-level record, a menu two more and its ten second-level records one
  // each, or eleven for a menu among them.
  int lines = 0;
  for (int r = 0; r < kDisaRecords; ++r) {
    // With one menu that has two menus among its records, the count is 9 + 2 + 8 + 2 x 11 = 41
    // lines, or one page.
    if (FieldAt(buffer, begin[0], begin[1], static_cast<std::size_t>(r) * kDisaRecordSize) != kDisaMenu) {
      ++lines;
      continue;
    }
    lines += 2;
    // Item 0 is the first level, so the second-level item of record r is item r + 1.
    const std::size_t from = begin[static_cast<std::size_t>(r) + 1];
    const std::size_t to = begin[static_cast<std::size_t>(r) + 2];
    for (int k = 0; k < kDisaRecords; ++k) {
      lines += FieldAt(buffer, from, to, static_cast<std::size_t>(k) * kDisaRecordSize) == kDisaMenu ? 11 : 1;
    }
  }
  // Rounds up: 120 lines are one page, 130 are two.
  return lines / kDisaLinesPerPage + (lines % kDisaLinesPerPage != 0 ? 1 : 0);
}

BOOL CDlgPrintSelect::OnInitDialog() {
  CDialog::OnInitDialog();
  CClsAppServices* app = CClsAppServices::Get();
  if (app != nullptr) m_serial = app->RegisterDialog(0, m_hWnd);
  // Must come before FillTree, which copies this count into the page list; the customisation must
  // likewise be loaded before the marks are set below.
  m_nDisaPages = CountDisaPages();
  LoadCustomize();
  CClsTextTable* texts = AppTexts();
  if (texts != nullptr) {
    // The font is kept in a member because the controls go on using it after this method returns.
    m_font = std::make_unique<CFont>();
    const LOGFONT main = texts->GetMainFont();
    m_font->CreateFontIndirect(&main);
    SetFont(m_font.get());
    for (const auto& [id, number] : kControlTexts) {
      CWnd* target = id == 0 ? this : GetDlgItem(id);
      if (target == nullptr) continue;
      target->SetWindowText(texts->GetText(number));
      if (id != 0) target->SetFont(m_font.get());
    }
    if (CWnd* total = GetDlgItem(kTotal)) total->SetFont(m_font.get());
  }
  // The tree fills the group box.
  RECT area{10, 10, 300, 300};
  if (CWnd* box = GetDlgItem(kTreeArea)) {
    box->GetWindowRect(&area);
    ScreenToClient(&area);
    const int inset = app != nullptr ? app->Scale(8) : 8;
    // The top is moved in by half as much again, which leaves room for the box's caption: an inset
    // of 8 gives 12 there.
    area = RECT{area.left + inset, area.top + inset + inset / 2, area.right - inset, area.bottom - inset};
  }
  m_tree.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT |
                    TVS_CHECKBOXES,
                area, this, kTree);
  if (m_font) m_tree.SetFont(m_font.get());
  // 16 at the design scale, and never less than a line of the tree's font.
  {
    CClientDC dc(&m_tree);
    TEXTMETRIC metrics;
    const int line = dc.GetTextMetrics(&metrics) ? static_cast<int>(metrics.tmHeight) + 4 : 0;
    m_tree.SetItemHeight(static_cast<SHORT>(std::max(app != nullptr ? app->Scale(16) : 16, line)));
  }
  FillTree();
  // A group that is off takes its screens with it, marks and states: what the tree shows is
  // what prints.
  for (const SNode& node : m_nodes) {
    // Every node gets its mark before the next loop looks at any group's mark.
    m_marks[node.id] = GetCustomizeState(0, node.id) == 1 ? 1 : 0;
  }
  for (const SNode& node : m_nodes) {
    if (node.group != 0 && m_marks[node.group] == 0 && m_marks[node.id] != 0) {
      m_marks[node.id] = 0;
      // The state has to change along with the mark, because GetTotalPages reads the states and
      // not the marks.
      SetCustomizeState(0, node.id, 0);
    }
  }
  for (const SNode& node : m_nodes) {
    m_tree.SetCheck(node.item, m_marks[node.id]);
    if (node.group == 0) m_tree.Expand(node.item, TVE_EXPAND);
  }
  if (!m_nodes.empty()) m_tree.SelectItem(m_nodes.front().item);
  UpdateTotal();
  m_tree.SetFocus();
  // FALSE tells the dialog manager that the focus is already set; TRUE would move it away from the
  // tree.
  return FALSE;
}

// Builds the tree, the node list and the page list together, so a screen left out of the tree is
// also missing from the total. It only appends, so it expects both lists to be empty.
void CDlgPrintSelect::FillTree() {
  const CClsAppServices* app = CClsAppServices::Get();
  const CClsTextTable* texts = AppTexts();
  const int pbxType = app != nullptr ? app->GetPbxType() : 1;
  const auto feature = [this](int id) { return !m_hooks.feature || m_hooks.feature(1, static_cast<DWORD>(id)) != 0; };
  HTREEITEM groupItem = nullptr;
  int group = 0;
  for (const SSelectRow& row : kSelectRows) {
    const std::string text = texts != nullptr ? texts->GetText(row.text) : std::to_string(row.id);
    if (IsGroupId(row.id)) {
      // Reset first, so that when this group is skipped its screens find no parent and are skipped
      // too.
      group = 0;
      groupItem = nullptr;
      if (row.id == kVoiceMessageGroup && pbxType == 2) continue;
      if (!feature(row.id)) continue;
      bool anyShown = false;
      for (const SSelectRow& screen : kSelectRows) {
        if (!IsGroupId(screen.id) && GroupOf(screen.id) == row.id && IsShownScreen(screen.id)) anyShown = true;
      }
      // A group with no screen to show would be an empty heading, so it is left out.
      if (!anyShown) continue;
      groupItem = m_tree.InsertItem(text.c_str());
      m_tree.SetItemData(groupItem, static_cast<DWORD_PTR>(row.id));
      group = row.id;
      // A group's own node carries group 0, which is how the other methods tell it from a screen.
      m_nodes.push_back({row.id, 0, groupItem});
      m_aPages.push_back({0, row.id, 0});
      continue;
    }
    if (groupItem == nullptr || !feature(row.id) || !IsShownScreen(row.id)) continue;
    HTREEITEM item = m_tree.InsertItem(text.c_str(), groupItem);
    m_tree.SetItemData(item, static_cast<DWORD_PTR>(row.id));
    m_nodes.push_back({row.id, group, item});
    m_aPages.push_back({0, row.id, row.id == kDisaAutoAttendant ? m_nDisaPages : row.pages});
  }
}

// The pointer leads into m_nodes and is good only until that list changes.
const CDlgPrintSelect::SNode* CDlgPrintSelect::FindNode(int id) const {
  for (const SNode& node : m_nodes) {
    if (node.id == id) return &node;
  }
  return nullptr;
}

const CDlgPrintSelect::SNode* CDlgPrintSelect::FindNode(HTREEITEM item) const {
  for (const SNode& node : m_nodes) {
    if (node.item == item) return &node;
  }
  return nullptr;
}

HTREEITEM CDlgPrintSelect::FindItem(int id) const {
  const SNode* node = FindNode(id);
  return node != nullptr ? node->item : nullptr;
}

// Gives -1 for an id that is not in the tree, so that it can be told from a box that is off.
int CDlgPrintSelect::GetMark(int id) const {
  if (FindNode(id) == nullptr) return -1;
  const auto it = m_marks.find(id);
  return it != m_marks.end() ? it->second : 0;
}

int CDlgPrintSelect::GetTotalPages() const {
  int sum = 0;
  for (const SPages& record : m_aPages) {
    // The sum runs over the page list, so entries of the file for screens that are not in the tree
    // add nothing.
    if (IsScreenSelected(record.kind, record.id) == 1) sum += record.pages;
  }
  return sum;
}

void CDlgPrintSelect::UpdateTotal() {
  const int sum = GetTotalPages();
  char text[160];
  std::snprintf(text, sizeof text, "%s : %d", AppText(TextNo(11975)).c_str(), sum);
  if (CWnd* total = GetDlgItem(kTotal)) total->SetWindowText(text);
  // With no page to print, the OK button is greyed.
  if (CWnd* print = GetDlgItem(IDOK)) print->EnableWindow(sum > 0 ? TRUE : FALSE);
}

void CDlgPrintSelect::Toggle(int id) {
  const SNode* node = FindNode(id);
  if (node == nullptr) return;
  const int mark = m_marks[id] != 0 ? 0 : 1;
  // Set before the loops below, so that the search for a screen still on already sees the new
  // mark.
  m_marks[id] = mark;
  SetCustomizeState(0, id, mark);
  // A group hands its mark to all its screens. A screen works the other way and leaves its group
  // on while any screen is on: clearing the last one under 1100 also clears 1100.
  if (node->group == 0) {
    for (const SNode& screen : m_nodes) {
      if (screen.group != id) continue;
      m_marks[screen.id] = mark;
      SetCustomizeState(0, screen.id, mark);
    }
  } else {
    bool anyOn = mark != 0;
    for (const SNode& screen : m_nodes) {
      if (screen.group == node->group && m_marks[screen.id] != 0) anyOn = true;
    }
    m_marks[node->group] = anyOn ? 1 : 0;
    SetCustomizeState(0, node->group, anyOn ? 1 : 0);
  }
  UpdateTotal();
  // Posted, not sent, so that it is handled after the current click or key is done with.
  PostMessage(WM_PRINTSELECT_REFRESH);
}

LRESULT CDlgPrintSelect::OnRefresh(WPARAM, LPARAM) {
  // A box the user clicked flips itself after the click was seen: every box shows its mark.
  for (const SNode& node : m_nodes) {
    const BOOL mark = m_marks[node.id] != 0 ? TRUE : FALSE;
    if (m_tree.GetCheck(node.item) != mark) m_tree.SetCheck(node.item, mark);
  }
  return 0;
}

void CDlgPrintSelect::OnTreeClick(NMHDR*, LRESULT* result) {
  if (result) *result = 0;
  POINT point{};
  ::GetCursorPos(&point);
  m_tree.ScreenToClient(&point);
  UINT flags = 0;
  HTREEITEM item = m_tree.HitTest(point, &flags);
  // A click on the label toggles as well as one on the box; clicks on the expand button or beside
  // the item are ignored.
  if (item == nullptr || (flags & (TVHT_ONITEMSTATEICON | TVHT_ONITEMLABEL)) == 0) return;
  if (const SNode* node = FindNode(item)) Toggle(node->id);
}

void CDlgPrintSelect::OnTreeKeyDown(NMHDR* header, LRESULT* result) {
  if (result) *result = 0;
  const auto* key = reinterpret_cast<NMTVKEYDOWN*>(header);
  if (key == nullptr || key->wVKey != VK_SPACE) return;
  if (const SNode* node = FindNode(m_tree.GetSelectedItem())) Toggle(node->id);
}

void CDlgPrintSelect::OnOK() {
  // Holds the rule of the greyed button on any other way into this method, such as a direct call.
  if (GetTotalPages() <= 0) return;
  // A file that cannot be written is not reported: the print goes on with the checks made.
  SaveCustomize();
  Unregister();
  EndDialog(IDOK);
}

void CDlgPrintSelect::OnCancel() {
  Unregister();
  EndDialog(IDCANCEL);
}

void CDlgPrintSelect::OnHelpButton() {
  if (m_hooks.showHelp) m_hooks.showHelp(kHelpId);
}

BOOL CDlgPrintSelect::PreTranslateMessage(MSG* msg) {
  // Caught before the message is dispatched, so F1 opens the help whichever control has the focus.
  if (msg->message == WM_KEYDOWN && msg->wParam == VK_F1) {
    OnHelpButton();
    return TRUE;
  }
  return CDialog::PreTranslateMessage(msg);
}

void CDlgPrintSelect::OnDestroy() {
  Unregister();
  CDialog::OnDestroy();
}

void CDlgPrintSelect::Unregister() {
  // Several ways of closing lead here, one after another; the serial is cleared after the first,
  // so the later calls do nothing.
  if (m_serial == 0) return;
  if (CClsAppServices* app = CClsAppServices::Get()) app->UnregisterDialog(0, m_serial);
  m_serial = 0;
}
