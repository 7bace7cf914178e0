/*
 * Turns a device-independent bitmap's header, bit-field masks and colour table into a DibLayout
 * that says where the rows are and how to read them. ReadPackedDib and ReadBitmapInfo both run
 * ReadHeader for the checks and geometry, then TakeMasks when three masks follow a 40-byte header,
 * then copy the table. Only ReadPackedDib measures each part against the block's size, in the
 * order header, masks, table, rows. AreDrawnBitFields decides which masks are accepted, and
 * ColorOf16 turns one 16-bit pixel into 0x00RRGGBB using the masks the layout holds.
 */
#include "platform/gdi/dib_reader.h"

#include "platform/gdi/surface.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

// Compared with biCompression to recognise a bitmap whose colour masks follow its header.
constexpr DWORD kBiBitfields = 3;
// The 16-bit layout without bit fields.
constexpr DWORD k555[3] = {0x7C00, 0x03E0, 0x001F};

// Stores the reason only when the caller asked for one, and always returns false so that a check
// can end with return Fail(...).
bool Fail(std::string* error, const char* why)
{
    if (error) *error = why;
    return false;
}

// Checks the header's own fields and fills the layout's geometry; the colour
// table count comes back in *tableEntries.
bool ReadHeader(const BITMAPINFOHEADER& h, UINT usage, DibLayout& out, std::size_t& tableEntries,
                std::size_t& maskBytes, std::string* error)
{
    // Headers longer than the basic one are accepted and their extra fields skipped, since the
    // table is found at biSize; the upper bound keeps that offset small.
    if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biSize > 1024) return Fail(error, "unknown header size");
    // The most negative height has no positive counterpart, so negating it below would overflow.
    if (h.biWidth <= 0 || h.biHeight == 0 || h.biHeight == LONG(0x80000000))
        return Fail(error, "bad dimensions");
    LONG height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    if (h.biWidth > Surface::kMaxSide || height > Surface::kMaxSide) return Fail(error, "too large");
    if (h.biPlanes != 1) return Fail(error, "planes must be 1");
    // 16 bits is read although surfaces do not hold it; such pixels go through ColorOf16.
    if (!Surface::IsSupportedDepth(h.biBitCount) && h.biBitCount != 16)
        return Fail(error, "unsupported depth");
    maskBytes = 0;
    if (h.biCompression == kBiBitfields) {
        if (h.biBitCount != 16 && h.biBitCount != 32)
            return Fail(error, "bit fields only for 16 and 32 bits");
        // Masks are read as three DWORDs after the header only when the header is the 40-byte one.
        if (h.biSize == sizeof(BITMAPINFOHEADER)) maskBytes = 12;
    } else if (h.biCompression != BI_RGB) {
        return Fail(error, "compressed bitmaps are not read");
    }
    if (h.biBitCount == 16) std::copy_n(k555, 3, out.masks); // until bit fields say otherwise
    if (h.biBitCount <= 8) {
        // For example, 4 bits allows 16 entries, and a biClrUsed of 0 means the full 16.
        std::size_t max = std::size_t{1} << h.biBitCount;
        if (h.biClrUsed > max) return Fail(error, "colour table larger than the depth allows");
        tableEntries = h.biClrUsed ? h.biClrUsed : max;
    } else {
        // With at most 256 entries, tableBytes in the readers stays at most 1024.
        if (h.biClrUsed > 256) return Fail(error, "colour table too long");
        tableEntries = h.biClrUsed; // an optional table, not used for true colour
    }
    if (usage != DIB_RGB_COLORS && usage != DIB_PAL_COLORS) return Fail(error, "unknown colour usage");
    out.width = h.biWidth;
    out.height = height;
    out.topDown = h.biHeight < 0;
    out.bitsPerPixel = h.biBitCount;
    out.stride = Surface::StrideFor(out.width, out.bitsPerPixel);
    // For example, a stride of 12 and 10 rows give 120 bytes; the cap bounds what a caller reads
    // from bits.
    out.imageBytes = out.stride * static_cast<std::size_t>(height);
    if (out.imageBytes > Surface::kMaxBytes) return Fail(error, "too large");
    return true;
}

// Takes the bit-field masks that follow the header: for 32 bits only the
// 8-8-8 ones, for 16 bits 5-5-5 or 5-6-5 (red, green, blue in that order).
bool TakeMasks(const BYTE* masks, DibLayout& out)
{
    DWORD m[3];
    std::memcpy(m, masks, sizeof m);
    // For 32 bits the masks are only checked: 8-8-8 is the one accepted, so nothing needs storing.
    if (!AreDrawnBitFields(out.bitsPerPixel, m[0], m[1], m[2])) return false;
    if (out.bitsPerPixel == 16) std::copy_n(m, 3, out.masks);
    return true;
}

// One field of a 16-bit pixel (5 or 6 bits) widened to 8 bits, its top bits
// repeated below it.
DWORD Widen(DWORD value, DWORD mask)
{
    // Example: a 5-bit field of 31 gives (31 << 3) | (31 >> 2) = 255, and a 6-bit 63 gives (63 <<
    // 2) | (63 >> 4) = 255, so full intensity stays full.
    const int shift = std::countr_zero(mask), width = std::popcount(mask);
    const DWORD field = (value & mask) >> shift;
    return (field << (8 - width)) | (field >> (2 * width - 8));
}

} // namespace

std::optional<DibLayout> ReadPackedDib(const void* data, std::size_t size, std::string* error)
{
    if (!data || size < sizeof(BITMAPINFOHEADER)) {
        Fail(error, "shorter than a header");
        return std::nullopt;
    }
    const BYTE* p = static_cast<const BYTE*>(data);
    BITMAPINFOHEADER h;
    std::memcpy(&h, p, sizeof h);
    DibLayout out;
    std::size_t entries = 0, maskBytes = 0;
    // A packed DIB's table holds RGBQUADs, so DIB_RGB_COLORS is passed.
    if (!ReadHeader(h, DIB_RGB_COLORS, out, entries, maskBytes, error)) return std::nullopt;
    std::size_t offset = h.biSize;
    // offset is compared first so that size - offset cannot wrap; every later check subtracts in
    // the same way.
    if (offset > size || maskBytes > size - offset) {
        Fail(error, "header runs past the end");
        return std::nullopt;
    }
    if (maskBytes && !TakeMasks(p + offset, out)) {
        Fail(error, "only the 5-5-5 and 5-6-5 (16 bits) and 8-8-8 (32 bits) bit fields are read");
        return std::nullopt;
    }
    offset += maskBytes;
    std::size_t tableBytes = entries * sizeof(RGBQUAD);
    if (tableBytes > size - offset) {
        Fail(error, "colour table runs past the end");
        return std::nullopt;
    }
    // A true-colour table is not kept, but its bytes are still stepped over below so that the rows
    // are found after it.
    if (out.bitsPerPixel <= 8 && entries > 0) {
        out.colors.resize(entries);
        std::memcpy(out.colors.data(), p + offset, tableBytes);
    }
    offset += tableBytes;
    if (out.imageBytes > size - offset) {
        Fail(error, "pixel rows run past the end");
        return std::nullopt;
    }
    // The layout points into the caller's block, which must outlive its use.
    out.bits = p + offset;
    return out;
}

// Nothing is checked against a length here: masks and table are read straight after the header,
// and no reason is reported.
std::optional<DibLayout> ReadBitmapInfo(const BITMAPINFO* info, UINT usage, const void* bits)
{
    if (!info) return std::nullopt;
    const BITMAPINFOHEADER& h = info->bmiHeader;
    DibLayout out;
    std::size_t entries = 0, maskBytes = 0;
    if (!ReadHeader(h, usage, out, entries, maskBytes, nullptr)) return std::nullopt;
    const BYTE* table = reinterpret_cast<const BYTE*>(info) + h.biSize;
    if (maskBytes) {
        if (!TakeMasks(table, out)) return std::nullopt;
        table += maskBytes;
    }
    if (out.bitsPerPixel <= 8 && entries > 0) {
        // With DIB_PAL_COLORS the table holds WORD indices into the selected palette, half the
        // size of RGBQUADs.
        if (usage == DIB_PAL_COLORS) {
            out.paletteIndices.resize(entries);
            std::memcpy(out.paletteIndices.data(), table, entries * sizeof(WORD));
        } else {
            out.colors.resize(entries);
            std::memcpy(out.colors.data(), table, entries * sizeof(RGBQUAD));
        }
    }
    out.bits = static_cast<const BYTE*>(bits);
    return out;
}

bool AreDrawnBitFields(int bitsPerPixel, DWORD red, DWORD green, DWORD blue)
{
    if (bitsPerPixel == 32) return red == 0x00FF0000 && green == 0x0000FF00 && blue == 0x000000FF;
    return bitsPerPixel == 16 && blue == 0x001F &&
           ((red == 0x7C00 && green == 0x03E0) || (red == 0xF800 && green == 0x07E0));
}

// Example: with 5-6-5 masks, 0xF800 widens to red 255, giving 0x00FF0000.
DWORD ColorOf16(const DibLayout& layout, DWORD value)
{
    return (Widen(value, layout.masks[0]) << 16) | (Widen(value, layout.masks[1]) << 8) |
           Widen(value, layout.masks[2]);
}
