// Draws the splash picture at build time: mixcore_splash_art <file.bmp>. An
// 8-bit 360 x 300 image with a 64-entry palette: a blue ramp from top to
// bottom, a light band at the top for the first text line and one at rows
// 282-298 for the second, and a ring in the middle.

#include "platform/os/tool_convention.h"
#include "platform/resources/dib.h"

#include <string_view>
#include <vector>

namespace {

constexpr std::string_view kTool = "mixcore_splash_art";
constexpr std::string_view kUsage = "usage: mixcore_splash_art <file.bmp>\n"
                                    "Draws the engine server's splash picture into <file.bmp>.\n";

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && IsHelpSwitch(argv[1])) return ToolHelp(kUsage);
    if (argc != 2) return ToolUsageError(kTool, "expected one output file", kUsage);
    if (std::string complaint = OutputPathComplaint(argv[1], ".bmp"); !complaint.empty())
        return ToolUsageError(kTool, complaint, kUsage);
    constexpr int kWidth = 360, kHeight = 300, kRamp = 62;
    constexpr BYTE kBand = 62, kRing = 63;
    std::vector<DibColor> colours;
    for (int i = 0; i < kRamp; ++i)
        colours.push_back(DibColor{static_cast<BYTE>(0x60 + i * 2), static_cast<BYTE>(0x20 + i),
                                   static_cast<BYTE>(i / 2), 0});
    colours.push_back(DibColor{0xF0, 0xF0, 0xF0, 0}); // the text bands
    colours.push_back(DibColor{0x40, 0xC0, 0xFF, 0}); // the ring
    const int stride = (kWidth + 3) / 4 * 4;
    std::vector<BYTE> bits(std::size_t(stride) * kHeight);
    for (int row = 0; row < kHeight; ++row) {
        const int y = kHeight - 1 - row; // rows are stored bottom-up
        for (int x = 0; x < kWidth; ++x) {
            const int dx = x - kWidth / 2, dy = y - 150, d2 = dx * dx + dy * dy;
            BYTE index = static_cast<BYTE>(y * (kRamp - 1) / (kHeight - 1));
            if (y < 16 || (y >= 281 && y < 299))
                index = kBand;
            else if (d2 >= 70 * 70 && d2 <= 80 * 80)
                index = kRing;
            bits[std::size_t(row) * stride + std::size_t(x)] = index;
        }
    }
    std::string why;
    auto file = BuildBmpFile(kWidth, kHeight, 8, colours, bits, &why);
    if (!file) return ToolFailure(kTool, why);
    return WriteToolOutput(kTool, argv[1],
                           std::string_view(reinterpret_cast<const char*>(file->data()), file->size()));
}
