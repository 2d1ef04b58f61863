// The simulated USB PBX: descriptors, control and bulk transfers, and the segment road to and
// from the simulator's PBX core.
#include "tools/pbxsim/PbxSimUsb.h"

#include "tools/pbxsim/PbxSim.h"
#include "usb/UsbSegment.h"

#include <algorithm>
#include <cstring>

CPbxSimUsb::CPbxSimUsb(SPbxSimUsbConfig config) : config_(std::move(config)) {
  inEndpoint_ = config_.inFirst ? 0x81 : 0x82;
  outEndpoint_ = config_.inFirst ? 0x02 : 0x01;
  if (config_.inEndpointNumber >= 1 && config_.inEndpointNumber <= 15) {
    inEndpoint_ = static_cast<std::uint8_t>(0x80 | config_.inEndpointNumber);
  }
  if (config_.outEndpointNumber >= 1 && config_.outEndpointNumber <= 15) outEndpoint_ = config_.outEndpointNumber;
}

CPbxSimUsb::~CPbxSimUsb() = default;

std::string CPbxSimUsb::HardwareId() const {
  char id[40];
  std::snprintf(id, sizeof id, "USB\\VID_%04X&PID_%04X", config_.vendorId, config_.productId);
  return id;
}

int CPbxSimUsb::AttachPbx(CPbxSim& sim) {
  sim_ = &sim;
  reassembler_ = std::make_unique<CUsbReassembler>(config_.packetSize);
  return sim.StartUsbUnit([this](const std::uint8_t* d, std::size_t n) { FromPbx(d, n); });
}

PDEVICE_OBJECT CPbxSimUsb::PlugIn(NTSTATUS* startStatus) {
  pdo_ = UsbBusPlugIn(shared_from_this(), startStatus);
  return pdo_;
}

void CPbxSimUsb::Unplug() {
  PDEVICE_OBJECT pdo = pdo_;
  pdo_ = nullptr;
  if (pdo) UsbBusUnplug(pdo);
}

void CPbxSimUsb::FromPbx(const std::uint8_t* data, std::size_t length) {
  const std::size_t p = config_.packetSize;
  const std::size_t count = UsbSegmentCount(length, p);
  SEnded done;
  {
    std::lock_guard<std::mutex> lk(lock_);
    // The message's packets as one chunk: one IN transfer takes as many of them as it holds.
    std::vector<std::uint8_t> packets = std::move(spareChunk_);
    spareChunk_ = {};
    packets.assign(count * p, 0);
    for (std::size_t i = 0; i < count; ++i) UsbBuildSegment(data, length, p, i, packets.data() + i * p);
    inData_.push_back(std::move(packets));
    MatchInLocked(done);
  }
  End(done);
}

void CPbxSimUsb::QueueIn(const std::vector<std::uint8_t>& chunk) {
  SEnded done;
  {
    std::lock_guard<std::mutex> lk(lock_);
    inData_.push_back(chunk);
    MatchInLocked(done);
  }
  End(done);
}

void CPbxSimUsb::MatchInLocked(SEnded& done) {
  while (!pendingIn_.empty() && !inData_.empty()) {
    SUsbTransfer* t = pendingIn_.front();
    pendingIn_.pop_front();
    const bool inFault = (fault_ == EPbxSimUsbFault::StallIn || fault_ == EPbxSimUsbFault::CorruptIn) &&
                         ++faultCount_ == faultNth_;
    if (inFault) ++faultsFired_;
    if (failIn_ > 0 || (inFault && fault_ == EPbxSimUsbFault::StallIn)) {
      if (failIn_ > 0) --failIn_;
      t->actual = 0;
      t->status = USBD_STATUS_STALL_PID;
      transfers_.push_back({t->endpoint, t->length, 0});
      done.Add(t);
      continue;
    }
    std::vector<std::uint8_t>& chunk = inData_.front();
    const std::size_t n = std::min<std::size_t>(chunk.size(), t->length);
    if (n) std::memcpy(t->buffer, chunk.data(), n);
    if (inFault && n) t->buffer[0] ^= 0x01;  // single <-> first, middle <-> last
    t->actual = static_cast<ULONG>(n);
    t->status = USBD_STATUS_SUCCESS;
    if (n == chunk.size()) {
      chunk.clear();
      if (chunk.capacity() > spareChunk_.capacity()) spareChunk_ = std::move(chunk);
      inData_.pop_front();
    } else {
      chunk.erase(chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(n));
    }
    if (!reassembler_) transfers_.push_back({t->endpoint, t->length, t->actual});
    done.Add(t);
  }
}

void CPbxSimUsb::End(const SEnded& done) {
  for (std::size_t i = 0; i < done.count; ++i) done.first[i]->done(done.first[i]);
  for (SUsbTransfer* t : done.more) t->done(t);
}

std::vector<std::uint8_t> CPbxSimUsb::Descriptor(std::uint8_t type, std::uint8_t index, std::uint16_t) const {
  std::vector<std::uint8_t> d;
  const bool hasSerial = !config_.serial.empty();
  const std::uint8_t iConfiguration = config_.configurationName.empty() ? 0 : 4;
  const std::uint8_t iInterface = config_.interfaceName.empty() ? 0 : 5;
  if (type == USB_DEVICE_DESCRIPTOR_TYPE) {
    d = {18, 1, 0x00, 0x02, 0xFF, 0, 0, 64,
         static_cast<std::uint8_t>(config_.vendorId), static_cast<std::uint8_t>(config_.vendorId >> 8),
         static_cast<std::uint8_t>(config_.productId), static_cast<std::uint8_t>(config_.productId >> 8),
         0x00, 0x01, 1, 2, static_cast<std::uint8_t>(hasSerial ? 3 : 0), 1};
  } else if (type == USB_CONFIGURATION_DESCRIPTOR_TYPE) {
    const int endpoints = 2 + config_.extraEndpoints;
    d = {9, 2, 0, 0, 1, 1, iConfiguration, 0x80, 50};
    auto addInterface = [&](std::uint8_t alternate) {
      const std::vector<std::uint8_t> itf = {9, 4, 0, alternate, static_cast<std::uint8_t>(endpoints), 0xFF, 0, 0,
                                             iInterface};
      d.insert(d.end(), itf.begin(), itf.end());
      for (int i = 0; i < config_.extraEndpoints; ++i) {
        const std::vector<std::uint8_t> ep = {7, 5, static_cast<std::uint8_t>(0x83 + i), 3, 8, 0, 10};
        d.insert(d.end(), ep.begin(), ep.end());
      }
      const std::uint8_t lo = static_cast<std::uint8_t>(config_.packetSize);
      const std::uint8_t hi = static_cast<std::uint8_t>(config_.packetSize >> 8);
      const std::vector<std::uint8_t> ep1 = {7, 5, config_.inFirst ? inEndpoint_ : outEndpoint_, 2, lo, hi, 0};
      const std::vector<std::uint8_t> ep2 = {7, 5, config_.inFirst ? outEndpoint_ : inEndpoint_, 2, lo, hi, 0};
      d.insert(d.end(), ep1.begin(), ep1.end());
      d.insert(d.end(), ep2.begin(), ep2.end());
    };
    addInterface(0);
    for (int i = 0; i < config_.extraInterfaceDescriptors; ++i) addInterface(static_cast<std::uint8_t>(i + 1));
    d[2] = static_cast<std::uint8_t>(d.size());
    d[3] = static_cast<std::uint8_t>(d.size() >> 8);
  } else if (type == USB_STRING_DESCRIPTOR_TYPE) {
    if (index == 0) return {4, 3, 0x09, 0x04};
    if (index == 2 && !config_.rawString.empty()) return config_.rawString;
    const std::string* text = nullptr;
    if (index == 1) text = &config_.manufacturer;
    if (index == 2) text = &config_.product;
    if (index == 3 && hasSerial) text = &config_.serial;
    if (index == 4 && iConfiguration) text = &config_.configurationName;
    if (index == 5 && iInterface) text = &config_.interfaceName;
    if (!text) return {};
    d = {static_cast<std::uint8_t>(2 + 2 * text->size()), 3};
    for (char c : *text) {
      d.push_back(static_cast<std::uint8_t>(c));
      d.push_back(0);
    }
  }
  return d;
}

void CPbxSimUsb::Control(SUsbTransfer* t) {
  const std::uint8_t type = t->setup[3];
  const std::uint8_t index = t->setup[2];
  if (t->setup[1] == 6 && type == USB_STRING_DESCRIPTOR_TYPE && index != 0 && index == config_.silentStringIndex) {
    std::lock_guard<std::mutex> lk(lock_);
    silent_.push_back(t);
    return;
  }
  const std::vector<std::uint8_t> d = t->setup[1] == 6 ? Descriptor(type, index, 0) : std::vector<std::uint8_t>();
  if (d.empty()) {
    t->actual = 0;
    t->status = USBD_STATUS_STALL_PID;
  } else {
    const std::size_t n = std::min<std::size_t>(d.size(), t->length);
    std::memcpy(t->buffer, d.data(), n);
    t->actual = static_cast<ULONG>(n);
    t->status = USBD_STATUS_SUCCESS;
  }
  t->done(t);
}

void CPbxSimUsb::Submit(SUsbTransfer* t) {
  if (t->endpoint == 0) return Control(t);
  if (t->endpoint & 0x80) {
    SEnded done;
    {
      std::lock_guard<std::mutex> lk(lock_);
      pendingIn_.push_back(t);
      MatchInLocked(done);
    }
    return End(done);
  }
  // OUT: taken at once; bound to the PBX, the bytes are packets of the segment road. The
  // messages are delivered outside the lock; their buffers are this thread's own, kept for its
  // next writes.
  thread_local std::vector<std::vector<std::uint8_t>> messages;
  std::size_t delivered = 0;
  {
    std::lock_guard<std::mutex> lk(lock_);
    if (fault_ == EPbxSimUsbFault::HoldOut && ++faultCount_ >= faultNth_) {
      // Never taken: the transfer waits until it is cancelled.
      if (faultCount_ == faultNth_) ++faultsFired_;
      silent_.push_back(t);
      return;
    }
    if (fault_ == EPbxSimUsbFault::StallOut && ++faultCount_ == faultNth_) {
      ++faultsFired_;
      transfers_.push_back({t->endpoint, t->length, 0});
      t->actual = 0;
      t->status = USBD_STATUS_STALL_PID;
    } else if (!reassembler_) {
      // Kept for the tests of a bare device only: bound to the PBX the record would grow for as
      // long as the unit serves.
      outBytes_.insert(outBytes_.end(), t->buffer, t->buffer + t->length);
      transfers_.push_back({t->endpoint, t->length, t->length});
      t->actual = t->length;
      t->status = USBD_STATUS_SUCCESS;
    } else {
      // Whole packets are taken from the transfer itself; a part of one waits for the rest.
      const std::uint8_t* bytes = t->buffer;
      std::size_t size = t->length;
      if (!outPartial_.empty()) {
        outPartial_.insert(outPartial_.end(), t->buffer, t->buffer + t->length);
        bytes = outPartial_.data();
        size = outPartial_.size();
      }
      const std::size_t p = config_.packetSize;
      std::size_t at = 0;
      for (; at + p <= size; at += p) {
        reassembler_->Take(bytes + at, [&](const std::uint8_t* d, std::size_t n, int error) {
          if (error != 0 || n == 0) return;
          if (delivered == messages.size()) messages.emplace_back();
          messages[delivered++].assign(d, d + n);
        });
      }
      if (bytes == outPartial_.data()) {
        outPartial_.erase(outPartial_.begin(), outPartial_.begin() + static_cast<std::ptrdiff_t>(at));
      } else {
        outPartial_.assign(bytes + at, bytes + size);
      }
      t->actual = t->length;
      t->status = USBD_STATUS_SUCCESS;
    }
  }
  for (std::size_t i = 0; i < delivered; ++i) sim_->UsbDeliver(messages[i].data(), messages[i].size());
  t->done(t);
}

void CPbxSimUsb::Cancel(SUsbTransfer* t) {
  bool found = false;
  {
    std::lock_guard<std::mutex> lk(lock_);
    auto it = std::find(pendingIn_.begin(), pendingIn_.end(), t);
    if (it != pendingIn_.end()) {
      pendingIn_.erase(it);
      found = true;
    }
    auto s = std::find(silent_.begin(), silent_.end(), t);
    if (s != silent_.end()) {
      silent_.erase(s);
      found = true;
    }
  }
  if (!found) return;
  t->actual = 0;
  t->status = USBD_STATUS_CANCELED;
  t->done(t);
}

USBD_STATUS CPbxSimUsb::SetConfiguration(BYTE value) {
  std::lock_guard<std::mutex> lk(lock_);
  configuration_ = value;
  return USBD_STATUS_SUCCESS;
}

ULONG CPbxSimUsb::MaxTransferSize(BYTE, ULONG asked) {
  return config_.maxTransferSize ? config_.maxTransferSize : asked;
}

USBD_STATUS CPbxSimUsb::ResetEndpoint(BYTE) {
  std::lock_guard<std::mutex> lk(lock_);
  ++resetPipes_;
  return USBD_STATUS_SUCCESS;
}

ULONG CPbxSimUsb::PortStatus() {
  std::lock_guard<std::mutex> lk(lock_);
  return config_.portStatus;
}

USBD_STATUS CPbxSimUsb::ResetPort() {
  std::lock_guard<std::mutex> lk(lock_);
  ++resetPorts_;
  if (config_.portStatus & USBD_PORT_CONNECTED) config_.portStatus |= USBD_PORT_ENABLED;
  return USBD_STATUS_SUCCESS;
}

void CPbxSimUsb::FailNextIn() {
  std::lock_guard<std::mutex> lk(lock_);
  ++failIn_;
}

void CPbxSimUsb::SetFault(EPbxSimUsbFault kind, int nth) {
  std::lock_guard<std::mutex> lk(lock_);
  fault_ = kind;
  faultNth_ = nth;
  faultCount_ = 0;
  faultsFired_ = 0;
}

int CPbxSimUsb::FaultsFired() const {
  std::lock_guard<std::mutex> lk(lock_);
  return faultsFired_;
}

void CPbxSimUsb::SetPortStatus(std::uint32_t status) {
  std::lock_guard<std::mutex> lk(lock_);
  config_.portStatus = status;
}

std::vector<std::uint8_t> CPbxSimUsb::OutBytes() const {
  std::lock_guard<std::mutex> lk(lock_);
  return outBytes_;
}

std::vector<SPbxSimUsbTransfer> CPbxSimUsb::Transfers() const {
  std::lock_guard<std::mutex> lk(lock_);
  return transfers_;
}

int CPbxSimUsb::ResetPipeCount() const {
  std::lock_guard<std::mutex> lk(lock_);
  return resetPipes_;
}

int CPbxSimUsb::ResetPortCount() const {
  std::lock_guard<std::mutex> lk(lock_);
  return resetPorts_;
}

int CPbxSimUsb::PendingTransfers() const {
  std::lock_guard<std::mutex> lk(lock_);
  return static_cast<int>(pendingIn_.size() + silent_.size());
}
