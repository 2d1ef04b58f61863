// The hardware ids the USB access library knows and the device-interface classes each selects.
// The ids are in the platform's USB form "USB\VID_vvvv&PID_pppp"; the fourth is the PBX's USB
// main unit (the communication library's default) and its class is the driver's.
#pragma once

#include "platform/kernel/Kernel.h"

#include <string>
#include <vector>

constexpr int kUsbIdCount = 4;
extern const char* const kUsbHardwareIds[kUsbIdCount];
extern const GUID kUsbInterfaceGuids[kUsbIdCount];

// 1..4 for an id that is exactly one of the four, else 0.
int ExactHardwareIdKind(const std::string& id);
// 1..4 for an id that begins with one of the four, else 0 (before the table is looked at).
int PrefixHardwareIdKind(const std::string& id);
// The interface classes searched for a kind: its own, or for kind 0 the first two.
std::vector<int> InterfaceKindsOf(int kind);
