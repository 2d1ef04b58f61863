#include "console/screens/extension/DlgExtFlexibleCopy.h"

#include <algorithm>
#include <iterator>

#include "console/core/AppTexts.h"
#include "console/shell/JackLabels.h"

namespace {

// Step 1 chooses the buttons (all chosen at first), step 2 the target jacks; OK asks (10967).
constexpr SCopyToShape kShape = {.templateId = CDlgExtFlexibleCopy::kTemplateId,
                                 .prompt = CDlgExtFlexibleCopy::kInstruction,
                                 .targetList = CDlgExtFlexibleCopy::kList,
                                 .firstList = CDlgExtFlexibleCopy::kList,
                                 .back = CDlgExtFlexibleCopy::kBack,
                                 .next = CDlgExtFlexibleCopy::kNext,
                                 .firstMultiple = TRUE,
                                 .firstAllChosen = TRUE,
                                 .firstPrompt = 10929,
                                 .targetPrompt = 10930,
                                 .okText = 10919,
                                 .cancelText = 10920,
                                 .backText = 10963,
                                 .nextText = 10964,
                                 .question = 10967};

// The copy text of a kind (0 for -1 and for kinds no button holds).
UINT CopyTextOf(int kind, bool messageButton) {
  if (messageButton && std::find(std::begin(kFlexMessageKinds), std::end(kFlexMessageKinds), kind) == std::end(kFlexMessageKinds))
    return 0;
  const SFlexKind* k = FindFlexKind(kind, messageButton);
  return k ? static_cast<UINT>(k->copyText) : 0;
}

// Kinds whose entry names what they hold after the kind's text.
bool HasDetail(int kind) {
  return kind == 0 || kind == 1 || kind == 2 || kind == 3 || kind == 11 || kind == 12 || kind == 15 || kind == 16;
}

}  // namespace

CDlgExtFlexibleCopy::CDlgExtFlexibleCopy(CWnd* parent) : CDlgCopyTo(kShape, parent) {}

void CDlgExtFlexibleCopy::SetRequest(const FlexCopyRequest& request) {
  m_request = request;
  const std::string name = FlexDialText(m_request.sourceName, 10);
  SetCaption(name.empty() ? AppFormat(10928, m_request.sourceJack, m_request.sourceExtNumber)
                          : AppFormat(10927, m_request.sourceJack, name, m_request.sourceExtNumber));
  std::vector<std::string> entries;
  for (int entry = 0; entry < kButtonEntries; ++entry) entries.push_back(ButtonEntryText(entry));
  SetFirstEntries(std::move(entries));
  // The targets: the other jacks of the PBX, by their index.
  std::vector<SCopyTarget> targets;
  for (int jack = 1; jack <= OfferedJacks(); ++jack) {
    if (jack != m_request.sourceJack) targets.push_back({JackText(10961, 10962, jack), jack - 1});
  }
  SetTargets(std::move(targets));
}

std::string CDlgExtFlexibleCopy::JackText(UINT named, UINT unnamed, int jack) const {
  const std::string name = JackName(m_request.extNames, jack);
  const int number = JackExtNumber(m_request.extNumbers, jack);
  if (named == 10961) return name.empty() ? AppFormat(unnamed, jack, number) : AppFormat(named, jack, name, number);
  return JackLabel(named, unnamed, name, number);
}

std::string CDlgExtFlexibleCopy::KindDetail(const FlexCopyEntry& entry, bool messageButton) const {
  const bool jack = entry.number >= 1 && entry.number <= kFlexListedJacks;
  switch (entry.kind) {
    case 0: return entry.number >= 1 && entry.number <= 3 ? AppFormat(10955, entry.number) : std::string();
    case 1: return entry.number >= 1 && entry.number <= 3 ? AppFormat(10954, entry.number) : std::string();
    case 2: return jack ? JackText(10956, 10957, entry.number) : std::string();
    case 3: return FlexDialText(entry.dial, kFlexDialMax);
    case 11: case 12: case 15: return !messageButton && jack ? JackText(10958, 10959, entry.number) : std::string();
    case 16: return !messageButton && jack ? JackText(10956, 10957, entry.number) : std::string();
    default: return std::string();
  }
}

std::string CDlgExtFlexibleCopy::ButtonEntryText(int entry) const {
  if (entry < 0 || entry >= kButtonEntries) return std::string();
  const bool message = entry == kButtonEntries - 1;
  const bool pf = entry >= 12 && !message;
  const FlexCopyEntry& e = message ? m_request.message : pf ? m_request.pf[entry - 12] : m_request.co[entry];
  std::string text = message ? AppText(10933) : AppFormat(pf ? 10932 : 10931, pf ? entry - 11 : entry + 1);
  // A PF button holds a dial string or nothing; a kind no button holds shows as not stored.
  const UINT kindText = pf ? (e.kind == 3 ? 10953u : 0u) : CopyTextOf(e.kind, message);
  if (e.kind == -1 || kindText == 0) return text;
  if (HasDetail(e.kind) && (!message || e.kind == 2 || e.kind == 3))
    return text + " [" + AppText(kindText) + "] " + KindDetail(e, message);
  return text + " [" + AppText(kindText) + "]";
}

void CDlgExtFlexibleCopy::OnFirstChosen(const std::vector<int>& chosen) {
  for (FlexCopyEntry& e : m_request.co) e.selected = 0;
  for (FlexCopyEntry& e : m_request.pf) e.selected = 0;
  m_request.message.selected = 0;
  for (int p : chosen) {
    if (p >= 0 && p < 12) m_request.co[p].selected = 1;
    else if (p >= 12 && p < 24) m_request.pf[p - 12].selected = 1;
    else if (p == 24) m_request.message.selected = 1;
  }
}
