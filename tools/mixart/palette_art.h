#pragma once
// The one 256-colour palette every picture of the resource library shares.
// The mixer draws its buttons and knobs with the skin's palette, so every
// bitmap must mean the same colour by the same index. Entries 0-15 are the
// mixer's sixteen table colours (skin_layout.h), entry SkinKeyIndex (253) is
// the mask key (a magenta no picture uses), and the others are chosen for
// the art by median cut over all its pictures, refined by a few rounds of
// nearest-colour averaging.

#include "platform/base/types.h"
#include "tools/mixart/canvas.h"

#include <array>
#include <vector>

struct ArtPalette {
    std::array<Rgb, 256> colours{};
};

constexpr Rgb kKeyColour{255, 0, 255};

ArtPalette BuildPalette(const std::vector<const Canvas*>& pictures);

// The picture as palette indices, top row first; the key entry is never chosen.
std::vector<BYTE> Quantize(const Canvas& picture, const ArtPalette& palette);

// The palette index nearest to a colour (never the key).
BYTE NearestIndex(const ArtPalette& palette, Rgb colour);
