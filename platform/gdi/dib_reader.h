#pragma once
// Reading device-independent bitmaps: a packed DIB (header, colour table and
// rows in one block, as in bitmap resources and files) is outside input and
// every size in it is checked against the block; a BITMAPINFO with separate
// bits comes from our own caller, who vouches for the bits' length.

#include "platform/gdi/gdi_types.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

struct DibLayout {
    LONG width = 0;
    LONG height = 0; // always positive
    bool topDown = false;
    int bitsPerPixel = 0; // 1, 4, 8, 16, 24 or 32
    // 16 bits per pixel: the red, green and blue masks (5-5-5 or 5-6-5).
    // No bitmap holds 16-bit pixels; they are drawn through a 32-bit copy.
    DWORD masks[3] = {0, 0, 0};
    std::vector<RGBQUAD> colors;      // DIB_RGB_COLORS tables
    std::vector<WORD> paletteIndices; // DIB_PAL_COLORS tables
    std::size_t stride = 0;
    std::size_t imageBytes = 0;
    const BYTE* bits = nullptr;
};

// The layout of a packed DIB of `size` bytes; nothing, with a reason in
// *error, when the header is not one we read or anything would lie outside
// the block.
std::optional<DibLayout> ReadPackedDib(const void* data, std::size_t size, std::string* error = nullptr);

// The layout described by a BITMAPINFO whose colour table follows its header
// in memory; bits may be null (only the format is wanted).
std::optional<DibLayout> ReadBitmapInfo(const BITMAPINFO* info, UINT usage, const void* bits);

// Whether the bit-field masks (red, green, blue) of a DIB of that depth are
// ones that are read and drawn: 8-8-8 for 32 bits, 5-5-5 or 5-6-5 for 16.
bool AreDrawnBitFields(int bitsPerPixel, DWORD red, DWORD green, DWORD blue);

// The pixel 0x00RRGGBB of a 16-bit value of the layout: each field widened
// to 8 bits by repeating its top bits (31 of 5 bits becomes 255).
DWORD ColorOf16(const DibLayout& layout, DWORD value);
