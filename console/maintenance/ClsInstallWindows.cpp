// The software install's open windows.
#include "console/maintenance/ClsInstallWindows.h"

#include <filesystem>

#include "console/maintenance/ClsMaintenanceHost.h"
#include "platform/ui/CommonDialogs.h"

namespace {
bool g_closing = false;
}

CClsOpenWindows& CClsInstallWindows::List() {
  static CClsOpenWindows list;
  return list;
}

bool CClsInstallWindows::Closing() { return g_closing; }
void CClsInstallWindows::SetClosing(bool closing) { g_closing = closing; }

int CClsInstallWindows::Message(int icon, int buttonSet, const std::string& text, const std::string& code,
                                int defaultButton) {
  CClsMaintenanceHost* host = CClsMaintenanceHost::Get();
  if (host == nullptr) return IDCANCEL;
  CClsOpenWindows::CEntry listed(List(), nullptr);
  return host->ShowMessage(icon, buttonSet, defaultButton, text, code);
}

std::string CClsInstallWindows::ChooseFile(bool open, const std::string& name, const char* ext,
                                           const std::string& folder, CWnd* parent) {
  const std::string filter = name + " (*." + ext + ")|*." + ext + "||";
  CFileDialog dialog(open ? TRUE : FALSE, ext, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter.c_str(), parent);
  std::error_code ignored;
  const std::filesystem::path start(folder);
  dialog.SetInitialDir(std::filesystem::is_directory(start, ignored) ? folder.c_str()
                                                                     : start.parent_path().string().c_str());
  INT_PTR result = IDCANCEL;
  {
    // The file dialog takes the cancel itself, as every dialog of the window layer does.
    CClsOpenWindows::CEntry listed(List(), &dialog);
    result = dialog.DoModal();
  }
  if (result != IDOK) return std::string();
  std::string path = dialog.GetPathName();
  if (!open && std::filesystem::path(path).extension().empty()) path += std::string(".") + ext;
  return path;
}
