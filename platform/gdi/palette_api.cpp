// Logical palettes: creating, selecting, realising and matching colours.
#include "platform/gdi/device_context.h"
#include "platform/gdi/gdi.h"

HPALETTE CreatePalette(const LOGPALETTE* palette)
{
    // Rejects a null record, any version other than 0x300, and entry counts of 0 or above 256.
    if (!palette || palette->palVersion != 0x300 || palette->palNumEntries == 0 ||
        palette->palNumEntries > 256)
        return nullptr;
    auto pal = std::make_shared<PaletteObject>();
    // The entries are copied, so the caller's LOGPALETTE may be freed afterwards.
    pal->entries.assign(palette->palPalEntry, palette->palPalEntry + palette->palNumEntries);
    return static_cast<HPALETTE>(RegisterGdiObject(pal));
}

// The third argument is ignored. Returns the previously selected palette handle.
HPALETTE SelectPalette(HDC hdc, HPALETTE palette, BOOL)
{
    auto dc = FindDc(hdc);
    auto pal = FindPalette(palette);
    if (!dc || !pal) return nullptr;
    HGDIOBJ old = HandleOfGdiObject(dc->state.palette.get());
    dc->state.palette = ObjectRef<PaletteObject>(pal);
    return static_cast<HPALETTE>(old);
}

UINT RealizePalette(HDC hdc)
{
    // Bitmaps keep their own colour tables and true-colour targets show every
    // colour, so realising maps no system entries; it reports how many
    // entries the selected palette brings.
    auto dc = FindDc(hdc);
    // With no palette selected the answer is GDI_ERROR, which as a UINT has every bit set.
    if (!dc || !dc->state.palette) return static_cast<UINT>(GDI_ERROR);
    return static_cast<UINT>(dc->state.palette->entries.size());
}

UINT GetNearestPaletteIndex(HPALETTE palette, COLORREF color)
{
    auto pal = FindPalette(palette);
    if (!pal) return CLR_INVALID;
    std::vector<RGBQUAD> colors;
    for (const PALETTEENTRY& e : pal->entries)
        colors.push_back(RGBQUAD{e.peBlue, e.peGreen, e.peRed, 0});
    // Masking the top byte drops any PALETTEINDEX or PALETTERGB tag, so only the RGB bytes are
    // matched.
    return NearestColorIndex(colors, color & 0xFFFFFF);
}

COLORREF GetNearestColor(HDC hdc, COLORREF color)
{
    auto dc = FindDc(hdc);
    Surface* s = dc ? dc->Target() : nullptr;
    if (!s) return CLR_INVALID;
    // The colour is converted with ColorValue for the DC's target surface and read back through
    // that surface's ColorOf.
    return s->ColorOf(ColorValue(*dc, *s, color));
}

UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* entries)
{
    auto pal = FindPalette(palette);
    if (!pal) return 0;
    UINT size = static_cast<UINT>(pal->entries.size());
    // A null buffer asks for the palette's size.
    if (!entries) return size;
    if (start >= size) return 0;
    // The count is clamped to the entries from start on: with 16 entries, start 10 and count 20, 6
    // entries are copied.
    UINT n = std::min(count, size - start);
    std::copy_n(pal->entries.begin() + start, n, entries);
    return n;
}

UINT SetPaletteEntries(HPALETTE palette, UINT start, UINT count, const PALETTEENTRY* entries)
{
    auto pal = FindPalette(palette);
    // Stock palettes are never changed, and a null source changes nothing.
    if (!pal || !entries || pal->stock) return 0;
    UINT size = static_cast<UINT>(pal->entries.size());
    if (start >= size) return 0;
    UINT n = std::min(count, size - start);
    std::copy_n(entries, n, pal->entries.begin() + start);
    return n;
}
