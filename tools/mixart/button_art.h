#pragma once
// The resource library's pictures outside the skin: the buttons the mixer
// draws from bitmap resources (command panel, record source, strip buttons,
// spin buttons), the level display's silence pictures, the popup faders'
// tracks and thumbs, the link button's mask and the toolbar's images; and
// the icons (the program's and the effects list's).

#include "tools/mixart/art_book.h"

// Adds every such picture to the book under its file name (the names the
// resource script names).
void AddButtonPictures(ArtBook& book);
void AddPopupFaderPictures(ArtBook& book);
void AddIcons(ArtBook& book);
