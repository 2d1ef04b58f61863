// The outlook-style side bar: a stack of folder buttons; the selected folder shows its items
// as large (32 x 32) or small (16 x 16) icons with labels. Clicking a folder selects it, clicking
// an item chooses it; both are reported to the owner window.
//
// Porting notes:
// - A CWnd of the window layer drawn by itself on a Qt widget; items that do not fit scroll with
//   the mouse wheel or the arrow buttons drawn at the folder's corners.
// - Notifications: WM_OUTBAR_NOTIFY (WM_USER+1) sent to the owner (GetOwner()), wParam
//   NM_OB_ITEMCLICK with lParam the item's index in the selected folder, or NM_FOLDERCHANGE with
//   lParam the newly selected folder. Only the user's clicks notify, not SetSelFolder.
// - A right click sends WM_CONTEXTMENU (wParam this bar's handle, lParam the pointer's screen
//   position) to the parent after remembering the item under the pointer (GetRightClickItem);
//   the parent builds its own menu. Commands of such a menu sent to the bar reach its message
//   map (OnCommand) as usual.
// - The creation flags are kept (GetFlags) and do not change the drawing.
// - Item functions without a folder argument work on the selected folder.
#pragma once

#include <memory>
#include <string>

#include "platform/ui/Wnd.h"

class CImageList;

constexpr UINT WM_OUTBAR_NOTIFY = WM_USER + 1;
constexpr WPARAM NM_OB_ITEMCLICK = 1;
constexpr WPARAM NM_FOLDERCHANGE = 5;

class CGfxOutBarCtrl : public CWnd {
 public:
  // Which image list SetImageList sets.
  static constexpr DWORD fSmallIcon = 1u << 2;
  static constexpr DWORD fLargeIcon = 1u << 3;

  CGfxOutBarCtrl();
  ~CGfxOutBarCtrl() override;

  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID, DWORD dwFlags = 0);
  using CWnd::Create;
  DWORD GetFlags() const;

  // The image lists stay the caller's. Returns the list set before.
  CImageList* SetImageList(CImageList* pList, DWORD dwWhich);
  CImageList* GetImageList(DWORD dwWhich) const;
  void SetSmallIconView(BOOL bSmall);
  BOOL IsSmallIconView() const;

  // --- folders
  int AddFolder(const char* szName, DWORD dwData);  // index of the new folder
  BOOL RemoveFolder(int nFolder);
  int GetFolderCount() const;
  int GetSelFolder() const;  // -1 when there are no folders
  void SetSelFolder(int nFolder);
  DWORD GetFolderData(int nFolder = -1) const;  // -1: the selected folder
  BOOL SetFolderText(int nFolder, const char* szText);
  std::string GetFolderText(int nFolder = -1) const;

  // --- items (nIndex -1 appends)
  int InsertItem(int nFolder, int nIndex, const char* szText, int nImage = -1, DWORD dwData = 0);
  BOOL RemoveItem(int nIndex);
  BOOL RemoveItem(int nFolder, int nIndex);
  int GetItemCount() const;
  int GetItemCount(int nFolder) const;
  BOOL SetItemText(int nIndex, const char* szText);
  BOOL SetItemText(int nFolder, int nIndex, const char* szText);
  std::string GetItemText(int nIndex) const;
  std::string GetItemText(int nFolder, int nIndex) const;
  DWORD GetItemData(int nIndex) const;
  DWORD GetItemData(int nFolder, int nIndex) const;
  BOOL SetItemData(int nFolder, int nIndex, DWORD dwData);
  int GetItemImage(int nIndex) const;
  BOOL SetItemImage(int nFolder, int nIndex, int nImage);

  // --- hit tests (client coordinates); -1 when nothing is there
  int HitTestFolder(POINT point) const;
  int HitTestItem(POINT point) const;  // an item of the selected folder
  BOOL GetItemRect(int nIndex, RECT* pRect) const;
  BOOL GetFolderRect(int nFolder, RECT* pRect) const;
  int GetRightClickItem() const;  // the item under the pointer at the last right click

  // --- input (virtual: a derived bar changes them; call the base for the default)
  virtual void OnLButtonDown(UINT nFlags, POINT point);
  virtual void OnRButtonDown(UINT nFlags, POINT point);
  virtual void OnMouseWheel(int nDelta);

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  // Internal (the widget calls these).
  struct Impl;
  Impl* GetImpl() const { return m_impl.get(); }

 protected:
  QWidget* CreateWidget(const CREATESTRUCT& cs, QWidget* parentWidget) override;

 private:
  std::unique_ptr<Impl> m_impl;
};
