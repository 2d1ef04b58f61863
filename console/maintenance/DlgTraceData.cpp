// The trace data dialog.
#include "console/maintenance/DlgTraceData.h"

#include <cstdlib>
#include <vector>

#include "comm/ClsCommunication.h"
#include "console/core/AppTexts.h"
#include "console/maintenance/ClsMaintenanceHost.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/Controls.h"

BEGIN_MESSAGE_MAP(CDlgTraceData, CDlgMaintenanceBase)
  ON_MESSAGE(WM_COMM_TRACEDATA_ANSWER, &CDlgTraceData::OnTraceAnswer)
END_MESSAGE_MAP()

namespace {
constexpr int kTraceNoBlock = 136;
constexpr int kTraceAckNoAnswer = 141;
}  // namespace

CDlgTraceData::CDlgTraceData(CWnd* parent) : CDlgMaintenanceBase(kTemplateId, parent) {}

CDlgTraceData::~CDlgTraceData() = default;

BOOL CDlgTraceData::OnInitDialog() {
  CDlgMaintenanceBase::OnInitDialog();
  ApplyFont();
  ApplyTexts({{0, 12954}, {kText, 12955}, {IDCANCEL, 12956}});
  CenterInArea();
  CClsMaintenanceHost* host = Host();
  if (host == nullptr) return TRUE;  // nothing to collect from: the dialog only shows itself
  const std::string defaultName = AppText(12960);
  CFileDialog dialog(FALSE, nullptr, defaultName.c_str(), OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY, nullptr, this);
  if (dialog.DoModal() != IDOK) {
    OnCancel();
    return TRUE;
  }
  const std::string path = dialog.GetPathName();
  if (!HasEnoughDiskSpace(FolderOfPath(path))) {
    Message(16, 0, AppText(10264), "01064C01");
    OnCancel();
    return TRUE;
  }
  if (m_file.Open(path, kFileCreateBinary, 0) != kFileOk) {
    Message(16, 0, AppText(10262), "01014C02");
    OnCancel();
    return TRUE;
  }
  CClsCommunication& comm = host->GetCommunication();
  if (!comm.DemandTraceData(m_hWnd)) {
    comm.CommWinHandleClear();
    m_file.Discard();
    Message(16, 300, AppText(12957) + "\n" + AppText(12958), CodeOf("00%02d4C03", 0));
    OnCancel();
    return TRUE;
  }
  m_running = true;
  if (auto* clip = dynamic_cast<CAnimateCtrl*>(GetDlgItem(kAnimation))) {
    clip->Open(kClip);
    clip->Play(0, static_cast<UINT>(-1), static_cast<UINT>(-1));
  }
  return TRUE;
}

void CDlgTraceData::StopAnimation() {
  if (auto* clip = dynamic_cast<CAnimateCtrl*>(GetDlgItem(kAnimation))) {
    clip->Stop();
    clip->Close();
  }
}

// Cancel asks the PBX once to stop; the trace answer ends the dialog. Without a trace under way
// (the opening was cancelled or failed) nothing will answer, so the dialog ends here.
void CDlgTraceData::OnCancel() {
  if (m_stopRequested) return;
  m_stopRequested = true;
  CClsMaintenanceHost* host = Host();
  if (host == nullptr) {
    EndDialog(kMaintFailed);
    return;
  }
  RestoreWaitCursor();
  CClsCommunication& comm = host->GetCommunication();
  if (!comm.DemandStopTraceData()) {
    comm.CommWinHandleClear();
    m_file.Discard();
    StopAnimation();
    EndWithCommFailure(COMM_ERR_COMMUNICATION, kPlaceStop);
    return;
  }
  if (!m_running) {
    m_file.Discard();
    EndDialog(kMaintFailed);
  }
}

bool CDlgTraceData::WriteFile(const std::vector<BYTE>& buffer) {
  if (m_file.Write(buffer.data(), static_cast<UINT>(buffer.size())) != kFileOk) {
    m_file.Discard();
    return false;
  }
  return m_file.Close() == kFileOk;
}

void CDlgTraceData::TellIncomplete(const std::string& code) {
  Message(48, 0, AppText(12957) + "\n" + AppText(12958), code);
}

LRESULT CDlgTraceData::OnTraceAnswer(WPARAM, LPARAM) {
  if (!m_running) return 0;
  m_running = false;
  RestoreWaitCursor();
  StopAnimation();
  CClsCommunication& comm = Host()->GetCommunication();
  comm.CommWinHandleClear();
  std::vector<BYTE> buffer(kFileSize, 0);
  int result = 0;
  comm.AnswerTraceData(result, buffer.data());
  if (result == COMM_RESULT_OK || result == COMM_RESULT_STOPPED) {
    const bool written = WriteFile(buffer);
    buffer = {};
    if (!written) {
      Message(48, 0, AppText(10263), "01034C04");
      EndDialog(kMaintFailed);
    } else if (result == COMM_RESULT_OK && !m_stopRequested) {
      Message(64, 0, AppText(12959));
      EndDialog(kMaintDone);
    } else {
      TellIncomplete("01034C04");
      EndDialog(kMaintFailed);
    }
    return 0;
  }
  if (result == kTraceNoBlock || result == kTraceAckNoAnswer || result == COMM_ERR_COMMUNICATION) {
    // What came before the link failed is kept.
    const bool written = WriteFile(buffer);
    buffer = {};
    if (!written) Message(48, 0, AppText(10263), "01034C04");
    TellIncomplete("01034C04");
    EndWithCommFailure(std::abs(result), kPlaceAnswer);
    return 0;
  }
  m_file.Discard();
  TellIncomplete("01034C07");
  EndDialog(kMaintFailed);
  return 0;
}
