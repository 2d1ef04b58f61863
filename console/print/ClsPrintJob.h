// One print run, the object behind Print (the pages of the active settings screen) and Print All
// (the pages of the screens checked in the print selection dialog): the printer's page metrics,
// the data image into which the page builders read the items they print, the repetition indexes
// and text lists the placeholder resolvers read, and the print time. It lives only for its command.
//
// The run: the printer is chosen (SetupPrinter, with the page check), for Print All first the
// screens (CDlgPrintSelect); then the progress dialog's timer runs the print driver, which calls
// each screen's page builder; a builder reads its items into the image, loads its pages through
// the format reader and draws each sheet with RenderPage, whose placeholder cells the resolvers
// fill from the image. Every result of the printer (document, page, end) is checked: the first
// failure aborts the document and is reported once, after the progress dialog has closed.
//
//   CClsPrintJob job(hooks);
//   job.PrintAll();
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/core/ClsDataStoreHost.h"
#include "console/core/ClsItemIdList.h"
#include "console/print/ClsPrintFormatReader.h"
#include "console/print/PrintLayoutGrid.h"
#include "platform/print/PrinterDC.h"

class CDlgPrintSelect;
class CWnd;

// What a print needs of the application and the screen framework. Mode, level, model, PBX kind
// and the texts come through CClsAppServices.
struct SPrintHooks {
  // The screen id of the current settings screen; 0 when none is open.
  std::function<int()> currentScreen;
  // The system data manager: items back to back in list order; 1 done, 0 failed (reported when
  // shown), -1 communication failure.
  std::function<int(const CClsItemIdList& ids, void* buffer, BOOL shown)> readItems;
  std::function<BOOL(int& result, int& place)> takeLastError;
  // A communication failure for the main frame's failure handler.
  std::function<void(int result, int place)> commFailure;
  // An item's size in the size table in force; 0 when it has none.
  std::function<int(DWORD itemId)> itemSize;
  // The per-model feature table (kind 1: the screen-tree ids 1100 to 2404).
  std::function<int(int kind, DWORD id)> feature;
  // 1 when the screen customisation offers the screen at the current level.
  std::function<int(int screenId)> isScreenShown;
  std::function<void(int helpId)> showHelp;
  // The coded message box (1 OK, 6 Yes, 7 No).
  std::function<int(const SStoreMessage& message)> showMessage;
  // The program folder (PrintFormat.xml), the folder of the INSTALLER and USER folders
  // (PrintCustomize.ini), the folder the file dialogs start in.
  std::function<std::string()> programFolder;
  std::function<std::string()> dataFolder;
  std::function<std::string()> fileFolder;
};

class CClsPrintJob {
 public:
  static constexpr std::size_t kImageSize = 106596;

  // A page builder draws the sheets of one screen: it reads its items into the image
  // (ReadItemsAt), loads its pages (MakeReader) and renders each sheet (RenderPage).
  using PageBuilder = std::function<void(CClsPrintJob& job, CPrinterDC& dc)>;

  explicit CClsPrintJob(SPrintHooks hooks, CWnd* owner = nullptr);
  ~CClsPrintJob();
  CClsPrintJob(const CClsPrintJob&) = delete;
  CClsPrintJob& operator=(const CClsPrintJob&) = delete;

  // --- the commands; both return 0.
  int PrintScreen();
  int PrintAll();

  // --- the printer (printer dialog, DC in landscape, metrics, page check); nonzero to go on.
  int SetupPrinter(CPrinterDC& dc);

  // --- the print drivers, run from the progress dialog's timer.
  int PrintSelected(CPrinterDC& dc, const CDlgPrintSelect& select);
  int PrintOneScreen(CPrinterDC& dc, int screenId);
  // Runs the page builder of a screen; 0 when the screen has one, nonzero otherwise.
  int PrintScreenPages(CPrinterDC& dc, int screenId);
  void SetPrintTime();

  // The page builders by screen id. A screen without one prints nothing.
  static bool HasPageBuilder(int screenId);
  static void BindPageBuilder(int screenId, PageBuilder builder);
  static void UnbindPageBuilders();
  // The screens of Print All in their order, with the rows whose condition holds left out (model
  // index 1, PBX kind 2).
  static std::vector<int> PrintAllScreens(int model, int pbxType);

  // --- for the page builders
  // A reader of the format file whose failures this run reports once each.
  CClsPrintFormatReader MakeReader();
  // Reads the items into the image at the offset: 1 done; 0 when the items do not fit the image
  // or the read failed (reported); -1 communication failure (the print stops; the main frame
  // hears of it after the run).
  int ReadItemsAt(const CClsItemIdList& ids, std::size_t offset);
  // Draws one sheet of a parsed page. 1 drawn (or no such page: no sheet then); 0 when the
  // printer failed now or before.
  int RenderPage(CPrinterDC& dc, const std::string& pageName);

  // --- the placeholder resolvers (they read the image and the repetition indexes only)
  int ResolveCheck(const std::string& pageName, const std::string& placeholder, const CPrintLayoutGrid& grid,
                   int column, int row) const;
  std::string ResolveValue(const std::string& pageName, const std::string& placeholder, CPrintLayoutGrid& grid,
                           int column, int row) const;
  // Every check box of the resolver's table, placed at row 0, column 0 with both repetition
  // indexes 0: its page, its placeholder, the word it reads and the value that ticks it.
  struct SCheckBoxEntry {
    std::string page;
    std::string placeholder;
    long long offset;
    int tick;
  };
  static std::vector<SCheckBoxEntry> CheckBoxEntries();
  // The value forms many placeholders share.
  std::string FormatExtensionCell(int index) const;
  std::string FormatNumberedExtension(int index) const;
  // A stored time of five characters: hour 01 to 12, minutes, 0 AM or 1 PM.
  std::string FormatTime12(std::string_view time) const;
  // "%Prohibit": text 10256, drawn centred in its cell.
  std::string ProhibitCell(CPrintLayoutGrid& grid, int column, int row) const;
  // A text number of a list by a word's value (value 0 first; 0 in the list: the empty text);
  // a value outside the list gives the placeholder back.
  std::string ChoiceText(int value, std::initializer_list<UINT> texts, const std::string& placeholder) const;
  // A 32-bit word of the image; 0 for a place outside it.
  std::int32_t Word(long long offset) const;
  // The bytes of a field up to its NUL, at most width of them ("" outside the image).
  std::string DigitString(long long offset, int width) const;

  // --- the run's state
  std::vector<BYTE> m_abData;
  int m_nRepeat = 0;
  int m_nRepeat2 = 0;
  int m_nRepeat3 = 0;
  int m_nTechnology = 0;
  int m_nHorzSize = 0;  // millimetres; quarter millimetres once the page check has passed
  int m_nVertSize = 0;
  int m_nHorzRes = 0;
  int m_nVertRes = 0;
  std::vector<std::string> m_aTexts;
  std::array<std::vector<std::string>, 8> m_aTextsA;
  std::array<std::vector<std::string>, 8> m_aTextsB;
  std::string m_strPrintTime;

  // The first failure of the run (0 none); its message is shown once.
  int GetFailureText() const { return m_failureText; }
  const std::string& GetFailureCode() const { return m_failureCode; }
  bool HasFailed() const { return m_failureText != 0 || m_commFailed; }
  SPrintPageMetrics GetMetrics() const { return {m_nHorzSize, m_nVertSize, m_nHorzRes, m_nVertRes}; }
  std::string FormatFilePath() const;
  const SPrintHooks& GetHooks() const { return m_hooks; }

 private:
  int BeginDocument(CPrinterDC& dc, const char* name);
  void EndDocument(CPrinterDC& dc);
  int Fail(UINT text, const char* code);
  void ShowFailure();
  void ClearImage();
  // Whether the extension table of the image holds an entry of that index.
  bool IsExtensionEntry(int index) const;
  void Report(CClsPrintFormatReader::EFault fault, const std::string& page);
  int Ask(int icon, int buttons, const std::string& text, const std::string& code = "") const;
  void DrawCell(CPrinterDC& dc, CPrintLayoutGrid& grid, const std::string& pageName, int column, int row,
                bool title);

  SPrintHooks m_hooks;
  CWnd* m_owner;
  CFont m_font;
  CFont* m_oldFont = nullptr;
  int m_failureText = 0;
  std::string m_failureCode;
  bool m_failureShown = false;
  bool m_commFailed = false;
  std::pair<int, int> m_commError{0, 0};
  std::set<std::pair<int, std::string>> m_reported;
};
