// The progress-window handling that the data-getting and data-setting dialogs share: the
// transfer logic made and started over the host's link, the bar and its percent text, and the
// decoration clip that plays while the transfer runs and stops when it ends.
#pragma once

#include <functional>
#include <memory>

#include "console/connect/ClsConnectHost.h"
#include "console/core/ClsAppServices.h"
#include "console/core/ClsDataTransfer.h"
#include "platform/ui/Dialog.h"

class CClsTransferProgress {
 public:
  // Makes the logic (a CClsDataGetter or CClsDataSetter), hooks its progress to onProgress and
  // its end to Finish, sets it up with the request and starts it. False when there is no host,
  // no application or the logic refuses: the dialog has been ended with kTransferFailed then.
  template <class Logic, class Request>
  static bool Begin(CDialog* dialog, std::unique_ptr<Logic>& logic, const Request& request, int animationId,
                    std::function<void(int)> onProgress) {
    CClsConnectHost* host = CClsConnectHost::Get();
    CClsAppServices* app = CClsAppServices::Get();
    if (host == nullptr || app == nullptr) {
      dialog->EndDialog(kTransferFailed);
      return false;
    }
    logic = std::make_unique<Logic>(host->GetLink(), app->GetMode(), app->GetModel());
    logic->onProgress = std::move(onProgress);
    logic->onFinished = [dialog, animationId](int result) { Finish(dialog, animationId, result); };
    if (logic->Setup(request) == 0 || logic->Start() == 0) {
      dialog->EndDialog(kTransferFailed);
      return false;
    }
    return true;
  }

  // The end of the transfer: the clip stopped and closed, the dialog ended with the result.
  static void Finish(CDialog* dialog, int animationId, int result);
  // The bar on 0..1000 at 0.
  static void ResetBar(CWnd* dialog, int progressId);
  // The bar at position (0..1000) and the percent text (percentText, whole percent) beside it.
  static void ShowPosition(CWnd* dialog, int progressId, int percentId, UINT percentText, int position);
  // Plays the clip resource, or the common one when it is not there; nothing when neither is.
  static void PlayClip(CWnd* dialog, int animationId, UINT resource);
};
