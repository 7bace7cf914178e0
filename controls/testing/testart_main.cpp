// Writes the test module's bitmaps at build time (test_art.h has the
// pictures): controls_testart <folder>.
#include "controls/testing/test_art.h"

#include <cstdio>
#include <fstream>
#include <string>

namespace {

bool Write(const std::string& path, const std::vector<BYTE>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return out.good();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: controls_testart <folder>\n");
        return 2;
    }
    using namespace controls_test;
    const std::string folder = argv[1];
    try {
        bool ok = Write(folder + "/skin.bmp", BmpFileOf(SkinPicture(), SkinPalette())) &&
                  Write(folder + "/mask.bmp", BmpFileOf(MaskPicture(), MaskPalette())) &&
                  Write(folder + "/background.bmp", BmpFileOf(BackgroundPicture(), SkinPalette())) &&
                  Write(folder + "/frames.bmp", BmpFileOf(FramesPicture(), SkinPalette()));
        if (!ok) {
            std::fprintf(stderr, "controls_testart: cannot write into %s\n", folder.c_str());
            return 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "controls_testart: %s\n", e.what());
        return 1;
    }
    return 0;
}
