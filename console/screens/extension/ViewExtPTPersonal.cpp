#include "console/screens/extension/ViewExtPTPersonal.h"

#include <algorithm>

#include "console/core/AppTexts.h"
#include "console/core/ClsAppServices.h"
#include "console/core/ClsTextTable.h"
#include "console/core/ui/DlgMessageDialog.h"
#include "console/shell/ClsScreenHost.h"
#include "console/shell/ClsWindowManager.h"
#include "console/shell/GridInputFilter.h"
#include "console/shell/ScreenProtocol.h"
#include "platform/ui/Controls.h"

IMPLEMENT_DYNCREATE(CViewExtPTPersonal, CViewFormBase)

// Preferred line: none, intercom, CO 1 to CO 3 (stored as kind 2 with the line's number).
const std::array<SChoice, 5> kPtLineChoices = {{{0, 10805}, {1, 10806}, {2, 10807}, {3, 10808}, {4, 10809}}};
const std::array<SChoice, 2> kPtIntercomChoices = {{{0, 10810}, {1, 10811}}};
const std::array<SChoice, 3> kPtWaitingToneChoices = {{{0, 10812}, {1, 10813}, {2, 10814}}};
const std::array<SChoice, 3> kPtScreeningChoices = {{{0, 10815}, {1, 10816}, {2, 10817}}};

namespace {

constexpr int kEntries = 24;
constexpr UINT kTextNotApplicable = 10256;
constexpr int kSavedItems = 8;

constexpr DWORD kItems[] = {kItemPtPassword,      kItemPtLineOut,     kItemPtLineIn,     kItemPtRinging,
                            kItemPtIntercomAlert, kItemPtWaitingTone, kItemPtScreening,  kItemPtRemoteLock,
                            kItemPtExtNumbers,    kItemPtExtNames};
// The lock entries come from the extension feature screen; the labels from the main screen.
constexpr DWORD kLabelItems[] = {kItemPtRemoteLock, kItemPtExtNumbers, kItemPtExtNames};
constexpr DWORD kSharedItems[] = {kItemPtPassword, kItemPtRemoteLock};
constexpr UINT kTabTexts[] = {10797, 10800};
constexpr UINT kCentred = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;

constexpr UINT kGridFrameWidth = 6;
constexpr int kHeaderRowHeight = 24;  // three lines of a header in two rows

int AppModel() {
  CClsAppServices* app = CClsAppServices::Get();
  return app ? app->GetModel() : 0;
}
int AppPbxType() {
  CClsAppServices* app = CClsAppServices::Get();
  return app ? app->GetPbxType() : 0;
}
}  // namespace

CViewExtPTPersonal::CViewExtPTPersonal()
    : CViewFormBase(kTemplate), m_model(AppModel()), m_pbx(AppPbxType()) {
  BuildTables();
}

void CViewExtPTPersonal::BuildTables() {
  m_limit = m_pbx == 2 && m_model != 22 ? 4 : kJacks;
  const bool screening = m_model != 14;
  const SGridColumn jack{.header = 10794, .width = 35, .kind = EGridCell::Fixed};
  const SGridColumn ext{.header = 10795, .width = 165, .kind = EGridCell::Fixed};
  // Grid 1: preferred lines and the three ringing columns under one header.
  m_columns[0] = {jack, ext, {.header = 10798, .width = 80, .kind = EGridCell::Combo},
                  {.header = 10799, .width = 80, .kind = EGridCell::Combo},
                  {.header = 10801, .width = 80, .kind = EGridCell::Check},
                  {.header = 0, .width = 80, .kind = EGridCell::Check},
                  {.header = 0, .width = 80, .kind = EGridCell::Check}};
  m_columns[1] = {jack, ext,
                  {.header = 10796, .width = 65, .filter = kFilterDigits, .maxLength = 4, .noValue = TRUE},
                  {.header = 10802, .width = 85, .kind = EGridCell::Combo},
                  {.header = 10803, .width = 115, .kind = EGridCell::Combo}};
  if (screening) m_columns[1].push_back({.header = 10804, .width = 100, .kind = EGridCell::Combo});
  m_merges[0] = {{0, 0, 1, 0}, {0, 1, 1, 1}, {0, 2, 1, 2}, {0, 3, 1, 3}, {0, 4, 0, 6}};
  for (int c = 0; c < static_cast<int>(m_columns[1].size()); ++c) m_merges[1].push_back({0, c, 1, c});

  for (int g = 0; g < 2; ++g) {
    int width = kGridFrameWidth;
    for (const SGridColumn& c : m_columns[static_cast<std::size_t>(g)]) width += c.width;
    m_gridSpecs.push_back({.control = 101 + g,
                           .rect = {10, 72, width + 10, 72 + 2 * kHeaderRowHeight + kJacks * 20 + 4},
                           .rows = kFirstJackRow + kJacks,
                           .fixedRows = kFirstJackRow,
                           .fixedColumns = 2,
                           .rowHeight = 20,
                           .columns = m_columns[static_cast<std::size_t>(g)],
                           .rowLabelBase = 0,
                           .merges = m_merges[static_cast<std::size_t>(g)],
                           .copyMode = TRUE,
                           .tableId = kScreenId + g * 1000,
                           .widthsIndex = g + 1});
  }
  const int limit = m_limit;
  auto grid = [&](DWORD item, int offset, int stride, EFieldCodec codec, int control, int column, int rows,
                  std::span<const SChoice> choices = {}) {
    m_fields.push_back({.item = item, .offset = offset, .codec = codec, .control = control, .column = column,
                        .firstRow = kFirstJackRow, .rows = rows, .stride = stride, .choices = choices});
  };
  grid(kItemPtLineOut, 0, 8, EFieldCodec::PairChoice, 101, 2, limit, kPtLineChoices);
  grid(kItemPtLineIn, 0, 8, EFieldCodec::PairChoice, 101, 3, limit, kPtLineChoices);
  for (int co = 1; co <= 3; ++co) grid(kItemPtRinging, 4 * co, 32, EFieldCodec::Flag, 101, 3 + co, limit);
  m_fields.push_back({.item = kItemPtPassword, .offset = 0, .width = 4, .codec = EFieldCodec::Text, .control = 102,
                      .column = kPasswordColumn, .firstRow = kFirstJackRow, .rows = kJacks, .stride = 4,
                      .options = kFieldMasked});
  grid(kItemPtIntercomAlert, 0, 4, EFieldCodec::Choice, 102, 3, limit, kPtIntercomChoices);
  grid(kItemPtWaitingTone, 0, 4, EFieldCodec::Choice, 102, 4, limit, kPtWaitingToneChoices);
  if (screening) grid(kItemPtScreening, 0, 4, EFieldCodec::Choice, 102, 5, limit, kPtScreeningChoices);

  const int fieldColumns[][3] = {{101, 101, 2}, {102, 101, 3}, {103, 101, 4}, {111, 102, 2},
                                 {112, 102, 3}, {113, 102, 4}, {114, 102, 5}};
  for (const auto& t : fieldColumns) {
    if (t[0] == 114 && !screening) continue;
    m_targets.push_back({.id = t[0], .control = t[1], .row = kFirstJackRow, .column = t[2]});
  }
  // The password cells of the jacks, where a refused password puts the focus.
  for (int j = 1; j <= kJacks; ++j)
    m_targets.push_back({.id = kPasswordTarget + j, .control = 102, .row = kFirstJackRow + j - 1, .column = kPasswordColumn});
  m_spec = {.screenId = kScreenId,
            .moduleCode = 0x8E,
            .templateId = kTemplate,
            .designSize = {645, 318},
            .items = kItems,
            .saveItems = std::span<const DWORD>(kItems, kSavedItems),
            .labelItems = kLabelItems,
            .sharedItems = kSharedItems,
            .fields = m_fields,
            .grids = m_gridSpecs,
            .focusTargets = m_targets,
            .siteLoad = 0x04,
            .siteSave = 0x05,
            .siteReload = 0x04,
            .invalidInputMessage = 0x03,
            .tabControl = kTabControl,
            .tabTexts = kTabTexts};
}

// --- life -----------------------------------------------------------------------------------------
void CViewExtPTPersonal::OnFilled() {
  CClsTextTable* texts = AppTexts();
  for (const SScreenField& f : m_fields) {
    CGridCtrlEx* grid = GetGrid(f.control);
    if (!grid || !texts) continue;
    for (int row = kFirstJackRow; row < kFirstJackRow + kJacks; ++row) {
      if (row < kFirstJackRow + f.rows) {
        if (!m_limitsShown) grid->SetItemFormat(row, f.column, IsChoiceCodec(f.codec) ? kCentred : DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        continue;
      }
      if (!m_limitsShown) {
        grid->SetCellType<CGridCell>(row, f.column);
        grid->SetItemFormat(row, f.column, kCentred);
        grid->SetItemState(row, f.column, GVIS_READONLY);
      }
      grid->SetItemText(row, f.column, texts->GetText(kTextNotApplicable));
    }
    if (!m_limitsShown && f.rows < kJacks)
      grid->SetNoValueCells(kFirstJackRow + f.rows, f.column, kFirstJackRow + kJacks - 1, f.column, TRUE);
  }
  if (!m_limitsShown && texts) {
    if (CGridCtrlEx* grid = GetGrid(101)) {
      for (int co = 1; co <= 3; ++co) grid->SetItemText(1, 3 + co, texts->GetText(static_cast<UINT>(10806 + co)));
    }
    CClsScreenHost* host = CClsScreenHost::Get();
    const int header = host ? host->GetWindowManager().Scale(kHeaderRowHeight) : kHeaderRowHeight;
    for (int g = 101; g <= 102; ++g) {
      CGridCtrlEx* grid = GetGrid(g);
      if (!grid) continue;
      for (int r = 0; r < kFirstJackRow; ++r) grid->SetRowHeight(r, header);
      for (int c = 0; c < grid->GetColumnCount(); ++c) {
        grid->SetItemFormat(0, c, c < 2 ? kCentred : DT_CENTER | DT_WORDBREAK);
        grid->SetItemFormat(1, c, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
      }
    }
  }
  m_limitsShown = true;
  for (int g = 101; g <= 102; ++g) FitHeaderRows(g);
  LabelRows();
  for (const auto& g : Grids()) g->Refresh();
}

void CViewExtPTPersonal::LabelRows() {
  CClsTextTable* texts = AppTexts();
  if (!texts) return;
  const CItemBuffer& items = ItemBuffer();
  for (int j = 1; j <= kJacks; ++j) {
    int number = 0;
    const int base = items.OffsetOf(kItemPtExtNumbers);
    for (int i = 0; i < 4 && base >= 0; ++i) {
      const int at = 4 + 4 * (j - 1) + i;
      if (!items.Contains(kItemPtExtNumbers, at, 1)) break;
      const char c = static_cast<char>(items.Data()[base + at]);
      if (c < '0' || c > '9') break;
      number = number * 10 + (c - '0');
    }
    const std::string name = items.GetText(kItemPtExtNames, 10 * (j - 1), 10);
    const std::string jack = texts->FormatText(10240, j);
    const std::string ext = name.empty() ? texts->FormatText(10243, number) : texts->FormatText(10622, name, number);
    for (int g = 101; g <= 102; ++g) {
      if (CGridCtrlEx* grid = GetGrid(g)) {
        const int row = kFirstJackRow + j - 1;
        grid->SetItemText(row, 0, jack);
        grid->SetItemText(row, 1, ext);
        grid->SetItemFormat(row, 0, DT_CENTER | DT_SINGLELINE | DT_VCENTER);
        grid->SetItemFormat(row, 1, DT_CENTER | DT_SINGLELINE | DT_VCENTER);
      }
    }
  }
}

// --- checks and save --------------------------------------------------------------------------------
int CViewExtPTPersonal::ValidateScreenData(int& failedControl) {
  const CItemBuffer& items = ItemBuffer();
  failedControl = 0;
  // The passwords are checked when something is to be saved, not those the screen was given.
  if (!IsChanged()) return 0;
  for (int j = 1; j <= kJacks; ++j) {
    const std::string pw = items.GetText(kItemPtPassword, 4 * (j - 1), 4);
    if (!pw.empty() && pw.size() != 4) {
      m_failedJack = j;
      failedControl = kPasswordTarget + j;
      return 1;
    }
  }
  for (int j = 1; j <= kJacks; ++j) {
    const std::string pw = items.GetText(kItemPtPassword, 4 * (j - 1), 4);
    if (pw.empty()) continue;
    for (int k = 1; k < j; ++k) {
      if (items.GetText(kItemPtPassword, 4 * (k - 1), 4) == pw) {
        m_failedJack = j;
        failedControl = kPasswordTarget + j;
        return 2;
      }
    }
  }
  m_failedJack = 0;
  return 0;
}

void CViewExtPTPersonal::ReportInvalidData(int rule) {
  CClsTextTable* texts = AppTexts();
  if (!texts) return;
  const int jack = m_failedJack;
  ShowMessage(CDlgMessageDialog::kIconExclamation, 0, 0, texts->GetText(rule == 1 ? 10246 : 10820),
              MessageCode(static_cast<BYTE>(rule == 1 ? 0x01 : 0x02)));
  (void)jack;  // the framework then shows tab 2 and focuses the jack's password cell
}

bool CViewExtPTPersonal::ConfirmSave() {
  CItemBuffer& items = ItemBuffer();
  const CItemBuffer& loaded = LoadedItemBuffer();
  int changedJack = 0;
  for (int j = 1; j <= kJacks && changedJack == 0; ++j) {
    if (items.GetText(kItemPtPassword, 4 * (j - 1), 4) != loaded.GetText(kItemPtPassword, 4 * (j - 1), 4))
      changedJack = j;
  }
  bool locked = false;
  for (int j = 1; j <= kJacks; ++j) locked = locked || items.GetNum(kItemPtRemoteLock, 4 * (j - 1)) == 1;
  if (changedJack == 0 || !locked) return true;
  CClsTextTable* texts = AppTexts();
  const std::string question = texts ? texts->JoinTexts(10821, 10822, "\n") : std::string();
  if (ShowMessage(CDlgMessageDialog::kIconQuestion, 4, 0, question, "") != IDYES) {
    FocusPassword(changedJack);
    return false;
  }
  for (int j = 1; j <= kJacks; ++j) items.SetNum(kItemPtRemoteLock, 4 * (j - 1), 0);
  return true;
}

void CViewExtPTPersonal::FocusPassword(int jack) {
  if (jack < 1 || jack > kJacks) return;
  FocusControl(kPasswordTarget + jack);
  if (CGridCtrlEx* grid = GetGrid(102)) grid->SetFocus();
}

// --- fields ----------------------------------------------------------------------------------------
int CViewExtPTPersonal::FocusRequestedControl(int asked, bool atLoad) {
  int fieldId = asked == 0 ? 101 : asked;
  if (fieldId >= 104 && fieldId <= 110) fieldId = 103;
  const bool known = std::any_of(m_targets.begin(), m_targets.end(), [&](const SFocusTarget& t) { return t.id == fieldId; });
  if (known) {
    FocusControl(fieldId);
    if (CGridCtrlEx* grid = GetGrid(101 + CurrentTab())) grid->SetFocus();
  } else {
    SelectTab(fieldId > 110 ? 1 : 0);  // a field without a column of its own: its tab
  }
  return RequestedNote(asked, atLoad);
}

// --- the one-jack dialog --------------------------------------------------------------------------------
SExtPTPersonalRecord CViewExtPTPersonal::RecordOf(int jack) {
  SExtPTPersonalRecord r;
  if (jack < 1 || jack > kJacks) return r;
  CollectControls();
  const CItemBuffer& items = ItemBuffer();
  const int i = jack - 1;
  r.jack = jack;
  const int base = items.OffsetOf(kItemPtExtNumbers);
  for (int k = 0; k < 4 && base >= 0; ++k) {
    const char c = static_cast<char>(items.Data()[base + 4 + 4 * i + k]);
    if (c < '0' || c > '9') break;
    r.extNumber = r.extNumber * 10 + (c - '0');
  }
  r.SetName(items.GetText(kItemPtExtNames, kPtNameWidth * i, kPtNameWidth));
  auto num = [&](DWORD item, int offset) { return static_cast<std::int32_t>(items.GetNum(item, offset)); };
  r.lineOut = PairChoiceNumber(num(kItemPtLineOut, 8 * i), num(kItemPtLineOut, 8 * i + 4));
  r.lineIn = PairChoiceNumber(num(kItemPtLineIn, 8 * i), num(kItemPtLineIn, 8 * i + 4));
  for (int co = 0; co < 3; ++co) r.ringing[co] = num(kItemPtRinging, 32 * i + 4 * (co + 1)) == 1 ? 1 : 0;
  r.SetPassword(items.GetText(kItemPtPassword, 4 * i, 4));
  r.intercomAlert = num(kItemPtIntercomAlert, 4 * i);
  r.waitingTone = num(kItemPtWaitingTone, 4 * i);
  r.screening = num(kItemPtScreening, 4 * i);
  for (int j = 0; j < kJacks; ++j) {
    const std::string pw = items.GetText(kItemPtPassword, 4 * j, 4);
    std::copy(pw.begin(), pw.end(), r.passwords[j]);
  }
  return r;
}

void CViewExtPTPersonal::PutRecord(const SExtPTPersonalRecord& r) {
  if (r.jack < 1 || r.jack > kJacks) return;
  CollectControls();
  CItemBuffer& items = ItemBuffer();
  const int i = r.jack - 1;
  items.SetText(kItemPtPassword, 4 * i, 4, r.Password());
  if (r.jack <= m_limit) {
    int kind = 0, number = 0;
    PairChoiceParts(r.lineOut, kind, number);
    items.SetNum(kItemPtLineOut, 8 * i, static_cast<DWORD>(kind));
    items.SetNum(kItemPtLineOut, 8 * i + 4, static_cast<DWORD>(number));
    PairChoiceParts(r.lineIn, kind, number);
    items.SetNum(kItemPtLineIn, 8 * i, static_cast<DWORD>(kind));
    items.SetNum(kItemPtLineIn, 8 * i + 4, static_cast<DWORD>(number));
    for (int co = 0; co < 3; ++co) items.SetNum(kItemPtRinging, 32 * i + 4 * (co + 1), r.ringing[co] == 1 ? 1 : 0);
    items.SetNum(kItemPtIntercomAlert, 4 * i, static_cast<DWORD>(r.intercomAlert));
    items.SetNum(kItemPtWaitingTone, 4 * i, static_cast<DWORD>(r.waitingTone));
    if (m_model != 14) items.SetNum(kItemPtScreening, 4 * i, static_cast<DWORD>(r.screening));
  }
  FillControls();
}

bool CViewExtPTPersonal::EditJack(int jack) {
  if (jack < 1 || jack > kJacks) return false;
  CDlgExtPTPersonal dialog(this);
  dialog.SetRecord(RecordOf(jack));
  if (RunModalDialog(dialog, 0) == IDOK) PutRecord(dialog.GetRecord());
  return true;
}

bool CViewExtPTPersonal::EditRowOfLabel(CGridCtrlEx& grid, int row) {
  (void)grid;
  return EditJack(row - kFirstJackRow + 1);
}

BOOL CViewExtPTPersonal::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
  CGridCtrlEx* grid = hdr ? GetGrid(static_cast<int>(hdr->idFrom)) : nullptr;
  if (grid && hdr->code == GVN_SELCHANGED) {
    const auto* gv = reinterpret_cast<const NM_GRIDVIEW*>(lParam);
    if (gv->iRow < 0 || gv->iColumn < 0) return TRUE;
    int note = 0;
    const int g = grid->GetDlgCtrlID();
    if (g == 101 && gv->iColumn >= 2) note = gv->iColumn >= 4 ? 103 : 99 + gv->iColumn;
    if (g == 102 && gv->iColumn >= 2) note = 109 + gv->iColumn;
    SetNoteLine(note);
    ScrollCellIntoView(*grid, gv->iRow, gv->iColumn);
    return TRUE;
  }
  return CViewFormBase::OnNotify(wParam, lParam, result);
}
