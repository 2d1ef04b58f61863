// The transfers without windows: the logic runs while the calling thread's messages are pumped.
#include "console/connect/ClsTransferRunner.h"

#include "console/connect/ClsDataGetter.h"
#include "console/connect/ClsDataSetter.h"
#include "console/core/ClsAppServices.h"

namespace {

template <typename T>
void Pump(const T& logic) {
  MSG msg;
  while (!logic.IsFinished()) {
    if (GetMessage(&msg, 0, 0, 0) == 0) {
      PostQuitMessage(static_cast<int>(msg.wParam));  // keep the quit for the outer loop
      return;
    }
    DispatchMessage(&msg);
  }
}

}  // namespace

CClsTransferRunner::CClsTransferRunner(CClsCommLink& link, const CClsAppServices* services)
    : m_link(link), m_services(services) {}

int CClsTransferRunner::RunDataGetting(const SDataGettingRequest& request, int& resultCode) {
  CClsDataGetter getter(m_link, m_services != nullptr ? m_services->GetMode() : 5,
                        m_services != nullptr ? m_services->GetModel() : 0);
  if (getter.Setup(request) == 0) {
    resultCode = -1;
    return kTransferFailed;
  }
  if (getter.Start() != 0) Pump(getter);
  resultCode = getter.GetResultCode();
  return getter.IsFinished() ? getter.GetResult() : kTransferFailed;
}

int CClsTransferRunner::RunDataSetting(const SDataSettingRequest& request, int& resultCode) {
  CClsDataSetter setter(m_link, m_services != nullptr ? m_services->GetMode() : 5,
                        m_services != nullptr ? m_services->GetModel() : 0);
  if (setter.Setup(request) == 0) {
    resultCode = -1;
    return kTransferFailed;
  }
  if (setter.Start() != 0) Pump(setter);
  resultCode = setter.GetResultCode();
  return setter.IsFinished() ? setter.GetResult() : kTransferFailed;
}
