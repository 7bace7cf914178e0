#pragma once
// Text of the frame and the menus: the fonts they are drawn in, and the
// width of a menu label ('&' marks the mnemonic; a tab separates the
// accelerator shown at the right).

#include "platform/gdi/gdi_types.h"

#include <string>

namespace win_detail {

HFONT MenuFont();
HFONT CaptionFont();
// The width a menu label takes in the menu font, accelerator included.
int MenuLabelWidth(const std::string& text);
// Draws a menu label in rect (vertically centred), the accelerator right-aligned.
void DrawMenuLabel(HDC hdc, const std::string& text, RECT rect, COLORREF color, UINT align);

} // namespace win_detail
