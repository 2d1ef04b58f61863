#include "console/screens/extension/DlgExtDssCopy.h"

#include <algorithm>

namespace {

// OK asks (11050); Yes hides the dialog and tells that the keys are copied (11051).
constexpr SCopyToShape kShape = {.templateId = CDlgExtDssCopy::kTemplateId,
                                 .prompt = CDlgExtDssCopy::kPrompt,
                                 .targetList = CDlgExtDssCopy::kList,
                                 .targetPrompt = 11028,
                                 .okText = 11048,
                                 .cancelText = 11049,
                                 .question = 11050,
                                 .done = 11051};

}  // namespace

CDlgExtDssCopy::CDlgExtDssCopy(CWnd* parent) : CDlgCopyTo(kShape, parent) {}

void CDlgExtDssCopy::SetEntries(const std::vector<std::string>& entries, int firstSelected, int lastSelected) {
  std::vector<SCopyTarget> targets;
  for (const std::string& e : entries) targets.push_back({e, static_cast<int>(targets.size())});
  std::vector<int> chosen;
  for (int i = std::max(firstSelected, 0); i <= std::min(lastSelected, static_cast<int>(entries.size()) - 1); ++i)
    chosen.push_back(i);
  SetTargets(std::move(targets));
  SetPreselected(std::move(chosen));
}
