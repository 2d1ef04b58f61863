// System data files: the input opened as a user's file over an open document, or as the
// default file. A refused file leaves the open document and the data version in force as they
// were; an accepted one holds at least one item.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "FakeAppServices.h"
#include "FakeDataStoreHost.h"
#include "FakeDataTransfer.h"
#include "StoreTestEnv.h"
#include "console/core/ClsSystemData.h"
#include "fuzz/FuzzSupport.h"

namespace {

struct Setup {
  Setup() {
    app.mode = 3;
    defaultFile = FullDataFile(3, 100);
    defaultPath = RunFolder().File("Default.vzd");
    defaultFile.WriteTo(defaultPath);
    // A small document to open over: two items of the version in force.
    RawDataFile open;
    open.Header(1, 0, "3.000", "3.000", 1).PbxHeader(0xFFFF, 0xFFFF, "", "").Int(2);
    open.Record(ProgramItemId(0), ItemBytes(ProgramItemId(0), ItemSizeOf(3, ProgramItemId(0)), 5));
    open.Record(ProgramItemId(9), ItemBytes(ProgramItemId(9), ItemSizeOf(3, ProgramItemId(9)), 5));
    openPath = RunFolder().File("Open.vzd");
    open.WriteTo(openPath);
  }
  StoreTestDir registry;  // the registry of the run, with the free-space setting every save needs
  FakeAppServices app;
  RawDataFile defaultFile;
  std::string defaultPath;
  std::string openPath;
};

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Setup setup;
  // The first byte chooses how the file is opened; the rest is the file.
  const int how = size > 0 ? data[0] : 0;
  const std::uint8_t* file = size > 0 ? data + 1 : data;
  const std::size_t fileSize = size > 0 ? size - 1 : 0;

  FakeDataStoreHost host;
  FakeDataTransfer transfer;
  host.defaultPath = setup.defaultPath;
  host.selectAnswer = (how & 2) != 0 ? 1 : -1;
  CClsSystemData store(&host, &transfer);
  if ((how & 1) == 0) {
    // A user's file over an open document.
    if (store.LoadFile(setup.openPath, 1) != kDataDone) Fail("the open document does not load");
    const int count = store.GetCurrentStore().GetCount();
    const int version = host.version.GetCurrent();
    const std::string path = RunFolder().Write("User.vzd", file, fileSize);
    const int r = store.LoadFile(path, (how & 4) != 0 ? 2 : 1);
    if (r == kDataDone && store.GetCurrentStore().GetCount() == 0) Fail("a file without items was opened");
    if (r != kDataDone && store.GetCurrentStore().GetCount() != count) Fail("a refused file changed the document");
    if (r != kDataDone && host.version.GetCurrent() != version) Fail("a refused file changed the data version");
  } else {
    // The default file itself: opened alone, then read as the base of an older user's file.
    RunFolder().Write("Default.vzd", file, fileSize);
    store.LoadFile(setup.defaultPath, 1);
    store.LoadDefaultFile();
    setup.defaultFile.WriteTo(setup.defaultPath);
  }
  return 0;
}
