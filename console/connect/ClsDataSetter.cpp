// The data-setting logic.
#include "console/connect/ClsDataSetter.h"

#include <algorithm>

#include "comm/ClsCommunication.h"
#include "console/connect/ClsCommLink.h"
#include "console/connect/ClsProgramLines.h"
#include "console/connect/ClsTransferLog.h"
#include "console/core/ClsDataBlockStore.h"
#include "console/core/TextFormat.h"

namespace {

// Turns data items into edit requests and sends them over the link, paced by the answers. Setup
// must come before Start, which has BuildGroups format and sort every item before anything goes
// out and then arms the timer that runs SendNext. TakeNext cuts requests off the groups, and while
// one runs its successor is already offered to the library. HandleMessage moves on with each good
// answer, guided by m_more, m_following and m_nextTaken; Finish closes the run once.
constexpr UINT_PTR kTimerSend = 0;
constexpr UINT_PTR kTimerDone = 1;
// The program number is added to a fixed base: P(512) is 0x10000200.
constexpr DWORD P(int program) { return 0x10000000u + static_cast<DWORD>(program); }

// The items that must reach the PBX before others (the PBX checks later items against them).
struct SGroupRow {
  DWORD id;
  int group;
};
constexpr SGroupRow kGroups[] = {
    {P(3), 1},         {P(4), 1},         {P(6), 2},   {P(7), 2},   {0x10030013u, 2},
    {P(9), 3},         {P(103), 4},       {P(130), 4}, {P(131), 4}, {P(512), 5},
    {P(530), 5},       {0x10030011u, 6},  {0x10040006u, 6},         {0x10030001u, 7},
    {P(405), 8},       {P(406), 8},       {P(407), 8}, {P(625), 9},
};

}  // namespace

// An id found in no row falls to group 0, which kSendOrder sends last. P(999) goes the other way:
// among chosen items it gets group 10 and goes out first.
int CClsDataSetter::SendGroupOf(DWORD id, bool allData) {
  if (id == P(999)) return allData ? 0 : 10;
  for (const SGroupRow& row : kGroups) {
    if (row.id == id) return row.group;
  }
  return 0;
}

CClsDataSetter::CClsDataSetter(CClsCommLink& link, int appMode, int model)
    : m_link(link), m_appMode(appMode), m_model(model) {
  m_wnd = RegisterWindow(this);
}

CClsDataSetter::~CClsDataSetter() {
  if (!m_finished) m_link.CommWinHandleClear();
  UnregisterWindow(m_wnd);
}

int CClsDataSetter::Setup(const SDataSettingRequest& request) {
  if (request.store == nullptr) return 0;
  m_request = request;
  return 1;
}

int CClsDataSetter::BuildGroups() {
  for (auto& group : m_groups) group.clear();
  m_refused.clear();
  m_requestCount = 0;
  // Characters in the newest request of each group, CRs included. The count must cut exactly where
  // TakeNext cuts, or the progress steps would not fit the number of answers.
  std::array<std::size_t, kGroupCount> running{};
  const CClsDataBlockStore& store = *m_request.store;
  const bool all = m_request.allData != 0;
  auto add = [&](DWORD id, const BYTE* block) -> bool {
    std::vector<std::string> lines;
    if (CClsProgramLines::FormatEdit(id, lines, block, store, m_model) == 0) return true;
    for (const std::string& line : lines) {
      // The CR counts too, so 126 characters is the longest line that passes.
      if (line.size() + 1 > kMaxRequestLength) {
        // Such a line can go out in no request: the item is refused as a whole.
        m_refused.push_back(id);
        return true;
      }
    }
    const int g = SendGroupOf(id, all);
    for (const std::string& line : lines) {
      const std::size_t length = line.size() + 1;
      // Three lines of 60 characters count 61 each: two make 122, the third would make 183, past
      // 127, so it opens a second request.
      if (m_groups[g].empty()) {
        ++m_requestCount;
        running[g] = length;
      } else if (running[g] + length > kMaxRequestLength) {
        ++m_requestCount;
        running[g] = length;
      } else {
        running[g] += length;
      }
      m_groups[g].push_back(line + '\r');
    }
    return true;
  };
  if (all) {
    for (DWORD id : m_request.allIds) {
      if (id == P(0) || id == P(599) || id == P(808) || id == P(995) || id == P(996) ||
          id == P(999)) {
        continue;
      }
      add(id, nullptr);
    }
  } else {
    for (std::size_t i = 0; i < m_request.ids.size(); ++i) {
      const DWORD id = m_request.ids[i];
      const BYTE* block = i < m_request.blocks.size() ? m_request.blocks[i] : nullptr;
      // One unknown id or missing block voids the whole selection: the groups are emptied and
      // Start fails. A blocks list shorter than ids counts as missing blocks.
      if (CClsProgramLines::GroupOf(id) == CClsProgramLines::GROUP_NONE || block == nullptr) {
        for (auto& group : m_groups) group.clear();
        m_requestCount = 0;
        return 0;
      }
      add(id, block);
    }
  }
  if (!m_request.logPath.empty()) {
    std::vector<std::string> plan;
    for (int g : kSendOrder) {
      if (m_groups[g].empty()) continue;
      plan.insert(plan.end(), m_groups[g].begin(), m_groups[g].end());
      plan.push_back("");
    }
    for (DWORD id : m_refused) plan.push_back(FormatText("Edit line too long, item %08X not sent", id));
    CClsTransferLog::Append(m_request.logPath, CClsTransferLog::DateLine(), plan);
  }
  return AnyLeft() ? 1 : 0;
}

bool CClsDataSetter::AnyLeft() const {
  return std::any_of(m_groups.begin(), m_groups.end(), [](const auto& g) { return !g.empty(); });
}

int CClsDataSetter::Start() {
  if (m_request.store == nullptr || (m_appMode != 5 && m_appMode != 6) || BuildGroups() == 0 ||
      !m_refused.empty()) {
    // Nothing is sent when an item cannot be: the PBX never gets a partial write.
    m_resultCode = -1;
    Finish(kTransferFailed);
    return 0;
  }
  m_nextLine = 0;
  m_groupStarted = false;
  SetTimer(m_wnd, kTimerSend, 100);
  return 1;
}

CClsDataSetter::SRequest CClsDataSetter::TakeNext() {
  SRequest r;
  int group = 0;
  // Finished groups are empty, so the first filled one in send order is the one in progress.
  // Callers make sure that something is left.
  for (int g : kSendOrder) {
    if (!m_groups[g].empty()) {
      group = g;
      break;
    }
  }
  std::vector<std::string>& lines = m_groups[group];
  std::size_t length = 0;
  // Stored lines already hold their CR. None is longer than the limit, so each call takes at least
  // one line.
  while (m_nextLine < lines.size() && length + lines[m_nextLine].size() <= kMaxRequestLength) {
    length += lines[m_nextLine].size();
    r.lines.push_back(lines[m_nextLine]);
    ++m_nextLine;
  }
  if (m_nextLine >= lines.size()) {
    // A group of three requests gets 1, 2, 3, and one that fits a single request gets 0. Group 0
    // carries 0 on all its requests, however many there are.
    r.param = group == 0 ? 0 : (m_groupStarted ? 3 : 0);
    lines.clear();
    m_nextLine = 0;
    m_groupStarted = false;
  } else if (group != 0) {
    r.param = m_groupStarted ? 2 : 1;
    m_groupStarted = true;
  }
  r.more = AnyLeft();
  return r;
}

void CClsDataSetter::SendNext() {
  KillTimer(m_wnd, kTimerSend);
  if (m_finished) return;
  // A request the library would not queue is still in m_next; its lines have left the groups, so
  // it must go out from here or be lost.
  SRequest r = m_nextTaken ? std::move(m_next) : TakeNext();
  m_nextTaken = false;
  m_more = r.more;
  if (m_link.DemandEditData(m_wnd, r.lines, r.param) == 0) {
    m_link.CommWinHandleClear();
    m_resultCode = COMM_ERR_COMMUNICATION;
    Finish(kTransferFailed);
    return;
  }
  Started(r);
  QueueFollowing();
}

void CClsDataSetter::QueueFollowing() {
  if (!m_more) return;
  // The data is known up front: the next request waits in the library behind this one, so that
  // it goes out the moment this one's answer arrives. When the library cannot take it (the
  // answer is in already), it is sent after the answer.
  m_next = TakeNext();
  m_nextTaken = true;
  m_following = m_link.DemandEditDataNext(m_wnd, m_next.lines, m_next.param) != 0;
}

void CClsDataSetter::Started(const SRequest& r) {
  if (m_request.logPath.empty()) return;
  std::vector<std::string> entry = r.lines;
  entry.push_back("");
  CClsTransferLog::Append(m_request.logPath,
                          CClsTransferLog::DateLine() + FormatText(" %d", static_cast<int>(r.param)), entry);
}

void CClsDataSetter::Finish(int result) {
  if (m_finished) return;
  KillTimer(m_wnd, kTimerSend);
  KillTimer(m_wnd, kTimerDone);
  // Set before the callback, so a second call, even from inside onFinished, reports nothing.
  m_finished = true;
  m_endResult = result;
  if (onFinished) onFinished(result);
}

LRESULT CClsDataSetter::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_TIMER && wParam == kTimerSend) {
    SendNext();
  } else if (msg == WM_TIMER && wParam == kTimerDone) {
    Finish(kTransferDone);
  } else if (msg == WM_COMM_EDITDATA_ANSWER && !m_finished) {
    if (!m_more) m_link.CommWinHandleClear();
    int result = -1;
    m_link.AnswerEditData(result);
    m_resultCode = result;
    if (result != COMM_RESULT_OK) {
      m_link.CommWinHandleClear();
      Finish(kTransferFailed);
      return 0;
    }
    if (m_requestCount > 0) {
      // The position climbs to 1000 in whole steps, with the rest of the division carried on: for
      // 3 requests it goes 333, 666, then 999 plus 1 as the rest reaches 3.
      m_position += 1000 / m_requestCount;
      m_remainder += 1000 % m_requestCount;
      if (m_remainder >= m_requestCount) {
        ++m_position;
        m_remainder -= m_requestCount;
      }
      m_position = std::min(m_position, 1000);
    }
    if (!m_more) {
      m_position = 1000;
      if (onProgress) onProgress(m_position);
      SetTimer(m_wnd, kTimerDone, 500);
    } else if (m_following) {
      // The library started the request that waited behind this one as the answer came in.
      if (onProgress) onProgress(m_position);
      m_following = false;
      // m_next is now the running request, so its more flag is kept and its log entry written
      // before QueueFollowing overwrites it.
      m_nextTaken = false;
      m_more = m_next.more;
      Started(m_next);
      QueueFollowing();
    } else {
      if (onProgress) onProgress(m_position);
      SendNext();
    }
  }
  return 0;
}
