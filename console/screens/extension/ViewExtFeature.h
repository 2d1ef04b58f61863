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

#include "console/shell/ViewFormBase.h"

constexpr DWORD kItemFeForward = 0x10030001;
constexpr DWORD kItemFePickupDeny = 0x10030004;
constexpr DWORD kItemFeWaitIntercom = 0x10030007;
constexpr DWORD kItemFeWaitOutside = 0x10030006;
constexpr DWORD kItemFeDataSecurity = 0x10030005;
constexpr DWORD kItemFeRemoteLock = 0x10030011;
constexpr DWORD kItemFeBusyOverride = 0x10030008;
constexpr DWORD kItemFeScreenPassword = 0x10030012;
constexpr DWORD kItemFeLogin = 0x1003000B;
constexpr DWORD kItemFeMessageLock = 0x10030000;
constexpr DWORD kItemFePagingDeny = 0x10030009;
constexpr DWORD kItemFeHotLine = 0x1003000F;
constexpr DWORD kItemFeRoomMonitor = 0x1003000A;
constexpr DWORD kItemFeReminder = 0x10030010;
constexpr DWORD kItemFeVoiceMail = 0x10030003;
constexpr DWORD kItemFeExtPassword = 0x10040006;
constexpr DWORD kItemFeGroups = 0x10000258;
constexpr DWORD kItemFeExtNumbers = 0x10000009;
constexpr DWORD kItemFeExtNames = 0x1000025C;
constexpr DWORD kItemFeAccessNine = 0x10000079;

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
// A reminder time text hhmmP as a 24-hour time (false when it is no such text), and back from the
// 12-hour clock's hour and minute with the PM flag.
bool ParseReminderTime(const std::string& text, int& hour24, int& minute);
std::string MakeReminderTime(int hour24, int minute, bool pm);

class CViewExtFeature : public CViewFormBase {
 public:
  static constexpr int kScreenId = 202;
  static constexpr int kTemplate = 150;
  static constexpr int kTabControl = 1062;
  static constexpr int kFirstJackRow = 3;
  static constexpr int kJacks = 8;

  CViewExtFeature();
  const SScreenSpec* GetScreenSpec() const override { return &m_spec; }
  void OnInitialUpdate() override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  void SelectTab(int tab);
  int CurrentTab() const;
  void ShowField(int fieldId);
  // Jacks (from jack 1) that have paging deny, room monitor and the password / the hot line.
  int KindLimit() const { return m_kindLimit; }
  int HotLineLimit() const { return m_hotLimit; }
  bool HasPassword() const { return m_model != 14; }

  // A jack's row from the cells, and back into the cells (with its dependent cells).
  SExtFeatureRecord CollectRow(int jack);
  void PutRow(const SExtFeatureRecord& record);
  // The one-jack dialog for a jack (run modally; its record back into the row on OK).
  void EditJack(int jack);
  // The display names of the forwarding destinations in number order.
  std::vector<std::string> DestinationNames() const;

 protected:
  void OnFilled() override;
  void OnCollected() override;
  int ValidateScreenData(int& failedControl) override;
  void ReportInvalidData(int rule) override;
  void OnItemChange(const SItemChange& change) override;
  void OnGridNotify(CGridCtrlEx& grid, UINT code, int row, int col) override;

 private:
  void BuildTables();
  void LabelRows();
  void OnScreenBuilt() override;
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
  int ExtNumber(int jack) const;
  int JackOfNumber(const std::string& text) const;

  struct SFailure {
    int tab = 0, jack = 0, column = 0;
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
  std::array<std::vector<SGridColumn>, 3> m_columns;
  std::array<std::vector<SCellMerge>, 3> m_merges;
  std::vector<SGridSpec> m_gridSpecs;
  std::vector<SScreenField> m_fields;
  std::vector<SFocusTarget> m_targets;
  SScreenSpec m_spec;

  DECLARE_DYNCREATE(CViewExtFeature)
};
