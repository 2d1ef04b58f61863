// Extension > Feature Setting: the per-extension features of jacks 1 to 8 in three grids, one
// per tab: forwarding, pickup deny and call waiting on the first; data line security, remote
// lock, busy override, log-in, message waiting lock, paging deny, room monitor and the screening
// password on the second; hot line, timed reminder and voice mail integration on the third.
// Lock codes and passwords are masked and never copied with a row.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "console/screens/extension/ExtItems.h"
#include "console/shell/JackTable.h"
#include "console/shell/ViewFormBase.h"

// One jack's features, exchanged with the one-jack feature dialog: 97 signed 32-bit fields; a
// text spans whole fields and is zero-padded.
struct SExtFeatureRecord {
  std::int32_t jack = 0;          // 1 to 8
  std::int32_t extNumber = 0;     // the decimal value of the jack's extension number
  std::int32_t name[3] = {};      // 10 bytes of the name, two zero bytes
  std::int32_t mode = 0;          // forwarding / do not disturb 0 to 4
  std::int32_t destination[3][9] = {};  // modes 1, 2 and 3: 32 bytes of text, one zero field
  std::int32_t forwarding[8] = {};      // per jack 1 to 8: 1 when its forwarding mode is not 0
  std::int32_t pickupDeny = 0;
  std::int32_t waitIntercom = 0;
  std::int32_t waitOutside = 0;
  std::int32_t dataSecurity = 0;
  std::int32_t remoteLock = 0;
  std::int32_t busyOverride = 0;  // as stored: 0 allowed
  std::int32_t passwordSet = 0;
  std::int32_t password = 0;      // 3 characters and a zero byte
  std::int32_t login = 0;         // 0 log-in, 1 log-out
  std::int32_t lockFlag = 0;
  std::int32_t lockCode[2] = {};  // 4 characters, zero-padded
  std::int32_t pagingDeny = 0;
  std::int32_t roomMonitor = 0;
  std::int32_t hotFlag = 0;
  std::int32_t hotNumber[9] = {};
  std::int32_t reminderMode = 0;  // 0 cancel, 1 one time, 2 daily
  std::int32_t reminderTime[2][2] = {};  // one time and daily: hhmmP, zero-padded
  std::int32_t voiceMail = 0;
  std::int32_t extNumbers[25] = {};  // the first 100 bytes of the extension numbers item
  std::int32_t accessNine = 0;       // nonzero: "9" is the line access digit

  std::string Name() const;
  void SetName(const std::string& text);
  // Modes 1 to 3; another mode gives an empty text and sets nothing.
  std::string Destination(int forwardMode) const;
  void SetDestination(int forwardMode, const std::string& text);
  std::string Password() const;
  void SetPassword(const std::string& text);
  std::string LockCode() const;
  void SetLockCode(const std::string& text);
  std::string HotNumber() const;
  void SetHotNumber(const std::string& text);
  // Reminder modes 1 and 2.
  std::string ReminderTime(int reminder) const;
  void SetReminderTime(int reminder, const std::string& text);
  // The extension number of jack 1 to 8 from the copy of the numbers (0 when it has none).
  int ExtNumberOf(int jack) const;
};
static_assert(sizeof(SExtFeatureRecord) == 97 * 4);

// The line access digits a CO forwarding number may begin with: "0" ("1" on model 13, "9" with
// the nine flag), or 81, 82, 83.
bool IsLineAccessNumber(const std::string& number, int model, bool accessNine);

// The checks of one jack's features that the screen and its dialog share (the failing check's
// number is the NN of their message codes): 1 a forwarding destination that forwards itself (or
// the jack itself), 2 a CO forwarding number without a line access digit; 3 a set screening
// password of another length than 3 (where the jack has it), 4 a lock code that is not four
// digits, 5 one below 4000. 0 when the record passes; the text of the refusal with it.
enum class EFeatureCheck { kNone = 0, kForwardLoop = 1, kLineAccess = 2, kPassword = 3, kLockLength = 4, kLockValue = 5 };
EFeatureCheck CheckFeatureForwarding(const SExtFeatureRecord& record, int model, UINT& text);
EFeatureCheck CheckFeatureCodes(const SExtFeatureRecord& record, bool passwordApplies, UINT& text);

class CViewExtFeature : public CViewFormBase {
 public:
  static constexpr int kScreenId = 202;
  static constexpr int kTemplate = 150;
  static constexpr int kTabControl = 1062;
  static constexpr int kFirstJackRow = 3;
  static constexpr int kJacks = 8;

  CViewExtFeature();
  const SScreenSpec* GetScreenSpec() const override { return &m_spec; }
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  // Jacks (from jack 1) that have paging deny, room monitor and the password / the hot line.
  int KindLimit() const { return m_kindLimit; }
  int HotLineLimit() const { return m_hotLimit; }
  bool HasPassword() const { return m_model != 14; }

  // A jack's row from the cells, and back into the cells (with its dependent cells).
  SExtFeatureRecord CollectRow(int jack);
  void PutRow(const SExtFeatureRecord& record);
  // The one-jack dialog for a jack (run modally; its record back into the row on OK); false for
  // no jack of the screen.
  bool EditJack(int jack);
  // The display names of the forwarding destinations in number order.
  std::vector<std::string> DestinationNames() const;

 protected:
  void OnFilled() override;
  void OnCollected() override;
  int ValidateScreenData(int& failedControl) override;
  void ReportInvalidData(int rule) override;
  void OnItemChange(const SItemChange& change) override;
  void OnGridNotify(CGridCtrlEx& grid, UINT code, int row, int col) override;
  bool EditRowOfLabel(CGridCtrlEx& grid, int row) override { return EditJack(m_table.JackOfRow(row)); }

 private:
  void OnScreenBuilt() override;
  // A jack's record from the buffer as collected.
  SExtFeatureRecord RecordOf(int jack) const;
  void ShowDependent(int jack);
  // Grid 1 column 3 by the jack's mode: a destination choice, a number, or nothing. `given` is the
  // destination as stored (number text, or the CO number); without one the cell keeps what it
  // shows when it has the mode's form, else the stored one when the mode is the stored mode.
  void ShowDestination(int jack, const std::optional<std::string>& given = std::nullopt);
  // Grid 3 columns 5 and 6 by the jack's reminder mode, `given` a reminder time text.
  void ShowReminder(int jack, const std::optional<std::string>& given = std::nullopt);
  void BuildDestinationMaps();
  void WidenModeColumn();
  std::string DestinationOfCell(int jack) const;
  std::string ReminderOfCells(int jack) const;
  int ModeOfRow(int jack) const;
  int ReminderModeOfRow(int jack) const;
  int JackOfNumber(const std::string& text) const;

  struct SFailure {
    UINT text = 0;
    BYTE code = 0;
    bool openPersonal = false;
  };
  int m_model = 0;
  int m_pbx = 0;
  int m_kindLimit = kJacks;
  int m_hotLimit = kJacks;
  SFailure m_failure;
  // Display names and number texts of the destinations, to the jack (725: the voice message).
  CClsNameNumberMap m_destNames;
  CClsNameNumberMap m_destNumbers;
  // The row last copied: its grid and the values its dependent cells take on a paste.
  struct SCopiedRow {
    int grid = 0;
    std::string destination;
    std::string reminderTime;
  } m_copied;
  CJackTable m_table;
  SScreenSpec m_spec;

  DECLARE_DYNCREATE(CViewExtFeature)
};
