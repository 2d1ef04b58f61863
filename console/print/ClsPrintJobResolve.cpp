// The placeholder resolvers of the print job: the check-box table (page group, placeholder, the
// word of the data image it reads and the value that ticks the box), the value resolver's frame
// and the value forms many placeholders share. Both resolvers read only the image and the
// repetition indexes; a place outside the image reads as 0.
#include "console/print/ClsPrintJob.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>

#include "console/core/AppTexts.h"

namespace {

// The cell a check box stands in, and the indexes the page builder set.
struct SCheckPlace {
  // A view, not a copy: the string it points into must outlive the hook call. Both users keep that
  // string in a variable for the length of the call.
  std::string_view placeholder;
  int column;
  int row;
  int repeat;
  int repeat2;
};

// One check box: the word at base + perRow x row + perColumn x column + perRepeat x repeat
// ticks the box when it holds `tick`. An irregular place has a hook that works it out (-1: none).
struct SCheckRow {
  const char* placeholder;  // nullptr: any placeholder of the page
  int base;
  // The defaults fit the usual table, one 32-bit word per grid row: {"%chk_transco", 75964} in row
  // 3 reads 75964 + 12 = 75976. A row that gives 0 here reads the same word whatever row the cell
  // is in.
  int perRow = 4;
  int perColumn = 0;
  int perRepeat = 0;
  // Compared for equality, so a word of 2 does not tick a box whose tick is 1. With a tick of 0, a
  // word outside the image ticks the box, because it reads as 0.
  int tick = 1;
  // When a hook is set, the resolver uses its result alone and does not apply perRow, perColumn or
  // perRepeat; that is why the rows with a hook leave them at 0.
  long long (*offset)(const SCheckRow&, const SCheckPlace&) = nullptr;
  bool prefix = false;  // the placeholder only begins so
};

struct SCheckGroup {
  // Page variants that share one set of places are listed together; both spans point into the
  // constant arrays below.
  std::span<const char* const> pages;
  std::span<const SCheckRow> rows;
};

// CO DRD: the second half of the table (columns 6 on) is 12 lines further; repeat 2 picks the
// second set of three tables.
long long DrdRing(const SCheckRow& row, const SCheckPlace& p) {
  // One repeat is 96 bytes, two halves of 12 words, and 2304 is three tables of 768 bytes. With
  // base 55532, column 7, row 2, repeat 1 and repeat2 0, the word is at 55532 + 4 x 14 + 96 =
  // 55684.
  const int h = p.column >= 6 ? 12 : 0;
  return row.base + (p.repeat2 != 0 ? 2304 : 0) + 4LL * (p.row + h) + 96LL * p.repeat;
}
// The same two halves of 12 words as in DrdRing, but the second half begins at column 2 and there
// is no second set. Column 2, row 0, repeat 1 gives 60496 + 48 + 96 = 60640.
long long LocalCarrier(const SCheckRow& row, const SCheckPlace& p) {
  const int h = p.column >= 2 ? 12 : 0;
  return row.base + 4LL * (p.row + h) + 96LL * p.repeat;
}
// "%chk_co" and a digit: the word of that CO line.
long long ArsCo(const SCheckRow& row, const SCheckPlace& p) {
  // Only the last character counts, and the cell's row and column are ignored: "%chk_co3" gives
  // 41568 + 12 = 41580. An empty placeholder yields 0 here, which the next test turns into -1 like
  // any other non-digit.
  const char last = p.placeholder.empty() ? 0 : p.placeholder.back();
  if (last < '0' || last > '9') return -1;
  return row.base + 4LL * (last - '0');
}
// Every three grid columns share one block of four words, and a repeat is eight words. Row 1,
// column 3, repeat 1 gives 47484 + 4 x (1 + 4 + 8) = 47536.
long long ArsBilling(const SCheckRow& row, const SCheckPlace& p) {
  return row.base + 4LL * (p.row + 4LL * (p.column / 3) + 8LL * p.repeat);
}
// Every two grid columns share one block of 12 words, so columns 2 and 3 read the second block.
// Row 3, column 3 gives 61652 + 4 x (3 + 12) = 61712.
long long DisaPermission(const SCheckRow& row, const SCheckPlace& p) {
  return row.base + 4LL * (p.row + 12LL * (p.column / 2));
}
// Doorphone ringing: repeat 0 the first set of tables, any other the second.
long long DoorphoneRing(const SCheckRow& row, const SCheckPlace& p) {
  // The day, night and lunch tables are 384 bytes apart, so a set takes 3 x 384 = 1152 bytes. For
  // "%chk_dp1day" the second set starts at 78264 + 1152 = 79416.
  return row.base + (p.repeat != 0 ? 1152 : 0) + 4LL * p.row;
}
// Every four grid columns share one block of 12 words: row 2, column 4 gives 81192 + 4 x (2 + 12)
// = 81248.
long long PayCharge(const SCheckRow& row, const SCheckPlace& p) {
  return row.base + 4LL * (p.row + 12LL * (p.column / 4));
}

constexpr const char* kSystemMain[] = {"SystemMain"};
constexpr SCheckRow kSystemMainRows[] = {
    {"%chk_autotime", 5832, 0},
    {"%chk_jack07", 5484, 0},
    {"%chk_jack08", 5492, 0},
    {"%chk_jack15", 5500, 0},
    {"%chk_jack16", 5508, 0},
};
constexpr const char* kTimeService[] = {"SysTimeService"};
// Both boxes read the same word, so at most one of them is ticked: 0 ticks the first, 1 the
// second, any other value neither.
constexpr SCheckRow kTimeServiceRows[] = {
    {"%chk_radioManual", 3228, 0, 0, 0, 0},
    {"%chk_radioAuto", 3228, 0, 0, 0, 1},
};
constexpr const char* kSmdr[] = {"SysSMDR", "SysSMDR_M", "SysSMDR_JP", "SysSMDR_NOLANG"};
constexpr SCheckRow kSmdrRows[] = {
    {"%chk_select", 80724, 0},
    {"%chk_calllog", 81296, 0},
};
constexpr const char* kSysDetail[] = {"SysDetail", "SysDetail_M", "SysDetail_JP"};
constexpr SCheckRow kSysDetailRows[] = {
    {"%chk_extpaging", 5524, 0},      {"%chk_pickuptone", 5588, 0},  {"%chk_flashmode", 5552, 0},
    {"%chk_coindicator", 5556, 0},    {"%chk_vrp55", 81496, 0},      {"%chk_conftone", 5520, 0},
    {"%chk_dssconsole", 5568, 0},     {"%chk_dssoffhook", 5620, 0},  {"%chk_pulsedial", 5592, 0},
    {"%chk_redialingpulse", 5596, 0}, {"%chk_autorotation", 5608, 0}, {"%chk_incomreverse", 5836, 0},
    {"%chk_busyout", 5840, 0},        {"%chk_dtmfchk1", 5528, 0},    {"%chk_dtmfchk2", 5532, 0},
    {"%chk_dtmfchk3", 5536, 0},       {"%chk_dtmfchk4", 5540, 0},    {"%chk_dtmfchk5", 5544, 0},
    {"%chk_dtmfchk6", 5548, 0},
};
constexpr const char* kExtMainP1[] = {"ExtMainP1", "ExtMainP1_TW", "ExtMainP1_LMD"};
constexpr SCheckRow kExtMainP1Rows[] = {
    {"%chk_transco", 75964}, {"%chk_fwdco", 76060}, {"%chk_busyover", 76156},
    {"%chk_dndover", 76252}, {"%chk_telring", 76348},
};
constexpr const char* kExtMainP2[] = {"ExtMainP2", "ExtMainP2_LMD_NOLANG", "ExtMainP2_LMD", "ExtMainP2_NOLANG",
                                      "ExtMainP2_TW"};
constexpr SCheckRow kExtMainP2Rows[] = {
    {"%chk_tam", 76444}, {"%chk_roommon", 76540}, {"%chk_extcolimit", 76636}, {"%chk_internal", 76732},
};
constexpr const char* kExtMainP3[] = {"ExtMainP3", "ExtMainP3_M", "ExtMainP3_TW", "ExtMainP3_LMD"};
constexpr SCheckRow kExtMainP3Rows[] = {
    {"%chk_mwextension", 77020}, {"%chk_sltmw", 77116}, {"%chk_bgm", 77788}, {"%chk_fwdselection", 81380},
};
constexpr const char* kExtFeatureP1[] = {"ExtFeatureP1"};
constexpr SCheckRow kExtFeatureP1Rows[] = {
    {"%chk_pickupdeny", 82860}, {"%chk_waitout", 83052}, {"%chk_waitin", 83148},
};
constexpr const char* kExtFeatureP2[] = {"ExtFeatureP2", "ExtFeatureP2_TW"};
// Two rows differ from the plain one-word step. "%chk_busyover" is ticked by 0 rather than 1, and
// "%chk_lock" steps 8 bytes, so its row 2 is at 81604 + 16 = 81620.
constexpr SCheckRow kExtFeatureP2Rows[] = {
    {"%chk_sequrity", 82956},
    {"%chk_remotelock", 84976},
    {"%chk_busyover", 83244, 4, 0, 0, 0},
    {"%chk_lock", 81604, 8},
    {"%chk_deny", 83340},
    {"%chk_ptset", 83436},
};
constexpr const char* kExtFeatureP3[] = {"ExtFeatureP3", "ExtFeatureP3_TW"};
constexpr SCheckRow kExtFeatureP3Rows[] = {{"%chk_hotlineset", 83760, 36}};
constexpr const char* kExtPtP1[] = {"ExtPTP1", "ExtPTLMDP1"};
// Each grid row has a record of 32 bytes holding the eight words side by side: "%chk_outline3" in
// row 2 reads 85700 + 64 = 85764.
constexpr SCheckRow kExtPtP1Rows[] = {
    {"%chk_outline1", 85692, 32}, {"%chk_outline2", 85696, 32}, {"%chk_outline3", 85700, 32},
    {"%chk_outline4", 85704, 32}, {"%chk_outline5", 85708, 32}, {"%chk_outline6", 85712, 32},
    {"%chk_outline7", 85716, 32}, {"%chk_outline8", 85720, 32},
};
constexpr const char* kExtGroup[] = {"ExtGroup", "ExtGroup_M"};
constexpr SCheckRow kExtGroupRows[] = {{"%chk_huntingset", 5408}, {"%chk_pickup", 5616}};
constexpr const char* kCoInOut[] = {"CoInOut"};
// The six tables follow each other at 768 bytes, and each repeat moves on 96 bytes, or 24 rows.
// "%chk_dayring" in row 5 of repeat 2 reads 50408 + 20 + 192 = 50620.
constexpr SCheckRow kCoInOutRows[] = {
    {"%chk_outgoingday", 48104, 4, 0, 96},   {"%chk_outgoingnight", 48872, 4, 0, 96},
    {"%chk_outgoinglunch", 49640, 4, 0, 96}, {"%chk_dayring", 50408, 4, 0, 96},
    {"%chk_nightring", 51176, 4, 0, 96},     {"%chk_lunchring", 51944, 4, 0, 96},
};
constexpr const char* kCoDetail[] = {"CoDetail", "CoDetail_M", "CoDetail_JP", "CoDetail_BR"};
constexpr SCheckRow kCoDetailRows[] = {
    {"%chk_connection", 47724},  {"%chk_localaccess", 55276}, {"%chk_cpcoutgoing", 55340},
    {"%chk_revdetection", 55436}, {"%chk_reject", 55468},
};
constexpr const char* kCoDrd[] = {"CoDRD"};
constexpr SCheckRow kCoDrdRows[] = {
    {"%chk_drd", 55508, 0, 0, 4},
    {"%chk_ringday", 55532, 0, 0, 0, 1, &DrdRing},
    {"%chk_ringnight", 56300, 0, 0, 0, 1, &DrdRing},
    {"%chk_ringlunch", 57068, 0, 0, 0, 1, &DrdRing},
};
constexpr const char* kCoLocalCarrier[] = {"CoLocalCarrier"};
constexpr SCheckRow kCoLocalCarrierRows[] = {{"%chk_ext", 60496, 0, 0, 0, 1, &LocalCarrier}};
constexpr const char* kTrsEmergency[] = {"TrsEmergencyDial"};
constexpr SCheckRow kTrsEmergencyRows[] = {{"%chk_dial", 5616, 0}, {"%chk_ans", 81488, 0}};
constexpr const char* kArsCommon[] = {"ArsCommon"};
constexpr SCheckRow kArsCommonRows[] = {{"%chk_co", 41568, 0, 0, 0, 1, &ArsCo, true}};
constexpr const char* kArsRoutePlan[] = {"ArsRoutePlan", "ArsRoutePlan_JP"};
constexpr SCheckRow kArsRoutePlanRows[] = {{"%chk_billing", 47484, 0, 0, 0, 1, &ArsBilling}};
constexpr const char* kDisaSettings[] = {"DisaSettings", "DisaSettings_LMD"};
constexpr SCheckRow kDisaSettingsRows[] = {{"%chk_disatone", 61752, 0}};
constexpr const char* kDisaPermission[] = {"DisaIncomingPermission"};
// With no placeholder named, whichever check box the page holds takes its place from the grid
// position alone. A row like this must stand last in its group, since it would hide the rows after
// it.
constexpr SCheckRow kDisaPermissionRows[] = {{nullptr, 61652, 0, 0, 0, 1, &DisaPermission}};
constexpr const char* kDoorphoneRinging[] = {"DoorphoneRingingOpeners"};
constexpr SCheckRow kDoorphoneRingingRows[] = {
    {"%chk_dp1day", 78264, 0, 0, 0, 1, &DoorphoneRing},   {"%chk_dp1night", 78648, 0, 0, 0, 1, &DoorphoneRing},
    {"%chk_dp1lunch", 79032, 0, 0, 0, 1, &DoorphoneRing}, {"%chk_dp2day", 78360, 0, 0, 0, 1, &DoorphoneRing},
    {"%chk_dp2night", 78744, 0, 0, 0, 1, &DoorphoneRing}, {"%chk_dp2lunch", 79128, 0, 0, 0, 1, &DoorphoneRing},
    {"%chk_dp3day", 78456, 0, 0, 0, 1, &DoorphoneRing},   {"%chk_dp3night", 78840, 0, 0, 0, 1, &DoorphoneRing},
    {"%chk_dp3lunch", 79224, 0, 0, 0, 1, &DoorphoneRing}, {"%chk_dp4day", 78552, 0, 0, 0, 1, &DoorphoneRing},
    {"%chk_dp4night", 78936, 0, 0, 0, 1, &DoorphoneRing}, {"%chk_dp4lunch", 79320, 0, 0, 0, 1, &DoorphoneRing},
};
constexpr const char* kDoorphoneOthers[] = {"DoorphoneOthers"};
// The places run across the grid: column 3 reads 80588 + 12 = 80600, and the row does not matter.
constexpr SCheckRow kDoorphoneOthersRows[] = {{"%chk_accesscode", 80588, 0, 4}};
constexpr const char* kBvmMain[] = {"BVMMain"};
constexpr SCheckRow kBvmMainRows[] = {{"%chk_message", 77404}};
constexpr const char* kPayTone[] = {"PayTone"};
constexpr SCheckRow kPayToneRows[] = {
    {"%chk_detection", 81144}, {"%chk_flash", 81296},   {"%chk_printing", 81192, 0},
    {"%chk_calllog", 81296, 0}, {"%chk_smdr", 81332, 0}, {"%chk_charge", 81192, 0, 0, 0, 1, &PayCharge},
};
constexpr const char* kCidMain[] = {"CidMain", "CidMain_M", "CidMain_JP"};
constexpr SCheckRow kCidMainRows[] = {
    {"%chk_ciddetection", 80732}, {"%chk_cidwaiting", 81100}, {"%chk_incoming", 80964, 0},
    {"%chk_checksum", 81144, 0},  {"%chk_addition", 80956, 0},
};
constexpr const char* kCidSlt[] = {"CidSLT", "CidSLT_TW"};
constexpr SCheckRow kCidSltRows[] = {{"%chk_accessno", 5828, 0}, {"%chk_calleride", 77980}};
constexpr const char* kCidCallLog[] = {"CidCallLog", "CidCallLog_TW", "CidCallLog_LMD"};
constexpr SCheckRow kCidCallLogRows[] = {{"%chk_logcheck", 80968}};
constexpr const char* kChgMain[] = {"ChgMain"};
constexpr SCheckRow kChgMainRows[] = {{"%chk_chgcalc", 61360}, {"%chk_selectprint", 81192, 0}};
constexpr const char* kChgBudget[] = {"ChgBudget", "ChgBudget_LMD"};
constexpr SCheckRow kChgBudgetRows[] = {{"%chk_budget", 81188}};

// In the order the page names are compared; the first equal name selects its group.
constexpr SCheckGroup kCheckGroups[] = {
    {kSystemMain, kSystemMainRows},         {kTimeService, kTimeServiceRows},
    {kSmdr, kSmdrRows},                     {kSysDetail, kSysDetailRows},
    {kExtMainP1, kExtMainP1Rows},           {kExtMainP2, kExtMainP2Rows},
    {kExtMainP3, kExtMainP3Rows},           {kExtFeatureP1, kExtFeatureP1Rows},
    {kExtFeatureP2, kExtFeatureP2Rows},     {kExtFeatureP3, kExtFeatureP3Rows},
    {kExtPtP1, kExtPtP1Rows},               {kExtGroup, kExtGroupRows},
    {kCoInOut, kCoInOutRows},               {kCoDetail, kCoDetailRows},
    {kCoDrd, kCoDrdRows},                   {kCoLocalCarrier, kCoLocalCarrierRows},
    {kTrsEmergency, kTrsEmergencyRows},     {kArsCommon, kArsCommonRows},
    {kArsRoutePlan, kArsRoutePlanRows},     {kDisaSettings, kDisaSettingsRows},
    {kDisaPermission, kDisaPermissionRows}, {kDoorphoneRinging, kDoorphoneRingingRows},
    {kDoorphoneOthers, kDoorphoneOthersRows}, {kBvmMain, kBvmMainRows},
    {kPayTone, kPayToneRows},               {kCidMain, kCidMainRows},
    {kCidSlt, kCidSltRows},                 {kCidCallLog, kCidCallLogRows},
    {kChgMain, kChgMainRows},               {kChgBudget, kChgBudgetRows},
};

// Returns a pointer into the constant table, or nullptr for a page that has no check boxes listed.
// Names must match in full, so a page variant such as "SysSMDR_M" needs its own entry in the list.
const SCheckGroup* FindCheckGroup(const std::string& pageName) {
  for (const SCheckGroup& group : kCheckGroups) {
    for (const char* page : group.pages) {
      if (pageName == page) return &group;
    }
  }
  return nullptr;
}

bool Matches(const SCheckRow& row, std::string_view placeholder) {
  // Must come before the view is made, because building a string_view from a null pointer is
  // undefined.
  if (row.placeholder == nullptr) return true;
  const std::string_view wanted = row.placeholder;
  // substr cuts to what is there, so a placeholder shorter than the prefix compares unequal
  // instead of failing.
  return row.prefix ? placeholder.substr(0, wanted.size()) == wanted : placeholder == wanted;
}

// The extension table of the image: entry i's number (digits in the word at 3380 + 4i) and
// name (10 bytes at 75392 + 10i).
constexpr long long kExtensionNumbers = 3380;
// The two tables run side by side by entry index but with different steps: entry 2 has its digits
// at 3380 + 8 = 3388 and its name at 75392 + 20 = 75412.
constexpr long long kExtensionNames = 75392;
constexpr int kNameWidth = 10;

}  // namespace

// --- the check-box resolver ---------------------------------------------------------------------

int CClsPrintJob::ResolveCheck(const std::string& pageName, const std::string& placeholder, const CPrintLayoutGrid&,
                               int column, int row) const {
  // Answered before the page is looked up, so this box is ticked even on a page without a group.
  if (placeholder == "%chk_allways") return 1;
  const SCheckGroup* group = FindCheckGroup(pageName);
  if (group == nullptr) return 0;
  const SCheckPlace place{placeholder, column, row, m_nRepeat, m_nRepeat2};
  for (const SCheckRow& r : group->rows) {
    // The first row that matches decides the result; later rows of the group are not tried.
    if (!Matches(r, placeholder)) continue;
    // The factors are widened before they are multiplied, so that a large row or repeat cannot
    // overflow an int.
    const long long offset = r.offset != nullptr
                                 ? r.offset(r, place)
                                 : r.base + static_cast<long long>(r.perRow) * row +
                                       static_cast<long long>(r.perColumn) * column +
                                       static_cast<long long>(r.perRepeat) * m_nRepeat;
    // A hook's "none" has to stop here: Word would read a negative offset as 0, and that would
    // tick a box whose tick is 0.
    if (offset < 0) return 0;
    return Word(offset) == r.tick ? 1 : 0;
  }
  return 0;
}

// Lists one entry per pair of page and row, so a group of three pages and five rows gives 15. The
// offsets are those of row 0, column 0 and repeat 0, whatever the job's own repeats are.
std::vector<CClsPrintJob::SCheckBoxEntry> CClsPrintJob::CheckBoxEntries() {
  std::vector<SCheckBoxEntry> entries;
  for (const SCheckGroup& group : kCheckGroups) {
    for (const char* page : group.pages) {
      for (const SCheckRow& r : group.rows) {
        // The placeholder a cell would hold: "%chk_co" takes its line's digit.
        std::string placeholder = r.placeholder != nullptr ? r.placeholder : "%chk_any";
        // Without a digit the ArsCo hook would see the final "o" and return -1; "%chk_co1" gives
        // 41568 + 4 = 41572.
        if (r.prefix) placeholder += "1";
        const SCheckPlace place{placeholder, 0, 0, 0, 0};
        entries.push_back({page, placeholder, r.offset != nullptr ? r.offset(r, place) : r.base, r.tick});
      }
    }
  }
  return entries;
}

// --- the value resolver --------------------------------------------------------------------------

std::string CClsPrintJob::ResolveValue(const std::string& /*pageName*/, const std::string& placeholder,
                                       CPrintLayoutGrid& /*grid*/, int /*column*/, int /*row*/) const {
  // The result starts as the placeholder itself: whatever page or placeholder the resolver does
  // not know prints as it stands. No page group of value placeholders is known yet.
  return placeholder;
}

std::int32_t CClsPrintJob::Word(long long offset) const {
  // The size is made signed before 4 is taken off: for an image shorter than 4 bytes the limit is
  // negative and every offset is refused, where an unsigned difference would wrap to a huge one.
  if (offset < 0 || offset > static_cast<long long>(m_abData.size()) - 4) return 0;
  const BYTE* p = m_abData.data() + offset;
  // Puts the word together from its bytes, lowest first, so neither the alignment of the offset
  // nor the byte order of the machine matters.
  return static_cast<std::int32_t>(static_cast<DWORD>(p[0]) | static_cast<DWORD>(p[1]) << 8 |
                                   static_cast<DWORD>(p[2]) << 16 | static_cast<DWORD>(p[3]) << 24);
}

// Reads a fixed-width text that ends at its first zero byte or at the full width, so a name of
// exactly 10 characters needs no terminator. A field that does not lie wholly inside the image
// gives an empty string.
std::string CClsPrintJob::DigitString(long long offset, int width) const {
  if (offset < 0 || width <= 0 || offset > static_cast<long long>(m_abData.size()) - width) return {};
  const char* p = reinterpret_cast<const char*>(m_abData.data() + offset);
  std::size_t n = 0;
  while (n < static_cast<std::size_t>(width) && p[n] != 0) ++n;
  return std::string(p, n);
}

// The value is the index into the list. A value outside it gives back the placeholder, so the cell
// prints as written, while a listed number of 0 prints nothing: with {a, 0, b}, value 1 is empty
// and value 3 is the placeholder.
std::string CClsPrintJob::ChoiceText(int value, std::initializer_list<UINT> texts, const std::string& placeholder) const {
  if (value < 0 || static_cast<std::size_t>(value) >= texts.size()) return placeholder;
  const UINT number = texts.begin()[value];
  return number == 0 ? std::string() : AppText(number);
}

std::string CClsPrintJob::ProhibitCell(CPrintLayoutGrid& grid, int column, int row) const {
  // Changes the caller's grid as a side effect, although the method is const. At takes the row
  // first, the reverse of this method's parameters; if it returns null, only the text is given.
  if (SPrintCellLayout* slot = grid.At(row, column)) slot->m_nAlign = 1;
  return AppText(TextNo(10256));
}

bool CClsPrintJob::IsExtensionEntry(int index) const {
  const long long size = static_cast<long long>(m_abData.size());
  // Both the name and the number must lie wholly in the image, and the tables have different
  // steps, so each gets its own limit. Adding 1LL widens the index first, so the largest int does
  // not overflow.
  return index >= 0 && kExtensionNames + static_cast<long long>(kNameWidth) * (index + 1LL) <= size &&
         kExtensionNumbers + 4LL * (index + 1LL) <= size;
}

std::string CClsPrintJob::FormatExtensionCell(int index) const {
  if (!IsExtensionEntry(index)) return {};
  const std::string name = DigitString(kExtensionNames + static_cast<long long>(kNameWidth) * index, kNameWidth);
  const std::string digits = DigitString(kExtensionNumbers + 4LL * index, 4);
  // An entry without digits counts as number 0. Four characters at most are read, so the value
  // always fits the buffer below.
  const int number = std::atoi(digits.c_str());
  char text[32];
  // The number is padded to three places: name "ANNA" with 101 gives "ANNA(101)", and number 7
  // without a name gives two spaces and a 7.
  std::snprintf(text, sizeof text, name.empty() ? "%3d" : "(%3d)", number);
  return name + text;
}

// The index counts from 0 but is shown counting from 1. Going through an integer drops leading
// zeros, so "0101" is shown as "101", and missing digits are shown as "0".
std::string CClsPrintJob::FormatNumberedExtension(int index) const {
  if (!IsExtensionEntry(index)) return {};
  const std::string name = DigitString(kExtensionNames + static_cast<long long>(kNameWidth) * index, kNameWidth);
  // The number as an integer, given as its digits: the texts take it as a text (the DSS console
  // screen shares them with its jack numbers).
  const std::string number = std::to_string(std::atoi(DigitString(kExtensionNumbers + 4LL * index, 4).c_str()));
  const CClsTextTable* texts = AppTexts();
  if (texts == nullptr) return {};
  return name.empty() ? texts->FormatText(TextNo(10984), index + 1, number)
                      : texts->FormatText(TextNo(10983), index + 1, name, number);
}

// The time is five characters: two of hour, two of minute and a half-day mark. "02301" becomes
// hour 2, then 14, then clock 2, and gives text 10346 followed by " 02:30".
std::string CClsPrintJob::FormatTime12(std::string_view time) const {
  // The size is tested first, so that the fixed positions read below exist. A text that is too
  // short or starts with a zero byte gives the same text as ProhibitCell.
  if (time.size() < 5 || time[0] == 0) return AppText(TextNo(10256));
  const auto digits = [](std::string_view two) {
    int v = 0;
    for (char c : two) {
      // Stops at the first character that is not a digit, so "7x" counts as 7 and "xx" as 0.
      if (c < '0' || c > '9') break;
      v = v * 10 + (c - '0');
    }
    return v;
  };
  // Values out of range are brought into it rather than refused: hour 27 becomes 3, and minute 75
  // becomes 59.
  int hour = digits(time.substr(0, 2)) % 24;
  const int minute = std::min(digits(time.substr(2, 2)), 59);
  const bool pm = time[4] == '1';
  if (hour == 12) hour = 0;
  if (pm) hour = (hour + 12) % 24;
  // A 12-hour clock has no hour 0, so both midnight and noon are shown as 12: "12050" goes from 12
  // to 0 and back to " 12:05".
  const int clock = hour % 12 == 0 ? 12 : hour % 12;
  char text[16];
  std::snprintf(text, sizeof text, " %02d:%02d", clock, minute);
  return AppText(time[4] != '0' ? TextNo(10346) : TextNo(10345)) + text;
}
