// Resource scripts: any text parsed as a script; what parsed is looked up as the window layer
// does. Image paths resolve inside the run's own folder.
#include <string>

#include "fuzz/FuzzSupport.h"
#include "platform/ui/ResourceScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CResourceScript script;
  script.ParseText(std::string(reinterpret_cast<const char*>(data), size), "fuzz.rc", RunFolder().Path());
  for (UINT id : script.DialogIds()) {
    if (const DialogTemplate* dialog = script.FindDialog(id)) {
      for (const DialogControl& control : dialog->controls) dialog->FindControl(control.id);
      script.FindMenu(dialog->menuId);
    }
  }
  script.FindAccelerators(1);
  script.FindString(1);
  script.FindImage(ImageKind::Icon, 1);
  SIZE button{};
  script.FindToolbar(1, &button);
  return 0;
}
