// Draws the engine server's icons at build time: mixcore_icon_art <file.ico> app|tray.
// Both show three mixer faders; the program's icon (app) sets them on a dark
// blue rounded square, the tray's stands them free on a transparent ground so
// that they read on any task bar. Each file holds a 32 x 32 and a 16 x 16
// image of 32 bits per pixel with its AND mask (set bits: transparent).

#include "platform/base/message_text.h"
#include "platform/os/tool_convention.h"
#include "platform/resources/icons.h"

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
    if (argc == 2 && IsHelpSwitch(argv[1])) return ToolHelp(kUsage);
    if (argc != 3) return ToolUsageError(kTool, "expected an output file and app or tray", kUsage);
    if (std::string complaint = OutputPathComplaint(argv[1], ".ico"); !complaint.empty())
        return ToolUsageError(kTool, complaint, kUsage);
    const std::string_view kind = argv[2];
    if (kind != "app" && kind != "tray")
        return ToolUsageError(kTool, "unknown icon " + QuotedForMessage(kind), kUsage);
    const bool tray = kind == "tray";
    std::string why;
    const auto file = BuildIconFile({DrawImage(32, tray), DrawImage(16, tray)}, &why);
    if (!file) return ToolFailure(kTool, why);
    return WriteToolOutput(kTool, argv[1],
                           std::string_view(reinterpret_cast<const char*>(file->data()), file->size()));
}
