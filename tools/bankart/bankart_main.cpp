// banktext_art: draws the pictures of the bank manager's resource library at
// build time (banks/banktext/CMakeLists.txt runs it):
//   banktext_art [--png] <folder>/<list>.txt
// writes the skin, the large buttons' mask, the pattern brushes and the
// icons the library's script names into the list's folder (the skin and the
// mask 8-bit with one palette), then the list itself (one line per file: its
// name and size), which the build takes as the step's output. With --png a
// PNG of each picture lands beside it, to be looked at. --help prints the
// usage; a wrong command line exits 2, a failure 1.

#include "platform/os/tool_convention.h"
#include "tools/bankart/bank_art.h"

#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view kTool = "banktext_art";
constexpr std::string_view kUsage =
    "usage: banktext_art [--png] <folder>/<list>.txt\n"
    "Draws the pictures of the bank manager's resource library (the skin, the\n"
    "large buttons' mask, the pattern brushes and the icons) into the list's\n"
    "folder, then writes the list of the files drawn. --png also writes a PNG\n"
    "of each picture.\n";

ArtBook DrawEverything()
{
    ArtBook book;
    book.AddBitmap("bank_skin.bmp", DrawBankSkin());
    book.AddMask("large_button_mask.bmp", LargeButtonMask());
    AddPatternBrushes(book);
    AddBankIcons(book);
    return book;
}

} // namespace

int main(int argc, char** argv)
{
    bool png = false;
    std::string list;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return 0;
        }
        if (arg == "--png")
            png = true;
        else if (!arg.empty() && arg.front() == '-')
            return ToolUsageError(kTool, "unknown switch \"" + std::string(arg) + "\"", kUsage);
        else if (!list.empty())
            return ToolUsageError(kTool, "expected one list file", kUsage);
        else
            list = arg;
    }
    if (list.empty()) return ToolUsageError(kTool, "expected the list file to write", kUsage);
    const std::filesystem::path path(list);
    if (path.extension() != ".txt")
        return ToolUsageError(kTool, "the list file must be named *.txt, not \"" + list + "\"", kUsage);
    const std::filesystem::path folder = path.parent_path().empty() ? "." : path.parent_path();
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec))
        return ToolFailure(kTool, "cannot write into " + folder.string());

    const ArtBook book = DrawEverything();
    std::string why;
    std::vector<std::string> written;
    if (!book.Write(folder, png, &written, &why)) return ToolFailure(kTool, why);
    std::string text;
    for (const std::string& line : written)
        text += line + "\n";
    if (!WriteWholeFile(path, std::vector<BYTE>(text.begin(), text.end()), &why))
        return ToolFailure(kTool, why);
    return 0;
}
