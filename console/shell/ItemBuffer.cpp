// The item buffer of a settings screen.
#include "console/shell/ItemBuffer.h"

#include <algorithm>
#include <cstring>

bool CItemBuffer::Layout(std::span<const DWORD> items, const std::function<int(DWORD)>& sizeOf) {
  m_items.clear();
  m_offsets.clear();
  m_sizes.clear();
  m_bytes.clear();
  std::size_t total = 0;
  for (DWORD id : items) {
    const int size = sizeOf ? sizeOf(id) : 0;
    if (size <= 0) {
      m_items.clear();
      m_offsets.clear();
      m_sizes.clear();
      return false;
    }
    m_items.push_back(id);
    m_offsets.push_back(static_cast<int>(total));
    m_sizes.push_back(size);
    total += static_cast<std::size_t>(size);
  }
  m_bytes.assign(total, 0);
  return true;
}

int CItemBuffer::OffsetOf(DWORD item) const {
  for (std::size_t i = 0; i < m_items.size(); ++i) {
    if (m_items[i] == item) return m_offsets[i];
  }
  return -1;
}

int CItemBuffer::SizeOf(DWORD item) const {
  for (std::size_t i = 0; i < m_items.size(); ++i) {
    if (m_items[i] == item) return m_sizes[i];
  }
  return 0;
}

bool CItemBuffer::Contains(DWORD item, int offset, int width) const {
  const int size = SizeOf(item);
  return size > 0 && offset >= 0 && width >= 0 && offset + width <= size;
}

BYTE* CItemBuffer::At(DWORD item, int offset, int width) {
  if (!Contains(item, offset, width)) return nullptr;
  return m_bytes.data() + OffsetOf(item) + offset;
}

const BYTE* CItemBuffer::At(DWORD item, int offset, int width) const {
  if (!Contains(item, offset, width)) return nullptr;
  return m_bytes.data() + OffsetOf(item) + offset;
}

DWORD CItemBuffer::GetNum(DWORD item, int offset) const {
  const BYTE* p = At(item, offset, 4);
  if (!p) return 0;
  return static_cast<DWORD>(p[0]) | static_cast<DWORD>(p[1]) << 8 | static_cast<DWORD>(p[2]) << 16 |
         static_cast<DWORD>(p[3]) << 24;
}

void CItemBuffer::SetNum(DWORD item, int offset, DWORD value) {
  BYTE* p = At(item, offset, 4);
  if (!p) return;
  for (int i = 0; i < 4; ++i) p[i] = static_cast<BYTE>(value >> (8 * i));
}

std::string CItemBuffer::GetText(DWORD item, int offset, int width) const {
  const BYTE* p = At(item, offset, width);
  if (!p) return {};
  std::size_t n = 0;
  while (n < static_cast<std::size_t>(width) && p[n] != 0) ++n;
  return std::string(reinterpret_cast<const char*>(p), n);
}

void CItemBuffer::SetText(DWORD item, int offset, int width, const std::string& text) {
  BYTE* p = At(item, offset, width);
  if (!p) return;
  std::string cut = text.substr(0, std::min(text.size(), static_cast<std::size_t>(width)));
  if (const auto zero = cut.find('\0'); zero != std::string::npos) cut.resize(zero);
  if (cut == GetText(item, offset, width)) return;
  std::memset(p, 0, static_cast<std::size_t>(width));
  std::memcpy(p, cut.data(), cut.size());
}

std::string CItemBuffer::GetDigits(DWORD item, int offset, int count) const {
  std::string text;
  if (!Contains(item, offset, 4 * count)) return text;
  for (int i = 0; i < count; ++i) {
    const DWORD d = GetNum(item, offset + 4 * i);
    text += static_cast<char>('0' + (d <= 9 ? d : 0));
  }
  return text;
}

void CItemBuffer::SetDigits(DWORD item, int offset, int count, const std::string& text) {
  if (!Contains(item, offset, 4 * count)) return;
  for (int i = 0; i < count; ++i) {
    const char c = i < static_cast<int>(text.size()) ? text[static_cast<std::size_t>(i)] : 'x';
    SetNum(item, offset + 4 * i, (c >= '0' && c <= '9') ? static_cast<DWORD>(c - '0') : 0);
  }
}

std::vector<BYTE> CItemBuffer::Block(DWORD item) const {
  const int off = OffsetOf(item);
  if (off < 0) return {};
  return std::vector<BYTE>(m_bytes.begin() + off, m_bytes.begin() + off + SizeOf(item));
}

bool CItemBuffer::SetBlock(DWORD item, std::span<const BYTE> bytes) {
  const int off = OffsetOf(item);
  if (off < 0 || static_cast<int>(bytes.size()) != SizeOf(item)) return false;
  std::copy(bytes.begin(), bytes.end(), m_bytes.begin() + off);
  return true;
}

bool CItemBuffer::CopyRecord(DWORD item, int from, int to, int size) {
  if (size <= 0 || !Contains(item, from, size) || !Contains(item, to, size)) return false;
  BYTE* base = m_bytes.data() + OffsetOf(item);
  std::memmove(base + to, base + from, static_cast<std::size_t>(size));
  return true;
}
