// System > SMDR: the call record printer port (parity, NL code, word length, stop bit, baud
// rate), the page format, which calls are printed, the print language, secret dial, call log
// and hotel mode. The print languages offered depend on the model.
#pragma once

#include <vector>

#include "console/shell/ViewFormBase.h"

class CViewSysSMDR : public CViewFormBase {
 public:
  static constexpr DWORD kItemPort = 0x10000320;
  static constexpr DWORD kItemPage = 0x10000321;
  static constexpr DWORD kItemLanguage = 0x10000326;

  CViewSysSMDR();
  const SScreenSpec* GetScreenSpec() const override { return &m_spec; }

  // The rule a port and page setting breaks: 0 none, 1 word length with parity and stop bit,
  // 2 page length below 4, 3 fewer than 4 lines between page length and skip perforation.
  static int CheckSettings(int wordLength, int parity, int stopBit, int pageLength, int skip);

 protected:
  bool AcceptLoadedItems() override;
  void OnScreenBuilt() override;
  int ValidateScreenData(int& failedControl) override;
  void ReportInvalidData(int rule) override;

 private:
  std::vector<SChoice> m_languages;
  std::vector<SScreenField> m_fields;
  SScreenSpec m_spec;
  BYTE FirstMessage() const;

  DECLARE_DYNCREATE(CViewSysSMDR)
};
