// Writes the generated bitmap of the test script at build time, as the skin
// art generator writes the programs' bitmaps:
// resources_testart <file.bmp> <width> <height>. A 24-bit image whose pixel
// (x, y) from the top is (red x*8, green y*8, blue 0x55).

#include "platform/os/tool_convention.h"
#include "platform/resources/dib.h"

#include <charconv>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view kTool = "resources_testart";
constexpr std::string_view kUsage =
    "usage: resources_testart <file.bmp> <width> <height>\n"
    "Draws the resource tests' gradient bitmap (1-1024 pixels each way) into <file.bmp>.\n";

bool ParseSide(std::string_view text, int* side)
{
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), *side);
    return ec == std::errc() && end == text.data() + text.size() && *side >= 1 && *side <= 1024;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && IsHelpSwitch(argv[1])) return ToolHelp(kUsage);
    if (argc != 4) return ToolUsageError(kTool, "expected an output file, a width and a height", kUsage);
    if (std::string complaint = OutputPathComplaint(argv[1], ".bmp"); !complaint.empty())
        return ToolUsageError(kTool, complaint, kUsage);
    int width = 0, height = 0;
    if (!ParseSide(argv[2], &width) || !ParseSide(argv[3], &height))
        return ToolUsageError(kTool, "width and height are whole numbers from 1 to 1024", kUsage);
    std::size_t stride = (std::size_t(width) * 3 + 3) / 4 * 4;
    std::vector<BYTE> bits(stride * std::size_t(height));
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
    if (!file) return ToolFailure(kTool, why);
    return WriteToolOutput(kTool, argv[1],
                           std::string_view(reinterpret_cast<const char*>(file->data()), file->size()));
}
