// Resource scripts: any text parsed as a script; what parsed is looked up as the window layer
// does. Image paths resolve inside the run's own folder. The same text loaded as a folder's one
// script (indexed first, read when a lookup needs it) must give what reading it at once gives.
#include <sys/stat.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "platform/ui/ResourceScript.h"

namespace {

void LookUp(const CResourceScript& script) {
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
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  CResourceScript script;
  script.ParseText(text, RunFolder().File("scripts/fuzz.rc"), RunFolder().File("scripts"));
  LookUp(script);

  static const bool made = ::mkdir(RunFolder().File("scripts").c_str(), 0700) == 0;
  (void)made;
  RunFolder().Write("scripts/fuzz.rc", data, size);
  CResourceScript folder;
  folder.LoadFolder(RunFolder().File("scripts"));
  // Lookups first (each may read the script), then the whole set.
  folder.FindMenu(1);
  folder.FindImage(ImageKind::Bitmap, 1);
  folder.FindToolbar(1, nullptr);
  if (folder.DialogIds() != script.DialogIds() || folder.Errors() != script.Errors()) std::abort();
  LookUp(folder);
  return 0;
}
