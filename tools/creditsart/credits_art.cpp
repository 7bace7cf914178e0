// credits_art: makes the credits library's pictures and soundtrack at build
// time (credits/CMakeLists.txt runs it):
//   credits_art [--png] <folder>/<list>.txt   the background (593 x 600, its
//       rows below the dialog holding the button faces), the logo
//       (325 x 96) and the link cursor, 8-bit with one palette, then the list
//       of the files made; --png writes a PNG of each picture beside it;
//   credits_art --midi <file>.mid             the soundtrack, a short
//       standard MIDI file that loops: a pad, bass, vibraphone and hi-hat
//       over eight bars.
// --help prints the usage; a wrong command line exits 2, a failure 1.

#include "platform/os/tool_convention.h"
#include "platform/resources/icons.h"
#include "tools/creditsart/credits_midi.h"
#include "tools/mixart/art_book.h"
#include "tools/mixart/materials.h"
#include "tools/mixart/text_art.h"

#include <cmath>
#include <filesystem>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view kTool = "credits_art";
constexpr std::string_view kUsage =
    "usage: credits_art [--png] <folder>/<list>.txt\n"
    "       credits_art --midi <file>.mid\n"
    "Draws the credits library's background, logo and link cursor into the\n"
    "list's folder and writes the list of the files made (--png: a PNG of each\n"
    "picture too), or writes the credits' soundtrack.\n";

// The dialog and where its parts lie (client pixels).
constexpr int kDialogWidth = 592, kDialogHeight = 494;
constexpr SkinRect kBackground{0, 0, 593, 600};
constexpr SkinRect kLogoPlace = BoxAt(130, 58, 325, 96);
constexpr SkinRect kScreen{86, 146, 494, 409};
constexpr SkinRect kTitleBand{4, 4, 589, 31};
constexpr SkinRect kFooter{4, 412, 589, 490};
constexpr SkinRect kFaceNormal = BoxAt(501, 506, 51, 20);
constexpr SkinRect kFacePressed = BoxAt(501, 533, 51, 20);

constexpr Rgb kNightTop{16, 24, 38};
constexpr Rgb kNightBottom{5, 6, 10};
constexpr Rgb kTeal{40, 170, 190};

int UsageError(std::string_view complaint)
{
    return ToolUsageError(kTool, complaint, kUsage);
}

int Failure(std::string_view reason)
{
    return ToolFailure(kTool, reason);
}

// A soft glow of the colour around a point, fading over the radius.
void Glow(Canvas& canvas, const SkinRect& area, double cx, double cy, double radius, Rgb colour, double strength)
{
    canvas.Paint(area, [=](double x, double y) {
        const double d = std::hypot(x - cx, (y - cy) * 1.8) / radius;
        return Ink{colour, d >= 1 ? 0.0 : strength * (1 - d) * (1 - d)};
    });
}

void DrawButtonFace(Canvas& canvas, const SkinRect& face, bool pressed)
{
    const Rgb base = pressed ? Rgb{34, 37, 43} : Rgb{70, 75, 84};
    canvas.FillVertical(face, Shade(base, pressed ? 0.85 : 1.25), Shade(base, pressed ? 1.1 : 0.8));
    Bevel(canvas, face, pressed ? -0.8 : 0.9);
    // A thin amber line under the text, lit while pressed.
    canvas.Fill({face.left + 8, face.bottom - 4, face.right - 8, face.bottom - 3},
                pressed ? art_colour::kAmber : Shade(art_colour::kAmber, 0.45));
}

Canvas DrawBackground()
{
    Canvas canvas(kBackground.Width(), kBackground.Height(), kNightBottom);
    const SkinRect dialog{0, 0, kDialogWidth, kDialogHeight};
    canvas.FillVertical(dialog, kNightTop, kNightBottom);
    Glow(canvas, dialog, kDialogWidth / 2.0, 100, 330, kTeal, 0.22);
    // Faint starlight.
    ArtRandom random(1999);
    for (int i = 0; i < 260; ++i) {
        const int x = static_cast<int>(random.Next() * kDialogWidth);
        const int y = static_cast<int>(random.Next() * 400);
        canvas.Blend(x, y, art_colour::kWhite, 0.15 + 0.5 * random.Next() * random.Next());
    }

    BrushedMetal(canvas, kTitleBand, art_colour::kGraphite, 0.08, 7);
    Bevel(canvas, kTitleBand, 0.7);
    Well(canvas, kScreen, art_colour::kBlack);
    canvas.Fill({kScreen.left + 2, 343, kScreen.right - 2, 347}, Rgb{12, 14, 18}); // between the panels
    canvas.Fill({258, 347, 263, kScreen.bottom - 2}, Rgb{12, 14, 18});
    BrushedMetal(canvas, kFooter, art_colour::kGraphite, 0.08, 11);
    Bevel(canvas, kFooter, 0.7);
    Groove(canvas, kFooter.left + 6, kFooter.right - 6, 436);
    for (double x : {14.0, 578.0})
        for (double y : {17.0, 476.0})
            Screw(canvas, x, y, 4.5, 0.6);
    Bevel(canvas, dialog, 1.0);

    // The rows below the dialog: the button faces, normal and 27 rows lower pressed.
    canvas.Fill({0, kDialogHeight, kBackground.right, kBackground.bottom}, art_colour::kGraphiteDeep);
    DrawButtonFace(canvas, kFaceNormal, false);
    DrawButtonFace(canvas, kFacePressed, true);
    return canvas;
}

// The logo lies on the background at its place, so it is drawn on that part of it.
Canvas DrawLogo(const Canvas& background)
{
    Canvas logo = background.Crop(kLogoPlace);
    const SkinRect all{0, 0, logo.Width(), logo.Height()};
    // A wave running through the name.
    logo.Paint(all, [](double x, double y) {
        const double wave = 44 + 15 * std::sin(x / 325.0 * 2 * M_PI * 1.5) * std::sin(x / 325.0 * M_PI);
        const double d = std::abs(y - wave);
        return Ink{Rgb{60, 210, 230}, d < 1.2 ? 0.9 : d < 6 ? 0.25 * (1 - d / 6) : 0.0};
    });
    const ArtFont name{u"Arial", 58, 700};
    PrintText(logo, "ZARN", {2, 16, 325, 72}, ArtFont{name.face, name.height, name.weight}, art_colour::kBlack,
              TextAlign::Centre, 0.6); // its shadow
    PrintText(logo, "ZARN", {0, 14, 323, 70}, name, Rgb{226, 232, 240});
    PrintText(logo, "D S P   E F F E C T S   S U I T E", {0, 70, 325, 86}, ArtFont{u"Arial", 11, 700},
              art_colour::kAmber);
    return logo;
}

// A pointing hand, its finger's tip at the hotspot.
IconArt DrawLinkCursor()
{
    IconArt art{Canvas(32, 32, art_colour::kWhite), std::vector<double>(32 * 32, 0.0)};
    Canvas cover(32, 32, art_colour::kBlack); // white where the cursor covers
    for (Canvas* c : {&art.colour, &cover}) {
        RoundedBox(*c, 7.5, 12.5, 22.5, 28.5, 4.5, art_colour::kWhite); // the palm
        RoundedBox(*c, 8.5, 0.5, 13.5, 17.5, 2.5, art_colour::kWhite);  // the finger
    }
    // Outline: the palm and the finger in black over white.
    auto outline = [](Canvas& c, Rgb ink) {
        Line(c, 8.5, 2.5, 8.5, 17, 1.2, ink);
        Line(c, 13.5, 2.5, 13.5, 13, 1.2, ink);
        Line(c, 8.5, 2.5, 11, 0.8, 1.2, ink);
        Line(c, 11, 0.8, 13.5, 2.5, 1.2, ink);
        Line(c, 7.5, 16, 7.5, 24.5, 1.2, ink);
        Line(c, 7.5, 24.5, 11.5, 28.5, 1.2, ink);
        Line(c, 11.5, 28.5, 19.5, 28.5, 1.2, ink);
        Line(c, 19.5, 28.5, 22.5, 24.5, 1.2, ink);
        Line(c, 22.5, 24.5, 22.5, 15.5, 1.2, ink);
        Line(c, 13.5, 13, 22.5, 15.5, 1.2, ink);
        Line(c, 16.5, 14, 16.5, 18, 1.0, ink);
        Line(c, 19.5, 14.8, 19.5, 18, 1.0, ink);
    };
    outline(art.colour, art_colour::kBlack);
    outline(cover, art_colour::kWhite);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            art.cover[static_cast<std::size_t>(y) * 32 + x] = cover.At(x, y).r / 255.0;
    return art;
}

int WritePictures(const std::filesystem::path& list, bool png)
{
    const std::filesystem::path folder = list.parent_path().empty() ? "." : list.parent_path();
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) return Failure("cannot write into " + folder.string());
    ArtBook book;
    Canvas background = DrawBackground();
    book.AddBitmap("credits_logo.bmp", DrawLogo(background));
    book.AddBitmap("credits_background.bmp", std::move(background));
    book.AddCursor("credits_link.cur", DrawLinkCursor(), POINT{11, 1});
    std::string why;
    std::vector<std::string> written;
    if (!book.Write(folder, png, &written, &why)) return Failure(why);
    std::string text;
    for (const std::string& line : written)
        text += line + "\n";
    if (!WriteWholeFile(list, std::vector<BYTE>(text.begin(), text.end()), &why)) return Failure(why);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    bool png = false;
    bool midi = false;
    std::string target;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (IsHelpSwitch(arg)) return ToolHelp(kUsage);
        if (arg == "--png")
            png = true;
        else if (arg == "--midi")
            midi = true;
        else if (!arg.empty() && arg.front() == '-')
            return UsageError("unknown switch \"" + std::string(arg) + "\"");
        else if (!target.empty())
            return UsageError("expected one output file");
        else
            target = arg;
    }
    if (target.empty()) return UsageError("expected the file to write");
    const std::filesystem::path path(target);
    if (midi) {
        if (png) return UsageError("--png draws pictures, not the soundtrack");
        if (path.extension() != ".mid") return UsageError("the soundtrack must be named *.mid");
        const std::vector<std::uint8_t> midi = ComposeCreditsSoundtrack();
        return WriteToolOutput(kTool, path, std::string_view(reinterpret_cast<const char*>(midi.data()), midi.size()));
    }
    if (path.extension() != ".txt") return UsageError("the list file must be named *.txt, not \"" + target + "\"");
    return WritePictures(path, png);
}
