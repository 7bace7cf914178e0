// Making bitmaps and moving pixels between them and device-independent form.
#include "platform/gdi/blit.h"
#include "platform/gdi/dib_reader.h"
#include "platform/gdi/drawing_calls.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_surface.h"

#include <cstring>

namespace {

// Colour tables of device bitmaps made without one: the 16 colours of the
// classic display for 4 bits; for 8 bits a 6x6x6 colour cube and a grey ramp.
std::vector<RGBQUAD> DefaultColors(int bitsPerPixel)
{
    std::vector<RGBQUAD> colors;
    // For 1 bit the table is black then white, so value 0 is black and value 1 is white.
    if (bitsPerPixel == 1) return {RGBQUAD{0, 0, 0, 0}, RGBQUAD{255, 255, 255, 0}};
    if (bitsPerPixel == 4) {
        const COLORREF vga[16] = {RGB(0, 0, 0),       RGB(128, 0, 0),   RGB(0, 128, 0),   RGB(128, 128, 0),
                                  RGB(0, 0, 128),     RGB(128, 0, 128), RGB(0, 128, 128), RGB(192, 192, 192),
                                  RGB(128, 128, 128), RGB(255, 0, 0),   RGB(0, 255, 0),   RGB(255, 255, 0),
                                  RGB(0, 0, 255),     RGB(255, 0, 255), RGB(0, 255, 255), RGB(255, 255, 255)};
        for (COLORREF c : vga)
            colors.push_back(RGBQUAD{GetBValue(c), GetGValue(c), GetRValue(c), 0});
        return colors;
    }
    if (bitsPerPixel == 8) {
        // The cube is indexed r * 36 + g * 6 + b, and each level is a multiple of 51. For example,
        // index 77 (r 2, g 0, b 5) is red 102, green 0, blue 255.
        for (int r = 0; r < 6; ++r)
            for (int g = 0; g < 6; ++g)
                for (int b = 0; b < 6; ++b)
                    colors.push_back(RGBQUAD{static_cast<BYTE>(b * 51), static_cast<BYTE>(g * 51),
                                             static_cast<BYTE>(r * 51), 0});
        // The 40 greys run from 0 (i 0) to 255 (i 39), so i 1 gives 6. With the 216 cube entries
        // this makes a full 256-entry table.
        for (int i = 0; i < 40; ++i) {
            BYTE v = static_cast<BYTE>(i * 255 / 39);
            colors.push_back(RGBQUAD{v, v, v, 0});
        }
    }
    return colors;
}

HBITMAP RegisterBitmap(std::unique_ptr<Surface> surface)
{
    // A failed Surface::Create can be passed straight in: a null surface gives a null handle and
    // nothing is registered.
    if (!surface) return nullptr;
    auto bitmap = std::make_shared<BitmapObject>();
    bitmap->surface = std::move(surface);
    return static_cast<HBITMAP>(RegisterGdiObject(bitmap));
}

std::vector<RGBQUAD> LayoutColors(const DibLayout& layout, const DcObject* dc)
{
    // With palette indices, each entry is looked up through the DC's palette. Without a DC, every
    // such entry becomes black.
    if (layout.paletteIndices.empty()) return layout.colors;
    std::vector<RGBQUAD> colors;
    for (WORD i : layout.paletteIndices) {
        COLORREF c = dc ? ResolveColor(*dc, PALETTEINDEX(i)) : RGB(0, 0, 0);
        colors.push_back(RGBQUAD{GetBValue(c), GetGValue(c), GetRValue(c), 0});
    }
    return colors;
}

// A 32-bit copy of the first `rows` rows (in storage order) of a 16-bit
// layout's bits, the depth every bitmap can take them from.
std::unique_ptr<Surface> WidenSixteenBits(const DibLayout& layout, LONG rows)
{
    // Row y of the copy reads storage row y for a top-down layout and storage row rows - 1 - y for
    // a bottom-up one. In both cases, each copy row gets the scan line in the matching position.
    auto wide = Surface::Create(layout.width, rows, 32, layout.topDown);
    if (!wide) return nullptr;
    for (LONG y = 0; y < rows; ++y) {
        const BYTE* row =
            layout.bits + layout.stride * static_cast<std::size_t>(layout.topDown ? y : rows - 1 - y);
        for (LONG x = 0; x < layout.width; ++x)
            wide->Set(x, y, ColorOf16(layout, DWORD{row[2 * x]} | DWORD{row[2 * x + 1]} << 8));
    }
    return wide;
}

std::unique_ptr<Surface> WrapLayout(const DibLayout& layout, const DcObject* dc, LONG rows)
{
    // Only 16-bit layouts are widened into a copy. Every other depth is handed to Surface::Wrap
    // over the caller's bits, limited to `rows` rows, with the colours resolved by LayoutColors.
    if (layout.bitsPerPixel == 16) return WidenSixteenBits(layout, rows);
    return Surface::Wrap(const_cast<BYTE*>(layout.bits), layout.width, rows, layout.bitsPerPixel,
                         layout.topDown, LayoutColors(layout, dc));
}

} // namespace

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits)
{
    // Only single-plane bitmaps are made; any other plane count fails with a null handle.
    if (planes != 1) return nullptr;
    auto surface = Surface::Create(width, height, static_cast<int>(bitsPerPixel), true,
                                   DefaultColors(static_cast<int>(bitsPerPixel)));
    if (!surface) return nullptr;
    // The 1-bit flag marks a device monochrome bitmap, which turns on the text/background colour
    // rules when blitting into or out of it.
    surface->SetMonoDevice(bitsPerPixel == 1);
    if (bits) {
        // Device bitmap rows are padded to two bytes, not four.
        std::size_t rowBytes = ((static_cast<std::size_t>(width) * bitsPerPixel + 15) / 16) * 2;
        // Only rowBytes of each surface row is written from the caller's buffer, reading the
        // caller's rows top to bottom.
        for (LONG y = 0; y < height; ++y)
            std::memcpy(surface->Row(y),
                        static_cast<const BYTE*>(bits) + rowBytes * static_cast<std::size_t>(y), rowBytes);
    }
    return RegisterBitmap(std::move(surface));
}

HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height)
{
    // A zero-sized request gets the stock 1x1 monochrome bitmap, as programs
    // that size a bitmap to an empty window expect.
    if (width == 0 || height == 0) return StockBitmap();
    // With no hdc, or a DC that has no target, the bitmap is 32-bit. Otherwise it copies the
    // target's depth, colour table and monochrome flag.
    const Surface* like = nullptr;
    if (hdc) {
        auto dc = FindDc(hdc);
        if (!dc) return nullptr;
        like = dc->Target();
    }
    if (!like) return RegisterBitmap(Surface::Create(width, height, 32, true));
    auto surface = Surface::Create(width, height, like->BitsPerPixel(), true, like->Colors());
    if (surface) surface->SetMonoDevice(like->IsMonoDevice());
    return RegisterBitmap(std::move(surface));
}

HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                         DWORD offset)
{
    // The out pointer is cleared first, so every failure path leaves it null.
    if (bits) *bits = nullptr;
    if (section || offset) return nullptr; // Shortcut: no DIB sections over file mappings
    auto dc = hdc ? FindDc(hdc) : nullptr;
    if (hdc && !dc) return nullptr;
    // Only the header and colours are read here; no pixel data is passed in.
    auto layout = ReadBitmapInfo(info, usage, nullptr);
    if (!layout) return nullptr;
    auto surface = Surface::Create(layout->width, layout->height, layout->bitsPerPixel, layout->topDown,
                                   LayoutColors(*layout, dc.get()));
    if (!surface) return nullptr;
    // The caller receives the surface's own pixel storage and can write pixels straight into the
    // bitmap.
    if (bits) *bits = surface->Bits();
    return RegisterBitmap(std::move(surface));
}

HBITMAP CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                       const BITMAPINFO* info, UINT usage)
{
    if (!header) return nullptr;
    // A negative biHeight marks a top-down DIB; the bitmap takes its absolute height.
    LONG height = header->biHeight < 0 ? -header->biHeight : header->biHeight;
    // The bitmap's depth follows the DC, not the header. The DIB bits are converted into it by
    // SetDIBits.
    HBITMAP bitmap = CreateCompatibleBitmap(hdc, header->biWidth, height);
    if (!bitmap || !(init & CBM_INIT)) return bitmap;
    // A zero result means nothing was written. The new handle is deleted so that a half-made
    // bitmap is not returned.
    if (SetDIBits(hdc, bitmap, 0, static_cast<UINT>(height), bits, info, usage) == 0) {
        DeleteObject(bitmap);
        return nullptr;
    }
    return bitmap;
}

HBITMAP CreateBitmapFromPackedDib(const void* data, std::size_t size)
{
    auto layout = ReadPackedDib(data, size);
    if (!layout) return nullptr;
    // 16-bit data is widened to 32 bits. A failed widening gives a null handle through
    // RegisterBitmap.
    if (layout->bitsPerPixel == 16) return RegisterBitmap(WidenSixteenBits(*layout, layout->height));
    auto surface =
        Surface::Create(layout->width, layout->height, layout->bitsPerPixel, layout->topDown, layout->colors);
    if (!surface) return nullptr;
    // The pixels are copied as raw bytes, imageBytes of them. The new surface keeps the DIB's own
    // depth and row order.
    std::memcpy(surface->Bits(), layout->bits, layout->imageBytes);
    return RegisterBitmap(std::move(surface));
}

namespace {

// Row of the bitmap that holds DIB scan line `scan` of a DIB `height` rows high.
LONG RowOfScan(const DibLayout& layout, LONG scan)
{
    // For a bottom-up DIB 4 rows high, scan 0 is bitmap row 3 and scan 3 is row 0.
    return layout.topDown ? scan : layout.height - 1 - scan;
}

} // namespace

int GetDIBits(HDC hdc, HBITMAP hbitmap, UINT start, UINT lines, void* bits, BITMAPINFO* info, UINT usage)
{
    auto dc = FindDc(hdc);
    auto bitmap = FindBitmap(hbitmap);
    // Only DIB_RGB_COLORS is served; palette-index requests return 0.
    if (!dc || !bitmap || !info || usage != DIB_RGB_COLORS) return 0;
    const Surface& s = *bitmap->surface;
    BITMAPINFOHEADER& h = info->bmiHeader;
    if (h.biSize < sizeof(BITMAPINFOHEADER)) return 0;
    // Query mode: with no buffer and a zero bit count, the header is filled from the bitmap, and
    // the result is its height.
    if (!bits && h.biBitCount == 0) {
        h.biWidth = s.Width();
        h.biHeight = s.TopDown() ? -s.Height() : s.Height();
        h.biPlanes = 1;
        h.biBitCount = static_cast<WORD>(s.BitsPerPixel());
        h.biCompression = BI_RGB;
        h.biSizeImage = static_cast<DWORD>(s.ByteSize());
        h.biClrUsed = 0;
        return static_cast<int>(s.Height());
    }
    h.biWidth = s.Width();
    if (h.biHeight == 0) h.biHeight = s.Height();
    // The caller's sign is kept, so a negative height asks for a top-down result and zero becomes
    // bottom-up. The magnitude is always the bitmap's height.
    h.biHeight = h.biHeight < 0 ? -s.Height() : s.Height();
    h.biCompression = BI_RGB;
    // An indexed depth must equal the bitmap's own depth, since no conversion between palettes is
    // done. Deeper requests are converted pixel by pixel.
    if (h.biBitCount <= 8 && h.biBitCount != s.BitsPerPixel()) return 0;
    if (h.biBitCount <= 8) {
        h.biClrUsed = 0;
        // The bitmap's colour table goes into bmiColors, so the returned indices refer to its
        // colours.
        std::memcpy(info->bmiColors, s.Colors().data(), s.Colors().size() * sizeof(RGBQUAD));
    }
    auto layout = ReadBitmapInfo(info, DIB_RGB_COLORS, bits);
    if (!layout) return 0;
    h.biSizeImage = static_cast<DWORD>(layout->imageBytes);
    // With no buffer, only the header and biSizeImage are filled, and the result is the bitmap's
    // height.
    if (!bits) return static_cast<int>(s.Height());
    if (start >= static_cast<UINT>(layout->height)) return 0;
    UINT count = std::min<UINT>(lines, static_cast<UINT>(layout->height) - start);
    std::vector<RGBQUAD> table = layout->colors;
    // Buffer row i receives scan start + i. RowOfScan maps that scan to a bitmap row, so for a
    // bottom-up request scan 0 is the bitmap's bottom row.
    auto out = Surface::Wrap(static_cast<BYTE*>(bits), layout->width, static_cast<LONG>(count),
                             layout->bitsPerPixel, true, table);
    if (!out) return 0;
    // The converter maps the bitmap's pixel values into the buffer's format.
    ValueConverter convert(s, *out);
    for (UINT i = 0; i < count; ++i) {
        LONG row = RowOfScan(*layout, static_cast<LONG>(start + i));
        for (LONG x = 0; x < s.Width(); ++x)
            out->Set(x, static_cast<LONG>(i), convert(s.Get(x, row)));
    }
    return static_cast<int>(count);
}

int SetDIBits(HDC hdc, HBITMAP hbitmap, UINT start, UINT lines, const void* bits, const BITMAPINFO* info,
              UINT usage)
{
    auto dc = hdc ? FindDc(hdc) : nullptr;
    auto bitmap = FindBitmap(hbitmap);
    // hdc may be null; then palette-index colours resolve to black. A non-null hdc must name a
    // known DC.
    if ((hdc && !dc) || !bitmap || !bits) return 0;
    auto layout = ReadBitmapInfo(info, usage, bits);
    if (!layout) return 0;
    Surface& target = *bitmap->surface;
    // The DIB must be exactly the bitmap's size, because no scaling is done here.
    if (layout->width != target.Width() || layout->height != target.Height()) return 0;
    if (start >= static_cast<UINT>(layout->height)) return 0;
    UINT count = std::min<UINT>(lines, static_cast<UINT>(layout->height) - start);
    auto rows = WrapLayout(*layout, dc.get(), static_cast<LONG>(count));
    if (!rows) return 0;
    ValueConverter convert(*rows, target);
    // The caller's rows run in DIB order; row i of the block is scan start + i.
    for (UINT i = 0; i < count; ++i) {
        // The wrapped block keeps DIB order. For example, bottom-up with count 3, scan start is
        // block row 2 and scan start + 2 is block row 0.
        LONG blockRow = layout->topDown ? static_cast<LONG>(i) : static_cast<LONG>(count - 1 - i);
        LONG row = RowOfScan(*layout, static_cast<LONG>(start + i));
        for (LONG x = 0; x < target.Width(); ++x)
            target.Set(x, row, convert(rows->Get(x, blockRow)));
    }
    return static_cast<int>(count);
}

UINT GetDIBColorTable(HDC hdc, UINT start, UINT count, RGBQUAD* colors)
{
    auto dc = FindDc(hdc);
    Surface* s = dc ? dc->Target() : nullptr;
    // Only a target with a colour table takes part. A start at or past the table's end returns 0.
    if (!s || !colors || !s->HasColorTable() || start >= s->Colors().size()) return 0;
    // For example, a 16-entry table with start 10 and count 20 gives 6 entries.
    UINT n = std::min<UINT>(count, static_cast<UINT>(s->Colors().size()) - start);
    std::memcpy(colors, s->Colors().data() + start, n * sizeof(RGBQUAD));
    return n;
}

UINT SetDIBColorTable(HDC hdc, UINT start, UINT count, const RGBQUAD* colors)
{
    auto dc = FindDc(hdc);
    Surface* s = dc ? dc->Target() : nullptr;
    if (!s || !colors || !s->HasColorTable() || start >= s->Colors().size()) return 0;
    UINT n = std::min<UINT>(count, static_cast<UINT>(s->Colors().size()) - start);
    // The whole table is copied, patched in place and set back with SetColors.
    std::vector<RGBQUAD> table = s->Colors();
    std::copy_n(colors, n, table.begin() + start);
    s->SetColors(table);
    return n;
}

int StretchDIBits(HDC hdc, int x, int y, int width, int height, int srcX, int srcY, int srcWidth,
                  int srcHeight, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop)
{
    gdi_detail::ReportedCall report(hdc, "StretchDIBits", RECT{x, y, x + width, y + height});
    auto dc = FindDc(hdc);
    if (!dc || !dc->Target() || !bits) return 0;
    auto layout = ReadBitmapInfo(info, usage, bits);
    if (!layout) return 0;
    // The whole DIB is wrapped; the source rectangle picks from it.
    auto src = WrapLayout(*layout, dc.get(), layout->height);
    if (!src) return 0;
    // For a bottom-up DIB the source origin is its lower-left corner.
    LONG top = layout->topDown ? srcY : layout->height - srcY - srcHeight;
    // Only the destination goes through the DC's mapping; source coordinates stay in DIB pixels.
    POINT d = dc->ToBitmap(POINT{x, y});
    BlitRequest req{d.x, d.y, width, height, srcX, top, srcWidth, srcHeight, Rop3Code(rop), nullptr, 0};
    if (!StretchIntoDc(*dc, *src, req)) return 0;
    // The result is the number of source scan lines, always positive.
    return srcHeight < 0 ? -srcHeight : srcHeight;
}

int SetDIBitsToDevice(HDC hdc, int x, int y, DWORD width, DWORD height, int srcX, int srcY, UINT startScan,
                      UINT lines, const void* bits, const BITMAPINFO* info, UINT usage)
{
    gdi_detail::ReportedCall report(hdc, "SetDIBitsToDevice",
                                    RECT{x, y, x + static_cast<int>(width), y + static_cast<int>(height)});
    auto dc = FindDc(hdc);
    if (!dc || !dc->Target() || !bits || lines == 0) return 0;
    auto layout = ReadBitmapInfo(info, usage, bits);
    if (!layout || startScan >= static_cast<UINT>(layout->height)) return 0;
    lines = std::min<UINT>(lines, static_cast<UINT>(layout->height) - startScan);
    // The block holds scans startScan .. startScan + lines - 1 in DIB order.
    auto band = WrapLayout(*layout, dc.get(), static_cast<LONG>(lines));
    if (!band) return 0;
    LONG w = static_cast<LONG>(width), h = static_cast<LONG>(height);
    LONG top = layout->topDown ? srcY - static_cast<LONG>(startScan)
                               : static_cast<LONG>(startScan + lines) - srcY - h;
    POINT d = dc->ToBitmap(POINT{x, y});
    // Equal source and destination extents make this a plain 1:1 copy (rop 0xCC).
    BlitRequest req{d.x, d.y, w, h, srcX, top, w, h, 0xCC, nullptr, 0};
    if (!StretchIntoDc(*dc, *band, req)) return 0;
    return static_cast<int>(lines);
}

BitmapPixels ReadBitmapPixels(HBITMAP hbitmap)
{
    BitmapPixels out;
    auto bitmap = FindBitmap(hbitmap);
    if (!bitmap) return out;
    const Surface& s = *bitmap->surface;
    out.width = s.Width();
    out.height = s.Height();
    out.pixels.resize(static_cast<std::size_t>(s.Width()) * static_cast<std::size_t>(s.Height()));
    std::size_t i = 0;
    // 32-bit pixels keep only their low 24 bits.
    if (s.BitsPerPixel() == 32) {
        for (LONG y = 0; y < s.Height(); ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(s.Row(y));
            for (LONG x = 0; x < s.Width(); ++x)
                out.pixels[i++] = row[x] & 0xFFFFFF;
        }
        return out;
    }
    // Other depths go through the colour table as 0xRRGGBB. A surface without a table yields its
    // raw values.
    std::vector<std::uint32_t> table;
    for (std::size_t k = 0; k < s.Colors().size(); ++k) {
        const RGBQUAD& q = s.Colors()[k];
        table.push_back((std::uint32_t{q.rgbRed} << 16) | (std::uint32_t{q.rgbGreen} << 8) | q.rgbBlue);
    }
    for (LONG y = 0; y < s.Height(); ++y)
        for (LONG x = 0; x < s.Width(); ++x) {
            DWORD v = s.Get(x, y);
            out.pixels[i++] = table.empty() ? v : table[v];
        }
    return out;
}

BOOL GetBitmapSize(HBITMAP hbitmap, SIZE* size)
{
    auto bitmap = FindBitmap(hbitmap);
    if (!bitmap || !size) return FALSE;
    *size = SIZE{bitmap->surface->Width(), bitmap->surface->Height()};
    return TRUE;
}
