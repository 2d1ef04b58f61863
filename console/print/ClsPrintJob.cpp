// The print job: its commands, the print drivers, the page builders' table and the data image.
#include "console/print/ClsPrintJob.h"

#include <algorithm>
#include <ctime>
#include <map>
#include <utility>

#include "console/core/AppTexts.h"
#include "console/core/ClsFileAccess.h"
#include "console/print/DlgPrintDone.h"
#include "console/print/DlgPrintSelect.h"

namespace {

// The printable screens in the order Print All visits them, and when it leaves one out.
enum class ESkip { kNever, kModel1, kPbxKind2 };
// One row serves two uses: its place in the table gives the Print All order, and its id alone
// makes the screen printable.
struct SPrintScreenRow {
  int id;
  ESkip skip;
};
constexpr SPrintScreenRow kPrintAllScreens[] = {
    {102, ESkip::kNever},    {103, ESkip::kNever},    {104, ESkip::kNever},     {105, ESkip::kNever},
    {106, ESkip::kNever},    {107, ESkip::kNever},    {108, ESkip::kNever},     {109, ESkip::kNever},
    {110, ESkip::kModel1},   {111, ESkip::kNever},    {201, ESkip::kNever},     {202, ESkip::kNever},
    {203, ESkip::kNever},    {204, ESkip::kNever},    {205, ESkip::kNever},     {206, ESkip::kNever},
    {301, ESkip::kNever},    {302, ESkip::kNever},    {303, ESkip::kNever},     {304, ESkip::kNever},
    {305, ESkip::kNever},    {401, ESkip::kNever},    {501, ESkip::kNever},     {502, ESkip::kNever},
    {503, ESkip::kNever},    {504, ESkip::kNever},    {601, ESkip::kModel1},    {602, ESkip::kModel1},
    {603, ESkip::kModel1},   {701, ESkip::kNever},    {702, ESkip::kNever},     {703, ESkip::kNever},
    {801, ESkip::kModel1},   {901, ESkip::kNever},    {902, ESkip::kNever},     {1001, ESkip::kPbxKind2},
    {1002, ESkip::kPbxKind2}, {1201, ESkip::kNever},  {1202, ESkip::kNever},    {1203, ESkip::kNever},
    {1301, ESkip::kModel1},  {1401, ESkip::kNever},   {1402, ESkip::kNever},    {1403, ESkip::kNever},
    {1404, ESkip::kNever},
};
// Print of the active screen serves these and screen 1101 as well.
constexpr int kPrintOnlyScreen = 1101;

// The skip condition plays no part here: screen 110 stays printable on its own even for model 1,
// where Print All leaves it out.
bool IsPrintable(int screenId) {
  if (screenId == kPrintOnlyScreen) return true;
  for (const SPrintScreenRow& row : kPrintAllScreens) {
    if (row.id == screenId) return true;
  }
  return false;
}

// The page builders of the screens; a screen without one prints nothing.
std::map<int, CClsPrintJob::PageBuilder>& Builders() {
  // A static local is built on the first call, so builders can be bound before main starts. All
  // jobs share this one map.
  static std::map<int, CClsPrintJob::PageBuilder> builders;
  return builders;
}

}  // namespace

CClsPrintJob::CClsPrintJob(SPrintHooks hooks, CWnd* owner)
    : m_abData(kImageSize, 0), m_hooks(std::move(hooks)), m_owner(owner) {}

CClsPrintJob::~CClsPrintJob() = default;

bool CClsPrintJob::HasPageBuilder(int screenId) {
  const auto it = Builders().find(screenId);
  // An entry bound with an empty function counts as no builder, so PrintScreenPages never calls an
  // empty one.
  return it != Builders().end() && it->second;
}

void CClsPrintJob::BindPageBuilder(int screenId, PageBuilder builder) {
  // An id outside the printable set is dropped silently; a second bind for the same screen
  // replaces the first.
  if (IsPrintable(screenId)) Builders()[screenId] = std::move(builder);
}

void CClsPrintJob::UnbindPageBuilders() { Builders().clear(); }

std::vector<int> CClsPrintJob::PrintAllScreens(int model, int pbxType) {
  std::vector<int> ids;
  for (const SPrintScreenRow& row : kPrintAllScreens) {
    // Model 1 drops 110, 601, 602, 603, 801 and 1301; PBX kind 2 drops 1001 and 1002. Both
    // conditions can apply in one run.
    if ((row.skip == ESkip::kModel1 && model == 1) || (row.skip == ESkip::kPbxKind2 && pbxType == 2)) continue;
    ids.push_back(row.id);
  }
  return ids;
}

std::string CClsPrintJob::FormatFilePath() const {
  return (m_hooks.programFolder ? m_hooks.programFolder() : std::string(".")) + "/PrintFormat.xml";
}

int CClsPrintJob::Ask(int icon, int buttons, const std::string& text, const std::string& code) const {
  // With no message box to show, a Yes/No question (buttons 4) is answered No (7) and everything
  // else OK (1).
  if (!m_hooks.showMessage) return buttons == 4 ? 7 : 1;
  SStoreMessage message;
  message.icon = icon;
  message.buttons = buttons;
  message.text = text;
  message.code = code;
  return m_hooks.showMessage(message);
}

// --- the commands ----------------------------------------------------------------------------------

int CClsPrintJob::PrintScreen() {
  const int screenId = m_hooks.currentScreen ? m_hooks.currentScreen() : 0;
  if (screenId == 0) return 0;
  CPrinterDC dc;
  if (SetupPrinter(dc) == 0) return 0;
  CDlgPrintDone done(*this, dc, screenId, nullptr, m_owner);
  done.DoModal();
  ShowFailure();
  return 0;
}

int CClsPrintJob::PrintAll() {
  // This object must outlive its closed window: PrintSelected still asks it for the checked
  // screens while the progress dialog runs.
  CDlgPrintSelect select(m_hooks, m_owner);
  if (select.DoModal() != IDOK) return 0;
  CPrinterDC dc;
  if (SetupPrinter(dc) == 0) return 0;
  CDlgPrintDone done(*this, dc, 0, &select, m_owner);
  done.DoModal();
  ShowFailure();
  return 0;
}

// --- the drivers -----------------------------------------------------------------------------------

void CClsPrintJob::SetPrintTime() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y/%m/%d %H:%M:%S", &local);
  m_strPrintTime = text;
}

int CClsPrintJob::BeginDocument(CPrinterDC& dc, const char* name) {
  SetPrintTime();
  m_reported.clear();
  const CClsTextTable* texts = AppTexts();
  const LOGFONT main = texts != nullptr ? texts->GetMainFont() : CClsTextTable::DefaultFont();
  dc.CreatePointFont(m_font, main, 80);
  // The font is a member because it stays selected in the DC beyond this method; EndDocument
  // selects the old one back.
  m_oldFont = dc.SelectObject(&m_font);
  if (dc.StartDoc(name) <= 0) return Fail(TextNo(12043), "012F1104");
  return 1;
}

void CClsPrintJob::EndDocument(CPrinterDC& dc) {
  // After a failure nothing of the document goes out: it is aborted, never ended.
  if (HasFailed()) {
    dc.AbortDoc();
  } else if (dc.EndDoc() <= 0) {
    // Recording this before the drivers test HasFailed makes them return 0 even though all pages
    // were drawn.
    Fail(TextNo(12043), "012F1106");
  }
  dc.SelectObject(m_oldFont);
  m_oldFont = nullptr;
}

int CClsPrintJob::PrintSelected(CPrinterDC& dc, const CDlgPrintSelect& select) {
  // Checked before the document is opened, so a missing format file starts no print job. The
  // message goes out directly, not through Fail, so ShowFailure does not repeat it.
  if (FileExists(FormatFilePath()) == 0) {
    Ask(16, 0, AppText(TextNo(10261)), "012F1103");
    return 0;
  }
  if (BeginDocument(dc, "VRLM All") == 0) return 0;
  const CClsAppServices* app = CClsAppServices::Get();
  // Without application services, model 0 and PBX kind 1 meet no skip condition, so no screen is
  // left out.
  for (int screenId : PrintAllScreens(app ? app->GetModel() : 0, app ? app->GetPbxType() : 1)) {
    // The selection knows screens by tree id, which is the screen id plus 1000: screen 102 is
    // asked for as 1102.
    if (select.IsScreenSelected(0, 1000 + screenId) != 1) continue;
    PrintScreenPages(dc, screenId);
    // Leaves the loop only: EndDocument must still run to abort the document.
    if (HasFailed()) break;
  }
  EndDocument(dc);
  return HasFailed() ? 0 : 1;
}

int CClsPrintJob::PrintOneScreen(CPrinterDC& dc, int screenId) {
  if (BeginDocument(dc, "VRLM Syngle") == 0) return 0;
  PrintScreenPages(dc, screenId);
  EndDocument(dc);
  return HasFailed() ? 0 : 1;
}

// The result tells only whether a builder ran; whether its printing worked is seen through
// HasFailed.
int CClsPrintJob::PrintScreenPages(CPrinterDC& dc, int screenId) {
  if (!HasPageBuilder(screenId) || !IsPrintable(screenId)) return 1;
  // No builder reads what an earlier one left: each starts on a clear image and indexes.
  ClearImage();
  // Works on a copy, so the running function stays alive even if the screen's builder is rebound
  // or unbound meanwhile.
  const PageBuilder builder = Builders()[screenId];
  builder(*this, dc);
  return 0;
}

void CClsPrintJob::ClearImage() {
  std::fill(m_abData.begin(), m_abData.end(), 0);
  m_nRepeat = 0;
  m_nRepeat2 = 0;
  m_nRepeat3 = 0;
}

// --- failures ---------------------------------------------------------------------------------------

int CClsPrintJob::Fail(UINT text, const char* code) {
  // The first failure wins, since later ones are often its consequences. The fixed 0 lets callers
  // write "return Fail(...)".
  if (m_failureText == 0) {
    m_failureText = static_cast<int>(text);
    m_failureCode = code;
  }
  return 0;
}

void CClsPrintJob::ShowFailure() {
  if (m_commFailed && m_hooks.commFailure) {
    // Cleared before the call, so the same communication failure is handed over only once.
    m_commFailed = false;
    m_hooks.commFailure(m_commError.first, m_commError.second);
  }
  if (m_failureText == 0 || m_failureShown) return;
  m_failureShown = true;
  Ask(16, 0, AppText(static_cast<UINT>(m_failureText)), m_failureCode);
}

void CClsPrintJob::Report(CClsPrintFormatReader::EFault fault, const std::string& page) {
  // Once per document: the builders load a page for every sheet.
  const std::string key = fault == CClsPrintFormatReader::kFileUnreadable ? std::string() : page;
  if (!m_reported.insert({static_cast<int>(fault), key}).second) return;
  if (fault == CClsPrintFormatReader::kFileUnreadable) {
    Ask(16, 0, AppText(TextNo(10261)), "01011201");
  } else {
    Ask(16, 0, AppFormat(TextNo(10254), page), "01011202");
  }
}

// --- for the page builders ----------------------------------------------------------------------------

CClsPrintFormatReader CClsPrintJob::MakeReader() {
  CClsPrintFormatReader::SHooks hooks;
  hooks.formatFile = FormatFilePath();
  // The hooks capture this job, so a reader must not be used after the job is gone.
  hooks.readWords = [this](const std::vector<DWORD>& items, std::vector<std::int32_t>& words) {
    words.clear();
    // Items are read one at a time, each into a block of its full size, because only its first
    // four bytes are wanted. A 0 makes the reader keep the mode values it already holds.
    for (DWORD id : items) {
      const int size = m_hooks.itemSize ? m_hooks.itemSize(id) : 0;
      if (size < 4 || !m_hooks.readItems) return 0;
      std::vector<BYTE> block(static_cast<std::size_t>(size), 0);
      if (m_hooks.readItems(CClsItemIdList{id}, block.data(), TRUE) != 1) return 0;
      // The word is stored low byte first and assembled by shifts, so the host's byte order does
      // not matter: 2C 01 00 00 gives 300.
      words.push_back(static_cast<std::int32_t>(static_cast<DWORD>(block[0]) | static_cast<DWORD>(block[1]) << 8 |
                                                static_cast<DWORD>(block[2]) << 16 | static_cast<DWORD>(block[3]) << 24));
    }
    return 1;
  };
  hooks.report = [this](CClsPrintFormatReader::EFault fault, const std::string& page) { Report(fault, page); };
  return CClsPrintFormatReader(std::move(hooks));
}

int CClsPrintJob::ReadItemsAt(const CClsItemIdList& ids, std::size_t offset) {
  // Once the run has failed, a builder's remaining reads end here without reaching the data
  // manager.
  if (HasFailed() || !m_hooks.readItems) return 0;
  std::size_t total = 0;
  // The sizes are added up before reading, because the hook writes all items back to back in one
  // go. One item of unknown size refuses the whole list.
  for (DWORD id : ids) {
    const int size = m_hooks.itemSize ? m_hooks.itemSize(id) : 0;
    if (size <= 0) return 0;
    total += static_cast<std::size_t>(size);
  }
  // The subtraction cannot wrap, as the offset is checked first. At offset 106592 only 4 bytes
  // remain, so a list of 8 is refused.
  if (offset > kImageSize || total > kImageSize - offset) return 0;
  const int result = m_hooks.readItems(ids, m_abData.data() + offset, TRUE);
  if (result == -1) {
    // This makes HasFailed true, so RenderPage draws no further sheets and EndDocument aborts. No
    // failure text is set; ShowFailure passes the error pair to the main frame instead.
    m_commFailed = true;
    int code = 0;
    int place = 0;
    if (m_hooks.takeLastError && m_hooks.takeLastError(code, place)) m_commError = {code, place};
  }
  return result;
}
