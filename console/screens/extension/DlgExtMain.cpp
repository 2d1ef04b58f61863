#include "console/screens/extension/DlgExtMain.h"

#include <algorithm>
#include <iterator>

#include "console/core/ClsAppServices.h"
#include "console/core/ClsTextTable.h"
#include "console/shell/ClsScreenHost.h"
#include "console/shell/ClsWindowManager.h"
#include "platform/ui/Controls.h"

const int CDlgExtMain::kSettingControls[kExtMainSettings] = {1100, 1101, 1102, 1103, 1104, 1105, 1106, 1107, 1108,
                                                              1109, 1111, 1113, 1094, 1095, 1096, 1115, 1116};

namespace {

constexpr int kLcd = 10;
constexpr SChoice kAccount[] = {{0, 10666}, {1, 10667}, {2, 10668}, {3, 10669}};
constexpr SChoice kWireless[] = {{0, 10686}, {1, 10687}};
constexpr SChoice kLcs[] = {{0, 10688}, {1, 10689}};

// Captions: labels, check boxes and buttons.
constexpr SCaption kCaptions[] = {
    {1099, 10649}, {1101, 10653}, {1102, 10654}, {1103, 10655}, {1104, 10656}, {1105, 10657},
    {1106, 10658}, {1107, 10659}, {1108, 10660}, {1109, 10661}, {1110, 10650}, {1112, 10651},
    {1094, 10662}, {1095, 10663}, {1114, 10652}, {1115, 10664}, {1116, 10665}, {IDOK, 10690},
    {IDCANCEL, 10691}, {1012, 10692},
};

// The rows of the template from top to bottom; a row whose controls are all hidden closes up.
struct SRow {
  int first;
  int second;  // 0: one control
};
constexpr SRow kRows[] = {{1099, 1100}, {1101, 0}, {1102, 0}, {1103, 0}, {1104, 0}, {1105, 0},
                          {1106, 0},    {1107, 0}, {1108, 0}, {1109, 0}, {1110, 1111}, {1112, 1113},
                          {1094, 0},    {1095, 0}, {1114, 1096}, {1115, 0}, {1116, 0}};
constexpr int kButtons[] = {IDOK, IDCANCEL, 1012};

bool IsList(int setting) { return setting == 0 || setting == kLcd || setting == 11 || setting == 14; }

}  // namespace

CDlgExtMain::CDlgExtMain(CWnd* parent) : CDialog(kTemplate, parent) {
  if (CClsAppServices* app = CClsAppServices::Get()) {
    m_model = app->GetModel();
    m_pbx = app->GetPbxType();
  }
  m_lcd = ExtMainLcdChoices(m_model, 10670);
}

CDlgExtMain::~CDlgExtMain() = default;

bool CDlgExtMain::IsSettingShown(int setting, int model) {
  switch (setting) {
    case 8: case 9:
      return model != 1;
    case kLcd: {
      constexpr int kWithLcd[] = {1, 2, 3, 8, 9, 10, 11, 12, 14, 15, 16, 19, 20, 21, 23};
      return std::find(std::begin(kWithLcd), std::end(kWithLcd), model) != std::end(kWithLcd);
    }
    case 11:
      return model == 1;
    case 12: case 14:
      return model != 14;
    default:
      return true;
  }
}

bool CDlgExtMain::IsSettingEnabled(int setting) const {
  return IsSettingShown(setting, m_model) && m_record.jack <= ExtMainJackLimit(setting, m_model, m_pbx);
}

const std::vector<SChoice>& CDlgExtMain::ChoicesOf(int setting) const {
  static const std::vector<SChoice> account(std::begin(kAccount), std::end(kAccount));
  static const std::vector<SChoice> wireless(std::begin(kWireless), std::end(kWireless));
  static const std::vector<SChoice> lcs(std::begin(kLcs), std::end(kLcs));
  static const std::vector<SChoice> none;
  switch (setting) {
    case 0: return account;
    case kLcd: return m_lcd;
    case 11: return wireless;
    case 14: return lcs;
    default: return none;
  }
}

BOOL CDlgExtMain::OnInitDialog() {
  CDialog::OnInitDialog();
  CClsAppServices* app = CClsAppServices::Get();
  if (!app) return TRUE;
  const CClsTextTable& texts = app->GetTextTable();
  const std::string name = m_record.Name();
  SetWindowText(name.empty() ? texts.FormatText(10648, m_record.jack, m_record.extNumber)
                             : texts.FormatText(10647, m_record.jack, name, m_record.extNumber));
  LOGFONT lf = texts.GetMainFont();
  m_font = std::make_unique<CFont>();
  m_font->CreateFontIndirect(&lf);
  for (CWnd* child : GetChildren()) child->SetFont(m_font.get(), TRUE);
  for (const SCaption& c : kCaptions) SetDlgItemText(c.control, texts.GetText(c.text).c_str());

  for (int s = 0; s < kExtMainSettings; ++s) {
    CWnd* control = GetDlgItem(kSettingControls[s]);
    if (!control) continue;
    const bool shown = IsSettingShown(s, m_model);
    if (!shown) {
      control->ShowWindow(SW_HIDE);
      m_hidden.insert(kSettingControls[s]);
      const SRow* row = std::find_if(std::begin(kRows), std::end(kRows),
                                     [&](const SRow& r) { return r.first == kSettingControls[s] || r.second == kSettingControls[s]; });
      if (row != std::end(kRows) && row->second) {
        if (CWnd* label = GetDlgItem(row->first)) label->ShowWindow(SW_HIDE);
        m_hidden.insert(row->first);
      }
    }
    const bool enabled = IsSettingEnabled(s);
    if (IsList(s)) {
      auto* list = dynamic_cast<CComboBox*>(control);
      if (!list) continue;
      list->ResetContent();
      if (enabled) {
        int selected = -1;
        const std::vector<SChoice>& choices = ChoicesOf(s);
        for (std::size_t i = 0; i < choices.size(); ++i) {
          list->AddString(texts.GetText(choices[i].text).c_str());
          if (choices[i].number == m_record.settings[s]) selected = static_cast<int>(i);
        }
        list->SetCurSel(selected);
      }
    } else if (auto* check = dynamic_cast<CButton*>(control)) {
      check->SetCheck(enabled && m_record.settings[s] == 1 ? 1 : 0);
    }
    control->EnableWindow(enabled ? TRUE : FALSE);
  }
  CloseUpHiddenRows();
  if (CClsScreenHost* host = CClsScreenHost::Get()) host->GetWindowManager().SetHelpId(kHelpId);
  return TRUE;
}

void CDlgExtMain::CloseUpHiddenRows() {
  // Every control below a hidden row moves up by the row's pitch; the dialog shrinks by as much.
  int shift = 0;
  for (const SRow& row : kRows) {
    CWnd* first = GetDlgItem(row.first);
    if (!first) continue;
    RECT r;
    first->GetWindowRect(&r);
    ScreenToClient(&r);
    const bool hidden = m_hidden.count(row.first) && (!row.second || m_hidden.count(row.second));
    if (hidden) {
      // The row's own height, taken from the next row's distance.
      const SRow* next = &row + 1;
      if (next != std::end(kRows)) {
        RECT n;
        GetDlgItem(next->first)->GetWindowRect(&n);
        ScreenToClient(&n);
        shift += n.top - r.top;
      }
      continue;
    }
    if (shift == 0) continue;
    for (int id : {row.first, row.second}) {
      if (CWnd* w = id ? GetDlgItem(id) : nullptr) {
        RECT c;
        w->GetWindowRect(&c);
        ScreenToClient(&c);
        w->MoveWindow(c.left, c.top - shift, c.right - c.left, c.bottom - c.top);
      }
    }
  }
  if (shift == 0) return;
  for (int id : kButtons) {
    if (CWnd* w = GetDlgItem(id)) {
      RECT c;
      w->GetWindowRect(&c);
      ScreenToClient(&c);
      w->MoveWindow(c.left, c.top - shift, c.right - c.left, c.bottom - c.top);
    }
  }
  RECT self;
  GetWindowRect(&self);
  MoveWindow(self.left, self.top, self.right - self.left, self.bottom - self.top - shift);
}

void CDlgExtMain::OnOK() {
  CClsAppServices* app = CClsAppServices::Get();
  for (int s = 0; s < kExtMainSettings; ++s) {
    CWnd* control = GetDlgItem(kSettingControls[s]);
    // Disabled settings, and those the model does not show, keep the record's values.
    if (!control || !IsSettingEnabled(s) || !control->IsWindowEnabled()) continue;
    if (IsList(s)) {
      auto* list = dynamic_cast<CComboBox*>(control);
      if (!list) continue;
      int number = 0;
      if (list->GetCurSel() >= 0 && app) {
        std::string text;
        list->GetLBText(list->GetCurSel(), text);
        for (const SChoice& c : ChoicesOf(s)) {
          if (app->GetTextTable().GetText(c.text) == text) number = c.number;
        }
      }
      m_record.settings[s] = number;
    } else if (auto* check = dynamic_cast<CButton*>(control)) {
      m_record.settings[s] = check->GetCheck() ? 1 : 0;
    }
  }
  EndDialog(IDOK);
}

BOOL CDlgExtMain::OnHelpInfo(HELPINFO*) {
  if (CClsScreenHost* host = CClsScreenHost::Get()) host->ShowHelp(kHelpId);
  return TRUE;
}

BOOL CDlgExtMain::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == 1012 && HIWORD(wParam) == 0) {
    OnHelpInfo(nullptr);
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}
