// The USB bus: the physical device object's dispatch of URBs, port requests, PnP and power.
#include "platform/kernel/UsbBus.h"

#include "platform/base/Trace.h"

#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>

namespace {

struct SPdo;

// One transfer of a request, with what its end needs. The runs of a device are kept for its next
// transfers: a transfer takes none from the heap once the traffic runs.
struct SRun : SUsbTransfer {
  SPdo* pdo = nullptr;
  PIRP irp = nullptr;
  PURB urb = nullptr;
  // In flight: set under the device's lock, cleared at the transfer's end without it (after
  // everything the end needs of the run was read).
  std::atomic<bool> pending{false};
  // Callers that still use the run outside the lock (the submit, a cancel): taken under the
  // lock, given back without it. A run is free for another transfer once neither holds.
  std::atomic<int> holds{0};
};

struct SPdo {
  std::shared_ptr<IUsbBusDevice> device;
  std::mutex lock;
  // The runs in flight and the free ones (a few at most: searched in order).
  std::vector<std::unique_ptr<SRun>> runs;
  std::atomic<bool> gone{false};  // set under the lock; read without it after a submit
};

DRIVER_OBJECT& BusDriver();

// The extension holds a shared reference: a transfer still on its way out of RunTransfer keeps
// the state alive after the device object's removal.
std::shared_ptr<SPdo> PdoShared(PDEVICE_OBJECT d) { return **static_cast<std::shared_ptr<SPdo>**>(d->DeviceExtension); }
SPdo* PdoOf(PDEVICE_OBJECT d) { return (*static_cast<std::shared_ptr<SPdo>**>(d->DeviceExtension))->get(); }

NTSTATUS StatusOf(USBD_STATUS s) {
  if (s == USBD_STATUS_SUCCESS) return STATUS_SUCCESS;
  if (s == USBD_STATUS_CANCELED) return STATUS_CANCELLED;
  if (s == USBD_STATUS_DEVICE_GONE) return STATUS_DEVICE_NOT_CONNECTED;
  return STATUS_UNSUCCESSFUL;
}

NTSTATUS Complete(PIRP irp, NTSTATUS status, ULONG_PTR information = 0) {
  irp->IoStatus.Status = status;
  irp->IoStatus.Information = information;
  IoCompleteRequest(irp, IO_NO_INCREMENT);
  return status;
}

// The run in flight for the request (under the device's lock).
SRun* FindPending(SPdo* pdo, PIRP irp) {
  for (const auto& run : pdo->runs) {
    if (run->pending.load(std::memory_order_acquire) && run->irp == irp) return run.get();
  }
  return nullptr;
}

// A free run for a new transfer, made when none is (under the device's lock).
SRun* TakeRun(SPdo* pdo) {
  for (const auto& run : pdo->runs) {
    if (!run->pending.load(std::memory_order_acquire) && run->holds.load(std::memory_order_acquire) == 0) {
      return run.get();
    }
  }
  pdo->runs.push_back(std::make_unique<SRun>());
  return pdo->runs.back().get();
}

void LetGoRun(SRun* run) { run->holds.fetch_sub(1, std::memory_order_acq_rel); }

void OnCancelTransfer(PDEVICE_OBJECT device, PIRP irp) {
  SPdo* pdo = PdoOf(device);
  SRun* t = nullptr;
  {
    std::lock_guard<std::mutex> lk(pdo->lock);
    t = FindPending(pdo, irp);
    if (t) t->holds.fetch_add(1, std::memory_order_relaxed);
  }
  if (!t) return;
  pdo->device->Cancel(t);
  LetGoRun(t);
}

// The URB's result of a transfer that ended.
void FinishUrb(PURB urb, USBD_STATUS status, ULONG actual) {
  urb->Hdr.Status = status;
  if (urb->Hdr.Function == URB_FUNCTION_GET_DESCRIPTOR_FROM_DEVICE) {
    urb->ControlDescriptorRequest.TransferBufferLength = actual;
  } else {
    urb->UrbBulkOrInterruptTransfer.TransferBufferLength = actual;
  }
}

// The device ended the transfer: the request completes. The run may serve another transfer as
// soon as it is no longer pending, so what the end needs is taken before.
void TransferDone(SUsbTransfer* done) {
  auto* run = static_cast<SRun*>(done);
  SPdo* const pdo = run->pdo;
  const PIRP irp = run->irp;
  const PURB urb = run->urb;
  USBD_STATUS status = run->status;
  const ULONG actual = run->actual;
  if (status == USBD_STATUS_CANCELED && pdo->gone.load()) status = USBD_STATUS_DEVICE_GONE;
  run->pending.store(false, std::memory_order_release);
  IoSetCancelRoutine(irp, nullptr);
  FinishUrb(urb, status, actual);
  Complete(irp, StatusOf(status));
}

// Runs a transfer for the request (`what` gives its endpoint, setup and buffer); the request
// completes when the device ends the transfer.
NTSTATUS RunTransfer(PDEVICE_OBJECT device, PIRP irp, PURB urb, const SUsbTransfer& what) {
  const std::shared_ptr<SPdo> keep = PdoShared(device);
  SPdo* const pdo = keep.get();
  SRun* t = nullptr;
  {
    std::lock_guard<std::mutex> lk(pdo->lock);
    if (!pdo->gone.load(std::memory_order_relaxed)) {
      t = TakeRun(pdo);
      t->pending.store(true, std::memory_order_relaxed);
      t->holds.store(1, std::memory_order_relaxed);  // this submit's
      t->pdo = pdo;
      t->irp = irp;  // read by a cancel's search under the lock
      t->urb = urb;
    }
  }
  if (!t) {
    FinishUrb(urb, USBD_STATUS_DEVICE_GONE, 0);
    return Complete(irp, STATUS_DEVICE_NOT_CONNECTED);
  }
  t->endpoint = what.endpoint;
  std::memcpy(t->setup, what.setup, sizeof t->setup);
  t->buffer = what.buffer;
  t->length = what.length;
  t->actual = 0;
  t->status = USBD_STATUS_SUCCESS;
  t->done = TransferDone;
  IoMarkIrpPending(irp);
  IoSetCancelRoutine(irp, OnCancelTransfer);
  if (irp->Cancel && IoSetCancelRoutine(irp, nullptr)) {
    // Cancelled before it was started: the device never sees it.
    t->status = USBD_STATUS_CANCELED;
    TransferDone(t);
    LetGoRun(t);
    return STATUS_PENDING;
  }
  pdo->device->Submit(t);
  // Unplugged while it was being submitted: it must not stay pending on a device that is gone.
  if (pdo->gone.load()) pdo->device->Cancel(t);
  LetGoRun(t);
  return STATUS_PENDING;
}

NTSTATUS SelectConfiguration(SPdo* pdo, PURB urb) {
  auto& sel = urb->UrbSelectConfiguration;
  if (!sel.ConfigurationDescriptor) {
    urb->Hdr.Status = pdo->device->SetConfiguration(0);
    return StatusOf(urb->Hdr.Status);
  }
  const BYTE* cfg = sel.ConfigurationDescriptor;
  const USHORT total = UsbWord(cfg + 2);
  for (ULONG i = 0; i < sel.InterfaceCount; ++i) {
    USBD_INTERFACE_INFORMATION& info = sel.Interfaces[i];
    const BYTE* itf = USBD_ParseConfigurationDescriptorEx(cfg, cfg, info.InterfaceNumber, info.AlternateSetting, -1,
                                                          -1, -1);
    ULONG pipes = 0;
    if (itf) {
      info.Class = itf[5];
      info.SubClass = itf[6];
      info.Protocol = itf[7];
      info.InterfaceHandle = 0x200 | i;
      const BYTE* p = itf + itf[0];
      const BYTE* end = cfg + total;
      while (p + 2 <= end && p[0] >= 2 && p + p[0] <= end && p[1] != USB_INTERFACE_DESCRIPTOR_TYPE &&
             pipes < info.NumberOfPipes) {
        if (p[1] == USB_ENDPOINT_DESCRIPTOR_TYPE && p[0] >= 7) {
          USBD_PIPE_INFORMATION& pipe = info.Pipes[pipes++];
          pipe.EndpointAddress = p[2];
          pipe.PipeType = p[3] & 0x3;
          pipe.MaximumPacketSize = UsbWord(p + 4);
          pipe.Interval = p[6];
          pipe.PipeHandle = 0x100u | p[2];
          pipe.MaximumTransferSize = pdo->device->MaxTransferSize(p[2], pipe.MaximumTransferSize);
        }
        p += p[0];
      }
    }
    info.NumberOfPipes = pipes;
  }
  urb->Hdr.Status = pdo->device->SetConfiguration(cfg[5]);
  if (urb->Hdr.Status == USBD_STATUS_SUCCESS) sel.ConfigurationHandle = 1;
  return StatusOf(urb->Hdr.Status);
}

NTSTATUS SubmitUrb(PDEVICE_OBJECT device, PIRP irp, PURB urb) {
  SPdo* pdo = PdoOf(device);
  switch (urb->Hdr.Function) {
    case URB_FUNCTION_GET_DESCRIPTOR_FROM_DEVICE: {
      auto& r = urb->ControlDescriptorRequest;
      SUsbTransfer t;
      const BYTE setup[8] = {0x80, 6, r.Index, r.DescriptorType, static_cast<BYTE>(r.LanguageId & 0xFF),
                             static_cast<BYTE>(r.LanguageId >> 8), static_cast<BYTE>(r.TransferBufferLength & 0xFF),
                             static_cast<BYTE>((r.TransferBufferLength >> 8) & 0xFF)};
      std::memcpy(t.setup, setup, 8);
      t.buffer = static_cast<BYTE*>(r.TransferBuffer);
      t.length = r.TransferBufferLength;
      return RunTransfer(device, irp, urb, t);
    }
    case URB_FUNCTION_BULK_OR_INTERRUPT_TRANSFER: {
      auto& r = urb->UrbBulkOrInterruptTransfer;
      SUsbTransfer t;
      t.endpoint = static_cast<BYTE>(r.PipeHandle & 0xFF);
      t.buffer = r.TransferBufferMDL ? static_cast<BYTE*>(MmGetSystemAddressForMdlSafe(r.TransferBufferMDL, 0))
                                     : static_cast<BYTE*>(r.TransferBuffer);
      t.length = r.TransferBufferLength;
      if ((r.PipeHandle & 0x100) == 0 || (t.length && !t.buffer)) {
        urb->Hdr.Status = USBD_STATUS_INVALID_PARAMETER;
        return Complete(irp, STATUS_INVALID_PARAMETER);
      }
      return RunTransfer(device, irp, urb, t);
    }
    case URB_FUNCTION_SELECT_CONFIGURATION:
      return Complete(irp, SelectConfiguration(pdo, urb));
    case URB_FUNCTION_RESET_PIPE:
      urb->Hdr.Status = pdo->device->ResetEndpoint(static_cast<BYTE>(urb->UrbPipeRequest.PipeHandle & 0xFF));
      return Complete(irp, StatusOf(urb->Hdr.Status));
    default:
      urb->Hdr.Status = USBD_STATUS_INVALID_PARAMETER;
      return Complete(irp, STATUS_NOT_IMPLEMENTED);
  }
}

NTSTATUS PdoInternalControl(PDEVICE_OBJECT device, PIRP irp) {
  PIO_STACK_LOCATION s = IoGetCurrentIrpStackLocation(irp);
  SPdo* pdo = PdoOf(device);
  switch (s->Parameters.DeviceIoControl.IoControlCode) {
    case IOCTL_INTERNAL_USB_SUBMIT_URB:
      return SubmitUrb(device, irp, static_cast<PURB>(s->Parameters.Others.Argument1));
    case IOCTL_INTERNAL_USB_GET_PORT_STATUS: {
      auto* status = static_cast<ULONG*>(s->Parameters.Others.Argument1);
      if (status) *status = pdo->gone.load() ? 0 : pdo->device->PortStatus();
      return Complete(irp, STATUS_SUCCESS);
    }
    case IOCTL_INTERNAL_USB_RESET_PORT:
      return Complete(irp, StatusOf(pdo->device->ResetPort()));
    default:
      return Complete(irp, STATUS_NOT_IMPLEMENTED);
  }
}

NTSTATUS PdoPnp(PDEVICE_OBJECT, PIRP irp) {
  PIO_STACK_LOCATION s = IoGetCurrentIrpStackLocation(irp);
  switch (s->MinorFunction) {
    case IRP_MN_START_DEVICE:
    case IRP_MN_STOP_DEVICE:
    case IRP_MN_SURPRISE_REMOVAL:
    case IRP_MN_REMOVE_DEVICE:
    case IRP_MN_QUERY_CAPABILITIES:
      return Complete(irp, STATUS_SUCCESS);
    default:
      return Complete(irp, irp->IoStatus.Status);
  }
}

NTSTATUS PdoPower(PDEVICE_OBJECT, PIRP irp) { return Complete(irp, STATUS_SUCCESS); }

DRIVER_OBJECT& BusDriver() {
  static DRIVER_OBJECT* driver = [] {
    auto* d = new DRIVER_OBJECT;
    d->Name = "usbbus";
    d->MajorFunction[IRP_MJ_INTERNAL_DEVICE_CONTROL] = PdoInternalControl;
    d->MajorFunction[IRP_MJ_PNP] = PdoPnp;
    d->MajorFunction[IRP_MJ_POWER] = PdoPower;
    return d;
  }();
  return *driver;
}

}  // namespace

PDEVICE_OBJECT UsbBusPlugIn(std::shared_ptr<IUsbBusDevice> device, NTSTATUS* startStatus) {
  if (startStatus) *startStatus = STATUS_UNSUCCESSFUL;
  if (!device) return nullptr;
  PDEVICE_OBJECT pdo = nullptr;
  if (!NT_SUCCESS(IoCreateDevice(&BusDriver(), sizeof(void*), nullptr, FILE_DEVICE_USB, 0, false, &pdo))) {
    return nullptr;
  }
  auto* holder = new std::shared_ptr<SPdo>(std::make_shared<SPdo>());
  SPdo* ext = holder->get();
  ext->device = std::move(device);
  *static_cast<std::shared_ptr<SPdo>**>(pdo->DeviceExtension) = holder;
  pdo->Flags &= ~DO_DEVICE_INITIALIZING;
  const std::string id = ext->device->HardwareId();
  const NTSTATUS st = IoReportPhysicalDevice(pdo, id, id + "\\" + ext->device->InstanceId());
  if (startStatus) *startStatus = st;
  return pdo;
}

void UsbBusUnplug(PDEVICE_OBJECT pdo) {
  if (!pdo) return;
  auto* holder = *static_cast<std::shared_ptr<SPdo>**>(pdo->DeviceExtension);
  std::shared_ptr<SPdo> ext = *holder;
  std::vector<SRun*> inFlight;
  {
    std::lock_guard<std::mutex> lk(ext->lock);
    ext->gone = true;
    for (const auto& run : ext->runs) {
      if (!run->pending.load(std::memory_order_acquire)) continue;
      run->holds.fetch_add(1, std::memory_order_relaxed);
      inFlight.push_back(run.get());
    }
  }
  // The stack learns of the removal first, then the transfers in flight end as the device is
  // gone (the device ends them as cancelled; the status seen above is that of a device that left
  // the bus), then the stack is removed (which waits for the requests in progress).
  IoSendPnp(pdo, IRP_MN_SURPRISE_REMOVAL);
  for (SRun* t : inFlight) {
    ext->device->Cancel(t);
    LetGoRun(t);
  }
  IoReportDeviceGone(pdo, false);
  ext->device->Unplugged();
  IoDeleteDevice(pdo);
  delete holder;
}
