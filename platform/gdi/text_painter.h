#pragma once
// Measuring and drawing one line of text with a DC's font: the piece that
// TextOut, ExtTextOut and DrawText share. Call with FontLock() held.

#include "platform/gdi/device_context.h"
#include "platform/gdi/font.h"

#include <vector>

// The code points of a UTF-16 text; an unpaired surrogate becomes U+FFFD.
std::vector<char32_t> CodePoints(WStringView text);

// The realised font selected into a DC (the system font when that fails).
std::shared_ptr<RealizedFont> DcFont(const DcObject& dc);

class TextPainter {
  public:
    TextPainter(DcObject& dc, RealizedFont& font) : dc_(dc), font_(font) {}

    int Width(const std::vector<char32_t>& text, const INT* dx = nullptr);

    // Draws a line with its cell's top-left corner at (x, y), bitmap
    // coordinates, within the DC's clip and, when given, within clip (bitmap
    // coordinates). Fills the cell with the background colour when opaque.
    // underlineAt lists characters drawn with an underline of their own.
    void Draw(LONG x, LONG y, const std::vector<char32_t>& text, const RECT* clip, bool opaque,
              const std::vector<std::size_t>& underlineAt = {}, const INT* dx = nullptr);

  private:
    void FillBox(const RECT& box, const RECT* clip, DWORD value);
    void BlendGlyph(const GlyphImage& g, LONG originX, LONG baseline, const RECT* clip);

    DcObject& dc_;
    RealizedFont& font_;
};
