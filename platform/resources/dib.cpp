#include "platform/resources/dib.h"

#include "platform/resources/byte_io.h"
#include "platform/resources/typed_resource.h"

#include <cstring>

RGBQUAD PackedDib::Color(DWORD index) const
{
    RGBQUAD q{};
    if (index < colorCount) std::memcpy(&q, colors.data() + std::size_t(index) * 4, 4);
    return q;
}

namespace {

std::optional<PackedDib> Check(std::span<const BYTE> bytes, std::string* why, bool icon)
{
    ByteReader r(bytes);
    PackedDib dib{};
    BITMAPINFOHEADER& h = dib.header;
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
    if (!r.Ok() || h.biSize < sizeof(BITMAPINFOHEADER) || h.biSize > bytes.size())
        return fail("bitmap header truncated");
    if (h.biWidth <= 0 || h.biWidth > kMaxDibDimension || h.biHeight == 0 || h.biHeight < -kMaxDibDimension ||
        h.biHeight > 2 * kMaxDibDimension)
        return fail("bitmap size out of range");
    WORD bpp = h.biBitCount;
    if (h.biPlanes != 1 || (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32))
        return fail("unsupported bitmap depth");
    bool bitFields = h.biCompression == BI_BITFIELDS;
    if (h.biCompression != BI_RGB && !(bitFields && (bpp == 16 || bpp == 32)))
        return fail("compressed bitmaps are not supported");
    DWORD maxColors = bpp <= 8 ? (1u << bpp) : 0;
    dib.colorCount = h.biClrUsed ? h.biClrUsed : maxColors;
    if (bpp <= 8 ? dib.colorCount > maxColors : dib.colorCount > 256) return fail("colour table too large");
    if (icon && (h.biHeight < 0 || h.biHeight % 2))
        return fail("icon image height is not twice a positive height");
    dib.width = h.biWidth;
    dib.height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    if (icon) dib.height /= 2;
    dib.topDown = h.biHeight < 0;
    dib.stride = (std::size_t(dib.width) * bpp + 31) / 32 * 4;
    std::size_t masks = (bitFields && h.biSize == sizeof(BITMAPINFOHEADER)) ? 12 : 0;
    std::size_t colorsAt = h.biSize + masks;
    std::size_t bitsAt = colorsAt + std::size_t(dib.colorCount) * 4;
    std::size_t bitsSize = dib.stride * std::size_t(dib.height);
    if (bitsAt > bytes.size() || bitsSize > bytes.size() - bitsAt)
        return fail("bitmap pixels extend past its data");
    dib.colors = bytes.subspan(colorsAt, std::size_t(dib.colorCount) * 4);
    dib.bits = bytes.subspan(bitsAt, bitsSize);
    if (icon) {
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
    if (file.size() < 14 + sizeof(BITMAPINFOHEADER) || file[0] != 'B' || file[1] != 'M') {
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
