/*
 * Computes the clip rectangles a DC draws through and turns DC state into pixel values written to
 * its target. Clip() caches bitmap-coordinate rectangles built from the system area and the
 * program clip until ClipChanged() marks them stale; ClipBounds and DeviceClip are derived from
 * that cache. Colours resolve through the selected palette into target values, ResolveBrush
 * expands a brush into a per-target pattern, and FillBitmapRect and PlotPixel combine values with
 * the target through a ROP3 code inside Clip().
 */
#include "platform/gdi/device_context.h"

#include <algorithm>

const std::vector<RECT>& DcObject::Clip()
{
    if (!clipDirty_) return clipRects_;
    clipDirty_ = false;
    clipRects_.clear();
    // The system area and state.clip are both in device coordinates, so they intersect directly
    // before the shift by origin into bitmap coordinates.
    Region area = SystemArea();
    if (state.hasClip) area.Intersect(state.clip);
    area.Offset(origin.x, origin.y);
    clipRects_ = area.Rects();
    return clipRects_;
}

Region DcObject::SystemArea() const
{
    Surface* s = Target();
    // No target gives an empty area, hence an empty Clip() and nothing drawn.
    if (!s) return Region();
    Region area(s->Bounds());
    if (hasSystemClip) area.Intersect(systemClip);
    // Shifting by -origin turns bitmap coordinates into device ones: with origin (100, 50), an
    // 800x600 bitmap spans device (-100, -50) to (700, 550).
    area.Offset(-origin.x, -origin.y);
    if (hasVisible) area.Intersect(visible);
    return area;
}

RECT DcObject::ClipBounds()
{
    // Starts empty; the union of an empty rectangle with another is the other, so an empty clip
    // reports all zeros.
    RECT b{};
    for (const RECT& r : Clip())
        UnionRect(&b, &b, &r);
    return b;
}

Region DcObject::DeviceClip()
{
    Region r;
    for (const RECT& rect : Clip()) {
        Region piece(rect);
        r.Unite(piece);
    }
    r.Offset(-origin.x, -origin.y);
    return r;
}

COLORREF ResolveColor(const DcObject& dc, COLORREF color)
{
    // A high byte of 1 marks a PALETTEINDEX colour; a missing palette or an index past its end
    // gives black, and any other flag byte is dropped below.
    if ((color >> 24) == 0x01) {
        const PaletteObject* pal = dc.state.palette.get();
        WORD index = static_cast<WORD>(color & 0xFFFF);
        if (!pal || index >= pal->entries.size()) return RGB(0, 0, 0);
        const PALETTEENTRY& e = pal->entries[index];
        return RGB(e.peRed, e.peGreen, e.peBlue);
    }
    return color & 0xFFFFFF;
}

DWORD ColorValue(const DcObject& dc, const Surface& target, COLORREF color)
{
    return target.ValueOf(ResolveColor(dc, color));
}

BYTE Rop2ToRop3(int rop2)
{
    if (rop2 < 1 || rop2 > 16) rop2 = R2_COPYPEN;
    // R2_COPYPEN (13) gives table 12, bits for pen 1 with dest 0 or 1; these become ROP3 bits 4 to
    // 7 whatever the source, so the result is 0xF0.
    int table = rop2 - 1; // bit (pen << 1 | dest)
    BYTE code = 0;
    for (int i = 0; i < 8; ++i) {
        int p = (i >> 2) & 1, d = i & 1;
        if ((table >> ((p << 1) | d)) & 1) code |= static_cast<BYTE>(1 << i);
    }
    return code;
}

bool ResolvedBrush::Skips(LONG x, LONG y) const
{
    if (solid || skip.empty()) return false;
    // The second modulo keeps the index non-negative left of the origin: width 8, origin 3, x 1
    // gives -2 % 8 + 8 = 6.
    LONG px = ((x - origin.x) % width + width) % width;
    LONG py = ((y - origin.y) % height + height) % height;
    return skip[static_cast<std::size_t>(py * width + px)];
}

DWORD ResolvedBrush::At(LONG x, LONG y) const
{
    if (solid) return value;
    LONG px = ((x - origin.x) % width + width) % width;
    LONG py = ((y - origin.y) % height + height) % height;
    return values[static_cast<std::size_t>(py * width + px)];
}

ResolvedBrush SolidValue(DWORD value)
{
    ResolvedBrush b;
    b.null = false;
    b.value = value;
    return b;
}

namespace {

// 8x8 hatch patterns, one byte per row, the high bit leftmost.
constexpr BYTE kHatches[6][8] = {
    {0x00, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00}, // horizontal
    {0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08}, // vertical
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01}, // forward diagonal
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80}, // backward diagonal
    {0x08, 0x08, 0x08, 0x08, 0xFF, 0x08, 0x08, 0x08}, // cross
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81}, // diagonal cross
};

} // namespace

ResolvedBrush ResolveBrush(DcObject& dc, const BrushObject* brush)
{
    ResolvedBrush r;
    Surface* target = dc.Target();
    if (!brush || !target || brush->style == BS_NULL) return r;
    r.null = false;
    if (brush->style == BS_SOLID) {
        r.value = ColorValue(dc, *target, brush->color);
        return r;
    }
    r.solid = false;
    // Anchored at the brush origin shifted by the DC's origin only, not by the viewport or window
    // origins.
    r.origin = POINT{dc.origin.x + dc.state.brushOrg.x, dc.origin.y + dc.state.brushOrg.y};
    if (brush->style == BS_HATCHED) {
        r.width = r.height = 8;
        DWORD fore = ColorValue(dc, *target, brush->color);
        DWORD back = ColorValue(dc, *target, dc.state.bkColor);
        bool transparent = dc.state.bkMode == TRANSPARENT;
        int h = std::clamp(brush->hatch, 0, 5);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                // Reading bit 7 - x puts each row's high bit in column 0, the leftmost pixel.
                bool on = (kHatches[h][y] >> (7 - x)) & 1;
                r.values.push_back(on ? fore : back);
                r.skip.push_back(!on && transparent);
            }
        return r;
    }
    // Every style other than null, solid and hatched reads brush->pattern, so such brushes must
    // carry one.
    const Surface& pattern = *brush->pattern;
    r.width = pattern.Width();
    r.height = pattern.Height();
    DWORD monoValues[2] = {ColorValue(dc, *target, dc.state.textColor),
                           ColorValue(dc, *target, dc.state.bkColor)};
    ValueConverter convert(pattern, *target);
    for (LONG y = 0; y < r.height; ++y)
        for (LONG x = 0; x < r.width; ++x) {
            DWORD v = pattern.Get(x, y);
            // A monochrome pattern on a colour target maps 0 bits to the text colour and 1 bits to
            // the background colour; other cases are converted to the target's format.
            r.values.push_back(pattern.IsMonoDevice() && !target->IsMonoDevice() ? monoValues[v & 1]
                                                                                 : convert(v));
        }
    return r;
}

void FillBitmapRect(DcObject& dc, const RECT& rect, const ResolvedBrush& brush, BYTE rop3)
{
    Surface* s = dc.Target();
    if (!s || IsRectEmpty(&rect)) return;
    bool needsPattern = RopUsesPattern(rop3);
    if (needsPattern && brush.null) return;
    // The mask cuts the high bits that ApplyRop3's complements set, keeping each value within the
    // target's pixel size.
    DWORD mask = s->ValueMask();
    for (const RECT& clip : dc.Clip()) {
        RECT r;
        if (!IntersectRect(&r, &rect, &clip)) continue;
        for (LONG y = r.top; y < r.bottom; ++y) {
            // One value serves the whole span when the brush is solid and the ROP ignores the
            // destination and is either PATCOPY or ignores the pattern.
            if (brush.solid && (rop3 == 0xF0 || !needsPattern) && !RopUsesDest(rop3)) {
                DWORD v = ApplyRop3(rop3, brush.value, 0, 0) & mask;
                s->FillSpan(r.left, y, r.right - r.left, v);
                continue;
            }
            for (LONG x = r.left; x < r.right; ++x) {
                if (needsPattern && brush.Skips(x, y)) continue;
                // Filling has no source, so the source operand is always 0.
                DWORD p = needsPattern ? brush.At(x, y) : 0;
                DWORD d = RopUsesDest(rop3) ? s->Get(x, y) : 0;
                s->Set(x, y, ApplyRop3(rop3, p, 0, d) & mask);
            }
        }
    }
}

void PlotPixel(DcObject& dc, LONG x, LONG y, DWORD value, BYTE rop3)
{
    Surface* s = dc.Target();
    if (!s) return;
    POINT pt{x, y};
    // Stops at the first clip rectangle holding the point, so the pixel is written at most once; a
    // point outside all of them is left alone.
    for (const RECT& clip : dc.Clip()) {
        if (!PtInRect(&clip, pt)) continue;
        DWORD d = RopUsesDest(rop3) ? s->Get(x, y) : 0;
        s->Set(x, y, ApplyRop3(rop3, value, 0, d) & s->ValueMask());
        return;
    }
}
