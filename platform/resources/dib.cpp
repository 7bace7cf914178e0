/*
 * Checks packed DIBs, plain bitmaps or icon images, and records where their colour table, pixel
 * rows and icon mask lie; the PackedDib spans point into the caller's bytes, which must outlive
 * it. Check does the work for both entry points, icon mode halving the height and adding the AND
 * mask. BMP files are unwrapped by skipping their 14-byte file header, and BuildBmpFile writes one
 * and runs it back through the same checks.
 */
#include "platform/resources/dib.h"

#include "platform/resources/byte_io.h"
#include "platform/resources/typed_resource.h"

#include <cstring>

DibColor PackedDib::Color(DWORD index) const
{
    DibColor q{};
    // An index beyond the table yields a zeroed colour instead of reading past the span.
    if (index < colorCount) std::memcpy(&q, colors.data() + std::size_t(index) * 4, 4);
    return q;
}

namespace {

std::optional<PackedDib> Check(std::span<const BYTE> bytes, std::string* why, bool icon)
{
    ByteReader r(bytes);
    PackedDib dib{};
    DibInfoHeader& h = dib.header;
    // Fields are read one by one in little-endian order, so bytes of any alignment work; a short
    // header surfaces in the single Ok() test below.
    h.biSize = r.U32();
    h.biWidth = static_cast<LONG>(r.U32());
    h.biHeight = static_cast<LONG>(r.U32());
    h.biPlanes = r.U16();
    h.biBitCount = r.U16();
    h.biCompression = r.U32();
    h.biSizeImage = r.U32();
    h.biXPelsPerMeter = static_cast<LONG>(r.U32());
    h.biYPelsPerMeter = static_cast<LONG>(r.U32());
    h.biClrUsed = r.U32();
    h.biClrImportant = r.U32();
    auto fail = [&](const char* text) {
        *why = text;
        return std::nullopt;
    };
    if (!r.Ok() || h.biSize < sizeof(DibInfoHeader) || h.biSize > bytes.size())
        return fail("bitmap header truncated");
    // Negative heights mean top-down rows; positive ones may reach twice the limit because an icon
    // header carries twice its image's height.
    if (h.biWidth <= 0 || h.biWidth > kMaxDibDimension || h.biHeight == 0 || h.biHeight < -kMaxDibDimension ||
        h.biHeight > 2 * kMaxDibDimension)
        return fail("bitmap size out of range");
    WORD bpp = h.biBitCount;
    if (h.biPlanes != 1 || (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32))
        return fail("unsupported bitmap depth");
    bool bitFields = h.biCompression == kDibBitFields;
    if (h.biCompression != kDibRgb && !(bitFields && (bpp == 16 || bpp == 32)))
        return fail("compressed bitmaps are not supported");
    // For 8 bits with biClrUsed 0 the table has 256 entries; 24 bits with biClrUsed 0 has none;
    // above 8 bits up to 256 entries are allowed.
    DWORD maxColors = bpp <= 8 ? (1u << bpp) : 0;
    dib.colorCount = h.biClrUsed ? h.biClrUsed : maxColors;
    if (bpp <= 8 ? dib.colorCount > maxColors : dib.colorCount > 256) return fail("colour table too large");
    if (icon && (h.biHeight < 0 || h.biHeight % 2))
        return fail("icon image height is not twice a positive height");
    dib.width = h.biWidth;
    dib.height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    if (icon) dib.height /= 2;
    dib.topDown = h.biHeight < 0;
    // Rows are padded to 32 bits: width 10 at 24 bits gives (240 + 31) / 32 * 4 = 32 bytes.
    dib.stride = (std::size_t(dib.width) * bpp + 31) / 32 * 4;
    // With bit fields and a plain 40-byte header, three DWORD masks (12 bytes) come before the
    // colour table; with a larger header none are skipped.
    std::size_t masks = (bitFields && h.biSize == sizeof(DibInfoHeader)) ? 12 : 0;
    std::size_t colorsAt = h.biSize + masks;
    std::size_t bitsAt = colorsAt + std::size_t(dib.colorCount) * 4;
    std::size_t bitsSize = dib.stride * std::size_t(dib.height);
    // bitsAt is tested first so the subtraction in the second test cannot wrap.
    if (bitsAt > bytes.size() || bitsSize > bytes.size() - bitsAt)
        return fail("bitmap pixels extend past its data");
    dib.colors = bytes.subspan(colorsAt, std::size_t(dib.colorCount) * 4);
    dib.bits = bytes.subspan(bitsAt, bitsSize);
    if (icon) {
        // Mask rows are 1 bit per pixel, padded to 32 bits: width 10 gives 4 bytes a row.
        dib.maskStride = (std::size_t(dib.width) + 31) / 32 * 4;
        std::size_t maskAt = bitsAt + bitsSize;
        std::size_t maskSize = dib.maskStride * std::size_t(dib.height);
        if (maskSize > bytes.size() - maskAt) return fail("icon mask extends past its data");
        dib.mask = bytes.subspan(maskAt, maskSize);
    }
    dib.whole = bytes;
    return dib;
}

} // namespace

std::optional<PackedDib> CheckPackedDib(std::span<const BYTE> bytes, std::string* why)
{
    return Check(bytes, why, false);
}

std::optional<PackedDib> CheckIconDib(std::span<const BYTE> bytes, std::string* why)
{
    return Check(bytes, why, true);
}

std::optional<std::span<const BYTE>> PackedDibOfBmpFile(std::span<const BYTE> file, std::string* why)
{
    // Only the 'BM' mark and room for both headers are checked; the file header's size and offset
    // fields are not read.
    if (file.size() < 14 + sizeof(DibInfoHeader) || file[0] != 'B' || file[1] != 'M') {
        *why = "not a BMP file";
        return std::nullopt;
    }
    std::span<const BYTE> dib = file.subspan(14);
    if (!CheckPackedDib(dib, why)) return std::nullopt;
    return dib;
}

std::optional<PackedDib> LoadDibResource(HINSTANCE module, UINT id)
{
    return resources_detail::LoadTyped(module, id, RT_BITMAP, "bitmap", CheckPackedDib);
}

std::optional<std::vector<BYTE>> BuildBmpFile(int width, int height, WORD bitCount,
                                              std::span<const DibColor> colors, std::span<const BYTE> bits,
                                              std::string* why)
{
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24 && bitCount != 32) {
        *why = "unsupported bitmap depth";
        return std::nullopt;
    }
    if (colors.size() > (bitCount <= 8 ? (1u << bitCount) : 0u)) {
        *why = "colour table too large for the depth";
        return std::nullopt;
    }
    // 14-byte file header, 40-byte info header and 4 bytes per colour: with 16 colours the pixels
    // start at byte 118.
    const DWORD headerBytes = 14 + sizeof(DibInfoHeader) + static_cast<DWORD>(colors.size()) * 4;
    ByteWriter w;
    w.U8('B');
    w.U8('M');
    w.U32(headerBytes + static_cast<DWORD>(bits.size()));
    w.U32(0);
    w.U32(headerBytes);
    w.U32(sizeof(DibInfoHeader));
    w.U32(static_cast<DWORD>(width));
    w.U32(static_cast<DWORD>(height));
    w.U16(1);
    w.U16(bitCount);
    w.U32(kDibRgb);
    w.U32(static_cast<DWORD>(bits.size()));
    w.U32(2835); // 72 dots per inch
    w.U32(2835);
    w.U32(static_cast<DWORD>(colors.size()));
    w.U32(0);
    for (const DibColor& c : colors) {
        w.U8(c.rgbBlue);
        w.U8(c.rgbGreen);
        w.U8(c.rgbRed);
        w.U8(0);
    }
    w.Bytes(bits);
    std::vector<BYTE> file = w.Take();
    // The written file goes through the same checker, and the rows its header implies must equal
    // `bits` exactly: width 3 at 24 bits, height 2 needs 2 rows of 12 bytes, 24 in all.
    auto dib = PackedDibOfBmpFile(file, why);
    if (!dib) return std::nullopt;
    if (CheckPackedDib(*dib, why)->bits.size() != bits.size()) {
        *why = "pixel rows do not match the size";
        return std::nullopt;
    }
    return file;
}
