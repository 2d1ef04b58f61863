// The result-code vocabulary of the platform layer and the per-thread "last error".
//
// Porting notes:
// - Every call of platform/ that fails reports one of the codes below, with the numbers the
//   original platform used, so that callers that build message codes from them keep their values.
// - GetLastError/SetLastError: a thread_local number here. Only the calls whose notes say so set
//   it (the Win32-shaped free functions do; classes return the code directly).
// - Callers must not rely on codes that are not listed here: a POSIX errno without a mapping
//   becomes ERROR_GEN_FAILURE.
#pragma once

#include "platform/base/Types.h"

constexpr LONG ERROR_SUCCESS = 0;
constexpr LONG ERROR_FILE_NOT_FOUND = 2;      // no such file, key, value, port or entry
constexpr LONG ERROR_PATH_NOT_FOUND = 3;
constexpr LONG ERROR_ACCESS_DENIED = 5;       // permissions, or a port/path the layer refuses
constexpr LONG ERROR_INVALID_HANDLE = 6;      // unknown, closed or stale handle
constexpr LONG ERROR_NOT_ENOUGH_MEMORY = 8;
constexpr LONG ERROR_INVALID_DATA = 13;       // stored data that could not be parsed
constexpr LONG ERROR_WRITE_FAULT = 29;
constexpr LONG ERROR_READ_FAULT = 30;
constexpr LONG ERROR_GEN_FAILURE = 31;        // any other operating-system failure
constexpr LONG ERROR_NOT_SUPPORTED = 50;      // e.g. a baud rate the line cannot do
constexpr LONG ERROR_INVALID_PARAMETER = 87;
constexpr LONG ERROR_DISK_FULL = 112;
constexpr LONG ERROR_SEM_TIMEOUT = 121;
constexpr LONG ERROR_INVALID_NAME = 123;
constexpr LONG ERROR_MOD_NOT_FOUND = 126;     // library could not be loaded
constexpr LONG ERROR_PROC_NOT_FOUND = 127;    // function not found in a library
constexpr LONG ERROR_BAD_PATHNAME = 161;      // e.g. a relative path where an absolute one is required
constexpr LONG ERROR_ALREADY_EXISTS = 183;
constexpr LONG ERROR_MORE_DATA = 234;         // the caller's buffer is too small
constexpr LONG ERROR_NO_MORE_ITEMS = 259;     // enumeration past the end
constexpr LONG ERROR_OPERATION_ABORTED = 995; // a blocking call was cancelled
constexpr LONG ERROR_BADKEY = 1010;
constexpr LONG ERROR_CANTWRITE = 1013;        // a registry hive could not be written
constexpr LONG ERROR_KEY_DELETED = 1018;      // the open key was deleted meanwhile
constexpr LONG ERROR_IO_DEVICE = 1117;        // the device failed or hung up
constexpr LONG ERROR_TIMEOUT = 1460;          // a wait or an I/O time-out expired
constexpr LONG ERROR_ALREADY_INITIALIZED = 1247; // e.g. a second open of an open object

DWORD GetLastError();
void SetLastError(DWORD code);

// Maps a POSIX errno to the vocabulary above.
LONG ErrorFromErrno(int err);
