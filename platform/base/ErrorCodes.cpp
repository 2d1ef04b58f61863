// The per-thread last error and the errno mapping.
#include "platform/base/ErrorCodes.h"

#include <cerrno>

namespace {
// Starts at 0, the value of ERROR_SUCCESS, in each new thread; a failure in one thread cannot
// overwrite the code another is about to read.
thread_local DWORD tLastError = 0;
}

DWORD GetLastError() { return tLastError; }
void SetLastError(DWORD code) { tLastError = code; }

// Several errnos share one code, so the result cannot be turned back into an errno.
LONG ErrorFromErrno(int err) {
  switch (err) {
    case 0: return ERROR_SUCCESS;
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EROFS:
    case EBUSY:
    case EISDIR: return ERROR_ACCESS_DENIED;
    case EBADF: return ERROR_INVALID_HANDLE;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case EINVAL: return ERROR_INVALID_PARAMETER;
    case ENOSPC:
    case EDQUOT: return ERROR_DISK_FULL;
    case ENAMETOOLONG: return ERROR_INVALID_NAME;
    case EEXIST: return ERROR_ALREADY_EXISTS;
    case ETIMEDOUT: return ERROR_TIMEOUT;
    case EIO:
    case ENXIO:
    case ENODEV: return ERROR_IO_DEVICE;
    // Linux gives EOPNOTSUPP the same number as ENOTSUP, so a separate case for it would not
    // compile there.
    case ENOTSUP: return ERROR_NOT_SUPPORTED;
    default: return ERROR_GEN_FAILURE;
  }
}
