#pragma once
// A logical font made real: a DejaVu face (see font_faces.h) opened with
// FreeType at the pixel size the LOGFONTW asks for, with its metrics and a
// cache of rendered glyphs. Realised fonts are shared by every DC and kept for
// the life of the process (a program uses a few dozen at most).
//
// Sizes: a negative lfHeight is the character (em) height in pixels, a
// positive one the cell height (ascent + descent), 0 a 16-pixel cell. A
// non-zero lfWidth scales the glyphs horizontally so that the average
// character is that wide. Glyphs are hinted and anti-aliased; advances are
// whole pixels and no kerning is applied, so extents are sums of advances.
//
// Shortcut: escapement and orientation are ignored; text runs horizontally.
//
// FreeType faces are not thread-safe: every use of a realised font happens
// while holding the lock that FontLock() returns.

#include "platform/gdi/gdi_types.h"

#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

struct GlyphImage {
    int advance = 0; // pixels to the next glyph's origin
    int left = 0;    // from the origin to the first column
    int top = 0;     // from the baseline up to the first row
    int width = 0;
    int height = 0;
    std::vector<BYTE> coverage; // width * height, 0..255
};

class RealizedFont {
  public:
    // The realised font for a logical font; null when no DejaVu file can be
    // opened. Call with FontLock() held.
    static std::shared_ptr<RealizedFont> For(const LOGFONTW& logFont);
    ~RealizedFont();

    const TEXTMETRICW& Metrics() const { return metrics_; }
    const GlyphImage& Glyph(char32_t cp);
    int Advance(char32_t cp) { return Glyph(cp).advance; }
    const std::string& FamilyName() const { return family_; }
    bool Underline() const { return underline_; }
    bool StrikeOut() const { return strikeOut_; }
    // Rows below the baseline where an underline starts, and its thickness.
    int UnderlineOffset() const { return underlineOffset_; }
    int LineThickness() const { return lineThickness_; }
    int StrikeOffset() const { return strikeOffset_; } // rows above the baseline

  private:
    RealizedFont() = default;
    struct Face;
    std::unique_ptr<Face> face_;
    TEXTMETRICW metrics_;
    std::string family_;
    bool underline_ = false;
    bool strikeOut_ = false;
    bool slant_ = false;
    int underlineOffset_ = 1;
    int lineThickness_ = 1;
    int strikeOffset_ = 3;
    std::unordered_map<char32_t, GlyphImage> glyphs_;
};

std::mutex& FontLock();
