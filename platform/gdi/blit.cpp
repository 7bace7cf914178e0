// Copies between bitmaps: 1:1, stretched, colour-keyed and pattern-only.
#include "platform/gdi/blit.h"
#include "platform/gdi/drawing_calls.h"

#include "platform/gdi/gdi.h"

#include <algorithm>
#include <cstring>
#include <tuple>
#include <utility>

namespace {

// Turns source pixel values into destination values, with the rules for
// monochrome device bitmaps: into colour, 0 takes the destination's text
// colour and 1 its background colour; from colour, the source background
// colour becomes 1 and everything else 0.
class SourceToDest {
  public:
    // The mode is fixed once here. Mono into mono, and colour into colour, both fall through to
    // ValueConverter.
    SourceToDest(DcObject& dst, const Surface& src, const Surface& target, COLORREF srcBkColor)
        : convert_(src, target), src_(src)
    {
        if (src.IsMonoDevice() && !target.IsMonoDevice()) {
            mode_ = Mode::FromMono;
            // Both colours are resolved into target values now, so each pixel costs only a lookup.
            mono_[0] = ColorValue(dst, target, dst.state.textColor);
            mono_[1] = ColorValue(dst, target, dst.state.bkColor);
        } else if (target.IsMonoDevice() && !src.IsMonoDevice()) {
            mode_ = Mode::ToMono;
            // The top byte of the COLORREF is dropped so that it compares with ColorOf's 0xRRGGBB
            // results.
            srcBk_ = srcBkColor & 0xFFFFFF;
        }
    }
    DWORD operator()(DWORD v)
    {
        switch (mode_) {
        case Mode::FromMono:
            return mono_[v & 1];
        case Mode::ToMono:
            return src_.ColorOf(v) == srcBk_ ? 1 : 0;
        default:
            return convert_(v);
        }
    }

  private:
    enum class Mode { Convert, FromMono, ToMono };
    Mode mode_ = Mode::Convert;
    ValueConverter convert_;
    const Surface& src_;
    DWORD mono_[2] = {0, 0};
    COLORREF srcBk_ = 0;
};

bool CanCopyRows(const Surface& src, const Surface& dst, const BlitRequest& req)
{
    // Depths under 8 bits are left out because a clipped row need not start on a byte boundary.
    return req.rop == 0xCC && !req.key && req.destWidth == req.srcWidth && req.destHeight == req.srcHeight &&
           dst.BitsPerPixel() >= 8 && src.SameFormat(dst);
}

// 1:1 copy of whole bytes: every row of every clip rectangle with memmove, in
// an order that is safe when source and destination overlap.
void CopyRows(DcObject& dst, Surface& target, const Surface& src, const BlitRequest& req)
{
    std::size_t bytesPerPixel = static_cast<std::size_t>(target.BitsPerPixel() / 8);
    RECT dest{req.destX, req.destY, req.destX + req.destWidth, req.destY + req.destHeight};
    // Only the part whose source lies inside the source bitmap.
    RECT srcArea = src.Bounds();
    // The source bounds are moved into destination coordinates. For example, a source 100 wide
    // with srcX 90, destX 0 and width 20 clips the destination to x 0..10.
    OffsetRect(&srcArea, req.destX - req.srcX, req.destY - req.srcY);
    IntersectRect(&dest, &dest, &srcArea);
    // When a surface copies into itself with the source above, rows go bottom first so that no
    // source row is overwritten before it is read. memmove covers any overlap within a row.
    bool upward = &src == &target && req.srcY < req.destY;
    for (const RECT& clip : dst.Clip()) {
        RECT r;
        if (!IntersectRect(&r, &dest, &clip)) continue;
        std::size_t bytes = static_cast<std::size_t>(r.right - r.left) * bytesPerPixel;
        for (LONG i = 0; i < r.bottom - r.top; ++i) {
            LONG y = upward ? r.bottom - 1 - i : r.top + i;
            LONG sy = y - req.destY + req.srcY;
            LONG sx = r.left - req.destX + req.srcX;
            std::memmove(target.Row(y) + static_cast<std::size_t>(r.left) * bytesPerPixel,
                         src.Row(sy) + static_cast<std::size_t>(sx) * bytesPerPixel, bytes);
        }
    }
}

// 1:1 copy that converts colours: an 8-bit source into a 32-bit target goes
// through a table of its 256 colours, anything else pixel by pixel.
void ConvertRows(DcObject& dst, Surface& target, const Surface& src, const BlitRequest& req,
                 SourceToDest& toDest)
{
    RECT dest{req.destX, req.destY, req.destX + req.destWidth, req.destY + req.destHeight};
    RECT srcArea = src.Bounds();
    OffsetRect(&srcArea, req.destX - req.srcX, req.destY - req.srcY);
    IntersectRect(&dest, &dest, &srcArea);
    std::uint32_t table[256];
    // An 8-bit source into a 32-bit target converts all 256 values once, then maps bytes to words
    // straight through the row pointers.
    bool tableCopy = src.BitsPerPixel() == 8 && target.BitsPerPixel() == 32;
    if (tableCopy)
        for (DWORD i = 0; i < 256; ++i)
            table[i] = toDest(i);
    for (const RECT& clip : dst.Clip()) {
        RECT r;
        if (!IntersectRect(&r, &dest, &clip)) continue;
        for (LONG y = r.top; y < r.bottom; ++y) {
            LONG sy = y - req.destY + req.srcY;
            LONG sx = r.left - req.destX + req.srcX;
            if (tableCopy) {
                const BYTE* from = src.Row(sy) + sx;
                auto* to = reinterpret_cast<std::uint32_t*>(target.Row(y)) + r.left;
                for (LONG i = 0; i < r.right - r.left; ++i)
                    to[i] = table[from[i]];
                continue;
            }
            for (LONG x = r.left; x < r.right; ++x)
                target.Set(x, y, toDest(src.Get(sx + x - r.left, sy)));
        }
    }
}

} // namespace

// HALFTONE shrinking into true colour: each destination pixel is the mean
// of the source pixels its area covers.
void AverageInto(DcObject& dst, Surface& target, const Surface& src, const BlitRequest& req, bool mirrorX,
                 bool mirrorY)
{
    RECT dest{req.destX, req.destY, req.destX + req.destWidth, req.destY + req.destHeight};
    RECT reach = dst.ClipBounds();
    // Only the area inside the DC's clip bounds is worked on; each clip rectangle then narrows it.
    if (!IntersectRect(&dest, &dest, &reach)) return;
    // The source span [first, last) under destination step i of n across a source extent.
    auto span = [](long long i, long long n, long long extent, bool mirror, LONG origin, LONG& first,
                   LONG& last) {
        // The span is floor of the start and ceiling of the end. For example, 5 source pixels into
        // 2 give [0,3) and [2,5), so pixel 2 counts in both. Mirroring reflects the span to
        // [extent - b, extent - a).
        long long a = i * extent / n, b = ((i + 1) * extent + n - 1) / n;
        if (mirror) std::tie(a, b) = std::pair(extent - b, extent - a);
        first = static_cast<LONG>(origin + a);
        // Each span covers at least one source pixel.
        last = static_cast<LONG>(origin + std::max(b, a + 1));
    };
    for (const RECT& clip : dst.Clip()) {
        RECT r;
        if (!IntersectRect(&r, &dest, &clip)) continue;
        for (LONG y = r.top; y < r.bottom; ++y) {
            LONG y0, y1;
            span(y - req.destY, req.destHeight, req.srcHeight, mirrorY, req.srcY, y0, y1);
            // Spans are clipped to the source bitmap. A span left empty skips the destination
            // pixel and leaves it as it was.
            y0 = std::max<LONG>(y0, 0);
            y1 = std::min(y1, src.Height());
            for (LONG x = r.left; x < r.right; ++x) {
                LONG x0, x1;
                span(x - req.destX, req.destWidth, req.srcWidth, mirrorX, req.srcX, x0, x1);
                x0 = std::max<LONG>(x0, 0);
                x1 = std::min(x1, src.Width());
                if (x0 >= x1 || y0 >= y1) continue;
                unsigned long long red = 0, green = 0, blue = 0, count = 0;
                for (LONG sy = y0; sy < y1; ++sy)
                    for (LONG sx = x0; sx < x1; ++sx) {
                        COLORREF c = src.ColorOf(src.Get(sx, sy));
                        red += GetRValue(c);
                        green += GetGValue(c);
                        blue += GetBValue(c);
                        ++count;
                    }
                auto mean = [count](unsigned long long sum) {
                    // The mean is rounded to nearest. For example, a sum of 3 over 2 pixels gives
                    // (3 + 1) / 2 = 2.
                    return static_cast<BYTE>((sum + count / 2) / count);
                };
                target.Set(x, y, target.ValueOf(RGB(mean(red), mean(green), mean(blue))));
            }
        }
    }
}

bool StretchIntoDc(DcObject& dst, const Surface& srcIn, BlitRequest req)
{
    Surface* target = dst.Target();
    if (!target) return false;
    // Any zero extent draws nothing but still succeeds.
    if (req.destWidth == 0 || req.destHeight == 0 || req.srcWidth == 0 || req.srcHeight == 0) return true;
    // Mirroring: a negative extent on one side and not the other.
    bool mirrorX = (req.destWidth < 0) != (req.srcWidth < 0);
    bool mirrorY = (req.destHeight < 0) != (req.srcHeight < 0);
    if (req.destWidth < 0) {
        // Each negative extent is flipped so that it starts at its other edge. For example, destX
        // 50 with width -10 becomes destX 40 with width 10.
        req.destX += req.destWidth;
        req.destWidth = -req.destWidth;
    }
    if (req.destHeight < 0) {
        req.destY += req.destHeight;
        req.destHeight = -req.destHeight;
    }
    if (req.srcWidth < 0) {
        req.srcX += req.srcWidth;
        req.srcWidth = -req.srcWidth;
    }
    if (req.srcHeight < 0) {
        req.srcY += req.srcHeight;
        req.srcHeight = -req.srcHeight;
    }
    if (!mirrorX && !mirrorY && CanCopyRows(srcIn, *target, req)) {
        CopyRows(dst, *target, srcIn, req);
        return true;
    }
    bool shrinking = req.srcWidth > req.destWidth || req.srcHeight > req.destHeight;
    // Averaging applies only to a shrinking plain copy into a surface without a colour table, from
    // a colour source other than the target itself.
    bool halftone = dst.state.stretchMode == HALFTONE && shrinking && req.rop == 0xCC && !req.key &&
                    !target->HasColorTable() && !srcIn.IsMonoDevice() && &srcIn != target;
    if (halftone) {
        AverageInto(dst, *target, srcIn, req, mirrorX, mirrorY);
        return true;
    }
    // Other modes take the nearest source pixel. Reading and writing one
    // bitmap pixel by pixel: read from a copy.
    std::unique_ptr<Surface> copy;
    const Surface* srcPtr = &srcIn;
    // When the source is the target, a full copy of it is read instead, so pixels already written
    // are never read back as source.
    if (&srcIn == target) {
        copy = Surface::Create(srcIn.Width(), srcIn.Height(), srcIn.BitsPerPixel(), true, srcIn.Colors());
        copy->SetMonoDevice(srcIn.IsMonoDevice());
        for (LONG y = 0; y < srcIn.Height(); ++y)
            std::memcpy(copy->Row(y), srcIn.Row(y), srcIn.Stride());
        srcPtr = copy.get();
    }
    const Surface& src = *srcPtr;
    SourceToDest toDest(dst, src, *target, req.srcBkColor);
    // A same-size plain copy that cannot copy bytes directly converts row by row instead.
    if (!mirrorX && !mirrorY && req.rop == 0xCC && !req.key && req.destWidth == req.srcWidth &&
        req.destHeight == req.srcHeight) {
        ConvertRows(dst, *target, src, req, toDest);
        return true;
    }
    bool usesPattern = RopUsesPattern(req.rop);
    ResolvedBrush pattern = usesPattern ? ResolveBrush(dst, dst.state.brush.get()) : ResolvedBrush{};
    // A null brush drops the pattern; its term is taken as 0.
    if (usesPattern && pattern.null) usesPattern = false;
    bool usesDest = RopUsesDest(req.rop);
    // The mask keeps a raster-op result within the values the target can hold.
    DWORD mask = target->ValueMask();
    RECT dest{req.destX, req.destY, req.destX + req.destWidth, req.destY + req.destHeight};
    RECT reach = dst.ClipBounds();
    if (!IntersectRect(&dest, &dest, &reach)) return true;
    // Source column of each destination column that can show (pixel centres).
    std::vector<LONG> columns(static_cast<std::size_t>(dest.right - dest.left));
    for (LONG x = dest.left; x < dest.right; ++x) {
        long long i = x - req.destX;
        // Each destination pixel's centre is mapped onto the source. For example, 3 source columns
        // into 6 give columns 0, 0, 1, 1, 2, 2; i 5 gives 33 / 12 = 2.
        LONG k = static_cast<LONG>(((2 * i + 1) * req.srcWidth) / (2LL * req.destWidth));
        columns[static_cast<std::size_t>(x - dest.left)] = req.srcX + (mirrorX ? req.srcWidth - 1 - k : k);
    }
    for (const RECT& clip : dst.Clip()) {
        RECT r;
        if (!IntersectRect(&r, &dest, &clip)) continue;
        for (LONG y = r.top; y < r.bottom; ++y) {
            long long j = y - req.destY;
            LONG k = static_cast<LONG>(((2 * j + 1) * req.srcHeight) / (2LL * req.destHeight));
            LONG sy = req.srcY + (mirrorY ? req.srcHeight - 1 - k : k);
            // Source rows and columns outside the bitmap leave those destination pixels unchanged.
            if (sy < 0 || sy >= src.Height()) continue;
            for (LONG x = r.left; x < r.right; ++x) {
                LONG sx = columns[static_cast<std::size_t>(x - dest.left)];
                if (sx < 0 || sx >= src.Width()) continue;
                DWORD sv = src.Get(sx, sy);
                // Pixels matching the colour key are skipped, so the destination shows through.
                if (req.key && req.key->Matches(src, sv)) continue;
                DWORD s = toDest(sv);
                if (req.rop == 0xCC) {
                    target->Set(x, y, s);
                    continue;
                }
                DWORD p = usesPattern ? pattern.At(x, y) : 0;
                DWORD d = usesDest ? target->Get(x, y) : 0;
                target->Set(x, y, ApplyRop3(req.rop, p, s, d) & mask);
            }
        }
    }
    return true;
}

bool ColorKey::Matches(const Surface& src, DWORD value) const
{
    // An index key matches only a source with a colour table, comparing raw values. A colour key
    // compares the pixel's 0xRRGGBB.
    if (byIndex) return src.HasColorTable() && value == index;
    return src.ColorOf(value) == color;
}

namespace {

struct BlitPair {
    std::shared_ptr<DcObject> dest;
    std::shared_ptr<DcObject> src;
    const Surface* srcSurface = nullptr;
};

// The destination DC must have a target. The source is looked up only when the raster op reads it,
// so a null source hdc is fine for pattern ops.
bool FindPair(HDC dest, HDC src, bool needSource, BlitPair& pair)
{
    pair.dest = FindDc(dest);
    if (!pair.dest || !pair.dest->Target()) return false;
    if (!needSource) return true;
    pair.src = FindDc(src);
    if (!pair.src || !pair.src->Target()) return false;
    pair.srcSurface = pair.src->Target();
    return true;
}

BOOL DoStretch(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY, int srcWidth,
               int srcHeight, DWORD rop, const ColorKey* key)
{
    BYTE code = Rop3Code(rop);
    BlitPair pair;
    if (!FindPair(dest, src, RopUsesSource(code), pair)) return FALSE;
    DcObject& d = *pair.dest;
    if (!pair.srcSurface) {
        // Pattern and destination only.
        RECT r = d.ToBitmap(RECT{std::min(x, x + width), std::min(y, y + height), std::max(x, x + width),
                                 std::max(y, y + height)});
        // With raster codes 0x00 and 0xFF the target is filled as a solid with pattern copy
        // (0xF0), ignoring the DC's brush.
        if (code == 0x00 || code == 0xFF) {
            // Blackness and whiteness: the target's black and white, whatever the palette.
            FillBitmapRect(d, r, SolidValue(d.Target()->ValueOf(code ? RGB(255, 255, 255) : RGB(0, 0, 0))),
                           0xF0);
        } else {
            FillBitmapRect(d, r, ResolveBrush(d, d.state.brush.get()), code);
        }
        return TRUE;
    }
    DcObject& s = *pair.src;
    POINT sp = s.ToBitmap(POINT{srcX, srcY});
    POINT dp = d.ToBitmap(POINT{x, y});
    // The source DC's background colour is passed along, since colour-to-monochrome copies need
    // it.
    BlitRequest req{dp.x, dp.y, width, height, sp.x, sp.y, srcWidth, srcHeight, code, key, s.state.bkColor};
    return StretchIntoDc(d, *pair.srcSurface, req) ? TRUE : FALSE;
}

} // namespace

BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop)
{
    gdi_detail::ReportedCall report(hdc, "PatBlt", RECT{x, y, x + width, y + height});
    // PatBlt fails for any raster op that reads a source.
    if (RopUsesSource(Rop3Code(rop))) return FALSE;
    return DoStretch(hdc, x, y, width, height, nullptr, 0, 0, width, height, rop, nullptr);
}

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY, DWORD rop)
{
    gdi_detail::ReportedCall report(dest, "BitBlt", RECT{x, y, x + width, y + height});
    return DoStretch(dest, x, y, width, height, src, srcX, srcY, width, height, rop, nullptr);
}

BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY, int srcWidth,
                int srcHeight, DWORD rop)
{
    gdi_detail::ReportedCall report(dest, "StretchBlt", RECT{x, y, x + width, y + height});
    return DoStretch(dest, x, y, width, height, src, srcX, srcY, srcWidth, srcHeight, rop, nullptr);
}

BOOL TransparentBlt(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY, int srcWidth,
                    int srcHeight, UINT key)
{
    gdi_detail::ReportedCall report(dest, "TransparentBlt", RECT{x, y, x + width, y + height});
    // Negative extents are refused here, so a transparent copy is never mirrored.
    if (width < 0 || height < 0 || srcWidth < 0 || srcHeight < 0) return FALSE;
    ColorKey k;
    // A top byte of 0x01 selects a palette index. For example, 0x01000005 keys index 5; any other
    // value keys its low 24 bits as a colour.
    k.byIndex = (key >> 24) == 0x01;
    k.index = key & 0xFFFF;
    k.color = key & 0xFFFFFF;
    return DoStretch(dest, x, y, width, height, src, srcX, srcY, srcWidth, srcHeight, SRCCOPY, &k);
}
