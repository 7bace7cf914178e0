// Writes the generated bitmap of the test script at build time, as the skin
// art generator writes the programs' bitmaps: testart <file.bmp> <width> <height>.
// A 24-bit image whose pixel (x, y) from the top is (red x*8, green y*8, blue 0x55).

#include "platform/resources/dib.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: testart <file.bmp> <width> <height>\n");
        return 2;
    }
    int width = std::atoi(argv[2]), height = std::atoi(argv[3]);
    std::size_t stride = (std::size_t(width) * 3 + 3) / 4 * 4;
    std::vector<BYTE> bits(stride * std::size_t(height > 0 ? height : 0));
    for (int row = 0; row < height; ++row) {
        int y = height - 1 - row; // rows are stored bottom-up
        for (int x = 0; x < width; ++x) {
            BYTE* p = &bits[std::size_t(row) * stride + std::size_t(x) * 3];
            p[0] = 0x55;
            p[1] = static_cast<BYTE>(y * 8);
            p[2] = static_cast<BYTE>(x * 8);
        }
    }
    std::string why;
    auto file = BuildBmpFile(width, height, 24, {}, bits, &why);
    if (!file) {
        std::fprintf(stderr, "testart: %s\n", why.c_str());
        return 1;
    }
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file->data()), std::streamsize(file->size()));
    return out.good() ? 0 : 1;
}
