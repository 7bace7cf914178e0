/*
 * Stores the pixels of one packed-DIB bitmap, either in storage it owns or over bits the caller
 * supplies, and maps pixel values to and from colours. Create passes all checking to Wrap, then
 * allocates zeroed storage and points bits_ at it. Every pixel access goes through Row, which
 * reverses the row order for bottom-up storage. Get, Set and FillSpan decode or encode one depth
 * at a time, with sub-byte depths putting the leftmost pixel in the high bits. ValueConverter
 * builds on ColorOf and ValueOf: it precomputes a per-index table for sources with a colour table,
 * and caches nearest-entry lookups when true colour is written into a table.
 */
#include "platform/gdi/surface.h"

#include <algorithm>
#include <cstring>

bool Surface::IsSupportedDepth(int bitsPerPixel)
{
    return bitsPerPixel == 1 || bitsPerPixel == 4 || bitsPerPixel == 8 || bitsPerPixel == 24 ||
           bitsPerPixel == 32;
}

std::size_t Surface::StrideFor(LONG width, int bitsPerPixel)
{
    // Bits per row are rounded up to a multiple of 32 and then turned into bytes. For width 3 at
    // 24 bits: (72 + 31) / 32 = 3 words, so 12 bytes. For width 5 at 1 bit: (5 + 31) / 32 = 1
    // word, so 4 bytes.
    return ((static_cast<std::size_t>(width) * static_cast<std::size_t>(bitsPerPixel) + 31) / 32) * 4;
}

std::unique_ptr<Surface> Surface::Wrap(BYTE* bits, LONG width, LONG height, int bitsPerPixel, bool topDown,
                                       std::vector<RGBQUAD> colors)
{
    // The sides are checked before StrideFor, so with at most 32768 pixels at 32 bits the stride
    // product cannot overflow size_t.
    if (!IsSupportedDepth(bitsPerPixel) || width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide)
        return nullptr;
    std::size_t stride = StrideFor(width, bitsPerPixel);
    // The whole-image byte limit rejects, for example, 32768 x 32768 at 32 bits (4 GiB), even
    // though each side is allowed.
    if (stride * static_cast<std::size_t>(height) > kMaxBytes) return nullptr;
    if (bitsPerPixel <= 8) {
        // A table depth allows 2^bpp entries, for example 16 at 4 bits. A longer table is refused,
        // and a shorter one is padded with zeroed (black) entries, so any masked value indexes
        // inside colors_.
        std::size_t max = std::size_t{1} << bitsPerPixel;
        if (colors.size() > max) return nullptr;
        colors.resize(max);
    } else {
        // A true-colour surface keeps no table, so colors_ is empty exactly when HasColorTable is
        // false.
        colors.clear();
    }
    // The constructor is private, so the factory uses new rather than make_unique.
    std::unique_ptr<Surface> s(new Surface());
    s->width_ = width;
    s->height_ = height;
    s->bpp_ = bitsPerPixel;
    s->stride_ = stride;
    s->topDown_ = topDown;
    s->colors_ = std::move(colors);
    // Create passes null here and replaces it once its own storage exists.
    s->bits_ = bits;
    return s;
}

std::unique_ptr<Surface> Surface::Create(LONG width, LONG height, int bitsPerPixel, bool topDown,
                                         std::vector<RGBQUAD> colors)
{
    auto s = Wrap(nullptr, width, height, bitsPerPixel, topDown, std::move(colors));
    if (!s) return nullptr;
    s->storage_.assign(s->ByteSize(), 0);
    // bits_ points into storage_, so the storage must not be reallocated after this.
    s->bits_ = s->storage_.data();
    return s;
}

void Surface::SetColors(const std::vector<RGBQUAD>& colors)
{
    if (!HasColorTable()) return;
    // Only the entries that fit are copied: extras are ignored, missing ones keep their old
    // values, and the table keeps its 2^bpp length.
    std::size_t n = std::min(colors.size(), colors_.size());
    std::copy_n(colors.begin(), n, colors_.begin());
}

DWORD Surface::Get(LONG x, LONG y) const
{
    const BYTE* row = Row(y);
    switch (bpp_) {
    case 32: {
        const BYTE* p = row + static_cast<std::size_t>(x) * 4;
        // Bytes are stored blue, green, red; the fourth byte at 32 bits is not read, so the value
        // is always 0x00RRGGBB.
        return p[0] | (p[1] << 8) | (p[2] << 16);
    }
    case 24: {
        const BYTE* p = row + static_cast<std::size_t>(x) * 3;
        return p[0] | (p[1] << 8) | (p[2] << 16);
    }
    case 8:
        return row[x];
    case 4:
        // An even x is in the high nibble: x = 3 reads the low nibble of byte 1.
        return (x & 1) ? row[x >> 1] & 0x0F : row[x >> 1] >> 4;
    default:
        // The leftmost pixel is bit 7: x = 10 reads byte 1, bit 7 - 2 = 5.
        return (row[x >> 3] >> (7 - (x & 7))) & 1;
    }
}

void Surface::Set(LONG x, LONG y, DWORD value)
{
    BYTE* row = Row(y);
    switch (bpp_) {
    case 32: {
        BYTE* p = row + static_cast<std::size_t>(x) * 4;
        p[0] = static_cast<BYTE>(value);
        p[1] = static_cast<BYTE>(value >> 8);
        p[2] = static_cast<BYTE>(value >> 16);
        // The unused byte is written as zero, matching what FillSpan writes.
        p[3] = 0;
        break;
    }
    case 24: {
        BYTE* p = row + static_cast<std::size_t>(x) * 3;
        p[0] = static_cast<BYTE>(value);
        p[1] = static_cast<BYTE>(value >> 8);
        p[2] = static_cast<BYTE>(value >> 16);
        break;
    }
    case 8:
        row[x] = static_cast<BYTE>(value);
        break;
    case 4: {
        BYTE& b = row[x >> 1];
        // For an even x, the cast after << 4 keeps only the low four bits of value in the high
        // nibble. For an odd x, value is masked to its low nibble.
        b = (x & 1) ? static_cast<BYTE>((b & 0xF0) | (value & 0x0F))
                    : static_cast<BYTE>((b & 0x0F) | (value << 4));
        break;
    }
    default: {
        // For x = 10 the mask is 0x80 >> 2 = 0x20; only bit 0 of value counts.
        BYTE bit = static_cast<BYTE>(0x80 >> (x & 7));
        BYTE& b = row[x >> 3];
        b = (value & 1) ? static_cast<BYTE>(b | bit) : static_cast<BYTE>(b & ~bit);
    }
    }
}

void Surface::FillSpan(LONG x, LONG y, LONG count, DWORD value)
{
    if (count <= 0) return;
    BYTE* row = Row(y);
    if (bpp_ == 32) {
        // Whole 32-bit words are written with the top byte cleared, which on a little-endian host
        // lays down blue, green, red, 0, the same bytes Set writes.
        auto* p = reinterpret_cast<std::uint32_t*>(row) + x;
        std::fill_n(p, count, value & 0xFFFFFFu);
    } else if (bpp_ == 8) {
        // memset uses only the low byte of value.
        std::memset(row + x, static_cast<int>(value), static_cast<std::size_t>(count));
    } else {
        for (LONG i = 0; i < count; ++i)
            Set(x + i, y, value);
    }
}

COLORREF Surface::ColorOf(DWORD value) const
{
    if (bpp_ <= 8) {
        // Masking keeps any value inside the 2^bpp-entry table: at 4 bits, 0x13 shows entry 3.
        const RGBQUAD& q = colors_[value & ValueMask()];
        return RGB(q.rgbRed, q.rgbGreen, q.rgbBlue);
    }
    return RGB(static_cast<BYTE>(value >> 16), static_cast<BYTE>(value >> 8), static_cast<BYTE>(value));
}

DWORD Surface::ValueOf(COLORREF color) const
{
    // For true colour, the red byte moves from the COLORREF low byte to bits 16 to 23, so
    // ColorOf(ValueOf(c)) gives c back.
    if (bpp_ <= 8) return NearestColorIndex(colors_, color);
    return (static_cast<DWORD>(GetRValue(color)) << 16) | (static_cast<DWORD>(GetGValue(color)) << 8) |
           GetBValue(color);
}

bool Surface::SameFormat(const Surface& other) const
{
    // The mono-device flag changes how copies map colours, so equal bits alone do not make
    // surfaces interchangeable.
    if (bpp_ != other.bpp_ || monoDevice_ != other.monoDevice_) return false;
    if (bpp_ > 8) return true;
    // Equal depths give equal table lengths; rgbReserved is ignored.
    return std::equal(colors_.begin(), colors_.end(), other.colors_.begin(), other.colors_.end(),
                      [](const RGBQUAD& a, const RGBQUAD& b) {
                          return a.rgbRed == b.rgbRed && a.rgbGreen == b.rgbGreen && a.rgbBlue == b.rgbBlue;
                      });
}

DWORD NearestColorIndex(const std::vector<RGBQUAD>& colors, COLORREF color)
{
    int r = GetRValue(color), g = GetGValue(color), b = GetBValue(color);
    DWORD best = 0;
    // -1 means nothing has been compared yet, so the first entry is always taken and an empty
    // table yields 0.
    long bestDistance = -1;
    for (std::size_t i = 0; i < colors.size(); ++i) {
        long dr = colors[i].rgbRed - r, dg = colors[i].rgbGreen - g, db = colors[i].rgbBlue - b;
        long d = dr * dr + dg * dg + db * db;
        // A strict < keeps the earlier index on a tie. The largest distance, 3 x 255 x 255 =
        // 195075, fits in a long.
        if (bestDistance < 0 || d < bestDistance) {
            bestDistance = d;
            best = static_cast<DWORD>(i);
            if (d == 0) break;
        }
    }
    return best;
}

ValueConverter::ValueConverter(const Surface& from, const Surface& to) : from_(from), to_(to)
{
    identical_ = from.SameFormat(to);
    // table_ is filled once here, so later SetColors calls on either surface are not reflected.
    // Both surfaces are held by reference and must outlive the converter.
    if (!identical_ && from.HasColorTable()) {
        table_.resize(from.Colors().size());
        for (std::size_t i = 0; i < table_.size(); ++i)
            table_[i] = to.ValueOf(from.ColorOf(static_cast<DWORD>(i)));
    }
}

DWORD ValueConverter::operator()(DWORD value)
{
    if (identical_) return value;
    // The source mask is table_.size() - 1, so every masked value is a valid index.
    if (!table_.empty()) return table_[value & from_.ValueMask()];
    COLORREF c = from_.ColorOf(value);
    // A true-colour destination needs no search, so its values are not cached.
    if (!to_.HasColorTable()) return to_.ValueOf(c);
    // The cache saves a scan of up to 256 entries for each repeated colour.
    auto it = nearest_.find(c);
    if (it != nearest_.end()) return it->second;
    DWORD v = to_.ValueOf(c);
    nearest_.emplace(c, v);
    return v;
}
