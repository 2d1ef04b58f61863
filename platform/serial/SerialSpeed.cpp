// Line speeds through termios2 (any rate, not only the B-constants). Kept apart because the
// kernel's termios2 header cannot be included beside the C library's <termios.h>.
#include <asm/ioctls.h>
#include <asm/termbits.h>

#include <cerrno>

extern "C" int ioctl(int fd, unsigned long request, ...);

namespace vrlm::serial {

int SetLineSpeed(int fd, unsigned baud, unsigned* actual) {
  struct termios2 t {};
  if (ioctl(fd, TCGETS2, &t) != 0) return errno;
  t.c_cflag &= ~static_cast<tcflag_t>(CBAUD | (CBAUD << IBSHIFT));
  t.c_cflag |= BOTHER | (BOTHER << IBSHIFT);
  t.c_ispeed = baud;
  t.c_ospeed = baud;
  if (ioctl(fd, TCSETS2, &t) != 0) return errno;
  struct termios2 back {};
  if (ioctl(fd, TCGETS2, &back) != 0) return errno;
  if (actual) *actual = back.c_ospeed;
  return 0;
}

int GetLineSettings(int fd, unsigned* baud, unsigned* cflag) {
  struct termios2 t {};
  if (ioctl(fd, TCGETS2, &t) != 0) return errno;
  if (baud) *baud = t.c_ospeed;
  if (cflag) *cflag = t.c_cflag;
  return 0;
}

}  // namespace vrlm::serial
