// The data-setting dialog (190): the progress window over CClsDataSetter, which sends items to
// the PBX. It cannot be cancelled. Ends with 1 done, 3 failed.
#pragma once

#include <memory>
#include <string>

#include "console/connect/ClsDataSetter.h"
#include "platform/ui/Dialog.h"

class CDlgDataSetting : public CDialog {
 public:
  static constexpr UINT kTemplateId = 190;
  static constexpr int kProgress = 1157, kLabel = 1153, kPercent = 1154, kCaution = 1155, kAnimation = 1291;

  explicit CDlgDataSetting(CWnd* parent = nullptr);
  ~CDlgDataSetting() override;

  void SetAllDataItems(const std::vector<DWORD>& ids) {
    m_request.allData = TRUE;
    m_request.allIds = ids;
  }
  void SetNoCancel(BOOL noCancel) { m_request.noCancel = noCancel; }
  int SetDataBuffer(CClsDataBlockStore* store);
  void SetShowWindow(BOOL shown) { m_request.shown = shown; }
  void AddItem(DWORD id, const BYTE* block) {
    m_request.ids.push_back(id);
    m_request.blocks.push_back(block);
  }
  void SetLogPath(const std::string& path) { m_request.logPath = path; }
  void SetRequest(const SDataSettingRequest& request) { m_request = request; }

  int GetResultCode() const { return m_setter ? m_setter->GetResultCode() : -1; }

  BOOL OnInitDialog() override;
  void OnOK() override {}      // Enter is swallowed
  void OnCancel() override {}  // there is no cancel

 private:
  SDataSettingRequest m_request;
  std::unique_ptr<CClsDataSetter> m_setter;
  std::unique_ptr<CFont> m_font;
};
