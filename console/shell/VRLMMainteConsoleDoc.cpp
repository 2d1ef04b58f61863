// The screen document.
#include "console/shell/VRLMMainteConsoleDoc.h"

#include <cstring>

namespace {
// The child frame stores its placement on this message (wParam the view).
constexpr UINT kSavePlacement = WM_USER + 499;
}  // namespace

IMPLEMENT_DYNCREATE(CVRLMMainteConsoleDoc, CDocument)

BEGIN_MESSAGE_MAP(CVRLMMainteConsoleDoc, CDocument)
END_MESSAGE_MAP()

void CVRLMMainteConsoleDoc::OnCloseDocument() {
  if (CView* view = GetFirstView()) {
    if (CWnd* frame = view->GetParent()) frame->SendMessage(kSavePlacement, reinterpret_cast<WPARAM>(view), 0);
  }
  CDocument::OnCloseDocument();
}

void CVRLMMainteConsoleDoc::SetTitle(const char* title) {
  if (title == nullptr || std::strstr(title, kDocumentName) != nullptr) return;
  CDocument::SetTitle(title);
}
