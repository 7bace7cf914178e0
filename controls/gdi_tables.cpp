/*
 * Keeps one process-wide set of GDI brushes, pens and fonts, built from the layout tables, created
 * all at once and handed out by index. Each free function except GetTableColor takes the set's
 * mutex and forwards to a single function-local GdiTables. Its Create builds every object, and if
 * any creation failed it deletes the whole set so the next request tries again. Each getter first
 * calls Ready, which creates the set with the rows' own faces when it does not exist yet. Handles
 * stay valid until Destroy runs, either from DestroyGdiTables or from the static's destructor.
 */
#include "controls/gdi_tables.h"

#include "platform/base/wide.h"
#include "platform/gdi/gdi.h"

#include <array>
#include <mutex>
#include <utility>

namespace {

COLORREF ColorOf(const LayoutRgb& c)
{
    return RGB(c.red, c.green, c.blue);
}

class GdiTables {
  public:
    ~GdiTables() { Destroy(); }

    bool Create(const FontFaceSource& faces)
    {
        // Once the set exists it is kept as it is: a later call, even with another face source,
        // changes nothing.
        if (made_) return true;
        bool ok = true;
        for (int i = 0; i < kColorCount; ++i) {
            brushes_[i] = CreateSolidBrush(ColorOf(kColorTable[i]));
            pens_[i] = CreatePen(PS_SOLID, 1, ColorOf(kColorTable[i]));
            // Creation continues after a failure, so when Destroy runs every slot holds either a
            // handle or null.
            ok = ok && brushes_[i] && pens_[i];
        }
        // The dotted grey pen is written to the PenDottedGrey slot after the colour loop.
        pens_[PenDottedGrey] = CreatePen(PS_DOT, 1, ColorOf(kDottedPenColor));
        ok = ok && pens_[PenDottedGrey];
        for (int i = 0; i < kFontCount; ++i) {
            LOGFONTW font = faces ? TableLogFont(i, faces) : TableLogFont(i);
            fonts_[i] = CreateFontIndirectW(&font);
            ok = ok && fonts_[i];
        }
        made_ = true;
        // On failure every handle made so far is deleted and made_ is cleared, so the next request
        // retries.
        if (!ok) Destroy();
        return ok;
    }

    void Destroy()
    {
        // std::exchange leaves each slot null as it is deleted, so Destroy can safely run again.
        for (auto& brush : brushes_)
            DeleteObject(std::exchange(brush, nullptr));
        for (auto& pen : pens_)
            DeleteObject(std::exchange(pen, nullptr));
        for (auto& font : fonts_)
            DeleteObject(std::exchange(font, nullptr));
        made_ = false;
    }

    // The getters build the set on demand with the rows' own faces. The free functions hold the
    // mutex around every call to them.
    HBRUSH Brush(int i) { return Ready() && i >= 0 && i < kColorCount ? brushes_[i] : nullptr; }
    HPEN Pen(int i) { return Ready() && i >= 0 && i < kPenCount ? pens_[i] : nullptr; }
    HFONT Font(int i) { return Ready() && i >= 0 && i < kFontCount ? fonts_[i] : nullptr; }

    // The members never lock themselves, so Create, Ready and Destroy rely on the caller holding
    // this mutex.
    std::mutex mutex;

  private:
    bool Ready() { return made_ || Create(nullptr); }

    bool made_ = false;
    std::array<HBRUSH, kColorCount> brushes_{};
    std::array<HPEN, kPenCount> pens_{};
    std::array<HFONT, kFontCount> fonts_{};
};

GdiTables& Tables()
{
    // The set is built on first use and destroyed at program end, when its destructor deletes the
    // objects.
    static GdiTables tables;
    return tables;
}

} // namespace

BOOL CreateGdiTables()
{
    std::lock_guard lock(Tables().mutex);
    return Tables().Create(nullptr);
}

BOOL CreateGdiTables(const FontFaceSource& faces)
{
    std::lock_guard lock(Tables().mutex);
    return Tables().Create(faces);
}

void DestroyGdiTables()
{
    std::lock_guard lock(Tables().mutex);
    Tables().Destroy();
}

COLORREF GetTableColor(int colorIndex)
{
    // This reads only the constant colour table, so it needs no lock and no objects.
    if (colorIndex < 0 || colorIndex >= kColorCount) return CLR_INVALID;
    return ColorOf(kColorTable[colorIndex]);
}

HBRUSH GetTableBrush(int colorIndex)
{
    std::lock_guard lock(Tables().mutex);
    return Tables().Brush(colorIndex);
}

HPEN GetTablePen(int penIndex)
{
    std::lock_guard lock(Tables().mutex);
    return Tables().Pen(penIndex);
}

HFONT GetTableFont(int fontIndex)
{
    std::lock_guard lock(Tables().mutex);
    return Tables().Font(fontIndex);
}

LOGFONTW TableLogFont(int fontIndex)
{
    LOGFONTW font{};
    // An index out of range gives an all-zero LOGFONTW.
    if (fontIndex < 0 || fontIndex >= kFontCount) return font;
    const FontRow& row = kFontTable[fontIndex];
    font.lfHeight = row.height;
    font.lfWidth = row.width;
    font.lfWeight = row.weight;
    font.lfPitchAndFamily = row.pitchAndFamily;
    font.lfUnderline = row.underline ? 1 : 0;
    WideCopy(font.lfFaceName, Utf8ToWide(row.face));
    return font;
}

LOGFONTW TableLogFont(int fontIndex, const FontFaceSource& faces)
{
    LOGFONTW font = TableLogFont(fontIndex);
    // An empty source keeps the row's own face, and an index out of range keeps the zeroed font.
    if (fontIndex < 0 || fontIndex >= kFontCount || !faces) return font;
    WideCopy(font.lfFaceName, Utf8ToWide(faces(fontIndex)));
    return font;
}
