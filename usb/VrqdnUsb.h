// The exported functions of the USB access library (libVRQDNUSB.so), bound by name by the
// communication library, and the form of the receive callback. Results are small integers,
// 0 = success (the tables of each function below).
#pragma once

#include "platform/base/Types.h"

#include <string>

#define VRQDNUSB_EXPORT extern "C" __attribute__((visibility("default")))

// (handle, message, length, 0, 0) per message; (handle, nullptr, 0, error, 0) per failure. The
// bytes are valid only during the call; the callback must not close its own handle.
typedef void (*VRQDNUSB_RECEIVE_CALLBACK)(int handle, const unsigned char* data, int length, int error, int reserved);

// 0 and the handle (1..127); 1 refused or no device (or its OUT pipe could not be opened);
// 3 held by another live process; 4 no table lock, or the IN pipe could not be opened;
// 12 the receive thread could not be started. `pipeInfo` is not used.
VRQDNUSB_EXPORT int VRQDNUSB_Open(const char* hardwareId, VRQDNUSB_RECEIVE_CALLBACK callback, int* handle,
                                  void* pipeInfo, char* deviceName);
// 0 sent; 1 handle outside 1..127; 2 not in use or not ready; 10 length 0 or above 20480;
// 6 a write failed and the device no longer works (named slot); 8 the receive side has ended or
// a write failed otherwise (a write the device does not take within 5 s is cancelled and fails;
// a close ends a write in progress at once).
VRQDNUSB_EXPORT int VRQDNUSB_SendData(int handle, const unsigned char* data, int length);
// 0; 1 handle outside 1..127; 13 the receive thread could not be waited for.
VRQDNUSB_EXPORT int VRQDNUSB_Close(int handle);
// 0 (count may be 0, arrays then null); 1 bad arguments or unknown id; 4 no table lock.
VRQDNUSB_EXPORT int VRQDNUSB_EnumPBX(const char* hardwareId, int* count, char*** manufacturers, char*** names);
VRQDNUSB_EXPORT void VRQDNUSB_EnumPBXClean(int count, char** manufacturers, char** names);
VRQDNUSB_EXPORT void CreateLogDirectory(HWND window, HINSTANCE instance, const char* commandText, int show);
// Removes old installations of the driver: command text "<hardware id>,<DriverVer text>".
VRQDNUSB_EXPORT LONG RemoveOldDrivers(HWND window, HINSTANCE instance, const char* commandText, int show);

// The folder that plays the system's driver-information folder: $VRLM_DRIVER_INF_DIR, else
// "inf" in the system folder.
std::string DriverInfFolder();
