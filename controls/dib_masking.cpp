// CDib's masked draws and its palette remap, all on 8-bit working copies
// (dib_canvas.h) so that neither a borrowed picture nor a short colour table
// is ever written.
#include "controls/dib.h"

#include "controls/dib_canvas.h"
#include "controls/skin_layout.h"
#include "platform/gdi/gdi.h"
#include "platform/resources/dib.h"

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <utility>

namespace {

// A picture's palette for one operation: its own, or one made from its
// colour table for the duration.
class ScopedPalette {
  public:
    // A palette the picture already has is borrowed. Otherwise one is built from its colour table,
    // and made_ records that this object must delete it. Callers check get() for null.
    explicit ScopedPalette(const CDib& dib)
        : palette_(dib.GetPalette() ? dib.GetPalette() : dib.MakeTablePalette()), made_(!dib.GetPalette())
    {
    }
    ~ScopedPalette()
    {
        // Only a palette this object made is deleted; a borrowed one stays with the picture.
        if (made_ && palette_) DeleteObject(palette_);
    }
    // Copying is disabled, so a made palette is deleted exactly once.
    ScopedPalette(const ScopedPalette&) = delete;
    ScopedPalette& operator=(const ScopedPalette&) = delete;
    HPALETTE get() const { return palette_; }

  private:
    HPALETTE palette_;
    bool made_;
};

// The palette realised in the DC for the draw; the DC's own comes back after.
class RealizedPalette {
  public:
    // The palette is selected as a background palette (TRUE) and realised at once. The previous
    // selection is saved for the destructor.
    RealizedPalette(HDC dc, HPALETTE palette) : dc_(dc), previous_(SelectPalette(dc, palette, TRUE))
    {
        RealizePalette(dc);
    }
    ~RealizedPalette()
    {
        // If the selection failed, previous_ is null and nothing is put back.
        if (previous_) SelectPalette(dc_, previous_, TRUE);
    }
    RealizedPalette(const RealizedPalette&) = delete;
    RealizedPalette& operator=(const RealizedPalette&) = delete;

  private:
    HDC dc_;
    HPALETTE previous_;
};

// The part [begin, end) of a mask's columns (or rows) for which every
// picture read or written at offset + i has pixels (long arithmetic: the
// offsets come from callers and may be anything).
struct Span {
    long long begin;
    long long end;
    bool Empty() const { return end <= begin; }
};

// Each picture narrows the span to the indices i for which offset + i lies in [0, size). Example:
// mask 100 wide, one picture at offset -10 and 200 wide, another at offset 50 and 120 wide. Then
// begin = max(0, 10, -50) = 10 and end = min(100, 210, 70) = 70, so columns 10 to 69 are used.
Span Limit(long long maskSize, std::initializer_list<std::pair<long long, long long>> pictures)
{
    Span s{0, maskSize};
    for (auto [offset, size] : pictures) {
        s.begin = std::max(s.begin, -offset);
        s.end = std::min(s.end, size - offset);
    }
    return s;
}

// Turns the mask into a writable 8-bit canvas; a missing resource or another bit depth gives
// nullopt.
std::optional<DibCanvas8> MaskCopy(HINSTANCE module, UINT id)
{
    auto resource = LoadDibResource(module, id);
    if (!resource) return std::nullopt;
    return DibCanvas8::CopyOf(resource->whole);
}

} // namespace

// Both pictures must be 8-bit. The mask copy is remapped into other's palette with keyIndex left
// as it is, then reused as the output. Within the clipped span, a pixel whose index equals
// keyIndex takes this picture's pixel, and any other pixel takes other's. A keyIndex outside
// 0..255 matches no pixel, so every pixel then comes from other.
BOOL CDib::DrawThroughMask(HINSTANCE module, HDC dc, const CDib* other, int otherX, int otherY, UINT maskId,
                           int keyIndex, int destX, int destY, int ownX, int ownY) const
{
    if (!dc || !other || GetBitCount() != 8 || other->GetBitCount() != 8) return FALSE;
    auto mask = MaskCopy(module, maskId);
    if (!mask) return FALSE;
    Span cols = Limit(mask->Width(), {{ownX, shape_.width}, {otherX, other->shape_.width}});
    Span rows = Limit(mask->Height(), {{ownY, shape_.height}, {otherY, other->shape_.height}});
    // When nothing overlaps, the method returns FALSE without drawing.
    if (cols.Empty() || rows.Empty()) return FALSE;
    ScopedPalette palette(*other);
    if (!palette.get() || !mask->RemapTo(palette.get(), keyIndex)) return FALSE;
    for (long long j = rows.begin; j < rows.end; ++j) {
        for (long long i = cols.begin; i < cols.end; ++i) {
            BYTE& pixel = mask->At(LONG(i), LONG(j));
            pixel = pixel == keyIndex ? *PixelAt(int(ownX + i), int(ownY + j))
                                      : *other->PixelAt(int(otherX + i), int(otherY + j));
        }
    }
    // The palette is realised before the draw, and the destructor reselects the DC's previous
    // palette after Draw has returned.
    RealizedPalette realized(dc, palette.get());
    // Only the clipped rectangle is drawn. Its destination is shifted by the span's start, so it
    // lands where the unclipped mask would have put it.
    return mask->Draw(dc, int(destX + cols.begin), int(destY + rows.begin), int(cols.begin), int(rows.begin),
                      int(cols.end - cols.begin), int(rows.end - rows.begin));
}

// This picture is never written; a copy of it is the output. The background and the copy are both
// remapped into this picture's palette, keeping keyIndex. Wherever the unremapped mask's index is
// not keyIndex, the copy's pixel becomes the background's.
BOOL CDib::DrawResourceThroughMask(HINSTANCE module, HDC dc, UINT backgroundId, int backgroundX,
                                   int backgroundY, UINT maskId, int keyIndex, int destX, int destY, int srcX,
                                   int srcY) const
{
    if (!dc || GetBitCount() != 8) return FALSE;
    auto mask = MaskCopy(module, maskId);
    auto backgroundResource = LoadDibResource(module, backgroundId);
    if (!mask || !backgroundResource) return FALSE;
    auto background = DibCanvas8::CopyOf(backgroundResource->whole);
    // Copying block_ lets a const picture be written through its copy.
    auto picture = DibCanvas8::CopyOf(block_);
    if (!background || !picture) return FALSE;
    Span cols = Limit(mask->Width(), {{srcX, shape_.width}, {backgroundX, background->Width()}});
    Span rows = Limit(mask->Height(), {{srcY, shape_.height}, {backgroundY, background->Height()}});
    if (cols.Empty() || rows.Empty()) return FALSE;
    ScopedPalette palette(*this);
    if (!palette.get() || !background->RemapTo(palette.get(), keyIndex) ||
        !picture->RemapTo(palette.get(), keyIndex))
        return FALSE;
    for (long long j = rows.begin; j < rows.end; ++j) {
        for (long long i = cols.begin; i < cols.end; ++i) {
            // Where the mask holds keyIndex, the picture keeps its own pixel.
            if (mask->At(LONG(i), LONG(j)) == keyIndex) continue;
            picture->At(LONG(srcX + i), LONG(srcY + j)) =
                background->At(LONG(backgroundX + i), LONG(backgroundY + j));
        }
    }
    RealizedPalette realized(dc, palette.get());
    return picture->Draw(dc, int(destX + cols.begin), int(destY + rows.begin), int(srcX + cols.begin),
                         int(srcY + rows.begin), int(cols.end - cols.begin), int(rows.end - rows.begin));
}

// The work is done on a copy, so a depth other than 8 or a failed remap returns FALSE and leaves
// the picture untouched. On success the block becomes the remapped copy, with a 40-byte header, a
// 256-entry table and SkinKeyIndex kept.
BOOL CDib::RemapToPalette(HPALETTE palette)
{
    if (GetBitCount() != 8) return FALSE;
    auto canvas = DibCanvas8::CopyOf(block_);
    if (!canvas || !canvas->RemapTo(palette, SkinKeyIndex)) return FALSE;
    // The palette handle and its ownership flag are set aside around AdoptPackedDib and restored
    // afterwards, so the picture keeps the palette it had before.
    HPALETTE kept = std::exchange(palette_, nullptr);
    bool keptOwned = std::exchange(paletteOwned_, false);
    AdoptPackedDib(canvas->TakePacked());
    palette_ = kept;
    paletteOwned_ = keptOwned;
    return TRUE;
}
