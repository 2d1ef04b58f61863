// The stored form of programmer codes and PBX system passwords: two letters '@'..'O' per byte,
// the byte XOR a key sequence. It hides a code from a casual look; it is no protection.
#pragma once

#include <string>
#include <string_view>

#include "platform/base/Types.h"

// The seed of the key sequence when the machine-wide setting `ScrambleSeed` (DWORD under the
// program key) is absent; files stored with it stay readable.
constexpr DWORD kDefaultScrambleSeed = 0x2B4D6F81u;

// The seed in force: the one set with SetScrambleSeed, else the `ScrambleSeed` setting read
// once, else kDefaultScrambleSeed.
DWORD GetScrambleSeed();
void SetScrambleSeed(DWORD seed);
// Forget a seed set or read, so that the next use reads the setting again.
void ResetScrambleSeed();

// Writes the stored form of the plain text (2 letters per byte) into result; returns 1.
int ScrambleText(std::string_view plain, std::string& result);
// Writes the plain text into result; an empty stored text leaves result unchanged; a single
// letter left at the end is ignored. Returns 1.
int UnscrambleText(std::string_view stored, std::string& result);
