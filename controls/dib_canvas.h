#pragma once
// An 8-bit working copy of a picture for the masked draws and the palette
// remap: a packed DIB of its own with a 40-byte header and a full 256-entry
// colour table, so any index a remap produces has its entry, and rows that
// may be written.

#include "controls/dib_shape.h"
#include "platform/gdi/gdi_types.h"

#include <optional>
#include <span>
#include <vector>

class DibCanvas8 {
  public:
    // A copy of an 8-bit packed DIB (checked); nullopt for another depth or
    // a block that is not a picture.
    static std::optional<DibCanvas8> CopyOf(std::span<const BYTE> packed);

    LONG Width() const { return shape_.width; }
    LONG Height() const { return shape_.height; }
    bool Contains(LONG x, LONG y) const { return x >= 0 && y >= 0 && x < shape_.width && y < shape_.height; }
    // Row y counted from the top; the caller keeps (x, y) inside.
    BYTE& At(LONG x, LONG y);
    BYTE At(LONG x, LONG y) const;

    // Every colour index but `keep` becomes the palette's nearest entry to
    // its colour, every pixel follows, and the table becomes the palette's
    // entries (black past its end). FALSE, nothing changed, for an invalid
    // palette.
    bool RemapTo(HPALETTE palette, int keep);

    // Copies the rectangle (srcX, srcY from the top, width x height) 1:1 to
    // (destX, destY).
    bool Draw(HDC dc, int destX, int destY, int srcX, int srcY, int width, int height) const;

    std::span<const BYTE> Packed() const { return block_; }
    std::vector<BYTE> TakePacked() { return std::move(block_); }

  private:
    RGBQUAD* Table();
    BYTE* Rows();
    const BYTE* Rows() const;

    std::vector<BYTE> block_;
    DibShape shape_;
};
