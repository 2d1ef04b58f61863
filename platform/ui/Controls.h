// The controls of the window layer, each a CWnd over a Qt widget that sends its parent the
// notifications of its original (WM_COMMAND codes, WM_NOTIFY records), and the menu and image
// list objects.
//
// Porting notes:
// - Notifications are sent for user actions and, as on the original platform, for EN_CHANGE /
//   EN_UPDATE after SetWindowText too; SetCurSel / SetCheck / SetPos send nothing.
// - CEdit gets WM_KEYDOWN then WM_CHAR (8-bit, code page of the process) before Qt edits the
//   text; a WM_CHAR handler that does not call Default() drops the character.
// - CComboBox drop-down lists with no selection show nothing and report -1 (CB_ERR).
// - CDateTimeCtrl formats: the original's tokens (d dd M MM MMM yy yyyy h hh H HH m mm s ss t tt);
//   "hh" is the 12-hour clock: "hh:mm" shows 14:05 as 02:05 and keeps the half day of the value.
// - CTreeCtrl check boxes: a click on the box sends NM_CLICK before the box flips, Space sends
//   TVN_KEYDOWN; HitTest tells TVHT_ONITEMSTATEICON / TVHT_ONITEMLABEL / TVHT_ONITEMICON.
// - CAnimateCtrl plays the console's own clips: an image strip of square frames (ANIMATION
//   statement of the resource scripts), 10 frames per second. Clip frames and icons of icon
//   statics are pixels of a 96-dpi display drawn at the display's scale; an icon static takes
//   the size of its icon unless SS_CENTERIMAGE.
// - CTabCtrl draws the strip of tabs and the frame of its page area below it (also with no
//   tabs); AdjustRect gives the area inside that frame.
// - CMenu items with MF_OWNERDRAW are drawn by the layer with their text and their image
//   (SetItemIcon), not by WM_DRAWITEM.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Dc.h"
#include "platform/ui/Wnd.h"

class CImageList;

// --- buttons, statics, edits, scroll bars ---------------------------------------------------
class CButton : public CWnd {
 public:
  BOOL Create(const char* caption, DWORD style, const RECT& rect, CWnd* parent, UINT id);
  int GetCheck() const;
  void SetCheck(int check);
  UINT GetState() const;
  void SetState(BOOL highlight);
  UINT GetButtonStyle() const;
  void SetButtonStyle(UINT style, BOOL redraw = TRUE);
  HICON SetIcon(HICON icon);
  HICON GetIcon() const;
  void Click();  // as a user click: BN_CLICKED to the parent
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  UINT OnGetDlgCode() override;

 protected:
  QWidget* CreateWidget(const CREATESTRUCT& cs, QWidget* parentWidget) override;
};

class CStatic : public CWnd {
 public:
  BOOL Create(const char* text, DWORD style, const RECT& rect, CWnd* parent, UINT id = IDC_STATIC);
  HICON SetIcon(HICON icon);
  HICON GetIcon() const;
  CBitmap* SetBitmap(CBitmap* bitmap);  // not owned
  CBitmap* GetBitmap() const;
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 protected:
  QWidget* CreateWidget(const CREATESTRUCT& cs, QWidget* parentWidget) override;
};

class CEdit : public CWnd {
 public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  void LimitText(int maxChars = 0);  // 0: no limit
  void SetLimitText(UINT maxChars) { LimitText(static_cast<int>(maxChars)); }
  UINT GetLimitText() const;
  void SetSel(int start, int end, BOOL noScroll = FALSE);  // start -1: remove the selection
  void GetSel(int& start, int& end) const;
  DWORD GetSel() const;
  void ReplaceSel(const char* text, BOOL canUndo = FALSE);
  BOOL SetReadOnly(BOOL readOnly = TRUE);
  void SetPasswordChar(char ch);
  void Clear();
  void Copy();
  void Cut();
  void Paste();
  BOOL Undo();
  int GetLineCount() const;
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  UINT OnGetDlgCode() override;

 protected:
  QWidget* CreateWidget(const CREATESTRUCT& cs, QWidget* parentWidget) override;
};

class CScrollBar : public CWnd {
 public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  int GetScrollPos() const;
  int SetScrollPos(int pos, BOOL redraw = TRUE);
  void GetScrollRange(int* minPos, int* maxPos) const;
  void SetScrollRange(int minPos, int maxPos, BOOL redraw = TRUE);

 protected:
  QWidget* CreateWidget(const CREATESTRUCT& cs, QWidget* parentWidget) override;
};

// --- lists ------------------------------------------------------------------------------------
class CComboBox : public CWnd {
 public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  int AddString(const char* text);        // sorted place with CBS_SORT
  int InsertString(int index, const char* text);  // -1: at the end
  int DeleteString(UINT index);           // count left, or CB_ERR
  void ResetContent();
  int GetCount() const;
  int GetCurSel() const;                  // CB_ERR (-1) when nothing is selected
  int SetCurSel(int index);               // -1 clears; CB_ERR when out of range
  int GetLBText(int index, char* buffer) const;
  void GetLBText(int index, std::string& text) const;
  int GetLBTextLen(int index) const;
  int SetItemData(int index, DWORD_PTR data);
  DWORD_PTR GetItemData(int index) const;
  int FindString(int startAfter, const char* text) const;       // prefix, case-insensitive
  int FindStringExact(int startAfter, const char* text) const;  // whole, case-insensitive
  int SelectString(int startAfter, const char* text);
  BOOL LimitText(int maxChars);
  void ShowDropDown(BOOL show = TRUE);
  BOOL GetDroppedState() const;
  int SetDroppedWidth(UINT width);
  void GetDroppedControlRect(RECT* rect) const;
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  UINT OnGetDlgCode() override;

 protected:
  QWidget* CreateWidget(const CREATESTRUCT& cs, QWidget* parentWidget) override;
};

class CListBox : public CWnd {
 public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  int AddString(const char* text);
  int InsertString(int index, const char* text);
  int DeleteString(UINT index);
  void ResetContent();
  int GetCount() const;
  int GetCurSel() const;          // single selection; LB_ERR when none
  int SetCurSel(int index);
  int GetSel(int index) const;    // > 0 when selected
  int SetSel(int index, BOOL select = TRUE);  // multiple/extended; index -1: all
  int GetSelCount() const;
  int GetSelItems(int maxItems, int* indexes) const;
  int GetText(int index, char* buffer) const;
  void GetText(int index, std::string& text) const;
  int GetTextLen(int index) const;
  int SetItemData(int index, DWORD_PTR data);
  DWORD_PTR GetItemData(int index) const;
  int FindString(int startAfter, const char* text) const;
  int FindStringExact(int startAfter, const char* text) const;
  int GetTopIndex() const;
  int SetTopIndex(int index);
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 protected:
  QWidget* CreateWidget(const CREATESTRUCT& cs, QWidget* parentWidget) override;
};

// --- up-down, date-time, progress ---------------------------------------------------------
struct NMUPDOWN {
  NMHDR hdr;
  int iPos = 0;
  int iDelta = 0;
};

class CSpinButtonCtrl : public CWnd {
 public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  void SetRange(short lower, short upper) { SetRange32(lower, upper); }
  void SetRange32(int lower, int upper);
  void GetRange32(int& lower, int& upper) const;
  int SetPos(int pos) { return SetPos32(pos); }
  int GetPos() const { return GetPos32(); }
  int SetPos32(int pos);
  int GetPos32(BOOL* error = nullptr) const;
  CWnd* SetBuddy(CWnd* buddy);
  CWnd* GetBuddy() const { return m_buddy; }
  // One step as the arrows (and, with UDS_ARROWKEYS, the buddy's up and down keys) do:
  // UDN_DELTAPOS to the parent (a nonzero answer cancels), the new position, the buddy's text,
  // then WM_VSCROLL (or WM_HSCROLL) with SB_THUMBPOSITION. With UDS_SETBUDDYINT the step starts
  // from the number the buddy shows (the user may have typed it), and GetPos32 answers it, with
  // the error flag set when the buddy shows no number of the range.
  void Step(int delta);
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 protected:
  QWidget* CreateWidget(const CREATESTRUCT& cs, QWidget* parentWidget) override;
  void UpdateBuddy();
  // The position the number buddy shows; false when it shows no number of the range.
  bool BuddyPos(int& pos) const;
  CWnd* m_buddy = nullptr;
  HWND m_buddyHwnd = 0;
  QObject* m_arrowKeys = nullptr;  // a child of this control's widget, filtering the buddy's keys
  int m_lower = 100;  // the original's default range runs downwards
  int m_upper = 0;
  int m_pos = 0;
};

struct NMDATETIMECHANGE {
  NMHDR nmhdr;
  DWORD dwFlags = GDT_VALID;
  SYSTEMTIME st;
};

class CDateTimeCtrl : public CWnd {
 public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  BOOL SetTime(const SYSTEMTIME* time);
  DWORD GetTime(SYSTEMTIME* time) const;  // GDT_VALID
  BOOL SetRange(const SYSTEMTIME* minTime, const SYSTEMTIME* maxTime);
  DWORD GetRange(SYSTEMTIME* minTime, SYSTEMTIME* maxTime) const;
  BOOL SetFormat(const char* format);  // the original's format tokens (see the notes)
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  UINT OnGetDlgCode() override;

 protected:
  QWidget* CreateWidget(const CREATESTRUCT& cs, QWidget* parentWidget) override;
};

class CProgressCtrl : public CWnd {
 public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  void SetRange(short lower, short upper) { SetRange32(lower, upper); }
  void SetRange32(int lower, int upper);
  void GetRange(int& lower, int& upper) const;
  int SetPos(int pos);
  int GetPos() const;
  int OffsetPos(int delta);
  int SetStep(int step);
  int StepIt();
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 protected:
  QWidget* CreateWidget(const CREATESTRUCT& cs, QWidget* parentWidget) override;
  int m_step = 10;
};

// --- tabs and trees -------------------------------------------------------------------------
constexpr UINT TCIF_TEXT = 0x1;
constexpr UINT TCIF_IMAGE = 0x2;
constexpr UINT TCIF_PARAM = 0x8;
struct TCITEM {
  UINT mask = 0;
  std::string text;
  int iImage = -1;
  LPARAM lParam = 0;
};

class CTabCtrl : public CWnd {
 public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  int InsertItem(int index, const char* text, int image = -1);
  int InsertItem(int index, const TCITEM& item);
  BOOL SetItem(int index, const TCITEM& item);
  BOOL GetItem(int index, TCITEM* item) const;
  BOOL DeleteItem(int index);
  BOOL DeleteAllItems();
  int GetItemCount() const;
  int GetCurSel() const;
  int SetCurSel(int index);  // sends nothing
  BOOL GetItemRect(int index, RECT* rect) const;
  int HitTest(POINT point) const;  // client coordinates; -1 when on no tab
  CImageList* SetImageList(CImageList* images);
  CImageList* GetImageList() const { return m_images; }
  // Display area of the pages for a window rectangle (larger FALSE) or the reverse.
  void AdjustRect(BOOL larger, RECT* rect) const;
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 protected:
  QWidget* CreateWidget(const CREATESTRUCT& cs, QWidget* parentWidget) override;
  CImageList* m_images = nullptr;
};

struct TreeItem;
using HTREEITEM = TreeItem*;
inline HTREEITEM const TVI_ROOT = reinterpret_cast<HTREEITEM>(static_cast<std::intptr_t>(-0x10000));
inline HTREEITEM const TVI_FIRST = reinterpret_cast<HTREEITEM>(static_cast<std::intptr_t>(-0x0FFFF));
inline HTREEITEM const TVI_LAST = reinterpret_cast<HTREEITEM>(static_cast<std::intptr_t>(-0x0FFFE));
constexpr UINT TVE_COLLAPSE = 0x1;
constexpr UINT TVE_EXPAND = 0x2;
constexpr UINT TVE_TOGGLE = 0x3;
constexpr UINT TVGN_ROOT = 0x0;
constexpr UINT TVGN_NEXT = 0x1;
constexpr UINT TVGN_PREVIOUS = 0x2;
constexpr UINT TVGN_PARENT = 0x3;
constexpr UINT TVGN_CHILD = 0x4;
constexpr UINT TVGN_CARET = 0x9;
constexpr UINT TVSIL_NORMAL = 0;
constexpr UINT TVSIL_STATE = 2;

struct NMTVKEYDOWN {
  NMHDR hdr;
  WORD wVKey = 0;
  UINT flags = 0;
};
struct NMTREEVIEW {
  NMHDR hdr;
  UINT action = 0;
  HTREEITEM itemOld = nullptr;
  HTREEITEM itemNew = nullptr;
  POINT ptDrag;
};

class CTreeCtrl : public CWnd {
 public:
  CTreeCtrl();
  ~CTreeCtrl() override;
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  HTREEITEM InsertItem(const char* text, HTREEITEM parent = TVI_ROOT, HTREEITEM after = TVI_LAST);
  HTREEITEM InsertItem(const char* text, int image, int selectedImage, HTREEITEM parent = TVI_ROOT,
                       HTREEITEM after = TVI_LAST);
  BOOL DeleteItem(HTREEITEM item);
  BOOL DeleteAllItems();
  UINT GetCount() const;
  std::string GetItemText(HTREEITEM item) const;
  BOOL SetItemText(HTREEITEM item, const char* text);
  DWORD_PTR GetItemData(HTREEITEM item) const;
  BOOL SetItemData(HTREEITEM item, DWORD_PTR data);
  BOOL GetCheck(HTREEITEM item) const;
  BOOL SetCheck(HTREEITEM item, BOOL check = TRUE);
  BOOL SetItemImage(HTREEITEM item, int image, int selectedImage);
  HTREEITEM GetRootItem() const;
  HTREEITEM GetChildItem(HTREEITEM item) const;
  HTREEITEM GetNextSiblingItem(HTREEITEM item) const;
  HTREEITEM GetPrevSiblingItem(HTREEITEM item) const;
  HTREEITEM GetParentItem(HTREEITEM item) const;
  HTREEITEM GetNextItem(HTREEITEM item, UINT code) const;
  BOOL ItemHasChildren(HTREEITEM item) const;
  HTREEITEM GetSelectedItem() const;
  BOOL SelectItem(HTREEITEM item);
  BOOL Expand(HTREEITEM item, UINT code);
  BOOL EnsureVisible(HTREEITEM item);
  HTREEITEM HitTest(POINT point, UINT* flags = nullptr) const;  // client coordinates
  BOOL GetItemRect(HTREEITEM item, RECT* rect, BOOL textOnly) const;
  SHORT SetItemHeight(SHORT height);
  CImageList* SetImageList(CImageList* images, int kind);
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  UINT OnGetDlgCode() override;

 protected:
  QWidget* CreateWidget(const CREATESTRUCT& cs, QWidget* parentWidget) override;
  CImageList* m_images = nullptr;

 public:
  BOOL TranslateEvent(QObject* watched, QEvent* event) override;
};

// --- tool tips and animation ----------------------------------------------------------------
constexpr UINT TTS_ALWAYSTIP = 0x1;
constexpr UINT TTS_NOPREFIX = 0x2;

class CToolTipCtrl : public CWnd {
 public:
  CToolTipCtrl();
  ~CToolTipCtrl() override;
  BOOL Create(CWnd* parent, DWORD style = 0);
  // A tool over the whole window, or over a rectangle of it (client coordinates) with an id.
  BOOL AddTool(CWnd* wnd, const char* text, const RECT* rect = nullptr, UINT_PTR toolId = 0);
  void DelTool(CWnd* wnd, UINT_PTR toolId = 0);
  void UpdateTipText(const char* text, CWnd* wnd, UINT_PTR toolId = 0);
  std::string GetText(CWnd* wnd, UINT_PTR toolId = 0) const;
  int GetToolCount() const;
  void Activate(BOOL activate);
  int SetMaxTipWidth(int width);
  void RelayEvent(MSG* msg);
  void Update();
  // Internal: the tip for a point of a window (screen point), empty when none.
  bool TipAt(CWnd* wnd, POINT clientPoint, std::string& text) const;

 private:
  struct Tool {
    CWnd* wnd;
    UINT_PTR id;
    RECT rect;
    bool wholeWindow;
    std::string text;
  };
  std::vector<Tool> m_tools;
  bool m_active = true;
  int m_maxWidth = -1;
  QObject* m_filter = nullptr;
  CWnd* m_ownerWnd = nullptr;
};

class CAnimateCtrl : public CWnd {
 public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  BOOL Open(UINT resourceId);
  BOOL Play(UINT from, UINT to, UINT repeat);  // to -1: the last frame; repeat -1: forever
  BOOL Stop();
  BOOL Close();
  BOOL Seek(UINT frame);
  int GetFrameCount() const;
  int GetCurrentFrame() const;

 protected:
  QWidget* CreateWidget(const CREATESTRUCT& cs, QWidget* parentWidget) override;
};

// --- image lists ------------------------------------------------------------------------------
constexpr UINT ILC_MASK = 0x0001;
constexpr UINT ILC_COLOR = 0x0000;
constexpr UINT ILC_COLOR4 = 0x0004;
constexpr UINT ILC_COLOR8 = 0x0008;
constexpr UINT ILC_COLOR16 = 0x0010;
constexpr UINT ILC_COLOR24 = 0x0018;
constexpr UINT ILC_COLOR32 = 0x0020;
constexpr UINT ILD_NORMAL = 0x0000;
constexpr UINT ILD_TRANSPARENT = 0x0001;
constexpr UINT ILD_FOCUS = 0x0004;
constexpr UINT ILD_SELECTED = 0x0004;

class CImageList {
 public:
  CImageList();
  CImageList(const CImageList&) = delete;
  CImageList& operator=(const CImageList&) = delete;
  ~CImageList();
  BOOL Create(int cx, int cy, UINT flags, int initial, int grow);
  // From a bitmap resource cut into images cx wide; pixels of the mask colour are transparent.
  BOOL Create(UINT bitmapId, int cx, int grow, COLORREF mask);
  BOOL DeleteImageList();
  bool IsValid() const { return m_cx > 0; }
  int GetImageCount() const;
  // Adds every image of a bitmap (cut into cx-wide pieces); returns the index of the first.
  int Add(const CBitmap* bitmap, COLORREF mask);
  int Add(const CBitmap* bitmap, const CBitmap* maskBitmap);
  int Add(HICON icon);
  int Replace(int index, HICON icon);
  BOOL Remove(int index);  // -1: all
  BOOL Draw(CDC* dc, int index, POINT point, UINT style) const;
  HICON ExtractIcon(int index) const;  // owned by the caller (DestroyIcon)
  BOOL GetIconSize(int* cx, int* cy) const;
  COLORREF SetBkColor(COLORREF color);
  // Internal: image i with transparency, or a null image.
  const QImage* Image(int index) const;
  int Width() const { return m_cx; }
  int Height() const { return m_cy; }

 private:
  int m_cx = 0;
  int m_cy = 0;
  std::vector<std::unique_ptr<QImage>> m_images;
};

// --- menus -------------------------------------------------------------------------------------
constexpr UINT MF_STRING = 0x0000;
constexpr UINT MF_ENABLED = 0x0000;
constexpr UINT MF_UNCHECKED = 0x0000;
constexpr UINT MF_BYCOMMAND = 0x0000;
constexpr UINT MF_GRAYED = 0x0001;
constexpr UINT MF_DISABLED = 0x0002;
constexpr UINT MF_BITMAP = 0x0004;
constexpr UINT MF_CHECKED = 0x0008;
constexpr UINT MF_POPUP = 0x0010;
constexpr UINT MF_MENUBARBREAK = 0x0020;
constexpr UINT MF_MENUBREAK = 0x0040;
constexpr UINT MF_OWNERDRAW = 0x0100;
constexpr UINT MF_BYPOSITION = 0x0400;
constexpr UINT MF_SEPARATOR = 0x0800;
constexpr UINT MF_DEFAULT = 0x1000;
constexpr UINT TPM_LEFTALIGN = 0x0000;
constexpr UINT TPM_LEFTBUTTON = 0x0000;
constexpr UINT TPM_RIGHTBUTTON = 0x0002;
constexpr UINT TPM_CENTERALIGN = 0x0004;
constexpr UINT TPM_RIGHTALIGN = 0x0008;
constexpr UINT TPM_NONOTIFY = 0x0080;
constexpr UINT TPM_RETURNCMD = 0x0100;

class CMenu {
 public:
  CMenu();
  CMenu(const CMenu&) = delete;
  CMenu& operator=(const CMenu&) = delete;
  ~CMenu();
  BOOL CreateMenu();
  BOOL CreatePopupMenu();
  // A copy of a MENU of the resource scripts.
  BOOL LoadMenu(UINT resourceId);
  BOOL DestroyMenu();
  bool IsValid() const { return m_valid; }

  BOOL AppendMenu(UINT flags, UINT_PTR idOrPopup = 0, const char* text = nullptr);
  BOOL InsertMenu(UINT position, UINT flags, UINT_PTR idOrPopup = 0, const char* text = nullptr);
  BOOL ModifyMenu(UINT position, UINT flags, UINT_PTR idOrPopup = 0, const char* text = nullptr);
  BOOL RemoveMenu(UINT position, UINT flags);  // a popup removed is handed back, not deleted
  BOOL DeleteMenu(UINT position, UINT flags);  // a popup deleted is deleted
  int GetMenuItemCount() const;
  UINT GetMenuItemID(int position) const;      // 0xFFFFFFFF for popups, 0 for separators
  UINT GetMenuState(UINT id, UINT flags) const;  // 0xFFFFFFFF when absent
  int GetMenuString(UINT id, std::string& text, UINT flags) const;
  int GetMenuString(UINT id, char* buffer, int size, UINT flags) const;
  CMenu* GetSubMenu(int position) const;
  UINT EnableMenuItem(UINT id, UINT enable);   // previous state, 0xFFFFFFFF when absent
  UINT CheckMenuItem(UINT id, UINT check);
  BOOL SetItemIcon(UINT id, HICON icon, UINT flags = MF_BYCOMMAND);
  // Shows the popup at a screen point; the chosen command goes to the owner as WM_COMMAND, or
  // is returned with TPM_RETURNCMD. Returns 0 when nothing was chosen.
  BOOL TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, const RECT* ignore = nullptr);

  // The model of the items (public for the frames that show menu bars).
  struct Item {
    UINT flags = 0;
    UINT id = 0;
    std::string text;
    CMenu* popup = nullptr;  // owned
    HICON icon = nullptr;
  };
  std::vector<Item> m_items;
  // Called with every change, so that a menu bar showing this menu follows it.
  void Changed();
  std::vector<CWnd*> m_shownBy;

 private:
  int Find(UINT position, UINT flags) const;
  int FindDeep(UINT id, const CMenu** owner) const;
  bool m_valid = false;
  bool m_popup = false;
};
