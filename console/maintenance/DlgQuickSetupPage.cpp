// What every Quick Setup page does.
#include "console/maintenance/DlgQuickSetupPage.h"

#include "console/core/AppTexts.h"
#include "console/core/ClsFileAccess.h"
#include "console/maintenance/ClsMaintenanceHost.h"
#include "console/maintenance/ClsQuickSetup.h"
#include "console/shell/ScreenProtocol.h"

BEGIN_MESSAGE_MAP(CDlgQuickSetupPage, CDlgMaintenanceBase)
  ON_MESSAGE(WM_COMM_ERROR, &CDlgQuickSetupPage::OnCommError)
  ON_WM_PAINT()
END_MESSAGE_MAP()

namespace {

constexpr auto Scaled = CClsAppServices::ScaleLength;  // layout lengths for the display

constexpr UINT kTitle = TextNo(13019);
constexpr UINT kCancelQuestion = TextNo(13091);
constexpr UINT kCannotGoOn = TextNo(13090);

// The separator line: 10 layout units in from each side, 60 above the bottom.
constexpr int kLineInset = 10;
constexpr int kLineAboveBottom = 60;
constexpr int kWelcomeHeight = 15;

}  // namespace

CDlgQuickSetupPage::CDlgQuickSetupPage(UINT templateId, CClsQuickSetup& setup, int step, int helpId)
    : CDlgMaintenanceBase(templateId, nullptr), m_setup(setup), m_step(step), m_helpId(helpId) {
  SetWindowKey(kWindowKey);
}

CDlgQuickSetupPage::~CDlgQuickSetupPage() = default;

// An automatically started Quick Setup cannot be left from its pages: no close box then.
QWidget* CDlgQuickSetupPage::CreateWidget(const CREATESTRUCT& cs, QWidget* parentWidget) {
  CREATESTRUCT own = cs;
  if (m_startedFromMenu != 1) own.style &= ~WS_SYSMENU;
  return CDlgMaintenanceBase::CreateWidget(own, parentWidget);
}

BOOL CDlgQuickSetupPage::OnInitDialog() {
  CDlgMaintenanceBase::OnInitDialog();
  SetWindowText(AppFormat(kTitle, m_step).c_str());
  for (const SPageText& t : Texts()) {
    if (CWnd* control = GetDlgItem(t.control)) control->SetWindowText(AppText(t.text).c_str());
  }
  ApplyFont();
  if (const LOGFONT* main = AppTexts() != nullptr ? &AppTexts()->GetMainFont() : nullptr) {
    LOGFONT bold = *main;
    bold.lfWeight = FW_BOLD;
    m_bold = std::make_unique<CFont>();
    m_bold->CreateFontIndirect(&bold);
    if (CWnd* heading = Heading() != 0 ? GetDlgItem(Heading()) : nullptr) heading->SetFont(m_bold.get());
    bold.lfHeight = -kWelcomeHeight;
    m_welcome = std::make_unique<CFont>();
    m_welcome->CreateFontIndirect(&bold);
    if (CWnd* welcome = GetDlgItem(kWelcome)) welcome->SetFont(m_welcome.get());
  }
  if (m_startedFromMenu != 1) {
    ModifyStyle(WS_SYSMENU, 0);
    if (CWnd* cancel = GetDlgItem(kCancelButton)) cancel->ShowWindow(SW_HIDE);
  }
  CenterInArea();
  return TRUE;
}

// Enter with no button focused presses the page's default button, never a plain OK.
void CDlgQuickSetupPage::OnOK() {}

void CDlgQuickSetupPage::OnCancel() {
  if (m_busy || m_startedFromMenu != 1) return;
  if (Message(32, 4, AppText(kCancelQuestion), std::string(), 1) == IDYES) EndDialog(kCancelled);
}

BOOL CDlgQuickSetupPage::OnHelpInfo(HELPINFO*) {
  if (CClsMaintenanceHost* host = Host()) host->ShowHelp(m_helpId);
  return TRUE;
}

BOOL CDlgQuickSetupPage::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) == BN_CLICKED) {
    switch (LOWORD(wParam)) {
      case kBackButton: OnBack(); return TRUE;
      case kNextButton: OnNext(); return TRUE;
      case kCancelButton: OnCancel(); return TRUE;
      case kHelpButton: OnHelpInfo(nullptr); return TRUE;
      default: break;
    }
  }
  return CDlgMaintenanceBase::OnCommand(wParam, lParam);
}

LRESULT CDlgQuickSetupPage::OnCommError(WPARAM, LPARAM) {
  m_busy = false;
  EndDialog(kCancelled);
  return 0;
}

void CDlgQuickSetupPage::OnPaint() {
  CPaintDC dc(this);
  RECT client;
  GetClientRect(&client);
  CPen pen(PS_SOLID, 1, GetSysColor(COLOR_GRAYTEXT));
  CPen* old = dc.SelectObject(&pen);
  const int y = client.bottom - Scaled(kLineAboveBottom);
  dc.MoveTo(client.left + Scaled(kLineInset), y);
  dc.LineTo(client.right - Scaled(kLineInset), y);
  dc.SelectObject(old);
}

int CDlgQuickSetupPage::Model() const {
  CClsMaintenanceHost* host = Host();
  return host != nullptr ? host->GetModel() : 0;
}

bool CDlgQuickSetupPage::ReadPlans(int site, PlanRecords& plans) {
  const std::string path = DefaultPlanPath();
  const int result = ReadDefaultPlans(path, Model(), plans);
  if (result == 0) return true;
  // The file that is not there or cannot be opened; one too short for its count of groups; one
  // that ends before the console's plans or holds none that fit.
  ULONGLONG size = 0;
  const bool opened = result != kFileEmptyPath && result != kFileNotOpen;
  const bool noCount = opened && (GetFileSize(path, size) != kFileOk || size < 4);
  const char* format = !opened ? "0101%02X01" : noCount ? "0102%02X02" : "0102%02X03";
  Message(16, 0, AppText(kCannotGoOn), CodeOf(format, site));
  return false;
}

void CDlgQuickSetupPage::EnableControl(int id, bool enable) {
  if (CWnd* control = GetDlgItem(id)) control->EnableWindow(enable ? TRUE : FALSE);
}
