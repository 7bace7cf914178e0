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
    int bitsPerPixel = 0;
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
