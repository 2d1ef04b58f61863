// Quick Setup: the wizard that gives a connected PBX its basic settings in five steps (CO line
// types or its country type, operator and numbering plan, extension numbers and names, ringing
// of CO lines 1 to 3, date, time and system password). The controller owns a work copy of every
// item the wizard can write, the defaults the pages fall back on, and the six pages; Run shows
// the pages in order and writes the chosen items in one request through the system data manager.
//
//   CClsQuickSetup setup;                 // at most one at a time (Running())
//   setup.SetEntryMode(1);                // 1 from the menu (Cancel offered), 0 automatic
//   if (setup.Run() == CClsQuickSetup::kCommFailed) setup.GetCommError(result, site);
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "console/shell/ItemBuffer.h"
#include "platform/base/Types.h"

class CClsMaintenanceHost;
class CDlgQuickSetup1;
class CDlgQuickSetup1_CountryCodeSet;
class CDlgQuickSetup2;
class CDlgQuickSetup3;
class CDlgQuickSetup4;
class CDlgQuickSetup5;
class CDlgQuickSetupPage;

class CClsQuickSetup {
 public:
  // The items of the work copy, in its order.
  static constexpr DWORD kItemCountry = 0x100003E3u;     // 995: the country code, one int32
  static constexpr DWORD kItemAutoConfig = 0x100003E7u;  // 999: seven int32, the first 1 = start
  static constexpr DWORD kItemOperator = 0x10000008u;    // 008: operator assignment 0 to 8
  static constexpr DWORD kItemLocalAccess = 0x10000079u; // 121: operator / CO line access 0 or 1
  static constexpr DWORD kItemNumbers = 0x10000009u;     // 009: plan, then 24 number texts of 4 bytes
  static constexpr DWORD kItemNames = 0x1000025Cu;       // 604: 24 names of 10 bytes
  static constexpr DWORD kItemRingA = 0x10000198u;       // 408 to 413: ringing tables A to F, each
                                                         // 8 CO rows of 24 int32 (jacks 1 to 24)
  static constexpr DWORD kItemTargetA = 0x1000019Eu;     // 414 to 416: ringing targets A to C, each
                                                         // 8 CO pairs (int32 kind, int32 value)
  static constexpr DWORD kItemClock = 0x10000000u;       // 000: "YYMMDDw" and "HHMMh", no terminators
  static constexpr DWORD kItemPassword = 0x10000002u;    // 002: 7 digit bytes zero padded, one zero byte
  static constexpr int kRingTables = 6;
  static constexpr int kRingTargets = 3;
  static constexpr int kJacks = 24;
  static constexpr int kCoRows = 8;
  static const std::array<DWORD, 17>& Items();
  // The items read from the default system data file, in the order of that read.
  static const std::array<DWORD, 8>& DefaultFileItems();

  // What Run returns.
  static constexpr int kCountryMismatch = 0;  // the country types cannot be matched; nothing shown
  static constexpr int kWritten = 1;
  static constexpr int kStopped = 2;      // stopped after a message, or by the country page
  static constexpr int kCommFailed = 3;   // GetCommError gives the pair
  static constexpr int kCancelled = 4;    // cancelled on a page
  // The sites of a failed write: after the country page, after the CO line type page.
  static constexpr int kSiteCountryWrite = 0x1403;
  static constexpr int kSiteWrite = 0x1404;

  CClsQuickSetup();
  ~CClsQuickSetup();
  CClsQuickSetup(const CClsQuickSetup&) = delete;
  CClsQuickSetup& operator=(const CClsQuickSetup&) = delete;

  // The controller that exists now (there is at most one), nullptr when none.
  static CClsQuickSetup* Running();

  void SetEntryMode(int mode);
  int GetEntryMode() const { return m_entryMode; }
  int Run();
  void GetCommError(int& result, int& site) const {
    result = m_commResult;
    site = m_commSite;
  }

  // 1 the country page takes step 1 (the types differ within {8, 9} or {11, 16}), 0 page 1
  // does (the same type), -1 the types cannot be matched.
  static int CountryPathOf(int pbxModel, int consoleModel);

  // The two copies the pages edit in place, laid out alike (the work copy's items).
  CItemBuffer& Work() { return m_work; }
  CItemBuffer& Defaults() { return m_defaults; }
  bool DefaultsMissing() const { return m_defaultsMissing; }
  CClsMaintenanceHost* Host() const;

  CDlgQuickSetup1& Page1() { return *m_page1; }
  CDlgQuickSetup1_CountryCodeSet& CountryPage() { return *m_country; }
  CDlgQuickSetup2& Page2() { return *m_page2; }
  CDlgQuickSetup3& Page3() { return *m_page3; }
  CDlgQuickSetup4& Page4() { return *m_page4; }
  CDlgQuickSetup5& Page5() { return *m_page5; }

 private:
  // The items listed for the write and their blocks back to back, with the text numbers of the
  // settings they carry (for a failed write's report).
  struct SWrite {
    std::vector<DWORD> ids;
    std::vector<BYTE> bytes;
    std::vector<UINT> settings;
  };
  void LoadDefaults();
  INT_PTR ShowPage(CDlgQuickSetupPage& page);
  SWrite Collect(bool countryPath) const;
  // The write of the last step: a result of Run, or -1 when the wizard goes back to its last page.
  int Write(bool countryPath);
  void ReportFailedWrite(const SWrite& write, bool countryPath, bool stays, const std::string& code);

  CItemBuffer m_work;
  CItemBuffer m_defaults;
  bool m_defaultsMissing = false;
  int m_entryMode = 0;
  int m_commResult = 0;
  int m_commSite = 0;
  std::unique_ptr<CDlgQuickSetup1> m_page1;
  std::unique_ptr<CDlgQuickSetup1_CountryCodeSet> m_country;
  std::unique_ptr<CDlgQuickSetup2> m_page2;
  std::unique_ptr<CDlgQuickSetup3> m_page3;
  std::unique_ptr<CDlgQuickSetup4> m_page4;
  std::unique_ptr<CDlgQuickSetup5> m_page5;
};
