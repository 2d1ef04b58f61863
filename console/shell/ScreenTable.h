// Every screen id of the console as one table: its name in the screen files, its view class,
// its group and screen texts and its default frame size in layout units; and the two window ids
// that are no screens. The child frame builds screens from it, the window manager names ids by it.
#pragma once

#include <span>

#include "platform/base/Types.h"

struct SScreenRow {
  int id;              // group x 100 + n for screens; 1 and 2 for the main frame and side bar
  const char* name;    // the key of ScreenInfo.ini
  const char* view;    // the view class, created by name; nullptr: no view (the frame closes)
  UINT groupText;      // 0 for rows without a view
  UINT screenText;
  int width;           // default frame size in layout units (0 for non-screens)
  int height;
};

// All rows in ascending id order.
std::span<const SScreenRow> ScreenRows();
// The row of an id; nullptr when the table has none.
const SScreenRow* FindScreenRow(int id);
// The row's default size with its variants by model/country index and data version major.
SIZE ScreenDesignSize(const SScreenRow& row, int model, int dataMajor);
