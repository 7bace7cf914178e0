// Draws the converter's pictures at build time:
//   wavrate_art toolbar <file.bmp> <file.bin>   the toolbar's button images and its layout
//   wavrate_art icon <file.ico> app|doc          the program's or the document's icon
// The button images are 16 x 15 pixels drawn by hand below, on the toolbar's
// key grey; the icons (32 x 32 and 16 x 16, 32 bits with their masks) show two
// waves, the second one denser: a file at one rate becoming the other.

#include "platform/base/message_text.h"
#include "platform/os/tool_convention.h"
#include "platform/resources/byte_io.h"
#include "platform/resources/dib.h"
#include "platform/resources/icons.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int kButtonWidth = 16, kButtonHeight = 15;

// The toolbar's commands, 0 for a separator (as wavrate_ids.h numbers them).
constexpr unsigned kToolbarItems[] = {32771, 32772, 0, 57642, 0, 32773, 0, 57664};

using Picture = std::vector<const char*>;

// Add, Remove, Select All, Start, About, in the order of their buttons.
const Picture kButtons[] = {
    {"................", ".kkkkkkkk.......", ".kwwwwwwkk......", ".kwwwwwwkwk.....", ".kwwwwwwkkkk....",
     ".kwwwwwwwwwk....", ".kwbwwwwbwwk....", ".kbwbwwbwbwk....", ".kwwwbbwwwbk.GG.", ".kwwwwwwwwwk.GG.",
     ".kwwwwwwwwwGGGGG", ".kwwwwwwwwwGGGGG", ".kkkkkkkkkkk.GG.", ".............GG.", "................"},
    {"................", ".kkkkkkkk.......", ".kwwwwwwkk......", ".kwwwwwwkwk.....", ".kwwwwwwkkkk....",
     ".kwwwwwwwwwk....", ".kwbwwwwbwwk....", ".kbwbwwbwbwk....", ".kwwwbbwwrr...rr", ".kwwwwwwwwrr.rr.",
     ".kwwwwwwwwwrrr..", ".kwwwwwwwwrr.rr.", ".kkkkkkkkrr...rr", "................", "................"},
    {"................", ".k.k.k.k.k.k.k..", "..............k.", ".kBBBBBBBBBBB...", "..............k.",
     ".k..............", "..BBBBBBBBBBB.k.", ".k..............", "..............k.", ".kBBBBBBBBBBB...",
     "..............k.", ".k..............", "..k.k.k.k.k.k.k.", "................", "................"},
    {"................", "...GG...........", "...GLG..........", "...GLLG.........", "...GLLLG........",
     "...GLLLLG.......", "...GLLLLLG......", "...GLLLLLLG.....", "...GLLLLLG......", "...GLLLLG.......",
     "...GLLLG........", "...GLLG.........", "...GLG..........", "...GG...........", "................"},
    {"................", ".....bbbbb......", "...bbbbbbbbb....", "..bbbbwwbbbbb...", "..bbbbwwbbbbb...",
     ".bbbbbbbbbbbbb..", ".bbbbwwwbbbbbb..", ".bbbbbwwbbbbbb..", ".bbbbbwwbbbbbb..", ".bbbbbwwbbbbbb..",
     "..bbbbwwbbbbb...", "..bbbwwwwbbbb...", "...bbbbbbbbb....", ".....bbbbb......", "................"},
};

struct Rgb {
    BYTE r, g, b;
};

const std::map<char, Rgb> kInk{
    {'.', {192, 192, 192}}, {'k', {0, 0, 0}},   {'w', {255, 255, 255}}, {'b', {0, 70, 170}},
    {'B', {70, 130, 220}},  {'G', {0, 120, 0}}, {'L', {80, 200, 80}},   {'r', {200, 0, 0}},
};

constexpr std::string_view kTool = "wavrate_art";
constexpr std::string_view kUsage =
    "usage: wavrate_art toolbar <file.bmp> <file.bin> | icon <file.ico> app|doc\n"
    "Draws the converter's toolbar buttons with their layout, or its program or document icon.\n";

// kToolOk when the whole file was written, else kToolFailed with the reason said.
int WriteFile(const char* path, const std::vector<BYTE>& bytes)
{
    return WriteToolOutput(kTool, path,
                           std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

int Toolbar(const char* bmpPath, const char* binPath)
{
    constexpr int kCount = sizeof kButtons / sizeof kButtons[0];
    const int width = kButtonWidth * kCount;
    const int stride = (width * 3 + 3) / 4 * 4;
    std::vector<BYTE> bits(std::size_t(stride) * kButtonHeight, 0);
    for (int i = 0; i < kCount; ++i) {
        if (kButtons[i].size() != std::size_t(kButtonHeight))
            return ToolFailure(kTool, "button " + std::to_string(i) + ": wrong number of rows");
        for (int y = 0; y < kButtonHeight; ++y) {
            const char* row = kButtons[i][std::size_t(y)];
            if (std::strlen(row) != std::size_t(kButtonWidth))
                return ToolFailure(kTool, "button " + std::to_string(i) + " row " + std::to_string(y) +
                                              ": wrong width");
            for (int x = 0; x < kButtonWidth; ++x) {
                const auto ink = kInk.find(row[x]);
                if (ink == kInk.end())
                    return ToolFailure(kTool, "button " + std::to_string(i) + ": unknown ink " +
                                                  std::string(1, row[x]));
                BYTE* p = &bits[std::size_t(kButtonHeight - 1 - y) * std::size_t(stride) +
                                std::size_t(i * kButtonWidth + x) * 3];
                p[0] = ink->second.b;
                p[1] = ink->second.g;
                p[2] = ink->second.r;
            }
        }
    }
    std::string why;
    const auto bmp = BuildBmpFile(width, kButtonHeight, 24, {}, bits, &why);
    if (!bmp) return ToolFailure(kTool, why);
    ByteWriter layout;
    layout.U16(1);
    layout.U16(kButtonWidth);
    layout.U16(kButtonHeight);
    layout.U16(sizeof kToolbarItems / sizeof kToolbarItems[0]);
    for (unsigned id : kToolbarItems)
        layout.U16(WORD(id));
    if (int status = WriteFile(bmpPath, *bmp); status != kToolOk) return status;
    return WriteFile(binPath, layout.Bytes());
}

constexpr Rgb kGround{0x1C, 0x3A, 0x78};
constexpr Rgb kPage{0xF4, 0xF6, 0xFA};
constexpr Rgb kPageEdge{0x50, 0x58, 0x68};
constexpr Rgb kSlowWave{0xFF, 0xFF, 0xFF};
constexpr Rgb kFastWave{0xFF, 0xA0, 0x20};
constexpr double kPi = 3.14159265358979;

// What covers the point (u, v) of the unit square (v down); false: nothing.
bool Cover(double u, double v, bool document, int size, Rgb* colour)
{
    // Lines at least a pixel and a half wide whatever the size.
    const double thick = std::max(document ? 0.05 : 0.045, 0.75 / size);
    if (u > 0.14 && u < 0.86) {
        const double slow = 0.34 + 0.1 * std::sin(2 * kPi * 1.0 * (u - 0.14) / 0.72);
        const double fast = 0.66 + 0.1 * std::sin(2 * kPi * 2.0 * (u - 0.14) / 0.72);
        if (std::abs(v - fast) < thick) {
            *colour = kFastWave;
            return true;
        }
        if (std::abs(v - slow) < thick) {
            *colour = document ? kGround : kSlowWave;
            return true;
        }
    }
    if (document) {
        // A page with its top right corner folded.
        if (u < 0.1 || u > 0.9 || v < 0.03 || v > 0.97 || u - v > 0.65) return false;
        const bool edge = u < 0.14 || u > 0.86 || v < 0.07 || v > 0.93 || u - v > 0.6;
        *colour = edge ? kPageEdge : kPage;
        return true;
    }
    const double dx = std::max(std::abs(u - 0.5) - 0.33, 0.0), dy = std::max(std::abs(v - 0.5) - 0.33, 0.0);
    if (std::abs(u - 0.5) > 0.48 || std::abs(v - 0.5) > 0.48 || dx * dx + dy * dy > 0.15 * 0.15) return false;
    *colour = kGround;
    return true;
}

// One icon image: each pixel the colour covering most of its 4 x 4 samples
// (a line a third of it), or transparent.
std::vector<BYTE> IconImage(int size, bool document)
{
    std::vector<DWORD> argb(std::size_t(size) * std::size_t(size), 0);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            std::map<int, int> votes;
            std::map<int, Rgb> colours;
            int hits = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx) {
                    Rgb sample{};
                    if (Cover((x + (sx + 0.5) / 4) / size, (y + (sy + 0.5) / 4) / size, document, size,
                              &sample)) {
                        ++hits;
                        const int key = sample.r << 16 | sample.g << 8 | sample.b;
                        ++votes[key];
                        colours[key] = sample;
                    }
                }
            // The most samples win, but a line covering a third of the pixel
            // beats the ground, so that thin lines stay whole when small.
            Rgb colour{};
            int best = 0;
            for (const auto& [key, count] : votes) {
                const bool line = key != (kGround.r << 16 | kGround.g << 8 | kGround.b) &&
                                  key != (kPage.r << 16 | kPage.g << 8 | kPage.b);
                const int weight = line && count >= 5 ? count + 16 : count;
                if (weight > best) {
                    best = weight;
                    colour = colours[key];
                }
            }
            if (hits >= 8)
                argb[std::size_t(y) * std::size_t(size) + std::size_t(x)] =
                    0xFF000000u | DWORD(colour.r) << 16 | DWORD(colour.g) << 8 | colour.b;
        }
    }
    return BuildIconImage32(size, size, argb);
}

int Icon(const char* path, bool document)
{
    std::string why;
    const auto file = BuildIconFile({IconImage(32, document), IconImage(16, document)}, &why);
    if (!file) return ToolFailure(kTool, why);
    return WriteFile(path, *file);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && IsHelpSwitch(argv[1])) return ToolHelp(kUsage);
    if (argc != 4) return ToolUsageError(kTool, "expected a picture and its files", kUsage);
    const std::string_view picture = argv[1];
    struct Output {
        const char* arg;
        const char* extension;
    };
    std::vector<Output> outputs;
    if (picture == "toolbar") {
        outputs = {{argv[2], ".bmp"}, {argv[3], ".bin"}};
    } else if (picture == "icon") {
        const std::string_view kind = argv[3];
        if (kind != "app" && kind != "doc")
            return ToolUsageError(kTool, "unknown icon " + QuotedForMessage(kind), kUsage);
        outputs = {{argv[2], ".ico"}};
    } else {
        return ToolUsageError(kTool, "unknown picture " + QuotedForMessage(picture), kUsage);
    }
    for (const Output& output : outputs)
        if (std::string complaint = OutputPathComplaint(output.arg, output.extension); !complaint.empty())
            return ToolUsageError(kTool, complaint, kUsage);
    if (picture == "toolbar") return Toolbar(argv[2], argv[3]);
    return Icon(argv[2], std::string_view(argv[3]) == "doc");
}
