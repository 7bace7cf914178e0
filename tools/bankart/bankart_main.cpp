// banktext_art: draws the pictures of the bank manager's resource library at
// build time (banks/banktext/CMakeLists.txt runs it):
//   banktext_art [--png] <folder>/<list>.txt
// writes the skin, the large buttons' mask, the pattern brushes and the
// icons the library's script names into the list's folder (the skin and the
// mask 8-bit with one palette), then the list itself (one line per file: its
// name and size), which the build takes as the step's output. With --png a
// PNG of each picture lands beside it, to be looked at. --help prints the
// usage; a wrong command line exits 2, a failure 1.

#include "tools/bankart/bank_art.h"
#include "tools/mixart/art_tool.h"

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
    return RunPictureTool(kTool, kUsage, argc, argv, DrawEverything);
}
