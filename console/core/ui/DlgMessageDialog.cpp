// The coded message box.
#include "console/core/ui/DlgMessageDialog.h"

#include "console/core/AppTexts.h"
#include "console/core/ClsAppServices.h"
#include "console/core/ClsMessageLog.h"
#include "console/core/ClsTextTable.h"
#include "platform/ui/UiPlatform.h"

namespace {

// Labels (text numbers) and results of the buttons of each button set.
struct ButtonSetRow {
  int set;
  int count;
  UINT labels[3];
  INT_PTR results[3];
};
constexpr ButtonSetRow kButtonSets[] = {
    {0, 1, {TextNo(10232), 0, 0}, {IDOK, 0, 0}},
    {1, 2, {TextNo(10232), TextNo(10233), 0}, {IDOK, IDCANCEL, 0}},
    {3, 3, {TextNo(10230), TextNo(10231), TextNo(10233)}, {IDYES, IDNO, IDCANCEL}},
    {4, 2, {TextNo(10230), TextNo(10231), 0}, {IDYES, IDNO, 0}},
    {300, 1, {TextNo(10234), 0, 0}, {8, 0, 0}},
};
// Any other set keeps the template's three buttons.
constexpr ButtonSetRow kTemplateButtons = {-1, 3, {0, 0, 0}, {IDOK, IDCANCEL, IDCANCEL}};

const ButtonSetRow& RowOf(int set) {
  for (const ButtonSetRow& row : kButtonSets)
    if (row.set == set) return row;
  return kTemplateButtons;
}

struct IconRow {
  int kind;
  UINT resource;
};
constexpr IconRow kIcons[] = {{16, 145}, {32, 146}, {48, 135}, {64, 133}};

constexpr int kButtonIds[3] = {CDlgMessageDialog::kButtonFirst, CDlgMessageDialog::kButtonSecond,
                               CDlgMessageDialog::kButtonThird};

LOGFONT MainFont() {
  const CClsTextTable* texts = AppTexts();
  return texts ? texts->GetMainFont() : CClsTextTable::DefaultFont();
}

CWnd* MainWindow() {
  CClsAppServices* app = CClsAppServices::Get();
  return app && app->GetMainWnd() ? CWnd::FromHandle(app->GetMainWnd()) : nullptr;
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgMessageDialog, CDialog)
  ON_BN_CLICKED(CDlgMessageDialog::kButtonFirst, &CDlgMessageDialog::OnFirst)
  ON_BN_CLICKED(CDlgMessageDialog::kButtonSecond, &CDlgMessageDialog::OnSecond)
  ON_BN_CLICKED(CDlgMessageDialog::kButtonThird, &CDlgMessageDialog::OnThird)
  ON_MESSAGE(WM_MSGDLG_SETDEFBUTTON, &CDlgMessageDialog::OnSetDefButton)
END_MESSAGE_MAP()

CDlgMessageDialog::CDlgMessageDialog(CWnd* parent) : CDialog(kTemplateId, parent) {
  const CClsTextTable* texts = AppTexts();
  m_caption = texts ? texts->GetText(10229) : std::string("VR-LMD420 Maintenance Console");
}

CDlgMessageDialog::~CDlgMessageDialog() {
  if (m_serial != 0) {
    if (CClsAppServices* app = CClsAppServices::Get()) app->UnregisterDialog(0, m_serial);
  }
}

INT_PTR CDlgMessageDialog::ButtonResult(int buttonSet, int button) {
  if (button < 0 || button > 2) return IDCANCEL;
  const ButtonSetRow& row = RowOf(buttonSet);
  return button < row.count ? row.results[button] : IDCANCEL;
}

UINT CDlgMessageDialog::IconResource(int iconKind) {
  for (const IconRow& row : kIcons)
    if (row.kind == iconKind) return row.resource;
  return 0;
}

int CDlgMessageDialog::SetStyle(int icon, int buttonSet, int defaultButton) {
  m_iconKind = icon;
  m_buttonSet = buttonSet;
  m_defaultButton = defaultButton;
  return 0;
}

void CDlgMessageDialog::SetText(const std::string& text) {
  m_text = text;
  if (m_autoLineCount) CountLines();
}

void CDlgMessageDialog::SetLineCount(int n) {
  if (n <= 0) return;
  m_lineCount = n;
  m_autoLineCount = false;
}

void CDlgMessageDialog::SetCodedText(const std::string& code) {
  m_text = CClsMessageLog::FormatCodedText(m_text, code);
  if (m_autoLineCount) CountLines();
  CClsMessageLog::Append(code);  // a log that cannot be written is skipped
}

void CDlgMessageDialog::CountLines() {
  // Measured in the main font on the main window (or on a memory DC before there is one).
  std::unique_ptr<CDC> dc;
  if (CWnd* main = MainWindow()) {
    dc = std::make_unique<CClientDC>(main);
  } else {
    dc = std::make_unique<CDC>();
    dc->CreateCompatibleDC(nullptr);
  }
  CFont font;
  const LOGFONT lf = MainFont();
  font.CreateFontIndirect(&lf);
  CFont* old = dc->SelectObject(&font);
  m_lineCount = CClsMessageLog::CountLines(m_text, [&](std::string_view part) {
    // The line width is a length at 96 dpi; the font is drawn at the display's scale.
    return UiUnscale(static_cast<int>(dc->GetTextExtent(part.data(), static_cast<int>(part.size())).cx));
  });
  dc->SelectObject(old);
}

int CDlgMessageDialog::ButtonCount() const { return RowOf(m_buttonSet).count; }

void CDlgMessageDialog::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Text(dx, kText, m_text);
}

BOOL CDlgMessageDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  CClsAppServices* app = CClsAppServices::Get();
  if (app) m_serial = app->RegisterDialog(0, m_hWnd);
  SetWindowText(m_caption);

  m_font = std::make_unique<CFont>();
  const LOGFONT lf = MainFont();
  m_font->CreateFontIndirect(&lf);
  for (int id : {kText, kButtonFirst, kButtonSecond, kButtonThird})
    if (CWnd* c = GetDlgItem(id)) c->SetFont(m_font.get());

  const UINT iconId = IconResource(m_iconKind);
  HICON icon = iconId ? LoadIconResource(iconId) : nullptr;
  if (CWnd* iconCtl = GetDlgItem(kIcon)) {
    if (auto* st = dynamic_cast<CStatic*>(iconCtl))
      st->SetIcon(icon);
    else
      iconCtl->SendMessage(STM_SETICON, reinterpret_cast<WPARAM>(icon));
    iconCtl->ShowWindow(icon ? SW_SHOW : SW_HIDE);
  }

  // Buttons: labels of the set (a text the table lacks keeps the template label), shown ones.
  const ButtonSetRow& row = RowOf(m_buttonSet);
  const CClsTextTable* texts = AppTexts();
  for (int k = 0; k < 3; ++k) {
    CWnd* b = GetDlgItem(kButtonIds[k]);
    if (!b) continue;
    if (k >= row.count) {
      b->ShowWindow(SW_HIDE);
      continue;
    }
    if (row.labels[k] != 0 && texts && texts->HasText(row.labels[k])) b->SetWindowText(texts->GetText(row.labels[k]));
  }

  // Layout by the line count.
  RECT client;
  GetClientRect(&client);
  RECT first{};
  if (CWnd* b = GetDlgItem(kButtonFirst)) {
    b->GetWindowRect(&first);
    ScreenToClient(&first);
  }
  const int buttonWidth = first.right - first.left;
  const int buttonHeight = first.bottom - first.top;
  // The layout is in pixels of a 96-dpi display and takes the display's scale, as the template's
  // icon and buttons do.
  SMessageBoxLayout layout = ComputeMessageBoxLayout(m_lineCount, UiUnscale(client.right - client.left),
                                                     UiUnscale(first.top), UiUnscale(buttonWidth), row.count);
  layout.extraHeight = UiScale(layout.extraHeight);
  layout.text = RECT{UiScale(layout.text.left), UiScale(layout.text.top), UiScale(layout.text.right),
                     UiScale(layout.text.bottom)};
  layout.buttonTop = UiScale(layout.buttonTop);
  for (int& left : layout.buttonLeft) left = UiScale(left);
  if (layout.extraHeight > 0) {
    RECT box;
    GetWindowRect(&box);
    MoveWindow(box.left, box.top, box.right - box.left, box.bottom - box.top + layout.extraHeight);
  }
  if (CWnd* text = GetDlgItem(kText)) {
    RECT r = layout.text;
    if (layout.centreText) {
      CClientDC dc(text);
      CFont* old = dc.SelectObject(m_font.get());
      const int lineHeight = static_cast<int>(dc.GetTextExtent("Ag", 2).cy);
      dc.SelectObject(old);
      r.top = layout.text.top + ((layout.text.bottom - layout.text.top) - lineHeight) / 2;
      r.bottom = r.top + lineHeight;
    }
    text->MoveWindow(r);
  }
  for (int k = 0; k < 3; ++k) {
    CWnd* b = GetDlgItem(kButtonIds[k]);
    if (!b) continue;
    RECT br;
    b->GetWindowRect(&br);
    ScreenToClient(&br);
    const int left = &row == &kTemplateButtons ? br.left : layout.buttonLeft[k];
    b->MoveWindow(left, layout.buttonTop, buttonWidth, buttonHeight);
  }

  PostMessage(WM_MSGDLG_SETDEFBUTTON);

  if (!app || app->GetMode() != 1) {
    RECT box;
    GetWindowRect(&box);
    CWnd* main = MainWindow();
    if (main) {
      RECT mr;
      main->GetWindowRect(&mr);
      const RECT placed = PlaceMessageBox(box, mr);
      MoveWindow(placed);
    } else {
      CenterWindow();
    }
  }

  SetDlgItemText(kText, m_text.c_str());
  return FALSE;  // the focus goes to the default button when WM_MSGDLG_SETDEFBUTTON arrives
}

LRESULT CDlgMessageDialog::OnSetDefButton(WPARAM, LPARAM) {
  const int count = ButtonCount();
  const int chosen = m_defaultButton >= 0 && m_defaultButton < count ? m_defaultButton : 0;
  auto* first = dynamic_cast<CButton*>(GetDlgItem(kButtonFirst));
  auto* button = dynamic_cast<CButton*>(GetDlgItem(kButtonIds[chosen]));
  SetDefID(static_cast<UINT>(kButtonIds[chosen]));
  if (chosen != 0 && first) first->SetButtonStyle(BS_PUSHBUTTON);
  if (button) {
    button->SetButtonStyle(BS_DEFPUSHBUTTON);
    GotoDlgCtrl(button);
  }
  return 0;
}

void CDlgMessageDialog::OnFirst() { EndDialog(ButtonResult(m_buttonSet, 0)); }
void CDlgMessageDialog::OnSecond() { EndDialog(ButtonResult(m_buttonSet, 1)); }
void CDlgMessageDialog::OnThird() { EndDialog(ButtonResult(m_buttonSet, 2)); }

void CDlgMessageDialog::OnOK() {
  // Enter without a focused button: the default button's action.
  const int count = ButtonCount();
  const int chosen = m_defaultButton >= 0 && m_defaultButton < count ? m_defaultButton : 0;
  EndDialog(ButtonResult(m_buttonSet, chosen));
}

void CDlgMessageDialog::OnCancel() { EndDialog(IDCANCEL); }
