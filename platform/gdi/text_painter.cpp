/*
 * Converts UTF-16 text to code points, finds the DC's realised font and paints one line of glyphs
 * onto the DC's target surface. Draw measures the line with Width and, when opaque, fills the
 * cell. It then moves a pen along the code points, blending each glyph at the pen and advancing by
 * the glyph's advance or the caller's dx entry. Underlines and strike-out are then filled as solid
 * boxes in the text colour.
 */
#include "platform/gdi/text_painter.h"

// A high surrogate followed by a low one becomes one code point, and i skips the low half. For
// example D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
std::vector<char32_t> CodePoints(WStringView text)
{
    std::vector<char32_t> out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            out.push_back(0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else {
            // A lone surrogate is replaced rather than passed through, including a high one in the
            // last position.
            out.push_back(IsSurrogate(c) ? kReplacementCharacter : c);
        }
    }
    return out;
}

std::shared_ptr<RealizedFont> DcFont(const DcObject& dc)
{
    // When no font is selected or it cannot be realised, a font asked for with lfHeight 16 is
    // realised instead.
    if (dc.state.font) {
        if (auto font = RealizedFont::For(dc.state.font->logFont)) return font;
    }
    LOGFONTW fallback;
    fallback.lfHeight = 16;
    return RealizedFont::For(fallback);
}

namespace {

// Tabs and line ends take a space's room; they never show a glyph.
char32_t Shown(char32_t c)
{
    return (c == '\t' || c == '\r' || c == '\n') ? U' ' : c;
}

} // namespace

int TextPainter::Width(const std::vector<char32_t>& text, const INT* dx)
{
    // When dx is given, it holds one advance per code point and replaces the font's advances, so
    // it needs at least text.size() entries.
    int w = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
        w += dx ? dx[i] : font_.Advance(Shown(text[i]));
    return w;
}

void TextPainter::FillBox(const RECT& box, const RECT* clip, DWORD value)
{
    RECT r = box;
    if (clip && !IntersectRect(&r, &r, clip)) return;
    FillBitmapRect(dc_, r, SolidValue(value), 0xF0);
}

void TextPainter::BlendGlyph(const GlyphImage& g, LONG originX, LONG baseline, const RECT* clip)
{
    Surface& s = *dc_.Target();
    // This is the glyph's cell in bitmap coordinates: g.left is the offset from the pen and g.top
    // the height above the baseline.
    RECT box{originX + g.left, baseline - g.top, originX + g.left + g.width, baseline - g.top + g.height};
    if (clip && !IntersectRect(&box, &box, clip)) return;
    COLORREF color = ResolveColor(dc_, dc_.state.textColor);
    DWORD value = s.ValueOf(color);
    // A surface with a colour table cannot hold a mixed colour, so there a pixel is set only where
    // coverage is at least 128.
    bool blend = !s.HasColorTable();
    for (const RECT& c : dc_.Clip()) {
        RECT r;
        if (!IntersectRect(&r, &box, &c)) continue;
        for (LONG y = r.top; y < r.bottom; ++y) {
            // The box lies inside the glyph's cell, so the row and column offsets into coverage
            // stay in range.
            const BYTE* cov = g.coverage.data() + static_cast<std::size_t>(y - (baseline - g.top)) *
                                                      static_cast<std::size_t>(g.width);
            for (LONG x = r.left; x < r.right; ++x) {
                unsigned a = cov[x - (originX + g.left)];
                if (a == 0) continue;
                if (!blend) {
                    if (a >= 128) s.Set(x, y, value);
                    continue;
                }
                if (a == 255) {
                    s.Set(x, y, value);
                    continue;
                }
                DWORD d = s.Get(x, y);
                // This is a rounded linear mix: with a = 128, fg 255 and bg 0 it gives (32640 +
                // 127) / 255 = 128.
                auto mix = [a](unsigned fg, unsigned bg) { return (fg * a + bg * (255 - a) + 127) / 255; };
                DWORD rr = mix((value >> 16) & 0xFF, (d >> 16) & 0xFF);
                DWORD gg = mix((value >> 8) & 0xFF, (d >> 8) & 0xFF);
                DWORD bb = mix(value & 0xFF, d & 0xFF);
                s.Set(x, y, (rr << 16) | (gg << 8) | bb);
            }
        }
    }
}

void TextPainter::Draw(LONG x, LONG y, const std::vector<char32_t>& text, const RECT* clip, bool opaque,
                       const std::vector<std::size_t>& underlineAt, const INT* dx)
{
    Surface* s = dc_.Target();
    if (!s) return;
    const TEXTMETRICW& tm = font_.Metrics();
    LONG width = Width(text, dx);
    if (opaque) FillBox(RECT{x, y, x + width, y + tm.tmHeight}, clip, ColorValue(dc_, *s, dc_.state.bkColor));
    LONG baseline = y + tm.tmAscent;
    DWORD lineValue = ColorValue(dc_, *s, dc_.state.textColor);
    LONG pen = x;
    std::size_t nextUnderline = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const GlyphImage& g = font_.Glyph(Shown(text[i]));
        LONG advance = dx ? dx[i] : g.advance;
        // Spaces, tabs and line ends still advance the pen but are not blended.
        if (Shown(text[i]) != U' ') BlendGlyph(g, pen, baseline, clip);
        // underlineAt is walked once alongside i, so it must be ascending; an entry smaller than
        // an earlier one is passed over.
        while (nextUnderline < underlineAt.size() && underlineAt[nextUnderline] < i)
            ++nextUnderline;
        if (nextUnderline < underlineAt.size() && underlineAt[nextUnderline] == i) {
            LONG top = baseline + font_.UnderlineOffset();
            FillBox(RECT{pen, top, pen + advance, top + font_.LineThickness()}, clip, lineValue);
        }
        pen += advance;
    }
    if (font_.Underline()) {
        LONG top = baseline + font_.UnderlineOffset();
        FillBox(RECT{x, top, x + width, top + font_.LineThickness()}, clip, lineValue);
    }
    if (font_.StrikeOut()) {
        // Strike-out sits above the baseline, hence the subtraction, unlike the underline below
        // it.
        LONG top = baseline - font_.StrikeOffset();
        FillBox(RECT{x, top, x + width, top + font_.LineThickness()}, clip, lineValue);
    }
}
