// Memory read and write: reads a range of the connected PBX's memory into a hexadecimal dump,
// lets the user change the writable bytes, writes them back and saves the dump to a text file.
// What may be read and written is the memory map file's; every range goes to the PBX in
// requests of at most 96 bytes, sent one after the other.
#pragma once

#include <array>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "console/core/ui/EditCtrlEx.h"
#include "console/core/ui/IconButton.h"
#include "console/maintenance/ClsMemoryMap.h"
#include "console/maintenance/DlgMaintenanceBase.h"

class CGridCtrlEx;

class CDlgMemory : public CDlgMaintenanceBase {
 public:
  static constexpr UINT kTemplateId = 169;
  static constexpr int kAddressLabel = 1134;
  static constexpr int kAddress = 1135;
  static constexpr int kSizeLabel = 1136;
  static constexpr int kSize = 1137;
  static constexpr int kRead = 1038;
  static constexpr int kWrite = 1039;
  static constexpr int kSave = 1040;
  static constexpr int kClose = 1041;
  static constexpr int kGrid = 100;
  static constexpr COLORREF kGrey = 0xC0C0C0;

  explicit CDlgMemory(CWnd* parent = nullptr);
  ~CDlgMemory() override;

  CGridCtrlEx& Grid() { return *m_grid; }
  // The range shown (-1 when none) and the kinds of the addresses the last read took.
  long long FirstShown() const { return m_first; }
  long long LastShown() const { return m_last; }
  // The dump file's lines of the rows shown.
  std::vector<std::string> DumpLines() const;

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 protected:
  LRESULT OnReadAnswer(WPARAM wParam, LPARAM lParam);
  LRESULT OnWriteAnswer(WPARAM wParam, LPARAM lParam);
  void OnGridEndEdit(NMHDR* header, LRESULT* result);
  void OnGridTabNext(NMHDR* header, LRESULT* result);
  void OnGridTabPrev(NMHDR* header, LRESULT* result);
  DECLARE_MESSAGE_MAP()

 private:
  void StartRead();
  void StartWrite();
  void Save();
  void Close();
  void BuildRows();
  bool SendRead();
  bool SendWrite();
  void ShowChunk(const SMemoryChunk& chunk, const BYTE* data);
  void EndRead();
  void EnableButtons(bool read, bool write, bool save);
  void StopRefused(int focus);
  void EnableReadForFields();
  bool CellOf(DWORD address, int& row, int& col) const;

  CClsMemoryMap m_map;
  std::unique_ptr<CGridCtrlEx> m_grid;
  CEditCtrlEx m_address;
  CEditCtrlEx m_size;
  std::array<CIconButton, 4> m_buttons;
  std::deque<SMemoryChunk> m_pending;
  std::map<DWORD, int> m_kinds;
  long long m_first = -1;
  long long m_last = -1;
  bool m_closeWanted = false;  // Close while a request runs: the dialog ends at its answer
};
