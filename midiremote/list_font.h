#pragma once
// The lists of the remote control are as narrow as the dialog's layout made
// them for the Windows face, and the face that stands in for it draws some
// of their entries wider ("Analog 1 & 2" in the page list, "Compressor" in
// the aux buses' effect lists). FitListFont gives a combo box whose entries
// would be cut in its field the narrower form of its font that shows them
// whole (platform/gdi/fitting_font.h); a list whose entries fit keeps its
// font. Called after a list is filled. User-interface thread only.

#include "platform/win/core/window_types.h"

void FitListFont(HWND combo);
