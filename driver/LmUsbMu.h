// LMUSBMU, the function driver of the PBX's USB main unit: its device extension and routines.
// It configures the device when plug and play starts it, publishes GUID_CLASS_VRQDNUSB, gives
// user mode the device file and one file per bulk pipe ("\if0pipe<n>"), answers the control
// requests of PbxUsbInterface.h, and carries reads and writes on the pipe files as bulk
// transfers in stages of the pipe's maximum transfer size.
#pragma once

#include "driver/PbxUsbInterface.h"
#include "platform/kernel/GenericKit.h"
#include "platform/kernel/Usb.h"

#include <cstdint>

struct PIPE_ENTRY {
  ULONG OpenCount;
  USBD_PIPE_INFORMATION Info;
};
static_assert(sizeof(PIPE_ENTRY) == PIPE_ENTRY_SIZE, "PIPE_ENTRY is its wire form");

// The state of the read or write in progress: its stage's URB and memory descriptor, where the
// next stage begins. One request at a time per direction: each direction keeps its own.
struct RW_CONTEXT {
  URB Urb;
  BYTE* VirtualAddress = nullptr;  // where the next stage begins
  ULONG Remaining = 0;             // bytes not yet submitted
  PMDL Mdl = nullptr;              // the current stage (StageMdl while a request runs)
  MDL StageMdl;
  ULONG Transferred = 0;           // bytes moved by the stages so far
  ULONG StageLimit = 0;
  bool Read = false;
};

struct DEVICE_EXTENSION {
  PDEVICE_OBJECT Pdo = nullptr;
  ULONG ConfigurationHandle = 0;
  BYTE* ConfigurationDescriptor = nullptr;  // wTotalLength bytes, kept while started
  ULONG NumberOfInterfaces = 0;
  ULONG NumberOfPipes = 0;
  PIPE_ENTRY Pipes[PBXUSB_MAX_PIPES] = {};
  LONG OpenPipeCount = 0;
  ULONG MaxTransferIn = 256;
  ULONG MaxTransferOut = 256;
  LONG DeviceOpenCount = 0;
  PDEVICE_OBJECT DeviceObject = nullptr;
  PDEVICE_OBJECT LowerDeviceObject = nullptr;
  IO_REMOVE_LOCK RemoveLock;
  PGENERIC_EXTENSION Generic = nullptr;
  DEVQUEUE ReadQueue;
  DEVQUEUE WriteQueue;
  RW_CONTEXT ReadContext;
  RW_CONTEXT WriteContext;
  BYTE DeviceDescriptor[USB_DEVICE_DESCRIPTOR_SIZE] = {};
  USHORT LanguageId = 0;
};
using PDEVICE_EXTENSION = DEVICE_EXTENSION*;

// A counted UTF-16 string (Length and MaximumLength in bytes).
struct UNICODE_STRING {
  USHORT Length = 0;
  USHORT MaximumLength = 0;
  WCHAR* Buffer = nullptr;
};

// Hardware id the driver serves (a product setting; the access library's fourth id).
constexpr const char* LMUSBMU_HARDWARE_ID = "USB\\VID_0A5A&PID_0420";
constexpr std::uint16_t LMUSBMU_VENDOR_ID = 0x0A5A;
constexpr std::uint16_t LMUSBMU_PRODUCT_ID = 0x0420;

extern "C" NTSTATUS DriverEntry(PDRIVER_OBJECT driver, const char* registryPath);
void VRQDNUSB_Unload(PDRIVER_OBJECT driver);
NTSTATUS VRQDNUSB_PnPAddDevice(PDRIVER_OBJECT driver, PDEVICE_OBJECT pdo);

NTSTATUS QDNUSB_DispatchCreate(PDEVICE_OBJECT fdo, PIRP irp);
NTSTATUS QDNUSB_DispatchClose(PDEVICE_OBJECT fdo, PIRP irp);
NTSTATUS QDNUSB_DispatchReadWrite(PDEVICE_OBJECT fdo, PIRP irp);
NTSTATUS QDNUSB_DispatchControl(PDEVICE_OBJECT fdo, PIRP irp);
NTSTATUS QDNUSB_DispatchInternalControl(PDEVICE_OBJECT fdo, PIRP irp);
NTSTATUS QDNUSB_DispatchPnp(PDEVICE_OBJECT fdo, PIRP irp);
NTSTATUS QDNUSB_DispatchPower(PDEVICE_OBJECT fdo, PIRP irp);

NTSTATUS QDNUSB_StartDevice(PDEVICE_OBJECT fdo, void* raw, void* translated);
void QDNUSB_StopDevice(PDEVICE_OBJECT fdo, bool touchHardware);
void QDNUSB_RemoveDevice(PDEVICE_OBJECT fdo);

void QDNUSB_StartIoRead(PDEVICE_OBJECT fdo, PIRP irp);
void QDNUSB_StartIoWrite(PDEVICE_OBJECT fdo, PIRP irp);

NTSTATUS GetStringDescriptor(PDEVICE_OBJECT fdo, UCHAR index, UNICODE_STRING* out);
NTSTATUS SendAwaitUrb(PDEVICE_OBJECT fdo, PURB urb);
NTSTATUS QDNUSB_ResetPipe(PDEVICE_OBJECT fdo, ULONG pipeHandle);
NTSTATUS QDNUSB_GetPortStatus(PDEVICE_OBJECT fdo, ULONG* status);
NTSTATUS QDNUSB_ResetPort(PDEVICE_OBJECT fdo);
NTSTATUS QDNUSB_ResetDevice(PDEVICE_OBJECT fdo);
NTSTATUS QDNUSB_CompleteRequest(PIRP irp, NTSTATUS status, ULONG_PTR information);

// The driver's state for tests and the host: the extension of a functional device object.
inline PDEVICE_EXTENSION DeviceExtensionOf(PDEVICE_OBJECT fdo) { return static_cast<PDEVICE_EXTENSION>(fdo->DeviceExtension); }

// Loads the driver into this process's kernel stand-in once (DriverEntry and registration for
// its hardware id); later calls return the same driver object.
PDRIVER_OBJECT LmUsbMuLoad();
// Loads the driver and plugs in the main units of this machine (the real bus; $VRLM_USB_BUS=none
// leaves it out, =sim plugs in the simulated USB PBX of $VRLM_USB_SIM_UNIT instead). Once per
// process; the USB access library calls it at its first use.
void LmUsbMuSystemStart();
