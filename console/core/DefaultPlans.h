// The default numbering plans of the models (the file DefPlanExt in the install folder) and the
// numbering rules of the extension numbers that follow from them.
//
// DefPlanExt, little-endian: an int32 N (model groups), then N groups of three 24-byte plan
// records, plans 1, 2 and 3; group g belongs to model/country index g. A record is six int32:
// model index, (unused), first and last default number (jacks 01 and 24), lowest and highest
// available number of the plan.
#pragma once

#include <array>
#include <string>
#include <vector>

struct SPlanRecord {
  int model = 0;
  int unused = 0;
  int firstDefault = 0;
  int lastDefault = 0;
  int lowest = 0;
  int highest = 0;
};
using PlanRecords = std::array<SPlanRecord, 3>;

constexpr int kPlanJacks = 24;
constexpr int kPlanModels = 27;          // model/country indexes 0 to 26
constexpr int kPlanFileDoesNotFit = 0x0F;  // result of a file whose counts or values do not fit

// The plan number in force, clamped to 1 to 3.
int ClampPlan(int plan);

// The file's fixed place: the install folder of the machine-wide settings + "/DefPlanExt";
// empty when no install folder is set.
std::string DefaultPlanPath();

// Reads the three records of `model` from the file at `path`. 0 when read; else the open result
// of the file access (1 empty path, 2 not opened), 3 when the file ends before the model's
// records, kPlanFileDoesNotFit when N or a value does not fit (a count outside 1 to 27, a
// record of another model, ranges out of order or beyond three digits, a default range that is
// not 24 numbers inside the available one).
int ReadDefaultPlans(const std::string& path, int model, PlanRecords& out);

// Jacks 9 to 24 (indexes 8 to 23) renumbered in ascending order: each takes the lowest number
// of the plan's available range that no other jack holds at that moment (its own number counts
// as free, so that renumbering twice changes nothing); with none free a jack keeps its number. `jacks` are the 24 number texts.
void RenumberUpperJacks(std::vector<std::string>& jacks, const SPlanRecord& plan);

// The numbers a jack's cell offers after a load: its own number first, then the available
// numbers that none of jacks 1 to 8 holds, ascending.
std::vector<std::string> OfferedOnLoad(const std::string& own, const std::vector<std::string>& jacks,
                                       const SPlanRecord& plan);
// After a plan change: the jack's default number first, then the available numbers outside
// the default range, ascending.
std::vector<std::string> OfferedAfterPlanChange(int jack, const SPlanRecord& plan);
