// The settings view base. As itself it is the placeholder view that every new screen frame gets
// first (template 141): its first update asks the frame to build the pending screen. As a base
// it runs the common life of a settings screen from the screen's declaration (ScreenSpec.h):
// build (buttons, captions, grids, model variants), load the items, show them, collect them,
// detect changes, save, close through the 50 ms timer; and it answers the screen protocol.
// A screen is a declaration plus the hooks below for what no declaration says.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "console/core/ClsNameNumberMap.h"
#include "console/core/ui/EditCtrlEx.h"
#include "console/core/ui/IconButton.h"
#include "console/core/ui/TabCtrlEx.h"
#include "console/shell/ClsScreenManager.h"
#include "console/shell/FieldBinder.h"
#include "console/shell/GridCtrlEx.h"
#include "console/shell/ItemBuffer.h"
#include "console/shell/ScreenSpec.h"
#include "platform/ui/App.h"
#include "platform/ui/Dc.h"
#include "platform/ui/Dialog.h"

class CChildFrame;
class CTransparentStatic;

class CViewFormBase : public CFormView {
 public:
  // The placeholder (template 141, no screen).
  CViewFormBase();
  ~CViewFormBase() override;

  // The screen's declaration; nullptr for the placeholder.
  virtual const SScreenSpec* GetScreenSpec() const { return nullptr; }

  // The buttons (empty in the placeholder). OK, Apply and Cancel close or stay as the life says.
  virtual void OnOK();
  virtual void OnApply();
  virtual void OnCancel();
  virtual void OnHelp();

  // --- the life (each returns the data manager's kind of result: 1, 0 or -1)
  // Reads the items into ItemBuffer (and LoadedItemBuffer), registers the screen, fills.
  int LoadItems();
  // Writes the save list from ItemBuffer; 1 only when the data manager wrote everything.
  int SaveItems();
  // Reads the spec's refreshItems into both buffers; 1 on success (or nothing to refresh).
  int RefreshItems();
  void FillControls();
  void CollectControls();
  // Compared over the whole buffer less the declared gaps.
  bool IsChanged() const;
  // Reads items fresh into `into` (laid out by their sizes in force), reporting a communication
  // failure with the site: the data manager's result 1, 0 or -1. The one read of loads, label
  // reloads, refreshes and reloads after another screen's save.
  int ReadItemsInto(std::span<const DWORD> ids, CItemBuffer& into, BOOL shown, BYTE site);
  // --- the record selector (SRecordSelector): the record shown, and showing another one (the
  // record left is collected first, so that its edits stay).
  int CurrentRecord() const { return m_binder.Record(); }
  void SelectRecord(int record);
  int RecordCount() const;
  // The copy of the record shown (its copy button): the copy-to dialog, then the copy to the
  // records chosen (0-based; the shown record's edits collected first, the controls filled after).
  void CopyShownRecord();
  void CopyShownRecordTo(const std::vector<int>& records);
  // The declared cell switches (SCellSwitch) of a grid's row (-1: every row) shaped again from
  // their check cells.
  void ShowCellSwitches(CGridCtrlEx* grid, int row);
  // The flow that runs (OK, Apply, Cancel), for the reports and the save's error site.
  EFlow CurrentFlow() const { return m_flow; }
  const CFieldBinder& Binder() const { return m_binder; }
  const CItemBuffer& ItemBuffer() const { return m_items; }
  CItemBuffer& ItemBuffer() { return m_items; }
  const CItemBuffer& LoadedItemBuffer() const { return m_loaded; }
  // A field another screen changed, into both buffers: the screen's own changed state stays.
  void SetLoadedNum(DWORD item, int offset, DWORD value) {
    m_items.SetNum(item, offset, value);
    m_loaded.SetNum(item, offset, value);
  }
  void SetLoadedText(DWORD item, int offset, int width, const std::string& text) {
    m_items.SetText(item, offset, width, text);
    m_loaded.SetText(item, offset, width, text);
  }
  // A whole item another screen changed, into both buffers; false when the sizes differ.
  bool SetLoadedBlock(DWORD item, std::span<const BYTE> bytes) { return m_items.SetBlock(item, bytes) && m_loaded.SetBlock(item, bytes); }

  // --- texts, notes, focus
  void ApplyTexts();
  void ScrollCellIntoView(CGridCtrlEx& grid, int row, int col);
  void SetNoteLine(int noteKey);
  // Focuses a control, a grid or a declared focus target; other ids fall back to the first
  // grid's first editable cell (or the first control of the tab order).
  void FocusControl(int id);
  void ClearCopyMarks(const CGridCtrlEx* except = nullptr);

  // Dialog units of the screen's template (its base units, fixed when the template was read) to
  // pixels of the view, for controls a screen places itself.
  RECT DialogToPixels(const RECT& dialogUnits) const { return DialogUnitsToPixels(dialogUnits, GetBaseUnits()); }

  CGridCtrlEx* GetGrid(int control) const;
  // --- a tab strip over grids, a grid a tab
  // Moves the tab strip to stand just above the grid (its left edge, width and height kept): the
  // grids' places are layout lengths, the strip follows them.
  void PlaceTabStripOverGrid(int tabId, int gridId);
  // The tab the strip has selected (0 with none selected or no strip).
  int SelectedTab(int tabId) const;
  // The declared tab strip (ScreenSpec tabControl): the tab shown (0 without a strip), showing
  // one (its grid and page alone shown; copy marks kept only on grids whose rows the page's
  // grids take), and the tab whose grid or page holds a control (-1: on none).
  int CurrentTab() const;
  void SelectTab(int tab);
  int TabOfControl(int control) const;
  // Whether the layout rules of the model in force hide a control.
  bool LayoutHides(int control) const;
  // Makes the header rows of a grid tall enough for their wrapped texts in the language font
  // (a merged header shares the rows it spans), and the grid's window tall enough for all its
  // rows: fonts grow faster with the display than layout lengths do.
  void FitHeaderRows(int gridId);
  const std::vector<std::unique_ptr<CGridCtrlEx>>& Grids() const { return m_grids; }
  CFont* GetLanguageFont() const { return m_font.get(); }
  int GetScreenId() const { return GetScreenSpec() ? GetScreenSpec()->screenId : 0; }

  // The binding check: one line per field that names a control or column the screen lacks, or
  // lies outside its item, and per grid column list that does not fit its grid.
  std::vector<std::string> CheckBindings() const;

  // Codes of the screen's reports: module code in the high byte, the site in the low byte; and
  // the eight hex digits "01" "20" module number.
  WORD ErrorSiteCode(BYTE site) const;
  std::string MessageCode(BYTE number) const;

  // A coded message box on this screen; after it the screen's frame is activated again.
  int ShowMessage(int icon, int buttonSet, int defaultButton, const std::string& text, const std::string& code);
  // A modal dialog of this screen: on the modal stack and registered under the screen id (or
  // `key`) while it runs, its help id current, the frame activated again afterwards.
  INT_PTR RunModalDialog(CDialog& dialog, int helpId, int key = 0);

  BOOL Create(const char* className, const char* windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
              void* context = nullptr) override;
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnInitialUpdate() override;
  void OnActivateView(BOOL activate, CView* activateView, CView* deactiveView) override;
  BOOL PreTranslateMessage(MSG* msg) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  // An edit, list, picker, check box or radio button that gets the focus shows its note line and
  // is scrolled into view.
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  // The note key of a control of the screen: the declared one, else the control's id.
  virtual int NoteKeyOfControl(int control) const;
  void OnTimer(UINT_PTR id) override;
  void OnDestroy() override;
  void OnSize(UINT kind, int cx, int cy) override;

 protected:
  // A screen on its own template.
  explicit CViewFormBase(UINT templateId);

  // --- hooks
  // A double click on a row's label (a fixed column of a data row): true when the screen edited
  // the row (its dialog ran); the row's first cell after the labels then takes the focus.
  virtual bool EditRowOfLabel(CGridCtrlEx& grid, int row) { (void)grid; (void)row; return false; }
  // The screen's own input checks after a collect: 0 valid, else the failing rule, with the
  // control to focus. Asked quietly by WM_SCREEN_QUERYCHANGED; OK, Apply and Cancel-Yes then
  // have ReportInvalidData show the rule's message.
  virtual int ValidateScreenData(int& failedControl) { (void)failedControl; return 0; }
  virtual void ReportInvalidData(int rule) { (void)rule; }
  // A collected input the screen refused (and did not store) counts as a change for Cancel.
  virtual bool InputRefused() const { return false; }
  // Changed and valid, just before the save of OK, Apply and Cancel-Yes: false saves nothing
  // (the screen has asked the user and put the focus where it belongs).
  virtual bool ConfirmSave() { return true; }
  // The screen was built (buttons, grids, edits, model variants): set what no declaration says
  // (spin ranges, enabling rules ...).
  virtual void OnScreenBuilt() {}
  // After a successful read, before anything is shown: false refuses the items (the screen has
  // told the user why), and the screen does not open.
  virtual bool AcceptLoadedItems() { return true; }
  // Before the changed check of a save, after the refresh of the declared items: values that
  // follow from others (written into ItemBuffer).
  virtual void PrepareSave() {}
  // After a successful save; `previous` is LoadedItemBuffer as it was before it (broadcasts of
  // the screen's own kind).
  virtual void OnSaved(const CItemBuffer& previous) { (void)previous; }
  // From ValidateScreenData: the failing control is a grid and this cell takes the focus.
  void SetFailedCell(int row, int column);
  // From ConfirmSave or PrepareSave: the save goes on, but the commit that runs it answers
  // refused (a screen that warns before it saves).
  void RefuseCommit() { m_commitRefused = true; }
  // The message code of a declared rule's report on the flow that runs ("" without a code).
  // `kind`: 0 the rule's first message, 1 its second (text2), 2 its third (text3).
  std::string RuleMessageCode(const SFieldRule& rule, int kind) const;
  // After the controls were filled / before they are collected (values kept outside the fields).
  virtual void OnFilled() {}
  virtual void OnCollecting() {}
  // After a collect: values that follow from the collected ones (renumbering and the like).
  virtual void OnCollected() {}
  // The focus of the open request's control (at load) and of WM_SCREEN_ACTIVATE: focuses what
  // `id` names and returns the note key to show (kKeepNoteLine: the line stays as it is). The
  // default is FocusControl(id) and the id itself; a screen whose focus follows its own state says
  // here which control takes a request and whose note is shown.
  static constexpr int kKeepNoteLine = -0x7FFFFFFF;
  virtual int FocusRequestedControl(int id, bool atLoad);
  // The note line's text for a key: the program list's number, a blank and the item title; empty
  // without a row. A screen whose note joins several rows or follows its state says so here.
  virtual std::string NoteText(int noteKey);
  // The note key the default shows for a request: the id; none keeps the line (at load the
  // field that took the focus has set it already, or sets it when the screen is shown).
  static int RequestedNote(int id, bool atLoad) { return atLoad ? (id > 0 ? id : kKeepNoteLine) : (id != 0 ? id : kKeepNoteLine); }
  // An item change from another screen, after the framework reloaded what it shows.
  virtual void OnItemChange(const SItemChange& change) { (void)change; }
  // A grid notification the framework does not handle (-106 end of edit, GVN_CELLDROPPED ...).
  virtual void OnGridNotify(CGridCtrlEx& grid, UINT code, int row, int col) { (void)grid; (void)code; (void)row; (void)col; }
  // Whether the other grids hold the same kind of rows (a copied row may be pasted there); the
  // second form for screens whose grids hold rows of more than one kind.
  virtual bool GridsShareRows() const { return false; }
  virtual bool GridsShareRows(const CGridCtrlEx& from, const CGridCtrlEx& to) const {
    (void)from;
    (void)to;
    return GridsShareRows();
  }

  // Button commands and protocol handlers.
  void OnButtonOk() { OnOK(); }
  void OnButtonApply() { OnApply(); }
  void OnButtonCancel() { OnCancel(); }
  void OnButtonHelp() { OnHelp(); }
  LRESULT OnScreenCommit(WPARAM wParam, LPARAM lParam);
  LRESULT OnScreenQueryChanged(WPARAM wParam, LPARAM lParam);
  LRESULT OnScreenCloseRequest(WPARAM wParam, LPARAM lParam);
  LRESULT OnScreenActivate(WPARAM wParam, LPARAM lParam);
  LRESULT OnScreenItemChanged(WPARAM wParam, LPARAM lParam);
  LRESULT OnScreenReloadTexts(WPARAM wParam, LPARAM lParam);
  LRESULT OnButtonSetFocus(WPARAM wParam, LPARAM lParam);
  LRESULT OnTabSetFocus(WPARAM wParam, LPARAM lParam);

  // The standard flows; each returns true when the screen goes on (saved or nothing to save).
  bool CheckAndSave();
  void StartClose();
  void ActivateOwnFrame();
  void ReportInvalidInput(CGridCtrlEx& grid, int row, int col);
  void ScrollWindowIntoView(CWnd* control);
  void ShowNoteOfFocusedControl(int control);
  CWnd* NextInTabOrder(int control, bool previous) const;
  // The Tab key along the declared tab order (ScreenSpec tabOrder) from any control in it: the
  // next one shown and enabled takes the focus (a grid its first editable cell).
  void FocusNextInTabOrder(int control, bool previous);
  // A grid's cell (row or col -1: its first editable cell), its tab selected first.
  bool FocusGrid(CGridCtrlEx* grid, int row, int col);
  bool TabAlongTabOrder(const MSG* msg);

  CIconButton m_apply;
  CIconButton m_ok;
  CIconButton m_cancel;
  CIconButton m_help;

 private:
  void BuildScreen();
  void CreateGrids();
  void PlacePicture(int id);
  void PlaceGridFrames();
  // FitHeaderRows of every grid declared showAllRows.
  void FitGridsShowingAllRows();
  CChildFrame* Frame() const;
  // The declared rules over the collected buffer: the first failing one (nullptr for none), its
  // control and cell for the focus, and whether a dial string failed by a bracket.
  const SFieldRule* FailingRule(int& failedControl, int& kind);
  int RunChecks(int& failedControl, bool quiet);
  void ReportRule(const SFieldRule& rule, int kind);
  void FillRecordSelector();
  BYTE SaveSite() const;
  void SaveColumnWidths();
  bool ShowsItem(DWORD item) const;
  void FocusFailed(int control);
  int ReloadLabels();
  void ApplyTabTexts();

  CItemBuffer m_items;
  CItemBuffer m_loaded;
  std::vector<std::unique_ptr<CGridCtrlEx>> m_grids;
  CFieldBinder m_binder;
  std::vector<std::unique_ptr<CEditCtrlEx>> m_maskedEdits;       // template edits with a mask
  std::unique_ptr<CFont> m_font;
  SIZE m_templateSize{};  // the template's controls in pixels, as the form view was made
  std::unique_ptr<CTransparentStatic> m_picture;
  std::unique_ptr<CBitmap> m_pictureBitmap;
  std::unique_ptr<CTabCtrlEx> m_tabs;
  int m_pendingControlId = 0;
  int m_rememberedGrid = 0;
  bool m_active = false;
  bool m_registered = false;
  bool m_closing = false;
  bool m_commitRefused = false;
  int m_failedRow = -1;
  int m_failedColumn = -1;
  EFlow m_flow = EFlow::None;
  bool m_filling = false;

  DECLARE_MESSAGE_MAP()
  DECLARE_DYNCREATE(CViewFormBase)
};
