#pragma once
// The bank manager's drawing resources. It paints all its windows itself
// over one skin (bitmap 152 of Banktext, held in a CDib); what it draws with:
//   - the drawing tables, made once at start-up by the controls library's
//     CreateGdiTables(BankFontFace) after Banktext is loaded: a brush and a
//     pen per table colour, the dotted grey pen and the 17 fonts, whose
//     faces are Banktext's texts 2066-2070 (colour and font indices are the
//     controls library's ColorIndex and FontIndex);
//   - DrawSkinRegion and DrawSkinThroughMask, which copy parts of the skin
//     to a window 1:1, straight or through a mask of the resource library;
//   - the fonts and colours its skinned windows share;
//   - CDib::RealizeInWindow for the palette messages.
// A missing skin draws nothing. User-interface thread.

#include "controls/dib.h"
#include "controls/gdi_tables.h"
#include "controls/skin_layout.h"

#include <string>

// The text of Banktext that names a font row's face (2066 "Small Font" for
// rows 0-1, 2067 "Arial" for 2-4 and 11-16, 2068 "Courier New" for 5, 2069
// "Courier" for 6-8, 2070 "Sansserif" for 9-10); 0 outside the table.
UINT FontFaceTextId(int fontIndex);
// The face of a font row: that text from the resource chain (Banktext once
// the bank manager has loaded it); empty when no module has it, which gives
// the system's default face.
std::string BankFontFace(int fontIndex);

// The fonts and colours of the skinned windows' texts and buttons.
constexpr int kDialogFont = FontArial14;          // labels, lists, large buttons' captions
constexpr int kDialogFocusFont = FontArial14Bold; // the focused large button's caption, the titles
constexpr int kSmallButtonFont = FontArial12;     // the small buttons' captions
constexpr int kCaptionColour = ColorBlack;        // labels and captions
constexpr int kDisabledTextColour = ColorGrey;    // a disabled button's caption
constexpr int kListTextColour = ColorGreen;       // texts of lists and displays, on black
constexpr int kListBackColour = ColorBlack;

// Copies the skin's rectangle at (srcX, srcY) of width x height 1:1 to
// (destX, destY): the skin's CDib::DrawRegion. FALSE, nothing drawn,
// without a skin.
BOOL DrawSkinRegion(HDC dc, int srcX, int srcY, int width, int height, int destX, int destY,
                    const CDib* skin);

// Composes a picture of the mask's size and draws it at (destX, destY):
// where mask bitmap `maskId` of the resource library (the current resource
// module) has the key index, the skin's pixel at (skinX, skinY) + offset,
// elsewhere the other picture's at (otherX, otherY) + offset; the mask's
// other colours are matched to the other picture's palette first. The
// skin's CDib::DrawThroughMask. FALSE, nothing drawn, without a skin, the
// other picture or the mask.
BOOL DrawSkinThroughMask(HDC dc, const CDib* skin, const CDib* other, int otherX, int otherY, UINT maskId,
                         int keyIndex, int destX, int destY, int skinX, int skinY);
