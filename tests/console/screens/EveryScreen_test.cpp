// Every screen of the screen table whose view is built: opened by its id as the menus open it
// (the view made from its class name), against the fake host with every item the screen reads
// sized as the item size table sizes it. Each must open, carry its row's id, bind only controls
// and columns it has, and keep every field inside its item and inside what the item's program
// line carries (the bytes the PBX sends and takes).
#include <cstdlib>
#include <set>
#include <sstream>

#include "console/connect/ProgramLineTable.h"
#include "console/core/ClsRegistry.h"
#include "console/core/ItemSizeTable.h"
#include "console/shell/ScreenTable.h"
#include "tests/console/shell/FrameworkTestSupport.h"

using namespace fwtest;

namespace {

// The bytes of one entry of a field in its item's block.
int FieldBytes(const SScreenField& f) {
  switch (f.codec) {
    case EFieldCodec::Text:
    case EFieldCodec::Padded:
    case EFieldCodec::DialString: return f.width;
    case EFieldCodec::Digits: return 4 * f.width;
    case EFieldCodec::PairChoice: return 8;
    default: return 4;
  }
}

// The byte offsets of every entry of a field: each grid row, each record.
std::vector<int> FieldOffsets(const SScreenField& f, int records) {
  std::vector<int> at;
  const int rows = f.column < 0 ? 1 : std::max(f.rows, 1);
  for (int r = 0; r < (f.recordStride != 0 ? records : 1); ++r)
    for (int i = 0; i < rows; ++i) at.push_back(f.offset + i * f.stride + r * f.recordStride);
  return at;
}

// The bytes of an item that its program line carries; empty when the line is not described by
// fields alone (a hooked program: its bytes are not judged here).
std::vector<bool> CarriedBytes(DWORD item, int size) {
  const program_lines::SProgram* p = program_lines::FindProgram(item);
  if (!p || p->hook != program_lines::EHook::None) return {};
  std::vector<bool> carried(static_cast<std::size_t>(size), false);
  for (int e = 0; e < p->count; ++e) {
    for (int k = 0; k < p->fieldCount; ++k) {
      const program_lines::SField& f = p->fields[k];
      for (int b = 0; b < f.width; ++b) {
        const int at = e * p->width + f.offset + b;
        if (at >= 0 && at < size) carried[static_cast<std::size_t>(at)] = true;
      }
    }
  }
  return carried;
}

class EveryScreen : public ScreenFixture {
 protected:
  void SetUp() override {
    ScreenFixture::SetUp();
    ::setenv("VRLM_REGISTRY_DIR", (dir_ / "registry").string().c_str(), 1);
    CClsRegistry key;
    ASSERT_EQ(key.Open(HKEY_LOCAL_MACHINE, kProgramKey, 1), ERROR_SUCCESS);
    key.SetString("InstallPath", (ui_test::SourceDir() / "console/res").string());  // the default plans
    key.SetDword("CheckDiskSize", 1);
    CChildFrame::BindScreenViewClass(kTestScreenId, nullptr);  // the fixture's test screen: its own class again
  }
  void TearDown() override {
    ScreenFixture::TearDown();
    ::unsetenv("VRLM_REGISTRY_DIR");
  }
  // What is wrong with the screen of the row, one line each; empty when nothing is.
  std::vector<std::string> Check(const SScreenRow& row, const CRuntimeClass& viewClass) {
    std::vector<std::string> faults;
    auto fault = [&](const std::string& what) { faults.push_back(std::string(row.view) + ": " + what); };
    // The items the screen reads, from a view made as the frame makes it.
    std::unique_ptr<CCmdTarget> probe(viewClass.CreateObject());
    const auto* made = dynamic_cast<const CViewFormBase*>(probe.get());
    if (!made || !made->GetScreenSpec()) {
      fault("not a settings screen with a declaration");
      return faults;
    }
    host_->store.clear();
    for (DWORD id : made->GetScreenSpec()->items) {
      const int size = ItemSizeOf(host_->GetDataMajorVersion(), id);
      if (size <= 0) fault("item " + Hex(id) + " is not in the item size table");
      host_->store[id].assign(static_cast<std::size_t>(std::max(size, 4)), 0);
    }
    probe.reset();
    host_->screens.OpenScreen(row.id, 0);
    Pump();
    auto* v = dynamic_cast<CViewFormBase*>(CWnd::FromHandle(host_->windows.FindScreen(row.id)));
    if (!v) {
      fault("does not open");
      return faults;
    }
    const SScreenSpec& spec = *v->GetScreenSpec();
    if (v->GetScreenId() != row.id || spec.screenId != row.id)
      fault("carries id " + std::to_string(spec.screenId) + " for row " + std::to_string(row.id));
    for (const std::string& line : v->CheckBindings()) fault(line);
    for (const SScreenField& f : spec.fields) {
      const int size = static_cast<int>(host_->store[f.item].size());
      const std::vector<bool> carried = CarriedBytes(f.item, size);
      for (int at : FieldOffsets(f, v->RecordCount())) {
        const int end = at + FieldBytes(f);
        if (at < 0 || end > size) {
          fault("field at " + std::to_string(at) + " of item " + Hex(f.item) + " lies outside its " + std::to_string(size) + " bytes");
          break;
        }
        if (carried.empty()) continue;
        ++judged;
        bool inside = true;
        for (int b = at; b < end; ++b) inside = inside && carried[static_cast<std::size_t>(b)];
        if (!inside) {
          fault("field at " + std::to_string(at) + " of item " + Hex(f.item) + " is not carried by its program line");
          break;
        }
      }
    }
    host_->screens.CloseAllScreens(TRUE);
    WaitFor([&] { return host_->windows.FindScreen(row.id) == 0; });
    return faults;
  }
  int judged = 0;  // field entries held against a program line
  static std::string Hex(DWORD id) {
    std::ostringstream s;
    s << "0x" << std::hex << std::uppercase << id;
    return s.str();
  }
};

TEST_F(EveryScreen, OpensWithItsIdBindingsItHasAndFieldsItsItemsAndLinesCarry) {
  struct Variant {
    int model, pbx;
  } variants[] = {{0, 1}, {8, 2}, {22, 1}};
  std::set<int> checked;
  for (const Variant& variant : variants) {
    SCOPED_TRACE(testing::Message() << "model " << variant.model << " kind " << variant.pbx);
    app_.model = variant.model;
    app_.pbxType = variant.pbx;
    std::vector<std::string> faults;
    for (const SScreenRow& row : ScreenRows()) {
      if (!row.view) continue;
      const CRuntimeClass* viewClass = CRuntimeClass::FromName(row.view);
      if (!viewClass) continue;  // a screen not built yet
      checked.insert(row.id);
      for (const std::string& f : Check(row, *viewClass)) faults.push_back(f);
    }
    EXPECT_TRUE(faults.empty()) << testing::PrintToString(faults);
  }
  // The System, Extension, CO line, speed-dial, TRS and ARS screens at least (the libraries
  // linked here are all there are).
  EXPECT_GE(checked.size(), 30u);
  EXPECT_GT(judged, 1000) << "field entries held against their program lines";
  for (int id : {101, 102, 103, 104, 106, 107, 111, 201, 202, 203, 301, 302, 303, 304, 305, 401, 501, 502, 503, 504, 601,
                 602, 603})
    EXPECT_TRUE(checked.count(id)) << id;
}

}  // namespace
