#pragma once
// The checked shape of a packed DIB (BITMAPINFOHEADER, optional bit-field
// masks, colour table, pixel rows), as CDib holds it. Every field a reader
// uses is checked against the bytes that are there before anything is
// allocated or read from it: header size, dimensions, planes, bit count,
// compression, colour count, image size and the place of each part.
//
// Accepted: headers of 40 bytes and the larger BITMAPV4/V5 headers (only
// their first 40 bytes are read); 1, 4, 8, 16, 24 and 32 bits per pixel,
// uncompressed (16 bits: 5-5-5), or with bit fields: 16 bits with the 5-5-5
// or 5-6-5 masks, 32 bits with the standard 8-8-8 ones; widths and heights up
// to 32768 (negative heights: rows top-down); at most 256 MiB of rows; colour
// tables of at most 2^bits entries (256 above 8 bits).

#include "platform/gdi/gdi_types.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string>

struct DibShape {
    LONG width = 0;
    LONG height = 0;      // always positive
    bool topDown = false; // a negative biHeight
    WORD bitCount = 0;
    DWORD colorCount = 0;        // biClrUsed, or 2/16/256 for 1/4/8 bits, or 0
    std::size_t headerBytes = 0; // biSize plus the bit-field masks that follow a 40-byte header
    std::size_t tableBytes = 0;  // colorCount * 4
    std::size_t stride = 0;      // bytes per row, a multiple of 4
    std::size_t rowBytes = 0;    // stride * height
    std::size_t imageBytes = 0;  // biSizeImage when not 0, else rowBytes
    std::size_t BitsOffset() const { return headerBytes + tableBytes; }
};

// The shape of the header, masks and colour table at the start of `head`,
// which must hold all three (the rows may follow or not). nullopt with a
// reason in *why (optional) when a field is out of range or a part lies past
// the end.
std::optional<DibShape> CheckDibHeader(std::span<const BYTE> head, std::string* why = nullptr);

// The source row to hand the blit for a region starting srcY rows from the
// top: the blit counts a bottom-up picture's rows from its bottom. Nothing
// when that row cannot be an int (a region far outside the picture).
std::optional<int> SourceRowForBlit(const DibShape& shape, int srcY, int height);

// The same for a whole packed DIB: the header's shape, and the image's bytes
// (imageBytes) right after the colour table inside the block.
std::optional<DibShape> CheckPackedDibBlock(std::span<const BYTE> block, std::string* why = nullptr);
