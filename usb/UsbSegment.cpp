// The USB message segmentation: building segments and reassembling them.
#include "usb/UsbSegment.h"

#include <cstring>

namespace {

std::size_t SingleCapacity(std::size_t p) { return p > 1 + UsbLengthBytes(p) ? p - 1 - UsbLengthBytes(p) : 0; }
std::size_t FirstCapacity(std::size_t p) { return p > 3 + UsbLengthBytes(p) ? p - 3 - UsbLengthBytes(p) : 0; }

}  // namespace

std::size_t UsbSegmentCount(std::size_t length, std::size_t p) {
  const std::size_t single = SingleCapacity(p);
  const std::size_t first = FirstCapacity(p);
  if (first == 0) return 0;
  if (length <= single) return 1;
  return (length - first - 1) / single + 2;
}

void UsbBuildSegment(const std::uint8_t* message, std::size_t length, std::size_t p, std::size_t index,
                     std::uint8_t* out) {
  std::memset(out, 0, p);
  const std::size_t h = UsbLengthBytes(p);
  const std::size_t single = SingleCapacity(p);
  const std::size_t first = FirstCapacity(p);
  const std::size_t count = UsbSegmentCount(length, p);
  std::uint8_t type;
  std::size_t offset;
  std::size_t n;
  if (count == 1) {
    type = USBSEG_SINGLE;
    offset = 0;
    n = length;
  } else if (index == 0) {
    type = USBSEG_FIRST;
    offset = 0;
    n = first;
  } else {
    type = index + 1 == count ? USBSEG_LAST : USBSEG_MIDDLE;
    offset = first + (index - 1) * single;
    n = type == USBSEG_LAST ? length - offset : single;
  }
  out[0] = type;
  std::size_t at = 1;
  if (h == 2) out[at++] = static_cast<std::uint8_t>(n >> 8);
  out[at++] = static_cast<std::uint8_t>(n);
  if (type == USBSEG_FIRST) {
    out[at++] = static_cast<std::uint8_t>(length >> 8);
    out[at++] = static_cast<std::uint8_t>(length);
  }
  if (n) std::memcpy(out + at, message + offset, n);
}

CUsbReassembler::CUsbReassembler(std::size_t packetSize)
    : packet_(packetSize), h_(UsbLengthBytes(packetSize)), buffer_(kUsbMaxMessageLength) {}

SUsbDelivery CUsbReassembler::Refuse(int code) {
  // The partial message is dropped; the next segment of any type starts afresh.
  previous_ = USBSEG_NONE;
  messageLength_ = 0;
  accumulated_ = 0;
  return {true, nullptr, 0, code};
}

SUsbDelivery CUsbReassembler::Next(const std::uint8_t* packet) {
  const std::uint8_t type = packet[0] & 0x03;
  const std::size_t n = h_ == 2 ? (static_cast<std::size_t>(packet[1]) << 8 | packet[2]) : packet[1];
  const std::uint8_t before = previous_;
  previous_ = type;
  const std::uint8_t* data = packet + 1 + h_;
  switch (type) {
    case USBSEG_SINGLE:
      if (before == USBSEG_FIRST) return Refuse(USBSEG_ERR_SINGLE_AFTER_FIRST);
      if (before == USBSEG_MIDDLE) return Refuse(USBSEG_ERR_SINGLE_AFTER_MIDDLE);
      if (n > SingleCapacity(packet_)) return Refuse(USBSEG_ERR_LENGTH);
      messageLength_ = accumulated_ = n;
      return {true, data, n, 0};
    case USBSEG_FIRST: {
      if (before == USBSEG_FIRST) return Refuse(USBSEG_ERR_FIRST_AFTER_FIRST);
      if (before == USBSEG_MIDDLE) return Refuse(USBSEG_ERR_FIRST_AFTER_MIDDLE);
      const std::size_t total = static_cast<std::size_t>(data[0]) << 8 | data[1];
      if (n > FirstCapacity(packet_) || total > kUsbMaxMessageLength || n > total) {
        return Refuse(USBSEG_ERR_LENGTH);
      }
      messageLength_ = total;
      std::memcpy(buffer_.data(), data + 2, n);
      accumulated_ = n;
      return {};
    }
    case USBSEG_MIDDLE:
      if (before == USBSEG_SINGLE) return Refuse(USBSEG_ERR_MIDDLE_AFTER_SINGLE);
      if (before == USBSEG_LAST) return Refuse(USBSEG_ERR_MIDDLE_AFTER_LAST);
      if (n > SingleCapacity(packet_) || accumulated_ + n > messageLength_) return Refuse(USBSEG_ERR_LENGTH);
      std::memcpy(buffer_.data() + accumulated_, data, n);
      accumulated_ += n;
      return {};
    default:  // last
      if (before == USBSEG_SINGLE) return Refuse(USBSEG_ERR_LAST_AFTER_SINGLE);
      if (before == USBSEG_LAST) return Refuse(USBSEG_ERR_LAST_AFTER_LAST);
      if (n > SingleCapacity(packet_) || accumulated_ + n != messageLength_) return Refuse(USBSEG_ERR_LENGTH);
      std::memcpy(buffer_.data() + accumulated_, data, n);
      accumulated_ += n;
      return {true, buffer_.data(), accumulated_, 0};
  }
}
