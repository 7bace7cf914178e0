#pragma once
// Device-independent bitmaps as bitmap resources hold them: a packed DIB
// (BITMAPINFOHEADER, colour table, pixel rows bottom-up unless the height is
// negative), found in place in the module; and the BMP files the resource
// compiler reads them from.

#include "platform/resources/module_resources.h"

#include <optional>
#include <span>
#include <string>

struct BITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth;
    LONG biHeight;
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
};
static_assert(sizeof(BITMAPINFOHEADER) == 40);

struct RGBQUAD {
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
};

constexpr DWORD BI_RGB = 0;
constexpr DWORD BI_BITFIELDS = 3;

// Largest width or height we accept for a bitmap.
constexpr LONG kMaxDibDimension = 16384;

// A checked packed DIB: everything a reader needs lies inside its bytes.
struct PackedDib {
    BITMAPINFOHEADER header; // a copy of the header
    int width = 0;
    int height = 0;               // rows, always positive
    bool topDown = false;         // first row is the top one
    DWORD colorCount = 0;         // entries of the colour table
    std::span<const BYTE> colors; // colorCount RGBQUADs (after any bit-field masks)
    std::span<const BYTE> bits;   // height rows of `stride` bytes
    std::size_t stride = 0;
    std::span<const BYTE> mask; // icons only: height rows of 1-bit AND mask
    std::size_t maskStride = 0;
    std::span<const BYTE> whole; // the packed DIB itself

    // The colour table entry `index` (index < colorCount).
    RGBQUAD Color(DWORD index) const;
};

// Checks a packed DIB: 1/4/8/16/24/32 bits per pixel, uncompressed (bit
// fields for 16 and 32 bits), sizes within kMaxDibDimension, colour table and
// rows inside the bytes. nullopt with *why otherwise.
std::optional<PackedDib> CheckPackedDib(std::span<const BYTE> bytes, std::string* why);

// The same for an icon or cursor image: one header of twice the image's
// height over the colour rows followed by a 1-bit AND mask, bottom-up.
// `height` is the image's own height and `mask` its AND rows.
std::optional<PackedDib> CheckIconDib(std::span<const BYTE> bytes, std::string* why);

// The packed DIB inside a BMP file's bytes (after its 14-byte file header).
std::optional<std::span<const BYTE>> PackedDibOfBmpFile(std::span<const BYTE> file, std::string* why);

// Bitmap `id` of the module, checked, in place; nullopt with the last error
// set (ERROR_RESOURCE_NAME_NOT_FOUND, ERROR_RESOURCE_FAILED).
std::optional<PackedDib> LoadDibResource(HINSTANCE module, UINT id);
