// The model/country index and the PBX kind in force, as the screens read them while they build
// themselves (0 where no application services are set up: tools and tests that draw a window).
#pragma once

#include "console/core/ClsAppServices.h"

inline int AppModel() {
  const CClsAppServices* app = CClsAppServices::Get();
  return app ? app->GetModel() : 0;
}

inline int AppPbxType() {
  const CClsAppServices* app = CClsAppServices::Get();
  return app ? app->GetPbxType() : 0;
}
