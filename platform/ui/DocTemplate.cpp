// The document template: documents, frames and views made by runtime class.
#include "platform/ui/DocTemplate.h"

#include <algorithm>

#include "platform/ui/Document.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/View.h"
#include "platform/ui/WinApp.h"

#include "platform/ui/UiPrivate.h"

using namespace ui_detail;

CDocTemplate::CDocTemplate(UINT resourceId, const CRuntimeClass* docClass, const CRuntimeClass* frameClass,
                           const CRuntimeClass* viewClass)
    : m_nIDResource(resourceId), m_pDocClass(docClass), m_pFrameClass(frameClass), m_pViewClass(viewClass) {}

// Documents are not deleted here; they only lose their back pointer, so one that outlives the
// template doesn't point to freed memory.
CDocTemplate::~CDocTemplate() {
  std::vector<CDocument*> docs = m_docs;
  for (CDocument* d : docs) d->m_pDocTemplate = nullptr;
}

void CDocTemplate::AddDocument(CDocument* doc) {
  m_docs.push_back(doc);
  doc->m_pDocTemplate = this;
}

void CDocTemplate::RemoveDocument(CDocument* doc) {
  // Takes out every entry equal to doc and does nothing when there is none. The document's own
  // m_pDocTemplate stays as it was.
  m_docs.erase(std::remove(m_docs.begin(), m_docs.end(), doc), m_docs.end());
}

CDocument* CDocTemplate::CreateNewDocument() {
  auto* doc = dynamic_cast<CDocument*>(m_pDocClass ? m_pDocClass->CreateObject() : nullptr);
  if (!doc) return nullptr;
  AddDocument(doc);
  return doc;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* doc, CFrameWnd*) {
  auto* frame = dynamic_cast<CFrameWnd*>(m_pFrameClass ? m_pFrameClass->CreateObject() : nullptr);
  if (!frame) return nullptr;
  // The context carries the view class and the document through LoadFrame, so both must be set
  // before that call.
  CCreateContext context;
  context.m_pNewViewClass = m_pViewClass;
  context.m_pCurrentDoc = doc;
  context.m_pNewDocTemplate = this;
  if (!frame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, AfxGetMainWnd(), &context)) {
    // Only a frame that has no window is deleted here; one whose m_hWnd is set is left alone.
    if (!frame->m_hWnd) delete frame;
    return nullptr;
  }
  return frame;
}

CDocument* CDocTemplate::OpenDocumentFile(const char* pathName, BOOL makeVisible) {
  CDocument* doc = CreateNewDocument();
  if (!doc) return nullptr;
  BOOL autoDelete = doc->m_bAutoDelete;
  doc->m_bAutoDelete = FALSE;  // a failed frame must not delete the document under us
  CFrameWnd* frame = CreateNewFrame(doc, nullptr);
  // Restored before the document is filled, so the DestroyWindow calls below run with the
  // document's own setting.
  doc->m_bAutoDelete = autoDelete;
  if (!frame) {
    delete doc;
    return nullptr;
  }
  if (pathName == nullptr) {
    char title[32];
    // The count rises before use: Untitled1, then Untitled2. A number is used up even when
    // OnNewDocument then fails.
    std::snprintf(title, sizeof(title), "Untitled%d", ++m_untitledCount);
    doc->SetTitle(title);
    if (!doc->OnNewDocument()) {
      frame->DestroyWindow();
      return nullptr;
    }
  } else {
    if (!doc->OnOpenDocument(pathName)) {
      frame->DestroyWindow();
      return nullptr;
    }
    doc->SetPathName(pathName);
  }
  // Comes last, so the document already has its content and its title or path.
  InitialUpdateFrame(frame, doc, makeVisible);
  return doc;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* frame, CDocument* doc, BOOL makeVisible) {
  frame->InitialUpdateFrame(doc, makeVisible);
}

void CDocTemplate::CloseAllDocuments(BOOL) {
  std::vector<CDocument*> docs = m_docs;
  for (CDocument* d : docs) {
    // Closing one document may take others off m_docs. With A and B in the copy, if closing A also
    // removes B, the search fails and B's pointer is never dereferenced.
    if (std::find(m_docs.begin(), m_docs.end(), d) != m_docs.end()) d->OnCloseDocument();
  }
}
