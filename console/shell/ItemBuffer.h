// A screen's items back to back in the order of its item list, each with its size from the size
// table in force, exactly as the data manager reads and writes them; with typed access to the
// fields inside: 32-bit little-endian numbers, fixed texts (zero padded, no terminator when they
// fill their field) and digit strings kept one digit per 32-bit word.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "platform/base/Types.h"

class CItemBuffer {
 public:
  // Lays out the items; false (and an empty buffer) when an item has no size.
  bool Layout(std::span<const DWORD> items, const std::function<int(DWORD)>& sizeOf);
  BYTE* Data() { return m_bytes.data(); }
  const BYTE* Data() const { return m_bytes.data(); }
  std::size_t Size() const { return m_bytes.size(); }
  const std::vector<DWORD>& Items() const { return m_items; }

  // The byte offset of an item's block in the buffer, -1 when the item is not listed.
  int OffsetOf(DWORD item) const;
  int SizeOf(DWORD item) const;
  // True when width bytes from offset lie inside the item's block.
  bool Contains(DWORD item, int offset, int width) const;

  // Field access; a field outside its item reads 0 or empty and is never written.
  DWORD GetNum(DWORD item, int offset) const;
  void SetNum(DWORD item, int offset, DWORD value);
  // The text up to its first zero byte, at most width bytes.
  std::string GetText(DWORD item, int offset, int width) const;
  // Cut to width and zero padded; a text equal to the one stored leaves the field's bytes as
  // they are (filler behind the text is not the user's change).
  void SetText(DWORD item, int offset, int width, const std::string& text);
  // count words of one digit each, as one text ("0312"); a word above 9 shows as '0'.
  std::string GetDigits(DWORD item, int offset, int count) const;
  // Each character of the text sets one word ('0'..'9'); missing or other characters set 0.
  void SetDigits(DWORD item, int offset, int count, const std::string& text);

  // Copies `size` bytes of an item from one place to another (a record copied to another row,
  // line or day: the copy-to dialog's targets); false, and nothing copied, when either place
  // lies outside the item.
  bool CopyRecord(DWORD item, int from, int to, int size);
  // Copies of one item's block, and its replacement (sizes must match).
  std::vector<BYTE> Block(DWORD item) const;
  bool SetBlock(DWORD item, std::span<const BYTE> bytes);

  bool operator==(const CItemBuffer& other) const { return m_bytes == other.m_bytes && m_items == other.m_items; }

 private:
  BYTE* At(DWORD item, int offset, int width);
  const BYTE* At(DWORD item, int offset, int width) const;
  std::vector<DWORD> m_items;
  std::vector<int> m_offsets;
  std::vector<int> m_sizes;
  std::vector<BYTE> m_bytes;
};
