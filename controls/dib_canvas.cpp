/*
 * Builds and works on an 8-bit working copy of a packed DIB. CopyOf rebuilds the source as one
 * owned block holding a 40-byte header, a 256-entry colour table and the rows, and records in
 * shape_ where each part lies. Table, Rows and At find their bytes through shape_'s offsets, so
 * block_ and shape_ must stay in step. RemapTo rewrites the table and every pixel together against
 * a GDI palette. Draw passes the block's start to StretchDIBits as its BITMAPINFO.
 */
#include "controls/dib_canvas.h"

#include "platform/gdi/gdi.h"

#include <array>
#include <cstring>

namespace {

constexpr std::size_t kTableEntries = 256;
constexpr std::size_t kHeaderBytes = sizeof(BITMAPINFOHEADER);

} // namespace

std::optional<DibCanvas8> DibCanvas8::CopyOf(std::span<const BYTE> packed)
{
    auto source = CheckPackedDibBlock(packed);
    if (!source || source->bitCount != 8) return std::nullopt;
    DibCanvas8 canvas;
    DibShape& shape = canvas.shape_;
    shape = *source;
    // The copy always has a 40-byte header and 256 entries, whatever the source had. imageBytes
    // shrinks to rowBytes, which drops any slack the source's biSizeImage declared.
    shape.colorCount = kTableEntries;
    shape.headerBytes = kHeaderBytes;
    shape.tableBytes = kTableEntries * sizeof(RGBQUAD);
    shape.imageBytes = shape.rowBytes;
    canvas.block_.assign(shape.BitsOffset() + shape.rowBytes, 0);
    BITMAPINFOHEADER header;
    // Only the first 40 bytes of the source header are kept, and the fields that describe the
    // source's own layout are rewritten to match the new block.
    std::memcpy(&header, packed.data(), sizeof header);
    header.biSize = kHeaderBytes;
    header.biCompression = BI_RGB;
    header.biSizeImage = static_cast<DWORD>(shape.rowBytes);
    header.biClrUsed = kTableEntries;
    header.biClrImportant = 0;
    std::memcpy(canvas.block_.data(), &header, sizeof header);
    // Copies only the source's tableBytes, e.g. 64 bytes for biClrUsed 16. The block was
    // zero-filled, so the remaining entries of the 1024-byte table stay black.
    std::memcpy(canvas.block_.data() + kHeaderBytes, packed.data() + source->headerBytes, source->tableBytes);
    std::memcpy(canvas.Rows(), packed.data() + source->BitsOffset(), shape.rowBytes);
    return canvas;
}

RGBQUAD* DibCanvas8::Table()
{
    return reinterpret_cast<RGBQUAD*>(block_.data() + kHeaderBytes);
}

BYTE* DibCanvas8::Rows()
{
    return block_.data() + shape_.BitsOffset();
}

const BYTE* DibCanvas8::Rows() const
{
    return block_.data() + shape_.BitsOffset();
}

BYTE& DibCanvas8::At(LONG x, LONG y)
{
    // Bottom-up pictures store the last row first: for height 10, y 0 is stored row 9.
    std::size_t row = shape_.topDown ? std::size_t(y) : std::size_t(shape_.height - 1 - y);
    return Rows()[row * shape_.stride + std::size_t(x)];
}

BYTE DibCanvas8::At(LONG x, LONG y) const
{
    std::size_t row = shape_.topDown ? std::size_t(y) : std::size_t(shape_.height - 1 - y);
    return Rows()[row * shape_.stride + std::size_t(x)];
}

bool DibCanvas8::RemapTo(HPALETTE palette, int keep)
{
    std::array<PALETTEENTRY, kTableEntries> entries{};
    // count is the number of entries the palette has, at most 256. Zero means the entries could
    // not be read.
    UINT count = GetPaletteEntries(palette, 0, kTableEntries, entries.data());
    if (count == 0) return false;
    std::array<BYTE, kTableEntries> map{};
    const RGBQUAD* table = Table();
    for (std::size_t i = 0; i < kTableEntries; ++i) {
        UINT nearest =
            GetNearestPaletteIndex(palette, RGB(table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue));
        // An index keeps its own value when it equals keep or when the nearest index lies past the
        // palette's entries. For example, with keep 0, pixels of index 0 stay 0 even if palette
        // entry 0 holds another colour.
        map[i] = static_cast<int>(i) == keep || nearest >= count ? static_cast<BYTE>(i)
                                                                 : static_cast<BYTE>(nearest);
    }
    BYTE* rows = Rows();
    // rowBytes covers the row padding as well, and those bytes are mapped like pixels.
    for (std::size_t i = 0; i < shape_.rowBytes; ++i)
        rows[i] = map[rows[i]];
    RGBQUAD* out = Table();
    // Entries at or past count were value-initialised to zero, so they become black.
    for (std::size_t i = 0; i < kTableEntries; ++i)
        out[i] = RGBQUAD{entries[i].peBlue, entries[i].peGreen, entries[i].peRed, 0};
    return true;
}

bool DibCanvas8::Draw(HDC dc, int destX, int destY, int srcX, int srcY, int width, int height) const
{
    auto* info = reinterpret_cast<const BITMAPINFO*>(block_.data());
    // For a bottom-up block the blit counts source rows from the bottom. A row that cannot be an
    // int fails the draw before any blit.
    auto fromBottom = SourceRowForBlit(shape_, srcY, height);
    if (!fromBottom) return false;
    return StretchDIBits(dc, destX, destY, width, height, srcX, *fromBottom, width, height, Rows(), info,
                         DIB_RGB_COLORS, SRCCOPY) != 0;
}
