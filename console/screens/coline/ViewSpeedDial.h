// Speed Dial > System Speed Dial: the PBX's 100 system speed-dial entries (00 to 99), each a name
// of up to 16 characters and a dial string of up to 32, on five pages of 20. The dial strings are
// checked (and their S and brackets paired) on OK and Apply; the entries go to and come from a
// CSV file through the Export and Import buttons.
#pragma once

#include <string>

#include "console/shell/CsvTable.h"
#include "console/shell/ViewFormBase.h"

class CViewSpeedDial : public CViewFormBase {
 public:
  static constexpr int kScreenId = 401;
  static constexpr UINT kTemplateId = 194;
  static constexpr DWORD kItemDials = 0x10000001;  // 100 dial strings of 32 bytes
  static constexpr DWORD kItemNames = 0x1000000B;  // 100 names of 16 bytes
  static constexpr int kEntries = 100;
  static constexpr int kPerPage = 20;
  static constexpr int kPages = kEntries / kPerPage;
  static constexpr int kFirstGrid = 100;
  static constexpr int kTabs = 1062;
  static constexpr int kImport = 1009;
  static constexpr int kExport = 1010;
  static constexpr int kDialBytes = 32;
  static constexpr int kNameBytes = 16;
  static constexpr int kColName = 1;
  static constexpr int kColDial = 2;

  CViewSpeedDial();
  const SScreenSpec* GetScreenSpec() const override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  // The grid and row of entry 0 to 99.
  static int GridOf(int entry) { return kFirstGrid + entry / kPerPage; }
  static int RowOf(int entry) { return entry % kPerPage + 1; }
  // The file dialog, then the export or import of the file chosen.
  void Export();
  void Import();
  // The entries as the grids show them into the file, and the file's entries into the grids.
  bool ExportTo(const std::string& path);
  bool ImportFrom(const std::string& path);
  const std::vector<SCsvProblem>& ImportProblems() const { return m_file.LastProblems(); }

 protected:
  void OnScreenBuilt() override;
  // A name is kept without its trailing blanks.
  void OnCollecting() override;
  bool GridsShareRows() const override { return true; }
  int FocusRequestedControl(int id, bool atLoad) override;

 private:
  CCsvTable m_file;

  DECLARE_DYNCREATE(CViewSpeedDial)
};
