// mixtext_art: draws the pictures of the mixer's resource library at build
// time (mixer/mixtext/CMakeLists.txt runs it):
//   mixtext_art [--png] <folder>/<list>.txt
// writes every bitmap, mask and icon the library's script names into the
// list's folder, all 8-bit with the one shared palette, and then the list
// itself (one line per file: its name and size), which the build takes as
// the step's output. With --png a PNG of each bitmap lands beside it, to be
// looked at. --help prints the usage; a wrong command line exits 2, a
// failure 1.

#include "tools/mixart/art_book.h"
#include "tools/mixart/button_art.h"
#include "tools/mixart/knob_art.h"
#include "tools/mixart/skin_parts.h"

#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view kTool = "mixtext_art";
constexpr std::string_view kUsage =
    "usage: mixtext_art [--png] <folder>/<list>.txt\n"
    "Draws the pictures of the mixer's resource library (the skin, knob masks,\n"
    "buttons, popup faders and icons) into the list's folder, then writes the\n"
    "list of the files drawn. --png also writes a PNG of each bitmap.\n";

int UsageError(std::string_view complaint)
{
    std::cerr << kTool << ": " << complaint << "\n" << kUsage;
    return 2;
}

int Failure(std::string_view reason)
{
    std::cerr << kTool << ": " << reason << "\n";
    return 1;
}

ArtBook DrawEverything()
{
    ArtBook book;
    book.AddBitmap("skin.bmp", DrawSkin());
    book.AddMask("large_knob_mask.bmp",
                 KnobMask(kLargeKnobShape, FrameWidth(SkinLargeKnobFrames, kKnobFrames),
                          SkinStripKnobFrames.Height()));
    book.AddMask(
        "small_knob_mask.bmp",
        KnobMask(kSmallKnobShape, FrameWidth(SkinSmallKnobFrames, kKnobFrames), SkinAltKnobFrames.Height()));
    AddButtonPictures(book);
    AddPopupFaderPictures(book);
    AddIcons(book);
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
            return UsageError("unknown switch \"" + std::string(arg) + "\"");
        else if (!list.empty())
            return UsageError("expected one list file");
        else
            list = arg;
    }
    if (list.empty()) return UsageError("expected the list file to write");
    const std::filesystem::path path(list);
    if (path.extension() != ".txt")
        return UsageError("the list file must be named *.txt, not \"" + list + "\"");
    const std::filesystem::path folder = path.parent_path().empty() ? "." : path.parent_path();
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) return Failure("cannot write into " + folder.string());

    const ArtBook book = DrawEverything();
    std::string why;
    std::vector<std::string> written;
    if (!book.Write(folder, png, &written, &why)) return Failure(why);
    std::string text;
    for (const std::string& line : written)
        text += line + "\n";
    if (!WriteWholeFile(path, std::vector<BYTE>(text.begin(), text.end()), &why)) return Failure(why);
    return 0;
}
