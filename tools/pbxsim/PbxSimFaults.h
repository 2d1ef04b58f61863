// The simulator's fault plan: which frame or modem command of a kind a configured fault hits.
#pragma once

#include "tools/pbxsim/PbxSim.h"

#include <cstdint>
#include <vector>

// Bit of a fault kind in the sets that the On... calls return.
constexpr unsigned PbxSimFaultBit(EPbxSimFault kind) { return 1u << static_cast<unsigned>(kind); }

class CPbxSimFaults {
 public:
  void Set(const std::vector<SPbxSimFault>& faults);  // the counts start again
  std::vector<SPbxSimFault> Get() const;

  // Each fault counts the occurrences that match its class and command (PBXSIM_ANY matches
  // every one) within its own group: the PBX's frames going out, the console's frames coming
  // in, the modem's command lines. The result is the set of the kinds that hit this occurrence;
  // `refuseValue` takes the status byte of a Refuse (going out) or RefuseEdit or RefuseRequest
  // (coming in) fault that hits, `lostValue` that of a LinkLost fault.
  unsigned OnOutgoing(std::uint8_t frameClass, std::uint8_t command, int& refuseValue, int* lostValue = nullptr);
  unsigned OnIncoming(std::uint8_t frameClass, std::uint8_t command, int* refuseValue = nullptr);
  unsigned OnModemCommand(bool isDial);
  // A restart of the PBX; `value` takes the value of a SlowRestart fault that hits.
  unsigned OnRestart(int& value);

  int Fired() const { return m_fired; }

 private:
  struct SEntry {
    SPbxSimFault fault;
    int seen = 0;
  };
  bool Count(SEntry& entry);

  std::vector<SEntry> m_entries;
  int m_fired = 0;
};
