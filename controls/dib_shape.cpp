/*
 * Validates the header at the start of a packed DIB and turns it into a DibShape. CheckDibHeader
 * reads the BITMAPINFOHEADER by copy and refuses any out-of-range field, giving a reason. It then
 * derives, in order, where the masks lie, the colour count, the table size, the stride and the row
 * size, each step relying on the bounds checked before it. CheckPackedDibBlock adds the check that
 * the pixel bytes fit after the table. SourceRowForBlit turns a row counted from the top into the
 * row a blit expects.
 */
#include "controls/dib_shape.h"

#include "platform/gdi/dib_reader.h"

#include <climits>
#include <cstring>

namespace {

constexpr DWORD kBitFields = 3;
constexpr LONG kMaxSide = 32768;                 // the drawing layer's largest bitmap side
constexpr std::size_t kMaxRowBytes = 256u << 20; // and its largest bitmap
constexpr DWORD kMaxHeaderBytes = 1024;
// Three DWORD masks: red, green and blue.
constexpr std::size_t kMaskBytes = 12;

std::optional<DibShape> Refuse(std::string* why, const char* reason)
{
    if (why) *why = reason;
    return std::nullopt;
}

// Reads four bytes at `at` in host byte order through a copy, so no alignment is needed. The
// caller has already checked that the bytes lie inside.
DWORD U32At(std::span<const BYTE> bytes, std::size_t at)
{
    DWORD v;
    std::memcpy(&v, bytes.data() + at, sizeof v);
    return v;
}

} // namespace

std::optional<DibShape> CheckDibHeader(std::span<const BYTE> head, std::string* why)
{
    if (head.size() < sizeof(BITMAPINFOHEADER)) return Refuse(why, "header truncated");
    BITMAPINFOHEADER h;
    std::memcpy(&h, head.data(), sizeof h);
    if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biSize > kMaxHeaderBytes)
        return Refuse(why, "unknown header size");
    if (h.biSize > head.size()) return Refuse(why, "header runs past its data");
    if (h.biWidth <= 0 || h.biWidth > kMaxSide) return Refuse(why, "width out of range");
    // The lower bound also keeps the later negation of a negative height from overflowing.
    if (h.biHeight == 0 || h.biHeight < -kMaxSide || h.biHeight > kMaxSide)
        return Refuse(why, "height out of range");
    if (h.biPlanes != 1) return Refuse(why, "planes must be 1");
    const WORD bits = h.biBitCount;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return Refuse(why, "unsupported bit count");
    DibShape shape;
    shape.headerBytes = h.biSize;
    if (h.biCompression == kBitFields) {
        if (bits != 16 && bits != 32) return Refuse(why, "bit fields only for 16 and 32 bits");
        // The three masks follow a 40-byte header; a larger header must hold
        // them itself (V2 and later), so one of 41 to 51 bytes has no room.
        if (h.biSize == sizeof(BITMAPINFOHEADER))
            shape.headerBytes += kMaskBytes;
        else if (h.biSize < sizeof(BITMAPINFOHEADER) + kMaskBytes)
            return Refuse(why, "header too short for its bit-field masks");
        // For a 40-byte header this checks the 12 mask bytes that follow it. For a larger header
        // the masks lie inside biSize, which is already checked.
        if (shape.headerBytes > head.size()) return Refuse(why, "bit-field masks run past the data");
        const std::size_t at = sizeof(BITMAPINFOHEADER);
        // Those the drawing layer draws.
        if (!AreDrawnBitFields(bits, U32At(head, at), U32At(head, at + 4), U32At(head, at + 8)))
            return Refuse(why, "only the 5-5-5 and 5-6-5 bit fields (16 bits) and 8-8-8 (32 bits) are read");
    } else if (h.biCompression != BI_RGB) {
        return Refuse(why, "compressed bitmaps are not read");
    }
    // Example: 8 bits with biClrUsed 0 gives 256 entries (1024 bytes); 24 bits with biClrUsed 0
    // gives no table; 24 bits with biClrUsed 16 keeps 16 entries.
    const DWORD maxColors = bits <= 8 ? (1u << bits) : 256u;
    if (h.biClrUsed > maxColors) return Refuse(why, "colour table larger than the bit count allows");
    shape.colorCount = h.biClrUsed ? h.biClrUsed : (bits <= 8 ? (1u << bits) : 0u);
    shape.tableBytes = std::size_t(shape.colorCount) * sizeof(RGBQUAD);
    // The subtraction cannot wrap, because headerBytes was checked against head's size above.
    if (shape.tableBytes > head.size() - shape.headerBytes)
        return Refuse(why, "colour table runs past its data");
    shape.width = h.biWidth;
    shape.height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    shape.topDown = h.biHeight < 0;
    shape.bitCount = bits;
    // Rows round up to whole DWORDs. Example: width 3 at 8 bits is 24 bits, so (24 + 31) / 32 * 4
    // = 4 bytes; at 24 bits it is 72 bits, so 12 bytes.
    shape.stride = (std::size_t(shape.width) * bits + 31) / 32 * 4;
    shape.rowBytes = shape.stride * std::size_t(shape.height);
    if (shape.rowBytes > kMaxRowBytes) return Refuse(why, "image too large");
    if (h.biSizeImage != 0 && h.biSizeImage < shape.rowBytes)
        return Refuse(why, "image size smaller than its rows");
    // imageBytes is therefore never below rowBytes, so a reader can always take rowBytes of
    // pixels.
    shape.imageBytes = h.biSizeImage ? h.biSizeImage : shape.rowBytes;
    return shape;
}

std::optional<DibShape> CheckPackedDibBlock(std::span<const BYTE> block, std::string* why)
{
    auto shape = CheckDibHeader(block, why);
    if (!shape) return std::nullopt;
    // The header checks keep BitsOffset at or below the block's size, so this subtraction cannot
    // wrap.
    if (shape->imageBytes > block.size() - shape->BitsOffset())
        return Refuse(why, "pixel rows run past the data");
    return shape;
}

std::optional<int> SourceRowForBlit(const DibShape& shape, int srcY, int height)
{
    // Example: a bottom-up picture 100 rows high, region starting at row 10 with height 20 gives
    // 100 - 10 - 20 = 70, counted from the bottom. Top-down pictures use srcY unchanged. Long
    // arithmetic keeps any caller values from overflowing before the range check.
    long long row = shape.topDown ? srcY : static_cast<long long>(shape.height) - srcY - height;
    if (row < INT_MIN || row > INT_MAX) return std::nullopt;
    return static_cast<int>(row);
}
