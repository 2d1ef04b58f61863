// The print job's printer: the choice in the printer dialog, the DC in landscape, the page metrics
// and the page check.
#include "console/print/ClsPrintJob.h"

#include "console/core/AppTexts.h"
#include "console/print/DlgPrinter.h"
#include "platform/ui/CommonDialogs.h"

namespace {
// The printable area the print formats are laid out for, in landscape.
constexpr int kLeastWidthMm = 270;
constexpr int kLeastHeightMm = 190;
}  // namespace

int CClsPrintJob::SetupPrinter(CPrinterDC& dc) {
  const std::string defaultName = GetDefaultPrinterName();
  if (defaultName.empty()) {
    Ask(16, 0, AppText(TextNo(12039)), "012F1101");
    return 0;
  }
  const std::vector<std::string> printers = EnumPrinterNames();
  CDlgPrinter dialog(m_owner);
  for (std::size_t i = 0; i < printers.size(); ++i) {
    dialog.AddPrinterName(printers[i]);
    if (printers[i] == defaultName) dialog.SetPrinterIndex(static_cast<int>(i));
  }
  if (dialog.DoModal() != IDOK) return 0;
  // OK with no printer chosen (none listed, or the default not among them) is a Cancel.
  const int index = dialog.GetPrinterIndex();
  if (index < 0 || static_cast<std::size_t>(index) >= printers.size()) return 0;
  const std::string& printer = printers[static_cast<std::size_t>(index)];

  std::string output;
  if (printer == PDF_PRINTER_NAME && GetPdfPrinterFile().empty()) {
    const std::string filter = AppText(TextNo(10255)) + " (*.pdf)|*.pdf||";
    CFileDialog files(FALSE, "pdf", "Print.pdf", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter.c_str(), m_owner);
    if (m_hooks.fileFolder) files.SetInitialDir(m_hooks.fileFolder().c_str());
    if (files.DoModal() != IDOK) return 0;
    output = files.GetPathName();
    if (output.empty()) return 0;
  }
  if (!dc.CreatePrinterDC(printer, TRUE, output)) return 0;

  m_nTechnology = dc.GetDeviceCaps(TECHNOLOGY);
  m_nHorzSize = dc.GetDeviceCaps(HORZSIZE);
  m_nVertSize = dc.GetDeviceCaps(VERTSIZE);
  m_nHorzRes = dc.GetDeviceCaps(HORZRES);
  m_nVertRes = dc.GetDeviceCaps(VERTRES);
  // A printer without a page to lay out on cannot print (and would be divided by).
  if (m_nHorzSize <= 0 || m_nVertSize <= 0 || m_nHorzRes <= 0 || m_nVertRes <= 0) {
    dc.DeleteDC();
    return 0;
  }
  if (m_nHorzSize < kLeastWidthMm || m_nVertSize < kLeastHeightMm) {
    const CClsTextTable* texts = AppTexts();
    const std::string question = texts != nullptr ? texts->JoinTexts(TextNo(12040), TextNo(12041), "\n") : std::string();
    if (Ask(48, 4, question) != 6) {
      dc.DeleteDC();
      return 0;
    }
  }
  m_nHorzSize *= 4;
  return 1;
}
