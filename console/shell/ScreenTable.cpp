// The screen table. Sizes are the frames' default sizes before scaling; the few that vary by
// model or data version say so in ScreenDesignSize, beside the table.
#include "console/shell/ScreenTable.h"

#include <algorithm>

#include "console/core/ClsTextTable.h"

namespace {

// Keeps one constant row per window or screen, sorted by id, and answers three questions about it:
// all rows, the row of one id, and the size a row gets for a given model and data version. The
// order is the shared rule: the lookup is a binary search, so two compile-time checks guard order
// and row count before any code can use the table. A caller normally finds its row first and then
// passes it on for its size. Rows 1, 2 and 1101 hold a null class name and zero texts, so a row
// that exists does not imply a class that can be created from it.
constexpr SScreenRow kRows[] = {
    {1, "ID_MAIN_FRAME", nullptr, 0, 0, 0, 0},
    {2, "ID_SYSTEMMENU_BAR", nullptr, 0, 0, 0, 0},
    {101, "ID_VIEW_SYS_DATETIME", "CViewSysDateTime", TextNo(10026), TextNo(10266), 482, 168},
    {102, "ID_VIEW_SYS_MAIN", "CViewSysMain", TextNo(10026), TextNo(10272), 476, 469},
    {103, "ID_VIEW_SYS_NUMBERING", "CViewSysNumberingPlan", TextNo(10026), TextNo(10304), 573, 537},
    {104, "ID_VIEW_SYS_TIMESERVICE", "CViewSysTimeService", TextNo(10026), TextNo(10332), 723, 371},
    {105, "ID_VIEW_SYS_ACCOUNT", "CViewSysAccountCodes", TextNo(10026), TextNo(10374), 498, 300},
    {106, "ID_VIEW_SYS_TIMERS", "CViewSysTimers", TextNo(10026), TextNo(10376), 675, 466},
    {107, "ID_VIEW_SYS_SMDR", "CViewSysSMDR", TextNo(10026), TextNo(10470), 591, 360},
    {108, "ID_VIEW_SYS_CARRIER", "CViewSysCarrier", TextNo(10026), TextNo(10529), 482, 312},
    {109, "ID_VIEW_SYS_AUTOMATIC", "CViewSysAutomatic", TextNo(10026), TextNo(10531), 570, 309},
    {110, "ID_VIEW_SYS_P5520", "CViewSysP5520", TextNo(10026), TextNo(10533), 574, 301},
    {111, "ID_VIEW_SYS_DETAIL", "CViewSysDetail", TextNo(10026), TextNo(10540), 806, 533},
    {201, "ID_VIEW_EXT_MAIN", "CViewExtMain", TextNo(10038), TextNo(10601), 706, 331},
    {202, "ID_VIEW_EXT_FEATURE", "CViewExtFeature", TextNo(10038), TextNo(10694), 812, 333},
    {203, "ID_VIEW_EXT_PTPERSONAL", "CViewExtPTPersonal", TextNo(10038), TextNo(10792), 645, 318},
    {204, "ID_VIEW_EXT_FLEXIBLE", "CViewExtFlexible", TextNo(10038), TextNo(10852), 825, 547},
    {205, "ID_VIEW_EXT_DSS", "CViewExtDSS", TextNo(10038), TextNo(10970), 818, 565},
    {206, "ID_VIEW_EXT_GROUP", "CViewExtGroup", TextNo(10038), TextNo(11053), 482, 506},
    {301, "ID_VIEW_CO_LINEMODE", "CViewCoLineMode", TextNo(10045), TextNo(11066), 800, 212},
    {302, "ID_VIEW_CO_INCOMING", "CViewCOIncoming", TextNo(10045), TextNo(11085), 730, 334},
    {303, "ID_VIEW_CO_DETAIL", "CViewCODetail", TextNo(10045), TextNo(11112), 814, 319},
    {304, "ID_VIEW_CO_DRD", "CViewCODRD", TextNo(10045), TextNo(11231), 482, 449},
    {305, "ID_VIEW_CO_LOCAL", "CViewCOLocalCarrier", TextNo(10045), TextNo(11255), 525, 508},
    {401, "ID_VIEW_SPEEDDIAL", "CViewSpeedDial", TextNo(10051), TextNo(11274), 604, 573},
    {501, "ID_VIEW_TRS_CLASS", "CViewTRSClass", TextNo(10053), TextNo(11301), 485, 271},
    {502, "ID_VIEW_TRS_DENIEDCODE", "CViewTRSDeniedCode", TextNo(10053), TextNo(11310), 481, 497},
    {503, "ID_VIEW_TRS_EXCEPTIONCODE", "CViewTRSExceptionCode", TextNo(10053), TextNo(11314), 606, 499},
    {504, "ID_VIEW_TRS_EMERGENCY", "CViewTRSEmergency", TextNo(10053), TextNo(11321), 586, 324},
    {601, "ID_VIEW_ARS_COMMON", "CViewARSCommon", TextNo(10058), TextNo(11338), 479, 269},
    {602, "ID_VIEW_ARS_ROUTEPLAN", "CViewARSRoutePlan", TextNo(10058), TextNo(11349), 742, 505},
    {603, "ID_VIEW_ARS_ITEMISED", "CViewARSItemisedBill", TextNo(10058), TextNo(11371), 483, 270},
    {701, "ID_VIEW_DISA_AUTO", "CViewDISAAutoAttendant", TextNo(10062), TextNo(11377), 544, 542},
    {702, "ID_VIEW_DISA_SETTING", "CViewDISASettings", TextNo(10062), TextNo(11419), 825, 468},
    {703, "ID_VIEW_DISA_INCOMING", "CViewDISAIncoming", TextNo(10062), TextNo(11499), 481, 252},
    {801, "ID_VIEW_UCD", "CViewUCD", TextNo(10066), TextNo(11503), 477, 464},
    {901, "ID_VIEW_DOOR_RINGING", "CViewDoorRing", TextNo(10068), TextNo(11543), 534, 315},
    {902, "ID_VIEW_DOOR_OPTIONS", "CViewDoorOthers", TextNo(10068), TextNo(11555), 548, 250},
    {1001, "ID_VIEW_BV_MAIN", "CViewBVMain", TextNo(10071), TextNo(11585), 492, 287},
    {1002, "ID_VIEW_BV_OTHERS", "CViewBVOthers", TextNo(10071), TextNo(11595), 477, 347},
    {1101, "ID_VIEW_PAYTONE", nullptr, 0, 0, 789, 451},
    {1201, "ID_VIEW_CID_MAIN", "CViewCIDMain", TextNo(10076), TextNo(11636), 512, 480},
    {1202, "ID_VIEW_CID_SLT", "CViewCIDForSLT", TextNo(10076), TextNo(11679), 802, 354},
    {1203, "ID_VIEW_CID_CALLLOG", "CViewCIDCallLog", TextNo(10076), TextNo(11716), 678, 307},
    {1301, "ID_VIEW_SMS", "CViewSMS", TextNo(10080), TextNo(11736), 654, 352},
    {1401, "ID_VIEW_CHARGE_MAIN", "CViewChargeMain", TextNo(10082), TextNo(11757), 606, 275},
    {1402, "ID_VIEW_CHARGE_TIME", "CViewChargeTime", TextNo(10082), TextNo(11772), 748, 414},
    {1403, "ID_VIEW_CHARGE_CHARGE", "CViewChargeCharge", TextNo(10082), TextNo(11859), 567, 597},
    {1404, "ID_VIEW_CHARGE_BUDGET", "CViewChargeBudget", TextNo(10082), TextNo(11904), 556, 300},
};

// Compares each row with the one before it, at compile time, so a misplaced row stops the build
// instead of making lookups miss at run time.
constexpr bool Ascending() {
  for (std::size_t i = 1; i < std::size(kRows); ++i) {
    // Equal ids fail too: with a duplicate, the search would stop at the first of the two and the
    // second could not be reached by id.
    if (kRows[i - 1].id >= kRows[i].id) return false;
  }
  return true;
}
static_assert(Ascending(), "screen rows must stay in ascending id order (lookups search them)");
// A row added or removed must change this number as well. The 47 include 1101, which has a size
// but no class name.
static_assert(std::size(kRows) == 49, "47 screen ids and two window ids");

}  // namespace

// The span views the static table itself, so it stays valid for the whole run; whoever walks it
// also meets the rows with null class names.
std::span<const SScreenRow> ScreenRows() { return kRows; }

const SScreenRow* FindScreenRow(int id) {
  // Gives the first row whose id is not below the one asked for, which need not be a match: 112
  // lands on row 201.
  const auto* it = std::lower_bound(std::begin(kRows), std::end(kRows), id,
                                    [](const SScreenRow& r, int v) { return r.id < v; });
  // The end test must come first, since an id above the last one, such as 1405, leaves nothing to
  // dereference. A gap like 112 fails the id comparison and gives null.
  return it != std::end(kRows) && it->id == id ? it : nullptr;
}

// Starts from a copy of the row's size and replaces a single dimension where a case applies. The
// row is a reference, so a null result of FindScreenRow has to be ruled out before the call.
SIZE ScreenDesignSize(const SScreenRow& row, int model, int dataMajor) {
  SIZE s{row.width, row.height};
  switch (row.id) {
    case 102:
      // Model 14 gets 476 x 206 here, the others 476 x 469.
      if (model == 14) s.cy = 206;
      break;
    case 103:
      // The one case that changes the width: 693 instead of 573, with the height left at 537.
      if (model == 2 || model == 23) s.cx = 693;
      break;
    case 106:
      if (model == 1) s.cy = 371;
      break;
    case 111:
      // Depends on the data version and not on the model: major version 1 keeps 533, 2 and every
      // later one give 597.
      if (dataMajor >= 2) s.cy = 597;
      break;
    case 1201:
      // The two tests exclude each other, so their order does not matter; a model matching neither
      // keeps 480.
      if (model == 1) s.cy = 610;
      if (model == 14) s.cy = 558;
      break;
    // All other ids keep the table's size, which for rows 1 and 2 is 0 x 0.
    default:
      break;
  }
  return s;
}
