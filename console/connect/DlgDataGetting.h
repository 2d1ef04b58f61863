// The data-getting dialog (104): the progress window over CClsDataGetter, which reads items from
// the PBX into a store; Cancel stops the read. Ends with 1 done, 2 cancelled, 3 failed.
#pragma once

#include <memory>
#include <string>

#include "console/connect/ClsDataGetter.h"
#include "platform/ui/Dialog.h"

class CDlgDataGetting : public CDialog {
 public:
  static constexpr UINT kTemplateId = 104;
  static constexpr int kProgress = 1152, kLabel = 1153, kPercent = 1154, kCaution = 1155, kAnimation = 1290;

  explicit CDlgDataGetting(CWnd* parent = nullptr);
  ~CDlgDataGetting() override;

  void SetAllDataMode() { m_request.allData = TRUE; }
  void SetNoCancel(BOOL noCancel) { m_request.noCancel = noCancel; }
  int SetDataBuffer(CClsDataBlockStore* store);
  void SetShowWindow(BOOL shown) { m_request.shown = shown; }
  void AddRequestId(DWORD id) { m_request.ids.push_back(id); }
  void SetLogPath(const std::string& path) { m_request.logPath = path; }
  void SetRequest(const SDataGettingRequest& request) { m_request = request; }

  int GetResultCode() const { return m_getter ? m_getter->GetResultCode() : -1; }
  CClsDataGetter* GetLogic() { return m_getter.get(); }

  BOOL OnInitDialog() override;
  void OnOK() override;      // Enter on the dialog itself: as Cancel
  void OnCancel() override;  // a cancel request; the read ends the dialog

 protected:
  static constexpr UINT kSnapPointer = WM_USER + 301;  // posted by the opening
  LRESULT OnSnapPointer(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  void ShowProgress(int position);

  SDataGettingRequest m_request;
  std::unique_ptr<CClsDataGetter> m_getter;
  std::unique_ptr<CFont> m_font;
};
