#pragma once
// How the effects list window may be sized (WM_SIZING): never taller than
// all its rows (maxHeight) and never more than 10 pixels wider than it was
// made (maxWidth is that width + 10). Dragging the bottom or the right edge
// stops at the limits; the left or the top edge or an upper corner snaps the
// window to its full size at its current top-left corner; the bottom-left
// corner keeps the left edge and takes the full height. Pure: no window.

#include "platform/base/types.h"
#include "platform/gdi/gdi_types.h"

// The proposed rectangle (screen coordinates) after the limits for a drag of
// `edge` (WMSZ_), the window being at `current` now. TRUE when a limit
// applied and *proposed changed; FALSE leaves it to the default sizing.
BOOL LimitEffectsListSizing(WPARAM edge, RECT* proposed, const RECT& current, int maxWidth, int maxHeight);
