// Draws the remote control's icon at build time:
//   midiremote_art <file.ico>   a MIDI socket (five pins in a dark ring,
//                               its key notch at the top) with
//                               an amber fader cap beside it, 32 x 32 and 16 x 16.
// Each pixel is sampled 4 x 4 times for smooth edges; the colour is kept
// straight and the coverage goes to the alpha channel.

#include "platform/os/tool_convention.h"
#include "platform/resources/icons.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::string_view kTool = "midiremote_art";
constexpr std::string_view kUsage = "usage: midiremote_art <file.ico>\n"
                                    "Draws the remote control's icon, 32 x 32 and 16 x 16.\n";

struct Rgb {
    double r, g, b;
};

const Rgb kRing{44, 50, 62};      // the socket's shell
const Rgb kFace{22, 25, 31};      // its face
const Rgb kPin{208, 214, 222};    // the pins
const Rgb kCap{244, 166, 52};     // the fader cap
const Rgb kCapEdge{178, 104, 22}; // its shadowed lower half
const Rgb kSlot{18, 92, 110};     // the fader slot, in the suite's teal

// What covers a point (in 32-unit icon space), topmost first.
bool Paint(double x, double y, Rgb* colour)
{
    // The fader at the right: a slot and a cap across it.
    if (x >= 25.5 && x <= 28.5 && y >= 3 && y <= 29) {
        const bool cap = y >= 9 && y <= 15 && x >= 23 && x <= 31;
        *colour = cap ? kCap : kSlot;
        return true;
    }
    if (y >= 9 && y <= 15 && x >= 23 && x <= 31) {
        *colour = y > 12.5 ? kCapEdge : kCap;
        return true;
    }
    // The socket: a ring, its face, five pins on a half circle and the key notch.
    const double cx = 12.5, cy = 16, dx = x - cx, dy = y - cy, r = std::hypot(dx, dy);
    if (r > 11.5) return false;
    if (r > 9.5) {
        *colour = kRing;
        return !(std::abs(dx) < 1.6 && dy < -9.3); // the notch at the top
    }
    for (int pin = 0; pin < 5; ++pin) { // on the lower half circle, 45 degrees apart
        const double angle = std::numbers::pi * pin / 4.0;
        if (std::hypot(x - (cx + 6.0 * std::cos(angle)), y - (cy + 6.0 * std::sin(angle))) <= 1.45) {
            *colour = kPin;
            return true;
        }
    }
    *colour = kFace;
    return true;
}

std::vector<BYTE> DrawIcon(int size)
{
    const double scale = 32.0 / size;
    std::vector<DWORD> argb(size_t(size) * size_t(size), 0);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            double r = 0, g = 0, b = 0, cover = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx) {
                    Rgb c{};
                    if (!Paint((x + (sx + 0.5) / 4) * scale, (y + (sy + 0.5) / 4) * scale, &c)) continue;
                    r += c.r, g += c.g, b += c.b, cover += 1;
                }
            if (cover == 0) continue;
            auto byte = [](double v) { return DWORD(std::clamp(std::lround(v), 0L, 255L)); };
            argb[size_t(y) * size_t(size) + size_t(x)] = byte(cover * 255 / 16) << 24 | byte(r / cover) << 16 |
                                                         byte(g / cover) << 8 | byte(b / cover);
        }
    return BuildIconImage32(size, size, argb);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && IsHelpSwitch(argv[1])) return ToolHelp(kUsage);
    if (argc != 2) return ToolUsageError(kTool, "expected one output file", kUsage);
    if (std::string complaint = OutputPathComplaint(argv[1], ".ico"); !complaint.empty())
        return ToolUsageError(kTool, complaint, kUsage);
    std::string why;
    const auto file = BuildIconFile({DrawIcon(32), DrawIcon(16)}, &why);
    if (!file) return ToolFailure(kTool, why);
    return WriteToolOutput(kTool, argv[1], std::string_view(reinterpret_cast<const char*>(file->data()), file->size()));
}
