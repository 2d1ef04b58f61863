// A code table screen: one item of equal slots, each holding a code of up to `codeLength`
// characters at its start (NUL padded, no terminator when full) and, behind it, filler that the
// screen keeps as read. Ten codes to a grid, grids 100, 101 ... side by side, each grid two
// columns: the code's number ("01", "02" ... counted across the grids) and the code.
//
// A screen of this kind declares only its shape:
//
//   constexpr SCodeTableShape kCarrier = {.screenId = 108, .item = 0x1000012C, ...};
//   const SScreenSpec* GetScreenSpec() const override { return &TCodeTableSpec<kCarrier>::spec; }
//
// and gets a declaration the settings view base runs: one text field per grid, the filler left
// out of the changed check, copy mode on with the screen id as the table id, column widths not
// stored, note key 100 for every grid, and activation always on the first code.
#pragma once

#include <array>

#include "console/shell/ScreenSpec.h"

struct SCodeTableShape {
  int screenId = 0;
  BYTE moduleCode = 0;
  DWORD item = 0;
  int codes = 10;         // slots of the item
  int slotSize = 4;       // bytes of a slot
  int codeLength = 4;     // characters of a code at the start of its slot
  UINT filter = 0;        // input filter bits of the code cells
  int firstLeft = 10;     // first grid's left and right edges, layout units
  int firstRight = 100;
  int step = 0;           // from one grid's left edge to the next one's
  int width = 0;          // of every further grid
  int labelWidth = 30;    // column widths
  int codeWidth = 55;
  SIZE designSize{};
  BYTE siteLoad = 2;
  BYTE siteSave = 3;
  BYTE invalidInputMessage = 1;
};

template <const SCodeTableShape& S>
struct TCodeTableSpec {
  static constexpr int kRowsPerGrid = 10;
  static constexpr int kGridCount = (S.codes + kRowsPerGrid - 1) / kRowsPerGrid;
  static constexpr int kTop = 70;
  static constexpr int kBottom = 267;
  static constexpr int kRowHeight = 19;
  static constexpr int kNoteKey = 100;
  static constexpr UINT kLabelFormat = 0x35;  // centred, vertically centred, one line

  static constexpr DWORD items[] = {S.item};
  static constexpr SGridColumn columns[] = {
      {.width = S.labelWidth, .kind = EGridCell::Fixed},
      {.width = S.codeWidth, .filter = S.filter, .maxLength = S.codeLength},
  };

  static constexpr int Rows(int grid) {
    const int left = S.codes - grid * kRowsPerGrid;
    return left < kRowsPerGrid ? left : kRowsPerGrid;
  }

  static constexpr std::array<SGridSpec, kGridCount> grids = [] {
    std::array<SGridSpec, kGridCount> out{};
    for (int g = 0; g < kGridCount; ++g) {
      const int left = S.firstLeft + g * S.step;
      const int right = g == 0 ? S.firstRight : left + S.width;
      out[static_cast<std::size_t>(g)] = SGridSpec{
          .control = 100 + g,
          .rect = {left, kTop, right, kBottom},
          .rows = Rows(g),
          .fixedRows = 0,
          .fixedColumns = 1,
          .rowHeight = kRowHeight,
          .columns = columns,
          .rowLabelBase = 1 + g * kRowsPerGrid,
          .rowLabelDigits = 2,
          .rowLabelFormat = kLabelFormat,
          .copyMode = TRUE,
          .tableId = S.screenId,
          .keepColumnWidths = FALSE,
          .noteKey = kNoteKey,
      };
    }
    return out;
  }();

  static constexpr std::array<SScreenField, kGridCount> fields = [] {
    std::array<SScreenField, kGridCount> out{};
    for (int g = 0; g < kGridCount; ++g) {
      out[static_cast<std::size_t>(g)] = SScreenField{
          .item = S.item,
          .offset = g * kRowsPerGrid * S.slotSize,
          .width = S.codeLength,
          .codec = EFieldCodec::Text,
          .control = 100 + g,
          .column = 1,
          .firstRow = 0,
          .rows = Rows(g),
          .stride = S.slotSize,
      };
    }
    return out;
  }();

  static constexpr std::array<SCompareGap, (S.slotSize > S.codeLength ? 1 : 0)> gaps = [] {
    std::array<SCompareGap, (S.slotSize > S.codeLength ? 1 : 0)> out{};
    for (auto& gap : out) {
      gap = SCompareGap{.item = S.item, .offset = S.codeLength, .width = S.slotSize - S.codeLength,
                        .stride = S.slotSize, .count = S.codes};
    }
    return out;
  }();

  static constexpr SScreenSpec spec = {
      .screenId = S.screenId,
      .moduleCode = S.moduleCode,
      .templateId = 141,
      .designSize = S.designSize,
      .items = items,
      .fields = fields,
      .grids = grids,
      .compareGaps = gaps,
      .siteLoad = S.siteLoad,
      .siteSave = S.siteSave,
      .siteReload = S.siteLoad,
      .invalidInputMessage = S.invalidInputMessage,
      .activateFocusesFirst = TRUE,
  };
};
