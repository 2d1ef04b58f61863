// The print-format reader over any file: one of a few page names and the two program values the
// if blocks test come from the input's end, the rest is the file. Every page the reader keeps is
// laid out as the renderer lays it out, and every cell's fixed text has its references resolved.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>
#include <vector>

#include "console/core/ClsTextTable.h"
#include "console/print/ClsPrintFormatReader.h"
#include "console/print/PrintCellText.h"
#include "console/print/PrintLayoutGrid.h"
#include "console/print/PrintPageCache.h"
#include "fuzz/FuzzSupport.h"

namespace {
constexpr const char* kNames[] = {"SystemMain", "Page", "Page_JP", ""};
// An A4 sheet in landscape at 300 dpi, the page check passed.
constexpr SPrintPageMetrics kMetrics{297 * 4, 210, 3508, 2480};

const CClsTextTable& Texts() {
  static const CClsTextTable texts = [] {
    CClsTextTable::SystemMetrics none;
    return CClsTextTable(none);
  }();
  return texts;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  PrivateRegistry();
  FuzzedDataProvider in(data, size);
  const std::string name = kNames[in.ConsumeIntegralInRange<int>(0, 3)];
  const std::int32_t mode103 = in.ConsumeIntegral<std::int8_t>();
  const std::int32_t mode130 = in.ConsumeIntegral<std::int8_t>();
  const std::vector<std::uint8_t> file = in.ConsumeRemainingBytes<std::uint8_t>();

  CClsPrintFormatReader::SHooks hooks;
  hooks.formatFile = RunFolder().Write("PrintFormat.xml", file.data(), file.size());
  hooks.readWords = [mode103, mode130](const std::vector<DWORD>&, std::vector<std::int32_t>& words) {
    words = {mode103, mode130};
    return 1;
  };
  CClsPrintFormatReader reader(hooks);
  reader.LoadPage(name);
  reader.LoadPage(name);  // served from the cache, or parsed again for SystemMain

  if (const CClsPrintPage* page = PrintPageCache().Find(name)) {
    int y = kMetrics.TopMargin();
    for (const CClsPrintTable& table : page->m_lstTables) {
      CPrintLayoutGrid grid;
      grid.LayOut(table, kMetrics, y);
      for (int r = 0; r < grid.GetRowCount(); ++r) {
        for (int c = 0; c < grid.GetColumnCount(); ++c) {
          const SPrintCellLayout* slot = grid.At(r, c);
          if (slot == nullptr) __builtin_trap();
          if (slot->m_nState == CPrintLayoutGrid::kOrigin && !slot->m_strText.empty() && slot->m_strText[0] != '%') {
            (void)ExpandCellText(slot->m_strText, &Texts());
          }
        }
      }
      y += kMetrics.TableGap();
    }
  }
  FreePrintPageCache();
  return 0;
}
