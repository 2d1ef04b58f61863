// The simulated USB PBX: a USB device on the kernel stand-in's bus (UsbBus.h) with the main
// unit's descriptors and two bulk pipes. Bound to a CPbxSim it is the PBX's USB main unit: the
// segments from the host are reassembled into frames for the simulator, and the simulator's
// frames go back as segments on the IN pipe, so the USB PBX speaks what the serial one speaks.
// Unbound it is a bare device for driver tests: OUT transfers are recorded and IN data is what
// the test queues.
//
// Bound to a CPbxSim, each of the PBX's messages ends one IN transfer (as a device that ends a
// transfer after each message): a read of several packets takes the whole message at once.
//
// Use:
//   SPbxSimUsbConfig uc;                       // main unit ids, packet size 64, serial "0001"
//   auto unit = std::make_shared<CPbxSimUsb>(uc);
//   unit->AttachPbx(sim);                      // sim: a CPbxSim, not yet started
//   PDEVICE_OBJECT pdo = unit->PlugIn();       // the driver starts it
//   ...
//   unit->Unplug();
#pragma once

#include "platform/kernel/UsbBus.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class CPbxSim;
class CUsbReassembler;

struct SPbxSimUsbConfig {
  std::uint16_t vendorId = 0x0A5A;
  std::uint16_t productId = 0x0420;
  std::string manufacturer = "Orvanta";
  std::string product = "VR-LMD420";
  std::string serial = "0001";          // empty: the device has no serial-number string
  std::string configurationName;         // empty: no configuration string
  std::string interfaceName;             // empty: no interface string
  std::uint16_t packetSize = 64;         // of both bulk pipes
  std::uint32_t maxTransferSize = 0;     // 0: what the driver asks for
  int silentStringIndex = 0;             // a string read of this index is never answered
  std::vector<std::uint8_t> rawString;   // answered instead of the product string when not empty
  int extraEndpoints = 0;                // interrupt endpoints before the bulk ones (1 = EP 0x83)
  int extraInterfaceDescriptors = 0;     // alternate settings beyond bNumInterfaces
  bool inFirst = false;                  // endpoint 1 is the IN pipe (0x81) and 2 the OUT (0x02)
  std::uint8_t inEndpointNumber = 0;     // 1..15: the IN endpoint's number instead (its place stays)
  std::uint8_t outEndpointNumber = 0;    // 1..15: the OUT endpoint's number instead
  std::uint32_t portStatus = USBD_PORT_ENABLED | USBD_PORT_CONNECTED;
  std::string instance = "1";            // instance id among the devices plugged in
};

// Faults of the bulk pipes, counted per direction from the moment they are set.
enum class EPbxSimUsbFault : std::uint8_t {
  None,
  StallIn,    // the nth IN transfer ends with a stall (its data stays queued)
  StallOut,   // the nth OUT transfer ends with a stall (its data is not taken)
  CorruptIn,  // the nth IN transfer's first packet has its segment type changed
  HoldOut,    // the unit stops answering: the nth OUT transfer and all after it are never taken
};

// One bulk transfer as the device saw it.
struct SPbxSimUsbTransfer {
  std::uint8_t endpoint = 0;
  std::uint32_t asked = 0;
  std::uint32_t actual = 0;
};

class CPbxSimUsb : public IUsbBusDevice, public std::enable_shared_from_this<CPbxSimUsb> {
 public:
  explicit CPbxSimUsb(SPbxSimUsbConfig config = {});
  ~CPbxSimUsb() override;

  // Binds the simulator (before PlugIn): it is started on its USB unit here, and must be stopped
  // before this device goes.
  int AttachPbx(CPbxSim& sim);
  PDEVICE_OBJECT PlugIn(NTSTATUS* startStatus = nullptr);
  void Unplug();
  PDEVICE_OBJECT Pdo() const { return pdo_; }

  // Unbound device: IN data, each chunk ending one IN transfer (a chunk shorter than the
  // transfer is a short packet); the OUT bytes received and the transfers seen.
  void QueueIn(const std::vector<std::uint8_t>& chunk);
  std::vector<std::uint8_t> OutBytes() const;
  std::vector<SPbxSimUsbTransfer> Transfers() const;
  int ResetPipeCount() const;
  int ResetPortCount() const;
  int PendingTransfers() const;
  void SetPortStatus(std::uint32_t status);
  // The next IN transfer that data would end fails with a stall instead (the data stays queued).
  void FailNextIn();
  // One fault at the nth transfer of its direction (counted from now); FaultsFired counts hits.
  void SetFault(EPbxSimUsbFault kind, int nth);
  int FaultsFired() const;

  const SPbxSimUsbConfig& Config() const { return config_; }

  // IUsbBusDevice
  std::string HardwareId() const override;
  std::string InstanceId() const override { return config_.instance; }
  void Submit(SUsbTransfer* transfer) override;
  void Cancel(SUsbTransfer* transfer) override;
  USBD_STATUS SetConfiguration(BYTE value) override;
  ULONG MaxTransferSize(BYTE endpoint, ULONG asked) override;
  USBD_STATUS ResetEndpoint(BYTE endpoint) override;
  ULONG PortStatus() override;
  USBD_STATUS ResetPort() override;

 private:
  std::vector<std::uint8_t> Descriptor(std::uint8_t type, std::uint8_t index, std::uint16_t language) const;
  void Control(SUsbTransfer* t);
  // The transfers that a match finished, to be ended outside the lock (mostly one: kept inline).
  struct SEnded {
    SUsbTransfer* first[4] = {};
    std::size_t count = 0;
    std::vector<SUsbTransfer*> more;
    void Add(SUsbTransfer* t) {
      if (count < 4) first[count++] = t;
      else more.push_back(t);
    }
  };
  // Moves queued IN data into pending IN transfers; the finished ones go into `done`.
  void MatchInLocked(SEnded& done);
  void End(const SEnded& done);
  void FromPbx(const std::uint8_t* data, std::size_t length);

  SPbxSimUsbConfig config_;
  std::uint8_t inEndpoint_;
  std::uint8_t outEndpoint_;
  mutable std::mutex lock_;
  std::deque<SUsbTransfer*> pendingIn_;
  std::vector<SUsbTransfer*> silent_;  // control transfers never answered, OUT transfers held
  std::deque<std::vector<std::uint8_t>> inData_;
  std::vector<std::uint8_t> spareChunk_;  // the buffer of a chunk taken whole, for the next message
  std::vector<std::uint8_t> outBytes_;
  std::vector<std::uint8_t> outPartial_;
  std::vector<SPbxSimUsbTransfer> transfers_;
  int resetPipes_ = 0;
  int resetPorts_ = 0;
  int failIn_ = 0;
  EPbxSimUsbFault fault_ = EPbxSimUsbFault::None;
  int faultNth_ = 0;
  int faultCount_ = 0;
  int faultsFired_ = 0;
  std::uint8_t configuration_ = 0;
  CPbxSim* sim_ = nullptr;
  std::unique_ptr<CUsbReassembler> reassembler_;
  PDEVICE_OBJECT pdo_ = nullptr;
};
