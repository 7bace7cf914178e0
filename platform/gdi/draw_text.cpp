// DrawText: prefixes, line breaks, word wrapping, alignment and measuring.
#include "platform/gdi/drawing_calls.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/text_painter.h"

#include <optional>

namespace {

// The text as shown: prefix marks taken out, the characters they mark listed.
struct ShownText {
    // The characters to draw, with prefix marks removed.
    std::vector<char32_t> chars;
    // Indices into chars of the characters to underline, in increasing order.
    std::vector<std::size_t> underlined;
};

// Example: "&File && Edit" becomes "File & Edit" with underlined {0}, since "&&" yields one plain
// '&'. DT_HIDEPREFIX still removes the marks but underlines nothing.
ShownText ApplyPrefixes(const std::vector<char32_t>& in, UINT format)
{
    ShownText out;
    if (format & DT_NOPREFIX) {
        out.chars = in;
        return out;
    }
    for (std::size_t i = 0; i < in.size(); ++i) {
        if (in[i] != U'&') {
            out.chars.push_back(in[i]);
            continue;
        }
        if (i + 1 >= in.size()) break; // a final '&' shows nothing
        ++i;
        if (in[i] != U'&' && !(format & DT_HIDEPREFIX)) out.underlined.push_back(out.chars.size());
        out.chars.push_back(in[i]);
    }
    return out;
}

struct Line {
    std::size_t begin;
    std::size_t end;
};

class Layout {
  public:
    Layout(RealizedFont& font, const ShownText& text, UINT format) : text_(text), format_(format)
    {
        // Every character gets an advance, line breaks included, so a line's width can be summed
        // by index.
        advances_.resize(text.chars.size());
        // Tab stops fall every eight average widths from the line start: with an average width of
        // 7, a tab at x = 20 advances 36 to reach 56.
        LONG tabWidth = 8 * font.Metrics().tmAveCharWidth;
        LONG x = 0;
        for (std::size_t i = 0; i < text.chars.size(); ++i) {
            char32_t c = text.chars[i];
            // x restarts at each line break so that tab stops on the next line count from its
            // start.
            if (c == U'\n' || c == U'\r') x = 0;
            if (c == U'\t' && (format & DT_EXPANDTABS) && tabWidth > 0)
                advances_[i] = static_cast<INT>(tabWidth - x % tabWidth);
            else
                advances_[i] = font.Advance(c == U'\t' || c == U'\r' || c == U'\n' ? U' ' : c);
            x += advances_[i];
        }
    }

    // Splits at '\n', '\r' or a '\r\n' pair. The loop also runs at i == size so the last paragraph
    // is wrapped; a text ending in a break therefore gets a final empty line, and an empty text
    // gets one empty line.
    std::vector<Line> Lines(LONG maxWidth) const
    {
        std::vector<Line> lines;
        const auto& s = text_.chars;
        // A single line takes everything, including breaks, which were measured as spaces.
        if (format_ & DT_SINGLELINE) {
            lines.push_back(Line{0, s.size()});
            return lines;
        }
        std::size_t start = 0;
        for (std::size_t i = 0; i <= s.size(); ++i) {
            if (i < s.size() && s[i] != U'\n' && s[i] != U'\r') continue;
            Wrap(start, i, maxWidth, lines);
            if (i + 1 < s.size() && s[i] == U'\r' && s[i + 1] == U'\n') ++i;
            start = i + 1;
        }
        return lines;
    }

    LONG Width(Line line) const
    {
        LONG w = 0;
        for (std::size_t i = line.begin; i < line.end; ++i)
            w += advances_[i];
        return w;
    }
    // Points into advances_, valid while the layout lives; there is one entry per character of the
    // line.
    const INT* Advances(Line line) const { return advances_.data() + line.begin; }

  private:
    // Breaks a paragraph at spaces so that each line fits maxWidth; a word
    // wider than that keeps a line of its own.
    void Wrap(std::size_t begin, std::size_t end, LONG maxWidth, std::vector<Line>& lines) const
    {
        const auto& s = text_.chars;
        if (!(format_ & DT_WORDBREAK)) {
            lines.push_back(Line{begin, end});
            return;
        }
        // Example: "ab cd" at 10 pixels a character with maxWidth 35 takes 'a', 'b' and the space
        // (width 30) and stops at 'c'. The last space ends the line as "ab", and the next line
        // starts at "cd".
        std::size_t i = begin;
        do {
            std::size_t lineStart = i, lastSpace = end;
            LONG width = 0;
            std::size_t j = i;
            for (; j < end; ++j) {
                if (s[j] == U' ') lastSpace = j;
                // Spaces never break a line, and the first character of a line always goes in, so
                // each pass moves on.
                if (s[j] != U' ' && j > lineStart && width + advances_[j] > maxWidth) break;
                width += advances_[j];
            }
            std::size_t lineEnd = j, next = j;
            if (j < end) {
                if (lastSpace != end && lastSpace >= lineStart) {
                    lineEnd = lastSpace;
                    next = lastSpace;
                } else {
                    while (next < end && s[next] != U' ')
                        ++next; // the long word stays whole
                    lineEnd = next;
                }
            }
            // Trailing spaces are left out so that they add no width to alignment.
            while (lineEnd > lineStart && s[lineEnd - 1] == U' ')
                --lineEnd;
            lines.push_back(Line{lineStart, lineEnd});
            while (next < end && s[next] == U' ')
                ++next;
            i = next;
        } while (i < end);
    }

    // A reference: the ShownText must outlive the layout, as it does in DrawTextW.
    const ShownText& text_;
    UINT format_;
    std::vector<INT> advances_;
};

// For DT_END_ELLIPSIS: the text cut so that it and "..." fit the width.
void AddEllipsis(ShownText& text, RealizedFont& font, LONG maxWidth)
{
    // Widths here are plain advances without tab expansion. Characters come off the end until the
    // rest plus the dots fit; when nothing fits, only "..." remains.
    LONG dots = 3 * font.Advance(U'.');
    LONG width = 0;
    for (char32_t c : text.chars)
        width += font.Advance(c);
    if (width <= maxWidth) return;
    while (!text.chars.empty() && width + dots > maxWidth) {
        width -= font.Advance(text.chars.back());
        text.chars.pop_back();
    }
    text.chars.insert(text.chars.end(), {U'.', U'.', U'.'});
}

} // namespace

int DrawTextW(HDC hdc, const WCHAR* text, int length, RECT* rect, UINT format)
{
    auto dc = FindDc(hdc);
    // A null text is accepted only with length 0; every failure returns 0.
    if (!dc || !rect || (!text && length != 0)) return 0;
    // A negative length means the text runs to its terminator.
    WStringView view = !text        ? WStringView()
                       : length < 0 ? WStringView(text, WideLength(text))
                                    : WStringView(text, static_cast<std::size_t>(length));
    // Measuring draws nothing.
    std::optional<gdi_detail::ReportedCall> report;
    // The report lives until the function returns, so drawing calls made below are not reported
    // again.
    if (!(format & DT_CALCRECT)) report.emplace(hdc, "DrawText", *rect, view);
    // Held through layout and painting, which use the realised font and its glyphs throughout.
    std::lock_guard lock(FontLock());
    auto font = DcFont(*dc);
    if (!font) return 0;
    TextPainter painter(*dc, *font);
    ShownText shown = ApplyPrefixes(CodePoints(view), format);
    LONG rectWidth = rect->right - rect->left;
    if ((format & DT_END_ELLIPSIS) && (format & DT_SINGLELINE) && !(format & DT_CALCRECT))
        AddEllipsis(shown, *font, rectWidth);
    Layout layout(*font, shown, format);
    // Lines are broken against the rectangle's own width, also when only measuring.
    std::vector<Line> lines = layout.Lines(rectWidth);
    LONG lineHeight = font->Metrics().tmHeight;
    LONG height = lineHeight * static_cast<LONG>(lines.size());

    // Measuring sets right and bottom from the widest line and the total height, leaves left and
    // top, and needs no target surface.
    if (format & DT_CALCRECT) {
        LONG widest = 0;
        for (Line line : lines)
            widest = std::max(widest, layout.Width(line));
        rect->right = rect->left + widest;
        rect->bottom = rect->top + height;
        return height;
    }
    LONG top = rect->top;
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER)
            top = (rect->top + rect->bottom - lineHeight) / 2;
        else if (format & DT_BOTTOM)
            top = rect->bottom - lineHeight;
    }
    if (!dc->Target()) return 0;
    RECT clip = dc->ToBitmap(*rect);
    bool opaque = dc->state.bkMode == OPAQUE;
    // Each line is placed by its own width, and lines stack down from top at lineHeight apart.
    for (std::size_t k = 0; k < lines.size(); ++k) {
        Line line = lines[k];
        LONG width = layout.Width(line);
        LONG x = rect->left;
        if (format & DT_CENTER)
            x = (rect->left + rect->right - width) / 2;
        else if (format & DT_RIGHT)
            x = rect->right - width;
        std::vector<char32_t> chars(shown.chars.begin() + static_cast<std::ptrdiff_t>(line.begin),
                                    shown.chars.begin() + static_cast<std::ptrdiff_t>(line.end));
        std::vector<std::size_t> underlined;
        // Underline indices are shifted to count from the line's start.
        for (std::size_t u : shown.underlined)
            if (u >= line.begin && u < line.end) underlined.push_back(u - line.begin);
        POINT at = dc->ToBitmap(POINT{x, top + lineHeight * static_cast<LONG>(k)});
        // DT_NOCLIP passes no clip rectangle; otherwise drawing stays inside rect, in bitmap
        // coordinates.
        painter.Draw(at.x, at.y, chars, (format & DT_NOCLIP) ? nullptr : &clip, opaque, underlined,
                     layout.Advances(line));
    }
    // For a shifted single line the result reaches its bottom edge from rect->top: in the example
    // above, 7 + 16 = 23.
    if ((format & DT_SINGLELINE) && (format & (DT_VCENTER | DT_BOTTOM))) return top - rect->top + height;
    return height;
}

int DrawText(HDC hdc, const char* utf8, int length, RECT* rect, UINT format)
{
    if (!utf8 && length != 0) return 0;
    std::string_view view = !utf8        ? std::string_view()
                            : length < 0 ? std::string_view(utf8)
                                         : std::string_view(utf8, static_cast<std::size_t>(length));
    WString wide = Utf8ToWide(view);
    // The text goes on as UTF-16; a UTF-8 length counts bytes, not characters.
    return DrawTextW(hdc, wide.c_str(), static_cast<int>(wide.size()), rect, format);
}
