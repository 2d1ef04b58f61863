// The USB driver interface's helpers: descriptor requests and configuration parsing.
#include "platform/kernel/Usb.h"

#include <cstring>
#include <new>

void UsbBuildGetDescriptorRequest(PURB urb, USHORT, UCHAR type, UCHAR index, USHORT languageId, void* buffer,
                                  PMDL, ULONG bufferLength, PURB) {
  urb->Hdr.Length = sizeof(URB);
  urb->Hdr.Function = URB_FUNCTION_GET_DESCRIPTOR_FROM_DEVICE;
  urb->ControlDescriptorRequest.TransferBuffer = buffer;
  urb->ControlDescriptorRequest.TransferBufferLength = bufferLength;
  urb->ControlDescriptorRequest.Index = index;
  urb->ControlDescriptorRequest.DescriptorType = type;
  urb->ControlDescriptorRequest.LanguageId = languageId;
}

PUSB_INTERFACE_DESCRIPTOR USBD_ParseConfigurationDescriptorEx(const BYTE* configuration, const BYTE* start,
                                                              LONG interfaceNumber, LONG alternateSetting,
                                                              LONG interfaceClass, LONG subClass, LONG protocol) {
  if (!configuration || !start) return nullptr;
  const USHORT total = UsbWord(configuration + 2);
  const BYTE* end = configuration + total;
  const BYTE* p = start;
  while (p + 2 <= end) {
    const BYTE length = p[0];
    if (length < 2 || p + length > end) return nullptr;
    if (p[1] == USB_INTERFACE_DESCRIPTOR_TYPE && length >= USB_INTERFACE_DESCRIPTOR_SIZE &&
        (interfaceNumber == -1 || p[2] == interfaceNumber) && (alternateSetting == -1 || p[3] == alternateSetting) &&
        (interfaceClass == -1 || p[5] == interfaceClass) && (subClass == -1 || p[6] == subClass) &&
        (protocol == -1 || p[7] == protocol)) {
      return p;
    }
    p += length;
  }
  return nullptr;
}

PURB USBD_CreateConfigurationRequestEx(const BYTE* configuration, USBD_INTERFACE_LIST_ENTRY* list) {
  ULONG count = 0;
  while (list[count].InterfaceDescriptor) ++count;
  auto* urb = new (std::nothrow) URB;
  if (!urb) return nullptr;
  auto* infos = new (std::nothrow) USBD_INTERFACE_INFORMATION[count ? count : 1];
  if (!infos) {
    delete urb;
    return nullptr;
  }
  urb->Hdr.Length = sizeof(URB);
  urb->Hdr.Function = URB_FUNCTION_SELECT_CONFIGURATION;
  urb->UrbSelectConfiguration.ConfigurationDescriptor = configuration;
  urb->UrbSelectConfiguration.InterfaceCount = count;
  urb->UrbSelectConfiguration.Interfaces = infos;
  for (ULONG i = 0; i < count; ++i) {
    const BYTE* d = list[i].InterfaceDescriptor;
    USBD_INTERFACE_INFORMATION& info = infos[i];
    info = USBD_INTERFACE_INFORMATION{};
    info.Length = sizeof(USBD_INTERFACE_INFORMATION);
    info.InterfaceNumber = d[2];
    info.AlternateSetting = d[3];
    info.NumberOfPipes = d[4] < USBD_MAX_PIPES ? d[4] : USBD_MAX_PIPES;
    list[i].Interface = &info;
  }
  return urb;
}

void ExFreeUrb(PURB urb) {
  if (!urb) return;
  delete[] urb->UrbSelectConfiguration.Interfaces;
  delete urb;
}
