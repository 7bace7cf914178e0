/*
 * Converts between a one-character picture legend and colours, builds small bitmaps from such
 * pictures, and reads drawn bitmaps back to compare them. TestCanvas makes a DIB section in its
 * own memory DC, with the legend as its colour table at 8 bits or fewer; MakePackedDib and
 * MakePackedDib16 lay out packed DIBs in memory. Palette index i is legend entry i, and
 * MakePackedDib finds each pixel's index by matching colours against that table.
 * CompareWithPicture reads the pixels back through ReadBitmapPixels and returns an empty string on
 * a match, or both pictures as text.
 */
#include "platform/gdi/tests/gdi_test_util.h"

#include <cstring>

namespace {

struct LegendEntry {
    char c;
    COLORREF color;
};

// The order of entries is the palette order. The 11 entries fit the 16-entry table of a 4-bit
// bitmap.
constexpr LegendEntry kLegend[] = {
    {'.', RGB(255, 255, 255)}, {'#', RGB(0, 0, 0)},       {'r', RGB(255, 0, 0)},     {'g', RGB(0, 255, 0)},
    {'b', RGB(0, 0, 255)},     {'y', RGB(255, 255, 0)},   {'m', RGB(255, 0, 255)},   {'c', RGB(0, 255, 255)},
    {'G', RGB(128, 128, 128)}, {'S', RGB(192, 192, 192)}, {'L', RGB(223, 223, 223)},
};

} // namespace

// A character outside the legend gives CLR_INVALID.
COLORREF LegendColor(char c)
{
    for (const LegendEntry& e : kLegend)
        if (e.c == c) return e.color;
    return CLR_INVALID;
}

// Needs an exact colour match; the first matching entry wins.
char LegendChar(COLORREF color)
{
    for (const LegendEntry& e : kLegend)
        if (e.color == color) return e.c;
    return '?';
}

// One bit gets just black and white. Otherwise the legend comes in order as blue-green-red quads,
// padded with black to 2^bits entries: 16 at 4 bits and 256 at 8. Called only for 8 bits or fewer.
std::vector<RGBQUAD> LegendTable(int bitsPerPixel)
{
    std::vector<RGBQUAD> table;
    if (bitsPerPixel == 1) return {RGBQUAD{0, 0, 0, 0}, RGBQUAD{255, 255, 255, 0}};
    for (const LegendEntry& e : kLegend)
        table.push_back(RGBQUAD{GetBValue(e.color), GetGValue(e.color), GetRValue(e.color), 0});
    table.resize(std::size_t{1} << bitsPerPixel, RGBQUAD{0, 0, 0, 0});
    return table;
}

std::string DescribeBitmap(HBITMAP bitmap)
{
    BitmapPixels px = ReadBitmapPixels(bitmap);
    std::string out;
    for (LONG y = 0; y < px.height; ++y) {
        for (LONG x = 0; x < px.width; ++x)
            out += LegendChar(px.ColorAt(x, y));
        out += '\n';
    }
    return out;
}

std::string CompareWithPicture(HBITMAP bitmap, const std::vector<std::string>& rows)
{
    BitmapPixels px = ReadBitmapPixels(bitmap);
    // The height is checked first, then each row's length, then its pixels; the loops stop at the
    // first difference.
    bool same = px.height == static_cast<LONG>(rows.size());
    for (LONG y = 0; same && y < px.height; ++y) {
        same = static_cast<LONG>(rows[y].size()) == px.width;
        for (LONG x = 0; same && x < px.width; ++x)
            same = LegendColor(rows[y][x]) == px.ColorAt(x, y);
    }
    if (same) return {};
    std::string out = "expected:\n";
    for (const std::string& r : rows)
        out += r + '\n';
    return out + "drawn:\n" + DescribeBitmap(bitmap);
}

TestCanvas::TestCanvas(int width, int height, int bitsPerPixel, bool topDown)
{
    // Sized for a header plus 256 entries, the largest table used; a negative height marks the
    // rows as top-down.
    std::vector<BYTE> block(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
    auto* info = reinterpret_cast<BITMAPINFO*>(block.data());
    info->bmiHeader = BITMAPINFOHEADER{};
    info->bmiHeader.biWidth = width;
    info->bmiHeader.biHeight = topDown ? -height : height;
    info->bmiHeader.biBitCount = static_cast<WORD>(bitsPerPixel);
    if (bitsPerPixel <= 8) {
        std::vector<RGBQUAD> table = LegendTable(bitsPerPixel);
        std::memcpy(info->bmiColors, table.data(), table.size() * sizeof(RGBQUAD));
    }
    bitmap_ = CreateDIBSection(nullptr, info, DIB_RGB_COLORS, &bits_, nullptr, 0);
    dc_ = CreateCompatibleDC(nullptr);
    old_ = SelectObject(dc_, bitmap_);
    RECT all{0, 0, width, height};
    // Starting white means untouched pixels read back as '.'.
    FillRect(dc_, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
}

TestCanvas::~TestCanvas()
{
    // The bitmap is deselected before the DC and the bitmap are deleted, because a bitmap that is
    // still selected cannot be deleted.
    SelectObject(dc_, old_);
    DeleteDC(dc_);
    DeleteObject(bitmap_);
}

void TestCanvas::Paint(const std::vector<std::string>& rows)
{
    // Draws only as far as each row goes; pixels past the canvas edge are clipped by SetPixel.
    for (std::size_t y = 0; y < rows.size(); ++y)
        for (std::size_t x = 0; x < rows[y].size(); ++x)
            SetPixel(dc_, static_cast<int>(x), static_cast<int>(y), LegendColor(rows[y][x]));
}

std::vector<BYTE> MakePackedDib(const std::vector<std::string>& rows, int bitsPerPixel, bool topDown)
{
    LONG height = static_cast<LONG>(rows.size()), width = static_cast<LONG>(rows[0].size());
    std::vector<RGBQUAD> table = bitsPerPixel <= 8 ? LegendTable(bitsPerPixel) : std::vector<RGBQUAD>{};
    // Rows are rounded up to whole 32-bit words. For example, 2 pixels at 24 bits is (48 + 31) /
    // 32 * 4 = 8 bytes.
    std::size_t stride = ((static_cast<std::size_t>(width) * bitsPerPixel + 31) / 32) * 4;
    std::size_t headerBytes = sizeof(BITMAPINFOHEADER) + table.size() * sizeof(RGBQUAD);
    std::vector<BYTE> block(headerBytes + stride * static_cast<std::size_t>(height));
    BITMAPINFOHEADER h;
    h.biWidth = width;
    h.biHeight = topDown ? -height : height;
    h.biBitCount = static_cast<WORD>(bitsPerPixel);
    std::memcpy(block.data(), &h, sizeof h);
    if (!table.empty()) std::memcpy(block.data() + sizeof h, table.data(), table.size() * sizeof(RGBQUAD));
    for (LONG y = 0; y < height; ++y) {
        BYTE* row =
            block.data() + headerBytes + stride * static_cast<std::size_t>(topDown ? y : height - 1 - y);
        for (LONG x = 0; x < width; ++x) {
            COLORREF c = LegendColor(rows[y][x]);
            // A colour missing from the table stays at index 0, which is black. At more than 8
            // bits the table is empty and the index goes unused.
            DWORD index = 0;
            for (std::size_t i = 0; i < table.size(); ++i)
                if (RGB(table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue) == c) {
                    index = static_cast<DWORD>(i);
                    break;
                }
            switch (bitsPerPixel) {
            case 1:
                // The leftmost pixel takes the highest bit; at 4 bits, even x goes in the high
                // nibble. The |= relies on the vector being zero-filled.
                row[x / 8] |= static_cast<BYTE>(index << (7 - x % 8));
                break;
            case 4:
                row[x / 2] |= static_cast<BYTE>(index << ((x % 2) ? 0 : 4));
                break;
            case 8:
                row[x] = static_cast<BYTE>(index);
                break;
            default: {
                // Blue, green, red at 3 or 4 bytes a pixel; the fourth byte at 32 bits stays 0.
                BYTE* p = row + static_cast<std::size_t>(x) * (bitsPerPixel / 8);
                p[0] = GetBValue(c);
                p[1] = GetGValue(c);
                p[2] = GetRValue(c);
            }
            }
        }
    }
    return block;
}

namespace {

// The colour channel c (0 to 255) as the field of `mask`: its top bits.
DWORD ToField(BYTE c, DWORD mask)
{
    int shift = 0, width = 0;
    // The shift is the position of the lowest set bit and the width is the run of set bits after
    // it. For example, 0x03E0 gives shift 5 and width 5, so 255 becomes 31 << 5 = 0x03E0.
    while (((mask >> shift) & 1) == 0)
        ++shift;
    while ((mask >> (shift + width)) & 1)
        ++width;
    return (DWORD{c} >> (8 - width)) << shift;
}

} // namespace

std::vector<BYTE> MakePackedDib16(const std::vector<std::string>& rows, bool topDown,
                                  std::vector<DWORD> masks)
{
    // The 5-5-5 masks are used to convert pixels even when no masks are written after the header.
    const std::vector<DWORD> fields = masks.empty() ? std::vector<DWORD>{0x7C00, 0x03E0, 0x001F} : masks;
    LONG height = static_cast<LONG>(rows.size()), width = static_cast<LONG>(rows[0].size());
    std::size_t stride = ((static_cast<std::size_t>(width) * 16 + 31) / 32) * 4;
    std::size_t headerBytes = sizeof(BITMAPINFOHEADER) + masks.size() * sizeof(DWORD);
    std::vector<BYTE> block(headerBytes + stride * static_cast<std::size_t>(height));
    BITMAPINFOHEADER h;
    h.biWidth = width;
    h.biHeight = topDown ? -height : height;
    h.biBitCount = 16;
    h.biCompression = masks.empty() ? BI_RGB : 3; // BI_BITFIELDS
    std::memcpy(block.data(), &h, sizeof h);
    if (!masks.empty()) std::memcpy(block.data() + sizeof h, masks.data(), masks.size() * sizeof(DWORD));
    for (LONG y = 0; y < height; ++y) {
        BYTE* row =
            block.data() + headerBytes + stride * static_cast<std::size_t>(topDown ? y : height - 1 - y);
        for (LONG x = 0; x < width; ++x) {
            const COLORREF c = LegendColor(rows[y][x]);
            const DWORD v = ToField(GetRValue(c), fields[0]) | ToField(GetGValue(c), fields[1]) |
                            ToField(GetBValue(c), fields[2]);
            // Each pixel is stored low byte first. Rows are padded as in MakePackedDib: a 3-pixel
            // row takes 8 bytes.
            row[2 * x] = static_cast<BYTE>(v);
            row[2 * x + 1] = static_cast<BYTE>(v >> 8);
        }
    }
    return block;
}
