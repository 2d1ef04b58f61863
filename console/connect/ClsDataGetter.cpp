// The data-getting logic.
#include "console/connect/ClsDataGetter.h"

#include <algorithm>

#include "console/connect/ClsCommLink.h"
#include "console/connect/ClsProgramLines.h"
#include "console/connect/ClsTransferLog.h"
#include "comm/ClsCommunication.h"
#include "console/core/CsvString.h"
#include "console/core/TextFormat.h"

namespace {

constexpr UINT_PTR kTimerSend = 0;
constexpr UINT_PTR kTimerDone = 1;

// The reply lines the PBX sends per item (drives the progress only): inclusive ranges.
struct SExpected {
  DWORD first;
  DWORD last;
  int lines;
};
constexpr DWORD P(int program) { return 0x10000000u + static_cast<DWORD>(program); }
constexpr SExpected kExpected[] = {
    {P(0), P(0), 1},       {P(1), P(1), 100},     {P(2), P(2), 1},       {P(3), P(4), 2},
    {P(5), P(6), 1},       {P(7), P(7), 7},       {P(8), P(8), 1},       {P(9), P(9), 25},
    {P(10), P(10), 1},     {P(11), P(11), 100},   {P(12), P(12), 10},    {P(13), P(13), 9},
    {P(100), P(101), 1},   {P(102), P(102), 4},   {P(103), P(123), 1},   {P(125), P(128), 1},
    {P(130), P(131), 1},   {P(141), P(143), 1},   {P(145), P(145), 1},   {P(146), P(146), 8},
    {P(147), P(147), 24},  {P(150), P(155), 1},   {P(161), P(161), 100}, {P(162), P(162), 7},
    {P(163), P(168), 100}, {P(169), P(169), 7},   {P(170), P(175), 100}, {P(176), P(176), 7},
    {P(177), P(182), 100}, {P(183), P(183), 7},   {P(184), P(189), 100}, {P(190), P(190), 1},
    {P(200), P(208), 1},   {P(210), P(215), 1},   {P(300), P(300), 20},  {P(301), P(301), 1},
    {P(302), P(305), 20},  {P(306), P(306), 80},  {P(309), P(309), 5},   {P(310), P(310), 50},
    {P(311), P(311), 40},  {P(312), P(312), 1},   {P(350), P(350), 8},   {P(351), P(358), 80},
    {P(359), P(359), 1},   {P(360), P(361), 4},   {P(362), P(363), 1},   {P(364), P(364), 4},
    {P(366), P(366), 1},   {P(381), P(388), 8},   {P(389), P(389), 24},  {P(390), P(390), 4},
    {P(400), P(442), 8},   {P(500), P(500), 1},   {P(501), P(501), 10},  {P(503), P(511), 1},
    {P(512), P(512), 4},   {P(513), P(515), 1},   {P(516), P(516), 24},  {P(517), P(527), 1},
    {P(530), P(531), 1},   {P(540), P(549), 110}, {P(600), P(622), 24},  {P(625), P(630), 24},
    {P(700), P(712), 4},   {P(800), P(803), 1},   {P(805), P(807), 1},   {P(900), P(900), 8},
    {P(901), P(902), 5},   {P(903), P(903), 1},   {P(904), P(904), 24},  {P(905), P(908), 1},
    {P(909), P(909), 24},  {P(910), P(910), 8},   {P(911), P(912), 1},   {P(913), P(913), 8},
    {P(914), P(915), 1},   {P(920), P(920), 8},   {P(921), P(924), 1},   {P(925), P(925), 24},
    {P(926), P(927), 1},   {P(929), P(929), 1},   {P(950), P(951), 1},   {P(953), P(962), 1},
    {P(963), P(963), 24},  {P(964), P(981), 1},   {P(992), P(992), 10},  {P(996), P(996), 1},
    {0x10010000u, 0x10010001u, 288}, {0x10010002u, 0x10010002u, 24},
    {0x10020000u, 0x10020000u, 64},  {0x10020001u, 0x10020001u, 32},
    {0x10030000u, 0x10030001u, 24},  {0x10030003u, 0x1003000Cu, 24},
    {0x1003000Du, 0x1003000Du, 1},   {0x1003000Eu, 0x10030012u, 24},
    {0x10030013u, 0x10030013u, 1},   {0x10040000u, 0x10040006u, 24},
    {0x10040008u, 0x10040008u, 24},
};

constexpr int CountEntries() {
  int n = 0;
  for (const SExpected& e : kExpected) n += static_cast<int>(e.last - e.first + 1);
  return n;
}
constexpr long long SumLines() {
  long long n = 0;
  for (const SExpected& e : kExpected) n += static_cast<long long>(e.last - e.first + 1) * e.lines;
  return n;
}
static_assert(CountEntries() == 359, "the expected-lines table has 359 entries");
static_assert(SumLines() == CClsDataGetter::kExpectedLinesTotal, "its lines sum to 7,669");

DWORD ItemOfLine(const std::string& line) {
  std::string header;
  CsvGetField(line, 0, header, '/');
  int index1 = -1;
  int index2 = -1;
  return CClsProgramLines::ItemIdOfHeader(header, index1, index2);
}

}  // namespace

int CClsDataGetter::ExpectedLines(DWORD id) {
  for (const SExpected& e : kExpected) {
    if (id >= e.first && id <= e.last) return e.lines;
  }
  return 0;
}

int CClsDataGetter::ExpectedLinesCount() { return CountEntries(); }

std::vector<std::string> CClsDataGetter::TakeRequest(const std::vector<std::string>& texts,
                                                     std::size_t& next) {
  std::vector<std::string> taken;
  std::size_t length = 0;
  while (next < texts.size() && length + texts[next].size() <= kMaxRequestLength) {
    length += texts[next].size();
    taken.push_back(texts[next]);
    ++next;
  }
  return taken;
}

CClsDataGetter::CClsDataGetter(CClsCommLink& link, int appMode, int model)
    : m_link(link), m_appMode(appMode), m_model(model) {
  m_wnd = RegisterWindow(this);
}

CClsDataGetter::~CClsDataGetter() {
  if (!m_finished) m_link.CommWinHandleClear();  // no answer may reach a window that is gone
  UnregisterWindow(m_wnd);
}

int CClsDataGetter::Setup(const SDataGettingRequest& request) {
  if (request.store == nullptr) return 0;
  m_request = request;
  m_staging.SelectSizeTable(request.store->GetSizeTable());
  return 1;
}

int CClsDataGetter::Start() {
  if (m_request.store == nullptr || (m_appMode != 5 && m_appMode != 6)) {
    m_resultCode = -1;
    Finish(kTransferFailed);
    return 0;
  }
  m_total = 0;
  m_work.clear();
  m_refused.clear();
  if (m_request.allData != 0) {
    // The request ids then only serve a cancel; the PBX answers everything to one request.
    m_request.ids.clear();
    for (const SExpected& e : kExpected) {
      for (DWORD id = e.first; id <= e.last; ++id) {
        m_total += e.lines;
        if (m_request.store->HasItem(id) == 0) m_request.ids.push_back(id);
      }
    }
  } else {
    for (DWORD id : m_request.ids) {
      std::string text = CClsProgramLines::GetRequestText(id);
      if (text.empty()) continue;
      text += '\r';
      if (text.size() > kMaxRequestLength) {
        // It could never go out: refuse the item instead of sending nothing for ever.
        m_refused.push_back(id);
        CClsTransferLog::Append(m_request.logPath, CClsTransferLog::DateLine() + " ",
                                {FormatText("Request too long, item %08X not read", id), ""});
        continue;
      }
      m_work.push_back(text);
      m_total += ExpectedLines(id);
    }
    if (m_work.empty()) {
      m_resultCode = m_refused.empty() ? 0 : -1;
      Finish(m_refused.empty() ? kTransferDone : kTransferFailed);
      return 0;
    }
  }
  m_next = 0;
  SetTimer(m_wnd, kTimerSend, 100);
  return 1;
}

void CClsDataGetter::SendRequest() {
  KillTimer(m_wnd, kTimerSend);
  if (m_finished) return;
  if (m_cancelRequested) {
    m_resultCode = 1;
    Finish(kTransferCancelled);
    return;
  }
  m_more = false;
  std::vector<std::string> texts;
  if (m_request.allData == 0) {
    texts = TakeRequest(m_work, m_next);
    m_more = m_next < m_work.size();
  }
  m_current = 0;
  if (m_link.DemandShowData(m_wnd, texts, m_request.allData != 0 ? 1 : 0) == 0) {
    m_link.CommWinHandleClear();
    m_resultCode = COMM_ERR_COMMUNICATION;
    Finish(kTransferFailed);
    return;
  }
  m_running = true;
  if (!m_request.logPath.empty()) {
    std::vector<std::string> entry = texts;
    if (m_request.allData != 0) entry.push_back("All System Data Getting");
    entry.push_back("");
    CClsTransferLog::Append(m_request.logPath, CClsTransferLog::DateLine() + " ", entry);
  }
}

void CClsDataGetter::TakeLine(const std::string& line, bool& refused) {
  const DWORD id = ItemOfLine(line);
  if (m_current != 0 && id != m_current) {
    m_completed.push_back(m_current);  // the PBX sends an item's lines together
  }
  CClsDataBlockStore& target = *m_request.store;
  if (id != CClsProgramLines::kNoItem && m_staging.HasItem(id) == 0 && target.HasItem(id) != 0) {
    const int size = target.GetItemSize(id);
    std::vector<BYTE> block(static_cast<std::size_t>(size));
    if (target.GetItem(id, block.data(), size) == 1 && m_staging.SetItem(id, block.data(), size) != 1) {
      refused = true;  // a line merged without the stored item would lose its other fields
      return;
    }
  }
  const int r = CClsProgramLines::TakeReplyLine(line, m_staging, m_request.allData != 0,
                                                m_request.allData != 0 ? nullptr : &m_request.ids,
                                                m_model);
  refused = r == CClsProgramLines::REPLY_REFUSED;
  if (r == CClsProgramLines::REPLY_TAKEN) {
    m_current = id;
    if (std::find(m_staged.begin(), m_staged.end(), id) == m_staged.end()) m_staged.push_back(id);
  } else if (id != m_current) {
    m_current = 0;  // the item before is whole (marked above); an ignored or refused line starts none
  }
}

void CClsDataGetter::CommitItem(DWORD id) {
  const int size = m_staging.GetItemSize(id);
  std::vector<BYTE> block(static_cast<std::size_t>(size));
  if (size > 0 && m_staging.GetItem(id, block.data(), size) == 1 && m_request.store->SetItem(id, block.data(), size) != 1) {
    m_refused.push_back(id);  // not stored: the transfer does not end as done
  }
  m_staging.RemoveItem(id);
  m_staged.erase(std::remove(m_staged.begin(), m_staged.end(), id), m_staged.end());
}

void CClsDataGetter::CommitCompleted() {
  for (DWORD id : m_completed) {
    if (m_staging.HasItem(id) != 0) CommitItem(id);
  }
  m_completed.clear();
}

void CClsDataGetter::CommitAll() {
  m_completed.clear();
  const std::vector<DWORD> staged = m_staged;
  for (DWORD id : staged) CommitItem(id);
  m_current = 0;
}

void CClsDataGetter::DropStaged() {
  for (DWORD id : m_staged) m_staging.RemoveItem(id);
  m_staged.clear();
  m_completed.clear();
  m_current = 0;
}

void CClsDataGetter::AddProgress(int taken) {
  if (m_total <= 0 || taken <= 0) return;  // nothing to measure against: the end shows 1000
  m_position += static_cast<int>((static_cast<long long>(taken) * 1000) / m_total);
  m_remainder += (static_cast<long long>(taken) * 1000) % m_total;
  if (m_remainder >= m_total) {
    ++m_position;
    m_remainder -= m_total;
  }
  m_position = std::min(m_position, 1000);
  if (m_position > m_shownPosition) {
    m_shownPosition = m_position;
    if (onProgress) onProgress(m_position);
  }
}

void CClsDataGetter::OnAnswer(WPARAM wParam, LPARAM lParam) {
  if (m_finished || wParam == 0) return;
  if (wParam == 2 && !m_more) m_link.CommWinHandleClear();
  int result = -1;
  std::vector<std::string> lines;
  m_link.AnswerShowData(result, lines, static_cast<long>(lParam));
  m_resultCode = result;
  if (result == COMM_RESULT_STOPPED) {
    m_link.CommWinHandleClear();
    CommitCompleted();
    DropStaged();
    Finish(kTransferCancelled);
    return;
  }
  if (result != COMM_RESULT_OK) {
    m_link.CommWinHandleClear();
    CommitCompleted();
    DropStaged();  // the item under way may lack lines: the store keeps its old state of it
    if (!m_request.logPath.empty()) {
      CClsTransferLog::Append(m_request.logPath, CClsTransferLog::DateLine() + " ",
                              {FormatText("Commnication Error = %08x", result), ""});
    }
    Finish(kTransferFailed);
    return;
  }
  int taken = 0;
  std::vector<std::string> logged;
  for (const std::string& line : lines) {
    bool refused = false;
    TakeLine(line, refused);
    if (!refused) ++taken;
    logged.push_back(refused ? line + " ERROR!!" : line);
  }
  CommitCompleted();
  AddProgress(taken);
  if (!m_request.logPath.empty()) {
    logged.push_back("");
    CClsTransferLog::Append(m_request.logPath, CClsTransferLog::DateLine() + " ", logged);
  }
  if (wParam != 2) return;
  m_running = false;
  CommitAll();  // the request ended: every item of it is whole
  if (m_cancelRequested) {
    m_resultCode = 1;
    Finish(kTransferCancelled);
  } else if (m_more) {
    SetTimer(m_wnd, kTimerSend, 1000);  // the next request one second after the last block
  } else {
    m_position = 1000;
    if (onProgress) onProgress(m_position);
    SetTimer(m_wnd, kTimerDone, 500);
  }
}

void CClsDataGetter::Cancel() {
  if (m_finished || m_cancelRequested || m_request.shown == 0 || m_request.noCancel != 0) return;
  m_cancelRequested = true;
  if (!m_running) return;  // between requests: the next timer tick ends the transfer
  if (m_link.DemandStopShowData() == 0) {
    m_link.CommWinHandleClear();
    CommitCompleted();
    DropStaged();
    m_resultCode = COMM_ERR_COMMUNICATION;
    Finish(kTransferFailed);
  }
}

void CClsDataGetter::Finish(int result) {
  if (m_finished) return;
  KillTimer(m_wnd, kTimerSend);
  KillTimer(m_wnd, kTimerDone);
  m_finished = true;
  m_running = false;
  m_endResult = result;
  if (onFinished) onFinished(result);
}

LRESULT CClsDataGetter::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_TIMER && wParam == kTimerSend) {
    SendRequest();
  } else if (msg == WM_TIMER && wParam == kTimerDone) {
    KillTimer(m_wnd, kTimerDone);
    if (!m_refused.empty()) {
      m_resultCode = -1;  // an item could not be asked for: the caller reports it
      Finish(kTransferFailed);
    } else {
      Finish(kTransferDone);
    }
  } else if (msg == WM_COMM_SHOWDATA_ANSWER) {
    OnAnswer(wParam, lParam);
  }
  return 0;
}
