// The USB message segmentation: every message between PC and PBX travels as a run of fixed-size
// packets of one maximum packet P of the bulk pipe each.
//
// Segment layout (multi-byte numbers big-endian; H = 1 when P <= 256, else 2):
//   byte 0         type in bits 0-1: 0 single, 1 first, 2 middle, 3 last (other bits 0, ignored)
//   bytes 1..H     data length of this packet
//   first only     2 bytes: the whole message length
//   then           the data, zero padding up to P
// Capacities: single, middle and last carry P - 1 - H bytes, the first P - 3 - H. Messages are
// 1 to 20480 bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

constexpr std::size_t kUsbMaxMessageLength = 20480;

enum EUsbSegmentType : std::uint8_t { USBSEG_SINGLE = 0, USBSEG_FIRST = 1, USBSEG_MIDDLE = 2, USBSEG_LAST = 3,
                                      USBSEG_NONE = 9 };

// Receive errors of the reassembly (the callback's error codes).
enum EUsbSegmentError : int {
  USBSEG_ERR_LENGTH = 9,  // lengths that do not add up, or data beyond the packet or the message
  USBSEG_ERR_SINGLE_AFTER_FIRST = 101, USBSEG_ERR_SINGLE_AFTER_MIDDLE = 102,
  USBSEG_ERR_FIRST_AFTER_FIRST = 111, USBSEG_ERR_FIRST_AFTER_MIDDLE = 112,
  USBSEG_ERR_MIDDLE_AFTER_SINGLE = 120, USBSEG_ERR_MIDDLE_AFTER_LAST = 123,
  USBSEG_ERR_LAST_AFTER_SINGLE = 130, USBSEG_ERR_LAST_AFTER_LAST = 133,
};

// H for a packet size.
constexpr std::size_t UsbLengthBytes(std::size_t packetSize) { return packetSize <= 256 ? 1 : 2; }
// Packets of a message of `length` bytes (0 when the packet size is too small to carry data).
std::size_t UsbSegmentCount(std::size_t length, std::size_t packetSize);
// Writes segment `index` of the message into `out` (packetSize bytes, zero padded).
void UsbBuildSegment(const std::uint8_t* message, std::size_t length, std::size_t packetSize, std::size_t index,
                     std::uint8_t* out);

// What one packet gives: a whole message (error 0), a refusal (data null, error set), or nothing yet.
struct SUsbDelivery {
  bool ready = false;
  const std::uint8_t* data = nullptr;
  std::size_t length = 0;
  int error = 0;
};

// The receive side: takes packets one at a time and hands out whole messages or errors.
class CUsbReassembler {
 public:
  using Deliver = std::function<void(const std::uint8_t* data, std::size_t length, int error)>;
  explicit CUsbReassembler(std::size_t packetSize);
  // `packet` holds exactly the packet size; `deliver(data, length, error)` is called when the
  // packet ends a message or is refused. Any callable: the receive thread's own lambda is called
  // directly, with no function object made per packet.
  template <class F>
  void Take(const std::uint8_t* packet, F&& deliver) {
    const SUsbDelivery d = Next(packet);
    if (d.ready) deliver(d.data, d.length, d.error);
  }
  // The same as one step: what the packet gives (the data stays valid to the next packet).
  SUsbDelivery Next(const std::uint8_t* packet);
  std::uint8_t PreviousType() const { return previous_; }
  void SetPreviousType(std::uint8_t type) { previous_ = type; }  // tests

 private:
  SUsbDelivery Refuse(int code);

  std::size_t packet_;
  std::size_t h_;
  std::uint8_t previous_ = USBSEG_NONE;
  std::size_t messageLength_ = 0;
  std::size_t accumulated_ = 0;
  std::vector<std::uint8_t> buffer_;
};
