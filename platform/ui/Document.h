// The document: its title, path, modified flag and the views that show it.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/AppDefs.h"

// Holds the state shared by the views of one piece of data and serves as a stop on the command
// route. The virtual methods are the points where a derived document loads, saves, empties itself
// or refuses to close. Views and template are plain pointers that it does not delete.
class CDocument : public CCmdTarget {
 public:
  CDocument();
  ~CDocument() override;
  virtual BOOL OnNewDocument();
  virtual BOOL OnOpenDocument(const char* pathName);
  virtual BOOL OnSaveDocument(const char* pathName);
  // Closes every frame showing the document, then deletes it when m_bAutoDelete is set.
  virtual void OnCloseDocument();
  // Called for a new, an opened and a closing document, so an override must cope with having
  // nothing to delete.
  virtual void DeleteContents() {}
  virtual BOOL SaveModified();
  virtual BOOL CanCloseFrame(CFrameWnd* frame);
  virtual void SetTitle(const char* title);
  const std::string& GetTitle() const { return m_strTitle; }
  virtual void SetPathName(const char* pathName, BOOL addToRecent = TRUE);
  const std::string& GetPathName() const { return m_strPathName; }
  virtual void SetModifiedFlag(BOOL modified = TRUE) { m_bModified = modified; }
  BOOL IsModified() const { return m_bModified; }
  void AddView(CView* view);
  void RemoveView(CView* view);
  const std::vector<CView*>& GetViews() const { return m_views; }
  CView* GetFirstView() const { return m_views.empty() ? nullptr : m_views.front(); }
  void UpdateAllViews(CView* sender, LPARAM hint = 0, void* hintObject = nullptr);
  CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }
  BOOL OnCmdMsg(UINT id, UINT code, LPARAM extra, LRESULT* result) override;

  // FALSE keeps the object alive after its last view goes; its owner must then delete it.
  BOOL m_bAutoDelete = TRUE;
  CDocTemplate* m_pDocTemplate = nullptr;

 protected:
  std::string m_strTitle;
  std::string m_strPathName;
  BOOL m_bModified = FALSE;
  // In order of joining, without duplicates.
  std::vector<CView*> m_views;

  DECLARE_MESSAGE_MAP()
  DECLARE_DYNCREATE(CDocument)
};
