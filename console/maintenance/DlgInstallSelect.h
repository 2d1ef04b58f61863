// The choice of the ROM file for a software install (207): the file is read whole and checked
// against the connected PBX (its header, its lengths, its sum, the data version and, for a full
// install, the PBX's own version), the PBX's version and the file's are shown, and the start is
// confirmed. Three selection modes: 0 the full install (the boot program's version is asked for
// first), 1 the software update alone, 2 a boot program (its version is asked for first).
// Ends with 1 (start confirmed: File() holds the file as read), 2 (cancelled, or the PBX refused
// the boot version in mode 0) or 3 (the boot-version request failed).
#pragma once

#include <string>

#include "console/maintenance/ClsRomFile.h"
#include "console/maintenance/DlgMaintenanceBase.h"

class CDlgInstallSelect : public CDlgMaintenanceBase {
 public:
  static constexpr UINT kTemplateId = 207;
  static constexpr int kFirstLine = 1172, kSecondLine = 1178, kFileLabel = 1173, kFile = 1082, kSelect = 1177,
                       kCurrentLabel = 1174, kCurrent = 1083, kNewLabel = 1175, kNew = 1084, kNote = 1176,
                       kCaution = 1181, kStart = 1179, kHelp = 9;
  static constexpr int kHelpId = 4202;

  explicit CDlgInstallSelect(CWnd* parent = nullptr);
  void SetSelectionMode(int mode) { m_mode = mode; }
  int GetSelectionMode() const { return m_mode; }
  CClsRomFile& File() { return m_file; }

  // "<prefix> <firmware>(<ROM version>) <country>" of the connected PBX (empty without a
  // firmware version), and "<prefix> <version>" of a file's version text (at most 32 characters
  // of it; empty for an empty text).
  static std::string CurrentVersionLine(const std::string& prefix, const std::string& firmware,
                                        const std::string& rom, int model);
  static std::string NewVersionLine(const std::string& prefix, const std::string& version);
  // The country text of a model/country index; 0 for an index without one.
  static UINT CountryText(int model);

  BOOL OnInitDialog() override;
  void OnOK() override;      // Enter does nothing
  void OnCancel() override;  // Escape and Cancel end with 2
  BOOL OnHelpInfo(HELPINFO* info) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 protected:
  LRESULT OnBootVersionAnswer(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  void OnSelectFile();
  void OnStartInstall();
  // Select..., Cancel and Help enabled, the focus on Cancel.
  void ShowReady();
  void ClearSelection();
  // The refusal of a file: the message of its text and code, the choice emptied.
  void Refuse(UINT text, const std::string& code, bool clear);
  bool Boot() const { return m_mode == CClsRomFile::kModeBootProgram; }

  int m_mode = CClsRomFile::kModeFullInstall;
  std::string m_modelName;
  CClsRomFile m_file;
};
