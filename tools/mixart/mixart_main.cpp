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
#include "tools/mixart/art_tool.h"
#include "tools/mixart/button_art.h"
#include "tools/mixart/knob_art.h"
#include "tools/mixart/skin_parts.h"

#include <string_view>

namespace {

constexpr std::string_view kTool = "mixtext_art";
constexpr std::string_view kUsage =
    "usage: mixtext_art [--png] <folder>/<list>.txt\n"
    "Draws the pictures of the mixer's resource library (the skin, knob masks,\n"
    "buttons, popup faders and icons) into the list's folder, then writes the\n"
    "list of the files drawn. --png also writes a PNG of each bitmap.\n";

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
    return RunPictureTool(kTool, kUsage, argc, argv, DrawEverything);
}
