#pragma once
// The pictures of Banktext, the bank manager's resource library, drawn from
// its skin layout (banks/bankdesk/drawing/bank_skin_layout.h) with the
// mixer's materials (tools/mixart): a light aluminium face with black
// lettering, green-on-black displays and light keys, as the mixer's effect
// editors look. One light source, above and to the left.

#include "tools/mixart/art_book.h"
#include "tools/mixart/canvas.h"

// The colours of the bank manager's art.
namespace bank_colour {
constexpr Rgb kFace{190, 193, 197};     // the main dialog's face
constexpr Rgb kPlate{198, 201, 205};    // the sound-set plates on it
constexpr Rgb kDialog{196, 199, 203};   // the dialogs' background
constexpr Rgb kKeyLight{232, 234, 237}; // the buttons' light keys
constexpr Rgb kKeyDark{176, 180, 186};
constexpr Rgb kIvory{246, 242, 230}; // the keyboard's white keys
constexpr Rgb kFelt{120, 18, 22};    // the strip above the keys
constexpr Rgb kLedOn{60, 255, 80};
constexpr Rgb kLedOff{24, 70, 32};
} // namespace bank_colour

// The skin, kSkinWidth x kSkinHeight: the main dialog's face in the top
// rows, then the dialogs' background, the faces and switches, the menus.
Canvas DrawBankSkin();

// The main dialog's face (bank_main_face_art.cpp) and the parts below it
// (bank_parts_art.cpp), each drawn at its place of the skin.
void DrawMainFace(Canvas& skin);
void DrawSkinParts(Canvas& skin);

// The large buttons' mask: the key where the face's rounded key lies.
MaskPicture LargeButtonMask();
// Whether a point lies on the large button's key (the mask and the face
// share it).
bool OnLargeKey(double x, double y);

// The pattern brushes (8 x 8, 1 and 4 bits per pixel) and the icons.
void AddPatternBrushes(ArtBook& book);
void AddBankIcons(ArtBook& book);
