// The record-dialog binder: a modal dialog over one row's record (one jack, one line) that runs the
// same field declarations as a screen: its controls are filled from the record, what the model
// lacks is hidden and its rows close up, the settings a jack lacks are shown empty and disabled,
// OK collects only the controls that are enabled and shown (the rest comes back as given) and
// checks the declared rules (and the dialog's own check) with their message codes and focus.
//
// A dialog declares its record's fields on item kRecordItem, offsets into the record:
//
//   constexpr SScreenField kFields[] = {
//       ChoiceField(kRecordItem, 1100, kAccount, offsetof(SExtMainRecord, settings)),
//       FlagField(kRecordItem, 1101, offsetof(SExtMainRecord, settings) + 4, kFieldOnlyOne), ...};
//   constexpr SRecordDialogSpec kSpec = {.templateId = 159, .helpId = 2002, .moduleCode = 0x00,
//       .captions = kCaptions, .captionNamed = 10647, .captionUnnamed = 10648, .fields = kFields,
//       .enable = kEnable, .layout = kLayout, .rowGroups = kRows};
//   class CDlgExtMain : public TRecordDialog<SExtMainRecord> {
//    public:
//     explicit CDlgExtMain(CWnd* parent = nullptr) : TRecordDialog(kSpec, parent) {}
//   };
//
// The screen hands it the row (SetRecord), runs it with RunModalDialog and takes the record back
// after IDOK (GetRecord). A dialog that has its own check overrides ValidateRecord; a check that
// the screen runs too is one function both call.
#pragma once

#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "console/shell/FieldBinder.h"
#include "console/shell/ItemBuffer.h"
#include "console/shell/JackLabels.h"
#include "console/shell/ScreenSpec.h"
#include "platform/ui/Dialog.h"

class CEditCtrlEx;

// The item of a record dialog's fields: the record itself.
constexpr DWORD kRecordItem = 0xFFFFFFFFu;

// A control that exists only for the jacks within a limit (and, with `models`, only on those
// models): beyond it the control is emptied (a check box cleared, a list left without entries,
// an edit without text; a label keeps its text) and disabled, and the record's value comes back
// as given.
struct SRecordEnable {
  int control;
  EJackLimit limit = EJackLimit::All;
  DWORD models = 0;
};

struct SRecordDialogSpec {
  UINT templateId = 0;
  int helpId = 0;
  BYTE moduleCode = 0;        // third byte of the message codes 01 20 MM NN
  int helpButton = 1012;      // the Help button (0: none); F1 opens the same help
  std::span<const SCaption> captions = {};
  // The window caption from the record's jack head (SJackRecord): `captionNamed` formatted with
  // the jack, the name and the extension number, or `captionUnnamed` with the jack and the
  // number (0: the template's caption).
  UINT captionNamed = 0;
  UINT captionUnnamed = 0;
  std::span<const SScreenField> fields = {};  // item kRecordItem
  std::span<const SRecordEnable> enable = {};
  std::span<const SLayoutRule> layout = {};
  std::span<const SRowGroup> rowGroups = {};
  std::span<const SFieldRule> rules = {};     // checked on OK (the onOk message numbers)
};

class CDlgRecordBase : public CDialog {
 public:
  CDlgRecordBase(const SRecordDialogSpec& spec, std::size_t recordSize, CWnd* parent);
  ~CDlgRecordBase() override;

  BOOL OnInitDialog() override;
  // Collects, checks, and ends with IDOK when every check passes.
  void OnOK() override;
  BOOL PreTranslateMessage(MSG* msg) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnHelpInfo(HELPINFO* info) override;

  // Whether the model's layout hid the control.
  bool IsControlHidden(int control) const;
  // Whether the record's jack has a control (its enable rule).
  bool IsEnabledForJack(int control) const;
  int Jack() const;
  int Model() const { return m_model; }
  int PbxType() const { return m_pbx; }

 protected:
  // The declaration, for a dialog that completes it in its constructor (choices by model).
  SRecordDialogSpec& Spec() { return m_spec; }
  CItemBuffer& Record() { return m_record; }
  const CItemBuffer& Record() const { return m_record; }
  std::span<BYTE> RecordBytes() { return {m_record.Data(), m_record.Size()}; }
  // --- hooks
  // After the controls were filled (and the jack's limits applied): what no field says.
  virtual void OnFilled() {}
  // After the enabled controls were collected into the record: values that follow from others.
  virtual void OnCollected() {}
  // The dialog's own check of the collected record: 0 passes; else the text and message number
  // (NN of 01 20 MM NN) of the refusal and the control that takes the focus.
  virtual int ValidateRecord(UINT& text, BYTE& message, int& focus) {
    (void)text, (void)message, (void)focus;
    return 0;
  }
  // The record as OK leaves it (after the checks), before the dialog ends.
  virtual void OnAccepted() {}
  // A refusal: the coded message, then the focus on the control.
  void Report(UINT text, BYTE message, int focus);

 private:
  void ApplyEnableRules();

  SRecordDialogSpec m_spec;
  CItemBuffer m_record;
  CFieldBinder m_binder;
  std::unique_ptr<CFont> m_font;
  std::vector<std::unique_ptr<CEditCtrlEx>> m_edits;
  std::vector<int> m_hidden;
  int m_model = 0;
  int m_pbx = 0;
};

// The dialog over a record of type R (a plain record of 32-bit fields and texts).
template <typename R>
class TRecordDialog : public CDlgRecordBase {
  static_assert(std::is_trivially_copyable_v<R>);

 public:
  TRecordDialog(const SRecordDialogSpec& spec, CWnd* parent) : CDlgRecordBase(spec, sizeof(R), parent) {}
  void SetRecord(const R& record) {
    m_value = record;
    std::memcpy(RecordBytes().data(), &record, sizeof(R));
  }
  // The record given, as OK collected it after IDOK.
  const R& GetRecord() {
    std::memcpy(&m_value, RecordBytes().data(), sizeof(R));
    return m_value;
  }

 private:
  R m_value{};
};
