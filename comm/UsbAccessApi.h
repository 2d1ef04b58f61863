// The exported functions of the USB access library (libVRQDNUSB.so) as the communication
// library binds them by name, and the form of its receive callback.
#pragma once

extern "C" {
// Called on the USB access library's receive thread: one reassembled message (error 0), or an
// error (101 .. 133, 6, 7, 9) with no data. The bytes are valid only during the call.
typedef void (*VRQDNUSB_RECEIVE_CALLBACK)(int handle, const unsigned char* data, int length, int error,
                                          int reserved);
// Lists the present devices of the hardware id; the arrays stay the library's.
typedef int (*PFN_VRQDNUSB_EnumPBX)(const char* hardwareId, int* count, char*** manufacturers, char*** names);
// Opens the named device (in: wanted name, out: the name opened; 128 bytes); pipeInfo is a
// 60-byte buffer that the library may ignore.
typedef int (*PFN_VRQDNUSB_Open)(const char* hardwareId, VRQDNUSB_RECEIVE_CALLBACK callback, int* handle,
                                 void* pipeInfo, char* deviceName);
typedef int (*PFN_VRQDNUSB_SendData)(int handle, const unsigned char* data, int length);
typedef int (*PFN_VRQDNUSB_Close)(int handle);
}

// File name of the USB access library in the system folder.
constexpr const char* kUsbAccessLibraryName = "libVRQDNUSB.so";
constexpr int kUsbNameSize = 128;
constexpr int kUsbPipeInfoSize = 60;
constexpr int kUsbMaxMessage = 20480;
