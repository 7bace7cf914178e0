// Draws the engine server's icons at build time: icon_art <file.ico> app|tray.
// Both show three mixer faders; the program's icon (app) sets them on a dark
// blue rounded square, the tray's stands them free on a transparent ground so
// that they read on any task bar. Each file holds a 32 x 32 and a 16 x 16
// image of 32 bits per pixel with its AND mask (set bits: transparent).

#include "platform/resources/icons.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Rgb {
    BYTE r, g, b;
};

constexpr Rgb kGround{0x1C, 0x3A, 0x78};
constexpr Rgb kTrack{0xE8, 0xEC, 0xF4};
constexpr Rgb kKnob{0xFF, 0xA0, 0x20};
constexpr Rgb kTrayTrack{0x30, 0x30, 0x38};

// What covers the point (u, v) of the unit square (v down); false: nothing.
bool Cover(double u, double v, bool tray, Rgb* colour)
{
    constexpr double kFaders[3] = {0.27, 0.5, 0.73};
    constexpr double kKnobs[3] = {0.62, 0.34, 0.5};
    for (int i = 0; i < 3; ++i) {
        if (std::abs(u - kFaders[i]) < 0.11 && std::abs(v - kKnobs[i]) < 0.08) {
            *colour = kKnob;
            return true;
        }
        if (std::abs(u - kFaders[i]) < 0.045 && v > 0.14 && v < 0.86) {
            *colour = tray ? kTrayTrack : kTrack;
            return true;
        }
    }
    if (tray) return false;
    // The rounded square: inside the inner square, or within the corner radius.
    const double dx = std::max(std::abs(u - 0.5) - 0.33, 0.0), dy = std::max(std::abs(v - 0.5) - 0.33, 0.0);
    if (std::abs(u - 0.5) > 0.48 || std::abs(v - 0.5) > 0.48 || dx * dx + dy * dy > 0.15 * 0.15) return false;
    *colour = kGround;
    return true;
}

// One icon image: each pixel the colour that covers most of its 4 x 4
// samples, or transparent.
std::vector<BYTE> DrawImage(int size, bool tray)
{
    std::vector<DWORD> argb(std::size_t(size) * std::size_t(size), 0);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            int hits = 0;
            Rgb colour{}, sample{};
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx)
                    if (Cover((x + (sx + 0.5) / 4) / size, (y + (sy + 0.5) / 4) / size, tray, &sample)) {
                        ++hits;
                        colour = sample;
                    }
            if (hits >= 8)
                argb[std::size_t(y) * std::size_t(size) + std::size_t(x)] =
                    0xFF000000u | DWORD(colour.r) << 16 | DWORD(colour.g) << 8 | colour.b;
        }
    }
    return BuildIconImage32(size, size, argb);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3 || (std::strcmp(argv[2], "app") != 0 && std::strcmp(argv[2], "tray") != 0)) {
        std::fprintf(stderr, "usage: icon_art <file.ico> app|tray\n");
        return 2;
    }
    const bool tray = std::strcmp(argv[2], "tray") == 0;
    std::string why;
    const auto file = BuildIconFile({DrawImage(32, tray), DrawImage(16, tray)}, &why);
    if (!file) {
        std::fprintf(stderr, "icon_art: %s\n", why.c_str());
        return 1;
    }
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file->data()), std::streamsize(file->size()));
    return out.good() ? 0 : 1;
}
