// Pixels, lines, rectangles, ellipses, polygons and edges.
#include "platform/gdi/device_context.h"
#include "platform/gdi/drawing_calls.h"
#include "platform/gdi/gdi.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// On/off run lengths of the styled pens, starting with "on".
struct DashPattern {
    // Only the first count entries are read. Their sum is the period of the pattern.
    int runs[6];
    int count;
};
// Indexed directly by pen style. The rows must stay in the order of PS_DASH to PS_DASHDOTDOT (1 to
// 4), and row 0 is never read because Dot only accepts styles in that range.
constexpr DashPattern kDashes[] = {
    {{1, 0, 0, 0, 0, 0}, 1},  // solid (unused)
    {{18, 6, 0, 0, 0, 0}, 2}, // dash
    {{3, 3, 0, 0, 0, 0}, 2},  // dot
    {{9, 6, 3, 6, 0, 0}, 4},  // dash dot
    {{9, 3, 3, 3, 3, 3}, 6},  // dash dot dot
};

// Captures the DC's pen, background colour, background mode and ROP2 once at construction. step_
// is a running pixel count across all Line calls on one plotter, so a dash pattern continues
// through the vertices of a polyline instead of restarting at each segment.
class PenPlotter {
  public:
    explicit PenPlotter(DcObject& dc) : dc_(dc)
    {
        const PenObject* pen = dc.state.pen.get();
        Surface* s = dc.Target();
        // When there is no pen, no target surface or a PS_NULL pen, every Line call does nothing.
        null_ = !pen || !s || pen->style == PS_NULL;
        if (null_) return;
        style_ = pen->style;
        width_ = pen->width;
        value_ = ColorValue(dc, *s, pen->color);
        // The background colour is only drawn into dash gaps, and only when the background mode is
        // OPAQUE.
        gapValue_ = ColorValue(dc, *s, dc.state.bkColor);
        opaqueGaps_ = dc.state.bkMode == OPAQUE;
        rop_ = Rop2ToRop3(dc.state.rop2);
    }
    bool Null() const { return null_; }

    // A line in bitmap coordinates, without its end point. Each step along
    // the longer axis sets one pixel, the other coordinate rounded from the
    // exact line; only the steps that can reach the clip are taken, so a line
    // of any length costs at most the clip's size.
    void Line(POINT a, POINT b)
    {
        if (null_) return;
        // The differences are taken in 64 bits, so a line running from the most negative to the
        // most positive LONG does not overflow.
        long long dx = static_cast<long long>(b.x) - a.x, dy = static_cast<long long>(b.y) - a.y;
        long long n = std::max(std::llabs(dx), std::llabs(dy));
        // A zero-length line draws nothing and leaves the dash phase where it was.
        if (n == 0) return;
        RECT reach = dc_.ClipBounds();
        // The clip bounds are widened by the pen width, so squares of a wide pen centred just
        // outside the clip can still reach into it.
        InflateRect(&reach, width_, width_);
        if (IsRectEmpty(&reach)) {
            // Even when nothing can be drawn, step_ advances, so later segments keep the dash
            // phase they would have had.
            step_ += n;
            return;
        }
        bool alongX = std::llabs(dx) >= std::llabs(dy);
        long long major = alongX ? a.x : a.y, dir = (alongX ? dx : dy) < 0 ? -1 : 1;
        long long lo = alongX ? reach.left : reach.top, hi = alongX ? reach.right : reach.bottom;
        // Steps i in [first, last) put the major coordinate major + dir * i inside [lo, hi).
        long long first = dir > 0 ? lo - major : major - (hi - 1);
        long long last = dir > 0 ? hi - major : major - lo + 1;
        // Example: a.x 100 with dx -50 (so n 50 and dir -1) against reach [0,80). That gives first
        // 21 and last 101, clamped to 50, so steps 21 to 49 draw x from 79 down to 51. Only the
        // major axis is limited, so the minor coordinate may still fall outside the clip.
        first = std::clamp(first, 0LL, n);
        // When the line misses the reach, last equals first and the loop is empty.
        last = std::clamp(last, first, n);
        for (long long i = first; i < last; ++i) {
            long long x = a.x + Offset(i, dx, n);
            long long y = a.y + Offset(i, dy, n);
            Dot(static_cast<LONG>(x), static_cast<LONG>(y), step_ + i);
        }
        step_ += n;
    }

  private:
    // i * d / n rounded to the nearest integer, halves away from zero.
    static long long Offset(long long i, long long d, long long n)
    {
        long long q = (2 * i * std::llabs(d) + n) / (2 * n);
        // Example: i 1, d 3 and n 2 give (6+2)/4 = 2, so 1.5 rounds to 2. With d -3 the result is
        // -2.
        return d < 0 ? -q : q;
    }

    void Dot(LONG x, LONG y, long long step)
    {
        bool on = true;
        // Dashes only apply to one-pixel pens. Styled pens of greater width draw solid.
        if (style_ >= PS_DASH && style_ <= PS_DASHDOTDOT && width_ == 1) {
            const DashPattern& d = kDashes[style_];
            int period = 0;
            for (int i = 0; i < d.count; ++i)
                period += d.runs[i];
            int pos = static_cast<int>(step % period), run = 0;
            while (pos >= d.runs[run])
                pos -= d.runs[run++];
            // Example: dash-dot has period 24. Step 20 leaves pos 20, then 11 after run 0, 5 after
            // run 1 and 2 after run 2, stopping in run 3. Odd runs are gaps, so this pixel is off.
            on = (run % 2) == 0;
            if (!on && !opaqueGaps_) return;
        }
        DWORD v = on ? value_ : gapValue_;
        if (width_ == 1) {
            PlotPixel(dc_, x, y, v, rop_);
            return;
        }
        // A wide pen becomes a width_ by width_ square. For width 4 it spans x-2 to x+1, so even
        // widths sit one pixel further up and left of the point.
        LONG half = width_ / 2;
        FillBitmapRect(dc_, RECT{x - half, y - half, x - half + width_, y - half + width_}, SolidValue(v),
                       rop_);
    }

    DcObject& dc_;
    bool null_ = true;
    int style_ = PS_SOLID;
    int width_ = 1;
    DWORD value_ = 0;
    DWORD gapValue_ = 0;
    bool opaqueGaps_ = false;
    BYTE rop_ = 0xF0;
    long long step_ = 0;
};

template <class F> BOOL WithDc(HDC hdc, F f)
{
    auto dc = FindDc(hdc);
    // Drawing calls fail with FALSE both for an unknown DC and for a DC with no target surface.
    if (!dc || !dc->Target()) return FALSE;
    return f(*dc);
}

// A normalised rectangle in bitmap coordinates.
RECT BitmapRect(const DcObject& dc, int left, int top, int right, int bottom)
{
    // The corners are ordered before ToBitmap, so reversed corners draw the same shape.
    return dc.ToBitmap(
        RECT{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)});
}

void FillWithBrush(DcObject& dc, const RECT& rect, const BrushObject* brush)
{
    // Brush fills through this helper honour the DC's ROP2, unlike FillRect and FrameRect, which
    // always use pattern copy.
    FillBitmapRect(dc, rect, ResolveBrush(dc, brush), Rop2ToRop3(dc.state.rop2));
}

} // namespace

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color)
{
    gdi_detail::ReportedCall report(hdc, "SetPixel", RECT{x, y, x + 1, y + 1});
    auto dc = FindDc(hdc);
    Surface* s = dc ? dc->Target() : nullptr;
    if (!s) return CLR_INVALID;
    POINT p = dc->ToBitmap(POINT{x, y});
    // The pixel is written only when it lies inside a clip rectangle. Otherwise the call returns
    // CLR_INVALID.
    for (const RECT& r : dc->Clip())
        if (PtInRect(&r, p)) {
            DWORD v = ColorValue(*dc, *s, color);
            s->Set(p.x, p.y, v);
            // The value is written directly, with no ROP. The colour returned is the one the
            // surface actually stores after mapping it to the surface format.
            return s->ColorOf(v);
        }
    return CLR_INVALID;
}

COLORREF GetPixel(HDC hdc, int x, int y)
{
    auto dc = FindDc(hdc);
    Surface* s = dc ? dc->Target() : nullptr;
    if (!s) return CLR_INVALID;
    POINT p = dc->ToBitmap(POINT{x, y});
    for (const RECT& r : dc->Clip())
        if (PtInRect(&r, p)) return s->ColorOf(s->Get(p.x, p.y));
    return CLR_INVALID;
}

BOOL MoveToEx(HDC hdc, int x, int y, POINT* previous)
{
    auto dc = FindDc(hdc);
    // Moving the position needs a DC but no target surface.
    if (!dc) return FALSE;
    if (previous) *previous = dc->state.currentPos;
    dc->state.currentPos = POINT{x, y};
    return TRUE;
}

BOOL GetCurrentPositionEx(HDC hdc, POINT* out)
{
    auto dc = FindDc(hdc);
    if (!dc || !out) return FALSE;
    *out = dc->state.currentPos;
    return TRUE;
}

BOOL LineTo(HDC hdc, int x, int y)
{
    POINT from{};
    // This read only feeds the reported rectangle. If the DC is unknown, from stays {0,0}. Drawing
    // itself uses dc.state.currentPos.
    GetCurrentPositionEx(hdc, &from);
    gdi_detail::ReportedCall report(hdc, "LineTo", RECT{from.x, from.y, x, y});
    return WithDc(hdc, [&](DcObject& dc) {
        PenPlotter(dc).Line(dc.ToBitmap(dc.state.currentPos), dc.ToBitmap(POINT{x, y}));
        // The position moves only when WithDc succeeds. Because the end pixel is left undrawn, a
        // following LineTo does not draw the shared vertex twice.
        dc.state.currentPos = POINT{x, y};
        return TRUE;
    });
}

BOOL Polyline(HDC hdc, const POINT* points, int count)
{
    gdi_detail::ReportedCall report(
        hdc, "Polyline",
        points && count > 0 ? RECT{points[0].x, points[0].y, points[count - 1].x, points[count - 1].y}
                            : RECT{});
    if (!points || count < 2) return FALSE;
    return WithDc(hdc, [&](DcObject& dc) {
        // A single plotter serves every segment, so the dash phase runs on across the points.
        PenPlotter pen(dc);
        for (int i = 1; i < count; ++i)
            pen.Line(dc.ToBitmap(points[i - 1]), dc.ToBitmap(points[i]));
        return TRUE;
    });
}

BOOL PolylineTo(HDC hdc, const POINT* points, DWORD count)
{
    if (!points || count == 0) return FALSE;
    return WithDc(hdc, [&](DcObject& dc) {
        PenPlotter pen(dc);
        POINT from = dc.state.currentPos;
        for (DWORD i = 0; i < count; ++i) {
            pen.Line(dc.ToBitmap(from), dc.ToBitmap(points[i]));
            // from is kept in logical coordinates and converted for each segment. It ends as the
            // new current position.
            from = points[i];
        }
        dc.state.currentPos = from;
        return TRUE;
    });
}

BOOL Polygon(HDC hdc, const POINT* points, int count)
{
    // The outline closes from the last point back to the first, so two points give a line drawn
    // there and back.
    if (!points || count < 2) return FALSE;
    return WithDc(hdc, [&](DcObject& dc) {
        std::vector<POINT> pts;
        for (int i = 0; i < count; ++i)
            pts.push_back(dc.ToBitmap(points[i]));
        // Interior by the even-odd rule, sampled along each row's top edge so
        // that the fill meets the outline the pen draws on the same rows.
        ResolvedBrush fill = ResolveBrush(dc, dc.state.brush.get());
        if (!fill.null) {
            LONG top = pts[0].y, bottom = pts[0].y;
            for (const POINT& p : pts) {
                top = std::min(top, p.y);
                bottom = std::max(bottom, p.y);
            }
            RECT reach = dc.ClipBounds();
            // Rows are limited to the clip's vertical range. The bottom-most vertex row is
            // excluded.
            for (LONG y = std::max(top, reach.top); y < std::min(bottom, reach.bottom); ++y) {
                double cy = y;
                std::vector<double> xs;
                for (std::size_t i = 0; i < pts.size(); ++i) {
                    POINT a = pts[i], b = pts[(i + 1) % pts.size()];
                    // An edge counts when its ends lie on opposite sides of the row under <=.
                    // Horizontal edges are therefore skipped, and a vertex shared by two edges is
                    // counted once.
                    if ((a.y <= cy) == (b.y <= cy)) continue;
                    xs.push_back(a.x + (cy - a.y) * (b.x - a.x) / static_cast<double>(b.y - a.y));
                }
                std::sort(xs.begin(), xs.end());
                for (std::size_t i = 0; i + 1 < xs.size(); i += 2) {
                    // Both ends are rounded up, so pixel x is filled when the left crossing is at
                    // most x and the right crossing is greater than x. Example: for the triangle
                    // (0,0),(10,0),(0,10) at row 5, the crossings 0 and 5 fill pixels 0 to 4.
                    LONG x0 = static_cast<LONG>(std::ceil(xs[i]));
                    LONG x1 = static_cast<LONG>(std::ceil(xs[i + 1]));
                    FillBitmapRect(dc, RECT{x0, y, x1, y + 1}, fill, Rop2ToRop3(dc.state.rop2));
                }
            }
        }
        // The outline is drawn after the fill, so it covers the fill's edge pixels.
        PenPlotter pen(dc);
        for (std::size_t i = 0; i < pts.size(); ++i)
            pen.Line(pts[i], pts[(i + 1) % pts.size()]);
        return TRUE;
    });
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom)
{
    gdi_detail::ReportedCall report(hdc, "Rectangle", RECT{left, top, right, bottom});
    return WithDc(hdc, [&](DcObject& dc) {
        RECT r = BitmapRect(dc, left, top, right, bottom);
        PenPlotter pen(dc);
        if (pen.Null()) {
            // Without a pen the filled area is one pixel smaller on the right and bottom.
            FillWithBrush(dc, RECT{r.left, r.top, r.right - 1, r.bottom - 1}, dc.state.brush.get());
            return TRUE;
        }
        // With a pen, a rectangle narrower or shorter than two pixels draws nothing at all.
        if (r.right - r.left < 2 || r.bottom - r.top < 2) return TRUE;
        FillWithBrush(dc, RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, dc.state.brush.get());
        POINT tl{r.left, r.top}, tr{r.right - 1, r.top}, br{r.right - 1, r.bottom - 1},
            bl{r.left, r.bottom - 1};
        // Each Line leaves out its end point, but the next line starts there, so each corner is
        // drawn exactly once.
        pen.Line(tl, tr);
        pen.Line(tr, br);
        pen.Line(br, bl);
        pen.Line(bl, tl);
        return TRUE;
    });
}

BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom)
{
    gdi_detail::ReportedCall report(hdc, "Ellipse", RECT{left, top, right, bottom});
    return WithDc(hdc, [&](DcObject& dc) {
        RECT r = BitmapRect(dc, left, top, right, bottom);
        const PenObject* penObj = dc.state.pen.get();
        bool hasPen = penObj && penObj->style != PS_NULL;
        int penWidth = hasPen ? penObj->width : 0;
        // Pixels are tested at their centres (x + 0.5). An even-sized box is therefore symmetric
        // about its middle.
        double cx = (r.left + r.right) / 2.0, cy = (r.top + r.bottom) / 2.0;
        double rx = (r.right - r.left) / 2.0, ry = (r.bottom - r.top) / 2.0;
        if (rx <= 0 || ry <= 0) return TRUE;
        auto inside = [&](LONG x, LONG y, double shrink) {
            double ax = rx - shrink, ay = ry - shrink;
            // Once the pen width reaches a radius, nothing counts as inner, so the whole ellipse
            // is drawn with the pen.
            if (ax <= 0 || ay <= 0) return false;
            double nx = (x + 0.5 - cx) / ax, ny = (y + 0.5 - cy) / ay;
            return nx * nx + ny * ny <= 1.0;
        };
        Surface* s = dc.Target();
        ResolvedBrush fill = ResolveBrush(dc, dc.state.brush.get());
        DWORD penValue = hasPen ? ColorValue(dc, *s, penObj->color) : 0;
        BYTE rop = Rop2ToRop3(dc.state.rop2);
        RECT visible;
        RECT reach = dc.ClipBounds();
        // Only pixels inside both the box and the clip bounds are visited.
        if (!IntersectRect(&visible, &r, &reach)) return TRUE;
        for (LONG y = visible.top; y < visible.bottom; ++y)
            for (LONG x = visible.left; x < visible.right; ++x) {
                if (!inside(x, y, 0)) continue;
                // The pen band lies inside the box, shrunk inward by the pen width. Other pixels
                // take the brush unless it is null or Skips reports a hatch gap there.
                if (hasPen && !inside(x, y, penWidth))
                    PlotPixel(dc, x, y, penValue, rop);
                else if (!fill.null && !fill.Skips(x, y))
                    PlotPixel(dc, x, y, fill.At(x, y), rop);
            }
        return TRUE;
    });
}

int FillRect(HDC hdc, const RECT* rect, HBRUSH brush)
{
    gdi_detail::ReportedCall report(hdc, "FillRect", rect ? *rect : RECT{});
    // A system colour index plus one stands for that colour's brush.
    auto value = reinterpret_cast<std::uintptr_t>(brush);
    // Values 1 to COLOR_INFOBK+1 are treated as a system colour index plus one. For example,
    // (HBRUSH)(COLOR_WINDOW + 1) fills with GetSysColorBrush(COLOR_WINDOW).
    if (value >= 1 && value <= static_cast<std::uintptr_t>(COLOR_INFOBK) + 1)
        brush = GetSysColorBrush(static_cast<int>(value) - 1);
    auto b = FindBrush(brush);
    if (!rect || !b) return FALSE;
    return WithDc(hdc, [&](DcObject& dc) {
        // The rectangle is converted but not normalised, and the fill always uses pattern copy
        // whatever the DC's ROP2 is.
        FillBitmapRect(dc, dc.ToBitmap(*rect), ResolveBrush(dc, b.get()), 0xF0);
        return TRUE;
    });
}

int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush)
{
    gdi_detail::ReportedCall report(hdc, "FrameRect", rect ? *rect : RECT{});
    auto b = FindBrush(brush);
    if (!rect || !b) return FALSE;
    return WithDc(hdc, [&](DcObject& dc) {
        RECT r = dc.ToBitmap(*rect);
        // An empty rectangle draws nothing. A one-pixel-tall rectangle paints its single row twice
        // and has empty side pieces.
        if (IsRectEmpty(&r)) return TRUE;
        ResolvedBrush fill = ResolveBrush(dc, b.get());
        // The top and bottom strips span the full width and the sides leave out the corner rows,
        // so no pixel is painted twice in a normal frame.
        FillBitmapRect(dc, RECT{r.left, r.top, r.right, r.top + 1}, fill, 0xF0);
        FillBitmapRect(dc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, fill, 0xF0);
        FillBitmapRect(dc, RECT{r.left, r.top + 1, r.left + 1, r.bottom - 1}, fill, 0xF0);
        FillBitmapRect(dc, RECT{r.right - 1, r.top + 1, r.right, r.bottom - 1}, fill, 0xF0);
        return TRUE;
    });
}

BOOL InvertRect(HDC hdc, const RECT* rect)
{
    if (!rect) return FALSE;
    return WithDc(hdc, [&](DcObject& dc) {
        FillBitmapRect(dc, dc.ToBitmap(*rect), ResolvedBrush{}, Rop3Code(DSTINVERT));
        return TRUE;
    });
}

BOOL DrawFocusRect(HDC hdc, const RECT* rect)
{
    if (!rect) return FALSE;
    return WithDc(hdc, [&](DcObject& dc) {
        // A dotted frame drawn by inverting every other pixel: drawing it twice removes it.
        RECT r = dc.ToBitmap(*rect);
        BYTE invert = Rop3Code(DSTINVERT);
        for (LONG x = r.left; x < r.right; ++x) {
            // Top and bottom pixels are inverted at even offsets from the left edge.
            if (((x - r.left) & 1) == 0) {
                PlotPixel(dc, x, r.top, 0, invert);
                // The guard stops a one-row rectangle from inverting the same pixel twice, which
                // would cancel it.
                if (r.bottom - 1 > r.top) PlotPixel(dc, x, r.bottom - 1, 0, invert);
            }
        }
        // The corner rows are left to the loop above. Side pixels are inverted at even offsets
        // from the top edge.
        for (LONG y = r.top + 1; y < r.bottom - 1; ++y) {
            if (((y - r.top) & 1) == 0) {
                PlotPixel(dc, r.left, y, 0, invert);
                // The same guard applies to a one-column rectangle.
                if (r.right - 1 > r.left) PlotPixel(dc, r.right - 1, y, 0, invert);
            }
        }
        return TRUE;
    });
}
