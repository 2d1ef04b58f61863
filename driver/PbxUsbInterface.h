// The device interface of the USB main unit's driver as user mode sees it: the interface class,
// the pipe file names, the five control requests and the byte layout of their answers. Shared by
// the driver and the USB access library.
#pragma once

#include "platform/kernel/Kernel.h"

#include <cstddef>

// The interface class of the main unit (a product setting, also looked for by the access library).
inline constexpr GUID GUID_CLASS_VRQDNUSB = {0x5C2A7E41, 0x9D3B, 0x4F60, {0xA8, 0x17, 0x42, 0x0D, 0x4C, 0x4D, 0x55, 0x01}};

constexpr ULONG IOCTL_PBXUSB_RESET_DEVICE = CTL_CODE(FILE_DEVICE_UNKNOWN, 1, METHOD_BUFFERED, FILE_ANY_ACCESS);
constexpr ULONG IOCTL_PBXUSB_RESET_PIPE = CTL_CODE(FILE_DEVICE_UNKNOWN, 2, METHOD_BUFFERED, FILE_ANY_ACCESS);
constexpr ULONG IOCTL_PBXUSB_GET_STRINGS = CTL_CODE(FILE_DEVICE_UNKNOWN, 5, METHOD_BUFFERED, FILE_ANY_ACCESS);
constexpr ULONG IOCTL_PBXUSB_IS_WORKING = CTL_CODE(FILE_DEVICE_UNKNOWN, 6, METHOD_BUFFERED, FILE_ANY_ACCESS);
constexpr ULONG IOCTL_PBXUSB_GET_PIPES = CTL_CODE(FILE_DEVICE_UNKNOWN, 7, METHOD_BUFFERED, FILE_ANY_ACCESS);
static_assert(IOCTL_PBXUSB_RESET_DEVICE == 0x220004 && IOCTL_PBXUSB_RESET_PIPE == 0x220008 &&
              IOCTL_PBXUSB_GET_STRINGS == 0x220014 && IOCTL_PBXUSB_IS_WORKING == 0x220018 &&
              IOCTL_PBXUSB_GET_PIPES == 0x22001C, "control codes are part of the interface");

// PBXUSB_STRINGS (answer of IOCTL_PBXUSB_GET_STRINGS with the input byte 1): three 128-byte
// NUL-terminated strings, the three string indexes, reserved bytes.
constexpr std::size_t PBXUSB_STRING_SIZE = 128;
constexpr std::size_t PBXUSB_STRINGS_MANUFACTURER = 0;
constexpr std::size_t PBXUSB_STRINGS_PRODUCT = 128;
constexpr std::size_t PBXUSB_STRINGS_SERIAL = 256;
constexpr std::size_t PBXUSB_STRINGS_INDEXES = 384;  // serial, product, manufacturer, 0
constexpr std::size_t PBXUSB_STRINGS_SIZE = 400;

// PIPE_ENTRY: the open count, then the 20-byte pipe information (packet size 16 bits, endpoint
// address, interval, pipe type, pipe handle, maximum transfer size, flags; little-endian).
constexpr std::size_t PIPE_ENTRY_SIZE = 24;
constexpr std::size_t PIPE_ENTRY_PACKET_SIZE = 4;
constexpr std::size_t PIPE_ENTRY_ENDPOINT = 6;
constexpr std::size_t PIPE_ENTRY_PIPE_TYPE = 8;
constexpr std::size_t PIPE_ENTRY_TRANSFER_SIZE = 16;
// PBXUSB_PIPES: the pipe count (32 bits) and two PIPE_ENTRY records.
constexpr std::size_t PBXUSB_PIPES_SIZE = 52;
constexpr std::size_t PBXUSB_MAX_PIPES = 2;
