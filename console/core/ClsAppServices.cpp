// The one instance of the application services.
#include "console/core/ClsAppServices.h"

#include <atomic>

namespace {
std::atomic<CClsAppServices*> g_services{nullptr};
}

CClsAppServices* CClsAppServices::Get() { return g_services.load(); }
void CClsAppServices::Set(CClsAppServices* services) { g_services.store(services); }
