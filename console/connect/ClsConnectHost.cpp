// The installed connection host.
#include "console/connect/ClsConnectHost.h"

namespace {
CClsConnectHost* g_host = nullptr;
}

CClsConnectHost* CClsConnectHost::Get() { return g_host; }
void CClsConnectHost::Set(CClsConnectHost* host) { g_host = host; }
