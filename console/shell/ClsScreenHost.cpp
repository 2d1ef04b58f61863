// The installed screen host.
#include "console/shell/ClsScreenHost.h"

namespace {
// Holds the one host pointer behind Get and Set, without owning it.
CClsScreenHost* g_host = nullptr;
}

CClsScreenHost* CClsScreenHost::Get() { return g_host; }
void CClsScreenHost::Set(CClsScreenHost* host) { g_host = host; }
