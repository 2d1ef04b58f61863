// The stored-code scrambler. The key sequence is the classic linear congruential generator
// (state * 214013 + 2531011, output bits 16..30), so codes stored before stay readable; it is
// private to the scrambler and restarts from the seed for every text.
#include "console/core/Scrambler.h"

#include <mutex>
#include <optional>

#include "console/core/ClsRegistry.h"

namespace {

class KeySequence {
 public:
  explicit KeySequence(DWORD seed) : m_state(seed) {}
  // Key byte of the next draw: bits 7 to 14 of the 15-bit value.
  BYTE Next() {
    m_state = m_state * 214013u + 2531011u;
    DWORD value = (m_state >> 16) & 0x7FFFu;
    return static_cast<BYTE>(value >> 7);
  }

 private:
  DWORD m_state;
};

std::mutex g_seedLock;
std::optional<DWORD> g_seed;

}  // namespace

DWORD GetScrambleSeed() {
  std::lock_guard<std::mutex> lock(g_seedLock);
  if (!g_seed) {
    DWORD seed = kDefaultScrambleSeed;
    CClsRegistry reg;
    if (reg.Open(HKEY_LOCAL_MACHINE, kProgramKey, 0) == ERROR_SUCCESS) {
      DWORD value = 0;
      if (reg.GetDword("ScrambleSeed", value) == ERROR_SUCCESS) seed = value;
      reg.Close();
    }
    g_seed = seed;
  }
  return *g_seed;
}

void SetScrambleSeed(DWORD seed) {
  std::lock_guard<std::mutex> lock(g_seedLock);
  g_seed = seed;
}

void ResetScrambleSeed() {
  std::lock_guard<std::mutex> lock(g_seedLock);
  g_seed.reset();
}

int ScrambleText(std::string_view plain, std::string& result) {
  KeySequence keys(GetScrambleSeed());
  std::string out;
  for (char c : plain) {
    if (c == '\0') break;
    BYTE b = static_cast<BYTE>(static_cast<BYTE>(c) ^ keys.Next());
    out.push_back(static_cast<char>(0x40 | (b >> 4)));
    out.push_back(static_cast<char>(0x40 | (b & 0x0F)));
  }
  result = out;
  return 1;
}

int UnscrambleText(std::string_view stored, std::string& result) {
  stored = stored.substr(0, stored.find('\0'));
  if (stored.empty()) return 1;
  KeySequence keys(GetScrambleSeed());
  std::string out;
  for (std::size_t i = 0; i + 1 < stored.size(); i += 2) {
    BYTE first = static_cast<BYTE>(stored[i]);
    BYTE second = static_cast<BYTE>(stored[i + 1]);
    BYTE b = static_cast<BYTE>(((first << 4) | (second & 0x0F)) & 0xFF);
    out.push_back(static_cast<char>(b ^ keys.Next()));
  }
  result = out;
  return 1;
}
