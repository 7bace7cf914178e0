// The pattern brushes (8 x 8 tiles: a halftone at 1 bit per pixel, textures
// in the table colours at 4) and the icons: the program's (piano keys under
// a green wave on a navy tile, in the sixteen table colours at 32 and 16
// pixels), a bank snapshot's (a page with keys) and the Select Instrument
// dialog's (a note over keys).

#include "controls/skin_layout.h"
#include "tools/bankart/bank_art.h"
#include "tools/mixart/materials.h"

#include <cmath>
#include <numbers>
#include <string>

namespace {

namespace colour = art_colour;

constexpr int kTile = 8;

Rgb Table(int index)
{
    return FromLayout(kColorTable[index]);
}

// A tile of two table colours: `ink` where the pattern says so.
template <typename Pattern> Canvas TwoColourTile(int ground, int ink, Pattern pattern)
{
    Canvas tile(kTile, kTile, Table(ground));
    for (int y = 0; y < kTile; ++y)
        for (int x = 0; x < kTile; ++x)
            if (pattern(x, y)) tile.Set(x, y, Table(ink));
    return tile;
}

// Brushed: broken horizontal threads of the colour on black.
bool Brushed(int x, int y)
{
    static constexpr unsigned char kRows[kTile] = {0xEE, 0x00, 0x7B, 0x00, 0xDD, 0x00, 0xB7, 0x00};
    return (kRows[y] >> (7 - x)) & 1;
}

void AddPatterns(ArtBook& book)
{
    book.AddLowColourBitmap(
        "pattern_halftone.bmp",
        TwoColourTile(ColorBlack, ColorWhite, [](int x, int y) { return (x + y) % 2 == 0; }), 1);
    book.AddLowColourBitmap("pattern_graphite.bmp", TwoColourTile(ColorBlack, ColorGrey, Brushed), 4);
    const struct {
        const char* file;
        int colour;
    } tints[] = {
        {"pattern_navy.bmp", ColorNavy},        {"pattern_teal.bmp", ColorTeal},
        {"pattern_olive.bmp", ColorOlive},      {"pattern_purple.bmp", ColorPurple},
        {"pattern_dark_red.bmp", ColorDarkRed}, {"pattern_dark_green.bmp", ColorDarkGreen},
    };
    for (const auto& t : tints)
        book.AddLowColourBitmap(t.file, TwoColourTile(ColorBlack, t.colour, Brushed), 4);
    // Perforated metal: silver with a hole every four pixels, rows offset.
    book.AddLowColourBitmap("pattern_grille.bmp",
                            TwoColourTile(ColorSilver, ColorBlack,
                                          [](int x, int y) {
                                              const int row = y % 4, column = (x + (y / 4) * 2) % 4;
                                              return row < 2 && column < 2;
                                          }),
                            4);
    book.AddLowColourBitmap(
        "pattern_diagonal.bmp",
        TwoColourTile(ColorSilver, ColorGrey, [](int x, int y) { return (x + y) % 4 == 0; }), 4);
    book.AddLowColourBitmap(
        "pattern_crosshatch.bmp",
        TwoColourTile(ColorSilver, ColorGrey,
                      [](int x, int y) { return (x + y) % 4 == 0 || (x - y + 8) % 4 == 0; }),
        4);
}

// A rounded tile of the size, with its coverage.
IconArt IconTile(int size, Rgb top, Rgb bottom, double radius)
{
    IconArt image{Canvas(size, size), std::vector<double>(std::size_t(size * size), 0.0)};
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            double cover = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx)
                    cover += RoundedBoxDistance(x + (sx + 0.5) / 4, y + (sy + 0.5) / 4, 0.5, 0.5, size - 0.5,
                                                size - 0.5, radius) <= 0;
            image.cover[std::size_t(y * size + x)] = cover / 16;
            image.colour.Set(x, y, Mix(top, bottom, (y + 0.5) / size));
        }
    return image;
}

// Piano keys across the box: `whites` white keys with the black ones of an
// octave's pattern between them.
void Keys(Canvas& c, double x0, double y0, double x1, double y1, int whites, Rgb white, Rgb black, Rgb line)
{
    const double w = (x1 - x0) / whites;
    c.Paint(BoxAt(int(x0), int(y0), int(std::ceil(x1 - x0)), int(std::ceil(y1 - y0))),
            [&](double x, double y) {
                if (x < x0 || x >= x1 || y < y0 || y >= y1) return Ink{};
                return Ink{white, 1.0};
            });
    for (int k = 1; k < whites; ++k)
        Line(c, x0 + k * w, y0, x0 + k * w, y1, std::max(0.6, w * 0.12), line);
    for (int k = 0; k < whites - 1; ++k) {
        const int inOctave = k % 7;
        if (inOctave == 2 || inOctave == 6) continue; // no black key after E and B
        const double cx = x0 + (k + 1) * w;
        c.Paint(BoxAt(int(cx - w), int(y0), int(2 * w) + 1, int(y1 - y0)), [&](double x, double y) {
            return Ink{black, std::abs(x - cx) <= w * 0.32 && y < y0 + (y1 - y0) * 0.6 ? 1.0 : 0.0};
        });
    }
}

// The program's icon: keys under a green wave on a navy tile.
IconArt ProgramIcon(int size)
{
    const double k = size / 32.0;
    IconArt image = IconTile(size, Table(ColorBlue), Table(ColorNavy), 5.5 * k);
    Canvas& c = image.colour;
    // The wave: one and a half periods over the tile's upper half.
    for (int i = 0; i < 40; ++i) {
        const double a = i / 40.0, b = (i + 1) / 40.0;
        auto yOf = [&](double t) {
            return (10.5 - 5.5 * std::sin(t * 3 * std::numbers::pi) * std::sin(t * std::numbers::pi)) * k;
        };
        Line(c, (3 + a * 26) * k, yOf(a), (3 + b * 26) * k, yOf(b), std::max(1.0, 2.2 * k),
             Table(ColorGreen));
    }
    Keys(c, 3 * k, 18 * k, 29 * k, 29 * k, size >= 32 ? 7 : 4, Table(ColorWhite), Table(ColorBlack),
         Table(ColorGrey));
    return image;
}

// A bank snapshot: a page with a folded corner over keys.
IconArt SnapshotIcon()
{
    IconArt image{Canvas(32, 32), std::vector<double>(32 * 32, 0.0)};
    Canvas cover(32, 32, colour::kBlack);
    for (Canvas* c : {&image.colour, &cover})
        c->Paint(BoxAt(0, 0, 32, 32), [](double x, double y) {
            const bool page = x >= 5 && x <= 27 && y >= 2 && y <= 30 && (x - 20) < (y - 2) + 0.0;
            return Ink{colour::kWhite, page ? 1.0 : 0.0};
        });
    for (int i = 0; i < 32 * 32; ++i)
        image.cover[std::size_t(i)] = cover.At(i % 32, i / 32).r / 255.0;
    Canvas& c = image.colour;
    // The page: white, its fold grey, its outline dark.
    c.Paint(BoxAt(0, 0, 32, 32), [](double x, double y) {
        if (x >= 20 && y <= 9 && (x - 20) >= (y - 2)) return Ink{Rgb{150, 154, 160}, 1.0};
        return Ink{};
    });
    Line(c, 5.5, 2.5, 20, 2.5, 1.0, Rgb{60, 62, 68});
    Line(c, 20, 2.5, 27, 9.5, 1.0, Rgb{60, 62, 68});
    Line(c, 27, 9.5, 27, 29.5, 1.0, Rgb{60, 62, 68});
    Line(c, 27, 29.5, 5.5, 29.5, 1.0, Rgb{60, 62, 68});
    Line(c, 5.5, 29.5, 5.5, 2.5, 1.0, Rgb{60, 62, 68});
    // Lines of text and the keys.
    for (int i = 0; i < 3; ++i)
        Line(c, 9, 8.5 + i * 3.5, i == 0 ? 17 : 23, 8.5 + i * 3.5, 1.2, Rgb{40, 90, 170});
    Keys(c, 8, 19, 25, 27, 5, Rgb{250, 248, 240}, Rgb{20, 20, 24}, Rgb{120, 122, 128});
    Line(c, 8, 19, 25, 19, 0.8, Rgb{60, 62, 68});
    Line(c, 8, 27, 25, 27, 0.8, Rgb{60, 62, 68});
    return image;
}

// The Select Instrument dialog's icon: a green note over keys on a graphite tile.
IconArt InstrumentIcon()
{
    IconArt image = IconTile(32, Rgb{84, 90, 100}, Rgb{36, 38, 44}, 5.5);
    Canvas& c = image.colour;
    for (int x = 3; x < 29; ++x)
        c.Blend(x, 1, colour::kWhite, 0.35);
    Keys(c, 3, 20, 29, 29, 6, Rgb{246, 242, 230}, Rgb{16, 16, 18}, Rgb{110, 110, 112});
    // An eighth note: its head, stem and flag.
    const Rgb note = bank_colour::kLedOn;
    c.Paint(BoxAt(0, 0, 32, 32), [&](double x, double y) {
        const double dx = (x - 12.5) * 0.85 + (y - 14.5) * 0.5, dy = (y - 14.5) * 0.85 - (x - 12.5) * 0.5;
        return Ink{note, dx * dx / 16.0 + dy * dy / 7.0 <= 1.0 ? 1.0 : 0.0};
    });
    Line(c, 15.6, 13.5, 15.6, 3.5, 1.6, note);
    Line(c, 15.6, 3.8, 20.5, 7.5, 1.6, note);
    Line(c, 20.5, 7.5, 20.0, 11.0, 1.4, note);
    return image;
}

} // namespace

void AddPatternBrushes(ArtBook& book)
{
    AddPatterns(book);
}

void AddBankIcons(ArtBook& book)
{
    book.AddIcon("bankdesk.ico", {ProgramIcon(32), ProgramIcon(16)}, 4);
    book.AddIcon("bank_snapshot.ico", {SnapshotIcon()});
    book.AddIcon("instrument.ico", {InstrumentIcon()});
}
