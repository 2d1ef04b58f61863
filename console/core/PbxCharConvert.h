// Conversion of display texts between the PC's ANSI code page and the PBX's own 8-bit character
// set (four variants by script, chosen by the model/country index). Bytes without counterpart
// are dropped.
#pragma once

#include <array>
#include <string>

#include "platform/base/Types.h"

enum class EPbxCharVariant { Western, CentralEuropean, Cyrillic, Greek };

// 2, 23 Cyrillic; 8, 9, 10 Central European; 21 Greek; every other value Western.
EPbxCharVariant PbxCharVariantOfModel(unsigned int model);

// Entry i is what byte i becomes; 0 means dropped.
using PbxCharTable = std::array<BYTE, 256>;
const PbxCharTable& PcToPbxTable(EPbxCharVariant variant);
const PbxCharTable& PbxToPcTable(EPbxCharVariant variant);

// Convert in place the text in a buffer of `length` bytes (it ends at its first zero byte or at
// `length`); the rest of the buffer up to `length` is zero-filled. A length of 0 or a buffer
// starting with 0 is left untouched.
void ConvertPcToPbxText(unsigned int model, BYTE* text, unsigned int length);
void ConvertPbxToPcText(unsigned int model, BYTE* text, unsigned int length);
void ConvertPcToPbxText(unsigned int model, char* text, unsigned int length);
void ConvertPbxToPcText(unsigned int model, char* text, unsigned int length);
// The same on a text: the result is the converted text (dropped bytes removed).
std::string ConvertPcToPbxText(unsigned int model, const std::string& text);
std::string ConvertPbxToPcText(unsigned int model, const std::string& text);
