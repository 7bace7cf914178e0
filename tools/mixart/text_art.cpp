/*
 * Renders one line of text into an off-screen GDI bitmap as white on black, reads each pixel back
 * as a 0..1 coverage, and blends the ink into the Canvas weighted by it. PrintText is the base
 * path. PrintPanelText calls it twice, drawing the offset shadow or highlight first so the ink
 * lands on top. PrintVerticalText reads the same coverage with its axes swapped. TextWidth builds
 * the font the same way in a throwaway memory DC and measures with it.
 */
#include "tools/mixart/text_art.h"

#include "platform/gdi/gdi.h"
#include "tools/mixart/art_book.h"

#include <algorithm>
#include <string>

namespace {

// The text's coverage over a box of the given size: 0..1 per pixel, from
// white text drawn on black by the GDI.
class Coverage {
  public:
    // A zero or negative box still gets a one-pixel bitmap, so the GDI calls always have something
    // to draw into.
    Coverage(int width, int height) : width_(std::max(width, 1)), height_(std::max(height, 1))
    {
        DWORD* pixels = nullptr;
        bitmap_ = MakeTrueColourBitmap(width_, height_, &pixels);
        pixels_ = pixels;
        dc_ = CreateCompatibleDC(nullptr);
        // The DC's original bitmap is kept so the destructor can put it back; GDI will not delete
        // a bitmap still selected into a DC, hence the order restore, delete DC, delete bitmap.
        old_ = SelectObject(dc_, bitmap_);
    }
    ~Coverage()
    {
        SelectObject(dc_, old_);
        DeleteDC(dc_);
        DeleteObject(bitmap_);
    }
    Coverage(const Coverage&) = delete;
    Coverage& operator=(const Coverage&) = delete;

    void Draw(std::string_view text, const ArtFont& font, UINT format)
    {
        if (!pixels_) return;
        HFONT handle = CreateFontW(-font.height, 0, 0, 0, font.weight, 0, 0, 0, 0, 0, 0, 0, 0,
                                   reinterpret_cast<const WCHAR*>(font.face));
        HGDIOBJ oldFont = SelectObject(dc_, handle);
        SetBkMode(dc_, TRANSPARENT);
        SetTextColor(dc_, RGB(255, 255, 255));
        RECT box{0, 0, width_, height_};
        const std::string copy(text);
        // The copy supplies the NUL terminator that the -1 length relies on; DT_VCENTER only takes
        // effect together with DT_SINGLELINE.
        DrawText(dc_, copy.c_str(), -1, &box, format | DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER);
        SelectObject(dc_, oldFont);
        DeleteObject(handle);
    }
    int Width() const { return width_; }
    int Height() const { return height_; }
    double At(int x, int y) const
    {
        // Row-major with no bounds check; the green byte is the coverage, so a green of 0x80 gives
        // 128/255, about 0.50.
        return pixels_ ? double((pixels_[static_cast<std::size_t>(y) * width_ + x] >> 8) & 0xFF) / 255.0
                       : 0.0;
    }

  private:
    int width_, height_;
    HBITMAP bitmap_ = nullptr;
    const DWORD* pixels_ = nullptr;
    HDC dc_ = nullptr;
    HGDIOBJ old_ = nullptr;
};

UINT FormatOf(TextAlign align)
{
    switch (align) {
    case TextAlign::Left:
        return DT_LEFT;
    case TextAlign::Right:
        return DT_RIGHT;
    case TextAlign::Centre:
        break;
    }
    return DT_CENTER;
}

} // namespace

void PrintText(Canvas& canvas, std::string_view text, const SkinRect& box, const ArtFont& font, Rgb ink,
               TextAlign align, double alpha)
{
    Coverage cover(box.Width(), box.Height());
    cover.Draw(text, font, FormatOf(align));
    for (int y = 0; y < cover.Height(); ++y)
        for (int x = 0; x < cover.Width(); ++x)
            canvas.Blend(box.left + x, box.top + y, ink, cover.At(x, y) * alpha);
}

void PrintPanelText(Canvas& canvas, std::string_view text, const SkinRect& box, const ArtFont& font, Rgb ink,
                    TextAlign align)
{
    // The mean of the channels picks the under-layer: ink (200,200,200) averages 200, above 128,
    // so a black shadow goes one pixel right and down at 0.55; ink (40,40,40) gets a white
    // highlight one pixel down only, at 0.45.
    const double lightness = (ink.r + ink.g + ink.b) / 3.0;
    const bool lightInk = lightness > 128;
    // A shadow under light ink, a highlight under dark ink.
    const Rgb under = lightInk ? Rgb{0, 0, 0} : Rgb{255, 255, 255};
    const SkinRect shifted{box.left + (lightInk ? 1 : 0), box.top + 1, box.right + (lightInk ? 1 : 0),
                           box.bottom + 1};
    PrintText(canvas, text, shifted, font, under, align, lightInk ? 0.55 : 0.45);
    PrintText(canvas, text, box, font, ink, align);
}

void PrintVerticalText(Canvas& canvas, std::string_view text, const SkinRect& box, const ArtFont& font,
                       Rgb ink)
{
    // Drawn across a box of the swapped size, then turned a quarter to the left.
    Coverage cover(box.Height(), box.Width());
    cover.Draw(text, font, DT_CENTER);
    for (int y = 0; y < cover.Height(); ++y)
        for (int x = 0; x < cover.Width(); ++x) {
            const double a = cover.At(x, y);
            // Coverage (x, y) lands at column left+y, row bottom-1-x, so the text starts at the
            // bottom. This shadow spot is the ink spot of (x-1, y+1), drawn in a later outer pass,
            // so ink ends on top.
            canvas.Blend(box.left + y + 1, box.bottom - 1 - x + 1, Rgb{0, 0, 0}, a * 0.5);
            canvas.Blend(box.left + y, box.bottom - 1 - x, ink, a);
        }
}

int TextWidth(std::string_view text, const ArtFont& font)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HFONT handle = CreateFontW(-font.height, 0, 0, 0, font.weight, 0, 0, 0, 0, 0, 0, 0, 0,
                               reinterpret_cast<const WCHAR*>(font.face));
    HGDIOBJ old = SelectObject(dc, handle);
    SIZE size{};
    const std::string copy(text);
    GetTextExtentPoint32(dc, copy.c_str(), -1, &size);
    SelectObject(dc, old);
    DeleteObject(handle);
    DeleteDC(dc);
    return size.cx;
}
