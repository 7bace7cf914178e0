// Draws the splash picture at build time: splash_art <file.bmp>. An 8-bit
// 360 x 300 image with a 64-entry palette: a blue ramp from top to bottom,
// a light band at the top for the first text line and one at rows 282-298
// for the second, and a ring in the middle.

#include "platform/resources/dib.h"

#include <cstdio>
#include <fstream>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: splash_art <file.bmp>\n");
        return 2;
    }
    constexpr int kWidth = 360, kHeight = 300, kRamp = 62;
    constexpr BYTE kBand = 62, kRing = 63;
    std::vector<DibColor> colours;
    for (int i = 0; i < kRamp; ++i)
        colours.push_back(DibColor{static_cast<BYTE>(0x60 + i * 2), static_cast<BYTE>(0x20 + i), static_cast<BYTE>(i / 2), 0});
    colours.push_back(DibColor{0xF0, 0xF0, 0xF0, 0}); // the text bands
    colours.push_back(DibColor{0x40, 0xC0, 0xFF, 0}); // the ring
    const int stride = (kWidth + 3) / 4 * 4;
    std::vector<BYTE> bits(std::size_t(stride) * kHeight);
    for (int row = 0; row < kHeight; ++row) {
        const int y = kHeight - 1 - row; // rows are stored bottom-up
        for (int x = 0; x < kWidth; ++x) {
            const int dx = x - kWidth / 2, dy = y - 150, d2 = dx * dx + dy * dy;
            BYTE index = static_cast<BYTE>(y * (kRamp - 1) / (kHeight - 1));
            if (y < 16 || (y >= 281 && y < 299)) index = kBand;
            else if (d2 >= 70 * 70 && d2 <= 80 * 80) index = kRing;
            bits[std::size_t(row) * stride + std::size_t(x)] = index;
        }
    }
    std::string why;
    auto file = BuildBmpFile(kWidth, kHeight, 8, colours, bits, &why);
    if (!file) {
        std::fprintf(stderr, "splash_art: %s\n", why.c_str());
        return 1;
    }
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file->data()), std::streamsize(file->size()));
    return out.good() ? 0 : 1;
}
