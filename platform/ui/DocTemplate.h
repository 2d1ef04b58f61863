// The document template: makes documents, their frames and views by runtime class.
#pragma once

#include <vector>

#include "platform/ui/AppDefs.h"

class CDocTemplate : public CCmdTarget {
 public:
  CDocTemplate(UINT resourceId, const CRuntimeClass* docClass, const CRuntimeClass* frameClass,
               const CRuntimeClass* viewClass);
  ~CDocTemplate() override;
  // A new document (pathName nullptr) or an opened one, in a new frame with the view class.
  virtual CDocument* OpenDocumentFile(const char* pathName, BOOL makeVisible = TRUE);
  virtual CDocument* CreateNewDocument();
  virtual CFrameWnd* CreateNewFrame(CDocument* doc, CFrameWnd* other);
  virtual void InitialUpdateFrame(CFrameWnd* frame, CDocument* doc, BOOL makeVisible = TRUE);
  void AddDocument(CDocument* doc);
  void RemoveDocument(CDocument* doc);
  const std::vector<CDocument*>& GetDocuments() const { return m_docs; }
  void CloseAllDocuments(BOOL endSession);
  UINT GetResourceId() const { return m_nIDResource; }

 protected:
  UINT m_nIDResource;
  const CRuntimeClass* m_pDocClass;
  const CRuntimeClass* m_pFrameClass;
  const CRuntimeClass* m_pViewClass;
  std::vector<CDocument*> m_docs;
  int m_untitledCount = 0;
};
using CMultiDocTemplate = CDocTemplate;
