#pragma once
// The owner-drawn push buttons of the internal-sources dialog and its
// assign dialog: a picture cut from the main frame's skin, its pressed
// picture while the button is held, and the button's own text centred over
// it in Arial 14 (bold while the button has the focus), nudged right and
// down while pressed. A disabled button shows the normal picture with grey
// text. UI thread only.

#include "controls/skin_layout.h"
#include "platform/win/menus/menu.h"

// Draws the button the structure names. textColor is a ColorIndex set as the
// text colour first; -1 keeps the device context's.
void DrawSkinnedDialogButton(const DRAWITEMSTRUCT& item, const SkinRect& normal, const SkinRect& pressed,
                             int textColor);
