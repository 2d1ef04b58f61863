// LMUSBMU bulk reads and writes: one request at a time per direction, carried out in stages of
// the pipe's maximum transfer size, each stage a partial memory descriptor of the caller's buffer.
#include "driver/LmUsbMu.h"

#include <cstring>

namespace {

NTSTATUS OnReadComplete(PDEVICE_OBJECT fdo, PIRP irp, void* context);
NTSTATUS OnWriteComplete(PDEVICE_OBJECT fdo, PIRP irp, void* context);
void OnCancelRead(PDEVICE_OBJECT fdo, PIRP irp);
void OnCancelWrite(PDEVICE_OBJECT fdo, PIRP irp);

PDEVQUEUE QueueOf(PDEVICE_EXTENSION pdx, bool read) { return read ? &pdx->ReadQueue : &pdx->WriteQueue; }
RW_CONTEXT* ContextOf(PDEVICE_EXTENSION pdx, bool read) { return read ? &pdx->ReadContext : &pdx->WriteContext; }

// Fails a request at its start: the queue goes on with its next request.
void FailStart(PDEVICE_OBJECT fdo, PIRP irp, bool read, NTSTATUS status, bool releaseLock) {
  PDEVICE_EXTENSION pdx = DeviceExtensionOf(fdo);
  StartNextPacket(QueueOf(pdx, read), fdo);
  QDNUSB_CompleteRequest(irp, status, 0);
  // The flag is false when IoAcquireRemoveLock itself failed, as there is then nothing to release.
  if (releaseLock) IoReleaseRemoveLock(&pdx->RemoveLock, irp);
}

// Fills the context's URB and the next stack location for one stage; StartIo uses it for the first
// stage and OnStageComplete for later ones. The caller must have built ctx->Mdl beforehand and
// sends the request down itself.
void ArmStage(PDEVICE_OBJECT fdo, PIRP irp, RW_CONTEXT* ctx, ULONG stage) {
  PDEVICE_EXTENSION pdx = DeviceExtensionOf(fdo);
  auto* entry = static_cast<PIPE_ENTRY*>(IoGetCurrentIrpStackLocation(irp)->FileObject->FsContext);
  URB& urb = ctx->Urb;
  urb.Hdr.Length = sizeof(URB);
  urb.Hdr.Function = URB_FUNCTION_BULK_OR_INTERRUPT_TRANSFER;
  urb.UrbBulkOrInterruptTransfer.PipeHandle = entry->Info.PipeHandle;
  urb.UrbBulkOrInterruptTransfer.TransferFlags =
      ctx->Read ? (USBD_SHORT_TRANSFER_OK | USBD_TRANSFER_DIRECTION_IN) : USBD_SHORT_TRANSFER_OK;
  urb.UrbBulkOrInterruptTransfer.TransferBuffer = nullptr;
  urb.UrbBulkOrInterruptTransfer.TransferBufferMDL = ctx->Mdl;
  // Goes down as the size asked for and comes back as the bytes really moved, which
  // OnStageComplete reads from the same field.
  urb.UrbBulkOrInterruptTransfer.TransferBufferLength = stage;
  urb.UrbBulkOrInterruptTransfer.UrbLink = nullptr;
  PIO_STACK_LOCATION next = IoGetNextIrpStackLocation(irp);
  next->MajorFunction = IRP_MJ_INTERNAL_DEVICE_CONTROL;
  next->Parameters.DeviceIoControl.IoControlCode = IOCTL_INTERNAL_USB_SUBMIT_URB;
  next->Parameters.Others.Argument1 = &urb;
  next->FileObject = nullptr;
  // Set again for every stage, because completion clears the lower stack location. The three true
  // flags run it on success, error and cancel alike, so the queue and the remove lock are let go
  // in each case.
  IoSetCompletionRoutine(irp, ctx->Read ? OnReadComplete : OnWriteComplete, ctx, true, true, true);
  (void)pdx;
}

void StartIo(PDEVICE_OBJECT fdo, PIRP irp, bool read) {
  PDEVICE_EXTENSION pdx = DeviceExtensionOf(fdo);
  const NTSTATUS locked = IoAcquireRemoveLock(&pdx->RemoveLock, irp);
  if (!NT_SUCCESS(locked)) {
    FailStart(fdo, irp, read, locked, false);
    return;
  }
  // The direction's own context: its queue starts the next request only once this one ended.
  RW_CONTEXT* ctx = ContextOf(pdx, read);
  *ctx = RW_CONTEXT{};
  ctx->Read = read;
  ctx->StageLimit = read ? pdx->MaxTransferIn : pdx->MaxTransferOut;
  const ULONG length = irp->MdlAddress ? MmGetMdlByteCount(irp->MdlAddress) : 0;
  // A request without a buffer or with length zero succeeds here with 0 bytes, and nothing is sent
  // to the device.
  if (length == 0) {
    StartNextPacket(QueueOf(pdx, read), fdo);
    QDNUSB_CompleteRequest(irp, STATUS_SUCCESS, 0);
    IoReleaseRemoveLock(&pdx->RemoveLock, irp);
    return;
  }
  const ULONG stage = length < ctx->StageLimit ? length : ctx->StageLimit;
  BYTE* va = static_cast<BYTE*>(MmGetMdlVirtualAddress(irp->MdlAddress));
  ctx->StageMdl.StartVa = va;
  // Sized for the largest stage, since later stages reuse this descriptor and none is longer than
  // StageLimit.
  ctx->StageMdl.ByteCount = ctx->StageMdl.Capacity = ctx->StageLimit;
  IoBuildPartialMdl(irp->MdlAddress, &ctx->StageMdl, va, stage);
  if (!MmGetSystemAddressForMdlSafe(&ctx->StageMdl, NormalPagePriority)) {
    FailStart(fdo, irp, read, STATUS_INSUFFICIENT_RESOURCES, true);
    return;
  }
  ctx->Mdl = &ctx->StageMdl;
  ctx->VirtualAddress = va + stage;
  // With 10000 bytes and a limit of 4096, the first stage takes 4096 and leaves 5904; the next
  // ones take 4096 and 1808.
  ctx->Remaining = length - stage;
  ctx->Transferred = 0;
  ArmStage(fdo, irp, ctx, stage);
  // The remove lock stays held until the request completes.
  IoCallDriver(pdx->LowerDeviceObject, irp);
}

void EndRequest(PDEVICE_OBJECT fdo, PIRP irp, RW_CONTEXT* ctx) {
  PDEVICE_EXTENSION pdx = DeviceExtensionOf(fdo);
  // Copied before the queue moves on: the next request of this direction uses the same context,
  // and StartIo clears it. For the same reason callers must not touch ctx after EndRequest.
  const bool read = ctx->Read;
  ctx->Mdl = nullptr;
  StartNextPacket(QueueOf(pdx, read), fdo);
  IoReleaseRemoveLock(&pdx->RemoveLock, irp);
}

// Runs after each stage and either ends the request or sends the next stage with the same IRP. Any
// status returned other than STATUS_MORE_PROCESSING_REQUIRED lets the IRP's completion go on to
// the caller.
NTSTATUS OnStageComplete(PDEVICE_OBJECT fdo, PIRP irp, RW_CONTEXT* ctx) {
  PDEVICE_EXTENSION pdx = DeviceExtensionOf(fdo);
  const ULONG moved = ctx->Urb.UrbBulkOrInterruptTransfer.TransferBufferLength;
  const ULONG asked = ctx->Mdl ? MmGetMdlByteCount(ctx->Mdl) : 0;
  ctx->Transferred += moved;
  NTSTATUS st = irp->IoStatus.Status;
  // If the second of those 4096-byte stages moves just 1000 bytes, the request ends with 5096. A
  // short final stage has Remaining 0 and ends further down, also with the bytes moved.
  if (NT_SUCCESS(st) && ctx->Remaining > 0 && moved < asked) {
    // A short packet ends the request with the bytes so far: the data behind it would not
    // follow it directly in the caller's buffer.
    irp->IoStatus.Information = ctx->Transferred;
    EndRequest(fdo, irp, ctx);
    return STATUS_SUCCESS;
  }
  if (!NT_SUCCESS(st)) {
    EndRequest(fdo, irp, ctx);
    return st;
  }
  if (ctx->Remaining == 0) {
    irp->IoStatus.Information = ctx->Transferred;
    EndRequest(fdo, irp, ctx);
    return STATUS_SUCCESS;
  }
  const ULONG stage = ctx->Remaining < ctx->StageLimit ? ctx->Remaining : ctx->StageLimit;
  // Drops the previous stage's system mapping before the descriptor is rebuilt for another part of
  // the buffer; otherwise that mapping would be lost.
  MmPrepareMdlForReuse(ctx->Mdl);
  IoBuildPartialMdl(irp->MdlAddress, ctx->Mdl, ctx->VirtualAddress, stage);
  if (!MmGetSystemAddressForMdlSafe(ctx->Mdl, NormalPagePriority)) {
    irp->IoStatus.Status = STATUS_INSUFFICIENT_RESOURCES;
    irp->IoStatus.Information = 0;
    EndRequest(fdo, irp, ctx);
    return STATUS_INSUFFICIENT_RESOURCES;
  }
  // The completion walk has moved back to this driver's location; the next stage goes down from it.
  ArmStage(fdo, irp, ctx, stage);
  // Advanced before IoCallDriver, as the stage may complete, and this routine run again, before
  // that call returns.
  ctx->VirtualAddress += stage;
  ctx->Remaining -= stage;
  IoCallDriver(pdx->LowerDeviceObject, irp);
  // Stops the completion walk here, because the IRP is in use again by the lower driver.
  return STATUS_MORE_PROCESSING_REQUIRED;
}

NTSTATUS OnReadComplete(PDEVICE_OBJECT fdo, PIRP irp, void* context) {
  return OnStageComplete(fdo, irp, static_cast<RW_CONTEXT*>(context));
}
NTSTATUS OnWriteComplete(PDEVICE_OBJECT fdo, PIRP irp, void* context) {
  return OnStageComplete(fdo, irp, static_cast<RW_CONTEXT*>(context));
}

void OnCancelRead(PDEVICE_OBJECT fdo, PIRP irp) { CancelRequest(&DeviceExtensionOf(fdo)->ReadQueue, irp); }
void OnCancelWrite(PDEVICE_OBJECT fdo, PIRP irp) { CancelRequest(&DeviceExtensionOf(fdo)->WriteQueue, irp); }

}  // namespace

NTSTATUS QDNUSB_DispatchReadWrite(PDEVICE_OBJECT fdo, PIRP irp) {
  PDEVICE_EXTENSION pdx = DeviceExtensionOf(fdo);
  if (GenericDeviceState(pdx->Generic) != WORKING) return QDNUSB_CompleteRequest(irp, STATUS_DEVICE_OFF_LINE, 0);
  PIO_STACK_LOCATION s = IoGetCurrentIrpStackLocation(irp);
  // The device file itself has no pipe to carry the data.
  if (!s->FileObject || !s->FileObject->FsContext) return QDNUSB_CompleteRequest(irp, STATUS_INVALID_PARAMETER, 0);
  // Must come before queueing: StartPacket may start the request, and it may even complete, before
  // this routine returns STATUS_PENDING.
  IoMarkIrpPending(irp);
  // Reads and writes wait in separate queues with separate contexts, so one direction does not
  // hold up the other.
  if (s->MajorFunction == IRP_MJ_READ) StartPacket(&pdx->ReadQueue, fdo, irp, OnCancelRead);
  else StartPacket(&pdx->WriteQueue, fdo, irp, OnCancelWrite);
  return STATUS_PENDING;
}

void QDNUSB_StartIoRead(PDEVICE_OBJECT fdo, PIRP irp) { StartIo(fdo, irp, true); }
void QDNUSB_StartIoWrite(PDEVICE_OBJECT fdo, PIRP irp) { StartIo(fdo, irp, false); }
