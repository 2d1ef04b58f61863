// The running console's texts for windows and screens: the text table of the application services,
// or empty texts where none is set up (tools and tests that draw a window without the application).
#pragma once

#include <string>

#include "console/core/ClsAppServices.h"
#include "console/core/ClsTextTable.h"

inline CClsTextTable* AppTexts() {
  CClsAppServices* app = CClsAppServices::Get();
  return app ? &app->GetTextTable() : nullptr;
}

inline std::string AppText(UINT number) {
  const CClsTextTable* texts = AppTexts();
  return texts ? texts->GetText(number) : std::string();
}

template <typename... A>
std::string AppFormat(UINT number, const A&... args) {
  const CClsTextTable* texts = AppTexts();
  return texts ? texts->FormatText(number, args...) : std::string();
}
