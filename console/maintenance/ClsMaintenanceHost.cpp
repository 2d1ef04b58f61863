// The one maintenance host of the process.
#include "console/maintenance/ClsMaintenanceHost.h"

namespace {
CClsMaintenanceHost* g_host = nullptr;
}

CClsMaintenanceHost* CClsMaintenanceHost::Get() { return g_host; }
void CClsMaintenanceHost::Set(CClsMaintenanceHost* host) { g_host = host; }
