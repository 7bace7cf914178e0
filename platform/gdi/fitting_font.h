#pragma once
// The DejaVu faces that stand in for the Windows faces (font_faces.h) are
// wider than the faces the programs were laid out for, so a text can need
// more room than the box a program gives it. FittingFont finds the font that
// draws texts within a width: the font itself when it does, else the first
// of its narrower forms of the same face that does:
//   one pixel lower, at its own proportions;
//   its own height, each character narrowed by a pixel of average width
//   (as Windows narrows a face for a LOGFONT with a width), the narrowest.
// When none does, the narrowest. A text is measured on one line, as
// GetTextExtentPoint32 measures it.
//
// The narrower forms are made once per process and kept until it ends, like
// stock objects: select them, never delete them. Any thread.

#include "platform/gdi/gdi_types.h"

#include <string>
#include <vector>

// The font of those above for every text measured in dc within `width`
// pixels; `font` itself for null, a font that is no font, or no texts.
HFONT FittingFont(HDC dc, HFONT font, const std::vector<std::string>& texts, int width);

// A text of a row of them (a scale's figures, labels side by side) and the
// x where it starts.
struct RowText {
    int x = 0;
    std::string text;
};

// One font for a whole row, so that it draws in one size: the narrowest of
// the forms above that one of its texts needs to end `gap` pixels before the
// next text of the row starts (the last one: at `end`).
HFONT FittingRowFont(HDC dc, HFONT font, const std::vector<RowText>& row, int end, int gap);
