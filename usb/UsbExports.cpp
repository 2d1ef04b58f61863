// The shared library's own translation unit: the exports come from the access library's code
// linked in whole.
#include "usb/VrqdnUsb.h"
