// Draws the engine server's icons at build time: mixcore_icon_art <file.ico> app|tray.
// Both show three mixer faders; the program's icon (app) sets them on a dark
// blue rounded square, the tray's stands them free on a transparent ground so
// that they read on any task bar. Each file holds a 32 x 32 and a 16 x 16
// image of 32 bits per pixel with its AND mask (set bits: transparent).

#include "platform/base/message_text.h"
#include "platform/os/tool_convention.h"
#include "platform/resources/dib.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::string_view kTool = "mixcore_icon_art";
constexpr std::string_view kUsage =
    "usage: mixcore_icon_art <file.ico> app|tray\n"
    "Draws the engine server's program icon (app) or tray icon (tray) into <file.ico>.\n";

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

void PutU16(std::vector<BYTE>& out, unsigned value)
{
    out.push_back(BYTE(value));
    out.push_back(BYTE(value >> 8));
}

void PutU32(std::vector<BYTE>& out, DWORD value)
{
    PutU16(out, value & 0xFFFF);
    PutU16(out, value >> 16);
}

// One icon image as a packed DIB: the header (twice the height), the colour
// rows bottom-up, then the AND mask rows. Each pixel is the colour that
// covers most of its 4 x 4 samples, or transparent.
std::vector<BYTE> DrawImage(int size, bool tray)
{
    std::vector<BYTE> image;
    PutU32(image, sizeof(DibInfoHeader));
    PutU32(image, DWORD(size));
    PutU32(image, DWORD(size * 2));
    PutU16(image, 1);
    PutU16(image, 32);
    for (int i = 0; i < 6; ++i)
        PutU32(image, 0); // uncompressed, sizes and colour counts left to the reader
    const std::size_t maskStride = std::size_t((size + 31) / 32 * 4);
    std::vector<BYTE> mask(maskStride * std::size_t(size), 0);
    for (int row = 0; row < size; ++row) {
        const int y = size - 1 - row;
        for (int x = 0; x < size; ++x) {
            int hits = 0;
            Rgb colour{}, sample{};
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx)
                    if (Cover((x + (sx + 0.5) / 4) / size, (y + (sy + 0.5) / 4) / size, tray, &sample)) {
                        ++hits;
                        colour = sample;
                    }
            const bool opaque = hits >= 8;
            image.push_back(opaque ? colour.b : 0);
            image.push_back(opaque ? colour.g : 0);
            image.push_back(opaque ? colour.r : 0);
            image.push_back(opaque ? 0xFF : 0);
            if (!opaque) mask[std::size_t(row) * maskStride + std::size_t(x / 8)] |= BYTE(0x80 >> (x % 8));
        }
    }
    image.insert(image.end(), mask.begin(), mask.end());
    return image;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && IsHelpSwitch(argv[1])) return ToolHelp(kUsage);
    if (argc != 3) return ToolUsageError(kTool, "expected an output file and app or tray", kUsage);
    if (std::string complaint = OutputPathComplaint(argv[1], ".ico"); !complaint.empty())
        return ToolUsageError(kTool, complaint, kUsage);
    const std::string_view kind = argv[2];
    if (kind != "app" && kind != "tray")
        return ToolUsageError(kTool, "unknown icon " + QuotedForMessage(kind), kUsage);
    const bool tray = kind == "tray";
    const int sizes[2] = {32, 16};
    std::vector<std::vector<BYTE>> images;
    for (int size : sizes)
        images.push_back(DrawImage(size, tray));

    std::vector<BYTE> file;
    PutU16(file, 0);
    PutU16(file, 1); // an icon file
    PutU16(file, 2);
    DWORD offset = 6 + 16 * 2;
    for (std::size_t i = 0; i < 2; ++i) {
        file.push_back(BYTE(sizes[i]));
        file.push_back(BYTE(sizes[i]));
        file.push_back(0); // no colour table
        file.push_back(0);
        PutU16(file, 1);  // planes
        PutU16(file, 32); // bits per pixel
        PutU32(file, DWORD(images[i].size()));
        PutU32(file, offset);
        offset += DWORD(images[i].size());
    }
    for (const std::vector<BYTE>& image : images)
        file.insert(file.end(), image.begin(), image.end());
    return WriteToolOutput(kTool, argv[1],
                           std::string_view(reinterpret_cast<const char*>(file.data()), file.size()));
}
