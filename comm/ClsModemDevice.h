// The modem device: the serial-port device without the DSR check at open; received bytes are
// modem texts during the modem dialogue and the line is searched for "NO CARRIER" and "ERROR".
#pragma once

#include "comm/ClsDevice.h"

class CClsModemDevice : public CClsDevice {
 public:
  explicit CClsModemDevice(IDeviceOwner& owner) : CClsDevice(owner, true) {}
};
