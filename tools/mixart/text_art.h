#pragma once
// Text on the art, drawn with the platform's GDI (its DejaVu faces stand in
// for the Windows faces, font_faces.h) and blended by its anti-aliased
// coverage. Labels on the art are engraved or printed the way a mixer's
// front panel is: a dark or light ink with a one-pixel highlight or shadow.

#include "tools/mixart/canvas.h"

#include <string_view>

struct ArtFont {
    const char16_t* face = u"Arial";
    int height = 10; // pixel height of the character cell
    int weight = 400;
};

// The surface's label and scale lettering.
inline constexpr ArtFont kLabelFont{u"Arial", 8, 700};
inline constexpr ArtFont kScaleFont{u"Arial", 7, 400};

enum class TextAlign { Left, Centre, Right };

// The text inside the box, on one line, vertically centred.
void PrintText(Canvas& canvas, std::string_view text, const SkinRect& box, const ArtFont& font, Rgb ink,
               TextAlign align = TextAlign::Centre, double alpha = 1.0);

// Printed with a one-pixel shadow (light text on a dark panel) or a
// one-pixel highlight below (dark text on a light panel), as silk-screened
// or engraved lettering reads.
void PrintPanelText(Canvas& canvas, std::string_view text, const SkinRect& box, const ArtFont& font, Rgb ink,
                    TextAlign align = TextAlign::Centre);

// Reads from bottom to top along the box's height, centred in its width.
void PrintVerticalText(Canvas& canvas, std::string_view text, const SkinRect& box, const ArtFont& font,
                       Rgb ink);

// The width of the text in pixels.
int TextWidth(std::string_view text, const ArtFont& font);
