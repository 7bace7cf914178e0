#pragma once
// The drawing objects every control and panel of the mixer shares, made once
// and used by index (skin_layout.h names the indices): a solid brush and a
// 1-pixel pen per colour, a dotted grey pen, and the 17 fonts. Painting
// never creates brushes, pens or fonts of these kinds.
//
// The tables are made by CreateGdiTables at start-up, before any window
// exists, or at the first request for one of their objects; they live until
// the program ends (or DestroyGdiTables). Objects returned here belong to the
// tables: select them, never delete them. Thread-safe.

#include "controls/skin_layout.h"
#include "platform/gdi/gdi_types.h"

#include <functional>
#include <string>

// Where a program that takes its font faces from its resource library
// finds them: the face of a font row by its index (FontIndex). An empty
// answer (a text the library lacks) leaves the face empty, which gives the
// system's default face.
using FontFaceSource = std::function<std::string(int fontIndex)>;

// Makes the brushes, pens and fonts. FALSE when any cannot be made (then
// none is kept and the next request tries again); TRUE, doing nothing, when
// the tables exist.
BOOL CreateGdiTables();
// The same with the fonts' faces from the source, asked once per row.
BOOL CreateGdiTables(const FontFaceSource& faces);
// Deletes every object of the tables (program end, or between tests).
void DestroyGdiTables();

// The colour of an index 0..15 (ColorIndex); CLR_INVALID outside.
COLORREF GetTableColor(int colorIndex);
// The solid brush of a colour index 0..15; null outside or when the tables
// cannot be made.
HBRUSH GetTableBrush(int colorIndex);
// The pen of an index 0..16: the colours' 1-pixel solid pens, and
// PenDottedGrey; null outside.
HPEN GetTablePen(int penIndex);
// The font of an index 0..16 (FontIndex); null outside.
HFONT GetTableFont(int fontIndex);
// The LOGFONT a font row is made from, with the row's face or the source's.
LOGFONTW TableLogFont(int fontIndex);
LOGFONTW TableLogFont(int fontIndex, const FontFaceSource& faces);
