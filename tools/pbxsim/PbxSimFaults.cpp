// The simulator's fault plan: which frame or modem command of a kind a configured fault hits.
#include "tools/pbxsim/PbxSimFaults.h"

namespace {

// Counts, for each configured fault, the occurrences it applies to and reports which faults hit
// the current one. The On... calls walk the plan, pass over entries of another group, let Count
// advance the rest and return the kinds that hit as a bit set. Report an occurrence once only,
// since asking again moves the counts. Set replaces the plan and zeroes both the entry counts and
// the total that Fired returns.
enum class EGroup { Outgoing, Incoming, Modem, Restart };

EGroup GroupOf(EPbxSimFault kind) {
  switch (kind) {
    case EPbxSimFault::NoAnswer:
    case EPbxSimFault::ReportCheckError:
    case EPbxSimFault::ReportLengthError:
    case EPbxSimFault::ReportWithLeftover:
    case EPbxSimFault::NoCarrier:
    case EPbxSimFault::RefuseEdit:
    case EPbxSimFault::RefuseRequest:
    case EPbxSimFault::WrongSum:
      return EGroup::Incoming;
    case EPbxSimFault::SlowRestart:
      return EGroup::Restart;
    case EPbxSimFault::ModemError:
    case EPbxSimFault::ModemSilent:
    case EPbxSimFault::DialNoCarrier:
      return EGroup::Modem;
    // A kind without a case above counts on outgoing frames, so a new kind for another group needs
    // its own case.
    default:
      return EGroup::Outgoing;
  }
}

bool Matches(const SPbxSimFault& fault, std::uint8_t frameClass, std::uint8_t command) {
  return (fault.frameClass == PBXSIM_ANY || fault.frameClass == frameClass) &&
         (fault.command == PBXSIM_ANY || fault.command == command);
}

}  // namespace

void CPbxSimFaults::Set(const std::vector<SPbxSimFault>& faults) {
  m_entries.clear();
  for (const SPbxSimFault& fault : faults) m_entries.push_back(SEntry{fault, 0});
  m_fired = 0;
}

std::vector<SPbxSimFault> CPbxSimFaults::Get() const {
  std::vector<SPbxSimFault> faults;
  for (const SEntry& entry : m_entries) faults.push_back(entry.fault);
  return faults;
}

bool CPbxSimFaults::Count(SEntry& entry) {
  ++entry.seen;
  const SPbxSimFault& fault = entry.fault;
  // Hits run from occurrence nth up to, but not including, nth + times: with nth 2 and times 3,
  // occurrences 2, 3 and 4 hit and the fifth does not. With times at 0 or below, the fault keeps
  // hitting from nth on.
  const bool hit = entry.seen >= fault.nth && (fault.times <= 0 || entry.seen < fault.nth + fault.times);
  if (hit) ++m_fired;
  return hit;
}

unsigned CPbxSimFaults::OnOutgoing(std::uint8_t frameClass, std::uint8_t command, int& refuseValue, int* lostValue) {
  unsigned hits = 0;
  for (SEntry& entry : m_entries) {
    if (GroupOf(entry.fault.kind) != EGroup::Outgoing || !Matches(entry.fault, frameClass, command)) continue;
    if (Count(entry)) {
      hits |= PbxSimFaultBit(entry.fault.kind);
      // When several Refuse entries hit the same frame, the last in plan order leaves its value;
      // with no hit the caller's variable stays untouched.
      if (entry.fault.kind == EPbxSimFault::Refuse) refuseValue = entry.fault.value;
      if (entry.fault.kind == EPbxSimFault::LinkLost && lostValue != nullptr) *lostValue = entry.fault.value;
    }
  }
  return hits;
}

unsigned CPbxSimFaults::OnIncoming(std::uint8_t frameClass, std::uint8_t command, int* refuseValue) {
  unsigned hits = 0;
  for (SEntry& entry : m_entries) {
    if (GroupOf(entry.fault.kind) != EGroup::Incoming || !Matches(entry.fault, frameClass, command)) continue;
    if (Count(entry)) {
      hits |= PbxSimFaultBit(entry.fault.kind);
      if ((entry.fault.kind == EPbxSimFault::RefuseEdit || entry.fault.kind == EPbxSimFault::RefuseRequest) &&
          refuseValue != nullptr) {
        *refuseValue = entry.fault.value;
      }
    }
  }
  return hits;
}

unsigned CPbxSimFaults::OnRestart(int& value) {
  unsigned hits = 0;
  for (SEntry& entry : m_entries) {
    if (GroupOf(entry.fault.kind) != EGroup::Restart) continue;
    if (Count(entry)) {
      hits |= PbxSimFaultBit(entry.fault.kind);
      value = entry.fault.value;
    }
  }
  return hits;
}

unsigned CPbxSimFaults::OnModemCommand(bool isDial) {
  unsigned hits = 0;
  for (SEntry& entry : m_entries) {
    if (GroupOf(entry.fault.kind) != EGroup::Modem) continue;
    // Tested before Count, so nth counts dial commands alone: nth 2 means the second dial, however
    // many other commands came between.
    if (entry.fault.kind == EPbxSimFault::DialNoCarrier && !isDial) continue;
    if (Count(entry)) hits |= PbxSimFaultBit(entry.fault.kind);
  }
  return hits;
}
