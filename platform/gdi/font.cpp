/*
 * Realises logical fonts as scalable FreeType faces sized in pixels, with TEXTMETRICW figures
 * computed in GDI's terms, and renders glyphs into 8-bit coverage images. FreeType is found and
 * started once, at the first font realised. RealizedFont::For looks up a LOGFONTW's drawing fields
 * in a process-wide cache before choosing a face file and sizing it. Glyph renders each code point
 * once per font and keeps the result. Neither cache takes a lock itself; FontLock is the mutex
 * DrawTextW holds while it uses fonts.
 */
#include "platform/gdi/font.h"

#include "platform/gdi/font_faces.h"
#include "platform/gdi/on_demand_library.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include FT_SYNTHESIS_H

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace {

// FreeType, opened and started at the first font realised.
struct FreeTypeCalls {
    decltype(FT_New_Face)* newFace = nullptr;
    decltype(FT_Done_Face)* doneFace = nullptr;
    decltype(FT_Get_Sfnt_Table)* getSfntTable = nullptr;
    decltype(FT_Set_Char_Size)* setCharSize = nullptr;
    decltype(FT_Get_Char_Index)* getCharIndex = nullptr;
    decltype(FT_Load_Glyph)* loadGlyph = nullptr;
    decltype(FT_GlyphSlot_Oblique)* obliqueGlyph = nullptr;
    decltype(FT_Render_Glyph)* renderGlyph = nullptr;
    // Started once and never shut down; every face is made from it.
    FT_Library library = nullptr;
};

// Null when FreeType cannot be used (said once: no text is drawn then).
const FreeTypeCalls* FreeType()
{
    // Built on the first call only, failure included, so a missing library is looked for and
    // reported once.
    static const std::optional<FreeTypeCalls> calls = []() -> std::optional<FreeTypeCalls> {
        OnDemandLibrary freetype(ZARN_FREETYPE_SONAME);
        FreeTypeCalls c;
        decltype(FT_Init_FreeType)* initFreeType = nullptr;
        freetype.Find(initFreeType, "FT_Init_FreeType");
        freetype.Find(c.newFace, "FT_New_Face");
        freetype.Find(c.doneFace, "FT_Done_Face");
        freetype.Find(c.getSfntTable, "FT_Get_Sfnt_Table");
        freetype.Find(c.setCharSize, "FT_Set_Char_Size");
        freetype.Find(c.getCharIndex, "FT_Get_Char_Index");
        freetype.Find(c.loadGlyph, "FT_Load_Glyph");
        freetype.Find(c.obliqueGlyph, "FT_GlyphSlot_Oblique");
        freetype.Find(c.renderGlyph, "FT_Render_Glyph");
        if (!freetype.Complete("text is not drawn")) return std::nullopt;
        if (initFreeType(&c.library) != 0) {
            std::fprintf(stderr, "zarn: FreeType cannot start; text is not drawn\n");
            return std::nullopt;
        }
        return c;
    }();
    return calls ? &*calls : nullptr;
}

// The fields of a logical font that decide how it draws.
struct FontKey {
    // Fields outside the key, such as the character set, do not make a separate font: LOGFONTs
    // that differ only there share one.
    std::u16string face;
    LONG height;
    LONG width;
    LONG weight;
    BYTE italic;
    BYTE underline;
    BYTE strikeOut;
    BYTE pitchAndFamily;
    // The defaulted ordering lets the key index a std::map.
    auto operator<=>(const FontKey&) const = default;
};

FontKey KeyOf(const LOGFONTW& lf)
{
    return FontKey{std::u16string(lf.lfFaceName, WideLength(lf.lfFaceName)),
                   lf.lfHeight,
                   lf.lfWidth,
                   lf.lfWeight,
                   lf.lfItalic,
                   lf.lfUnderline,
                   lf.lfStrikeOut,
                   lf.lfPitchAndFamily};
}

} // namespace

struct RealizedFont::Face {
    FT_Face ft = nullptr;
    // ft is set only by newFace, which runs after FreeType() has returned non-null.
    ~Face()
    {
        if (ft) FreeType()->doneFace(ft);
    }
};

std::mutex& FontLock()
{
    static std::mutex lock;
    return lock;
}

RealizedFont::~RealizedFont() = default;

std::shared_ptr<RealizedFont> RealizedFont::For(const LOGFONTW& lf)
{
    // Fonts stay cached for the life of the process, and the same key returns the same object.
    // Failures are not cached, so they are retried on each call.
    static std::map<FontKey, std::shared_ptr<RealizedFont>> cache;
    FontKey key = KeyOf(lf);
    auto found = cache.find(key);
    if (found != cache.end()) return found->second;
    FaceFile file = ChooseFaceFile(lf);
    const FreeTypeCalls* freetype = FreeType();
    // Returns null when there is no face file or no FreeType.
    if (file.path.empty() || !freetype) return nullptr;

    std::shared_ptr<RealizedFont> font(new RealizedFont());
    font->face_ = std::make_unique<Face>();
    if (FT_Error error = freetype->newFace(freetype->library, file.path.c_str(), 0, &font->face_->ft);
        error != 0 || !FT_IS_SCALABLE(font->face_->ft)) {
        // Said once per file: every later use of the face fails the same way.
        static std::set<std::string> reported;
        if (reported.insert(file.path).second)
            std::fprintf(stderr, "zarn: cannot use the font file %s (%s)\n", file.path.c_str(),
                         error != 0 ? "FreeType cannot read it" : "not a scalable font");
        return nullptr;
    }
    FT_Face ft = font->face_->ft;
    double upem = ft->units_per_EM;
    double asc = ft->ascender, desc = -static_cast<double>(ft->descender);
    // The em size in pixels, and what the ascent and descent come to.
    double ppem;
    LONG ascent, descent;
    // A positive height is the cell (ascent plus descent), a negative one is the em size, and zero
    // uses a 16-pixel cell. Example: units_per_EM 1000, ascender 800, descender -200 and height 16
    // give ppem 16, ascent 13 (12.8 rounded) and descent 3.
    if (lf.lfHeight > 0 || lf.lfHeight == 0) {
        LONG cell = lf.lfHeight > 0 ? lf.lfHeight : 16;
        ppem = cell * upem / (asc + desc);
        ascent = static_cast<LONG>(std::lround(asc * ppem / upem));
        descent = cell - ascent;
    } else {
        ppem = -static_cast<double>(lf.lfHeight);
        ascent = static_cast<LONG>(std::lround(asc * ppem / upem));
        descent = static_cast<LONG>(std::lround(desc * ppem / upem));
    }
    TT_OS2* os2 = static_cast<TT_OS2*>(freetype->getSfntTable(ft, FT_SFNT_OS2));
    // Without an OS/2 average width, half an em is used.
    double avgUnits = os2 && os2->xAvgCharWidth > 0 ? os2->xAvgCharWidth : upem / 2;
    double ppemX = ppem;
    // A width scales the em horizontally so the average character is lfWidth pixels wide: width 6
    // with an average of 500 units in 1000 gives ppemX 12.
    if (lf.lfWidth > 0) ppemX = lf.lfWidth * upem / avgUnits;
    // Sizes are 26.6 fixed point at 72 dpi, so they come out in pixels.
    if (freetype->setCharSize(ft, static_cast<FT_F26Dot6>(std::lround(ppemX * 64)),
                         static_cast<FT_F26Dot6>(std::lround(ppem * 64)), 72, 72) != 0)
        return nullptr;

    TEXTMETRICW& tm = font->metrics_;
    tm.tmAscent = ascent;
    tm.tmDescent = descent;
    tm.tmHeight = ascent + descent;
    // Leading is the part of the cell beyond the em, never negative.
    tm.tmInternalLeading = std::max<LONG>(0, tm.tmHeight - static_cast<LONG>(std::lround(ppem)));
    tm.tmAveCharWidth = std::max<LONG>(1, static_cast<LONG>(std::lround(avgUnits * ppemX / upem)));
    tm.tmMaxCharWidth = static_cast<LONG>(std::lround(ft->max_advance_width * ppemX / upem));
    // Any weight from FW_SEMIBOLD up is reported as bold, and the rest as normal.
    tm.tmWeight = lf.lfWeight >= FW_SEMIBOLD ? FW_BOLD : FW_NORMAL;
    tm.tmItalic = lf.lfItalic ? 1 : 0;
    tm.tmUnderlined = lf.lfUnderline ? 1 : 0;
    tm.tmStruckOut = lf.lfStrikeOut ? 1 : 0;
    // The low bit is set for a variable-pitch font.
    tm.tmPitchAndFamily =
        static_cast<BYTE>(file.familyBits | TMPF_TRUETYPE | (file.fixedPitch ? 0 : TMPF_FIXED_PITCH));
    tm.tmCharSet = ANSI_CHARSET;
    font->family_ = file.family;
    font->underline_ = lf.lfUnderline != 0;
    font->strikeOut_ = lf.lfStrikeOut != 0;
    font->slant_ = file.slant;
    font->lineThickness_ = std::max(1, static_cast<int>(std::lround(ft->underline_thickness * ppem / upem)));
    // The face's underline position gives the offset, at least one pixel, which is then capped so
    // the line and its thickness stay within the descent: descent 3 and thickness 1 allow an
    // offset of 2 at most.
    font->underlineOffset_ =
        std::max(1, static_cast<int>(std::lround(-ft->underline_position * ppem / upem)));
    font->underlineOffset_ =
        std::min<int>(font->underlineOffset_, std::max<LONG>(1, descent - font->lineThickness_));
    // Strike-out sits at 30% of the ascent: ascent 13 gives 4.
    font->strikeOffset_ = std::max(1, static_cast<int>(std::lround(ascent * 0.3)));
    cache.emplace(key, font);
    return font;
}

const GlyphImage& RealizedFont::Glyph(char32_t cp)
{
    auto found = glyphs_.find(cp);
    if (found != glyphs_.end()) return found->second;
    // The entry is made before loading, so a glyph that fails stays cached as an empty image and
    // is not tried again.
    GlyphImage& g = glyphs_[cp];
    // A realised font's face was made by FreeType: the library is in use.
    const FreeTypeCalls& freetype = *FreeType();
    FT_Face ft = face_->ft;
    FT_UInt index = freetype.getCharIndex(ft, cp);
    if (freetype.loadGlyph(ft, index, FT_LOAD_DEFAULT | FT_LOAD_TARGET_NORMAL) != 0) return g;
    // Faces with a slant get a synthesised oblique before rendering.
    if (slant_) freetype.obliqueGlyph(ft->glyph);
    // Rounds the 26.6 advance to whole pixels: 614 becomes (614 + 32) >> 6 = 10.
    g.advance = static_cast<int>((ft->glyph->advance.x + 32) >> 6);
    if (freetype.renderGlyph(ft->glyph, FT_RENDER_MODE_NORMAL) != 0) return g;
    const FT_Bitmap& bm = ft->glyph->bitmap;
    // Only 8-bit grey coverage is copied; other bitmap modes leave the glyph empty but keep its
    // advance.
    if (bm.pixel_mode != FT_PIXEL_MODE_GRAY) return g;
    g.left = ft->glyph->bitmap_left;
    g.top = ft->glyph->bitmap_top;
    g.width = static_cast<int>(bm.width);
    g.height = static_cast<int>(bm.rows);
    g.coverage.resize(static_cast<std::size_t>(g.width) * static_cast<std::size_t>(g.height));
    // Rows are copied one at a time because FreeType's pitch may differ from the width; coverage
    // is packed at width bytes per row.
    for (int y = 0; y < g.height; ++y)
        std::memcpy(g.coverage.data() + static_cast<std::size_t>(y) * g.width, bm.buffer + y * bm.pitch,
                    static_cast<std::size_t>(g.width));
    return g;
}
