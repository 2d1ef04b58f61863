// Trace Data: collects the PBX's trace data into a file the user chooses. The file is always
// 1 MiB long, the trace bytes first and zeros behind them; it replaces an old file of that name
// only once it is written whole.
#pragma once

#include <memory>

#include "console/core/ClsFileAccess.h"
#include "console/maintenance/DlgMaintenanceBase.h"

class CDlgTraceData : public CDlgMaintenanceBase {
 public:
  static constexpr UINT kTemplateId = 217;
  static constexpr int kText = 1257;
  static constexpr int kAnimation = 1255;
  static constexpr UINT kClip = 213;
  static constexpr std::size_t kFileSize = 1048576;
  static constexpr int kPlaceAnswer = 0x4C05;
  static constexpr int kPlaceStop = 0x4C06;

  explicit CDlgTraceData(CWnd* parent = nullptr);
  ~CDlgTraceData() override;

  BOOL OnInitDialog() override;
  void OnCancel() override;

 protected:
  LRESULT OnTraceAnswer(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  void StopAnimation();
  // Writes the whole buffer and puts the file in place; false when that failed.
  bool WriteFile(const std::vector<BYTE>& buffer);
  void TellIncomplete(const std::string& code);

  CClsFileAccess m_file;
  bool m_running = false;        // the trace request was started and has not ended
  bool m_stopRequested = false;
};
