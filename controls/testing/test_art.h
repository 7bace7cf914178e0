#pragma once
// Small 8-bit pictures for the controls' tests, written as rows of
// characters, one character a pixel (the legend of the drawing layer's tests,
// platform/gdi/tests/gdi_test_util.h, plus the key):
//   . white  # black  r red  g green  b blue  y yellow  m magenta  c cyan
//   G grey (128)  S silver (192)  L light (223)  K the key index (253)
// Every picture shares one 256-entry palette, the "skin palette", whose
// entries 0-10 are the legend's colours in that order, 253 the key (a pink
// that no test picture shows once masked) and the rest colours of their own.
// The build-time writer of the test module's bitmaps (testart_main.cpp) and
// the tests both use it.

#include "platform/gdi/gdi_types.h"

#include <string>
#include <vector>

namespace controls_test {

using PictureRows = std::vector<std::string>;

// A paletted picture, top row first, one byte a pixel.
struct IndexedPicture {
    int width = 0;
    int height = 0;
    std::vector<BYTE> pixels;
    BYTE At(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};
// The rows as palette indices.
IndexedPicture Indexed(const PictureRows& rows);

constexpr BYTE kKeyIndex = 253;
constexpr COLORREF kKeyColor = RGB(255, 0, 128);

// The palette index of a legend character; 253 for 'K'.
BYTE IndexOfChar(char c);
// The skin palette (256 entries).
std::vector<RGBQUAD> SkinPalette();
// The mask pictures' palette: the skin palette with the key index black and
// index 0 an off-white (250, 250, 250), so drawing through a mask must match
// its colours to the picture's palette and keep the key index as it is.
std::vector<RGBQUAD> MaskPalette();

// An 8-bit packed DIB (40-byte header, bottom-up rows unless topDown) of
// the picture in the given palette, and the same as a BMP file image.
std::vector<BYTE> PackedDibOf(const IndexedPicture& picture, const std::vector<RGBQUAD>& palette,
                              bool topDown = false);
std::vector<BYTE> BmpFileOf(const IndexedPicture& picture, const std::vector<RGBQUAD>& palette);
inline std::vector<BYTE> PackedDibOf(const PictureRows& rows, const std::vector<RGBQUAD>& palette,
                                     bool topDown = false)
{
    return PackedDibOf(Indexed(rows), palette, topDown);
}
inline std::vector<BYTE> BmpFileOf(const PictureRows& rows, const std::vector<RGBQUAD>& palette)
{
    return BmpFileOf(Indexed(rows), palette);
}

// The test module's pictures (test_module_ids.h names their ids).
PictureRows SkinPicture();       // 16 x 8: a red-framed blue face left, yellow over green right
PictureRows MaskPicture();       // 6 x 4: the key in a rounded middle, off-white corners
PictureRows BackgroundPicture(); // 10 x 6: grey with a cyan column at x = 4
PictureRows FramesPicture();     // 12 x 4: two 6 x 4 frames, red then blue

} // namespace controls_test
