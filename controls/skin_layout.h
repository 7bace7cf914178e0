#pragma once
// The mixer's shared drawing layout: the colour and font tables that every
// control picks from by index, the palette index that marks transparency,
// and the places in the skin bitmap that several panels cut their pictures
// from. The skin art generator (a build-time tool) includes this header and
// draws the skin at exactly these places, so the numbers live here once.
// Plain constants only: no platform header, nothing to link.

#include <cstdint>

struct LayoutRgb {
    std::uint8_t red;
    std::uint8_t green;
    std::uint8_t blue;
};

// Rectangle in skin pixels: left and top inside, right and bottom outside.
struct SkinRect {
    int left;
    int top;
    int right;
    int bottom;
    constexpr int Width() const { return right - left; }
    constexpr int Height() const { return bottom - top; }
};

struct SkinPoint {
    int x;
    int y;
};

// The 16 colours; each has a solid brush and a 1-pixel pen of the same index
// (gdi_tables.h).
enum ColorIndex : int {
    ColorDarkRed = 0,
    ColorDarkGreen = 1,
    ColorOlive = 2,
    ColorNavy = 3,
    ColorPurple = 4,
    ColorTeal = 5,
    ColorGrey = 6,
    ColorRed = 7,
    ColorGreen = 8,
    ColorYellow = 9,
    ColorBlue = 10,
    ColorMagenta = 11,
    ColorCyan = 12,
    ColorSilver = 13,
    ColorBlack = 14,
    ColorWhite = 15,
};
constexpr int kColorCount = 16;

inline constexpr LayoutRgb kColorTable[kColorCount] = {
    {128, 0, 0},     {0, 128, 0},     {128, 128, 0}, {0, 0, 128},     {128, 0, 128}, {0, 128, 128},
    {128, 128, 128}, {255, 0, 0},     {0, 255, 0},   {255, 255, 0},   {0, 0, 255},   {255, 0, 255},
    {0, 255, 255},   {192, 192, 192}, {0, 0, 0},     {255, 255, 255},
};

// The pen table has one more entry than the colours: a dotted grey pen.
constexpr int PenDottedGrey = 16;
constexpr int kPenCount = 17;
inline constexpr LayoutRgb kDottedPenColor{160, 160, 160};

// The 17 fonts, as LOGFONT rows: height and width in logical units (0: the
// default), weight (0 normal, 1 the thin rows, 700 bold), pitch-and-family
// byte, face name as the mixer names it, underline. Escapement, orientation,
// italic, strike-out, character set and precisions are 0.
enum FontIndex : int {
    FontSmall8 = 0,
    FontSmall10 = 1,
    FontArial12 = 2,
    FontArial14 = 3,
    FontArial14Bold = 4,
    FontCourierNew14 = 5,
    FontCourier10 = 6,
    FontCourier16 = 7,
    FontCourier20 = 8,
    FontSansSerif8 = 9,
    FontSansSerif8Bold = 10,
    FontArial16 = 11,
    FontArial16Bold = 12,
    FontArial32Bold = 13,
    FontArial16Underlined = 14,
    FontArial18 = 15,
    FontArial18Underlined = 16,
};
constexpr int kFontCount = 17;

struct FontRow {
    const char* face;
    int height;
    int width;
    int weight;
    std::uint8_t pitchAndFamily;
    bool underline;
};

// "Small Font" without a final s and weight 1 for the thin Arial rows are
// the mixer's own spellings.
inline constexpr FontRow kFontTable[kFontCount] = {
    {"Small Font", 8, 6, 0, 0x20, false}, {"Small Font", 10, 0, 0, 0x20, false},
    {"Arial", 12, 0, 0, 0, false},        {"Arial", 14, 0, 0, 0, false},
    {"Arial", 14, 0, 700, 0, false},      {"Courier New", 14, 7, 0, 0x31, false},
    {"Courier", 10, 8, 0, 0x31, false},   {"Courier", 16, 10, 0, 0x31, false},
    {"Courier", 20, 12, 0, 0x31, false},  {"Sansserif", 8, 6, 0, 0, false},
    {"Sansserif", 8, 6, 700, 0, false},   {"Arial", 16, 0, 1, 0, false},
    {"Arial", 16, 0, 700, 0, false},      {"Arial", 32, 0, 700, 0, false},
    {"Arial", 16, 0, 1, 0, true},         {"Arial", 18, 0, 1, 0, false},
    {"Arial", 18, 0, 1, 0, true},
};

// The palette index that is transparent in the skin and in every mask: a
// mask pixel of this index shows the picture in front (a knob frame, a
// button face), any other shows the background behind the control.
constexpr int SkinKeyIndex = 253;

// The knob pictures are strips of this many frames side by side.
constexpr int kKnobFrames = 31;

// The skin rectangles more than one panel uses.
constexpr SkinRect SkinStripFaderThumb{86, 525, 101, 548};   // channel strip level fader thumb, 15 x 23
constexpr SkinRect SkinMasterFaderThumb{66, 525, 81, 549};   // stereo-mix fader thumb, 15 x 24
constexpr SkinRect SkinStripKnobFrames{569, 592, 1379, 620}; // 31 large knob frames, 26 x 28 each
constexpr SkinRect SkinLargeKnobFrames{570, 629, 1379, 656}; // 31 large knob frames, 26 x 27 each
constexpr SkinRect SkinSmallKnobFrames{569, 667, 1158, 684}; // 31 small knob frames, 19 x 17 each
constexpr SkinRect SkinAltKnobFrames{570, 689, 1160, 707};   // 31 small knob frames, 19 x 18 each

struct SkinAtlasEntry {
    const char* name;
    SkinRect rect;
    int frames; // pictures side by side in the rectangle (1 for a single one)
};

// The same rectangles as a table, for the generator to walk.
inline constexpr SkinAtlasEntry SkinAtlasRects[] = {
    {"SkinStripFaderThumb", SkinStripFaderThumb, 1},
    {"SkinMasterFaderThumb", SkinMasterFaderThumb, 1},
    {"SkinStripKnobFrames", SkinStripKnobFrames, kKnobFrames},
    {"SkinLargeKnobFrames", SkinLargeKnobFrames, kKnobFrames},
    {"SkinSmallKnobFrames", SkinSmallKnobFrames, kKnobFrames},
    {"SkinAltKnobFrames", SkinAltKnobFrames, kKnobFrames},
};

// The skin point whose picture lies behind the owner-drawn menus.
constexpr SkinPoint MenuSkinOffset{931, 463};

// One frame's width of a frame strip: the strip's width divided by the frame
// count, rounded down (the strips carry a few spare pixels at the right).
constexpr int FrameWidth(const SkinRect& strip, int frames)
{
    return strip.Width() / frames;
}
