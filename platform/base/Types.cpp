// Layout checks of the base value types, compiled once.
#include "platform/base/Types.h"

static_assert(sizeof(BYTE) == 1 && sizeof(WORD) == 2 && sizeof(DWORD) == 4 && sizeof(LONG) == 4);
static_assert(sizeof(RECT) == 16 && sizeof(POINT) == 8);
