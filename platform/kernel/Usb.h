// The USB driver interface of the kernel stand-in: descriptors, request blocks (URBs), pipe and
// interface information, the configuration helpers and the internal control codes that a USB
// function driver sends to the bus's physical device object (UsbBus.h).
//
// Porting notes:
// - URB: one struct with the variants the main unit's driver uses (get descriptor, select
//   configuration, bulk transfer, pipe request); Hdr.Length is the size of this struct, not the
//   original's packed sizes. Pipe and configuration handles are numbers given by the bus.
// - USBD_CreateConfigurationRequestEx allocates the URB and the interface informations behind it
//   (at most USBD_MAX_PIPES pipes per interface, the first ones in descriptor order);
//   USBD_ParseConfigurationDescriptorEx searches the descriptor bytes with every length checked,
//   so a descriptor that lies about its lengths ends the search instead of reading past the end.
// - Descriptor structs are byte arrays read field by field (little-endian), never cast from
//   device bytes.
#pragma once

#include "platform/kernel/Kernel.h"

constexpr ULONG FILE_DEVICE_USB = FILE_DEVICE_UNKNOWN;
constexpr ULONG METHOD_NEITHER = 3;
constexpr ULONG IOCTL_INTERNAL_USB_SUBMIT_URB = CTL_CODE(FILE_DEVICE_USB, 0, METHOD_NEITHER, 0);
constexpr ULONG IOCTL_INTERNAL_USB_RESET_PORT = CTL_CODE(FILE_DEVICE_USB, 1, METHOD_NEITHER, 0);
constexpr ULONG IOCTL_INTERNAL_USB_GET_PORT_STATUS = CTL_CODE(FILE_DEVICE_USB, 4, METHOD_NEITHER, 0);

constexpr ULONG USBD_PORT_ENABLED = 0x1;
constexpr ULONG USBD_PORT_CONNECTED = 0x2;

constexpr USHORT URB_FUNCTION_SELECT_CONFIGURATION = 0x0000;
constexpr USHORT URB_FUNCTION_BULK_OR_INTERRUPT_TRANSFER = 0x0009;
constexpr USHORT URB_FUNCTION_GET_DESCRIPTOR_FROM_DEVICE = 0x000B;
constexpr USHORT URB_FUNCTION_RESET_PIPE = 0x001E;

constexpr ULONG USBD_TRANSFER_DIRECTION_IN = 0x1;
constexpr ULONG USBD_SHORT_TRANSFER_OK = 0x2;

using USBD_STATUS = LONG;
constexpr USBD_STATUS USBD_STATUS_SUCCESS = 0;
constexpr USBD_STATUS USBD_STATUS_STALL_PID = static_cast<USBD_STATUS>(0xC0000004u);
constexpr USBD_STATUS USBD_STATUS_DEV_NOT_RESPONDING = static_cast<USBD_STATUS>(0xC0000005u);
constexpr USBD_STATUS USBD_STATUS_CANCELED = static_cast<USBD_STATUS>(0xC0010000u);
constexpr USBD_STATUS USBD_STATUS_DEVICE_GONE = static_cast<USBD_STATUS>(0xC0007000u);
constexpr USBD_STATUS USBD_STATUS_INVALID_PARAMETER = static_cast<USBD_STATUS>(0x80000300u);

constexpr BYTE USB_DEVICE_DESCRIPTOR_TYPE = 1;
constexpr BYTE USB_CONFIGURATION_DESCRIPTOR_TYPE = 2;
constexpr BYTE USB_STRING_DESCRIPTOR_TYPE = 3;
constexpr BYTE USB_INTERFACE_DESCRIPTOR_TYPE = 4;
constexpr BYTE USB_ENDPOINT_DESCRIPTOR_TYPE = 5;
constexpr std::size_t USB_DEVICE_DESCRIPTOR_SIZE = 18;
constexpr std::size_t USB_CONFIGURATION_DESCRIPTOR_SIZE = 9;
constexpr std::size_t USB_INTERFACE_DESCRIPTOR_SIZE = 9;

enum USBD_PIPE_TYPE : ULONG { UsbdPipeTypeControl = 0, UsbdPipeTypeIsochronous = 1, UsbdPipeTypeBulk = 2,
                              UsbdPipeTypeInterrupt = 3 };

constexpr ULONG USBD_MAX_PIPES = 8;

// The 20-byte pipe information: its field order is also the wire form in the pipe table.
struct USBD_PIPE_INFORMATION {
  USHORT MaximumPacketSize = 0;
  UCHAR EndpointAddress = 0;
  UCHAR Interval = 0;
  ULONG PipeType = 0;
  ULONG PipeHandle = 0;
  ULONG MaximumTransferSize = 0;
  ULONG PipeFlags = 0;
};
static_assert(sizeof(USBD_PIPE_INFORMATION) == 20, "pipe information is 20 bytes");

struct USBD_INTERFACE_INFORMATION {
  USHORT Length = 0;
  UCHAR InterfaceNumber = 0;
  UCHAR AlternateSetting = 0;
  UCHAR Class = 0;
  UCHAR SubClass = 0;
  UCHAR Protocol = 0;
  ULONG InterfaceHandle = 0;
  ULONG NumberOfPipes = 0;
  USBD_PIPE_INFORMATION Pipes[USBD_MAX_PIPES];
};

// An interface descriptor: its first byte inside the configuration descriptor.
using PUSB_INTERFACE_DESCRIPTOR = const BYTE*;

struct USBD_INTERFACE_LIST_ENTRY {
  PUSB_INTERFACE_DESCRIPTOR InterfaceDescriptor = nullptr;
  USBD_INTERFACE_INFORMATION* Interface = nullptr;
};

struct URB_HEADER {
  USHORT Length = 0;
  USHORT Function = 0;
  USBD_STATUS Status = 0;
};

struct URB {
  URB_HEADER Hdr;
  // URB_FUNCTION_GET_DESCRIPTOR_FROM_DEVICE
  struct {
    void* TransferBuffer;
    ULONG TransferBufferLength;
    UCHAR Index;
    UCHAR DescriptorType;
    USHORT LanguageId;
  } ControlDescriptorRequest = {};
  // URB_FUNCTION_SELECT_CONFIGURATION
  struct {
    const BYTE* ConfigurationDescriptor;  // nullptr deconfigures the device
    ULONG ConfigurationHandle;
    ULONG InterfaceCount;
    USBD_INTERFACE_INFORMATION* Interfaces;
  } UrbSelectConfiguration = {};
  // URB_FUNCTION_BULK_OR_INTERRUPT_TRANSFER
  struct {
    ULONG PipeHandle;
    ULONG TransferFlags;
    ULONG TransferBufferLength;
    void* TransferBuffer;
    PMDL TransferBufferMDL;
    URB* UrbLink;
  } UrbBulkOrInterruptTransfer = {};
  // URB_FUNCTION_RESET_PIPE
  struct {
    ULONG PipeHandle;
  } UrbPipeRequest = {};
};
using PURB = URB*;

void UsbBuildGetDescriptorRequest(PURB urb, USHORT length, UCHAR type, UCHAR index, USHORT languageId,
                                  void* buffer, PMDL mdl, ULONG bufferLength, PURB link);
// Finds the next interface descriptor at or behind `start` (filters of -1 match anything).
PUSB_INTERFACE_DESCRIPTOR USBD_ParseConfigurationDescriptorEx(const BYTE* configuration, const BYTE* start,
                                                              LONG interfaceNumber, LONG alternateSetting,
                                                              LONG interfaceClass, LONG subClass, LONG protocol);
// A select-configuration URB for the listed interfaces (list ends at an entry without
// descriptor); the list entries' Interface fields point into the URB. Free with ExFreeUrb.
PURB USBD_CreateConfigurationRequestEx(const BYTE* configuration, USBD_INTERFACE_LIST_ENTRY* list);
void ExFreeUrb(PURB urb);  // frees a URB of USBD_CreateConfigurationRequestEx

// Little-endian fields of descriptor bytes.
inline USHORT UsbWord(const BYTE* p) { return static_cast<USHORT>(p[0] | (p[1] << 8)); }
