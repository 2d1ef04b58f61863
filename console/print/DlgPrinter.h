// The printer dialog (214): the printer a print goes to, chosen from a drop-down list of the
// print service's printers and the PDF file printer, the default one selected.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Dialog.h"

class CDlgPrinter : public CDialog {
 public:
  static constexpr UINT kTemplateId = 214;
  static constexpr int kPrinters = 1082;

  explicit CDlgPrinter(CWnd* parent = nullptr);
  ~CDlgPrinter() override;

  void AddPrinterName(const std::string& name) { m_lstPrinterNames.push_back(name); }
  const std::vector<std::string>& GetPrinterNames() const { return m_lstPrinterNames; }
  // The entry chosen; -1 when none is.
  void SetPrinterIndex(int index) { m_nPrinterIndex = index; }
  int GetPrinterIndex() const { return m_nPrinterIndex; }

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

 protected:
  void OnDestroy() override;
  DECLARE_MESSAGE_MAP()

 private:
  void Unregister();

  std::vector<std::string> m_lstPrinterNames;
  int m_nPrinterIndex = -1;
  std::unique_ptr<CFont> m_font;
  std::unique_ptr<CFont> m_fontList;
  int m_serial = 0;
};
