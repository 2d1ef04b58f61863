// The About box and its hidden service keywords.
#include "console/shell/AboutDlg.h"

#include "console/core/ClsRegistry.h"
#include "console/shell/ShellCommands.h"
#include "console/shell/ShellTables.h"
#include "console/shell/VRLMMainteConsoleApp.h"
#include "platform/ui/Dc.h"

namespace {
// The keyword of a row: the machine-wide setting, else the built-in default.
std::string KeywordOf(const SHiddenKeyword& k) {
  CClsRegistry r;
  std::string word;
  if (r.Open(HKEY_LOCAL_MACHINE, kProgramKey, 0) == ERROR_SUCCESS && r.GetString(k.setting, word) == ERROR_SUCCESS &&
      !word.empty()) {
    return word;
  }
  return k.defaultWord;
}
constexpr UINT kVkControl = 17;
constexpr UINT kVkMenu = 18;
constexpr UINT kVkShift = 16;
constexpr UINT kVkCapital = 20;
}  // namespace

CAboutDlg::CAboutDlg(CWnd* parent) : CDialog(IDD_ABOUTBOX, parent) {}
CAboutDlg::~CAboutDlg() = default;

BOOL CAboutDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CVRLMMainteConsoleApp* app = CVRLMMainteConsoleApp::Get();
  if (app == nullptr) return TRUE;
  m_level = app->GetLevel();
  m_mode = app->GetMode();
  m_model = app->GetModel();
  LOGFONT lf = app->GetTextTable().GetMainFont();
  m_plain = std::make_unique<CFont>();
  m_plain->CreateFontIndirect(&lf);
  lf.lfWeight = 700;
  m_bold = std::make_unique<CFont>();
  m_bold->CreateFontIndirect(&lf);
  auto set = [this](int id, const std::string& text, CFont* font) {
    if (CWnd* w = GetDlgItem(id)) {
      w->SetWindowText(text);
      w->SetFont(font);
    }
  };
  set(kTitle, app->GetText(12518), m_bold.get());
  set(IDOK, app->GetText(12553), m_plain.get());
  set(kVersion, app->GetText(12519) + " " + app->GetVersionText(), m_plain.get());
  set(kModel, app->GetText(12520) + " " + app->GetText(AboutModelText(m_model)), m_plain.get());
  set(kNotice, app->GetText(12552), m_plain.get());
  return TRUE;
}

void CAboutDlg::OnKeyDown(UINT vk, bool capital, bool alt, int screensOpen) {
  if (screensOpen != 0) return;
  if (m_mode < 5 || m_mode > 7 || m_level != 1) return;
  if (!capital || !alt) return;
  if (vk >= 'A' && vk <= 'Z') {
    m_typed += static_cast<char>(vk);
  } else {
    m_typed.clear();
  }
}

UINT CAboutDlg::OnKeyUp(UINT vk, int mode, int connectionKind) {
  m_mode = mode;
  if (m_level != 1 || mode < 5 || mode > 7 || (vk != kVkControl && vk != kVkMenu)) return 0;
  UINT posted = 0;
  for (const SHiddenKeyword& k : HiddenKeywords()) {
    if (m_typed != KeywordOf(k)) continue;
    if (!(k.notOverModem && connectionKind == 3)) {
      posted = k.message;
      if (CWnd* main = GetParent() != nullptr ? GetParent() : AfxGetMainWnd()) main->PostMessage(k.message, k.wParam, 0);
    }
    break;
  }
  m_typed.clear();
  return posted;
}

BOOL CAboutDlg::PreTranslateMessage(MSG* msg) {
  CVRLMMainteConsoleApp* app = CVRLMMainteConsoleApp::Get();
  if (app != nullptr && (msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN)) {
    const bool shift = GetKeyState(static_cast<int>(kVkShift)) < 0;
    const bool caps = (GetKeyState(static_cast<int>(kVkCapital)) & 1) != 0;
    const bool alt = GetKeyState(static_cast<int>(kVkMenu)) < 0 || (msg->lParam & (1L << 29)) != 0;
    OnKeyDown(static_cast<UINT>(msg->wParam), shift != caps, alt, app->GetParts().GetOpenScreenCount());
  } else if (app != nullptr && (msg->message == WM_KEYUP || msg->message == WM_SYSKEYUP)) {
    OnKeyUp(static_cast<UINT>(msg->wParam), app->GetMode(), app->GetConnectionKind());
  }
  return CDialog::PreTranslateMessage(msg);
}
