// A cell's address in a grid: row and column, -1 for none.
#pragma once

class CCellID {
 public:
  int row = -1;
  int col = -1;

  constexpr CCellID() = default;
  constexpr CCellID(int nRow, int nCol) : row(nRow), col(nCol) {}

  constexpr bool IsValid() const { return row >= 0 && col >= 0; }
  constexpr bool operator==(const CCellID& other) const = default;
};
