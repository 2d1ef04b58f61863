// The one install host of the process.
#include "console/maintenance/ClsInstallHost.h"

namespace {
CClsInstallHost* g_host = nullptr;
}

CClsInstallHost* CClsInstallHost::Get() { return g_host; }
void CClsInstallHost::Set(CClsInstallHost* host) { g_host = host; }
