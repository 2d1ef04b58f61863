// Line speed helpers on termios2 (internal to the serial folder).
#pragma once

namespace vrlm::serial {
// 0 or an errno; *actual is the rate the driver took.
int SetLineSpeed(int fd, unsigned baud, unsigned* actual);
int GetLineSettings(int fd, unsigned* baud, unsigned* cflag);
}  // namespace vrlm::serial
