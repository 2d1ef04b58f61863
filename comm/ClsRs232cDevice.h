// The RS-232C device: the serial-port device unchanged (it requires DSR at open).
#pragma once

#include "comm/ClsDevice.h"

class CClsRs232cDevice : public CClsDevice {
 public:
  explicit CClsRs232cDevice(IDeviceOwner& owner) : CClsDevice(owner, false) {}
};
