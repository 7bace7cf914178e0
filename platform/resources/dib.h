#pragma once
// Device-independent bitmaps as bitmap resources hold them: a packed DIB
// (a 40-byte info header, colour table, pixel rows bottom-up unless the
// height is negative), found in place in the module; and the BMP files the
// resource compiler reads them from. The header and colour layouts are those
// of the GDI layer's BITMAPINFOHEADER and RGBQUAD: a packed DIB found here
// (8-byte aligned in the module) is handed to it as it is.

#include "platform/resources/module_resources.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

struct DibInfoHeader {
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
static_assert(sizeof(DibInfoHeader) == 40);

struct DibColor {
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
};

constexpr DWORD kDibRgb = 0;
constexpr DWORD kDibBitFields = 3;

// Largest width or height we accept for a bitmap.
constexpr LONG kMaxDibDimension = 16384;

// A checked packed DIB: everything a reader needs lies inside its bytes.
struct PackedDib {
    DibInfoHeader header; // a copy of the header
    int width = 0;
    int height = 0;               // rows, always positive
    bool topDown = false;         // first row is the top one
    DWORD colorCount = 0;         // entries of the colour table
    std::span<const BYTE> colors; // colorCount DibColors (after any bit-field masks)
    std::span<const BYTE> bits;   // height rows of `stride` bytes
    std::size_t stride = 0;
    std::span<const BYTE> mask; // icons only: height rows of 1-bit AND mask
    std::size_t maskStride = 0;
    std::span<const BYTE> whole; // the packed DIB itself

    // The colour table entry `index` (index < colorCount).
    DibColor Color(DWORD index) const;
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

// A BMP file of a bottom-up image: width x height pixels of bitCount bits
// (1, 4, 8, 24 or 32), the colour table (up to 2^bitCount entries for 8 bits
// and less, none above) and `bits`, the rows bottom-up, each padded to 4
// bytes. nullopt with *why when the pieces do not make such an image. Build
// tools write the bitmaps of resource scripts with it.
std::optional<std::vector<BYTE>> BuildBmpFile(int width, int height, WORD bitCount,
                                              std::span<const DibColor> colors, std::span<const BYTE> bits,
                                              std::string* why);

// Bitmap `id` of the module, checked, in place; nullopt with the last error
// set (ERROR_RESOURCE_NAME_NOT_FOUND, ERROR_RESOURCE_FAILED).
std::optional<PackedDib> LoadDibResource(HINSTANCE module, UINT id);
